// A backup of the books without one of the counter rows the program keeps
// (`WFakNums`, the invoices' numbers; `anums`, the photo receipts'; `unos`,
// the construction documents'), with a counter of them empty, or with a key
// table's rows and counter gone, restores on every road (the whole file or
// the server's dump, and the container) with each counter made past the
// numbers and keys of the file: a sale, a service and a personnel receipt, a
// land deal and a project expense saved after it all save, with numbers past
// the file's and keys of their own. The program's start makes a missing row
// so too, before the first save. A missing row that cannot be made past the
// file's numbers (a deal's number past what its counter holds) refuses the
// file in Persian, naming the row, with the books as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <functional>
#include <optional>

#include "books/key_counter_texts.h"
#include "books/key_counters.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "construction/deal_settlement.h"
#include "construction/doc_numbers.h"
#include "construction/project_expenses.h"
#include "fiscal/books_round_trip.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/saved_documents.h"
#include "foundation/text/bidi_text.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

// A namespace of its own: the folder's tests are compiled together.
namespace counter_rows_restore {

// How the books go to a file and come back.
enum class Road { WholeFile, Container };

const char* roadName(Road road) { return road == Road::WholeFile ? "the whole file" : "the container"; }

// The keys the program's counters give, each as "table.column: value", with
// how many rows carry it.
QMap<QString, int> givenKeys(Database& db) {
  const QStringList selects = {
      QStringLiteral("SELECT 'faktor01.fakcode', fakcode FROM faktor01"),
      QStringLiteral("SELECT 'uzamin.fakcode', fakcode FROM uzamin"),
      QStringLiteral("SELECT 'uhazineh.scode', scode FROM uhazineh"),
      QStringLiteral("SELECT 'afish.fid', FID FROM AFish"),
      QStringLiteral("SELECT 'mashkhas.code', code FROM mashkhas"),
      QStringLiteral("SELECT 'ashkhas.fchcode ' || kind, fchcode FROM ashkhas"),
  };
  return countGivenKeys(db, selects);
}

// The number of a receipt number's digits (the receipt counters count on
// from them, whatever letters stand before).
qint64 receiptDigits(const QString& number) {
  QString digits;
  for (const QChar c : number)
    if (c.isDigit()) digits += c;
  return digits.toLongLong();
}

// The highest numbers the books' documents hold.
struct Numbers {
  qint64 sale = 0;
  qint64 service = 0;
  qint64 personnel = 0;
  qint64 land = 0;
  qint64 expense = 0;
};

Numbers highestNumbers(Database& db) {
  Numbers n;
  n.sale = db.scalar(QStringLiteral("SELECT COALESCE(max(faknum), 0) FROM faktor01 WHERE kind = ?"),
                     {words::invoiceSale()})
               .toLongLong();
  for (const auto& [family, into] :
       {std::pair{words::receiptGeneral(), &n.service}, std::pair{words::receiptPersonnel(), &n.personnel}}) {
    QSqlQuery q = db.query(QStringLiteral("SELECT FNum FROM AFish WHERE perother = ?"), {family});
    while (q.next()) *into = std::max(*into, receiptDigits(q.value(0).toString()));
  }
  n.land = db.scalar(QStringLiteral("SELECT COALESCE(max(faknum), 0) FROM uzamin")).toLongLong();
  n.expense = db.scalar(QStringLiteral("SELECT COALESCE(max(num), 0) FROM uhazineh")).toLongLong();
  return n;
}

// The engine's counter of a key table's autonumber set back to its start, as
// a file without its rows brings it.
void resetKeyTable(Database& db, const QString& table, const QString& column) {
  db.exec(planted, QStringLiteral("DELETE FROM %1").arg(table));
  if (db.isPostgres())
    db.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), 1, false)"), {table.toLower(), column.toLower()});
  else
    db.exec(planted, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
}

// What a backup lacks, as an edited file or an earlier version's books bring it.
struct RemovedCounter {
  const char* name;
  std::function<void(Database&)> remove;
};

const QList<RemovedCounter>& removedCounters() {
  static const QList<RemovedCounter> cases = {
      {"the invoice numbers' row (WFakNums)", [](Database& db) { db.exec(planted, QStringLiteral("DELETE FROM WFakNums")); }},
      {"the photo receipts' row (anums)", [](Database& db) { db.exec(planted, QStringLiteral("DELETE FROM anums")); }},
      {"the construction documents' row (unos)", [](Database& db) { db.exec(planted, QStringLiteral("DELETE FROM unos")); }},
      {"empty counters in the three rows",
       [](Database& db) {
         db.exec(planted, QStringLiteral("UPDATE WFakNums SET foorosh = NULL"));
         db.exec(planted, QStringLiteral("UPDATE anums SET ghabznum = NULL, faknums = NULL"));
         db.exec(planted, QStringLiteral("UPDATE unos SET czamin = NULL, chazineh = NULL"));
       }},
      {"the invoice keys' table (WNextFakID) and its counter",
       [](Database& db) { resetKeyTable(db, QStringLiteral("WNextFakID"), QStringLiteral("AKey")); }},
      {"the expense keys' table (WNextHazinehID) and its counter",
       [](Database& db) { resetKeyTable(db, QStringLiteral("WNextHazinehID"), QStringLiteral("AKey")); }},
      {"the person codes' table (WSHNames) and its counter",
       [](Database& db) { resetKeyTable(db, QStringLiteral("WSHNames"), QStringLiteral("shcode")); }},
      {"the ledger keys' table (WAshkhasKeys) and its counter",
       [](Database& db) { resetKeyTable(db, QStringLiteral("WAshkhasKeys"), QStringLiteral("AKey")); }},
  };
  return cases;
}

class CounterRowsRestoreTest : public SavedDocumentsTest {
 protected:
  void SetUp() override {
    SavedDocumentsTest::SetUp();
    // The books' documents, each numbered by its counter.
    EXPECT_EQ(failedSaves(QStringLiteral("آغاز"), 3), QStringList());
  }

  // The receipts keep the number the window showed, so their counters number
  // them; here a word stands for it, and no counter is read before the save.
  QString shownNumber(const QString&) override { return QStringLiteral("shown"); }

  // A project expense paid in cash (its key an expense's), numbered as the
  // hub offers it; its number.
  std::optional<qint64> projectExpense() {
    ProjectExpense e;
    e.pid = project_;
    e.name = QStringLiteral("دستمزد");
    e.pardar = words::paid();
    e.esm = QStringLiteral("بنا");
    e.tarikh = kBoundsDay;
    e.num = nextDocNumber(db(), DocCounter::Expense).toDouble();
    e.price = 1'000;
    DealPayment cash;
    cash.naghd = 1'000;
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    const DealSaveResult saved =
        settleProjectExpense(ctx(), ProjectExpenseSave{e, cash, kProject, false}, QStringLiteral("هزینه"));
    if (saved.outcome != DealSaveOutcome::Saved) return std::nullopt;
    return static_cast<qint64>(e.num);
  }

  // `count` of each save, each with a number past those the books held
  // before it; gives what failed, empty when all saved so.
  QStringList failedSaves(const QString& tag, int count) {
    QStringList failed;
    ScriptedMessages m;
    const auto shown = [&m] { return m.shown().join(QLatin1Char(' ')); };
    for (int i = 0; i < count; ++i) {
      const QString what = QStringLiteral("%1 %2: ").arg(tag).arg(i);
      const Numbers before = highestNumbers(db());
      m.clear();
      if (const auto n = sale(); !n || *n <= before.sale)
        failed << what + QStringLiteral("sale %1 %2").arg(n.value_or(-1)).arg(shown());
      m.clear();
      if (const auto n = serviceReceipt(); !n || receiptDigits(*n) <= before.service)
        failed << what + QStringLiteral("service receipt %1 %2").arg(n.value_or(QStringLiteral("-")), shown());
      m.clear();
      if (const auto n = personnelReceipt(); !n || receiptDigits(*n) <= before.personnel)
        failed << what + QStringLiteral("personnel receipt %1 %2").arg(n.value_or(QStringLiteral("-")), shown());
      m.clear();
      if (const auto n = landDeal(); !n || *n <= before.land)
        failed << what + QStringLiteral("land deal %1 %2").arg(n.value_or(-1)).arg(shown());
      m.clear();
      if (const auto n = projectExpense(); !n || *n <= before.expense)
        failed << what + QStringLiteral("project expense %1 %2").arg(n.value_or(-1)).arg(shown());
    }
    return failed;
  }

  // The books written to a file by `road`, whatever the writing shows set
  // aside; the file's path.
  QString writeBackup(Road road, const QString& name) {
    ScriptedMessages m;
    return road == Road::WholeFile ? writeWholeFile(name) : writeContainer(name);
  }

  // The file restored through the program's own routines; what the user was
  // shown.
  QStringList restoreBackup(Road road, const QString& path) {
    ScriptedMessages m;
    if (road == Road::WholeFile) {
      try {
        makeDatabaseBackup(db())->loadFrom(path);
      } catch (const AppError& e) {
        QStringList shown = m.shown();
        return shown << e.text();
      }
    } else {
      runContainerRestore(db(), path, QDir(fresh().dir()).filePath(QStringLiteral("safety.smz")));
    }
    return m.shown();
  }

  // Every counter removed in turn from the books, which then go to a file
  // and come back by `road`, and are saved into.
  void restoreEachRemoved(Road road) {
    int n = 0;
    for (const RemovedCounter& c : removedCounters()) {
      SCOPED_TRACE(c.name);
      c.remove(db());
      EXPECT_EQ(restoreBackup(road, writeBackup(road, QStringLiteral("removed%1").arg(++n))), QStringList());
      EXPECT_FALSE(keyCountersLag(db(), KeyCounterScope::Restore));
      const QMap<QString, int> before = givenKeys(db());
      const QStringList failed = failedSaves(QStringLiteral("پس از %1").arg(n), 2);
      EXPECT_EQ(failed, QStringList());
      EXPECT_EQ(keysTakenAgain(before, givenKeys(db())), QStringList());
    }
  }

};

TEST_P(CounterRowsRestoreTest, EachRemovedCounterIsMadePastTheFilesNumbersWhenTheWholeFileIsRestored) {
  restoreEachRemoved(Road::WholeFile);
}

TEST_P(CounterRowsRestoreTest, EachRemovedCounterIsMadePastTheFilesNumbersWhenAContainerIsRestored) {
  restoreEachRemoved(Road::Container);
}

// Books that lost their counter rows (as an earlier version's books may
// have) are mended by the program's start before its first save.
TEST_P(CounterRowsRestoreTest, TheStartMakesTheMissingCounterRowsPastTheNumbersBeforeTheFirstSave) {
  db().exec(planted, QStringLiteral("DELETE FROM WFakNums"));
  db().exec(planted, QStringLiteral("DELETE FROM anums"));
  db().exec(planted, QStringLiteral("UPDATE unos SET czamin = NULL"));
  const Numbers file = highestNumbers(db());
  std::unique_ptr<Database> started = openMainDatabase(fresh().info());
  ASSERT_TRUE(started);
  EXPECT_FALSE(started->keyCountersInDoubt());
  EXPECT_EQ(started->scalar(QStringLiteral("SELECT foorosh FROM WFakNums WHERE akey = 1")).toLongLong(), file.sale);
  EXPECT_EQ(receiptDigits(started->scalar(QStringLiteral("SELECT faknums FROM anums WHERE akey = 1")).toString()),
            file.service);
  EXPECT_EQ(receiptDigits(started->scalar(QStringLiteral("SELECT ghabznum FROM anums WHERE akey = 1")).toString()),
            file.personnel);
  EXPECT_EQ(started->scalar(QStringLiteral("SELECT czamin FROM unos WHERE kno = 1")).toLongLong(), file.land);
  started.reset();
  const QMap<QString, int> before = givenKeys(db());
  EXPECT_EQ(failedSaves(QStringLiteral("پس از آغاز"), 2), QStringList());
  EXPECT_EQ(keysTakenAgain(before, givenKeys(db())), QStringList());
}

// A land deal's number past what the counter of land deals holds (an
// INTEGER), in a file without the counters' row: no counter the program
// makes lies past it, and the file is refused naming the row, on both roads,
// the books as they were. With the row, as the program's own books may hold
// such a number (a deal's change keeps its counter), the file restores and
// the counter stays where it stood.
TEST_P(CounterRowsRestoreTest, AMissingCounterRowThatCannotBeMadePastTheNumbersRefusesTheFile) {
  db().exec(planted, QStringLiteral("UPDATE uzamin SET faknum = 3000000000 WHERE fakcode = (SELECT max(fakcode) FROM uzamin)"));
  const qint64 counter = db().scalar(QStringLiteral("SELECT czamin FROM unos WHERE kno = 1")).toLongLong();
  for (const Road road : {Road::WholeFile, Road::Container}) {
    SCOPED_TRACE(roadName(road));
    EXPECT_EQ(restoreBackup(road, writeBackup(road, QStringLiteral("with-row"))), QStringList());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT czamin FROM unos WHERE kno = 1")).toLongLong(), counter);
  }
  db().exec(planted, QStringLiteral("DELETE FROM unos"));
  const QString refusal = keytext::counterRowPastColumn(
      ltrIsolate(QStringLiteral("unos")), ltrIsolate(QStringLiteral("kno")), ltrIsolate(QStringLiteral("czamin")),
      ltrIsolate(QStringLiteral("uzamin.faknum")), QStringLiteral("3,000,000,000"), QStringLiteral("2,147,483,647"));
  for (const Road road : {Road::WholeFile, Road::Container}) {
    SCOPED_TRACE(roadName(road));
    const QString path = writeBackup(road, road == Road::WholeFile ? QStringLiteral("past") : QStringLiteral("past-smz"));
    // The books the restore finds are other than the file's.
    ASSERT_TRUE(sale().has_value());
    const QStringList before = rows();
    const QStringList shown = restoreBackup(road, path);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(refusal)) << shown.last().toStdString();
    EXPECT_EQ(rows(), before);
  }
}

INSTANTIATE_ENGINES(CounterRowsRestoreTest);

}  // namespace counter_rows_restore
