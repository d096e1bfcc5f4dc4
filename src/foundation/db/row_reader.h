#pragma once
// Reading the rows of a select into structs: the columns, in the order of the
// select list, into the members named, each converted as its type asks
// (toString, toDouble, toLongLong, toInt, toBool, or the value as it stands).
//
//   readRow(q, row, &Row::code, &Row::name, &Row::price);
//   QList<Row> rows = readRows<Row>(q, &Row::code, &Row::name, &Row::price);
//
// One entry per column of the select, no more and no fewer: at the first row
// the reader compares the select's columns with the entries it was given and
// raises a DbError naming both counts and the select when they differ, so a
// column added to a select without its member fails at once instead of moving
// every member after it by one. A column the row does not keep (one the select
// needs to order a union by, one read apart) is named `kSkipColumn`; a column
// that needs its own conversion is `readWith(&Row::member, convert)`, where
// `convert` takes the column's QVariant and gives the member's value.

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <type_traits>
#include <utility>

#include "foundation/db/database.h"

inline void readColumn(const QVariant& v, QString& out) { out = v.toString(); }
inline void readColumn(const QVariant& v, double& out) { out = v.toDouble(); }
inline void readColumn(const QVariant& v, qint64& out) { out = v.toLongLong(); }
inline void readColumn(const QVariant& v, int& out) { out = v.toInt(); }
inline void readColumn(const QVariant& v, bool& out) { out = v.toBool(); }
inline void readColumn(const QVariant& v, QVariant& out) { out = v; }

// A column of the select that the row does not keep.
struct SkipColumn {};
inline constexpr SkipColumn kSkipColumn{};

// A member read through a conversion of its own.
template <typename Member, typename Convert>
struct ConvertedColumn {
  Member member;
  Convert convert;
};
template <typename Member, typename Convert>
ConvertedColumn<Member, Convert> readWith(Member member, Convert convert) {
  static_assert(std::is_member_object_pointer_v<Member>, "a member of the row");
  return {member, std::move(convert)};
}

namespace rowreader {

template <typename T>
struct IsConverted : std::false_type {};
template <typename Member, typename Convert>
struct IsConverted<ConvertedColumn<Member, Convert>> : std::true_type {};

template <typename Column>
constexpr bool isColumn =
    std::is_member_object_pointer_v<Column> || std::is_same_v<Column, SkipColumn> || IsConverted<Column>::value;

template <typename Row, typename Column>
inline void readInto(const QSqlQuery& q, int column, Row& row, const Column& c) {
  if constexpr (std::is_same_v<Column, SkipColumn>) {
    (void)q, (void)column, (void)row, (void)c;
  } else if constexpr (IsConverted<Column>::value) {
    row.*(c.member) = c.convert(q.value(column));
  } else {
    readColumn(q.value(column), row.*c);
  }
}

// Raises the DbError of a select whose columns are not `expected`.
void checkColumnCount(const QSqlQuery& q, int expected);

}  // namespace rowreader

// Reads the current row's columns from `firstColumn` to its last into `row`'s
// members (its own or those of a base), in order.
template <typename Row, typename... Columns>
void readRowFrom(const QSqlQuery& q, int firstColumn, Row& row, const Columns&... columns) {
  static_assert((rowreader::isColumn<Columns> && ...), "members of the row, kSkipColumn or readWith(...)");
  if (q.at() == 0) rowreader::checkColumnCount(q, firstColumn + static_cast<int>(sizeof...(Columns)));
  int column = firstColumn;
  (rowreader::readInto(q, column++, row, columns), ...);
}

// Reads the current row's columns into `row`'s members, in order.
template <typename Row, typename... Columns>
void readRow(const QSqlQuery& q, Row& row, const Columns&... columns) {
  readRowFrom(q, 0, row, columns...);
}

// Every remaining row of `q`, each read as readRow reads it.
template <typename Row, typename... Columns>
QList<Row> readRows(QSqlQuery& q, const Columns&... columns) {
  QList<Row> rows;
  while (q.next()) {
    Row r;
    readRow(q, r, columns...);
    rows << r;
  }
  return rows;
}
