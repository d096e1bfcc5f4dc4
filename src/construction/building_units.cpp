/*
 * Reads and writes the rows of `uvaheds` and stores the planned count in `uprj`. One column list
 * and one row mapping serve both readers, and writeUnitChange selects the same columns again to
 * compare them with the values a reader kept. Adding, changing and deleting go through refusals
 * and questions first and then enforce the deciding condition inside the transaction, since the
 * data can change while a question is open. An AppError raised in there is shown under the caption
 * and ends in an empty or false result. Listeners hear of a write only after its commit.
 */
#include "construction/building_units.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "construction/construction_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace ct = constructiontext;

namespace {

// The order matters twice: readUnitRow fills its members by position, and `asRead` is compared
// with a new SELECT of this same list. A column added here needs its member at the same place
// there.
const char* const kUnitColumns = "VID, FID, KID, PID, Vname, Vmo, Vsize, V_Vahed, VTozihat, Price, kprice";

BuildingUnit readUnitRow(const QSqlQuery& q) {
  using U = BuildingUnit;
  U u;
  readRow(q, u, &U::vid, &U::fid, &U::kid, &U::pid, &U::vname, &U::vmo, &U::vsize, &U::vVahed, &U::vtozihat, &U::price,
          &U::kprice);
  // Keeps all eleven columns, also those a change never writes. A sale that set `FID` and `Price`
  // after the read therefore makes a later writeUnitChange refuse.
  u.asRead = rowValues(q);
  return u;
}

// Names both tables whichever one was written. Call it after the commit, so that whoever reads
// again finds the stored rows.
void announceUnits() { ChangeNotifier::announce({{QStringLiteral("uvaheds"), QStringLiteral("uprj")}, false}); }

}  // namespace

QList<BuildingUnit> listUnits(Database& db, qint64 projectId, bool unsoldOnly) {
  QString sql = QStringLiteral("SELECT ") + QLatin1String(kUnitColumns) + QStringLiteral(" FROM uvaheds WHERE PID = ?");
  // Looks at the sale link alone: a unit with a purchase invoice in `KID` and `FID` 0 is still
  // listed.
  if (unsoldOnly) sql += QStringLiteral(" AND FID = 0");
  // Names may repeat or be empty, so the key settles the order of equal names.
  sql += QStringLiteral(" ORDER BY Vname, VID");
  QList<BuildingUnit> out;
  QSqlQuery q = db.query(sql, {projectId});
  while (q.next()) out << readUnitRow(q);
  return out;
}

std::optional<BuildingUnit> readUnit(Database& db, qint64 vid) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + QLatin1String(kUnitColumns) +
                             QStringLiteral(" FROM uvaheds WHERE VID = ?"),
                         {vid});
  if (!q.next()) return std::nullopt;
  return readUnitRow(q);
}

qint64 plannedUnitCount(Database& db, qint64 projectId) {
  return db.scalar(QStringLiteral("SELECT coalesce(vaheds, 0) FROM uprj WHERE ProID = ?"), {projectId}).toLongLong();
}

// Counts sold and bought units too, as they also use up the planned count.
qint64 currentUnitCount(Database& db, qint64 projectId) {
  return db.scalar(QStringLiteral("SELECT count(VID) FROM uvaheds WHERE PID = ?"), {projectId}).toLongLong();
}

bool mayAddUnit(Database& db, qint64 projectId, const QString& caption) {
  // With 5 planned, 4 stored units let another one in and 5 do not. Nothing is held here, so
  // saveUnit counts again before it inserts.
  if (plannedUnitCount(db, projectId) > currentUnitCount(db, projectId)) return true;
  inform(caption, ct::unitsAboveLimit());
  return false;
}

UnitSaveResult saveUnit(const PostingContext& ctx, const BuildingUnit& unit, const QString& caption) {
  UnitSaveResult result;
  Database& db = ctx.db;
  // The key alone chooses between change and insert; adding a unit needs no change right.
  const bool change = unit.vid != 0;
  if (change && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), MsgOptions{9});
    return result;
  }
  // A name of blanks counts as empty, but the name is stored as typed, untrimmed.
  if (unit.vname.trimmed().isEmpty() && !ask(caption, ct::unitNameMissing())) {
    result.focus = UnitEntryField::Name;
    return result;
  }
  // A size of 0 or less can still be saved once the user confirms it, unlike the empty measure
  // below.
  if (unit.vsize <= 0 && !confirmNonPositive(shortestDecimal(unit.vsize), ct::unitSizeNotPositive())) {
    result.focus = UnitEntryField::Size;
    return result;
  }
  if (unit.vVahed.trimmed().isEmpty()) {
    inform(caption, ct::unitMeasureMissing());
    result.focus = UnitEntryField::Measure;
    return result;
  }
  try {
    BooksTransaction tx(db);
    if (change) {
      // A change adds no row, so the planned count is not checked for it.
      writeUnitChange(db, unit);
      result.vid = unit.vid;
    } else {
      // Counted again under the transaction: two computers adding the last
      // unit at once.
      const qint64 planned =
          db.scalar(QStringLiteral("SELECT coalesce(vaheds, 0) FROM uprj WHERE ProID = ?") + db.dialect().forUpdate(),
                    {unit.pid})
              .toLongLong();
      if (planned <= currentUnitCount(db, unit.pid)) throw AppError(ct::unitsAboveLimit());
      // A new unit starts unlinked and without prices: the zeros are `FID`, `KID`, `Price` and
      // `kprice`, whatever `unit` holds in those members.
      result.vid = tx.writer().insertReturningKey(
          QStringLiteral("uvaheds"), QStringLiteral("FID,KID,PID,Vname,Vmo,Vsize,V_Vahed,VTozihat,Price,kprice"),
          {0, 0, unit.pid, unit.vname, unit.vmo, unit.vsize, unit.vVahed, unit.vtozihat, 0, 0}, QStringLiteral("VID"),
          unit.vname);
    }
    tx.commit();
  } catch (const AppError& e) {
    inform(caption, e.text());
    // A fresh result, because `result.vid` may already be set when the commit fails, and a key
    // would tell the caller the unit was saved.
    return UnitSaveResult{};
  }
  announceUnits();
  return result;
}

void writeUnitChange(Database& db, const BuildingUnit& unit) {
  // The unit as the list read it, held: another computer's change, sale or
  // delete since is refused rather than overwritten.
  lockRowAsRead(db, QStringLiteral("SELECT ") + QLatin1String(kUnitColumns) + QStringLiteral(" FROM uvaheds WHERE VID = ?"),
                {unit.vid}, unit.asRead);
  // Leaves the invoice links and prices alone. `PID` in the condition keeps a unit from being
  // changed under another project.
  TableWriter::of(db).update(QStringLiteral("uvaheds"),
                             {setTo(QStringLiteral("Vname"), unit.vname), setTo(QStringLiteral("Vmo"), unit.vmo),
                              setTo(QStringLiteral("Vsize"), unit.vsize), setTo(QStringLiteral("V_Vahed"), unit.vVahed),
                              setTo(QStringLiteral("VTozihat"), unit.vtozihat)},
                             {eq(QStringLiteral("VID"), unit.vid), eq(QStringLiteral("PID"), unit.pid)},
                             NoRow::ChangedByOthers, unit.vname);
}

bool deleteUnit(const PostingContext& ctx, qint64 vid, const QString& caption) {
  Database& db = ctx.db;
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), MsgOptions{9});
    return false;
  }
  // Read anew instead of taking the caller's row, so the refusals below go by what is stored now.
  const auto unit = readUnit(db, vid);
  if (!unit) {
    inform(caption, ct::nothingToDelete());
    return false;
  }
  if (unit->fid != 0) {
    inform(caption, ct::unitSold());
    return false;
  }
  if (unit->kid != 0) {
    inform(caption, ct::unitBought());
    return false;
  }
  if (!ask(caption, ct::deleteQuestion())) return false;
  try {
    BooksTransaction tx(db);
    // Only while still unlinked: an invoice may have taken it meanwhile.
    const QList<Condition> unlinked{eq(QStringLiteral("VID"), vid), eq(QStringLiteral("FID"), 0),
                                    eq(QStringLiteral("KID"), 0)};
    // The links are tested by the delete itself. A count of 0 means the unit was deleted or linked
    // while the question was open, and the throw skips the commit.
    if (tx.writer().remove(QStringLiteral("uvaheds"), unlinked) != 1)
      throw ChangedByOthers(dbtext::rowChangedOrDeleted());
    tx.commit();
  } catch (const AppError& e) {
    inform(caption, e.text());
    return false;
  }
  announceUnits();
  return true;
}

bool setPlannedUnitCount(const PostingContext& ctx, qint64 projectId, qint64 count, const QString& caption) {
  Database& db = ctx.db;
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), MsgOptions{9});
    return false;
  }
  try {
    BooksTransaction tx(db);
    // With 6 units stored, 6 is accepted and 5 refused. A negative count is refused even for a
    // project without units.
    if (count < currentUnitCount(db, projectId)) throw AppError(ct::unitCountBelowCurrent());
    tx.writer().update(QStringLiteral("uprj"), {setTo(QStringLiteral("vaheds"), count)},
                       {eq(QStringLiteral("ProID"), projectId)}, NoRow::ChangedByOthers);
    tx.commit();
  } catch (const AppError& e) {
    inform(caption, e.text());
    return false;
  }
  announceUnits();
  return true;
}
