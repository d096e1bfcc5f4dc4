#pragma once
// The building units of a project (`uvaheds`): flats, shops or plots the
// land is divided into, each with a name, a mark, a size and a unit of
// measure, kept within the project's planned count (`uprj.vaheds`). A unit
// belongs to a sale invoice while `FID` holds its key and to a purchase
// invoice while `KID` does (unit_invoices.h); only a unit with both 0 is
// deleted here. Every write runs in its own transaction and re-checks what
// it was asked under the transaction.

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "books/postings.h"

class Database;

struct BuildingUnit {
  qint64 vid = 0;  // 0 while new
  qint64 fid = 0;  // the sale invoice, 0 unsold
  qint64 kid = 0;  // the purchase invoice, 0 none
  qint64 pid = 0;
  QString vname;
  QString vmo;  // mark
  double vsize = 0;
  QString vVahed = QStringLiteral("مترمربع");
  QString vtozihat;
  double price = 0;  // per unit of measure, as sold
  double kprice = 0;  // per unit of measure, as bought
  // The stored row as listUnits or readUnit read it: what a change
  // compares with. Empty while new.
  QVariantList asRead;
};

// The project's units ordered by name; with `unsoldOnly` those whose `FID` is 0.
QList<BuildingUnit> listUnits(Database& db, qint64 projectId, bool unsoldOnly = false);
std::optional<BuildingUnit> readUnit(Database& db, qint64 vid);
// The planned count of units (`uprj.vaheds`) and the number stored.
qint64 plannedUnitCount(Database& db, qint64 projectId);
qint64 currentUnitCount(Database& db, qint64 projectId);

// "واحد جديد": refused with "تعداد واحدها از حد مجاز بیشتر خواهد شد" while the
// project has as many units as planned (shown under `caption`).
bool mayAddUnit(Database& db, qint64 projectId, const QString& caption);

// The unit dialog's "اضافه كردن به ليست": a change needs the right to change
// and delete; an empty name asks first (No: nothing saved), a size of 0 or
// less asks, an empty unit of measure is refused; a new unit is refused when
// the planned count is reached (checked again in the transaction); a change
// of a unit another computer changed or deleted since it was read
// (`unit.asRead`) is refused as changed by others. Gives the saved unit's
// key, nothing when refused or declined.
enum class UnitEntryField { None, Name, Size, Measure };
struct UnitSaveResult {
  std::optional<qint64> vid;
  UnitEntryField focus = UnitEntryField::None;  // where the window puts the focus after a refusal
};
UnitSaveResult saveUnit(const PostingContext& ctx, const BuildingUnit& unit, const QString& caption);
// The change's write inside the caller's transaction: the stored unit held
// and compared with `unit.asRead` (ChangedByOthers when gone or changed),
// then its name, mark, size, measure and notes.
void writeUnitChange(Database& db, const BuildingUnit& unit);

// "حذف": the right, a sold unit and a bought unit are refused, the question,
// then the delete of a unit still unlinked. True when deleted.
bool deleteUnit(const PostingContext& ctx, qint64 vid, const QString& caption);

// "تعيين كردن تعداد واحدها": the right; a count below the stored units is
// refused. True when stored.
bool setPlannedUnitCount(const PostingContext& ctx, qint64 projectId, qint64 count, const QString& caption);
