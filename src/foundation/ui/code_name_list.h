#pragma once
// The list of a window of named codes (the groups, the expense types): four
// columns — the code again as column 0's hidden data, the code, the name, the
// row's number — several rows chosen at once, nothing edited in place; the
// name column takes the room and shows every name whole.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class QTreeWidget;
class QWidget;

QTreeWidget* makeCodeNameList(QWidget* parent);
// The rows afresh, numbered from 1, the first one current.
void fillCodeNameList(QTreeWidget* list, const QList<std::pair<qint64, QString>>& rows);
template <class Row>
void fillCodeNameList(QTreeWidget* list, const QList<Row>& rows) {
  QList<std::pair<qint64, QString>> pairs;
  for (const Row& r : rows) pairs.append({r.code, r.name});
  fillCodeNameList(list, pairs);
}

// The names listed, in order.
QStringList listedNames(const QTreeWidget* list);
// Selects the rows with these names, and only those.
void selectNames(QTreeWidget* list, const QStringList& names);
// The selected rows' codes and names, in list order.
QList<std::pair<qint64, QString>> selectedCodes(const QTreeWidget* list);
template <class Row>
QList<Row> selectedCodeRows(const QTreeWidget* list) {
  QList<Row> rows;
  for (const auto& [code, name] : selectedCodes(list)) rows.append({code, name});
  return rows;
}
