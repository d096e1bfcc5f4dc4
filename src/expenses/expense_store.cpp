/*
 * Reads back the parts a stored document was settled with, and removes documents by posting the
 * opposite of what their save posted. deleteExpenseRows() gives each chosen row its own
 * transaction and calls removeStoredExpense(), which goes through its refusals before it writes
 * anything. readStoredExpenseParts() supplies the facts for several of those refusals, such as a
 * cheque that has moved on or a part in the archive. A refusal travels as a returned value and is
 * shown by showRefusal(), while failures travel as exceptions; committing is left to the caller of
 * the removal.
 */
#include "expenses/expense_store.h"

#include <QSqlQuery>

#include "banking/settlement_postings.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "expenses/expense_texts.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"

namespace {

// Read by position: 0 to 5 fill chequeOf(), 6 is the status and 7 the cheque's own code, both used
// in readStoredExpenseParts().
const QString kChequeColumns = QStringLiteral("tarikh,bank,shoomarehch,sharh,shhesab,mablaghch,status,code");

formcheckh chequeOf(const QSqlQuery& q) {
  formcheckh c;
  c.tarikhcheck = q.value(0).toString();
  c.bank = q.value(1).toString();
  c.shoomarehch = q.value(2).toString();
  c.sharh = q.value(3).toString();
  c.shoomarehhesab = q.value(4).toString();
  c.mablagh = shortestDecimal(q.value(5).toDouble());
  return c;
}

// How the delete of a document names the parts it takes back: `subject`
// the document (its type, or the statement row's description).
SettlementPostingTexts expenseReversalTexts(const ExpenseRecord& h, const QString& subject, const QString& transferLead) {
  // The closures below capture by value, so they carry their own copies of the document and the
  // texts and stay usable after this function has returned.
  const QString lead = exptext::expenseLead() + subject + QLatin1Char('-');
  const QChar dash = QLatin1Char('-');
  SettlementPostingTexts t;
  t.cheque = [=](const formcheckh& c) {
    return lead + exptext::chequeLead() + c.bank + dash + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.spentCheque = [=](const formcheckh& c) {
    return lead + exptext::spentChequeLead() + c.bank + dash + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.transfer = [=](const formcheckh& c, bool throughCash) {
    // A transfer without a bank went through the cash box.
    if (throughCash)
      return exptext::expenseLead() + subject + exptext::cashTransferSharh() + c.tarikhcheck + dash + c.shoomarehch;
    return lead + transferLead + h.pardar + QLatin1Char(' ') + c.bank + dash + c.tarikhcheck + dash +
           c.shoomarehch;
  };
  t.otherAccount = [=](const OtherAccountPosting& p) { return lead + exptext::onAccountLead() + p.person; };
  t.voucherLead = lead;
  t.currencyWord = startupSettings().currencyWord;
  t.voucherPercentUnsigned = true;
  return t;
}

// `information` chooses the box showRefusal() opens: a plain notice when true, a warning
// otherwise.
ExpenseRefusal refusal(const QString& text, bool information = false) {
  return ExpenseRefusal{exptext::deleteCaption(), text, information};
}

}  // namespace

// Only reads. Besides the parts it sets flags telling whether a cheque has moved on and whether a
// cheque or an on-account row lies in an archive table. A document without parts gives empty lists
// and no flags.
StoredExpenseParts readStoredExpenseParts(Database& db, qint64 code, const ExpenseLedgerBook& book) {
  StoredExpenseParts s;
  SettlementParts& p = s.parts;
  for (const char* table : {"checkk", "bcheckk"}) {
    const bool archive = table[0] == 'b';
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + kChequeColumns + QStringLiteral(" FROM ") +
                               QLatin1String(table) + QStringLiteral(" WHERE fakcode = ? ORDER BY tarikh, code"),
                           {code});
    while (q.next()) {
      const QString status = q.value(6).toString();
      if (archive) s.partsArchived = true;
      // Transfers share the table with issued cheques and are told apart by this status alone.
      if (status == words::chequeTransfer()) {
        p.transfers << chequeOf(q);
      } else {
        // Any status but "not passed" marks the document, since reversing a cheque that has gone
        // further would contradict what was posted for it later. The cheque is listed all the
        // same.
        if (status != words::chequeNotPassed()) s.chequeMovedOn = true;
        p.cheques << chequeOf(q);
      }
    }
    q.finish();
    // The received cheques the document spent carry its code in `faknum`. A
    // query of its own: replacing a query's result in place lets the old one's
    // cleanup swallow the new rows on PostgreSQL.
    QSqlQuery spent = db.query(QStringLiteral("SELECT ") + kChequeColumns + QStringLiteral(" FROM ") +
                                   QLatin1String(table) + QStringLiteral(" WHERE faknum = ? ORDER BY tarikh, code"),
                               {code});
    while (spent.next()) {
      if (archive) s.partsArchived = true;
      formcheckh c = chequeOf(spent);
      // For a spent cheque this field carries the cheque's own code in place of the account number
      // chequeOf() put there.
      c.shoomarehhesab = spent.value(7).toString();
      p.spentCheques << c;
    }
  }
  QSqlQuery v = db.query(
      QStringLiteral("SELECT mablagh, darsad, mablaghNet FROM bon WHERE fakcode = ? ORDER BY tarikhvoorod, code"), {code});
  while (v.next())
    p.vouchers << bons{shortestDecimal(v.value(0).toDouble()), shortestDecimal(v.value(1).toDouble()),
                       shortestDecimal(v.value(2).toDouble())};
  v.finish();
  for (const QString& table : {book.ledgerTable, book.archiveTable()}) {
    const bool archive = table == book.archiveTable();
    // A table name cannot be bound as a value, so it is joined into the text and goes through
    // checkedIdentifier() first.
    QSqlQuery q = db.query(QStringLiteral("SELECT esmcode, mondehf, kind FROM ") + checkedIdentifier(table) +
                               QStringLiteral(" WHERE fchcode = ? AND kind IN (?, ?) ORDER BY tarikh"),
                           {code, QStringLiteral("z"), QStringLiteral("t")});
    while (q.next()) {
      if (archive) s.ledgerArchived = true;
      // The first row found decides the kind. The live table is read first, so an archived row
      // sets it only when no live row did.
      if (s.ledgerKind.isEmpty()) s.ledgerKind = q.value(2).toString();
      s.ledger << a_shkhas{q.value(0).toString(), shortestDecimal(q.value(1).toDouble())};
    }
  }
  return s;
}

void showRefusal(const ExpenseRefusal& r) {
  if (r.information)
    inform(r.caption, r.text);
  else
    warn(r.caption, r.text);
}

// Judges the row as the caller holds it, without reading the database. The order decides which
// text is shown when several reasons apply: a compacted row with a positive code is reported as
// compacted.
std::optional<ExpenseRefusal> expenseOpenRefusal(const ExpenseRecord& row) {
  const QString caption = exptext::viewOrChangeCaption();
  if (row.isCompacted()) return ExpenseRefusal{caption, exptext::compactedNotShown()};
  if (row.isPhotoReceipt()) return ExpenseRefusal{caption, exptext::photoNotChanged()};
  if (row.isRowDiscount()) return ExpenseRefusal{caption, exptext::rowDiscountNotChanged()};
  if (!row.isMarker() && row.fakcode != 0) return ExpenseRefusal{caption, exptext::invoiceExpenseNotChanged(), true};
  return std::nullopt;
}

// Gives a refusal with nothing written, or nothing once every posting is undone; the caller then
// rolls back or commits. `amal` is the operation word the reversal's day-book rows carry, and
// `dateTime` their moment. New refusals belong above the first write.
std::optional<ExpenseRefusal> removeStoredExpense(const PostingContext& ctx, BooksTransaction& tx, qint64 code,
                                                  const QString& amal, const PostingMoment& dateTime,
                                                  const ExpenseLedgerBook& book,
                                                  const std::optional<ExpenseStatementCells>& statementRow) {
  Database& db = ctx.db;
  if (code > 0) return ExpenseRefusal{exptext::viewOrChangeCaption(), exptext::photoNotDeleted()};
  bool archived = false;
  // The archive is searched too, so that an archived document gets its own refusal below rather
  // than the one for a row that has vanished.
  const auto found = readExpense(db, code, true, &archived);
  // Neither live nor archived: another user changed or deleted it.
  if (!found) return refusal(dbtext::rowChangedOrDeleted());
  const ExpenseRecord& h = *found;
  if (h.isCompacted()) return refusal(exptext::compactedNotDeleted());
  if (h.fakcode != 0) return refusal(exptext::invoiceExpenseNotDeleted() + h.sharh, true);
  if (h.isRowDiscount()) return refusal(exptext::rowDiscountNotDeleted(), true);
  if (archived) return refusal(exptext::archivedNotDeleted());
  // What it takes away was posted at its own moment; the reversal's rows
  // carry `dateTime`, which the caller checked.
  tx.checkRemoval(h.tarikh);

  // R undoes the money of the save's parts, its opposite the document's own row.
  const double r = h.pardar == words::paid() ? 1 : -1;
  const StoredExpenseParts stored = readStoredExpenseParts(db, code, book);
  if (stored.chequeMovedOn) return refusal(exptext::chequesMovedOn());
  if (stored.partsArchived) return refusal(exptext::chequesArchived());
  if (stored.ledgerArchived) return refusal(exptext::ledgerArchived());
  // With no cash, no non-cash and no part there is nothing to set against the document's own row,
  // so a reversal would post that row alone and leave the day book out of balance.
  if (h.naghd == 0 && h.gn == 0 && !stored.hasParts()) return refusal(exptext::olderVersion());

  // The day book names the document by its type and description; a delete
  // from a statement by the row's description and credit as it shows them.
  const QString subject = statementRow ? statementRow->description : h.kind;
  const QString detail = statementRow ? statementRow->credit : h.sharh;
  const QString lead = exptext::expenseLead() + subject + QLatin1Char('-');
  const QChar dash = QLatin1Char('-');
  // Fixes the moment, the operation word and the user, so that the rows written here cannot differ
  // in them.
  auto journal = [&](const QString& sharh, double amount, const QString& nov, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, dateTime, {amal, sharh, amount, nov, karkard, ctx.user, other});
  };

  // Comes before the removal, while the row can still be found by its code.
  logDeletedRecord(db, QStringLiteral("hazineh"), QString::number(code));
  tx.writer().remove(QStringLiteral("hazineh"), {eq(QStringLiteral("code"), code)}, true);
  journal(subject + dash + detail, -r * h.mablagh, words::bookExpense(), words::noDirection());
  // The balance and its day-book row move by the same amount, which keeps the cash box in step
  // with the day book. A zero amount writes neither.
  if (h.naghd != 0) {
    addCashBalance(db, r * h.naghd);
    journal(lead + detail, r * h.naghd, words::bookCash(), h.pardar);
  }
  // Posts a day-book row only; no balance is changed here for the non-cash amount.
  if (h.gn != 0) journal(lead + detail, r * h.gn, words::bookNonCash(), h.pardar);

  // Its parts (every one still open: the refusals above), through the
  // reversal of what the save posted.
  SettlementDocument settled(dateTime);
  settled.key = code;
  settled.direction = h.pardar;
  settled.sign = r;
  settled.amal = amal;
  settled.user = ctx.user;
  settled.texts = expenseReversalTexts(h, subject,
                                       statementRow ? exptext::statementTransferLead() : exptext::transferLead());
  // Kind and book must be those readStoredExpenseParts() worked with, so that the reversal reaches
  // the ledger whose rows were checked. The kind is empty when the document has no on-account
  // rows.
  settled.others.kind = stored.ledgerKind;
  settled.others.ledgerTable = book.ledgerTable;
  settled.others.masterTable = book.masterTable();
  settled.others.bookWord = book.bookWord;
  // Receives the document's key rather than the lists read above; those served for the refusals
  // and the ledger kind.
  reverseSettlementParts(db, settled);
  return std::nullopt;
}

// `asked` becomes true only after the user's yes, so a caller can tell a run that never started
// from one in which every row was refused. Rows are independent of each other: one that is refused
// or fails leaves the earlier deletions in place.
ExpenseDeleteResult deleteExpenseRows(const PostingContext& ctx, const QList<ExpenseRecord>& rows,
                                      const std::function<bool(int)>& step) {
  ExpenseDeleteResult result;
  const QString caption = exptext::deleteCaption();
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return result;
  }
  if (rows.isEmpty()) {
    warn(caption, exptext::noRowSelected());
    return result;
  }
  if (!confirm(caption, exptext::deleteQuestion(), DefaultAnswer::No)) return result;
  result.asked = true;

  // Read once before the loop, so all reversals of one run carry the same moment.
  const QString dateTime = ctx.nowDateTime();
  int done = 0;
  for (const ExpenseRecord& row : rows) {
    std::optional<ExpenseRefusal> refused;
    bool deleted = false;
    try {
      // Lives only inside the try block. Leaving the block without a commit undoes the row's work,
      // which is how a refusal leaves no trace.
      BooksTransaction tx(ctx.db);
      // The reversal's rows carry this moment: a closed year's they may not.
      refused = removeStoredExpense(ctx, tx, row.code, words::opDelete(), tx.checkRemoval(dateTime));
      if (!refused) {
        tx.commit();
        // Set after the commit, so a commit that raises does not count as a deletion.
        deleted = true;
      }
    } catch (const std::exception& e) {
      // The row's transaction has rolled back. Another user changed or
      // deleted it first: a refusal, the books as they were.
      if (isChangedByOthers(e))
        refused = refusal(changedByOthersText(e));
      else
        failWith(exptext::errorCaption(), exptext::processErrorCrLf(), e);
    }
    // Shown once the row's transaction no longer holds the database.
    if (refused) showRefusal(*refused);
    // A failure counts as refused as well: of five rows with three deleted, one refused and one
    // failed, the counts are 3 and 2.
    if (deleted)
      ++result.deleted;
    else
      ++result.refused;
    ++done;
    // Called after every row, refused ones included, with the number handled so far. Stopping
    // keeps the rows already committed as deleted.
    if (step && !step(done)) {
      result.cancelled = true;
      break;
    }
  }
  // Announced once for the whole run, also after a stop, naming the tables a removal can touch.
  // With nothing deleted there is no announcement and no closing message, as each refusal has
  // already been shown.
  if (result.deleted > 0) {
    ChangeNotifier::announce({{QStringLiteral("hazineh"), QStringLiteral("sandoogh"), QStringLiteral("asandooghs"),
                               QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("bon"),
                               QStringLiteral("mashkhas"), QStringLiteral("ashkhas"), QStringLiteral("WDeletedRecords")},
                              false});
    if (result.refused == 0)
      inform(caption, exptext::deleteDone());
    else
      inform(caption, persontext::deleteCounts(result.deleted, result.refused));
  }
  return result;
}
