#pragma once
// Reading the rows of a select into structs: the columns, in the order of the
// select list, into the members named, each converted as its type asks
// (toString, toDouble, toLongLong, toInt, toBool).
//
//   readRow(q, row, &Row::code, &Row::name, &Row::price);
//   QList<Row> rows = readRows<Row>(q, &Row::code, &Row::name, &Row::price);

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <type_traits>

inline void readColumn(const QVariant& v, QString& out) { out = v.toString(); }
inline void readColumn(const QVariant& v, double& out) { out = v.toDouble(); }
inline void readColumn(const QVariant& v, qint64& out) { out = v.toLongLong(); }
inline void readColumn(const QVariant& v, int& out) { out = v.toInt(); }
inline void readColumn(const QVariant& v, bool& out) { out = v.toBool(); }

// Reads the current row's columns from `firstColumn` on into `row`'s members
// (its own or those of a base), in order.
template <typename Row, typename... Members>
void readRowFrom(const QSqlQuery& q, int firstColumn, Row& row, Members... members) {
  static_assert((std::is_member_object_pointer_v<Members> && ...), "members of the row");
  int column = firstColumn;
  (readColumn(q.value(column++), row.*members), ...);
}

// Reads the current row's first columns into `row`'s members, in order.
template <typename Row, typename... Members>
void readRow(const QSqlQuery& q, Row& row, Members... members) {
  readRowFrom(q, 0, row, members...);
}

// Every remaining row of `q`, each read as readRow reads it.
template <typename Row, typename... Members>
QList<Row> readRows(QSqlQuery& q, Members... members) {
  QList<Row> rows;
  while (q.next()) {
    Row r;
    readRow(q, r, members...);
    rows << r;
  }
  return rows;
}
