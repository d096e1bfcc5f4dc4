// A whole document through the writers: posted and reversed, refused when a
// row it updates is gone, and names that look like SQL matched exactly.

#include <gtest/gtest.h>

#include "books/opening_balances.h"
#include "foundation/db/db_texts.h"
#include "sample_books.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kUser = QStringLiteral("مدیر سیستم");

// The constructor stores one person, four goods and a bank, and keeps the names and codes that a
// sale needs. Build it before the first snapshot, or these rows would count as changes made by the
// document.
struct Books {
  explicit Books(Database& db) : ctx{db, kUser, QStringLiteral("1403/02/10")} {
    personCode = books::addPerson(db, person);
    for (int i = 0; i < 4; ++i) {
      const QString name = QStringLiteral("کالای %1").arg(i + 1);
      // The 1000 is the opening stock, from which the posting test counts down.
      goods << qMakePair(name, books::addGoods(db, name, 1000, 10000 + i * 1000));
    }
    bankCode = books::addBank(db);
  }
  // Builds the sale in memory from the stored names and codes. It is given no database, so nothing
  // is written until postSale.
  books::Sale sale(int seed = 0) const { return books::makeSale(person, personCode, goods, bankCode, seed); }

  PostingContext ctx;
  // This initializer runs before the constructor body, which already stores the person under this
  // name.
  QString person = QStringLiteral("علی رضایی");
  qint64 personCode = 0;
  QList<QPair<QString, qint64>> goods;
  qint64 bankCode = 0;
};

class DocumentTest : public BooksTest {};

TEST_P(DocumentTest, PostedAndReversedLeavesEveryBalanceWhereItWas) {
  Books b(db());
  // Opening balances first, so that the document moves non-zero figures.
  {
    BooksTransaction tx(db());
    postPersonOpeningBalance(b.ctx, tx.check(b.ctx.nowDateTime()), b.person, 250000, false);
    setBankInitialBalance(b.ctx, books::bankName(), 1000000);
    tx.commit();
  }
  // It runs after the block above has committed and reports success itself. The cash figures below
  // rest on it, so a failure ends the test here.
  ASSERT_TRUE(postInitialCash(b.ctx, 300000));
  const auto before = books::snapshot(db());

  books::Sale s = b.sale();
  {
    TestTransaction tx(db());
    books::postSale(b.ctx, s);
    tx.commit();
  }
  const auto posted = books::snapshot(db());
  // The payment is split: what is not paid goes to the person's balance, and the cash and bank
  // parts each go to their own account. Each figure is the opening balance plus its share.
  EXPECT_DOUBLE_EQ(posted.value(QStringLiteral("person:") + b.person), 250000 + s.remainder());
  EXPECT_DOUBLE_EQ(posted.value(QStringLiteral("cash:1")), 300000 + s.cash);
  EXPECT_DOUBLE_EQ(posted.value(QStringLiteral("bank:") + books::bankName()), 1000000 + s.bankPart);
  // The first goods lose 1 + 1.5 + 2 = 4.5, leaving 995.5 of 1000.
  EXPECT_DOUBLE_EQ(posted.value(QStringLiteral("stock:") + b.goods[0].first), 1000 - 1 - 1.5 - 2);
  EXPECT_DOUBLE_EQ(posted.value(QStringLiteral("discounts:1403/02/01-00:00:00")), s.discounts());
  EXPECT_EQ(posted.value(QStringLiteral("rows:faktorl")), 10);
  EXPECT_EQ(posted.value(QStringLiteral("rows:TaxTable")), 1);
  books::expectBooksBalanced(db());

  {
    TestTransaction tx(db());
    // The reversal is dated in month 5, but the discounts were booked under 1403/02. They must
    // come back out of month 2, or the final comparison would find a difference.
    books::reverseSale(b.ctx, s, QStringLiteral("1403/05/01-08:00:00"));
    tx.commit();
  }
  auto after = books::snapshot(db());
  // The queue row of the tax terminal stays: the plug-in owns it from now on.
  after.remove(QStringLiteral("rows:TaxTable"));
  // The same key is taken out of a copy of the earlier figures, since the two maps must hold the
  // same keys to be equal.
  auto expected = before;
  expected.remove(QStringLiteral("rows:TaxTable"));
  EXPECT_EQ(after, expected);
  books::expectBooksBalanced(db());
}

TEST_P(DocumentTest, InvoiceTakenByTheTaxTerminalCannotBeDeleted) {
  Books b(db());
  books::Sale s = b.sale();
  {
    TestTransaction tx(db());
    books::postSale(b.ctx, s);
    tx.commit();
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT taxStatus FROM faktor01 WHERE fakcode=?"), {s.fakcode}).toInt(), 1);
  // The plug-in sent it.
  openAnother()->exec(planted, QStringLiteral("UPDATE faktor01 SET taxStatus=3 WHERE fakcode=?"), {s.fakcode});
  const auto sent = books::snapshot(db());
  try {
    TestTransaction tx(db());
    books::reverseSale(b.ctx, s, books::dateTime());
    tx.commit();
    // Reached only if the reversal did not throw. FAIL returns from the test and throws nothing,
    // so the catch below cannot swallow it.
    FAIL() << "a sent invoice was deleted";
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("ابتدا بایستی آنرا باطل نمایید")));
  }
  // The transaction went out of scope without a commit, so equal snapshots prove that the refused
  // deletion left nothing half done.
  EXPECT_EQ(books::snapshot(db()), sent);

  // A change of it goes on as state 4, queued once more only the first time.
  TestTransaction tx(db());
  const int state = readInvoiceTaxState(db(), QStringLiteral("faktor01"), s.fakcode);
  EXPECT_EQ(checkInvoiceTaxState(DocChange, state, false), TaxSentChanged);
  // No queue row exists yet for this code, so the first call adds one and returns true, and the
  // second finds it and returns false. The invoice's own code returns false at once, because
  // posting had queued it.
  EXPECT_TRUE(ensureTaxTableRow(db(), s.fakcode + 1000, testMoment(s.tarikh)));
  EXPECT_FALSE(ensureTaxTableRow(db(), s.fakcode + 1000, testMoment(s.tarikh)));
  EXPECT_FALSE(ensureTaxTableRow(db(), s.fakcode, testMoment(s.tarikh)));
  tx.commit();
}

INSTANTIATE_ENGINES(DocumentTest);

// ---------------------------------------------------------------- missing rows

// Another computer changes a row the document updates, between the moment the
// document was typed and its save.
struct MissingRowCase {
  const char* name;
  QString sql;
  // Chooses the value bound to the one placeholder in sql: the name of the fourth goods when true,
  // the person's name when false.
  bool usesGoods;
};

class MissingRowTest : public ::testing::TestWithParam<std::tuple<Engine, MissingRowCase>> {
 protected:
  void SetUp() override {
    // The skip comes before a database is opened and leaves fresh_ null. That does no harm, as a
    // skip in SetUp keeps the test body from running.
    if (std::get<0>(GetParam()) == Engine::PostgreSQL && testPostgresUrl().isEmpty())
      GTEST_SKIP() << "no PostgreSQL server";
    fresh_ = std::make_unique<FreshDatabase>(std::get<0>(GetParam()));
  }
  Database& db() { return fresh_->db(); }
  std::unique_ptr<FreshDatabase> fresh_;
};

TEST_P(MissingRowTest, RaisesAndRollsTheWholeDocumentBack) {
  const MissingRowCase& c = std::get<1>(GetParam());
  Books b(db());
  // The sale is built before the other connection makes its change, so it still carries the old
  // name or code, like a document already typed.
  books::Sale s = b.sale();
  const QVariantList values = c.usesGoods ? QVariantList{b.goods[3].first} : QVariantList{b.person};
  // The bank and cash box statements have no placeholder, so nothing is bound to them.
  fresh_->openAnother()->exec(planted, c.sql, c.sql.contains(QLatin1Char('?')) ? values : QVariantList{});
  // Taken after the planted change, so the comparison at the end measures what the failed posting
  // left behind and not the change itself.
  const auto before = books::snapshot(db());
  const QVariant numbers = db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums"));

  ScriptedMessages messages;
  try {
    TestTransaction tx(db());
    books::postSale(b.ctx, s);
    tx.commit();
    FAIL() << "the document was saved";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::RowChanged);
    // Shows the error the way the program would. The message list must exist by now, since the
    // checks below read the text from it.
    showQueryError(e);
  }
  // A refusal, told alone in Persian: no program error, no statement.
  EXPECT_EQ(messages.shown().size(), 1) << messages.shown().join('\n').toStdString();
  EXPECT_TRUE(messages.last() == dbtext::rowChangedByOthers() || messages.last() == dbtext::rowChangedOrDeleted())
      << messages.last().toStdString();
  EXPECT_EQ(books::snapshot(db()), before);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), 0);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ashkhas")).toInt(), 0);
  // A number taken for the invoice has to be given back too, or every failed save would leave a
  // gap in the sales numbers.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums")), numbers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingRowTest,
    ::testing::Combine(
        ::testing::ValuesIn(testEngines()),
        ::testing::Values(
            MissingRowCase{"person_renamed", QStringLiteral("UPDATE mashkhas SET esm=esm||'2' WHERE esm=?"), false},
            MissingRowCase{"person_deleted", QStringLiteral("DELETE FROM mashkhas WHERE esm=?"), false},
            MissingRowCase{"goods_deleted", QStringLiteral("DELETE FROM anbar WHERE kala=?"), true},
            MissingRowCase{"bank_deleted", QStringLiteral("DELETE FROM bank"), false},
            MissingRowCase{"cash_box_deleted", QStringLiteral("DELETE FROM asandooghs WHERE akey=1"), false})),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique, so keep to
      // that in the name of a new case.
      return engineName(std::get<0>(info.param)).toStdString() + "_" + std::get<1>(info.param).name;
    });

// ---------------------------------------------------------------- names

class NamesTest : public EngineTest {};

TEST_P(NamesTest, NamesThatLookLikeSqlArePostedAndFoundExactly) {
  Database& d = db();
  // The names are near misses of each other: a%b read as a pattern also matches a_b, axb and ab, a
  // quote or two dashes could end a string or start an SQL comment, and the Persian and Arabic
  // forms of ya and kaf look alike.
  const QStringList names{QStringLiteral("a%b"),      QStringLiteral("a_b"),       QStringLiteral("axb"),
                          QStringLiteral("ab"),       QStringLiteral("O'Brien"),   QStringLiteral("say \"hi\""),
                          QStringLiteral("x--y"),     QStringLiteral("x"),         QStringLiteral("علی"),
                          QStringLiteral("علي"),      QStringLiteral("کاوه"),      QStringLiteral("كاوه"),
                          QStringLiteral("x'); --")};
  TestTransaction tx(d);
  for (int i = 0; i < names.size(); ++i) {
    books::addPerson(d, names[i]);
    const PostingMoment at = testMoment(books::dateTime());
    // Every name gets its own amount, 100, 200, 300 and so on, in both its balance and its ledger
    // row. If a%b were matched as a pattern, its sum would be 100 + 200 + 300 + 400 = 1000 instead
    // of 100.
    updateBalance(d, QStringLiteral("mashkhas"), names[i], 100.0 * (i + 1), at);
    insertLedgerRow(d, words::ledgerPersons(), at,
                    {nextAshkhasKey(d).toLongLong(), words::entryCash(), names[i], names[i], 100.0 * (i + 1), -1,
                     words::sourceDocument(), {}});
  }
  tx.commit();
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_DOUBLE_EQ(d.scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {names[i]}).toDouble(),
                     100.0 * (i + 1));
    EXPECT_DOUBLE_EQ(selectAggregate(d, QStringLiteral("ashkhas"), QStringLiteral("mondehf"), QStringLiteral("sum"),
                                     QStringLiteral("esmcode"), names[i]),
                     100.0 * (i + 1));
  }

  // A rename touches its own rows only.
  {
    TestTransaction rename(d);
    TableWriter& w = rename.writer();
    w.update(QStringLiteral("mashkhas"), {setTo(QStringLiteral("esm"), QStringLiteral("a%c"))},
             {eq(QStringLiteral("esm"), QStringLiteral("a%b"))}, NoRow::ChangedOrDeleted);
    // The ledger refers to a person by name, so a rename has to change both tables. The returned
    // count of 1 shows that a_b, axb and ab were left alone.
    EXPECT_EQ(w.update(QStringLiteral("ashkhas"), {setTo(QStringLiteral("esmcode"), QStringLiteral("a%c"))},
                       {eq(QStringLiteral("esmcode"), QStringLiteral("a%b"))}),
              1);
    rename.commit();
  }
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE esm IN ('axb','ab','a_b','a%c')")).toInt(), 4);

  // A user's search for "a%" or "_" finds the names holding them, nothing else.
  auto found = [&](const QString& typed) {
    QStringList out;
    QSqlQuery q = selectWhere(d, QStringLiteral("mashkhas"), {like(QStringLiteral("esm"), likePattern(typed))},
                              QStringLiteral("esm"));
    while (q.next()) out << q.value(QStringLiteral("esm")).toString();
    return out;
  };
  EXPECT_EQ(found(QStringLiteral("a%")), QStringList{QStringLiteral("a%c")});
  EXPECT_EQ(found(QStringLiteral("_")), QStringList{QStringLiteral("a_b")});
  // The quote sorts before the dash, hence this order. The extra parentheses are needed because a
  // macro would otherwise split its arguments at the comma inside the braces.
  EXPECT_EQ(found(QStringLiteral("--")), (QStringList{QStringLiteral("x'); --"), QStringLiteral("x--y")}));
  EXPECT_EQ(found(QStringLiteral("علی")), QStringList{QStringLiteral("علی")});
  EXPECT_EQ(found(QStringLiteral("كاوه")), QStringList{QStringLiteral("كاوه")});

  // A delete by name removes that person alone.
  {
    TestTransaction removal(d);
    const QList<Condition> named{eq(QStringLiteral("esm"), QStringLiteral("a_b"))};
    EXPECT_EQ(removal.writer().remove(QStringLiteral("mashkhas"), named, true), 1);
    removal.commit();
  }
  // Thirteen names, less the one removed, plus the default person gives thirteen again.
  EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM mashkhas")).toInt(), names.size());  // with the default person
  books::expectBooksBalanced(d);
}

INSTANTIATE_ENGINES(NamesTest);

}  // namespace
