/*
 * Reads a project's expenses and its materials lines under the ticked filter boxes, and adds up
 * amounts and quantities by unit for a totals text. Both loaders start from a fixed select with
 * the project bound, then hand their own column names to one shared routine, which appends a
 * condition and its values for each ticked box. Column names and orders come from fixed lists
 * here, while what the filter holds is bound. Totals are gathered by repeated add() calls and
 * turned into text afterwards.
 */
#include "construction/project_lists.h"

#include <QSqlQuery>

#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/text/values.h"

namespace {

// A range on `column`; an entry date-time range takes the whole upper day.
void appendListRange(QString& sql, QVariantList& values, const QString& column, const QString& from, const QString& to,
                     bool wholeDay) {
  sql += QStringLiteral(" AND ") + column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
  // Entries made during the last day carry a time and sort after the bare date, so the upper bound
  // gets the day's last second; document dates are compared as they are.
  values << from << (wholeDay ? to + QStringLiteral("-23:59:59") : to);
}

void appendListEquals(QString& sql, QVariantList& values, const QString& column, const QString& value) {
  sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
  values << value;
}

// The columns a list's boxes compare, in the boxes' order.
struct ListColumns {
  QString entry, document, name, section, person, kind;
};

// The conditions of the ticked boxes, every value bound.
void appendListConditions(QString& sql, QVariantList& values, const ProjectListFilter& f, const ListColumns& c) {
  // Each call adds its placeholders and their values together, so the two stay in step whichever
  // boxes are ticked.
  if (f.entryRange) appendListRange(sql, values, c.entry, f.entryFrom, f.entryTo, true);
  if (f.documentRange) appendListRange(sql, values, c.document, f.documentFrom, f.documentTo, false);
  if (f.nameOn) appendListEquals(sql, values, c.name, f.name);
  if (f.sectionOn) appendListEquals(sql, values, c.section, f.section);
  if (f.personOn) appendListEquals(sql, values, c.person, f.person);
  if (f.kindOn) appendListEquals(sql, values, c.kind, f.kind);
}

QString listDirection(bool ascending) { return ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"); }

}  // namespace

QList<ProjectExpenseRow> loadProjectExpenses(Database& db, qint64 projectId, const ExpenseListFilter& f) {
  QString sql = QStringLiteral(
      "SELECT scode, name, pardar, esm, tarikh, tarikhv, num, vahed, price, s_ize, tozihat, bakhsh FROM uhazineh "
      "WHERE pid = ?");
  QVariantList values{projectId};
  appendListConditions(sql, values, f,
                       {QStringLiteral("tarikhv"), QStringLiteral("tarikh"), QStringLiteral("name"),
                        QStringLiteral("bakhsh"), QStringLiteral("esm"), QStringLiteral("pardar")});
  // Indexed by the filter's order; a value out of range sorts by name.
  static const char* const orders[] = {"name", "tarikhv", "tarikh", "num", "bakhsh", "esm", "pardar", "vahed"};
  const int o = f.order >= 0 && f.order < 8 ? f.order : 0;
  sql += QStringLiteral(" ORDER BY ") + QLatin1String(orders[o]) + listDirection(f.ascending) +
         QStringLiteral(", scode");
  using R = ProjectExpenseRow;
  QSqlQuery q = db.query(sql, values);
  // The members stand in the order of the twelve selected columns, so a change to one list needs
  // the same change to the other.
  return readRows<R>(q, &R::scode, &R::name, &R::pardar, &R::esm, &R::tarikh, &R::tarikhv, &R::num, &R::vahed,
                     &R::price, &R::size, &R::tozihat, &R::bakhsh);
}

QList<ProjectMaterialsRow> loadProjectMaterials(Database& db, qint64 projectId, const MaterialsListFilter& f) {
  // The deals' lines, then the transfers leaving the project, each with the
  // same conditions on its own columns.
  struct Part {
    QString select;
    ListColumns columns;
  };
  // The inner join gives one row per line of a deal: three lines give three rows with the same
  // key, and a deal without lines gives none. Transfers fill the number with 0 and the note with
  // '' so that both selects keep the same 14 positions.
  const Part parts[] = {
      {QStringLiteral("SELECT umasaleh.fakcode, umasaleh.pid, umasaleh.kind, umasaleh.faknum, umasaleh.esm, "
                      "umasaleh.tarikh, umasaleh.tarikhv, umasaleh.bakhsh, UMsList.mname, UMsList.s_ize, "
                      "UMsList.price, UMsList.vahed, umasaleh.tozihat, 0 AS rid FROM umasaleh INNER JOIN UMsList ON "
                      "umasaleh.fakcode = UMsList.fcode WHERE umasaleh.pid = ?"),
       {QStringLiteral("umasaleh.tarikhv"), QStringLiteral("umasaleh.tarikh"), QStringLiteral("UMsList.mname"),
        QStringLiteral("umasaleh.bakhsh"), QStringLiteral("umasaleh.esm"), QStringLiteral("umasaleh.kind")}},
      {QStringLiteral("SELECT TID, fPID, kind, 0, toname, tarikh, tarikhv, bakhsh, mname, tsize, tprice, tvahed, '', "
                      "rid FROM utrans WHERE fPID = ?"),
       {QStringLiteral("tarikhv"), QStringLiteral("tarikh"), QStringLiteral("mname"), QStringLiteral("bakhsh"),
        QStringLiteral("toname"), QStringLiteral("kind")}},
  };
  QStringList selects;
  QVariantList values;
  for (const Part& p : parts) {
    QString sql = p.select;
    // Each select opens with its own project placeholder, so the project is added once per part,
    // ahead of that part's conditions.
    values << projectId;
    appendListConditions(sql, values, f, p.columns);
    selects << sql;
  }
  // By position in the select list.
  static const char* const orders[] = {"9", "7", "6", "4", "8", "5", "3", "12"};
  const int o = f.order >= 0 && f.order < 8 ? f.order : 0;
  // Ties are settled by the key and then by `rid`, which is 0 for a deal's line, because a deal
  // and a transfer can share a key.
  const QString sql = selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") +
                      QLatin1String(orders[o]) + listDirection(f.ascending) + QStringLiteral(", 1, 14");
  using R = ProjectMaterialsRow;
  QSqlQuery q = db.query(sql, values);
  return readRows<R>(q, &R::key, &R::pid, &R::kind, &R::faknum, &R::esm, &R::tarikh, &R::tarikhv, &R::bakhsh,
                     &R::mname, &R::size, &R::price, &R::vahed, &R::tozihat, &R::direction);
}

void UnitTotals::add(double amount, const QString& unit, double quantity) {
  total += amount;
  // Quantities without a unit are gathered under one label of their own instead of a blank name.
  const QString name = unit.isEmpty() ? QStringLiteral("بدون واحد") : unit;
  // Units match by exact text and keep the order they first came in. Adding 100 for 2 of a unit
  // and then 50 for 3 of the same one gives a total of 150 and a single entry of 5.
  for (auto& u : units)
    if (u.first == name) {
      u.second += quantity;
      return;
    }
  units << qMakePair(name, quantity);
}

QString unitTotalsText(const UnitTotals& totals, const QString& currencyWord, const QString& separator) {
  QString text = QStringLiteral("مجموع مبالغ: ") + formatAmount(totals.total) + currencyWord + separator +
                 QStringLiteral("ــــــــــ") + separator;
  // The separator follows every unit, the last one included, so the text ends with it.
  for (const auto& [unit, quantity] : totals.units)
    text += unit + QStringLiteral(" ..... ") + shortestDecimal(quantity) + separator;
  return text;
}
