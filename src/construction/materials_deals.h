#pragma once
// Materials deals (`umasaleh` and its lines in `UMsList`): a small invoice of
// building materials between a project and a person, bought, sold or
// returned. The deal and its lines are written only by its settlement (the
// lines after the payment lines, with their column names) and removed by its
// reversal (deal_reversal.h), which deletes the lines of a change as well.

#include <QList>
#include <QString>
#include <optional>

#include "construction/deal_settlement.h"

class Database;

struct MaterialsLine {
  QString mname;
  double s_ize = 0;  // the quantity
  double price = 0;  // per unit
  QString vahed;

  double total() const { return s_ize * price; }
  bool operator==(const MaterialsLine&) const = default;
};

// Adds a line to the list: to the line of the same material, unit and price
// (the first in list order) its quantity is added; any other line is
// appended. Gives the row of the line.
int addMaterialsLine(QList<MaterialsLine>& lines, const MaterialsLine& line);
double materialsTotal(const QList<MaterialsLine>& lines);

struct MaterialsDeal : DealRecord {
  qint64 fakcode = 0;  // 0 while new
  QString kind;  // "خرید", "فروش", "مرجوعی از", "مرجوعی به"
  double faknum = 0;
  QString esm;
  double ghymatkoly = 0;  // the sum of the lines
  QString tozihat;
  QString bakhsh;
  QList<MaterialsLine> lines;

  DealHeader header() const;
};

// The four kinds in the window's order.
QStringList materialsKinds();

// The deal with its lines in their stored order; nothing when there is none.
std::optional<MaterialsDeal> readMaterialsDeal(Database& db, qint64 fakcode);

struct MaterialsDealSave {
  MaterialsDeal deal;  // the stored key and entry date-time count only on a change
  DealPayment payment;
  QString projectName;
  bool change = false;
};

// The settlement's save of a materials deal (settleDeal with this member).
DealSaveResult settleMaterialsDeal(const PostingContext& ctx, const MaterialsDealSave& request,
                                   const QString& caption);
