// The compaction of earlier years on both engines: the date limits, the
// summary rows that keep every balance and total, the backup taken first
// and the question when it fails, the database held alone, and a rollback
// of everything when an error comes inside.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/compaction.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kToday = QStringLiteral("1407/01/10");

class CompactionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FiscalYearGuard::setClock([] { return kToday; }, [] { return QStringLiteral("10:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), Rights{});
    FiscalYearGuard::createYear(db(), QStringLiteral("1400"), QStringLiteral("0000/00/00-00:00:00"),
                                QStringLiteral("0"));
    activeYear_ = FiscalYearGuard::createYear(db(), QStringLiteral("1405"), QStringLiteral("1405/01/01-00:00:00"),
                                              QStringLiteral("1"));
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  QString limit() const { return compactionLimitDate(kToday); }

  void person(const QString& table, const QString& name) {
    PersonRow p;
    p.esm = name;
    insertPerson(db(), table, p);
  }
  // A ledger row and the balance it moves, as a document writes them.
  void entry(const QString& ledger, const QString& name, const QString& tarikh, double amount) {
    LedgerRow r;
    r.fchcode = nextAshkhasKey(db()).toLongLong();
    r.kind = QStringLiteral("f");
    r.esmcode = name;
    r.sharh = QStringLiteral("سند");
    r.amount = amount;
    insertLedgerRow(db(), ledger, testMoment(tarikh), r);
    updateBalance(db(), ledger == QStringLiteral("ashkhas") ? QStringLiteral("mashkhas") : QStringLiteral("mashkhas2"),
                  name, amount, testMoment(tarikh));
  }
  void cash(const QString& tarikh, const QString& book, double amount, const QString& bank = QString()) {
    CashRow r;
    r.amal = words::opAdd();
    r.sharh = QStringLiteral("سند");
    r.amount = amount;
    r.nov = book;
    r.karkard = amount < 0 ? words::paid() : words::received();
    r.user = sessiontext::administrator();
    r.other = bank;
    insertCashRow(db(), testMoment(tarikh), r);
  }
  void invoice(qint64 key, const QString& kind, const QString& tarikh, double price, double count) {
    InvoiceHeader h;
    h.fakcode = key;
    h.kind = kind;
    h.faknum = key;
    h.esmcode = QStringLiteral("علی");
    h.total = price * count;
    h.naghd = price * count;
    h.gn = 1;
    insertInvoiceHeader(db(), QStringLiteral("faktor01"), testMoment(tarikh), h);
    InvoiceRow r;
    r.fakcode = key;
    r.faknum = key;
    r.kind = kind;
    r.kala = QStringLiteral("قند");
    r.tedad = count;
    r.ghymat = price / 2;
    r.ghymat_2 = price;
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = QStringLiteral("1");
    r.kalacode = 7;
    r.rowDiscount = 3;
    insertInvoiceRow(db(), QStringLiteral("faktorl"), testMoment(tarikh), r, false);
  }
  void expense(const QString& tarikh, double amount) {
    ExpenseRow r;
    r.code = nextHazinehID(db()).toLongLong();
    r.kind = QStringLiteral("اجاره");
    r.naghd = amount;
    r.mablagh = amount;
    r.sharh = QStringLiteral("سند");
    r.pardar = words::paid();
    insertExpenseRow(db(), QStringLiteral("hazineh"), testMoment(tarikh), r);
  }
  void cheque(const QString& entered, const QString& due, const QString& status, const QString& table = "checkk") {
    db().exec(planted, QStringLiteral("INSERT INTO %1 (esmcode, kind, tarikh, mablaghch, status, tarikhvoorod) "
                             "VALUES (?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {QStringLiteral("علی"), QStringLiteral("دریافتی"), due, 100, status, entered});
  }

  // A year and a half of documents of every kind around 1403 and 1404.
  void seed() {
    TestTransaction tx(db());
    person(QStringLiteral("mashkhas"), QStringLiteral("علی"));
    person(QStringLiteral("mashkhas"), QStringLiteral("رضا"));
    person(QStringLiteral("mashkhas"), QStringLiteral("بی حساب"));
    person(QStringLiteral("mashkhas2"), QStringLiteral("شریک"));
    entry(QStringLiteral("ashkhas"), QStringLiteral("علی"), QStringLiteral("1403/02/01-10:00:00"), 500);
    entry(QStringLiteral("ashkhas"), QStringLiteral("علی"), QStringLiteral("1404/03/01-10:00:00"), -120);
    entry(QStringLiteral("ashkhas"), QStringLiteral("علی"), QStringLiteral("1405/02/01-10:00:00"), 40);
    entry(QStringLiteral("ashkhas"), QStringLiteral("رضا"), QStringLiteral("1403/06/01-10:00:00"), -75.5);
    entry(QStringLiteral("ashkhas2"), QStringLiteral("شریک"), QStringLiteral("1403/06/01-10:00:00"), -1000);
    entry(QStringLiteral("ashkhas2"), QStringLiteral("شریک"), QStringLiteral("1405/06/01-10:00:00"), 10);
    db().exec(planted, QStringLiteral("INSERT INTO bashkhas (fchcode, kind, esmcode, tarikh, mondehf) VALUES (1, 'f', ?, ?, 9)"),
              {QStringLiteral("علی"), QStringLiteral("1402/01/01-00:00:00")});
    cash(QStringLiteral("1403/02/01-10:00:00"), words::bookBank(), 500, QStringLiteral("ملت"));
    cash(QStringLiteral("1404/02/01-10:00:00"), words::bookBank(), -50, QStringLiteral("ملت"));
    cash(QStringLiteral("1403/05/01-10:00:00"), words::bookBank(), 30, QStringLiteral("تجارت"));
    cash(QStringLiteral("1403/02/01-10:00:00"), words::bookVoucher(), 20);
    cash(QStringLiteral("1403/02/01-10:00:00"), QStringLiteral("صندوق"), 80);
    cash(QStringLiteral("1404/09/01-10:00:00"), QStringLiteral("صندوق"), -30);
    cash(QStringLiteral("1405/09/01-10:00:00"), QStringLiteral("صندوق"), 7);
    addCashBalance(db(), 57);
    db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, moojodi) VALUES (?, ?)"), {QStringLiteral("ملت"), 450});
    db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, tedad, anbarnum) VALUES (?, ?, ?)"),
              {QStringLiteral("قند"), 12, QStringLiteral("1")});
    invoice(100, words::invoiceSale(), QStringLiteral("1403/02/01-10:00:00"), 40, 2);
    invoice(101, words::invoiceSale(), QStringLiteral("1403/07/01-10:00:00"), 10, 3);
    invoice(102, words::invoicePurchase(), QStringLiteral("1404/01/15-10:00:00"), 8, 5);
    invoice(103, words::invoiceSale(), QStringLiteral("1405/03/01-10:00:00"), 50, 1);
    expense(QStringLiteral("1403/04/01-10:00:00"), 60);
    expense(QStringLiteral("1404/04/01-10:00:00"), 15);
    expense(QStringLiteral("1405/04/01-10:00:00"), 5);
    cheque(QStringLiteral("1403/01/10-10:00:00"), QStringLiteral("1403/02/01"), QStringLiteral("n"));  // goes
    cheque(QStringLiteral("1403/01/10-10:00:00"), QStringLiteral("1406/02/01"), QStringLiteral("n"));  // due later
    cheque(QStringLiteral("1404/08/10-10:00:00"), QStringLiteral("1403/02/01"), QStringLiteral("n"));  // entered later
    cheque(QStringLiteral("1403/01/10-10:00:00"), QStringLiteral("1406/02/01"), QStringLiteral("h"));  // transfer: goes
    cheque(QStringLiteral("1402/01/10-10:00:00"), QStringLiteral("1403/02/01"), QStringLiteral("n"), "bcheckk");
    cheque(QStringLiteral("1402/01/10-10:00:00"), QStringLiteral("1406/02/01"), QStringLiteral("n"), "bcheckk");
    db().exec(planted, QStringLiteral("INSERT INTO tghest (fakid, tarikh, mablagh) VALUES (100, '1403/05/01', 10)"));
    db().exec(planted, QStringLiteral("INSERT INTO tghest (fakid, tarikh, mablagh) VALUES (100, '1404/05/01', 10)"));
    db().exec(planted, QStringLiteral("INSERT INTO obank (esm, bank) VALUES ('علی', 'ملت')"));
    tx.commit();
  }

  int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }
  double sum(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }

  // Everything the compaction must leave as it is.
  std::map<std::string, double> books() {
    std::map<QString, double> b;
    for (const char* t : {"mashkhas", "mashkhas2"}) {
      QSqlQuery q = db().query(QStringLiteral("SELECT esm, mondeh FROM ") + t);
      while (q.next()) b[QString::fromLatin1(t) + QLatin1Char(':') + q.value(0).toString()] = q.value(1).toDouble();
      // Each person's ledger sums to the balance.
      QSqlQuery l = db().query(QStringLiteral("SELECT m.esm, m.mondeh, COALESCE(SUM(a.mondehf), 0) FROM %1 m "
                                              "LEFT JOIN %2 a ON a.esmcode = m.esm GROUP BY m.esm, m.mondeh")
                                   .arg(QString::fromLatin1(t), QString::fromLatin1(t).mid(1)));
      while (l.next()) EXPECT_EQ(l.value(2).toDouble(), l.value(1).toDouble()) << l.value(0).toString().toStdString();
    }
    b["cash box"] = readCashBalance(db());
    b["bank"] = sum(QStringLiteral("SELECT SUM(moojodi) FROM bank"));
    b["stock"] = sum(QStringLiteral("SELECT SUM(tedad) FROM anbar"));
    // Each book's total, a bank's by the bank.
    QSqlQuery q = db().query(QStringLiteral("SELECT nov, B_darsad_other, Bestankar_bdehkar FROM sandoogh"));
    while (q.next())
      b["day book:" + q.value(0).toString() + (q.value(0).toString() == words::bookBank() ? q.value(1).toString() : "")] +=
          q.value(2).toDouble();
    b["sales"] = sum(QStringLiteral("SELECT SUM(ghymat_2 * tedad) FROM faktorl WHERE kind = ?"), {words::invoiceSale()});
    b["costs"] = sum(QStringLiteral("SELECT SUM(ghymat * tedad) FROM faktorl"));
    b["row discounts"] = sum(QStringLiteral("SELECT SUM(rowDiscount) FROM faktorl"));
    b["invoices"] = sum(QStringLiteral("SELECT SUM(ghymatkolyfkh) FROM faktor01"));
    b["expenses"] = sum(QStringLiteral("SELECT SUM(mablagh) FROM hazineh"));
    std::map<std::string, double> named;
    for (const auto& [key, value] : b) named[key.toStdString()] = value;
    return named;
  }

  CompactionDates dates(const QString& date) { return {date, QStringLiteral("1404/12/29"), QStringLiteral("1403/12/29")}; }
  QString activeYear_;
};

TEST_P(CompactionTest, DateLimits) {
  const QString dayAfter = shamsiPlusDays(limit(), 1);
  struct Case {
    QString date;
    QString startOfActiveYear;
    QString refusal;
  } cases[] = {
      {limit(), QStringLiteral("1405/01/01-00:00:00"), QString()},
      {dayAfter, QStringLiteral("1405/01/01-00:00:00"), fiscaltext::compactionTooRecent(limit())},
      // Older than the limit but inside the active year.
      {QStringLiteral("1403/05/01"), QStringLiteral("1403/01/01-00:00:00"),
       fiscaltext::compactionInsideActiveYear(QStringLiteral("1405"), QStringLiteral("1403/01/01"))},
      {QStringLiteral("1403/13/01"), QStringLiteral("1405/01/01-00:00:00"), fiscaltext::compactionBadDate()},
  };
  for (const Case& c : cases) {
    db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET startDate = ? WHERE aKey = ?"),
              {c.startOfActiveYear, activeYear_.toLongLong()});
    const CompactionRefusal r = checkCompactionDates(db(), dates(c.date), kToday);
    EXPECT_EQ(r.text, c.refusal) << c.date.toStdString();
    EXPECT_EQ(r.field, c.refusal.isEmpty() ? -1 : 0) << c.date.toStdString();
  }
  CompactionDates badCheque = dates(limit());
  badCheque.chequeDueLimit = QStringLiteral("1404/02/3_");
  EXPECT_EQ(checkCompactionDates(db(), badCheque, kToday).field, 1);

  // A refused date changes nothing and writes no backup.
  seed();
  const auto before = books();
  const int rows = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
  ScriptedMessages m;
  const QString file = QDir(fresh().dir()).filePath(QStringLiteral("refused") + backupExtension(db()));
  EXPECT_FALSE(runCompaction(db(), dates(dayAfter), file));
  EXPECT_EQ(m.last(), fiscaltext::compactionTooRecent(limit()));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), rows);
  EXPECT_EQ(books(), before);
}

TEST_P(CompactionTest, SummaryRowsKeepEveryBalanceAndTotal) {
  seed();
  const auto before = books();
  ScriptedMessages m;
  const QString file = QDir(fresh().dir()).filePath(compactionBackupName(QStringLiteral("1404/06/31")) +
                                                    backupExtension(db()));
  QStringList stages;
  CompactionProgress progress;
  progress.stage = [&](int n, const QString& text) {
    EXPECT_EQ(n, stages.size() + 1);
    stages << text;
  };
  ASSERT_TRUE(runCompaction(db(), dates(QStringLiteral("1404/06/31")), file, progress));
  EXPECT_EQ(m.last(), fiscaltext::compactionDone());
  EXPECT_FALSE(m.wasShown(fiscaltext::compactionShrinkFailed()));
  EXPECT_EQ(stages.size(), kCompactionStages);
  EXPECT_TRUE(QFileInfo(file).size() > 0);

  EXPECT_EQ(books(), before);
  // Up to the date only the summaries stand.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind <> 'u' AND tarikh <= '1404/06/31-23:59:59'")), 0);
  // Each person has one, the default person "0" too.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'u'")), 4);
  EXPECT_EQ(sum(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind = 'u' AND esmcode = ?"), {QStringLiteral("علی")}), 380);
  EXPECT_EQ(sum(QStringLiteral("SELECT mondehf FROM ashkhas WHERE kind = 'u' AND esmcode = ?"), {QStringLiteral("بی حساب")}), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'u' AND tarikh = '1404/06/31-00:00:00' "
                                 "AND st = '1404/06/31' AND PID = -1 AND PK = 'o' AND sharh = ?"),
                  {fiscaltext::compactionWord()}),
            4);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas2 WHERE kind = 'u'")), 1);
  for (const char* twin : {"bashkhas", "bashkhas2", "bfaktor01", "bfaktorl", "bhazineh", "bsandoogh"})
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ") + twin), 0) << twin;
  // One summary per year and group, on the year's second day.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE tarikh <= '1404/06/31-23:59:59' "
                                 "AND tarikh NOT LIKE '%/01/02-00:00:00'")),
            0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE tarikh <= '1404/06/31-23:59:59' AND nov = ?"),
                  {words::bookBank()}),
            3);
  EXPECT_EQ(sum(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE tarikh = '1403/01/02-00:00:00' AND "
                               "B_darsad_other = ?"),
                {QStringLiteral("ملت")}),
            500);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT B_darsad_other FROM sandoogh WHERE nov = ?"), {words::bookVoucher()}).toString(),
            QStringLiteral("0"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT karkard FROM sandoogh WHERE tarikh = '1404/01/02-00:00:00' AND nov = ?"),
                        {words::bookBank()}).toString(),
            words::paid());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE tarikh <= '1404/06/31-23:59:59'")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE esmcode = ? AND fakcode < 0 AND faknum = 0 "
                                 "AND taxStatus = -1 AND invIden IS NULL"),
                  {QStringLiteral("فشرده سازی_")}),
            2);
  EXPECT_EQ(sum(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE tarikh = '1403/01/02-00:00:00'")), 110);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktorl WHERE tarikh <= '1404/06/31-23:59:59'")), 2);
  EXPECT_EQ(sum(QStringLiteral("SELECT ghymat_2 FROM faktorl WHERE tarikh = '1403/01/02-00:00:00'")), 110);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE tarikh <= '1404/06/31-23:59:59' AND code < 0")), 2);
  // Cheques by entry and due date, transfers by entry, archived ones by due
  // date, installments by their own limit.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk WHERE status = 'h'")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bcheckk")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tghest")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM obank WHERE esm <> '0'")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WAshkhasKeys")), 1);
  // Keys go on after the newest.
  const qint64 last = db().scalar(QStringLiteral("SELECT MAX(fchcode) FROM ashkhas")).toLongLong();
  {
    TestTransaction tx(db());
    EXPECT_GT(nextAshkhasKey(db()).toLongLong(), last);
    tx.commit();
  }

  // A second compaction at a later date sums the summaries again with the rest.
  m.clear();
  m.expect(fiscaltext::compactionFileExists(), MR_YES);
  ASSERT_TRUE(runCompaction(db(), dates(limit()), file));
  EXPECT_EQ(m.last(), fiscaltext::compactionDone());
  EXPECT_EQ(books(), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE tarikh <= ?"), {limit() + "-23:59:59"}), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'u'")), 4);
}

TEST_P(CompactionTest, AnErrorInsideRollsEverythingBack) {
  seed();
  const auto before = books();
  const int ledgerRows = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
  const int dayBookRows = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  ScriptedMessages m;
  const QString file = QDir(fresh().dir()).filePath(QStringLiteral("b") + backupExtension(db()));
  CompactionProgress progress;
  progress.stage = [](int n, const QString&) {
    if (n == 20) throw AppError(QStringLiteral("قطع کار"));
  };
  EXPECT_FALSE(runCompaction(db(), dates(QStringLiteral("1404/06/31")), file, progress));
  EXPECT_EQ(m.last(), fiscaltext::compactionErrorPrefix() + QStringLiteral("قطع کار"));
  EXPECT_EQ(books(), before);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), ledgerRows);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), dayBookRows);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bashkhas")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'u'")), 0);
  EXPECT_FALSE(db().inTransaction());
  // The backup taken first stays.
  EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_P(CompactionTest, FailedBackupAsksWhetherToGoOnAndNoStops) {
  seed();
  const int rows = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
  // A folder that does not exist: the backup cannot be written.
  const QString file = QDir(fresh().dir()).filePath(QStringLiteral("missing/b") + backupExtension(db()));
  {
    ScriptedMessages m;
    m.expect(fiscaltext::compactionBackupFailed(), MR_NO);
    EXPECT_FALSE(runCompaction(db(), dates(QStringLiteral("1404/06/31")), file));
    EXPECT_TRUE(m.last().endsWith(fiscaltext::continueWithoutBackup()));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), rows);
  }
  ScriptedMessages m;
  m.expect(fiscaltext::compactionBackupFailed(), MR_YES);
  EXPECT_TRUE(runCompaction(db(), dates(QStringLiteral("1404/06/31")), file));
  EXPECT_EQ(m.last(), fiscaltext::compactionDone());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE tarikh < '1404/06/31'")), 0);
}

TEST_P(CompactionTest, RefusedToOthersAndWhileAnotherSessionIsConnected) {
  seed();
  const int rows = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
  const QString file = QDir(fresh().dir()).filePath(QStringLiteral("b") + backupExtension(db()));
  {
    Session::instance().logIn(QStringLiteral("clerk"), Rights{});
    ScriptedMessages m;
    EXPECT_FALSE(runCompaction(db(), dates(QStringLiteral("1404/06/31")), file));
    EXPECT_EQ(m.last(), sessiontext::onlyAdminAction());
    Session::instance().logIn(sessiontext::administrator(), Rights{});
  }
  {
    auto other = openAnother();
    other->scalar(QStringLiteral("SELECT count(*) FROM mashkhas"));
    ScriptedMessages m;
    EXPECT_FALSE(runCompaction(db(), dates(QStringLiteral("1404/06/31")), file));
    EXPECT_EQ(m.last(), fiscaltext::othersUsing());
  }
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), rows);
  EXPECT_FALSE(QFileInfo::exists(file));
}

INSTANTIATE_ENGINES(CompactionTest);

}  // namespace
