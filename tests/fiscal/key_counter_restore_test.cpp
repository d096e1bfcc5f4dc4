// A backup whose keys or numbers stand past the program's own counters (an
// invoice's key past `WNextFakID`, a sale's number past `WFakNums`, a
// person's code past `WSHNames`, a ledger entry's key past `WAshkhasKeys`, an
// expense's code past `WNextHazinehID`, an archived day-book row's key past
// the day book's counter) restores through every road, the whole file or the
// server's dump and the container, with every counter moved past them: the
// sales, persons, entries and expenses saved after it get keys and numbers of
// their own, and no save fails. A counter with no key left refuses the file.

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>

#include "books/fiscal_year.h"
#include "books/key_counter_texts.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/schema/default_rows.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_texts.h"
#include "fiscal/books_round_trip.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "invoicing/invoice_save.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement.h"
#include "persons/account_entry.h"
#include "persons/person_entry.h"
#include "reports/report_books.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kDay = QStringLiteral("1403/02/10");
const QString kExpenseType = QStringLiteral("اجاره");
const QString kCustomer = QStringLiteral("مشتری");

// How the books go to a file and come back.
enum class Road { WholeFile, Container };

// The keys and numbers the counters give, each as "table.column: value"
// (the invoice numbers with their kind, the ledger keys with their entry's
// kind), with how many rows carry it.
QMap<QString, int> givenKeys(Database& db) {
  const QStringList selects = {
      QStringLiteral("SELECT 'faktor01.fakcode', fakcode FROM faktor01"),
      QStringLiteral("SELECT 'faktor01.faknum ' || kind, faknum FROM faktor01 WHERE kind = '%1'").arg(words::invoiceSale()),
      QStringLiteral("SELECT 'mashkhas.code', code FROM mashkhas"),
      QStringLiteral("SELECT 'ashkhas.fchcode ' || kind, fchcode FROM ashkhas"),
      QStringLiteral("SELECT 'hazineh.code', code FROM hazineh"),
      QStringLiteral("SELECT 'sandoogh.keylid', keylid FROM sandoogh UNION ALL SELECT 'sandoogh.keylid', keylid FROM bsandoogh"),
  };
  return countGivenKeys(db, selects);
}

// The key the engine's counter of `table`.`column` gives next.
qint64 nextKeyOf(Database& db, const QString& table, const QString& column) {
  if (db.isPostgres()) {
    const QString sequence =
        db.scalar(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"), {table.toLower(), column.toLower()})
            .toString();
    return db.scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value + 1 ELSE last_value END FROM ") +
                     sequence)
        .toLongLong();
  }
  return db.scalar(QStringLiteral("SELECT max(v) + 1 FROM (SELECT seq AS v FROM sqlite_sequence WHERE name = ? "
                                  "UNION ALL SELECT max(%1) FROM %2) k")
                       .arg(column, table),
                   {table})
      .toLongLong();
}

// A change that puts one key or number past its counter, as an edited backup
// would bring it.
struct AheadCase {
  const char* name;
  std::function<QStringList(Database& db)> statements;
};

const QList<AheadCase>& aheadCases() {
  static const QList<AheadCase> cases = {
      {"the last invoice's key 5 past WNextFakID",
       [](Database&) {
         // Its lines and its ledger entries with it, as the program keeps them.
         return QStringList{
             QStringLiteral("UPDATE faktorl SET fakcode = fakcode + 5 WHERE fakcode = (SELECT max(fakcode) FROM "
                            "faktor01)"),
             QStringLiteral("UPDATE ashkhas SET fchcode = fchcode + 5 WHERE kind = 'k' AND fchcode = (SELECT "
                            "max(fakcode) FROM faktor01)"),
             QStringLiteral("UPDATE faktor01 SET fakcode = fakcode + 5 WHERE fakcode = (SELECT max(fakcode) FROM "
                            "faktor01)")};
       }},
      {"the last sale's number 5 past WFakNums",
       [](Database&) {
         return QStringList{QStringLiteral("UPDATE faktor01 SET faknum = faknum + 5 WHERE fakcode = (SELECT "
                                           "max(fakcode) FROM faktor01 WHERE kind = '%1')")
                                .arg(words::invoiceSale())};
       }},
      {"the last person's code 5 past WSHNames",
       [](Database&) {
         return QStringList{
             QStringLiteral("UPDATE mashkhas SET code = code + 5 WHERE code = (SELECT max(code) FROM mashkhas)")};
       }},
      {"the last entry's key 5 past WAshkhasKeys",
       [](Database& db) {
         return QStringList{QStringLiteral("UPDATE ashkhas SET fchcode = %1 WHERE kind = '%2' AND fchcode = (SELECT "
                                           "max(fchcode) FROM ashkhas WHERE kind = '%2')")
                                .arg(nextKeyOf(db, QStringLiteral("WAshkhasKeys"), QStringLiteral("AKey")) + 4)
                                .arg(words::entryCash())};
       }},
      {"the last expense's code 5 past WNextHazinehID",
       [](Database&) {
         return QStringList{
             QStringLiteral("UPDATE hazineh SET code = code - 5 WHERE code = (SELECT min(code) FROM hazineh)")};
       }},
      {"an archived day-book row 5 past the day book's counter",
       [](Database&) {
         return QStringList{
             QStringLiteral("INSERT INTO bsandoogh (keylid, moojodi, tarikh, amal, sharh, Bestankar_bdehkar, nov, "
                            "karkard, code_karbar, B_darsad_other) SELECT keylid + 5, moojodi, tarikh, amal, sharh, "
                            "Bestankar_bdehkar, nov, karkard, code_karbar, B_darsad_other FROM sandoogh WHERE keylid = "
                            "(SELECT max(keylid) FROM sandoogh)"),
             QStringLiteral("DELETE FROM sandoogh WHERE keylid = (SELECT max(keylid) FROM sandoogh)")};
       }},
  };
  return cases;
}

class KeyCounterRestoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FiscalYearGuard::setClock([] { return kDay; }, [] { return QStringLiteral("09:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    ASSERT_TRUE(upgradeSchema(db()).ok);
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"),
                                QStringLiteral("1"));
    tea_ = reportbooks::addGood(db(), QStringLiteral("چای"), QStringLiteral("خوراکی"), 1000, 900);
    db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES (?, ?)"), {words::groupExpense(), kExpenseType});
    ScriptedMessages m;
    PersonEntry customer;
    customer.name = kCustomer;
    customer.group = words::groupAll();
    saveNewPerson(context(), PersonBook::persons(), customer, std::nullopt);
    EXPECT_EQ(failedSaves(QStringLiteral("آغاز"), 3), QStringList());
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  PostingContext context() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }

  // `count` of each: a cash entry on the customer's account, a cash sale, a
  // new person and a paid expense, through their services as the
  // windows call them. Gives what each failed with, empty when all saved.
  QStringList failedSaves(const QString& tag, int count) {
    QStringList failed;
    ScriptedMessages m;
    for (int i = 0; i < count; ++i) {
      const QString what = QStringLiteral("%1 %2").arg(tag).arg(i);
      m.clear();
      AccountEntry entry;
      entry.kind = EntryKind::Cash;
      entry.book.person = kCustomer;
      entry.received = true;
      entry.amount = 100;
      entry.sharh = QStringLiteral("دریافت ") + what;
      entry.tarikh = kDay;
      if (saveAccountEntry(context(), entry, QStringLiteral("entry")) != EntrySave::Saved)
        failed << QStringLiteral("entry: ") + m.shown().join(QLatin1Char(' '));
      m.clear();
      InvoiceToSave invoice;
      invoice.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                                      {save::row(db(), tea_, 1, 1500)});
      invoice.request.date = kDay;
      Settlement cash(SettlementDirection::Received);
      cash.setAmountLine(QLatin1Char('n'), QString::number(invoice.request.total));
      if (!saveInvoice(context(), invoice, cash, QStringLiteral("sale")))
        failed << QStringLiteral("sale: ") + m.shown().join(QLatin1Char(' '));
      try {
        PersonEntry person;
        person.name = QStringLiteral("شخص ") + what;
        person.group = words::groupAll();
        saveNewPerson(context(), PersonBook::persons(), person, std::nullopt);
      } catch (const std::exception& e) {
        failed << QStringLiteral("person: ") + userErrorText(e);
      }
      m.clear();
      ExpenseSaveRequest expense;
      expense.document = ExpenseDocument{words::paid(), kExpenseType, 200, QStringLiteral("اجاره ") + what};
      expense.settlement.lines << SettlementLine{QLatin1Char('n'), QStringLiteral("200"), exptext::cashPrompt()};
      expense.entryDate = kDay;
      if (!saveExpense(context(), expense, QStringLiteral("expense")))
        failed << QStringLiteral("expense: ") + m.shown().join(QLatin1Char(' '));
    }
    return failed;
  }

  // The books to a file and back, through the program's own routines.
  void saveAndRestore(Road road, const QString& name) {
    ScriptedMessages m;
    if (road == Road::WholeFile) {
      const auto backup = makeDatabaseBackup(db());
      const QString path = QDir(fresh().dir()).filePath(name + backup->extension());
      backup->saveTo(path);
      backup->loadFrom(path);
    } else {
      const QString path = QDir(fresh().dir()).filePath(name + QStringLiteral(".smz"));
      saveContainer(db(), path, containerHeader(kDay + QStringLiteral("-09:00:00"), sessiontext::administrator()),
                    ContainerLevel::Fastest);
      ASSERT_TRUE(runContainerRestore(db(), path, QDir(fresh().dir()).filePath(QStringLiteral("safety.smz"))))
          << m.last().toStdString();
    }
    EXPECT_EQ(m.shown(), QStringList());
  }

  // Every case in turn: the books changed, saved and restored by `road`,
  // then saved into.
  void restoreEveryCase(Road road) {
    int n = 0;
    for (const AheadCase& c : aheadCases()) {
      SCOPED_TRACE(c.name);
      for (const QString& sql : c.statements(db())) ASSERT_GT(db().exec(planted, sql), 0) << sql.toStdString();
      saveAndRestore(road, QStringLiteral("ahead%1").arg(++n));
      const QMap<QString, int> before = givenKeys(db());
      const QStringList failed = failedSaves(QStringLiteral("پس از %1").arg(n), 7);
      EXPECT_EQ(failed, QStringList());
      for (const QString& f : failed)
        EXPECT_FALSE(f.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}")))) << f.toStdString();
      EXPECT_EQ(keysTakenAgain(before, givenKeys(db())), QStringList());
    }
  }

  qint64 tea_ = 0;
};

TEST_P(KeyCounterRestoreTest, KeysAndNumbersPastTheirCountersAreNotGivenAgainAfterTheWholeFileIsRestored) {
  restoreEveryCase(Road::WholeFile);
}

TEST_P(KeyCounterRestoreTest, KeysAndNumbersPastTheirCountersAreNotGivenAgainAfterAContainerIsRestored) {
  restoreEveryCase(Road::Container);
}

// Books whose invoice number counters' row is gone (as an earlier version's
// books with sales may be) come back with it on every road, made past the
// numbers the sales hold, and the rebuild of the default rows leaves it so;
// the sales saved after it number on from there (the row was made at 0, and
// the next sale took number 1 again). The row for every counter row and road
// is in counter_rows_restore_test.cpp.
TEST_P(KeyCounterRestoreTest, TheCounterRowTheStartMakesStandsPastTheNumbersOfTheSales) {
  for (const Road road : {Road::WholeFile, Road::Container}) {
    SCOPED_TRACE(road == Road::WholeFile ? "the whole file" : "the container");
    db().exec(planted, QStringLiteral("DELETE FROM WFakNums"));
    saveAndRestore(road, road == Road::WholeFile ? QStringLiteral("no-counters") : QStringLiteral("no-counters-smz"));
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums WHERE akey = 1")).toLongLong(),
              db().scalar(QStringLiteral("SELECT max(faknum) FROM faktor01 WHERE kind = ?"), {words::invoiceSale()})
                  .toLongLong());
    rebuildDefaultRows(db(), DefaultRowsOptions{});
    const QMap<QString, int> before = givenKeys(db());
    EXPECT_EQ(failedSaves(road == Road::WholeFile ? QStringLiteral("پس از آغاز") : QStringLiteral("پس از آغاز ۲"), 2),
              QStringList());
    EXPECT_EQ(keysTakenAgain(before, givenKeys(db())), QStringList());
  }
}

// A key at the end of what its column holds: its counter has no key left,
// and the container is refused naming the table, with the books as they were.
TEST_P(KeyCounterRestoreTest, AContainerWhoseCounterHasNoKeyLeftIsRefused) {
  db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, gooroh, vahed1) VALUES (2147483647, 'آخر', '1', "
                           "'خوراکی', 'u')"));
  const QString path = QDir(fresh().dir()).filePath(QStringLiteral("full.smz"));
  saveContainer(db(), path, containerHeader(kDay + QStringLiteral("-09:00:00"), sessiontext::administrator()),
                ContainerLevel::Fastest);
  db().exec(planted, QStringLiteral("DELETE FROM anbar WHERE cod = 2147483647"));
  // The live books' counter as it was (SQLite keeps the last key given).
  if (db().isSQLite())
    db().exec(planted, QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT max(cod) FROM anbar) WHERE name = 'anbar'"));
  const QStringList before = tableRows(db(), QStringLiteral("anbar"));
  ScriptedMessages m;
  EXPECT_FALSE(runContainerRestore(db(), path, QDir(fresh().dir()).filePath(QStringLiteral("safety.smz"))));
  EXPECT_TRUE(m.last().contains(keytext::counterPastColumn(ltrIsolate(QStringLiteral("anbar")),
                                                           ltrIsolate(QStringLiteral("cod")),
                                                           QStringLiteral("2,147,483,648"),
                                                           QStringLiteral("2,147,483,647"))))
      << m.last().toStdString();
  EXPECT_EQ(tableRows(db(), QStringLiteral("anbar")), before);
}

INSTANTIATE_ENGINES(KeyCounterRestoreTest);

}  // namespace
