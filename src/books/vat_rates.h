#pragma once
// VAT and municipal-levy percentages per Solar Hijri year (`VATInfo`, one row
// per year) and the VAT totals of invoice rows.
//
// A lookup takes a document's date or date-time; "0000/00/00-00:00:00" (the
// start of the first fiscal year) stands for the year of the first login.
// A year that has a row uses that row's values, a stored 0 included, and the
// user is reminded at every lookup while the row is not confirmed. A year with
// no row takes over the previous year's row, stored for the year as not
// confirmed, with a message; when neither year has a row the rates are 0.
// A lookup that fails raises AppError with the system's message and the cause,
// so a save that needs the rate fails instead of using 0.
//
// Lookups may show messages and may store a carried-over row: make them
// before the save's transaction starts.

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

class Database;

// One row of `VATInfo`. Made by the VAT activation window (confirmed 1) and by
// a carry-over (confirmed 0).
class VatRateTable {
 public:
  VatRateTable(Database& db, qint64 id, const QString& year, double vat, double muni, double limit, int confirmed);

  // The row of the year of the first four characters of a year, date or
  // date-time text; nullptr when the year has no row or the read fails.
  static std::unique_ptr<VatRateTable> createVATInfo(Database& db, const QString& yearOrDate);

  // Stores the values under the year: changes the year's row, or adds it.
  void insertRow();
  // Adds the year's row where the year had none: a row of the year stored
  // meanwhile is left as it is and the unique year refuses this one
  // (DbError, kind UniqueViolation).
  void insertNewRow();
  // Deletes the year's row; AppError "year not found" when it has none.
  static void deleteRow(Database& db, const QString& year);

  qint64 getId() const { return id_; }
  const QString& getYear() const { return year_; }
  double getVAT() const { return vat_; }
  double getMuni() const { return muni_; }
  double getTotalVAT() const { return vat_ + muni_; }
  double getLimit() const { return limit_; }
  int getConfirmed() const { return confirmed_; }

 private:
  Database& db_;
  qint64 id_;
  QString year_;
  double vat_;
  double muni_;
  double limit_;
  int confirmed_;
};

double getVATPercent(Database& db, const QString& date);
double getMuniPercent(Database& db, const QString& date);
double getTotalVATPercent(Database& db, const QString& date);
// The threshold amount of the date's year; never carried over. A year without
// a row gives 0 and counts as not confirmed.
double getVATLimit(Database& db, const QString& date);

// Reminds the user to confirm the year's rates when `confirmed` is not 1.
void warnVATNotConfirmed(int confirmed, const QString& year);

// Lookups keep the row of the year last read. A writer of `VATInfo` other than
// VatRateTable calls this first, so the next lookup reads the table again.
void forgetVATInfoCache();

// A condition of the caller, with its own placeholders and values; ANDed in.
struct SqlCondition {
  QString sql;
  QVariantList values;
};

struct VATTotals {
  double totalPrice = 0;  // without tax
  double vat = 0;
  double muni = 0;
  double finalPrice = 0;  // with tax
};

class VatCalculator {
 public:
  // The invoice-row views the totals read.
  enum class View {
    PurchaseSaleAndPurchaseReturn,  // vFaktorlTotalB_S_BR
    SalesReturn,  // vFaktorlTotalSR
  };
  // Totals of the rows of `rowKind` dated from `from` to `to` (inclusive, as
  // text), by the VAT type of their goods, at the rates of the period's start:
  // goods whose price excludes the tax add it, goods whose price includes it
  // are split into net and tax. Each total is rounded to a whole number,
  // halves to even. Raises when a rate lookup fails.
  static VATTotals getTotal(Database& db, const QString& rowKind, View view, const QString& from, const QString& to,
                            const SqlCondition& groupCondition = {}, const SqlCondition& nameCondition = {});
  // Total price of the VAT-exempt rows of the same selection, rounded alike.
  static double getTotalFree(Database& db, const QString& rowKind, View view, const QString& from, const QString& to,
                             const SqlCondition& groupCondition = {}, const SqlCondition& nameCondition = {});
};

// Rounds to a whole number, ties to even, as VAT prices are rounded.
double roundHalfEven(double value);

// The VAT of one invoice row: 0 at 0 percent or for a VAT-inclusive price,
// else amount x percent / 100, unrounded.
double vatAmount(bool vatIncluded, double percent, double amount);

// True when the old-style VAT is fully set up (the VAT pseudo-good exists and
// is listed in the four automatic-row tables) and the current year has a VAT
// percent. When the year's VAT percent is 0 it calls `disableVAT` (the main
// window switches the old-style VAT off), tells the user and gives false.
// `today` is today's date text.
bool checkVATReady(Database& db, const QString& today, const std::function<void()>& disableVAT);

// Switches the old-style VAT on: makes the VAT pseudo-article when it is
// missing (stock and prices 0, unit "عدد", group "درآمد", warehouse "0") and
// registers it once in each of the four automatic-row tables, in one
// transaction (a savepoint inside the caller's). The caller tells the user.
void enableOldStyleVAT(Database& db);

// Switches the old-style VAT off: the seasonal tax report goes off, and the
// VAT pseudo-article (kept) is taken out of the four automatic-row tables, in
// one transaction. Gives true when it was registered anywhere, that is when
// something was switched off; the caller then tells the user.
bool disableOldStyleVAT(Database& db);
// The message after it.
QString oldStyleVatOffText();
