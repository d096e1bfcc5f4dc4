/*
 * Moves archived rows back into the live tables and then corrects the marker rows that stand for
 * them there. runArchiveRestore is the path with dialogs: it takes the database alone, asks, opens
 * the transaction and announces the change after the commit. restoreArchivedRows does the work
 * inside a transaction the caller already holds, sending a person's account to restorePersonRows
 * and the other kinds to restoreKeyedRows. Both move rows through moveArchivedRows and sum what
 * the marker must lose before each move, since the move empties the twin. Failures are thrown, so
 * a half-done restore must be rolled back by the caller.
 */
#include "fiscal/archive_restore.h"

#include <QSet>
#include <QSqlQuery>
#include <array>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/stored_words.h"
#include "expenses/carry_forward.h"
#include "fiscal/archive_texts.h"
#include "fiscal/exclusive_access.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

// The key of the archive's restore's transaction (books/fiscal_year.h); its definition is
// seen here alone.
class ArchiveRestoreKey {
 public:
  static ExclusiveKey make() { return ExclusiveKey(); }
};

namespace {

// The live table of each kind (the person's ledger table aside), its twin
// and the key column a row is found by.
struct RestoreTables {
  QString live;
  QString key;
  QString autoKey;  // the live table's autonumber column written with its key
};

// A person's account has no key column here, because its rows are found by document, kind and
// person together. An empty autoKey means no follow-up on the autonumber after the copy.
RestoreTables restoreTablesOf(ArchiveKind kind, const QString& ledgerTable) {
  switch (kind) {
    case ArchiveKind::PersonAccount: return {ledgerTable, QString(), QString()};
    case ArchiveKind::Cheques: return {QStringLiteral("checkk"), QStringLiteral("code"), QStringLiteral("code")};
    case ArchiveKind::Expenses: return {QStringLiteral("hazineh"), QStringLiteral("code"), QString()};
    case ArchiveKind::Invoices: return {QStringLiteral("faktor01"), QStringLiteral("fakcode"), QString()};
    case ArchiveKind::DayBook: return {QStringLiteral("sandoogh"), QStringLiteral("keylid"), QStringLiteral("keylid")};
    case ArchiveKind::InvoiceLines: return {QStringLiteral("faktorl"), QStringLiteral("mrowid"), QStringLiteral("mrowid")};
  }
  return {};
}

// Names the columns from the schema's definition, so the insert and the select use the same
// columns in the same order and the twin must have them under the same names. A table the schema
// does not know raises an error.
QString columnListOf(const QString& table) {
  const TableDef* def = findTable(table);
  if (!def) throw AppError(QStringLiteral("table ") + table);
  QStringList names;
  for (const ColumnDef& c : def->columns) names << c.name;
  return names.join(QLatin1Char(','));
}

// Copies the rows of `twin` the condition finds into `live`, whole, then
// deletes them from the twin: none there raises the deleted text, a row of
// the same key already live the duplicate text, and as many must go as came.
int moveArchivedRows(Database& db, const QString& live, const QString& where, const QVariantList& values,
                     const QString& autoKey) {
  // Table names cannot be bound as parameters, so they become part of the SQL text; the row values
  // stay bound.
  const QString twin = QStringLiteral("b") + live;
  checkedIdentifier(live);
  const int archived = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + twin + QStringLiteral(" WHERE ") + where,
                                 values)
                           .toInt();
  if (archived == 0) throw DbError(deletedFirstText(), DbError::Kind::RowChanged);
  // The same condition is tried on the live table before anything is written, so a clash is
  // reported with its own text rather than as a failed insert.
  if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + live + QStringLiteral(" WHERE ") + where, values).toInt() > 0)
    throw DbError(dbtext::duplicateData(), DbError::Kind::UniqueViolation);
  const QString columns = columnListOf(live);
  TableWriter& w = TableWriter::of(db);
  const QString select =
      QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + twin + QStringLiteral(" WHERE ") + where;
  // The copy must precede the delete, since it reads from the twin.
  const int copied = w.insertSelected(live, columns, select, values);
  const int deleted = w.remove(twin, RowFilter{where, values});
  // All three counts must agree: with 2 rows archived, a copy of 2 and a delete of 1 raises, so no
  // row is left in both tables or lost from both.
  if (copied != archived || deleted != archived) throw DbError(deletedFirstText(), DbError::Kind::RowChanged);
  if (!autoKey.isEmpty()) {
    // The rows came in with their old keys written explicitly, which on some databases does not
    // advance the autonumber. The dialect gives the statement to run afterwards, or an empty text
    // when none is needed.
    const QString after = db.dialect().afterExplicitKey(live, autoKey);
    if (!after.isEmpty()) db.execRaw(after);
  }
  return archived;
}

int countOf(Database& db, const QString& table, const QString& where = QString(), const QVariantList& values = {}) {
  return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                   values)
      .toInt();
}

// Deletes the marker rows; none raises the deleted text.
void removeMarker(Database& db, const QString& table, const QString& where, const QVariantList& values = {}) {
  if (TableWriter::of(db).remove(table, RowFilter{where, values}) == 0)
    throw DbError(deletedFirstText(), DbError::Kind::RowChanged);
}

int restorePersonRows(Database& db, const ArchiveRestoreRequest& r, const std::function<bool(int)>& step) {
  // Whatever the request says, the name used in the SQL is one of these two; anything but
  // ashkhas2, compared without regard to case, means ashkhas.
  const QString table = r.ledgerTable.compare(QLatin1String("ashkhas2"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("ashkhas2")
                            : QStringLiteral("ashkhas");
  const QString twin = QStringLiteral("b") + table;
  const QString where = QStringLiteral("fchcode=? AND kind=? AND esmcode=?");
  double net = 0;
  int done = 0;
  // One move takes every row of the document and kind for this person. A repeated entry in the
  // list would then find nothing archived and raise, so it is skipped and not counted.
  QSet<QPair<qint64, QString>> seen;
  for (const ArchivedLedgerKey& k : r.ledgerRows) {
    if (seen.contains({k.fchcode, k.kind})) continue;
    seen.insert({k.fchcode, k.kind});
    const QVariantList values{k.fchcode, k.kind, r.person};
    // What the rows bring back, as stored.
    net += db.scalar(QStringLiteral("SELECT COALESCE(SUM(mondehf),0) FROM ") + twin + QStringLiteral(" WHERE ") + where,
                     values)
               .toDouble();
    moveArchivedRows(db, table, where, values, QString());
    ++done;
    // Leaves the loop, not the function: the marker below is still corrected for the rows already
    // moved.
    if (step && !step(done)) break;
  }
  // While the person has rows archived, his marker loses the net that came back: at 700, with 500
  // and -200 restored, net is 300 and the marker becomes 400. With none left the marker row goes.
  if (countOf(db, twin, QStringLiteral("esmcode=?"), {r.person}) > 0)
    addToRow(db, table, {{QStringLiteral("mondehf"), -net}},
             {eq(QStringLiteral("esmcode"), r.person), eq(QStringLiteral("kind"), words::entryArchiveBalance())},
             {.subject = r.person, .noRow = NoRow::ChangedOrDeleted});
  else
    removeMarker(db, table, QStringLiteral("esmcode=? AND kind=?"), {r.person, words::entryArchiveBalance()});
  return done;
}

// Restores the kinds that have a single key column. The amounts needed for the marker are gathered
// in the loop, and the switch after it settles the marker by kind.
int restoreKeyedRows(Database& db, const ArchiveRestoreRequest& r, const std::function<bool(int)>& step) {
  const RestoreTables t = restoreTablesOf(r.kind, r.ledgerTable);
  const QString twin = QStringLiteral("b") + t.live;
  const QString where = t.key + QStringLiteral("=?");
  // The carry-forward rows' sums (-1 to -10), and the lines' cost and sale.
  std::array<double, 10> carried{};
  double cost = 0;
  double sale = 0;
  int done = 0;
  QSet<qint64> seen;
  for (qint64 key : r.keys) {
    // A key listed twice is moved once; the second try would find the twin row gone and raise.
    if (seen.contains(key)) continue;
    seen.insert(key);
    if (r.kind == ArchiveKind::DayBook) {
      QSqlQuery q = db.query(QStringLiteral("SELECT nov, Bestankar_bdehkar FROM bsandoogh WHERE keylid=?"), {key});
      // A row whose nov belongs to no carry-forward row adds nothing. The others are summed at
      // index -keylid - 1, so keylid -1 uses slot 0 and -10 slot 9.
      if (q.next())
        if (const CarryForwardRow* row = carryForwardOfBook(q.value(0).toString()))
          carried[static_cast<size_t>(-row->keylid - 1)] += q.value(1).toDouble();
    } else if (r.kind == ArchiveKind::InvoiceLines) {
      QSqlQuery q = db.query(QStringLiteral("SELECT tedad, ghymat, ghymat_2 FROM bfaktorl WHERE mrowid=?"), {key});
      if (q.next()) {
        // The sums are quantity times price: 3 at a cost of 100 and a sale price of 150 add 300
        // and 450.
        cost += q.value(0).toDouble() * q.value(1).toDouble();
        sale += q.value(0).toDouble() * q.value(2).toDouble();
      }
    }
    const int moved = moveArchivedRows(db, t.live, where, {key}, t.autoKey);
    // A key must stand for exactly one row; several under the same key would pass the checks of
    // the move but are refused here.
    if (moved != 1) throw DbError(deletedFirstText(), DbError::Kind::RowChanged);
    ++done;
    if (step && !step(done)) break;
  }
  // Looks at the whole twin, not just the requested keys, and must run after the moves to see what
  // they left.
  const bool left = countOf(db, twin) > 0;
  switch (r.kind) {
    case ArchiveKind::Cheques:
      // Unlike the other kinds, a missing marker is accepted here: the number of rows removed is
      // not checked.
      if (!left) TableWriter::of(db).remove(QStringLiteral("checkk"), {eq(QStringLiteral("code"), -1)});
      break;
    case ArchiveKind::Expenses:
      // Nothing is lowered for expenses or invoices: while some stay archived their marker is left
      // as it is.
      if (!left) removeMarker(db, QStringLiteral("hazineh"), QStringLiteral("code=0"));
      break;
    case ArchiveKind::Invoices:
      if (!left) removeMarker(db, QStringLiteral("faktor01"), QStringLiteral("fakcode=-1"));
      break;
    case ArchiveKind::DayBook:
      if (left) {
        // Every carry-forward row must stand, also the ones nothing came back to.
        for (const CarryForwardRow& row : carryForwardRows())
          addToRow(db, QStringLiteral("sandoogh"),
                   {{QStringLiteral("Bestankar_bdehkar"), -carried[static_cast<size_t>(-row.keylid - 1)]}},
                   {eq(QStringLiteral("keylid"), row.keylid)}, {.noRow = NoRow::ChangedOrDeleted});
      } else {
        // Takes away the rows with negative keys together, as the carry-forward rows have keys
        // below zero.
        removeMarker(db, QStringLiteral("sandoogh"), QStringLiteral("keylid<0"));
      }
      break;
    case ArchiveKind::InvoiceLines:
      if (left)
        addToRow(db, QStringLiteral("faktorl"), {{QStringLiteral("ghymat"), -cost}, {QStringLiteral("ghymat_2"), -sale}},
                 {eq(QStringLiteral("fakcode"), -1)}, {.noRow = NoRow::ChangedOrDeleted});
      else
        removeMarker(db, QStringLiteral("faktorl"), QStringLiteral("fakcode=-1"));
      break;
    case ArchiveKind::PersonAccount: break;
  }
  return done;
}

}  // namespace

// Both tables are named because a restore writes to the live one and deletes from its twin.
QStringList archiveRestoreTables(const ArchiveRestoreRequest& request) {
  const RestoreTables t = restoreTablesOf(request.kind, request.ledgerTable);
  return {t.live, QStringLiteral("b") + t.live};
}

int restoreArchivedRows(Database& db, const ArchiveRestoreRequest& request, const std::function<bool(int)>& step) {
  if (request.kind == ArchiveKind::PersonAccount) return restorePersonRows(db, request, step);
  return restoreKeyedRows(db, request, step);
}

bool runArchiveRestore(Database& db, const ArchiveRestoreRequest& request, bool isClient,
                       const std::function<bool(int)>& step) {
  const QString caption = archivetext::archiveCaption();
  // The database is held alone for the whole of the work.
  const std::unique_ptr<ExclusiveAccess> alone = confirmExclusiveAccessOrSay(db, isClient, caption);
  // The access object lives until the function returns, so the database stays held through the
  // question, the work and the announcement.
  if (!alone) return false;
  if (request.size() == 0) {
    warn(caption, archivetext::noRowSelected(), {.fontSize = 10});
    return false;
  }
  if (!ask(caption, archivetext::restoreQuestion(), DefaultAnswer::Yes, {.fontSize = 10})) return false;
  int restored = 0;
  try {
    // Leaving the block by an exception skips the commit, so neither the moved rows nor the marker
    // change stays.
    ExclusiveTransaction tx(*alone, ArchiveRestoreKey::make());
    restored = restoreArchivedRows(db, request, step);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(archivetext::restoreErrorCaption(), archivetext::restoreError(), e, {.fontSize = 9});
    return false;
  }
  // Announced only after the commit, so that lists which reload find the restored rows in place.
  ChangeNotifier::announce({archiveRestoreTables(request), false});
  if (request.kind == ArchiveKind::Cheques) inform(caption, archivetext::restoreDone(), {.fontSize = 10});
  return restored > 0;
}
