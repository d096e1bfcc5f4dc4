#pragma once
// The invoice window's reprint: the invoice as the window holds it now (a
// stored invoice opened for a change), with its settlement lines, laid out as
// the save prints it, without saving anything.

#include <QList>
#include <QString>

#include "invoicing/installments.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_print.h"

class InvoiceRows;

// What the window shows of the invoice.
struct ReprintSource {
  qint64 fakcode = 0;  // the stored invoice's key: the balance is read without it
  InvoiceKind kind = InvoiceKind::Sale;
  QString caption;  // the window's caption, printed as the invoice's title
  QString number;
  QString date;  // the date box
  QString time;  // the time now, "10:20:30"
  QString person;
  QString personCode;
  QString description;
  QString total;  // the total as the window shows it
  // The printed row list's widths as shown (a hidden column 0, so it does not print).
  QList<int> widths;
  QList<SettlementLine> settlement;
  bool settlementAmountsShown = true;  // false: a delivery note, the payment lines not printed
  QList<InstallmentRow> installments;
  QString address;  // the buyer's address line, when the window prints it
  QString extraFooter;
  QString marketerName;
};

// The printed date: the date box, with "-" and the time when it holds a
// date of 8 or 10 characters.
QString reprintDateText(const QString& date, const QString& time);

// The print data of the invoice as it stands: its rows with the stock-group
// quantity total and the row discounts, the settlement lines with the
// discount of their "t" line, the installments and the extra footer.
InvoicePrintData reprintData(const ReprintSource& source, const InvoiceRows& rows);
