#include <gtest/gtest.h>

#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

struct ReaderRow {
  qint64 code = 0;
  QString name;
  double price = 0;
  int count = 0;
  bool open = false;
  QVariant raw;
  QString note;
};

}  // namespace

class RowReaderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"),
              {QStringLiteral("کلید"), QStringLiteral("12.5")});
    db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"),
              {QStringLiteral("دوم"), QStringLiteral("3")});
  }
  // The error the reader raised while `read` read every row of `select`,
  // empty when none.
  template <typename Read>
  QString readError(const QString& select, Read read) {
    QSqlQuery q = db().query(select);
    try {
      read(q);
    } catch (const DbError& e) {
      EXPECT_EQ(e.sql(), select);
      return e.text();
    }
    return QString();
  }
};

// Each column into its member as its type asks, a skipped column, a column
// through a conversion of its own and the value as it stands.
TEST_P(RowReaderTest, ReadsEachColumnIntoItsMember) {
  QSqlQuery q = db().query(
      QStringLiteral("SELECT 7, akey, aValue, 'x', 3, 1, NULL, aValue FROM Pref_Mng WHERE akey = ?"),
      {QStringLiteral("کلید")});
  ASSERT_TRUE(q.next());
  using R = ReaderRow;
  ReaderRow r;
  readRow(q, r, &R::code, &R::name, &R::price, kSkipColumn, &R::count, &R::open, &R::raw,
          readWith(&R::note, [](const QVariant& v) { return QStringLiteral("<") + v.toString() + QLatin1Char('>'); }));
  EXPECT_EQ(r.code, 7);
  EXPECT_EQ(r.name, QStringLiteral("کلید"));
  EXPECT_DOUBLE_EQ(r.price, 12.5);
  EXPECT_EQ(r.count, 3);
  EXPECT_TRUE(r.open);
  EXPECT_TRUE(r.raw.isNull());
  EXPECT_EQ(r.note, QStringLiteral("<12.5>"));

  QSqlQuery all = db().query(QStringLiteral("SELECT akey, aValue FROM Pref_Mng ORDER BY aValue"));
  const QList<ReaderRow> rows = readRows<ReaderRow>(all, &R::name, &R::price);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).name, QStringLiteral("کلید"));
  EXPECT_EQ(rows.at(1).name, QStringLiteral("دوم"));
  EXPECT_DOUBLE_EQ(rows.at(1).price, 3);
}

// A select whose columns are not the reader's entries is refused at its first
// row, naming both counts, instead of moving every member after the change:
// a column added in the middle, one taken away, one too many at the end, and
// the same for a row read from a later column and for readRows.
TEST_P(RowReaderTest, RefusesASelectOfAnotherNumberOfColumns) {
  using R = ReaderRow;
  auto three = [](QSqlQuery& q) {
    ReaderRow r;
    while (q.next()) readRow(q, r, &R::name, &R::price, &R::note);
  };
  auto fromSecond = [](QSqlQuery& q) {
    ReaderRow r;
    while (q.next()) readRowFrom(q, 1, r, &R::price, &R::note);
  };
  auto allRows = [](QSqlQuery& q) { readRows<ReaderRow>(q, &R::name, &R::price, &R::note); };
  const QString inMiddle = QStringLiteral("SELECT akey, 'added', aValue, akey FROM Pref_Mng");
  const QString fewer = QStringLiteral("SELECT akey, aValue FROM Pref_Mng");
  const QString atEnd = QStringLiteral("SELECT akey, aValue, akey, aValue FROM Pref_Mng");
  const QString right = QStringLiteral("SELECT akey, aValue, akey FROM Pref_Mng");
  const QString four = QStringLiteral("the select gives 4 columns, its row reader reads 3");
  EXPECT_EQ(readError(inMiddle, three), four);
  EXPECT_EQ(readError(fewer, three), QStringLiteral("the select gives 2 columns, its row reader reads 3"));
  EXPECT_EQ(readError(atEnd, three), four);
  EXPECT_EQ(readError(inMiddle, fromSecond), four);
  EXPECT_EQ(readError(inMiddle, allRows), four);
  EXPECT_EQ(readError(right, three), QString());
  EXPECT_EQ(readError(right, fromSecond), QString());
  EXPECT_EQ(readError(right, allRows), QString());
}

INSTANTIATE_ENGINES(RowReaderTest);
