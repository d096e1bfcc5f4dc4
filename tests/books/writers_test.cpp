// The books' writers one by one where their rules go beyond a plain insert:
// aggregates over two tables, the builders' refusals, numbers written only
// within their columns, the persons' opening balances and the tax-state guard.

#include <gtest/gtest.h>

#include <QtNumeric>

#include "books/books_fixture.h"
#include "books/column_values.h"
#include "books/schema/schema.h"
#include "books/invoice_writers.h"
#include "books/opening_balances.h"
#include "books/tax_state.h"
#include "books/writers_fixture.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

TEST_P(WritersTest, AggregateOverTwoTablesTakesTheLargerMaximum) {
  // The maximum over an empty table comes back as 0, not as an error.
  EXPECT_EQ(selectAggregate(db(), QStringLiteral("bank"), QStringLiteral("code"), QStringLiteral("max")), 0);
  books::addPerson(db(), QStringLiteral("الف"));
  const qint64 capitalCode = books::addPerson(db(), QStringLiteral("سرمایه"), QStringLiteral("mashkhas2"));
  // Codes run on across both person tables, so the capital account, added second to mashkhas2,
  // holds the larger one. Reading mashkhas alone would give a number that is already taken.
  EXPECT_EQ(selectAggregate(db(), QStringLiteral("mashkhas"), QStringLiteral("code"), QStringLiteral("max"), {}, {},
                            QStringLiteral("mashkhas2")),
            capitalCode);
  // The filter applies to both tables. No row of mashkhas2 has this name, so the answer is the
  // first person's code, one below the capital's.
  EXPECT_EQ(selectAggregate(db(), QStringLiteral("mashkhas"), QStringLiteral("code"), QStringLiteral("max"),
                            QStringLiteral("esm"), QStringLiteral("الف"), QStringLiteral("mashkhas2")),
            capitalCode - 1);
  // The function name becomes part of the SQL text and cannot be bound, so anything but a plain
  // aggregate name is refused.
  EXPECT_THROW(selectAggregate(db(), QStringLiteral("bank"), QStringLiteral("code"), QStringLiteral("max(1);--")),
               AppError);
}

TEST_P(WritersTest, UpdateBuilderRefusesWholeTablesAndMissingRows) {
  books::addPerson(db(), QStringLiteral("ب"));
  TestTransaction tx(db());
  // An empty condition list would change every row of the table, so the builder refuses it.
  EXPECT_THROW(tx.writer().update(QStringLiteral("mashkhas"), {setTo(QStringLiteral("phone"), QStringLiteral("1"))},
                                  QList<Condition>{}),
               AppError);
  try {
    // The caller chooses what a missing row means: with noRow set it is a RowChanged error, and
    // without it, as in the next call, the result is simply 0 rows.
    addToRow(db(), QStringLiteral("mashkhas"), {{QStringLiteral("mondeh"), 5}},
             {eq(QStringLiteral("esm"), QStringLiteral("پ"))}, {.noRow = NoRow::ChangedOrDeleted});
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::RowChanged);
    EXPECT_EQ(e.text(), dbtext::rowChangedOrDeleted());
  }
  EXPECT_EQ(addToRow(db(), QStringLiteral("mashkhas"), {{QStringLiteral("mondeh"), 5}},
                     {eq(QStringLiteral("esm"), QStringLiteral("پ"))}),
            0);
  // Column names go into the SQL text as they are, so one that carries more than a name is
  // refused.
  EXPECT_THROW(tx.writer().update(QStringLiteral("mashkhas"), {setTo(QStringLiteral("esm=esm;--"), 1)},
                                  {eq(QStringLiteral("esm"), QStringLiteral("ب"))}),
               AppError);
}

// A column's bounds as the server's type of it holds them: a number rounded
// to the places of its column, below 10 to the power of its integer digits.
TEST(ColumnBoundsOfTypes, HoldWhatTheServersTypeHolds) {
  // DECIMAL(13,3) leaves ten integer digits. Rounding comes before the comparison: 9999999999.9994
  // becomes 9999999999.999 and fits, while 9999999999.9996 becomes 10000000000.000 and does not.
  // Infinity and NaN never fit.
  const ColumnBounds stock = *columnBounds(QStringLiteral("anbar"), QStringLiteral("tedad"));  // DECIMAL(13,3)
  EXPECT_EQ(stock.kind, ColumnBounds::Decimal);
  for (double fits : {9999999999.0, 9999999999.999, -9999999999.999, 9999999999.9994, 0.0})
    EXPECT_TRUE(numberFits(stock, fits)) << fits;
  for (double beyond : {1e10, -1e10, 9999999999.9996, qInf(), qQNaN()})
    EXPECT_FALSE(numberFits(stock, beyond)) << beyond;
  const ColumnBounds key = *columnBounds(QStringLiteral("faktor01"), QStringLiteral("fakcode"));  // INTEGER
  // The largest 32-bit integer fits and the next one does not. A fraction is refused for an
  // integer column, not rounded.
  EXPECT_TRUE(numberFits(key, 2147483647.0));
  EXPECT_FALSE(numberFits(key, 2147483648.0));
  EXPECT_FALSE(numberFits(key, 1.5));
  // A floating column: below 10^15, as the program's amounts stay.
  const ColumnBounds amount = *columnBounds(QStringLiteral("ashkhas"), QStringLiteral("mondehf"));  // FLOAT
  EXPECT_TRUE(numberFits(amount, -999999999999999.9));
  EXPECT_FALSE(numberFits(amount, 1e15));
  EXPECT_FALSE(numberFits(amount, 1.797e308));
  // An unknown column gives an empty optional, so the result may be dereferenced only for columns
  // known to have bounds.
  EXPECT_FALSE(columnBounds(QStringLiteral("anbar"), QStringLiteral("nothing")));
}

// A number beyond its column is refused before anything is written, and a
// relative move only when its result would be: the row keeps its value, the
// refusal names the field, the row and the result. A row that is gone is
// still the "changed or deleted" refusal.
TEST_P(WritersTest, NumbersAreWrittenOnlyWithinTheirColumns) {
  const QString kala = QStringLiteral("پیچ");
  const qint64 code =
      db().insertReturningKey(planted, QStringLiteral("INSERT INTO anbar (kala, tedad, anbarnum) VALUES (?, ?, ?)"),
                              {kala, 9999999998.5, QStringLiteral("1")}, QStringLiteral("cod"));
  auto stock = [&] { return value(QStringLiteral("SELECT tedad FROM anbar WHERE cod=?"), {code}); };
  const QList<Condition> row{eq(QStringLiteral("cod"), code)};
  TestTransaction tx(db());
  try {
    // 9999999998.5 + 1.5 is exactly 1e10, the first value beyond the column. The refusal text is
    // built from that result, not from the 1.5 asked for.
    addToRow(db(), QStringLiteral("anbar"), {{QStringLiteral("tedad"), 1.5}}, row, {.subject = kala});
    FAIL() << "moved";
  } catch (const ValueBeyondColumn& e) {
    EXPECT_EQ(e.text(), beyondColumnText(QStringLiteral("anbar"), QStringLiteral("tedad"), 1e10, kala));
    EXPECT_FALSE(refusalText(e).isEmpty());
  }
  // On PostgreSQL a failed statement makes the rest of its transaction unusable, so reading on
  // here also shows that the refusal came before the server saw the update.
  EXPECT_EQ(stock(), 9999999998.5);
  // The result is rounded to the column's places, as the server stores it.
  EXPECT_EQ(addToRow(db(), QStringLiteral("anbar"), {{QStringLiteral("tedad"), 1.4994}}, row), 1);
  // 9999999998.5 + 1.4994 = 9999999999.9994, stored as 9999999999.999. From there even 0.0006 is
  // too much, as 9999999999.9996 would round up to 1e10.
  EXPECT_EQ(stock(), 9999999999.999);
  EXPECT_THROW(addToRow(db(), QStringLiteral("anbar"), {{QStringLiteral("tedad"), 0.0006}}, row), ValueBeyondColumn);
  EXPECT_EQ(stock(), 9999999999.999);
  try {
    // No row has this code. The error kind is the same as for ChangedOrDeleted, but the text
    // differs.
    addToRow(db(), QStringLiteral("anbar"), {{QStringLiteral("tedad"), 1}}, {eq(QStringLiteral("cod"), code + 1)},
             {.noRow = NoRow::ChangedByOthers});
    FAIL() << "moved";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::RowChanged);
    EXPECT_EQ(e.text(), dbtext::rowChangedByOthers());
  }

  // An insert and a set are checked before they write.
  CashRow r;
  r.amal = words::opAdd();
  // DECIMAL(20,3) has 17 integer digits, so 1e17 is the first power of ten beyond it.
  r.amount = 1e17;  // sandoogh.Bestankar_bdehkar DECIMAL(20,3)
  r.nov = words::bookCash();
  const int rowsBefore = count(QStringLiteral("sandoogh"));
  EXPECT_THROW(insertCashRow(db(), testMoment(books::dateTime()), r), ValueBeyondColumn);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), rowsBefore);
  EXPECT_THROW(updateCheckedWhere(db(), QStringLiteral("anbar"), {setTo(QStringLiteral("ghymat"), 1e15)}, row, true),
               ValueBeyondColumn);
  // The row was planted without a ghymat, so coalesce makes a null count as the unchanged 0.
  EXPECT_EQ(value(QStringLiteral("SELECT coalesce(ghymat, 0) FROM anbar WHERE cod=?"), {code}), 0);
  tx.commit();
}

TEST_P(WritersTest, PersonsOpeningBalanceIsPostedAgainstCapital) {
  books::addPerson(db(), QStringLiteral("بدهکار"));
  books::addPerson(db(), QStringLiteral("بستانکار"));
  BooksTransaction tx(db());
  // The last argument picks the side: false books the person as a debtor with a positive balance,
  // true as a creditor with a negative one.
  postPersonOpeningBalance(ctx(), tx.check(ctx().nowDateTime()), QStringLiteral("بدهکار"), 1000, false);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 5);  // four rows and the capital account's creation
  postPersonOpeningBalance(ctx(), tx.check(ctx().nowDateTime()), QStringLiteral("بستانکار"), 400, true);
  tx.commit();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {QStringLiteral("بدهکار")}), 1000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {QStringLiteral("بستانکار")}), -400);
  // Capital takes the opposite side of each posting: -1000 + 400 = -600.
  EXPECT_DOUBLE_EQ(capital(), -600);
  EXPECT_EQ(count(QStringLiteral("ashkhas2"), QStringLiteral("fchcode IN (SELECT fchcode FROM ashkhas WHERE kind='u')")), 2);
  // The creditor's 400 must appear as received in the miscellaneous book exactly once.
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("karkard=? AND Bestankar_bdehkar=400 AND nov=?"),
                  {words::received(), words::bookMisc()}),
            1);
  books::expectBooksBalanced(db());
}

// A person's name is his key in every document: one longer than its column is
// refused, never cut. His other texts are cut to their columns, alike on both
// engines.
TEST_P(WritersTest, PersonTextsFitTheirColumns) {
  PersonRow p;
  // One character more than the 60 the column takes.
  p.esm = QString(61, QChar(0x0628));
  p.tarikh = QStringLiteral("1403/02/10-10:00:00");
  TestTransaction tx(db());
  try {
    insertPerson(db(), QStringLiteral("mashkhas"), p);
    FAIL() << "a name longer than its column was taken";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), personNameTooLongText(60));
  }
  EXPECT_EQ(count(QStringLiteral("mashkhas"), QStringLiteral("esm=?"), {p.esm}), 0);
  // The emoji takes two UTF-16 units, so QString counts 61 here although there are 60 characters.
  // The limit has to be counted in characters, or this valid name would be refused.
  p.esm = QString(59, QChar(0x0628)) + QString::fromUtf8("\xF0\x9F\x98\x80");  // 60 characters
  p.address = QString(10000, QLatin1Char('a'));
  // The emoji is character 80, the last that fits, and the 2 after it must go. Cutting at 80
  // UTF-16 units would split the emoji in half.
  p.phone = QString(79, QLatin1Char('1')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("2");
  const QString code = insertPerson(db(), QStringLiteral("mashkhas"), p);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT esm FROM mashkhas WHERE code=?"), {code.toLongLong()}).toString(), p.esm);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT address FROM mashkhas WHERE code=?"), {code.toLongLong()}).toString(),
            QString(255, QLatin1Char('a')));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT phone FROM mashkhas WHERE code=?"), {code.toLongLong()}).toString(),
            QString(79, QLatin1Char('1')) + QString::fromUtf8("\xF0\x9F\x98\x80"));
  tx.commit();
}

// Descriptions written by the shared writers are cut to their columns alike
// on both engines (PostgreSQL refused them, SQLite kept them whole), between
// whole characters.
TEST_P(WritersTest, DescriptionsAreCutToTheirColumns) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  // Builds size - 1 letters, then an emoji as the last character that fits and a second one just
  // beyond. cut is the expected result: exactly size characters, ending in a whole emoji.
  auto longText = [&](int size) { return QString(size - 1, QChar(0x0634)) + emoji + emoji + QStringLiteral("tail"); };
  auto cut = [&](int size) { return QString(size - 1, QChar(0x0634)) + emoji; };

  LedgerRow ledger;
  ledger.fchcode = 7;
  ledger.kind = QStringLiteral("n");
  ledger.esmcode = QStringLiteral("الف");
  ledger.sharh = longText(255);
  // The three writers below share this moment and differ in their column widths: 255 for the
  // ledger, 200 for the expense and for the invoice header.
  const PostingMoment at = testMoment(QStringLiteral("1403/02/10-10:00:00"));
  TestTransaction tx(db());
  insertLedgerRow(db(), QStringLiteral("ashkhas2"), at, ledger);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM ashkhas2 WHERE fchcode=7")).toString(), cut(255));

  ExpenseRow expense;
  expense.code = -3;
  expense.kind = QStringLiteral("آب");
  expense.sharh = longText(200);
  insertExpenseRow(db(), QStringLiteral("hazineh"), at, expense);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM hazineh WHERE code=-3")).toString(), cut(200));

  InvoiceHeader header;
  header.fakcode = 9;
  header.kind = words::invoiceSale();
  header.esmcode = QStringLiteral("الف");
  header.tozihat = longText(200);
  insertInvoiceHeader(db(), QStringLiteral("faktor01"), at, header);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT tozihat FROM faktor01 WHERE fakcode=9")).toString(), cut(200));
  tx.commit();
}

INSTANTIATE_ENGINES(WritersTest);

// ---------------------------------------------------------------- tax state

struct TaxCase {
  const char* name;
  int mode;
  int state;
  bool deleting;
  int result;  // 0: refused
};

// Needs no database, because the rule under test works on the numbers passed to it alone.
class TaxStateTest : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxStateTest, SaveOrDeleteByStoredState) {
  const TaxCase& c = GetParam();
  // A refused change is an exception, never a returned code; any other result is the state the
  // invoice should have afterwards.
  if (c.result == 0)
    EXPECT_THROW(checkInvoiceTaxState(c.mode, c.state, c.deleting), AppError);
  else
    EXPECT_EQ(checkInvoiceTaxState(c.mode, c.state, c.deleting), c.result);
}

// A new document starts at 1 whatever state is passed in. Deleting gives 8 from state 1 or 8 and
// is refused from 4. Saving keeps 1, turns 3 into 4, and is refused from 5, 7 and 8. The names
// become part of the test names, where GoogleTest allows only letters, digits and underscores, and
// each must be unique.
INSTANTIATE_TEST_SUITE_P(Cases, TaxStateTest,
                         ::testing::Values(TaxCase{"new", DocNew, 6, false, 1}, TaxCase{"delete_unsent", DocChange, 1, true, 8},
                                           TaxCase{"delete_cancelled", DocChange, 8, true, 8},
                                           TaxCase{"delete_sent", DocChange, 4, true, 0},
                                           TaxCase{"save_unsent", DocChange, 1, false, 1},
                                           TaxCase{"save_sent", DocChange, 3, false, 4},
                                           TaxCase{"save_in_processing", DocChange, 5, false, 0},
                                           TaxCase{"save_cancelled", DocChange, 8, false, 0},
                                           TaxCase{"save_returned", DocChange, 7, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaxWarning, OnlyQuantitiesMayChangeOnceSent) {
  ScriptedMessages messages;
  EXPECT_TRUE(checkInvoiceSentToTax(1, true, true));
  // State 3 has two outcomes, depending on the flags: here a message and the answer false, and
  // with the flags the other way round, below, an exception.
  EXPECT_FALSE(checkInvoiceSentToTax(3, true, false));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("فقط امکان تغییر دادن تعداد اقلام")));
  EXPECT_THROW(checkInvoiceSentToTax(3, false, true), AppError);
}

}  // namespace
