#pragma once
// The profit-and-loss statement of one fiscal year as the window shows and
// prints it: the year's profit figures and its opening and closing totals,
// each as the text the window shows.

#include <QList>
#include <QString>
#include <optional>

#include "invoicing/invoice_print.h"
#include "printing/print_settings.h"
#include "printing/report_model.h"

class Database;

struct ProfitLossStatement {
  QString title;
  // The profit figures
  QString initInven, finalInven;
  QString sell, sellReturn, buy, buyReturn;
  QString sellServices, sellReturnServices, buyServices, buyReturnServices;
  QString discountGive, discountGet, expenses, incomes;
  QString taxGet, taxGive, profit;
  // The year's opening and closing totals
  QString checkInInit, checkInEnd, checkOutInit, checkOutEnd;
  QString cashInit, cashEnd, bankInit, bankEnd;
  QString debitInit, debitEnd, creditInit, creditEnd;
};

// The years to choose from, in key order: key and name.
struct FiscalYearItem {
  QString key;
  QString name;
};
QList<FiscalYearItem> fiscalYears(Database& db);

// The statement of the year; nothing after the system's message when no year
// is chosen (empty key), or when the year is the last one and goods stock, a
// cash holder or a bank is negative.
std::optional<ProfitLossStatement> makeProfitLossStatement(Database& db, const QString& yearId,
                                                           const QString& yearName);

// The printed statement on an A4 page: the title, the owner's name, national
// code and address line, every figure under its caption, and the seal line.
ReportSpec profitLossReport(const ProfitLossStatement& s, const std::optional<OwnerInfo>& owner);
// The owner's address line: address, postal code and phone.
QString ownerAddressLine(const OwnerInfo& owner);
// A4 portrait, the settings' margins and font.
PrintSettings profitLossPrintSettings(PrintSettings settings);
