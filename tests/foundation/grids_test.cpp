// Logic of the grids and filter dialogs: search filters over a grid's rows,
// WHERE clauses with placeholders, sums and stored column sets.

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTemporaryDir>

#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/grid_utils.h"

namespace {

// Name, group (text), code (number), price (number).
QStandardItemModel* goodsModel(QObject* parent) {
  // The parent owns the model, so a test frees it by letting its owner object go out of scope.
  auto* m = new QStandardItemModel(0, 4, parent);
  auto add = [&](const QString& name, const QString& group, int code, double price) {
    QList<QStandardItem*> row;
    for (const QVariant& v : {QVariant(name), QVariant(group), QVariant(code), QVariant(price)}) {
      auto* item = new QStandardItem;
      // Setting the QVariant through the edit role keeps its type. Code and price stay numbers in
      // the model, which the number cases below depend on; as strings they would be matched as
      // text.
      item->setData(v, Qt::EditRole);
      row << item;
    }
    m->appendRow(row);
  };
  add(QStringLiteral("پیچ 12 در 34"), QStringLiteral("ابزار"), 1, 500);
  // The name holds 12 but not 34, while the group holds the whole text "12 34". A search for that
  // text on the name can reach this row only through the group column.
  add(QStringLiteral("مهره 12"), QStringLiteral("ابزار 12 34"), 2, 123);
  add(QStringLiteral("O'Reilly 123"), QStringLiteral("کتاب"), 123, 90);
  // The price has ten digits and equals the text of the ten_digits_skip_numbers case, which still
  // expects no row.
  add(QStringLiteral("کابل"), QStringLiteral("برق"), 4, 1234567890);
  return m;
}

// Reads through the proxy's own indexes, so the list holds just the rows let through, in the order
// shown.
QStringList visibleNames(const QSortFilterProxyModel& f) {
  QStringList out;
  for (int r = 0; r < f.rowCount(); ++r) out << f.data(f.index(r, 0)).toString();
  return out;
}

struct FilterCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  int mode;  // 0 search on the name, 1 all columns, 2 words in the name, 3 equals the code
  QString text;
  QStringList expected;
};

class GridFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(GridFilterTest, ShowsTheMatchingRows) {
  const FilterCase& c = GetParam();
  QObject owner;
  // Declared after the owner and so destroyed before it: the source model outlives the proxy that
  // points to it.
  GridSearchFilter f;
  f.setSourceModel(goodsModel(&owner));
  switch (c.mode) {
    case 0:
      f.filterGridSearch(c.text, 0);
      break;
    case 1:
      f.filterGridAllColumns(c.text);
      break;
    case 2:
      f.filterGridWords(c.text, 0);
      break;
    // Mode 3 lands here and compares with column 2, the code.
    default:
      f.filterGridEquals(c.text, 2);
  }
  EXPECT_EQ(visibleNames(f), c.expected);
}

// These four must equal the names in goodsModel letter by letter, since the cases compare them
// with the texts of column 0.
const QString kScrew = QStringLiteral("پیچ 12 در 34");
const QString kNut = QStringLiteral("مهره 12");
const QString kBook = QStringLiteral("O'Reilly 123");
const QString kCable = QStringLiteral("کابل");

// For "123", kNut is found by its price of 123 and kBook by its name. "o'rei" finds "O'Reilly
// 123", so case is ignored and the quote is plain text. In the equals mode "12a" is no number, and
// the filter is dropped instead of hiding each row.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridFilterTest,
    ::testing::Values(
        // Both words in the name, or the whole text in another text column.
        FilterCase{"words_or_other_text", 0, QStringLiteral("12 34"), {kScrew, kNut}},
        // Digits: the name, other text columns, or a number column equal to it.
        FilterCase{"digits_match_numbers", 0, QStringLiteral("123"), {kNut, kBook}},
        FilterCase{"ten_digits_skip_numbers", 1, QStringLiteral("1234567890"), {}},
        FilterCase{"persian_digits", 0, QStringLiteral("۱۲۳"), {kNut, kBook}},
        FilterCase{"quote_literal", 1, QStringLiteral("o'rei"), {kBook}},
        FilterCase{"empty_shows_all", 1, QString(), {kScrew, kNut, kBook, kCable}},
        FilterCase{"words_in_any_order", 2, QStringLiteral("34  پیچ"), {kScrew}},
        FilterCase{"equals_number", 3, QStringLiteral("123"), {kBook}},
        FilterCase{"equals_not_digits_shows_all", 3, QStringLiteral("12a"), {kScrew, kNut, kBook, kCable}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlFilter, BuildsPlaceholdersAndValues) {
  SqlFilter f(QStringLiteral("select * from faktor01"));
  // The first condition brings "where" and the later ones "and". Each value is added in the order
  // of its question mark, and binding relies on that order.
  f.appendWhereEquals(QStringLiteral("kind"), QStringLiteral("فروش"));
  f.appendWhereBetween(QStringLiteral("faktor01.tarikh"), QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"));
  // The first item opens "in (?" and the second adds ",?". closeInList has to come before the next
  // condition, which would otherwise land inside the brackets.
  f.appendInListItem(QStringLiteral("taxStatus"), 1);
  f.appendInListItem(QStringLiteral("taxStatus"), 4);
  f.closeInList();
  // The percent sign typed by the user is escaped to match itself, while the outer two are
  // wildcards: 50% becomes %50\%%.
  f.appendWhereContains(QStringLiteral("esmcode"), QStringLiteral("50%"));
  EXPECT_EQ(f.sql(), QStringLiteral("select * from faktor01 where kind=? and faktor01.tarikh>=? and faktor01.tarikh<=? "
                                    "and taxStatus in (?,?) and esmcode LIKE ? ESCAPE '\\'"));
  EXPECT_EQ(f.values(), (QVariantList{QStringLiteral("فروش"), QStringLiteral("1403/01/01"), QStringLiteral("1403/12/29"), 1, 4,
                                      QStringLiteral("%50\\%%")}));
  // A column name goes into the SQL text itself and cannot be a placeholder, so one that holds
  // more than a name is refused with an exception.
  EXPECT_THROW(f.appendWhereEquals(QStringLiteral("kind=kind or 1=1"), 1), AppError);
  // The cut starts at "order by", so the blank before it stays.
  EXPECT_EQ(removeOrderBy(QStringLiteral("select * from anbar order by kala")), QStringLiteral("select * from anbar "));
  EXPECT_EQ(removeOrderBy(QStringLiteral("select 1")), QStringLiteral("select 1"));
}

TEST(GridUtils, SumsGroupsWidthsAndStacks) {
  QObject owner;
  QStandardItemModel* m = goodsModel(&owner);
  EXPECT_DOUBLE_EQ(sumModelColumn(*m, 3), 500 + 123 + 90 + 1234567890.0);
  // Only the third row has this group: its 90 goes to matching and the other three prices to
  // others. With the flag false, as in the next call, both sums stay 0.
  const SplitSums split = sumGridRowsSplit(*m, 3, 1, QStringLiteral("کتاب"), true, {});
  EXPECT_DOUBLE_EQ(split.matching, 90);
  EXPECT_DOUBLE_EQ(split.others, 500 + 123 + 1234567890.0);
  const SplitSums none = sumGridRowsSplit(*m, 3, 1, QStringLiteral("کتاب"), false, {});
  EXPECT_DOUBLE_EQ(none.matching + none.others, 0);
  EXPECT_DOUBLE_EQ(cellAmount(QStringLiteral("۱,۲۵۰")), 1250);

  // Only the middle width grows here, from 50 to 101; the narrow 6 and the wide 150 come back
  // unchanged.
  EXPECT_EQ(widenedColumnWidth(6), 6);
  EXPECT_EQ(widenedColumnWidth(50), 101);
  EXPECT_EQ(widenedColumnWidth(150), 150);

  // The hidden box takes no room: the first stands at 10, the third at 10 + 20 = 30, and the
  // result is 10 + 20 + 40 + 39 = 109. With no box visible the start and the 39 remain, 49.
  QList<StackedBox> boxes{{true, 20, 0}, {false, 30, 0}, {true, 40, 0}};
  EXPECT_EQ(stackVisibleMemos(boxes, 10), 10 + 20 + 40 + 39);
  EXPECT_EQ(boxes[2].top, 30);
  QList<StackedBox> hidden{{false, 20, 0}};
  EXPECT_EQ(stackVisibleMemos(hidden, 10), 49);

  QStandardItemModel target;
  copyDataSet(target, *m);
  EXPECT_EQ(target.rowCount(), 4);
  EXPECT_EQ(target.data(target.index(2, 0)).toString(), kBook);
  // A copy replaces what the target held, so an empty source leaves no rows behind.
  copyDataSet(target, QStandardItemModel());
  EXPECT_EQ(target.rowCount(), 0);
}

TEST(GridUtils, ColumnSetsSurviveAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("goods.siz"));
  // A file not there yet gives an empty list and no error.
  EXPECT_TRUE(loadGridColumns(path).isEmpty());
  const QList<GridColumn> cols{{QStringLiteral("kala"), QStringLiteral("نام کالا"), 180, true},
                               {QStringLiteral("tedad"), QStringLiteral("تعداد"), 60, false}};
  ASSERT_TRUE(saveGridColumns(path, cols));
  EXPECT_EQ(loadGridColumns(path), cols);
}

}  // namespace
