#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <functional>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/column_values_texts.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/schema/schema.h"
#include "books/two_years_fixture.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kWriterRefusesSave = QStringLiteral("امکان ثبت وجود ندارد");
const QString kWriterRefusesDelete = QStringLiteral("امکان حذف وجود ندارد");
const QString kClosedYearSave = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان ثبت وجود ندارد");
const QString kClosedYearDelete = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");

// The text of what `work` raised, empty when it raised nothing.
template <typename Error>
QString writerRefusalOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const Error& e) {
    return e.text();
  }
  return QString();
}

}  // namespace

class BooksWriterTest : public TwoYearsTest {
 protected:
  QStringList cashRows() { return tableRows(db(), QStringLiteral("sandoogh")); }
};

// Nothing reaches a table of the books but through its door: every way the
// connection runs a statement refuses a write, whatever its spelling, and
// nothing is written; what only reads or makes tables passes.
TEST_P(BooksWriterTest, ARawWriteOfTheBooksIsRefusedOnEveryRoad) {
  const QStringList before = cashRows();
  const QString writes[] = {
      QStringLiteral("INSERT INTO sandoogh (amal) VALUES ('x')"),
      QStringLiteral("insert   into\nSandoogh (amal) VALUES ('x')"),
      QStringLiteral("UPDATE sandoogh SET sharh='x' WHERE keylid=1"),
      QStringLiteral("update \"sandoogh\" set sharh='x'"),
      QStringLiteral("DELETE FROM sandoogh WHERE keylid>0"),
      QStringLiteral("/* a note */ DELETE FROM main.sandoogh"),
      QStringLiteral("WITH k AS (SELECT 1) UPDATE sandoogh SET sharh='x'"),
      QStringLiteral("INSERT INTO sandoogh (amal) SELECT amal FROM sandoogh"),
  };
  using Road = std::function<void(const QString&)>;
  const QList<std::pair<const char*, Road>> roads = {
      {"exec", [this](const QString& sql) { db().exec(sql); }},
      {"execOne", [this](const QString& sql) { db().execOne(sql); }},
      {"tryExec", [this](const QString& sql) { db().tryExec(sql); }},
      {"query", [this](const QString& sql) { db().query(sql); }},
      {"firstRow", [this](const QString& sql) { db().firstRow(sql); }},
      {"execRaw", [this](const QString& sql) { db().execRaw(sql); }},
      {"insertReturningKey", [this](const QString& sql) { db().insertReturningKey(sql, {}, QStringLiteral("keylid")); }},
  };
  for (const QString& sql : writes)
    for (const auto& [name, road] : roads) {
      SCOPED_TRACE(std::string(name) + ": " + sql.toStdString());
      const QString refused = writerRefusalOf<AppError>([&] { road(sql); });
      EXPECT_TRUE(refused.contains(QLatin1String("sandoogh"))) << refused.toStdString();
    }
  EXPECT_FALSE(writerRefusalOf<AppError>([this] { db().execRaw(QStringLiteral("TRUNCATE TABLE public.sandoogh")); }).isEmpty());
  EXPECT_EQ(cashRows(), before);

  // Reads and tables of no books pass.
  EXPECT_NO_THROW(db().query(QStringLiteral("SELECT keylid FROM sandoogh WHERE sharh = 'DELETE FROM sandoogh'") +
                             db().dialect().forUpdate()));
  EXPECT_NO_THROW(db().execRaw(QStringLiteral("CREATE TEMP TABLE scratch (a INTEGER PRIMARY KEY, b INTEGER, FOREIGN KEY (b) "
                                              "REFERENCES scratch (a) ON DELETE CASCADE ON UPDATE CASCADE)")));
  EXPECT_EQ(db().exec(QStringLiteral("INSERT INTO scratch (a) SELECT keylid FROM sandoogh")), 2);
  EXPECT_EQ(cashRows(), before);
}

// A write of the books runs in a transaction, which hands out its writer.
TEST_P(BooksWriterTest, NoWriteOutsideATransaction) {
  const QStringList before = cashRows();
  EXPECT_FALSE(writerRefusalOf<AppError>([this] {
                 insertCheckedRow(db(), QStringLiteral("sandoogh"), QStringLiteral("tarikh,amal,Bestankar_bdehkar"),
                                  {QStringLiteral("1402/12/25-09:00:00"), QStringLiteral("a"), 100});
               }).isEmpty());
  EXPECT_EQ(cashRows(), before);
}

// A row of a closed year is not taken away, nor is a figure of it changed:
// the refusal says which; what is no figure (a name, a description) may
// still change, and the active year's rows go as ever.
TEST_P(BooksWriterTest, AClosedYearsRowKeepsItsFigures) {
  const QStringList before = cashRows();
  const auto attempt = [this](const std::function<void(TableWriter&)>& write) {
    return writerRefusalOf<ClosedYearRefusal>([&] {
      BooksTransaction tx(db());
      write(tx.writer());
      tx.commit();
    });
  };
  EXPECT_TRUE(attempt([this](TableWriter& w) {
                w.remove(QStringLiteral("sandoogh"), {eq(QStringLiteral("keylid"), closedRow_)});
              }).contains(kWriterRefusesDelete));
  EXPECT_TRUE(attempt([](TableWriter& w) {
                w.remove(QStringLiteral("sandoogh"), RowFilter{QStringLiteral("keylid > ?"), {0}});
              }).contains(kWriterRefusesDelete));
  EXPECT_TRUE(attempt([this](TableWriter& w) {
                w.update(QStringLiteral("sandoogh"), {setTo(QStringLiteral("Bestankar_bdehkar"), 150)},
                         {eq(QStringLiteral("keylid"), closedRow_)});
              }).contains(kWriterRefusesSave));
  EXPECT_TRUE(attempt([this](TableWriter& w) {
                w.addToRow(QStringLiteral("sandoogh"), {{QStringLiteral("Bestankar_bdehkar"), 100}},
                           {eq(QStringLiteral("keylid"), closedRow_)});
              }).contains(kWriterRefusesSave));
  EXPECT_EQ(cashRows(), before);

  EXPECT_EQ(attempt([this](TableWriter& w) {
              w.update(QStringLiteral("sandoogh"), {setTo(QStringLiteral("B_darsad_other"), QStringLiteral("bank"))},
                       {eq(QStringLiteral("keylid"), closedRow_)});
              w.remove(QStringLiteral("sandoogh"), {eq(QStringLiteral("keylid"), openRow_)});
            }),
            QString());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT B_darsad_other FROM sandoogh WHERE keylid = ?"), {closedRow_}).toString(),
            QStringLiteral("bank"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh")).toDouble(), 50);
}

// A row's moment is the one its own transaction checked: a text, or a
// moment checked by a transaction that has ended (and a switch closed since),
// is refused and nothing is written.
TEST_P(BooksWriterTest, AMomentIsItsTransactionsOwn) {
  const QStringList before = cashRows();
  const QString columns = QStringLiteral("tarikh,amal,Bestankar_bdehkar");
  EXPECT_FALSE(writerRefusalOf<AppError>([&] {
                 BooksTransaction tx(db());
                 tx.writer().insert(QStringLiteral("sandoogh"), columns,
                                    {QStringLiteral("1403/05/01-09:00:00"), QStringLiteral("a"), 1});
               }).isEmpty());

  std::optional<PostingMoment> kept;
  {
    BooksTransaction tx(db());
    kept = tx.check(QStringLiteral("1403/05/01-09:00:00"));
    tx.commit();
  }
  // The year turns at 1403/04/01: the kept moment now lies in a closed year.
  FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1403/04/01-00:00:00"), QStringLiteral("0"));
  db().exec(planted, QStringLiteral("UPDATE NYYearInfo SET isActive = CASE WHEN yearName = '1404' THEN 1 ELSE 0 END"));
  EXPECT_FALSE(writerRefusalOf<AppError>([&] {
                 BooksTransaction tx(db());
                 tx.writer().insert(QStringLiteral("sandoogh"), columns, {momentValue(*kept), QStringLiteral("a"), 1});
               }).isEmpty());
  EXPECT_EQ(cashRows(), before);

  // Its own moment it writes.
  BooksTransaction tx(db());
  const PostingMoment at = tx.check(QStringLiteral("1403/05/01-09:00:00"));
  tx.writer().insert(QStringLiteral("sandoogh"), columns, {momentValue(at), QStringLiteral("a"), 1});
  tx.commit();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE tarikh = ?"), {at.text()}).toInt(), 1);
}

// Every value is judged by its column before anything is written, alike on
// both engines, and the refusal names the field, the value and the bound.
TEST_P(BooksWriterTest, AValueItsColumnCannotHoldIsRefusedInPersian) {
  const QStringList before = cashRows();
  const auto refusal = [this](const QList<Assignment>& set) {
    return writerRefusalOf<ValueBeyondColumn>([&] {
      BooksTransaction tx(db());
      tx.writer().update(QStringLiteral("sandoogh"), set, {eq(QStringLiteral("keylid"), openRow_)});
      tx.commit();
    });
  };
  const QString huge = refusal({setTo(QStringLiteral("moojodi"), 1e30)});
  EXPECT_TRUE(huge.contains(QStringLiteral("مانده ردیف دفتر روزنامه"))) << huge.toStdString();
  EXPECT_TRUE(huge.contains(QStringLiteral("1,000,000,000,000,000,000,000,000,000,000"))) << huge.toStdString();
  EXPECT_FALSE(refusal({setTo(QStringLiteral("moojodi"), std::nan(""))}).isEmpty());
  const QString wide = refusal({setTo(QStringLiteral("amal"), QString(11, QLatin1Char('x')))});
  EXPECT_TRUE(wide.contains(QStringLiteral("11"))) << wide.toStdString();
  EXPECT_FALSE(refusal({setTo(QStringLiteral("sharh"), QString(kLongestMemo + 1, QLatin1Char('x')))}).isEmpty());
  EXPECT_FALSE(refusal({setTo(QStringLiteral("Bestankar_bdehkar"), QStringLiteral("abc"))}).isEmpty());
  // A column no field names is named by its table and column, each in its place.
  const QString plain = refusal({setTo(QStringLiteral("code_karbar"), QString(61, QLatin1Char('u')))});
  EXPECT_TRUE(plain.contains(QStringLiteral("ستون \u2066code_karbar\u2069 جدول \u2066sandoogh\u2069"))) << plain.toStdString();
  EXPECT_EQ(cashRows(), before);
}

// Neither a delete nor an update of a whole table is built by accident.
TEST_P(BooksWriterTest, TheWritersConditionsAreNeverEmpty) {
  const QStringList before = cashRows();
  TestTransaction tx(db());
  EXPECT_THROW(tx.writer().remove(QStringLiteral("sandoogh"), QList<Condition>{}), AppError);
  EXPECT_THROW(tx.writer().update(QStringLiteral("sandoogh"), {setTo(QStringLiteral("sharh"), QStringLiteral("x"))},
                                  QList<Condition>{}),
               AppError);
  EXPECT_EQ(cashRows(), before);
  EXPECT_EQ(tx.writer().remove(QStringLiteral("sandoogh"), {eq(QStringLiteral("keylid"), openRow_)}, true), 1);
  EXPECT_THROW(tx.writer().remove(QStringLiteral("sandoogh"), {eq(QStringLiteral("keylid"), openRow_)}, true), AppError);
}

// ---- every verb judges every value it writes, given or computed

// A value no column of the program's holds as it would be stored, for one
// column of a row planted with a number column beside it (the move of
// addToRow, which writes the value among its further columns).
struct BeyondColumnCase {
  const char* name;
  QString table, keyColumn, column;
  QVariant value;
  QString numberColumn;  // a number column of the same table
  QString selected;  // the value as a select gives it (a cast the server can type)
};

const QList<BeyondColumnCase>& beyondColumnCases() {
  static const QList<BeyondColumnCase> cases = {
      {"a_float_past_ten_to_the_fifteen", "anbar", "cod", "p2", 7e21, "tedad", "CAST(? AS DOUBLE PRECISION)"},
      {"a_day_of_no_real_month", "AFish", "FID", "tarikht", QStringLiteral("1404/13/40"), "ghymatkol",
       "CAST(? AS VARCHAR(20))"},
      {"a_word_for_a_day", "AFish", "FID", "tarikht", QStringLiteral("not a date"), "ghymatkol", "CAST(? AS VARCHAR(20))"},
      {"no_guid_where_one_belongs", "TaxTable", "sn", "uuqid", QStringLiteral("not-a-guid"), "uploadStatus",
       "CAST(? AS VARCHAR(20))"},
      {"a_number_wider_than_its_text", "AFish", "FID", "KHF", QVariant(qint64(1234567890123)), "ghymatkol",
       "CAST(? AS BIGINT)"},
      {"a_number_for_a_day", "AFish", "FID", "tarikht", QVariant(14040105), "ghymatkol", "CAST(? AS INTEGER)"},
      {"a_qdate_for_a_day", "AFish", "FID", "tarikht", QVariant(QDate(2025, 4, 5)), "ghymatkol", ""},
      {"a_fraction_into_a_text", "AFish", "FID", "KHF", 1.5, "ghymatkol", "CAST(? AS DOUBLE PRECISION)"},
      // A document's number is whole, though its column's type would keep a
      // fraction (SQLite) or round it onto another number (the server).
      {"a_sale_numbered_two_and_a_half", "faktor01", "fakcode", "faknum", 2.5, "ghymatkolyfkh",
       "CAST(? AS DOUBLE PRECISION)"},
  };
  return cases;
}

// Each verb writing one case's value into its column of the planted row `key`.
struct WriterVerb {
  const char* name;
  std::function<void(TableWriter&, const BeyondColumnCase&, qint64 key)> write;
};

const QList<WriterVerb>& writerVerbs() {
  static const QList<WriterVerb> verbs = {
      {"insert", [](TableWriter& w, const BeyondColumnCase& c, qint64) { w.insert(c.table, c.column, {c.value}); }},
      {"insertReturningKey",
       [](TableWriter& w, const BeyondColumnCase& c, qint64) {
         w.insertReturningKey(c.table, c.column, {c.value}, c.keyColumn);
       }},
      {"tryInsert", [](TableWriter& w, const BeyondColumnCase& c, qint64) { w.tryInsert(c.table, c.column, {c.value}); }},
      {"upsert",
       [](TableWriter& w, const BeyondColumnCase& c, qint64 key) {
         w.upsert(c.table, c.keyColumn + QLatin1Char(',') + c.column, {key, c.value}, c.keyColumn, c.column);
       }},
      {"update",
       [](TableWriter& w, const BeyondColumnCase& c, qint64 key) {
         w.update(c.table, {setTo(c.column, c.value)}, {eq(c.keyColumn, key)});
       }},
      {"updateComputed",
       [](TableWriter& w, const BeyondColumnCase& c, qint64 key) {
         // The value as the database computes it from the row.
         const QString expression = c.value.typeId() == QMetaType::Double && c.column == QLatin1String("p2")
                                        ? QStringLiteral("COALESCE(p2, 0) + ?")
                                        : (c.selected.isEmpty() ? QStringLiteral("?") : c.selected);
         w.updateComputed(c.table, {{c.column, expression, {c.value}}}, RowFilter{c.keyColumn + QStringLiteral(" = ?"), {key}});
       }},
      {"addToRow",
       [](TableWriter& w, const BeyondColumnCase& c, qint64 key) {
         if (c.column == QLatin1String("p2"))
           w.addToRow(c.table, {{c.column, c.value.toDouble(), true}}, {eq(c.keyColumn, key)});
         else
           w.addToRow(c.table, {{c.numberColumn, 1, true}}, {eq(c.keyColumn, key)},
                      {.alsoSet = {setTo(c.column, c.value)}});
       }},
      {"insertSelected",
       [](TableWriter& w, const BeyondColumnCase& c, qint64) {
         w.insertSelected(c.table, c.column,
                          QStringLiteral("SELECT ") + (c.selected.isEmpty() ? QStringLiteral("?") : c.selected),
                          {c.value});
       }},
  };
  return verbs;
}

// A value beyond its column, given to any verb or computed by the database
// for it, is refused in Persian naming the field, and nothing is written.
TEST_P(BooksWriterTest, EveryVerbRefusesAValueItsColumnCannotHold) {
  db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, tedad, p2) VALUES (7, 'چای', '1', 1, 10)"));
  db().exec(planted, QStringLiteral("INSERT INTO AFish (FID, FNum, tarikhv, saatv, KHF, tarikht, ghymatkol) "
                                    "VALUES (7, '7', '1403/02/01', '09:00:00', 'x', '1403/02/02', 5)"));
  db().exec(planted, QStringLiteral("INSERT INTO TaxTable (sn, invoiceIden, uuqid, uploadStatus) VALUES (7, 1, ?, 0)"),
            {QStringLiteral("8f14e45f-ceea-467f-a0e6-1a8c3c0d5f3b")});
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, tarikh, ghymatkolyfkh) "
                                    "VALUES (7, 'x', 3, '1403/02/01-09:00:00', 5)"));
  const auto books = [this] {
    return tableRows(db(), QStringLiteral("anbar")) + tableRows(db(), QStringLiteral("AFish")) +
           tableRows(db(), QStringLiteral("TaxTable")) + tableRows(db(), QStringLiteral("faktor01"));
  };
  const QStringList before = books();
  static const QRegularExpression latinOutsideIsolates(QStringLiteral("[A-Za-z](?![^\u2066]*\u2069)"));
  for (const WriterVerb& verb : writerVerbs())
    for (const BeyondColumnCase& c : beyondColumnCases()) {
      SCOPED_TRACE(std::string(verb.name) + " " + c.name);
      const QString refusal = writerRefusalOf<ValueBeyondColumn>([&] {
        TestTransaction tx(db());
        verb.write(tx.writer(), c, 7);
        tx.commit();
      });
      EXPECT_TRUE(refusal.endsWith(QStringLiteral("اطلاعات ثبت نشد"))) << refusal.toStdString();
      EXPECT_TRUE(refusal.contains(columnFieldText(c.table, c.column).left(12))) << refusal.toStdString();
      EXPECT_FALSE(refusal.contains(latinOutsideIsolates)) << refusal.toStdString();
      EXPECT_EQ(books(), before);
    }
  // A NULL the database gives is the NULL it is, in a number or a text column.
  TestTransaction tx(db());
  EXPECT_EQ(tx.writer().insertSelected(QStringLiteral("AFish"), QStringLiteral("FNum,ghymatkol,invIden,tarikht"),
                                       QStringLiteral("SELECT '8', pish, invIden, tozihat FROM AFish WHERE FID = 7")),
            1);
  EXPECT_EQ(tx.writer().updateComputed(QStringLiteral("AFish"), {{QStringLiteral("naghd"), QStringLiteral("pish")},
                                                                {QStringLiteral("saatt"), QStringLiteral("tozihat")}},
                                       RowFilter{QStringLiteral("FID = ?"), {7}}),
            1);
}

// The bulk change of a price computes it in the database: a result its
// column cannot hold names the row it belongs to.
TEST_P(BooksWriterTest, AComputedValueIsNamedByItsRow) {
  db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, p2) VALUES (7, 'چای', '1', ?), "
                                    "(8, 'قند', '1', 1)"),
            {999999999999999.0});
  const QStringList before = tableRows(db(), QStringLiteral("anbar"));
  const QString refusal = writerRefusalOf<ValueBeyondColumn>([&] {
    TestTransaction tx(db());
    tx.writer().updateComputed(QStringLiteral("anbar"), {{QStringLiteral("p2"), QStringLiteral("p2 * ?"), {2}}},
                               RowFilter{QStringLiteral("cod IN (?, ?)"), {7, 8}}, QString(), QStringLiteral("kala"));
    tx.commit();
  });
  EXPECT_EQ(refusal, beyondColumnText(QStringLiteral("anbar"), QStringLiteral("p2"), 1999999999999998.0,
                                      QStringLiteral("چای")));
  EXPECT_EQ(tableRows(db(), QStringLiteral("anbar")), before);
}

// ---- the rows of a year

// Rows that hold a closed year's figures without a moment of their own (a
// receipt's lines, an invoice's marketer and installments) belong to the
// year of their receipt or invoice, and a consumable's row to its own
// moment's: none of them is deleted, has a figure changed, or is added to a
// closed year's document; an insert of a year's row that leaves its moment
// out is refused. The rows of the active year's documents, and what the
// year keeps open (an installment settled later), go as ever.
TEST_P(BooksWriterTest, RowsOfAClosedYearsDocumentKeepTheirFigures) {
  db().exec(planted, QStringLiteral("INSERT INTO AFish (FID, FNum, tarikhv, saatv) VALUES (101, '1', '1402/12/20', "
                                    "'09:00:00'), (102, '2', '1403/02/01', '09:00:00')"));
  db().exec(planted, QStringLiteral("INSERT INTO AFishDet (FDID, FID, KalaID, tedad, ghymat, Ghymat2) VALUES "
                                    "(101, 101, 7, 1, 50, 50), (102, 102, 7, 1, 50, 50)"));
  db().exec(planted, QStringLiteral("INSERT INTO AMasraf (MID, Tarikh, Saat, KalaID, tedad, ghymat, FID) VALUES "
                                    "(101, '1402/12/20', '09:00:00', 7, 1, 50, 0), (102, '1403/02/01', '09:00:00', 7, 1, 50, 0)"));
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh) VALUES "
                                    "(101, 'فروش', 1, 'x', '1402/12/20-09:00:00', 100), "
                                    "(102, 'فروش', 2, 'x', '1403/02/01-09:00:00', 100)"));
  db().exec(planted, QStringLiteral("INSERT INTO M_Invoice_Marketer (aKey, invoiceId, marketerId, wageAmount) VALUES "
                                    "(101, 101, 5, 10), (102, 102, 5, 10)"));
  db().exec(planted, QStringLiteral("INSERT INTO tghest (Id, fakid, shid, tarikh, mablagh, state, nov) VALUES "
                                    "(101, 101, 5, '1403/03/01', 100, 0, 'x'), (102, 102, 5, '1403/03/01', 100, 0, 'x')"));
  const QStringList tables = {QStringLiteral("AFishDet"), QStringLiteral("AMasraf"), QStringLiteral("M_Invoice_Marketer"),
                              QStringLiteral("tghest"), QStringLiteral("sandoogh")};
  const auto books = [&] {
    QStringList rows;
    for (const QString& t : tables) rows << tableRows(db(), t);
    return rows;
  };
  const QStringList before = books();
  const auto attempt = [this](const std::function<void(BooksTransaction&)>& write) {
    return writerRefusalOf<ClosedYearRefusal>([&] {
      BooksTransaction tx(db());
      write(tx);
      tx.commit();
    });
  };
  struct Child {
    const char* table;
    const char* key;
    const char* figure;
    const char* link;  // the column naming its document; empty: the row's own moment
    qint64 closed, open;  // rows of a closed and of the active year
  };
  const Child children[] = {{"AFishDet", "FDID", "ghymat", "FID", 101, 102},
                            {"AMasraf", "MID", "ghymat", "", 101, 102},
                            {"M_Invoice_Marketer", "aKey", "wageAmount", "invoiceId", 101, 102},
                            {"tghest", "Id", "mablagh", "fakid", 101, 102}};
  for (const Child& c : children) {
    SCOPED_TRACE(c.table);
    const QString table = QString::fromLatin1(c.table), key = QString::fromLatin1(c.key),
                  figure = QString::fromLatin1(c.figure), link = QString::fromLatin1(c.link);
    EXPECT_EQ(attempt([&](BooksTransaction& tx) { tx.writer().remove(table, {eq(key, c.closed)}); }),
              kClosedYearDelete);
    EXPECT_EQ(attempt([&](BooksTransaction& tx) { tx.writer().update(table, {setTo(figure, 1)}, {eq(key, c.closed)}); }),
              kClosedYearSave);
    EXPECT_EQ(attempt([&](BooksTransaction& tx) {
                tx.writer().addToRow(table, {{figure, -49}}, {eq(key, c.closed)});
              }),
              kClosedYearSave);
    if (link.isEmpty()) continue;
    // A row added to a closed year's document, or moved into one.
    EXPECT_EQ(attempt([&](BooksTransaction& tx) { tx.writer().insert(table, link + QLatin1Char(',') + figure, {c.closed, 1}); }),
              kClosedYearSave);
    EXPECT_EQ(attempt([&](BooksTransaction& tx) { tx.writer().update(table, {setTo(link, c.closed)}, {eq(key, c.open)}); }),
              kClosedYearSave);
    // One without its document belongs to no year it could be asked.
    EXPECT_EQ(attempt([&](BooksTransaction& tx) { tx.writer().insert(table, figure, {1}); }),
              kClosedYearSave);
  }
  // A day-book row, or a consumable, whose moment the insert leaves out.
  EXPECT_EQ(attempt([](BooksTransaction& tx) {
              tx.writer().insert(QStringLiteral("sandoogh"), QStringLiteral("amal,Bestankar_bdehkar"),
                                 {QStringLiteral("a"), 1000000});
            }),
            kClosedYearSave);
  EXPECT_EQ(attempt([](BooksTransaction& tx) {
              const PostingMoment at = tx.check(QStringLiteral("1403/05/01-09:00:00"));
              tx.writer().insert(QStringLiteral("AMasraf"), QStringLiteral("Tarikh,KalaID,tedad"),
                                 {momentValue(at), 7, 1});
            }),
            kClosedYearSave);
  EXPECT_EQ(books(), before);

  // The active year's documents, and an installment of the closed year's
  // invoice settled now.
  EXPECT_EQ(attempt([&](BooksTransaction& tx) {
              TableWriter& w = tx.writer();
              w.update(QStringLiteral("tghest"), {setTo(QStringLiteral("state"), 1)}, {eq(QStringLiteral("Id"), 101)});
              for (const Child& c : children) {
                const QString table = QString::fromLatin1(c.table);
                w.update(table, {setTo(QString::fromLatin1(c.figure), 7)}, {eq(QString::fromLatin1(c.key), c.open)});
                if (QString::fromLatin1(c.link).isEmpty()) continue;
                w.insert(table, QString::fromLatin1(c.link) + QLatin1Char(',') + QString::fromLatin1(c.figure), {c.open, 3});
                w.remove(table, {eq(QString::fromLatin1(c.key), c.open)});
              }
              const PostingMoment at = tx.check(QStringLiteral("1403/05/01-09:00:00"));
              const qint64 receipt = w.insertReturningKey(QStringLiteral("AFish"), QStringLiteral("FNum,tarikhv,saatv"),
                                                          {QStringLiteral("3"), momentValue(at), momentValue(at)},
                                                          QStringLiteral("FID"));
              w.insert(QStringLiteral("AFishDet"), QStringLiteral("FID,ghymat"), {receipt, 40});
              w.insert(QStringLiteral("AMasraf"), QStringLiteral("Tarikh,Saat,KalaID,tedad"),
                       {momentValue(at), momentValue(at), 7, 1});
            }),
            QString());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT state FROM tghest WHERE Id = 101")).toInt(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM AFishDet WHERE ghymat = 40")).toInt(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghymat FROM AFishDet WHERE FDID = 101")).toDouble(), 50);
}

INSTANTIATE_ENGINES(BooksWriterTest);
