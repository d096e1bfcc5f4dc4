/*
 * Keeps one summing row per book in the live journal for what was moved to the archive, and reads
 * those rows back for the day book's pages. A fixed table of key, book and text drives both sides:
 * the writers look up a book in it, the readers a ledger tab. Adding an amount first makes sure
 * the rows stand, then changes just the matching one. A negative key is what sets these rows apart
 * from ordinary ones, so the code finds them by `keylid`.
 */
#include "expenses/carry_forward.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"

namespace {

// `where` is pasted into the statement as it stands, so it must be fixed text, with outside values
// passed through `values`. Descending keys put -1 before -10.
QList<JournalRow> readRows(Database& db, const QString& where, const QVariantList& values) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + journalColumns() + QStringLiteral(" FROM sandoogh WHERE ") + where +
                             QStringLiteral(" ORDER BY keylid DESC"),
                         values);
  QList<JournalRow> rows;
  while (q.next()) rows << readJournalRow(q);
  return rows;
}

}  // namespace

// Built once and kept for the life of the program. Position i must hold key -(i+1), because
// carryForwardOfLedgerTab() picks by position.
const QList<CarryForwardRow>& carryForwardRows() {
  static const QList<CarryForwardRow> rows = {
      {-1, words::bookCash(), daybooktext::carryCash()},       {-2, words::bookNonCash(), daybooktext::carryNonCash()},
      {-3, words::bookVoucher(), daybooktext::carryVoucher()}, {-4, words::bookBank(), daybooktext::carryBank()},
      {-5, words::bookCheque(), daybooktext::carryCheque()},   {-6, words::bookPersons(), daybooktext::carryPersons()},
      {-7, words::bookCapital(), daybooktext::carryCapital()}, {-8, words::bookInvoice(), daybooktext::carryInvoice()},
      {-9, words::bookExpense(), daybooktext::carryExpense()}, {-10, words::bookReceipt(), daybooktext::carryReceipt()},
  };
  return rows;
}

// The pointer leads into the static list, so it stays valid and the caller must not delete it.
const CarryForwardRow* carryForwardOfBook(const QString& book) {
  for (const CarryForwardRow& r : carryForwardRows())
    if (r.book == book) return &r;
  return nullptr;
}

const CarryForwardRow& carryForwardOfLedgerTab(int tab) {
  // Tab 3 gives position 3, key -4; a tab out of range falls back to position 0, key -1.
  const int i = tab >= 0 && tab < kLedgerTabCount ? tab : 0;
  return carryForwardRows().at(i);
}

// One negative key is enough for a yes, since the ten rows are written together and removed
// together.
bool carryForwardRowsExist(Database& db) {
  return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sandoogh WHERE keylid<0")).toInt() > 0;
}

void createCarryForwardRows(const ExclusiveTransaction& tx, const PostingMoment& carried, const QString& user) {
  Database& db = tx.database();
  if (carryForwardRowsExist(db)) return;
  for (const CarryForwardRow& r : carryForwardRows()) {
    CashRow row;
    row.amal = words::opAdd();
    row.sharh = r.sharh;
    row.amount = 0;
    row.nov = r.book;
    row.karkard = words::noDirection();
    row.user = user;
    row.other = QStringLiteral("0");
    insertCashRowWithKey(db, QStringLiteral("sandoogh"), r.keylid, 0, carried, row);
  }
}

bool addToCarryForward(const ExclusiveTransaction& tx, const PostingMoment& carried, const QString& book,
                       double signedAmount, const QString& user) {
  Database& db = tx.database();
  const CarryForwardRow* r = carryForwardOfBook(book);
  if (!r) return false;
  // The update below needs a row to add to, so the rows are created first, with amount 0.
  createCarryForwardRows(tx, carried, user);
  addToRow(db, QStringLiteral("sandoogh"), {{QStringLiteral("Bestankar_bdehkar"), signedAmount}},
           {eq(QStringLiteral("keylid"), r->keylid)}, {.noRow = NoRow::ChangedByOthers});
  return true;
}

bool removeCarryForwardRowsIfArchiveEmpty(Database& db) {
  // While archived rows remain, the totals still stand for them and must stay.
  if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM bsandoogh")).toInt() > 0) return false;
  return TableWriter::of(db).remove(QStringLiteral("sandoogh"), RowFilter{QStringLiteral("keylid<0")}) > 0;
}

QList<JournalRow> journalCarryForward(Database& db) { return readRows(db, QStringLiteral("keylid<0"), {}); }

QList<JournalRow> ledgerCarryForward(Database& db, int tab) {
  return readRows(db, QStringLiteral("keylid=?"), {carryForwardOfLedgerTab(tab).keylid});
}

QList<JournalRow> bankStatementCarryForward(Database& db, const QString& bank) {
  QList<JournalRow> rows = ledgerCarryForward(db, kLedgerBankTab);
  if (rows.isEmpty()) return rows;
  // The bank row sums every bank, so its amount is worked out afresh from the archive; COALESCE
  // gives 0 for a bank with nothing archived.
  rows.first().amount = db.scalar(QStringLiteral("SELECT COALESCE(SUM(Bestankar_bdehkar),0) FROM bsandoogh "
                                                 "WHERE nov=? AND B_darsad_other=?"),
                                  {words::bookBank(), bank})
                            .toDouble();
  return rows;
}
