/*
 * Builds, fills and reads a flat list of codes and names. Each code is written twice: as text to
 * be seen in column 1 and as a number under UserRole in hidden column 0, from which selectedCodes
 * reads it back without parsing text.
 */
#include "foundation/ui/code_name_list.h"

#include <QTreeWidget>

#include "foundation/ui/name_column.h"

namespace {

constexpr int kNameColumn = 2;

}  // namespace

QTreeWidget* makeCodeNameList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setColumnCount(4);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setRootIsDecorated(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setColumnHidden(0, true);
  // The code and the row's number as wide as they are, the names whole.
  keepNamesWhole(list, kNameColumn, NameRoom::TheRest);
  return list;
}

void fillCodeNameList(QTreeWidget* list, const QList<std::pair<qint64, QString>>& rows) {
  list->clear();
  int row = 0;
  // Rows (7, A) and (9, B) show as 7, A, 1 and 9, B, 2.
  for (const auto& [code, name] : rows) {
    auto* item = new QTreeWidgetItem(list, {QString(), QString::number(code), name, QString::number(++row)});
    item->setData(0, Qt::UserRole, code);
  }
  // An empty list is left with no current row.
  if (list->topLevelItemCount() > 0) list->setCurrentItem(list->topLevelItem(0));
}

QStringList listedNames(const QTreeWidget* list) {
  QStringList names;
  for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(kNameColumn);
  return names;
}

void selectNames(QTreeWidget* list, const QStringList& names) {
  list->clearSelection();
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    // Matches by exact name, so rows sharing a name are all selected, and a name not listed is
    // passed over.
    item->setSelected(names.contains(item->text(kNameColumn)));
  }
}

QList<std::pair<qint64, QString>> selectedCodes(const QTreeWidget* list) {
  QList<std::pair<qint64, QString>> rows;
  // Walks the rows instead of asking for selectedItems, whose order is not promised to be the
  // list's.
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    if (item->isSelected()) rows.append({item->data(0, Qt::UserRole).toLongLong(), item->text(kNameColumn)});
  }
  return rows;
}
