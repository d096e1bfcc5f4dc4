// The new fiscal year on both engines: the refusals in their order (the
// administrator first), the questions for a young year, the backup taken
// first and the question when it fails, the switch that writes every
// snapshot in one transaction so that the closed year's profit and loss reads
// as it did live, and a rollback of everything when an error comes inside.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <functional>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/new_year.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "goods/goods_texts.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/invoice_save.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "reports/monthly_reports.h"
#include "reports/profit_calc.h"
#include "reports/profit_loss.h"
#include "reports/report_books.h"
#include "reports/vat_settings.h"
#include "reports/vat_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

using namespace reportbooks;

namespace {

const QString kFirstLogin = QStringLiteral("1403/01/10-09:00:00");
const QString kNewYearToday = QStringLiteral("1404/01/15");
const QString kNewYearNow = QStringLiteral("10:00:00");

QString g_newYearToday;

// Every figure of a year's profit-and-loss statement, by name.
QStringList statementFigures(Database& db, const QString& yearId, const QString& yearName) {
  const auto st = makeProfitLossStatement(db, yearId, yearName);
  if (!st) return {QStringLiteral("no statement")};
  const QList<std::pair<const char*, QString ProfitLossStatement::*>> members = {
      {"initInven", &ProfitLossStatement::initInven},
      {"finalInven", &ProfitLossStatement::finalInven},
      {"sell", &ProfitLossStatement::sell},
      {"sellReturn", &ProfitLossStatement::sellReturn},
      {"buy", &ProfitLossStatement::buy},
      {"buyReturn", &ProfitLossStatement::buyReturn},
      {"sellServices", &ProfitLossStatement::sellServices},
      {"sellReturnServices", &ProfitLossStatement::sellReturnServices},
      {"buyServices", &ProfitLossStatement::buyServices},
      {"buyReturnServices", &ProfitLossStatement::buyReturnServices},
      {"discountGive", &ProfitLossStatement::discountGive},
      {"discountGet", &ProfitLossStatement::discountGet},
      {"expenses", &ProfitLossStatement::expenses},
      {"incomes", &ProfitLossStatement::incomes},
      {"taxGet", &ProfitLossStatement::taxGet},
      {"taxGive", &ProfitLossStatement::taxGive},
      {"profit", &ProfitLossStatement::profit},
      {"checkInInit", &ProfitLossStatement::checkInInit},
      {"checkInEnd", &ProfitLossStatement::checkInEnd},
      {"checkOutInit", &ProfitLossStatement::checkOutInit},
      {"checkOutEnd", &ProfitLossStatement::checkOutEnd},
      {"cashInit", &ProfitLossStatement::cashInit},
      {"cashEnd", &ProfitLossStatement::cashEnd},
      {"bankInit", &ProfitLossStatement::bankInit},
      {"bankEnd", &ProfitLossStatement::bankEnd},
      {"debitInit", &ProfitLossStatement::debitInit},
      {"debitEnd", &ProfitLossStatement::debitEnd},
      {"creditInit", &ProfitLossStatement::creditInit},
      {"creditEnd", &ProfitLossStatement::creditEnd}};
  QStringList out;
  for (const auto& [name, member] : members) out << QLatin1String(name) + QLatin1Char('=') + (*st).*member;
  return out;
}

// Makes a second year, begun at `start`, the active one.
void activeYearFrom(Database& db, const QString& start) {
  db.exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
  FiscalYearGuard::createYear(db, QStringLiteral("1404"), start, QStringLiteral("1"));
}

class NewYearTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_newYearToday = QStringLiteral("1403/01/10");
    FiscalYearGuard::setClock([] { return g_newYearToday; }, [] { return QStringLiteral("09:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), Rights{});
    // The first year, begun at the first login.
    year1403_ = FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                                            QStringLiteral("1"));
    g_newYearToday = kNewYearToday;
    FiscalYearGuard::setClock({}, [] { return kNewYearNow; });
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  qint64 count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toLongLong(); }
  double number(const QString& sql, const QVariantList& values = {}) { return amountOf(db().scalar(sql, values)); }
  QString backupPath(const QString& name) { return QDir(fresh().dir()).filePath(name + backupExtension(db())); }

  // Runs the command with the name and today's date, the backup chosen as
  // `file` ("" cancels it); counts the choices.
  NewYearResult run(const QString& name, const QString& file) {
    NewYearHooks hooks;
    hooks.chooseBackup = [this, file](const QString& proposed) {
      proposed_ = proposed;
      ++chosen_;
      return file;
    };
    hooks.step = [this](int position) {
      positions_ << position;
      if (failAt_ == position) throw AppError(QStringLiteral("planted failure"));
    };
    return runNewYear(db(), name, g_newYearToday, hooks);
  }

  // Everything the switch writes, to compare before and after a refusal.
  QString snapshotState() {
    QStringList parts;
    for (const char* t : {"NYYearInfo", "NYInvenVal", "NYCashHolders", "NYBanks", "NYOldTotals"})
      parts << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))));
    parts << QStringLiteral("active=%1").arg(FiscalYearGuard::getActiveYearId(db()));
    parts << QStringLiteral("opening=%1").arg(
        count(QStringLiteral("SELECT count(*) FROM faktorl WHERE esm = ?"), {words::personOpeningStock()}));
    return parts.join(QLatin1Char(' '));
  }

  // A year of books: goods of every kind, the opening stock live and
  // archived, sales, purchases and returns, expenses and incomes, cheques,
  // two cash boxes, two banks and persons.
  void writeBooks() {
    pen_ = addGood(db(), QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 10, 1000);
    vatGood_ = addGood(db(), QStringLiteral("vat-good"), QStringLiteral("x"), 4, 1090, true, 9);
    noGroup_ = addGood(db(), QStringLiteral("no-group"), QString(), 2, 300);
    db().exec(planted, QStringLiteral("UPDATE anbar SET gooroh = NULL WHERE cod = ?"), {noGroup_});
    addGood(db(), QStringLiteral("service"), words::goodsServices(), -5, 100);  // services keep no stock
    addGood(db(), QStringLiteral("fee"), words::goodsIncome(), 3, 50);
    addGood(db(), QStringLiteral("none"), QStringLiteral("x"), 0, 500);
    const QString day = QStringLiteral("1403/05/10-10:00:00");
    const QString sale = words::invoiceSale(), buy = words::invoicePurchase();
    addRow(db(), {sale, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 3, 800, 1500, day, 0, 405});
    addRow(db(), {sale, QStringLiteral("vat-good"), QStringLiteral("x"), 1, 700, 1000.5, day, 100, 90});
    addRow(db(), {sale, QStringLiteral("service"), words::goodsServices(), 2, 0, 250.25, day, 0, 45});
    addRow(db(), {words::invoiceSalesReturn(), QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 1, 1200, 1500, day, 0, 108});
    addRow(db(), {buy, QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 10, 900, 900, day, 50, 810});
    addRow(db(), {words::invoicePurchaseReturn(), QStringLiteral("pen"), QStringLiteral("نوشت افزار"), 2, 900, 900, day, 0, 162});
    // The opening stock: two rows live, one archived, with their headers.
    const QString opening = words::personOpeningStock();
    db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                             "kalacode, esm) VALUES (1, 1, ?, 'pen', 5, 700, 700, ?, 'u', ?, ?), "
                             "(1, 1, ?, 'vat-good', 2, 650.5, 650.5, ?, 'u', ?, ?)"),
              {buy, kFirstLogin, pen_, opening, buy, kFirstLogin, vatGood_, opening});
    db().exec(planted, QStringLiteral("INSERT INTO bfaktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                             "kalacode, esm) VALUES (2, 2, ?, 'no-group', 1, 300, 300, ?, 'u', ?, ?)"),
              {buy, kFirstLogin, noGroup_, opening});
    for (const char* t : {"faktor01", "bfaktor01"})
      db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, mondehfkh, gn) "
                               "VALUES (?, ?, 1, ?, ?, 0, 0, 0, 0)")
                    .arg(QLatin1String(t)),
                {QLatin1String(t) == QLatin1String("faktor01") ? 1 : 2, buy, opening, kFirstLogin});
    addExpense(db(), QStringLiteral("اجاره"), words::paid(), 2000, day);
    addExpense(db(), words::expenseDiscount(), words::paid(), 150, day);
    addExpense(db(), QStringLiteral("سود بانکی"), words::received(), 700, day, QStringLiteral("bhazineh"));
    addCheque(db(), words::received(), words::chequeNotPassed(), 400, day.left(10));
    addCheque(db(), words::paid(), words::chequeNotPassed(), 250, day.left(10));
    addCheque(db(), words::received(), words::chequeNotPassed(), 90, day.left(10), words::ledgerCapital());
    addPerson(db(), QStringLiteral("debtor"), QStringLiteral("x"), 1200);
    addPerson(db(), QStringLiteral("creditor"), QStringLiteral("x"), -450);
    addLedgerRow(db(), QStringLiteral("ashkhas"), words::openingBalanceLedgerMark(), 300);
    db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 5000, initBalance = 800 WHERE akey = 1"));
    db().exec(planted, QStringLiteral("INSERT INTO asandooghs (sanname, sanMj, initBalance) VALUES ('second', 70, 20)"));
    addBank(db(), QStringLiteral("mellat"), QStringLiteral("1"), 9000, 1000);
    addBank(db(), QStringLiteral("saderat"), QStringLiteral("2"), 300, 100);
  }

  QString year1403_;
  qint64 pen_ = 0, vatGood_ = 0, noGroup_ = 0;
  QString proposed_;
  int chosen_ = 0;
  QList<int> positions_;
  int failAt_ = -1;
};

struct NewYearRefusal {
  const char* name;
  std::function<void(Database&, ScriptedMessages&)> arrange;
  QString name_;  // the year's name typed; "1404" when empty
  QString shown;  // the message the command ends with
  NewYearResult result;
  int chosen;  // backups chosen
};

}  // namespace

// Every way the command stops before the switch: the message it ends with,
// the result the reminder reads, whether the backup was asked, and nothing
// written.
TEST_P(NewYearTest, RefusalsInTheirOrderChangeNothing) {
  const QString docsAfter = QStringLiteral("فاکتوری بعد از \"تاریخ ایجاد سال مالی\" در لیست فاکتورها وجود دارد.");
  const QList<NewYearRefusal> cases = {
      {"a user other than the administrator, before the date is looked at",
       [](Database&, ScriptedMessages&) {
         Session::instance().logIn(QStringLiteral("clerk"), Rights{});
         g_newYearToday = QStringLiteral("1403/01/10");
       },
       {}, fiscaltext::newYearOnlyAdministrator(), NewYearResult::NotTried, 0},
      {"a date on the current start's own day",
       [](Database&, ScriptedMessages&) { g_newYearToday = QStringLiteral("1403/01/10"); }, {},
       fiscaltext::newYearAfterStart(QStringLiteral("1403"), kFirstLogin), NewYearResult::NotTried, 0},
      {"a year begun 200 days ago: the first question only, answered No",
       [](Database& db, ScriptedMessages& m) {
         activeYearFrom(db, QStringLiteral("1404/01/05-08:00:00"));
         g_newYearToday = QStringLiteral("1404/07/19");
         m.expect(fiscaltext::newYearUnderOneYear(), MR_NO);
       },
       QStringLiteral("1405"), fiscaltext::newYearUnderOneYear(), NewYearResult::NotTried, 0},
      {"a year begun 100 days ago: both questions, the second answered No",
       [](Database& db, ScriptedMessages& m) {
         activeYearFrom(db, QStringLiteral("1404/01/05-08:00:00"));
         g_newYearToday = QStringLiteral("1404/04/12");
         m.expect(fiscaltext::newYearUnderOneYear(), MR_YES);
         m.expect(fiscaltext::newYearUnderSixMonths(), MR_NO);
       },
       QStringLiteral("1405"), fiscaltext::newYearUnderSixMonths(), NewYearResult::NotTried, 0},
      {"a year begun 100 days ago, both answered Yes: on to the backup",
       [](Database& db, ScriptedMessages& m) {
         activeYearFrom(db, QStringLiteral("1404/01/05-08:00:00"));
         g_newYearToday = QStringLiteral("1404/04/12");
         m.expect(fiscaltext::newYearUnderOneYear(), MR_YES);
         m.expect(fiscaltext::newYearUnderSixMonths(), MR_YES);
       },
       QStringLiteral("1405"), fiscaltext::newYearBackupRequired(), NewYearResult::Checked, 1},
      {"a year begun in the previous Solar year, 25 days ago: no question",
       [](Database& db, ScriptedMessages&) { activeYearFrom(db, QStringLiteral("1403/12/20-08:00:00")); },
       QStringLiteral("1405"), fiscaltext::newYearBackupRequired(), NewYearResult::Checked, 1},
      {"a name that is taken",
       [](Database&, ScriptedMessages&) {}, QStringLiteral("1403"),
       QStringLiteral("نام سال مالی تکراری می باشد.\r\nنام سال مالی را تغییر دهید."), NewYearResult::NotTried, 0},
      {"an invoice later today than now",
       [](Database& db, ScriptedMessages&) { addHeader(db, words::invoiceSale(), kNewYearToday + "-11:00:00", 5); },
       {}, QStringLiteral("شما نمی توانید در این تاریخ سال مالی ایجاد نمایید.\r\nزیرا ") + docsAfter,
       NewYearResult::Checked, 0},
      {"negative stock of goods",
       [](Database& db, ScriptedMessages&) { addGood(db, QStringLiteral("short"), QStringLiteral("x"), -1, 10); },
       {}, QStringLiteral("موجودی کالاهای انبار منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید."),
       NewYearResult::Checked, 0},
      {"a figure below zero of articles without a group or of deductions: no stock, on to the backup",
       [](Database& db, ScriptedMessages&) {
         // They keep no stock: no sale moved the figure, no purchase could mend it.
         const qint64 cod = addGood(db, QStringLiteral("loose"), QString(), -3, 10);
         db.exec(planted, QStringLiteral("UPDATE anbar SET gooroh = NULL WHERE cod = ?"), {cod});
         const qint64 empty = addGood(db, QStringLiteral("empty"), QString(), -2, 10);
         db.exec(planted, QStringLiteral("UPDATE anbar SET gooroh = '' WHERE cod = ?"), {empty});
         addGood(db, QStringLiteral("deduction"), words::goodsDeductions(), -4, 10);
       },
       {}, fiscaltext::newYearBackupRequired(), NewYearResult::Checked, 1},
      {"a negative cash box",
       [](Database& db, ScriptedMessages&) { db.exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = -1")); }, {},
       QStringLiteral("موجودی صندوق منفی می باشد.\r\nلطفا ابتدا این مشکل را رفع نمایید."), NewYearResult::Checked, 0},
      {"a negative bank",
       [](Database& db, ScriptedMessages&) { addBank(db, QStringLiteral("b"), QStringLiteral("1"), -5); }, {},
       QStringLiteral("موجودی بانک ها منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید."), NewYearResult::Checked, 0},
      {"the backup's dialog cancelled",
       [](Database& db, ScriptedMessages&) {
         // Services below zero stand in nobody's way.
         addGood(db, QStringLiteral("service"), words::goodsServices(), -5, 100);
       },
       {}, fiscaltext::newYearBackupRequired(), NewYearResult::Checked, 1},
  };
  for (const NewYearRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ScriptedMessages m;
    c.arrange(db(), m);
    const QString beforeArranged = snapshotState();
    chosen_ = 0;
    EXPECT_EQ(run(c.name_.isEmpty() ? QStringLiteral("1404") : c.name_, QString()), c.result);
    EXPECT_EQ(m.last(), c.shown);
    EXPECT_EQ(chosen_, c.chosen);
    EXPECT_EQ(snapshotState(), beforeArranged);
    EXPECT_FALSE(m.wasShown(fiscaltext::newYearCreated()));
    if (QString(c.name).startsWith(QLatin1String("a user other"))) {
      EXPECT_EQ(m.shown().size(), 1);
    }
  }
}

// The whole switch: every snapshot as its rule says, and the closed year's
// profit-and-loss statement from them equal to the one computed live just
// before.
TEST_P(NewYearTest, SwitchWritesEverySnapshotAndKeepsTheClosedYearsStatement) {
  writeBooks();
  ProfitCalculator live(db(), FiscalYearGuard::getStartDate(db(), year1403_), FiscalYearGuard::getEndDate(db(), year1403_),
                        year1403_);
  live.calculate();
  const QStringList before = statementFigures(db(), year1403_, QStringLiteral("1403"));
  const double openIn = number(QStringLiteral("SELECT sum(mablaghch) FROM checkk WHERE status = ? AND kind = ?"),
                               {words::chequeNotPassed(), words::received()});

  ScriptedMessages m;
  const QString file = backupPath(QStringLiteral("closing"));
  ASSERT_EQ(run(QStringLiteral("1404"), QDir(fresh().dir()).filePath(QStringLiteral("closing"))), NewYearResult::Created);
  EXPECT_EQ(m.shown(), QStringList({fiscaltext::newYearBackupFirst(), fiscaltext::newYearBackupSaved(),
                                    fiscaltext::newYearCreated()}));
  EXPECT_EQ(proposed_, QStringLiteral("sale_1403_14040115") + backupExtension(db()));
  EXPECT_TRUE(QFileInfo(file).size() > 0);
  EXPECT_EQ(positions_.first(), 0);
  EXPECT_EQ(positions_.last(), kNewYearSteps);

  // The years: the closed one inactive, the new one active from today and now.
  const QString y = year1403_;
  const QString n = FiscalYearGuard::getActiveYearId(db());
  EXPECT_NE(n, y);
  EXPECT_FALSE(FiscalYearGuard::isActive(db(), y));
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1404"));
  EXPECT_EQ(FiscalYearGuard::getCurrentYearStart(db()), kNewYearToday + QStringLiteral("-") + kNewYearNow);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NYYearInfo WHERE isActive = 1")), 1);
  EXPECT_THROW(FiscalYearGuard::canInsert_Edit(db(), QStringLiteral("1403/12/01")), AppError);

  // The closed year's stock: its opening-stock rows, live and archived, whose
  // party is renamed everywhere.
  auto stock = [&](const QString& year) {
    QStringList rows;
    QSqlQuery q = db().query(QStringLiteral("SELECT kalaId, theCount, avgBuyPrice FROM NYInvenVal WHERE yearId = ? "
                                            "ORDER BY kalaId"),
                             {year.toLongLong()});
    while (q.next())
      rows << QStringLiteral("%1:%2@%3").arg(q.value(0).toLongLong()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
    return rows;
  };
  auto code = [](qint64 c) { return QString::number(c); };
  EXPECT_EQ(stock(y), QStringList({code(pen_) + ":5@700", code(vatGood_) + ":2@650.5", code(noGroup_) + ":1@300"}));
  for (const auto& [table, column] : {std::pair{"faktorl", "esm"}, std::pair{"bfaktorl", "esm"},
                                      std::pair{"faktor01", "esmcode"}, std::pair{"bfaktor01", "esmcode"}}) {
    SCOPED_TRACE(table);
    const QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(table), QLatin1String(column));
    EXPECT_EQ(count(sql, {words::personOpeningStock()}), 0);
    EXPECT_GT(count(sql, {words::personNewFiscalYear()}), 0);
  }
  // Cash boxes and banks at what they were opened with.
  auto amounts = [&](const QString& table, const QString& year) {
    QStringList rows;
    QSqlQuery q = db().query(QStringLiteral("SELECT amount FROM %1 WHERE yearId = ? ORDER BY %2")
                                 .arg(table, table == QLatin1String("NYBanks") ? QStringLiteral("bankId")
                                                                                : QStringLiteral("holderId")),
                             {year.toLongLong()});
    while (q.next()) rows << QString::number(q.value(0).toDouble());
    return rows;
  };
  EXPECT_EQ(amounts(QStringLiteral("NYCashHolders"), y), QStringList({"800", "20"}));
  EXPECT_EQ(amounts(QStringLiteral("NYBanks"), y), QStringList({"1000", "100"}));
  // The closed year's totals are the calculator's.
  QSqlQuery totals = db().query(QStringLiteral("SELECT sell, retSell, buy, retBuy, expense, income, get_vat, give_vat, "
                                               "sell_khadamat, discount_give, checkIn_init, checkOut_init, debit_init, "
                                               "credit_init FROM NYOldTotals WHERE yearId = ?"),
                                {y.toLongLong()});
  ASSERT_TRUE(totals.next());
  const ProfitFigures& f = live.figures();
  const double expected[] = {f.totalSell, f.totalSellReturn, f.totalBuy, f.totalBuyReturn, f.totalExpenses,
                             f.totalIncomes, f.vatGet, f.vatGive, f.sellServices, f.totalDiscountGive, 90, 0, 300, 0};
  for (int i = 0; i < 14; ++i) EXPECT_NEAR(totals.value(i).toDouble(), expected[i], 1e-6) << "column " << i;
  totals.finish();

  // The new year: the goods of the groups that keep stock, VAT-inclusive net
  // of VAT, a count of 0 too; no row without a group, nor of services or
  // income; cash boxes and banks as they stand; the open cheques and
  // balances.
  EXPECT_EQ(stock(n), QStringList({code(pen_) + ":10@1000", code(vatGood_) + ":4@1000", code(noGroup_ + 3) + ":0@500"}));
  EXPECT_EQ(amounts(QStringLiteral("NYCashHolders"), n), QStringList({"5000", "70"}));
  EXPECT_EQ(amounts(QStringLiteral("NYBanks"), n), QStringList({"9000", "300"}));
  QSqlQuery opening = db().query(QStringLiteral("SELECT checkIn_init, checkOut_init, debit_init, credit_init "
                                                "FROM NYOldTotals WHERE yearId = ?"),
                                 {n.toLongLong()});
  ASSERT_TRUE(opening.next());
  EXPECT_DOUBLE_EQ(opening.value(0).toDouble(), openIn);
  EXPECT_DOUBLE_EQ(opening.value(1).toDouble(), 250);
  EXPECT_DOUBLE_EQ(opening.value(2).toDouble(), 1200);
  EXPECT_DOUBLE_EQ(opening.value(3).toDouble(), 450);
  opening.finish();

  // The closed year's statement reads as it did live, figure by figure.
  EXPECT_EQ(statementFigures(db(), y, QStringLiteral("1403")), before);
  EXPECT_FALSE(before.contains(QStringLiteral("profit=0")));

  // A second closing finds no opening-stock rows: the year's stock is only
  // the one it started with, and the cash and bank rows it has are not
  // written again; a bank opened during the year gets a row of nothing (it
  // was not there when the year began), so that the year's end counts it.
  g_newYearToday = QStringLiteral("1405/01/20");
  const QStringList stockOfN = stock(n);
  addBank(db(), QStringLiteral("tejarat"), QStringLiteral("3"), 60, 40);
  switchFiscalYear(db(), QStringLiteral("1405"), QStringLiteral("1405/01/20-10:00:00"));
  EXPECT_EQ(stock(n), stockOfN);
  EXPECT_EQ(amounts(QStringLiteral("NYCashHolders"), n), QStringList({"5000", "70"}));
  EXPECT_EQ(amounts(QStringLiteral("NYBanks"), n), QStringList({"9000", "300", "0"}));
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1405"));
}

// A closed year's figures stay as they were closed: its closing stock is the
// value the live calculator gave (a VAT-inclusive price net of VAT, whose
// quotient no decimal places may cut, on either engine), and neither a bank
// and a cash box opened in the next year nor that year's closing move its
// bank and cash ends. The next year reads the same before and after its own
// closing: a bank and a cash box opened during it (with an opening amount of
// their own) were not there when it began.
TEST_P(NewYearTest, TheClosedYearStaysAsItWasClosed) {
  addGood(db(), QStringLiteral("vat-included"), QStringLiteral("x"), 10015, 1000, true, 9);
  addGood(db(), QStringLiteral("pen"), QStringLiteral("x"), 7, 1000);
  addRow(db(), {words::invoiceSale(), QStringLiteral("pen"), QStringLiteral("x"), 3, 800, 1500,
                QStringLiteral("1403/05/10-10:00:00"), 0, 0});
  db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 5000, initBalance = 800 WHERE akey = 1"));
  addBank(db(), QStringLiteral("mellat"), QStringLiteral("1"), 9000, 1000);
  const QStringList live = statementFigures(db(), year1403_, QStringLiteral("1403"));
  ASSERT_TRUE(live.contains(QStringLiteral("bankEnd=9,000"))) << qPrintable(live.join(QLatin1Char(' ')));

  switchFiscalYear(db(), QStringLiteral("1404"), kNewYearToday + QLatin1Char('-') + kNewYearNow);
  EXPECT_EQ(statementFigures(db(), year1403_, QStringLiteral("1403")), live) << "at its closing";

  // The next year opens a bank and a cash box, and is closed in its turn.
  const QString year1404 = FiscalYearGuard::getActiveYearId(db());
  addBank(db(), QStringLiteral("tejarat"), QStringLiteral("2"), 500, 500);
  db().exec(planted, QStringLiteral("INSERT INTO asandooghs (sanname, sanMj, initBalance) VALUES ('second', 70, 70)"));
  const QStringList live1404 = statementFigures(db(), year1404, QStringLiteral("1404"));
  ASSERT_TRUE(live1404.contains(QStringLiteral("bankInit=9,000"))) << qPrintable(live1404.join(QLatin1Char(' ')));
  ASSERT_TRUE(live1404.contains(QStringLiteral("cashInit=5,000"))) << qPrintable(live1404.join(QLatin1Char(' ')));
  ASSERT_TRUE(live1404.contains(QStringLiteral("bankEnd=9,500"))) << qPrintable(live1404.join(QLatin1Char(' ')));
  g_newYearToday = QStringLiteral("1405/01/20");
  switchFiscalYear(db(), QStringLiteral("1405"), QStringLiteral("1405/01/20-10:00:00"));
  EXPECT_EQ(statementFigures(db(), year1403_, QStringLiteral("1403")), live) << "after the next year's closing";
  EXPECT_EQ(statementFigures(db(), year1404, QStringLiteral("1404")), live1404) << "the next year at its own closing";
}

// An article that keeps no stock at the closing though its row stands below
// zero, made through the program's own saves: 5 in stock at 100 (the first
// year's opening stock), a sale of 7 at 250 with a discount of 100, the
// article then moved to «کسورات». It counts in no stock the year ends with:
// the closed year's profit of 1,150 reads the same after the switch, and the
// new year opens with no stock of it and no profit.
TEST_P(NewYearTest, AnArticleMovedToAGroupWithoutStockMovesNoYearAtTheClosing) {
  ScriptedMessages m;
  g_newYearToday = QStringLiteral("1403/05/10");
  const PostingContext ctx{db(), QStringLiteral("tester"), QString()};
  GoodsItemForm form;
  form.name = QStringLiteral("bolt");
  form.warehouse = QStringLiteral("1");
  form.group = QStringLiteral("لوازم");
  form.buyPrice = QStringLiteral("100");
  form.salePrice = QStringLiteral("250");
  form.vatType = 0;
  form.initialStock = QStringLiteral("5");
  const GoodsSaveResult made = saveNewGoodsItem(ctx, form);
  ASSERT_TRUE(made.saved) << qPrintable(m.shown().join(QLatin1Char('\n')));

  InvoiceToSave sale;
  sale.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                               {save::row(db(), made.code, 7, 250)});
  sale.request.date = g_newYearToday;
  Settlement settlement(SettlementDirection::Received);
  settlement.setAmountLine(QLatin1Char('n'), QStringLiteral("1650"));
  settlement.setAmountLine(QLatin1Char('t'), QStringLiteral("100"));
  ASSERT_TRUE(saveInvoice(ctx, sale, settlement, QStringLiteral("sale")).has_value())
      << qPrintable(m.shown().join(QLatin1Char('\n')));
  ASSERT_EQ(number(QStringLiteral("SELECT tedad FROM anbar WHERE cod = ?"), {made.code}), -2);

  // A clerk moves it to «کسورات» (the administrator of the first year would
  // be asked to clear its opening stock first).
  Session::instance().logIn(QStringLiteral("clerk"), fullRights());
  const std::optional<GoodsChangeOpening> opening = openGoodsChange(db(), made.code);
  ASSERT_TRUE(opening);
  GoodsItemForm moved = opening->form;
  moved.group = words::goodsDeductions();
  ASSERT_TRUE(saveChangedGoodsItem(ctx, moved, opening->change).saved) << qPrintable(m.shown().join(QLatin1Char('\n')));
  Session::instance().logIn(sessiontext::administrator(), Rights{});

  const QStringList closing = statementFigures(db(), year1403_, QStringLiteral("1403"));
  for (const char* figure : {"sell=1,750", "initInven=500", "finalInven=0", "discountGive=100", "profit=1,150"})
    EXPECT_TRUE(closing.contains(QLatin1String(figure))) << figure << ": " << qPrintable(closing.join(QLatin1Char(' ')));

  g_newYearToday = kNewYearToday;
  ASSERT_EQ(run(QStringLiteral("1404"), backupPath(QStringLiteral("closing"))), NewYearResult::Created)
      << qPrintable(m.shown().join(QLatin1Char('\n')));
  EXPECT_EQ(statementFigures(db(), year1403_, QStringLiteral("1403")), closing) << "at its closing";
  const QString year1404 = FiscalYearGuard::getActiveYearId(db());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NYInvenVal WHERE yearId = ? AND kalaId = ?"),
                  {year1404.toLongLong(), made.code}),
            0);
  const QStringList opened = statementFigures(db(), year1404, QStringLiteral("1404"));
  for (const char* figure : {"initInven=0", "finalInven=0", "profit=0"})
    EXPECT_TRUE(opened.contains(QLatin1String(figure))) << figure << ": " << qPrintable(opened.join(QLatin1Char(' ')));
}

// A bank and a goods row that a closed year's figures hold, emptied in the
// next year and deleted there through the program's own deletes: the closed
// year's statement reads as it was closed, its opening and closing rows
// outliving what they name.
TEST_P(NewYearTest, DeletesInTheNextYearLeaveTheClosedYearAlone) {
  struct Case {
    const char* name;
    std::function<void(Database&, const PostingContext&)> open;  // in the first year
    QStringList held;  // figures of the closed year its rows hold
    std::function<void(Database&)> empty;  // in the next year
    std::function<int(Database&, const PostingContext&, ScriptedMessages&)> remove;  // gives how many went
    QString gone;  // counts the deleted row
  };
  const QList<Case> cases = {
      {"a bank opened with 5,000 that ends the year at 7,000",
       [](Database& db, const PostingContext& ctx) {
         addBank(db, QStringLiteral("mellat"), QStringLiteral("1"), 0);
         setBankInitialBalance(ctx, QStringLiteral("mellat"), 5000);
         db.exec(planted, QStringLiteral("UPDATE bank SET moojodi = 7000"));
       },
       {QStringLiteral("bankInit=5,000"), QStringLiteral("bankEnd=7,000")},
       [](Database& db) { db.exec(planted, QStringLiteral("UPDATE bank SET moojodi = 0")); },
       [](Database& db, const PostingContext& ctx, ScriptedMessages& m) {
         m.expect(banktext::deleteQuestion(), MR_YES);
         const std::optional<BankAccount> bank = findBankByName(db, QStringLiteral("mellat"));
         return bank ? deleteBankAccounts(ctx, {*bank}).deleted : -1;
       },
       QStringLiteral("SELECT count(*) FROM bank")},
      {"goods of 3 at 200 without an invoice",
       [](Database& db, const PostingContext&) { addGood(db, QStringLiteral("clip"), QStringLiteral("x"), 3, 200); },
       {QStringLiteral("finalInven=600")},
       [](Database& db) { db.exec(planted, QStringLiteral("UPDATE anbar SET tedad = 0 WHERE kala = 'clip'")); },
       [](Database& db, const PostingContext& ctx, ScriptedMessages& m) {
         m.expect(gtext::deleteQuestion(), MR_YES);
         const qint64 code = db.scalar(QStringLiteral("SELECT cod FROM anbar WHERE kala = 'clip'")).toLongLong();
         return deleteGoodsItems(ctx, {GoodsRef{code, QStringLiteral("clip"), QStringLiteral("1")}}).deleted;
       },
       QStringLiteral("SELECT count(*) FROM anbar WHERE kala = 'clip'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.open(db(), PostingContext{db(), QStringLiteral("tester"), QStringLiteral("1403/02/01")});
    const QStringList closed = statementFigures(db(), year1403_, QStringLiteral("1403"));
    for (const QString& figure : c.held) ASSERT_TRUE(closed.contains(figure)) << qPrintable(closed.join(QLatin1Char(' ')));
    switchFiscalYear(db(), QStringLiteral("1404"), kNewYearToday + QLatin1Char('-') + kNewYearNow);
    ASSERT_EQ(statementFigures(db(), year1403_, QStringLiteral("1403")), closed) << "at its closing";

    c.empty(db());
    ScriptedMessages m;
    EXPECT_EQ(c.remove(db(), PostingContext{db(), QStringLiteral("tester"), QStringLiteral("1404/02/01")}, m), 1)
        << qPrintable(m.shown().join(QStringLiteral("\n---\n")));
    EXPECT_EQ(count(c.gone), 0);
    EXPECT_EQ(statementFigures(db(), year1403_, QStringLiteral("1403")), closed) << "after the delete";
  }
}

// The month the year turns in, at the day's time, through the program's own
// command and saves: a sale of the closed year with a row discount of 50 in
// Ordibehesht, the year switched at 10:20:30 on the month's first day or in
// its middle, and a sale of the new year in that month with 100. The closed
// year's month row stays at 50, as it was closed; the new year's part of the
// month has its own row, dated at the year's start, which the new year's
// delete takes its 100 back from. The month's report reads both rows; the
// closed year's sale can no longer be deleted and its statement stays.
TEST_P(NewYearTest, RowDiscountsOfTheMonthTheYearTurnedInKeepTheClosedYearsRow) {
  struct Case {
    const char* name;
    QString closedSaleDay;  // at 09:00:00
    QString switchDay;  // at 10:20:30
    QString newSaleDay;  // at 11:00:00
  };
  const QList<Case> cases = {
      {"switched in the middle of the month", QStringLiteral("1404/02/05"), QStringLiteral("1404/02/15"),
       QStringLiteral("1404/02/20")},
      {"switched on the month's first day", QStringLiteral("1404/02/01"), QStringLiteral("1404/02/01"),
       QStringLiteral("1404/02/01")},
  };
  const QString monthRow = QStringLiteral("1404/02/01-00:00:00");
  QString time;  // the clock's time of day, which outlives the cases
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    FiscalYearGuard::setClock({}, [&time] { return time; });
    ScriptedMessages m;
    const qint64 pen = addGood(db(), QStringLiteral("pen"), QStringLiteral("x"), 10, 600);
    const PostingContext ctx{db(), QStringLiteral("tester"), QString()};
    // A sale of one pen at 1,000 less the row discount, paid in cash.
    auto sell = [&](double discount) {
      InvoiceToSave sale;
      sale.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                                   {save::row(db(), pen, 1, 1000, 600, discount)});
      sale.request.date = g_newYearToday;
      Settlement settlement(SettlementDirection::Received);
      settlement.setAmountLine(QLatin1Char('n'), QString::number(1000 - discount));
      const std::optional<SavedInvoice> saved = saveInvoice(ctx, sale, settlement, QStringLiteral("sale"));
      EXPECT_TRUE(saved.has_value()) << qPrintable(m.shown().join(QLatin1Char('\n')));
      return saved ? saved->fakcode : -1;
    };
    // The row-discount totals, by their moment.
    auto monthRows = [&] {
      QStringList rows;
      QSqlQuery q = db().query(QStringLiteral("SELECT tarikh, mablagh FROM hazineh WHERE kind = ? AND pardar = ? "
                                              "ORDER BY tarikh"),
                               {words::expenseRowDiscount(), words::paid()});
      while (q.next()) rows << q.value(0).toString() + QLatin1Char('=') + QString::number(amountOf(q.value(1)));
      return rows;
    };
    // The row-discount totals dated within a year, from its start to the next one's.
    auto yearTotal = [&](const QString& yearId) {
      return number(QStringLiteral("SELECT sum(mablagh) FROM hazineh WHERE kind = ? AND tarikh >= ? AND tarikh < ?"),
                    {words::expenseRowDiscount(), FiscalYearGuard::getStartDate(db(), yearId),
                     FiscalYearGuard::getEndDate(db(), yearId)});
    };
    auto monthReport = [&] {
      return monthlyHazinehReport(db(), QString(), words::paid(), {QStringLiteral("1404/02")}).total;
    };

    g_newYearToday = c.closedSaleDay;
    time = QStringLiteral("09:00:00");
    const qint64 closedSale = sell(50);
    ASSERT_EQ(monthRows(), QStringList{monthRow + QStringLiteral("=50")});

    g_newYearToday = c.switchDay;
    time = QStringLiteral("10:20:30");
    ASSERT_EQ(run(QStringLiteral("1404"), backupPath(QStringLiteral("closing"))), NewYearResult::Created)
        << qPrintable(m.shown().join(QLatin1Char('\n')));
    const QString year1404 = FiscalYearGuard::getActiveYearId(db());
    const QString start = c.switchDay + QStringLiteral("-10:20:30");
    ASSERT_EQ(FiscalYearGuard::getCurrentYearStart(db()), start);
    const QStringList closedStatement = statementFigures(db(), year1403_, QStringLiteral("1403"));

    g_newYearToday = c.newSaleDay;
    time = QStringLiteral("11:00:00");
    const qint64 newSale = sell(100);
    EXPECT_EQ(monthRows(), QStringList({monthRow + QStringLiteral("=50"), start + QStringLiteral("=100")}));
    EXPECT_DOUBLE_EQ(yearTotal(year1403_), 50);
    EXPECT_DOUBLE_EQ(yearTotal(year1404), 100);
    EXPECT_DOUBLE_EQ(monthReport(), 150);

    // The closed year's sale is refused and moves nothing.
    EXPECT_EQ(deleteInvoice(ctx, closedSale), DeleteOutcome::Refused);
    EXPECT_EQ(monthRows(), QStringList({monthRow + QStringLiteral("=50"), start + QStringLiteral("=100")}));

    // The new year's sale takes its 100 back from the new year's row.
    EXPECT_EQ(deleteInvoice(ctx, newSale), DeleteOutcome::Deleted) << qPrintable(m.shown().join(QLatin1Char('\n')));
    EXPECT_EQ(monthRows(), QStringList({monthRow + QStringLiteral("=50"), start + QStringLiteral("=0")}));
    EXPECT_DOUBLE_EQ(yearTotal(year1403_), 50);
    EXPECT_DOUBLE_EQ(yearTotal(year1404), 0);
    EXPECT_DOUBLE_EQ(monthReport(), 50);
    EXPECT_EQ(statementFigures(db(), year1403_, QStringLiteral("1403")), closedStatement);
  }
}

// What another computer saves while the command waits for the backup's file
// and writes the backup is seen by the switch, which asks the checks again
// under its hold: refused with the check's own message, nothing switched,
// the backup kept.
TEST_P(NewYearTest, SavesWhileTheBackupIsTakenAreCheckedUnderTheSwitchsHold) {
  struct Case {
    const char* name;
    std::function<void(Database& other)> save;
    QString shown;
  };
  const QString sale = words::invoiceSale();
  const QList<Case> cases = {
      {"a sale of 10 with 5 in stock",
       [sale](Database& other) {
         other.exec(planted, QStringLiteral("UPDATE anbar SET tedad = tedad - 10 WHERE kala = 'pen'"));
         addHeader(other, sale, kNewYearToday + QStringLiteral("-09:30:00"), 15000);
       },
       QStringLiteral("موجودی کالاهای انبار منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید.")},
      {"a cash expense of 3,000 with 2,500 in the cash box",
       [](Database& other) {
         other.exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = sanMj - 3000 WHERE akey = 1"));
         addExpense(other, QStringLiteral("اجاره"), words::paid(), 3000, kNewYearToday + QStringLiteral("-09:40:00"));
       },
       QStringLiteral("موجودی صندوق منفی می باشد.\r\nلطفا ابتدا این مشکل را رفع نمایید.")},
      {"a payment of 1,000 from a bank holding 700",
       [](Database& other) { other.exec(planted, QStringLiteral("UPDATE bank SET moojodi = moojodi - 1000")); },
       QStringLiteral("موجودی بانک ها منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید.")},
      {"a sale dated later today than the new year's start",
       [sale](Database& other) { addHeader(other, sale, kNewYearToday + QStringLiteral("-11:00:00"), 100); },
       QStringLiteral("شما نمی توانید در این تاریخ سال مالی ایجاد نمایید.\r\nزیرا فاکتوری بعد از \"تاریخ ایجاد سال "
                      "مالی\" در لیست فاکتورها وجود دارد.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    addGood(db(), QStringLiteral("pen"), QStringLiteral("x"), 5, 1000);
    db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 2500 WHERE akey = 1"));
    addBank(db(), QStringLiteral("mellat"), QStringLiteral("1"), 700);
    const QString before = snapshotState();
    const QString file = backupPath(QStringLiteral("gap"));
    ScriptedMessages m;
    NewYearHooks hooks;
    hooks.chooseBackup = [&](const QString&) {
      onAnotherConnection([&](Database& other, BooksTransaction&) { c.save(other); });
      return file;
    };
    EXPECT_EQ(runNewYear(db(), QStringLiteral("1404"), g_newYearToday, hooks), NewYearResult::Checked);
    EXPECT_EQ(m.shown(), QStringList({fiscaltext::newYearBackupFirst(), fiscaltext::newYearBackupSaved(), c.shown}));
    EXPECT_EQ(snapshotState(), before);
    EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1403"));
    EXPECT_TRUE(QFileInfo(file).size() > 0);
  }
}

// An error anywhere inside the switch leaves every row as it was: no year,
// no snapshot row, the opening-stock party's name unchanged, and no success.
TEST_P(NewYearTest, AnErrorInsideRollsEverythingBack) {
  writeBooks();
  const QString before = snapshotState();
  struct Case {
    const char* name;
    int failAt;
    QString yearName;
  };
  // A failure after the new year and its stock were written, at the end of
  // the switch and just before the commit; then the unique name refused by
  // the database itself when the checks are passed by.
  for (const Case& c : {Case{"a failure after the new year's stock", 14, QStringLiteral("1404")},
                        Case{"a failure at the last step", 18, QStringLiteral("1404")},
                        Case{"a failure just before the commit", 19, QStringLiteral("1404")}}) {
    SCOPED_TRACE(c.name);
    ScriptedMessages m;
    failAt_ = c.failAt;
    EXPECT_EQ(run(c.yearName, QDir(fresh().dir()).filePath(QStringLiteral("b%1").arg(c.failAt))), NewYearResult::Checked);
    EXPECT_TRUE(m.last().startsWith(fiscaltext::newYearSwitchFailed())) << qPrintable(m.last());
    EXPECT_TRUE(m.last().contains(QStringLiteral("planted failure")));
    EXPECT_FALSE(m.wasShown(fiscaltext::newYearCreated()));
    EXPECT_EQ(snapshotState(), before);
  }
  failAt_ = -1;
  EXPECT_ANY_THROW(switchFiscalYear(db(), QStringLiteral("1403"), kNewYearToday + QStringLiteral("-10:00:00")));
  EXPECT_EQ(snapshotState(), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bfaktorl WHERE esm = ?"), {words::personOpeningStock()}), 1);
}

// A closing row its column cannot hold refuses the whole switch before
// anything is written, in Persian naming the field: a count past its
// column's digits, which only an SQLite file written by hand or by an older
// version holds (the server's column refuses it), never goes on into the new
// year's stock, where every later backup would stop restoring.
TEST_P(NewYearTest, AClosingRowItsColumnCannotHoldRefusesTheSwitch) {
  if (GetParam() != Engine::SQLite) GTEST_SKIP() << "the server's column holds no such count";
  writeBooks();
  db().exec(planted, QStringLiteral("UPDATE anbar SET tedad = 12345678901 WHERE cod = ?"), {pen_});
  const QString before = snapshotState();
  try {
    switchFiscalYear(db(), QStringLiteral("1404"), kNewYearToday + QStringLiteral("-10:00:00"));
    ADD_FAILURE() << "switched";
  } catch (const ValueBeyondColumn& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("موجودی کالا در سال مالی به "))) << qPrintable(e.text());
  }
  EXPECT_EQ(snapshotState(), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NYInvenVal WHERE theCount > 9999999999")), 0);
}

// A backup that cannot be written asks whether to go on without one, No by
// default: No stops with nothing changed, Yes switches. A file that is there
// is asked about first; No ends the command.
TEST_P(NewYearTest, FailedBackupAsksAndAFileThereIsAskedAbout) {
  writeBooks();
  const QString before = snapshotState();
  const QString missing = QDir(fresh().dir()).filePath(QStringLiteral("missing/b"));
  {
    ScriptedMessages m;
    m.expect(fiscaltext::newYearBackupFailed(), MR_NO);
    EXPECT_EQ(run(QStringLiteral("1404"), missing), NewYearResult::Checked);
    EXPECT_TRUE(m.last().endsWith(fiscaltext::continueWithoutBackup()));
    EXPECT_EQ(snapshotState(), before);
  }
  const QString there = backupPath(QStringLiteral("there"));
  {
    QFile f(there);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  {
    ScriptedMessages m;
    m.expect(fiscaltext::newYearFileExists(), MR_NO);
    EXPECT_EQ(run(QStringLiteral("1404"), there), NewYearResult::Checked);
    EXPECT_EQ(m.last(), fiscaltext::newYearCancelledByUser());
    EXPECT_EQ(QFileInfo(there).size(), 3);
    EXPECT_EQ(snapshotState(), before);
  }
  ScriptedMessages m;
  m.expect(fiscaltext::newYearBackupFailed(), MR_YES);
  EXPECT_EQ(run(QStringLiteral("1404"), missing), NewYearResult::Created) << qPrintable(m.shown().join("\n---\n"));
  EXPECT_FALSE(m.wasShown(fiscaltext::newYearBackupSaved()));
  EXPECT_EQ(m.last(), fiscaltext::newYearCreated());
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1404"));
}

// The turn of the year as a shop meets it: the new year is made on a day of
// the solar year at that day's time (the 15th, or the very first day after
// midnight), so a few hours or days of the solar year lie in the closed year.
// The first lookup of the new solar year carries last year's VAT rates over,
// unconfirmed, and every later one reminds the user to confirm them in the VAT
// window; the window's service then confirms (and changes) them from the
// window's own read, after which no lookup reminds, and deletes them. Last
// solar year's rates, wholly in the closed year, stay refused with the guard's
// text.
TEST_P(NewYearTest, TheNewSolarYearsVatRatesAreTheUsersAfterTheSwitch) {
  for (const QString& day : {QStringLiteral("1404/01/15"), QStringLiteral("1404/01/01")}) {
    SCOPED_TRACE(day.toStdString());
    if (day != kNewYearToday) {
      // The first year again, from its first login.
      for (const char* t : {"NYYearInfo", "NYFirstLogIn", "NYInvenVal", "NYCashHolders", "NYBanks", "NYOldTotals", "VATInfo"})
        db().exec(planted, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
      g_newYearToday = QStringLiteral("1403/01/10");
      year1403_ = FiscalYearGuard::createFirstYear(db(), QStringLiteral("1403"));
    }
    forgetVATInfoCache();
    // The rates of 1403, confirmed in its year.
    g_newYearToday = QStringLiteral("1403/05/06");
    {
      ScriptedMessages m;
      m.expect(vattext::confirmStart(), MR_YES);
      const VatSettingsForm rates{true, QStringLiteral("1403"), QStringLiteral("9"), QStringLiteral("3"), false,
                                  QStringLiteral("0"), loadYearVATInfo(db(), QStringLiteral("1403")).asRead};
      ASSERT_TRUE(saveVatSettings(db(), rates, FiscalYearGuard::today()).saved) << qPrintable(m.shown().join('\n'));
    }
    g_newYearToday = day;
    {
      ScriptedMessages m;
      ASSERT_EQ(run(QStringLiteral("1404"), backupPath(QStringLiteral("turn-") + QString(day).remove(QLatin1Char('/')))),
                NewYearResult::Created)
          << qPrintable(m.shown().join('\n'));
    }
    ASSERT_EQ(FiscalYearGuard::getCurrentYearStart(db()), day + QLatin1Char('-') + kNewYearNow);

    // The first sale of the new year carries 1403's rates over, and every
    // later one asks for their confirmation.
    {
      ScriptedMessages m;
      EXPECT_DOUBLE_EQ(getVATPercent(db(), day), 9);
      EXPECT_EQ(count(QStringLiteral("SELECT vConfirmed FROM VATInfo WHERE vYear = '1404'")), 0);
      forgetVATInfoCache();
      EXPECT_DOUBLE_EQ(getVATPercent(db(), day), 9);
      EXPECT_TRUE(m.last().startsWith(QStringLiteral("هنوز درصدهای ارزش افزوده برای سال 1404 تایید نشده اند")))
          << qPrintable(m.last());
    }

    // The VAT window as it opens: today's year, the check of VAT's state,
    // and the row a save compares with read after it.
    const QString today = FiscalYearGuard::today();
    {
      ScriptedMessages m;
      loadYearVATInfo(db(), today);
      EXPECT_TRUE(checkVATReady(db(), today, {}));
    }
    const VatYearShown shown = loadYearVATInfo(db(), today);
    ASSERT_TRUE(shown.found);
    ASSERT_EQ(shown.year, QStringLiteral("1404"));
    {
      ScriptedMessages m;
      m.expect(vattext::confirmStart(), MR_YES);
      const VatSettingsForm confirmed{true, shown.year, QStringLiteral("10"), QStringLiteral("3"), false,
                                      QStringLiteral("0"), shown.asRead};
      EXPECT_TRUE(saveVatSettings(db(), confirmed, today).saved) << qPrintable(m.shown().join('\n'));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT vConfirmed FROM VATInfo WHERE vYear = '1404'")), 1);
    {
      ScriptedMessages quiet;
      forgetVATInfoCache();
      EXPECT_DOUBLE_EQ(getVATPercent(db(), today), 10);
      EXPECT_TRUE(quiet.shown().isEmpty()) << qPrintable(quiet.shown().join('\n'));
    }

    // Last solar year's rates lie wholly in the closed year: refused, as a
    // document of that year is, before any question.
    const auto refusalOf = [this](void (*ask)(Database&, const QString&)) {
      try {
        ask(db(), QStringLiteral("1403/12/29-23:00:00"));
      } catch (const ClosedYearRefusal& e) {
        return e.text();
      }
      return QString();
    };
    const QString noSave = refusalOf(&FiscalYearGuard::canInsert_Edit);
    const QString noDelete = refusalOf(&FiscalYearGuard::canDelete);
    ASSERT_FALSE(noSave.isEmpty());
    ASSERT_FALSE(noDelete.isEmpty());
    {
      ScriptedMessages m;
      const VatSettingsForm last{true, QStringLiteral("1403"), QStringLiteral("8"), QStringLiteral("2"), false,
                                 QStringLiteral("0"), loadYearVATInfo(db(), QStringLiteral("1403")).asRead};
      const VatSettingsResult r = saveVatSettings(db(), last, today);
      EXPECT_FALSE(r.saved);
      EXPECT_EQ(r.focus, VatSettingsField::Year);
      EXPECT_EQ(m.last(), noSave);
      m.clear();
      EXPECT_FALSE(deleteVatYear(db(), QStringLiteral("1403"), loadYearVATInfo(db(), QStringLiteral("1403")).asRead));
      EXPECT_EQ(m.last(), noDelete);
      EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT vVAT FROM VATInfo WHERE vYear = '1403'")), 9);
    }

    // And the new solar year's rates are deleted as the window deletes them.
    {
      ScriptedMessages m;
      m.expect(QStringLiteral("*سال شمسی 1404*"), MR_YES);
      EXPECT_TRUE(deleteVatYear(db(), QStringLiteral("1404"), loadYearVATInfo(db(), QStringLiteral("1404")).asRead))
          << qPrintable(m.shown().join('\n'));
      EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VATInfo WHERE vYear = '1404'")), 0);
    }
    forgetVATInfoCache();
  }
}

INSTANTIATE_ENGINES(NewYearTest);
