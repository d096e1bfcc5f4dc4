#pragma once
// The checks an invoice passes before its settlement, on both roads (the
// advanced settlement and the quick cash, account and card buttons): the
// fiscal year, the reserved opening-stock name, the distribution discount when
// asked for, the number, the person, a total of 0 or less, a number used
// lately, the automatic rows and the national code above the VAT threshold.
// Questions go through the message routines; a stop names the box to focus.
// The invoice window runs them and, when they pass, opens its settlement
// window on settlementRequest (invoicing/ui/settlement_window.h).

#include <QString>
#include <functional>

#include "invoicing/invoice_options.h"
#include "invoicing/settlement_request.h"

class Database;
class InvoiceRows;

// The window's state the checks read and may change: the person box gets an
// "_" mark for an unknown name that stops, or the reserved person "0" when the
// invoice goes on without a defined person.
struct InvoiceDraft {
  InvoiceKind kind = InvoiceKind::Sale;
  bool newInvoice = true;
  QString number;
  bool manualNumber = false;
  QString date;
  QString personText;
  QString personCode = QStringLiteral("-1");  // "-1" no name; "0" or "" an unknown name; else a code
  QString description;
  // Menus of the window: the distribution discount before every settlement,
  // and automatic rows turned off for this window (also after their failure).
  bool distributeBeforeSettlement = false;
  bool autoRowsDisabled = false;
  QList<InstallmentRow> installments;
  MarketerChoice marketer;
  SaveChoices choices;
  // Set when the window asks for the extra footer at every settlement: the
  // footer dialog on the invoice's text (choices.extraFooter), which it changes on OK.
  std::function<void(QString& extraFooter)> askExtraFooter;
};

inline bool isDefinedPersonCode(const QString& code) {
  return !code.isEmpty() && code != QLatin1String("0") && code != QLatin1String("-1");
}

struct CheckResult {
  bool go = false;
  EntryFocus focus = EntryFocus::None;
  bool setManualNumber = false;  // a repeated number: the number box becomes typeable
};

CheckResult checkBeforeSettlement(Database& db, SettlementRoad road, const InvoiceOptions& options, InvoiceDraft& draft,
                                  InvoiceRows& rows);

// "موجودی اولیه" with or without its mark is refused (after the message).
bool checkReservedPerson(const QString& personText, const QString& caption);
// Above the year's VAT threshold, with the tax report on, the person must be
// defined and (for purchases and returns to a supplier) have a national code;
// a sale or a return from a customer may go on after a question.
bool checkRefuse(Database& db, InvoiceKind kind, const QString& personCode, double total, const QString& date);
// The date of the first installment: 31 days after an invoice of the first
// six months, 30 after one of the others.
QString firstInstallmentDate(const QString& invoiceDate);

// The invoice as the settlement receives it.
SettlementRequest settlementRequest(SettlementRoad road, const InvoiceDraft& draft, const InvoiceRows& rows);
