#include "fiscal/new_year.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/mandatory_backup.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "reports/profit_calc.h"

// The key of the year switch's transactions (books/fiscal_year.h); its
// definition is seen here alone.
class YearSwitchKey {
 public:
  static YearAloneKey make() { return YearAloneKey(); }
};

namespace {

constexpr int kOneYearDays = 330;
constexpr int kSixMonthsDays = 180;

// The tables the switch writes, announced after the commit.
const QStringList kNewYearWritten = {
    QStringLiteral("NYYearInfo"), QStringLiteral("NYInvenVal"), QStringLiteral("NYCashHolders"),
    QStringLiteral("NYBanks"),    QStringLiteral("NYOldTotals"), QStringLiteral("faktorl"),
    QStringLiteral("bfaktorl"),   QStringLiteral("faktor01"),    QStringLiteral("bfaktor01")};

void reportStep(const std::function<void(int)>& step, int position) {
  if (step) step(position);
}

qint64 yearKeyOf(const QString& yearId) { return yearId.trimmed().toLongLong(); }

// Whether the year has opening rows in the snapshot table (`NYCashHolders`
// or `NYBanks`).
bool hasOpeningRows(Database& db, const char* table, qint64 year) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE yearId = ?").arg(QLatin1String(table)), {year})
             .toLongLong() > 0;
}

// The row of `NYOldTotals` of the year, made when it has none.
qint64 oldTotalsRow(TableWriter& w, qint64 year) {
  Database& db = w.database();
  const QVariant key = db.scalar(QStringLiteral("SELECT min(aKey) FROM NYOldTotals WHERE yearId = ?"), {year});
  if (key.isValid() && !key.isNull()) return key.toLongLong();
  return w.insertReturningKey(QStringLiteral("NYOldTotals"), QStringLiteral("yearId"), {year}, QStringLiteral("aKey"));
}

// Sets the totals of the year's row. A year's totals are sums of many
// documents: the writer refuses one its column cannot hold before it writes.
void setTotals(TableWriter& w, qint64 row, const QList<std::pair<QString, double>>& totals) {
  QList<Assignment> sets;
  for (const auto& [column, value] : totals) sets << setTo(column, value);
  w.update(QStringLiteral("NYOldTotals"), sets, {eq(QStringLiteral("aKey"), row)}, NoRow::ChangedOrDeleted);
}

// The closing year's totals: its profit figures and the cheques and balances
// it started with.
void writeClosingTotals(TableWriter& w, const QString& yearId) {
  Database& db = w.database();
  ProfitCalculator calc(db, FiscalYearGuard::getStartDate(db, yearId), FiscalYearGuard::getEndDate(db, yearId), yearId);
  calc.calculate();
  const ProfitFigures& f = calc.figures();
  const double checkIn = YearTotals::checkInInit(db, yearId);
  const double checkOut = YearTotals::checkOutInit(db, yearId);
  const double debit = YearTotals::debitInit(db, yearId);
  const double credit = YearTotals::creditInit(db, yearId);
  const qint64 row = oldTotalsRow(w, yearKeyOf(yearId));
  setTotals(w, row, {{QStringLiteral("sell"), f.totalSell}, {QStringLiteral("retSell"), f.totalSellReturn},
                    {QStringLiteral("buy"), f.totalBuy}, {QStringLiteral("retBuy"), f.totalBuyReturn},
                    {QStringLiteral("expense"), f.totalExpenses}, {QStringLiteral("income"), f.totalIncomes},
                    {QStringLiteral("checkIn_init"), checkIn}, {QStringLiteral("checkOut_init"), checkOut},
                    {QStringLiteral("debit_init"), debit}, {QStringLiteral("credit_init"), credit},
                    {QStringLiteral("give_vat"), f.vatGive}, {QStringLiteral("give_muni"), f.muniGive},
                    {QStringLiteral("get_vat"), f.vatGet}, {QStringLiteral("get_muni"), f.muniGet},
                    {QStringLiteral("sell_khadamat"), f.sellServices},
                    {QStringLiteral("retSell_khadamat"), f.sellReturnServices},
                    {QStringLiteral("buy_khadamat"), f.buyServices},
                    {QStringLiteral("retBuy_khadamat"), f.buyReturnServices},
                    {QStringLiteral("discount_give"), f.totalDiscountGive},
                    {QStringLiteral("discount_get"), f.totalDiscountGet}});
}

// The new year's opening totals: the open cheques and the balances the year
// just closed ends with.
void writeOpeningTotals(TableWriter& w, const QString& newYearId) {
  Database& db = w.database();
  const QString previous = FiscalYearGuard::preYearId(db, newYearId);
  const double checkIn = YearTotals::checkInEnd(db, previous);
  const double checkOut = YearTotals::checkOutEnd(db, previous);
  const double debit = YearTotals::debitEnd(db, previous);
  const double credit = YearTotals::creditEnd(db, previous);
  const qint64 row = oldTotalsRow(w, yearKeyOf(newYearId));
  setTotals(w, row, {{QStringLiteral("checkIn_init"), checkIn}, {QStringLiteral("checkOut_init"), checkOut},
                     {QStringLiteral("debit_init"), debit}, {QStringLiteral("credit_init"), credit}});
}

// Busy until the next message; the guard ends it on every way out.
struct NewYearBusy {
  const std::function<void(bool)>& report;
  bool on = false;
  void set(bool value) {
    if (on != value && report) report(value);
    on = value;
  }
  ~NewYearBusy() { set(false); }
};

}  // namespace

QString currentYearStartDateTime(Database& db) {
  if (FiscalYearGuard::isFirstYearActive(db)) return FiscalYearGuard::getFirstLoginDate(db);
  return FiscalYearGuard::getCurrentYearStart(db);
}

QString newYearBackupName(const QString& closingYearName, const QString& newDate) {
  QString digits = newDate.left(10);
  digits.remove(QLatin1Char('/'));
  return QStringLiteral("sale_") + closingYearName + QLatin1Char('_') + digits;
}

QString switchFiscalYear(Database& db, const QString& yearName, const QString& startDateTime,
                         const std::function<void(int position)>& step) {
  // No save of a document runs beside the switch: those begun have ended,
  // later ones wait and then find the new year.
  YearAloneTransaction tx(db, YearSwitchKey::make());
  FiscalYearGuard::getActiveYearName(db);  // raises "no current fiscal year" without one
  // The window checked before its questions and the backup; what other
  // computers saved meanwhile is seen only now.
  const QString obstacle = FiscalYearGuard::newYearObstacle(db, startDateTime);
  if (!obstacle.isEmpty()) throw NewYearCheckRefusal(obstacle);
  const QString closing = FiscalYearGuard::getActiveYearId(db);
  const qint64 y = yearKeyOf(closing);

  // The closing year's stock from the opening-stock invoice rows (found only
  // at the first closing), then their party renamed so that no later year
  // counts them as its opening stock.
  TableWriter& w = tx.writer();
  reportStep(step, 3);
  reportStep(step, 4);
  w.insertSelected(QStringLiteral("NYInvenVal"), QStringLiteral("yearId,kalaId,theCount,avgBuyPrice"),
                   QStringLiteral("SELECT CAST(? AS INTEGER), kalacode, tedad, ghymat FROM faktorl WHERE esm = ? "
                                  "UNION ALL "
                                  "SELECT CAST(? AS INTEGER), kalacode, tedad, ghymat FROM bfaktorl WHERE esm = ?"),
                   {y, words::personOpeningStock(), y, words::personOpeningStock()});
  reportStep(step, 5);
  for (const QString& table : {QStringLiteral("faktorl"), QStringLiteral("bfaktorl")})
    w.update(table, {setTo(QStringLiteral("esm"), words::personNewFiscalYear())},
             {eq(QStringLiteral("esm"), words::personOpeningStock())});
  for (const QString& table : {QStringLiteral("faktor01"), QStringLiteral("bfaktor01")})
    w.update(table, {setTo(QStringLiteral("esmcode"), words::personNewFiscalYear())},
             {eq(QStringLiteral("esmcode"), words::personOpeningStock())});
  reportStep(step, 6);
  reportStep(step, 7);
  // Cash boxes and banks that have no opening row for the closing year get
  // one, so that the year's end (the next year's rows of the boxes and banks
  // the year had) counts them. The rows keep the year's opening as it read
  // while the year was open: a year without rows (the first) opened with
  // what each was opened with, a year opened by a switch with its own rows,
  // to which a box or bank opened during the year adds nothing.
  const QString cashOpening =
      hasOpeningRows(db, "NYCashHolders", y) ? QStringLiteral("0") : QStringLiteral("initBalance");
  w.insertSelected(QStringLiteral("NYCashHolders"), QStringLiteral("yearId,holderId,amount"),
                   QStringLiteral("SELECT CAST(? AS INTEGER), akey, %1 FROM asandooghs WHERE NOT EXISTS "
                                  "(SELECT 1 FROM NYCashHolders n WHERE n.yearId = ? AND n.holderId = asandooghs.akey)")
                       .arg(cashOpening),
                   {y, y});
  reportStep(step, 8);
  const QString bankOpening = hasOpeningRows(db, "NYBanks", y) ? QStringLiteral("0") : QStringLiteral("initBalance");
  w.insertSelected(QStringLiteral("NYBanks"), QStringLiteral("yearId,bankId,amount"),
                   QStringLiteral("SELECT CAST(? AS INTEGER), code, %1 FROM bank WHERE NOT EXISTS "
                                  "(SELECT 1 FROM NYBanks n WHERE n.yearId = ? AND n.bankId = bank.code)")
                       .arg(bankOpening),
                   {y, y});
  reportStep(step, 9);
  writeClosingTotals(w, closing);
  reportStep(step, 10);

  reportStep(step, 11);
  w.update(QStringLiteral("NYYearInfo"), {setTo(QStringLiteral("isActive"), 0)}, {eq(QStringLiteral("isActive"), 1)});
  reportStep(step, 12);

  // The new year and what it starts with. Its stock is the stock the closed
  // year ended with, the rows the profit valued as its closing stock
  // (yearEndStockRows): the closed year reads it back as such, unchanged.
  reportStep(step, 13);
  const QString created = FiscalYearGuard::createYear(db, yearName, startDateTime, QStringLiteral("1"));
  const qint64 n = yearKeyOf(created);
  const YearEndStockRows stock = yearEndStockRows();
  w.insertSelected(QStringLiteral("NYInvenVal"), QStringLiteral("yearId,kalaId,theCount,avgBuyPrice"),
                   QStringLiteral("SELECT CAST(? AS INTEGER), cod, tedad, price FROM (%1) year_end_stock")
                       .arg(stock.select),
                   QVariantList{n} + stock.values);
  reportStep(step, 14);
  w.insertSelected(QStringLiteral("NYCashHolders"), QStringLiteral("yearId,holderId,amount"),
                   QStringLiteral("SELECT CAST(? AS INTEGER), akey, sanMj FROM asandooghs"), {n});
  reportStep(step, 15);
  w.insertSelected(QStringLiteral("NYBanks"), QStringLiteral("yearId,bankId,amount"),
                   QStringLiteral("SELECT CAST(? AS INTEGER), code, moojodi FROM bank"), {n});
  reportStep(step, 16);
  writeOpeningTotals(w, created);
  reportStep(step, 17);
  reportStep(step, 18);
  tx.commit();
  return created;
}

NewYearResult runNewYear(Database& db, const QString& yearName, const QString& newDate, const NewYearHooks& hooks) {
  const QString caption = fiscaltext::newYearCaption();
  reportStep(hooks.step, 0);
  // The administrator alone, before anything else is looked at.
  if (!Session::instance().isAdministrator()) {
    showDlg(1, caption, fiscaltext::newYearOnlyAdministrator());
    return NewYearResult::NotTried;
  }
  if (db.inTransaction()) {
    fail(caption, fiscaltext::transactionLeftOpen());
    return NewYearResult::NotTried;
  }
  const QString currentStart = currentYearStartDateTime(db);
  // Compared as texts: a date on the start's own day sorts before it.
  if (!(newDate > currentStart)) {
    showDlg(1, caption, fiscaltext::newYearAfterStart(FiscalYearGuard::getActiveYearName(db), currentStart));
    return NewYearResult::NotTried;
  }
  if (!(newDate.left(4) > currentStart.left(4))) {
    const QString startDay = currentStart.left(10);
    if (shamsiMinusDays(newDate, kOneYearDays) < startDay &&
        showDlg(1, caption, fiscaltext::newYearUnderOneYear(), MB_YESNO, 10, QStringLiteral("Tahoma"), 0, true) != MR_YES)
      return NewYearResult::NotTried;
    if (shamsiMinusDays(newDate, kSixMonthsDays) < startDay &&
        showDlg(1, caption, fiscaltext::newYearUnderSixMonths(), MB_YESNO, 12, QStringLiteral("Tahoma"), 1 | 4, true) !=
            MR_YES)
      return NewYearResult::NotTried;
  }
  if (FiscalYearGuard::isDuplicateYearName(db, yearName)) return NewYearResult::NotTried;

  // Asked again by the switch under its hold, for what is saved meanwhile.
  if (const QString obstacle =
          FiscalYearGuard::newYearObstacle(db, newDate + QLatin1Char('-') + FiscalYearGuard::nowTime());
      !obstacle.isEmpty()) {
    FiscalYearGuard::showCheckMessage(obstacle);
    return NewYearResult::Checked;
  }
  showDlg(1, caption, fiscaltext::newYearBackupFirst());

  // The backup, before anything changes.
  const QString ext = backupExtension(db);
  QString path =
      hooks.chooseBackup ? hooks.chooseBackup(newYearBackupName(FiscalYearGuard::getActiveYearName(db), newDate) + ext)
                         : QString();
  if (path.isEmpty()) {
    fail(caption, fiscaltext::newYearBackupRequired());
    return NewYearResult::Checked;
  }
  path = withBackupExtension(path, ext);
  if (QFileInfo::exists(path) &&
      showDlg(2, caption, fiscaltext::newYearFileExists(), MB_YESNO, 10, QStringLiteral("Tahoma"), 0, true) != MR_YES) {
    fail(caption, fiscaltext::newYearCancelledByUser());
    return NewYearResult::Checked;
  }
  NewYearBusy busy{hooks.busy};
  reportStep(hooks.step, 1);
  busy.set(true);
  const MandatoryBackup backup = takeMandatoryBackup(db, path, caption, fiscaltext::newYearBackupFailed(),
                                                     [&busy](bool on) { busy.set(on); });
  if (backup == MandatoryBackup::Stopped) return NewYearResult::Checked;
  if (backup == MandatoryBackup::Saved) {
    busy.set(false);
    showDlg(1, caption, fiscaltext::newYearBackupSaved());
    busy.set(true);
  }
  reportStep(hooks.step, 2);

  // The switch; its success is told only once it is committed.
  try {
    YearAloneTransaction tx(db, YearSwitchKey::make());
    switchFiscalYear(db, yearName, newDate + QLatin1Char('-') + FiscalYearGuard::nowTime(), hooks.step);
    reportStep(hooks.step, 19);
    tx.commit();
  } catch (const NewYearCheckRefusal& e) {
    // Nothing switched; the backup just written stays.
    busy.set(false);
    FiscalYearGuard::showCheckMessage(e.text());
    return NewYearResult::Checked;
  } catch (const std::exception& e) {
    busy.set(false);
    showDlg(0, caption, failureText(fiscaltext::newYearSwitchFailed(), e));
    return NewYearResult::Checked;
  }
  reportStep(hooks.step, 20);
  ChangeNotifier::announce({kNewYearWritten, false});
  busy.set(false);
  showDlg(1, caption, fiscaltext::newYearCreated());
  return NewYearResult::Created;
}
