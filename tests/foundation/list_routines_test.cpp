// The refresh of open lists after a change elsewhere, the notifier that
// tells them, the column-width files of the list windows and the data of rows
// dragged from a list.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <memory>

#include "foundation/change_notifier.h"
#include "foundation/list_routines.h"

namespace {
// The tables a list shows, and what it remembers: a person's statement, the
// persons list, the banks.
struct ListKind {
  QStringList tables;
  RefreshableList::Remember remember;
  bool marksUpdate = false;
};
const ListKind kStatement{{QStringLiteral("ashkhas")}, RefreshableList::Remember::LastRowWhenAppended};
const ListKind kPersons{{QStringLiteral("mashkhas")}, RefreshableList::Remember::Selected};
const ListKind kBanks{{QStringLiteral("bank")}, RefreshableList::Remember::Selected, true};

struct FakeList : RefreshableList {
  FakeList(const ListKind& k, int rows, int selected, bool active)
      : RefreshableList(k.tables, k.remember, k.marksUpdate), rows(rows), selected(selected), active(active) {}
  int listRowCount() const override { return rows; }
  int listSelectedRow() const override { return selected; }
  bool isActiveList() const override { return active; }
  void activateList() override {
    ++reloads;
    lvindex = -1;
  }
  int rows, selected;
  bool active;
  int reloads = 0;
};
}  // namespace

TEST(ListRoutines, RefreshMarksOpenListsOfTheAffectedKinds) {
  FakeList statement(kStatement, 12, -1, false);
  FakeList persons(kPersons, 5, 3, true);
  FakeList banks(kBanks, 2, 1, false);
  int goodsReopened = 0;
  // A shared model: it reads again even with the automatic refresh of lists off.
  auto goodsSearchSet = std::make_unique<ChangeSubscription>(QStringList{QStringLiteral("anbar")},
                                                             [&](const Change&) { ++goodsReopened; });

  setAutoRefreshLists(false);
  ChangeNotifier::announce({{QStringLiteral("mashkhas"), QStringLiteral("ashkhas"), QStringLiteral("anbar")}});
  EXPECT_EQ(goodsReopened, 1);
  EXPECT_EQ(statement.lvindex, -1);
  EXPECT_EQ(persons.reloads, 0);

  setAutoRefreshLists(true);
  ChangeNotifier::announce({{QStringLiteral("mashkhas"), QStringLiteral("ashkhas")}, true});
  EXPECT_EQ(statement.lvindex, 12);  // the last row, selected after its next activation
  EXPECT_EQ(persons.reloads, 1);  // the active one reloads at once
  EXPECT_EQ(persons.lvindex, -1);
  EXPECT_EQ(banks.lvindex, -1);
  EXPECT_FALSE(banks.update);
  ChangeNotifier::announce({{QStringLiteral("bank")}});
  EXPECT_EQ(banks.lvindex, RefreshableList::kKeepSelectedRecords);  // the records selected, found again
  EXPECT_TRUE(banks.update);
  goodsSearchSet.reset();

  EXPECT_EQ(clampListIndex(50, 10), 9);
  EXPECT_EQ(clampListIndex(-3, 10), 0);
  EXPECT_EQ(clampListIndex(0, 0), -1);
}

// A list read anew selects the same records by their keys, wherever their
// rows now stand; a record gone is selected no more, a row without a key is
// never found again, and rows of one key keep their order among themselves.
// When every record chosen is gone, the row now at the current one's place:
// the record that followed it, else its number clamped to the list.
namespace {
QStandardItemModel* keyedList(const QStringList& keys, QObject* parent) {
  auto* model = new QStandardItemModel(0, 2, parent);
  for (const QString& key : keys) {
    auto* first = new QStandardItem(key);
    if (!key.startsWith(QLatin1Char('-'))) first->setData(key, kListRowKeyRole);
    model->appendRow({first, new QStandardItem(key)});
  }
  return model;
}
}  // namespace

TEST(ListRoutines, RecordsAreFoundAgainByTheirKeysAfterTheListIsReadAnew) {
  QObject owner;
  struct Case {
    const char* name;
    QStringList before;
    QList<int> selected;
    int current;
    QStringList after;
    QList<int> expected;  // the current record's row first
  };
  const QList<Case> cases = {
      {"sorted_anew", {"a", "b", "c", "d"}, {1}, 1, {"a", "c", "d", "b"}, {3}},
      {"one_ahead_removed", {"a", "b", "c"}, {2}, 2, {"b", "c"}, {1}},
      {"gone_selects_the_row_now_at_its_place", {"a", "b", "c"}, {1}, 1, {"a", "c"}, {1}},
      {"last_gone_selects_the_new_last", {"a", "b", "c"}, {2}, 2, {"a", "b"}, {1}},
      {"block_gone_selects_the_row_after_it", {"a", "b", "c", "d", "e"}, {1, 2, 3}, 3, {"a", "e"}, {1}},
      {"block_current_first", {"a", "b", "c", "d", "e"}, {1, 2, 3}, 1, {"a", "e"}, {1}},
      {"block_at_the_end", {"a", "b", "c", "d"}, {2, 3}, 2, {"a", "b"}, {1}},
      {"follower_moved", {"a", "b", "c", "d"}, {1}, 1, {"c", "a", "d"}, {0}},
      {"follower_gone_too", {"a", "b", "c", "d"}, {1}, 1, {"a", "d"}, {1}},
      {"follower_without_key", {"a", "b", "-1", "c"}, {1}, 1, {"a", "-1", "c"}, {2}},
      {"all_gone", {"a", "b"}, {0, 1}, 0, {}, {}},
      {"some_left_nothing_added", {"a", "b", "c", "d"}, {1, 2}, 1, {"a", "c", "d"}, {1}},
      {"several_current_first", {"a", "b", "c", "d"}, {0, 2, 3}, 2, {"d", "c", "x", "a"}, {1, 0, 3}},
      {"some_gone", {"a", "b", "c", "d"}, {0, 1, 3}, 0, {"b", "d"}, {0, 1}},
      {"same_key_by_order", {"a", "k", "b", "k"}, {3}, 3, {"k", "k", "b"}, {1}},
      {"no_key_never_found", {"a", "-1", "b"}, {1}, 1, {"a", "-1", "b"}, {}},
      {"nothing_selected", {"a", "b"}, {}, -1, {"b", "a"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStandardItemModel* before = keyedList(c.before, &owner);
    const ListRecords records = listRecordsOf(*before, c.selected, c.current);
    EXPECT_EQ(rowsOfListRecords(*keyedList(c.after, &owner), records), c.expected);
  }
}

TEST(ListRoutines, WidthFilesKeepOtherRecordsAndPadWithZero) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lvsizes.sad"));
  ASSERT_TRUE(writeWidthFile(path, 0, {10, 20, 30}, true));
  ASSERT_TRUE(writeWidthFile(path, 5, {7, 8}, false));
  QList<int> w;
  ASSERT_TRUE(readWidthFile(path, 0, 3, &w));
  EXPECT_EQ(w, (QList<int>{10, 20, 30}));
  ASSERT_TRUE(readWidthFile(path, 5, 4, &w));
  EXPECT_EQ(w, (QList<int>{7, 8, 0, 0}));
  EXPECT_FALSE(readWidthFile(dir.filePath(QStringLiteral("none")), 0, 1, &w));
}

// Rows dragged from a list carry the list and its row numbers (each once, in
// order, whatever cells of them were dragged); only that list's own drop is
// known as such, never another list's, another process's or other data.
TEST(ListRoutines, DraggedRowsCarryTheirListAndRowsOnly) {
  QStandardItemModel list(5, 3);
  QStandardItemModel other(5, 3);
  const QModelIndexList cells = {list.index(3, 0), list.index(1, 2), list.index(3, 1), list.index(1, 0)};
  const std::unique_ptr<QMimeData> data(listRowsMimeData(&list, cells));
  EXPECT_EQ(data->formats(), listRowsMimeTypes());
  EXPECT_EQ(listRowsOfDrop(data.get()), (QList<int>{1, 3}));
  EXPECT_TRUE(isListRowsDrop(data.get(), &list));
  EXPECT_FALSE(isListRowsDrop(data.get(), &other));
  EXPECT_FALSE(isListRowsDrop(data.get(), nullptr));
  // The same bytes from another process.
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << qint64(QCoreApplication::applicationPid() + 1) << quint64(reinterpret_cast<quintptr>(&list)) << QList<int>{1};
  QMimeData foreign;
  foreign.setData(listRowsMimeTypes().first(), bytes);
  EXPECT_FALSE(isListRowsDrop(&foreign, &list));
  QMimeData text;
  text.setText(QStringLiteral("1"));
  EXPECT_FALSE(isListRowsDrop(&text, &list));
  QMimeData broken;
  broken.setData(listRowsMimeTypes().first(), QByteArray("\x01", 1));
  EXPECT_FALSE(isListRowsDrop(&broken, &list));
  EXPECT_TRUE(listRowsOfDrop(&broken).isEmpty());
}
