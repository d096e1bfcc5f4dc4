#pragma once
// The project's expense list ("ليست هزينه ها") and materials list ("ليست
// مصالح"): their filter and order choices (kept by the list's own dialog
// while the list is open), their bound selects, the totals of the chosen
// rows by unit of measure. Their rows are deleted as the hub's are
// (deleteProjectDeal), a transfer row with both rows of its pair.
//
// The materials list joins the lines of the project's materials deals and
// the transfers that leave the project with UNION ALL, so lines alike in
// every column are all listed; a transfer row carries its pair direction
// (1 or -1) in a number column of its own, which tells it from a deal row.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "construction/project_hub.h"

class Database;

// The choices of both lists' dialogs: besides the order and the dates, the
// name (the expense's or the material's), the section, the person and the
// kind, each with the box that turns it on.
struct ProjectListFilter : ProjectListDates {
  bool nameOn = false;
  QString name;
  bool sectionOn = false;
  QString section;
  bool personOn = false;
  QString person;
  bool kindOn = false;
  QString kind;
};

// ---- the expense list

struct ExpenseListFilter : ProjectListFilter {
  enum Order { Name = 0, EntryDate, DocumentDate, Number, Section, Person, Kind, Unit };
  ExpenseListFilter() { kind = QStringLiteral("پرداختی"); }
};

struct ProjectExpenseRow {
  qint64 scode = 0;
  QString name;
  QString pardar;
  QString esm;
  QString tarikh;
  QString tarikhv;
  double num = 0;
  QString vahed;
  double price = 0;
  double size = 0;
  QString tozihat;
  QString bakhsh;
  double total() const { return size * price; }
};

QList<ProjectExpenseRow> loadProjectExpenses(Database& db, qint64 projectId, const ExpenseListFilter& filter);

// ---- the materials list

// The name is the material's; the person matches deal rows by their person,
// transfer rows by the other project.
struct MaterialsListFilter : ProjectListFilter {
  enum Order { MaterialName = 0, EntryDate, DocumentDate, Number, Section, Person, Kind, Unit };
  MaterialsListFilter() { kind = QStringLiteral("خرید"); }
};

struct ProjectMaterialsRow {
  qint64 key = 0;  // the deal's `fakcode`, a transfer's `tid`
  qint64 pid = 0;
  QString kind;
  double faknum = 0;  // 0 for a transfer
  QString esm;  // the person, or the other project of a transfer
  QString tarikh;
  QString tarikhv;
  QString bakhsh;
  QString mname;
  double size = 0;
  double price = 0;
  QString vahed;
  QString tozihat;
  int direction = 0;  // a transfer's pair direction (1 or -1); 0 for a deal line
  bool transfer() const { return direction != 0; }
  double total() const { return size * price; }
};

QList<ProjectMaterialsRow> loadProjectMaterials(Database& db, qint64 projectId, const MaterialsListFilter& filter);

// ---- totals by unit

// The sum of the chosen rows and their quantities by unit ("بدون واحد" for
// an empty one), in order of first appearance; quantities of different units
// are never added together.
struct UnitTotals {
  double total = 0;
  QList<QPair<QString, double>> units;
  void add(double amount, const QString& unit, double quantity);
};
// "مجموع مبالغ: " + the total + the currency word, a rule, then each unit
// with its quantity, every line ended by `separator`.
QString unitTotalsText(const UnitTotals& totals, const QString& currencyWord, const QString& separator);
