#include "invoicing/invoice_delete.h"

#include <QSqlQuery>
#include <cmath>
#include <optional>

#include "banking/settlement_postings.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/row_discounts.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/stored_invoice.h"

namespace {

bool refuse(const QString& text) {
  warn(settletext::removeCaption(), text);
  return false;
}

Condition key(const QString& column, qint64 fakcode) { return eq(column, fakcode); }

// How the delete of an invoice names the parts it takes back: `label` the
// invoice's ("فاكتور " + kind + number), `direction` the direction of its money.
SettlementPostingTexts invoiceReversalTexts(const QString& label, const QString& direction,
                                            const QString& currencyWord) {
  const QChar dash = QLatin1Char('-');
  const QString lead = label + dash;
  SettlementPostingTexts t;
  t.cheque = [=](const formcheckh& c) {
    return lead + settletext::deleteChequeSharh() + c.bank + dash + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.spentCheque = [=](const formcheckh& c) {
    return lead + settletext::storedSpentChequeLead() + c.bank + dash + c.tarikhcheck + dash + c.shoomarehch;
  };
  t.transfer = [=](const formcheckh& c, bool throughCash) {
    if (throughCash)
      return label + settletext::deleteCashTransferSharh() + c.tarikhcheck + dash + c.shoomarehch;
    return lead + settletext::deleteTransferSharh() + direction + QLatin1Char(' ') + c.bank + dash + c.tarikhcheck +
           dash + c.shoomarehch;
  };
  t.otherAccount = [=](const OtherAccountPosting& p) { return lead + settletext::onAccountLead() + p.person; };
  t.voucherLead = lead;
  t.currencyWord = currencyWord;
  return t;
}

// A temporary invoice posted nothing: its header, rows, marketer row and the
// mark of the mobile order it came from go.
void removeTemporary(TableWriter& w, qint64 fakcode) {
  logDeletedRecord(w.database(), QStringLiteral("faktor01"), QString::number(fakcode));
  w.remove(QStringLiteral("faktor01"), {key(QStringLiteral("fakcode"), fakcode)}, true);
  w.remove(QStringLiteral("faktorl"), {key(QStringLiteral("fakcode"), fakcode)});
  w.remove(QStringLiteral("M_Invoice_Marketer"), {key(QStringLiteral("invoiceId"), fakcode)});
  w.remove(QStringLiteral("ConvertorDocs"),
           {key(QStringLiteral("DocID"), fakcode), eq(QStringLiteral("Kind"), QStringLiteral("k"))});
}

// What the removal of a stored invoice reads before it writes: the header,
// what of it is archived, its settlement, and the refusal these give (empty
// when it may go). The right and the guards raise.
struct Removal {
  std::optional<StoredHeader> header;
  std::optional<InvoiceKind> kind;  // nothing for a temporary invoice
  ArchiveFindings archive;
  StoredSettlement stored;
  QString refusal;
};

Removal planRemoval(Database& db, qint64 fakcode, bool deleting, const std::optional<QString>& statementRow) {
  Session::instance().requireChangeDelete();
  Removal r;
  r.header = readStoredHeader(db, fakcode);
  if (!r.header) {
    // Archived, or changed or deleted by another user since it was read.
    r.refusal = readStoredHeader(db, fakcode, true) ? settletext::archivedInvoice() : dbtext::rowChangedOrDeleted();
    return r;
  }
  const StoredHeader& h = *r.header;
  const QString tail =
      statementRow ? *statementRow : settletext::invoiceSharhLead() + h.kindWord + QString::number(h.number);
  if (h.person == settletext::compactionName()) {
    r.refusal = settletext::compactionInvoice() + tail;
    return r;
  }
  checkInvoiceTaxState(DocChange, h.taxStatus, deleting);
  FiscalYearGuard::canDelete(db, h.dateTime);
  r.kind = storedKind(h.kindWord);
  r.archive = readArchiveFindings(db, fakcode);
  if (r.kind && r.archive.expense)
    r.refusal = settletext::archivedExpense() + tail;
  else if (r.archive.rows)
    r.refusal = settletext::archivedRows() + tail;
  if (!r.kind || !r.refusal.isEmpty()) return r;
  r.stored = readStoredSettlement(db, h, startupSettings().currencyWord);
  if (r.stored.chequeMovedOn)
    r.refusal = settletext::chequesMovedOn() + tail;
  else if (r.archive.cheques)
    r.refusal = settletext::chequesArchived() + tail;
  else if (r.archive.ledger)
    r.refusal = settletext::ledgerArchived() + tail;
  // The statement also keeps a marketer's wage whose row was archived.
  else if (statementRow && db.scalar(QStringLiteral("SELECT count(*) FROM bashkhas WHERE kind=? AND fchcode=?"),
                                     {words::entryMarketerWage(), fakcode})
                                   .toInt() > 0)
    r.refusal = settletext::marketerArchived() + tail;
  return r;
}

}  // namespace

QString storedInvoiceRefusal(Database& db, qint64 fakcode, bool deleting, const std::optional<QString>& statementRow) {
  return planRemoval(db, fakcode, deleting, statementRow).refusal;
}

bool removeStoredInvoice(const PostingContext& ctx, BooksTransaction& tx, qint64 fakcode, const QString& amal,
                         const PostingMoment& dateTime, bool deleting, const std::optional<QString>& statementRow) {
  Database& db = ctx.db;
  TableWriter& w = tx.writer();
  const Removal plan = planRemoval(db, fakcode, deleting, statementRow);
  if (!plan.refusal.isEmpty()) return refuse(plan.refusal);
  const StoredHeader& h = *plan.header;
  if (!plan.kind) {
    removeTemporary(tx.writer(), fakcode);
    return true;
  }
  // What the removal takes away was posted at the invoice's own moment; the
  // reversal's rows carry `dateTime`, which the caller checked.
  const PostingMoment invoiceAt = tx.checkRemoval(h.dateTime);
  const QString number = QString::number(h.number);
  const QString label = settletext::invoiceSharhLead() + h.kindWord + number;
  // S follows the direction of the money, O the invoice's own row.
  const bool received = !moneyIsPaid(*plan.kind);
  const double s = received ? -1 : 1;
  const double o = -s;
  const QString d = received ? words::received() : words::paid();
  const QString dInvoice = received ? words::paid() : words::received();
  const QString personCode = db.scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ?"), {h.person}).toString();
  const QString currency = startupSettings().currencyWord;
  const StoredSettlement& stored = plan.stored;

  auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, dateTime, {amal, sharh, amount, book, karkard, ctx.user, other});
  };
  const QChar dash = QLatin1Char('-');

  logDeletedRecord(db, QStringLiteral("faktor01"), QString::number(fakcode));
  w.remove(QStringLiteral("faktor01"), {key(QStringLiteral("fakcode"), fakcode)}, true);
  journal(label + dash + h.person + settletext::codeTag() + personCode, o * h.total, words::bookInvoice(), dInvoice);
  addCashBalance(db, s * h.naghd);
  if (h.naghd != 0) journal(label, s * h.naghd, words::bookCash(), d);
  if (h.gn != 0) journal(label, s * h.gn, words::bookNonCash(), d);

  // The settlement's parts (all still open: the refusals above), through the
  // reversal of what the save posted; then the invoice's own person.
  SettlementDocument settled(dateTime);
  settled.key = fakcode;
  settled.direction = d;
  settled.sign = s;
  settled.amal = amal;
  settled.user = ctx.user;
  settled.texts = invoiceReversalTexts(label, d, currency);
  settled.others.kind = QStringLiteral("k");
  settled.others.bookWord = words::bookPersons();
  settled.others.ownPerson = h.person;
  reverseSettlementParts(db, settled);

  w.remove(words::ledgerPersons(),
           {key(QStringLiteral("fchcode"), fakcode), eq(QStringLiteral("kind"), QStringLiteral("k")),
            eq(QStringLiteral("esmcode"), h.person)},
           true);
  for (const a_shkhas& p : stored.ledger) {
    if (p.esm != h.person) continue;
    const double amount = toFloat(p.mablagh);
    updateBalance(db, QStringLiteral("mashkhas"), p.esm, -amount, dateTime);
    journal(label + dash + p.esm + settletext::codeTag() + personCode, -amount, words::bookPersons(),
            words::noDirection());
  }

  // Rows: their row discounts and the stock they moved.
  double rowDiscounts = 0;
  struct StockBack {
    QString kala;
    QString warehouse;
    double quantity;
  };
  QList<StockBack> stock;
  QList<qint64> stockCodes;
  QSqlQuery rows = db.query(QStringLiteral("SELECT kala, tedad, joz, anbarnum, gooroh, rowDiscount, kalacode FROM faktorl "
                                           "WHERE fakcode = ? ORDER BY mrowid"),
                            {fakcode});
  while (rows.next()) {
    rowDiscounts += rows.value(5).toDouble();
    if (!isNonStockGroup(rows.value(4).toString())) {
      stock << StockBack{rows.value(0).toString(), rows.value(3).toString(),
                         rows.value(1).toDouble() * rows.value(2).toDouble()};
      stockCodes << rows.value(6).toLongLong();
    }
  }
  rows.finish();
  // The stock rows in the order of their codes, as the save takes them.
  holdStockRows(db, stockCodes);
  w.remove(QStringLiteral("faktorl"), {key(QStringLiteral("fakcode"), fakcode)});
  if (rowDiscounts != 0) {
    RowDiscountPosting p(dateTime, invoiceAt);
    p.pardar = dInvoice;
    p.factor = -1;
    p.total = rowDiscounts;
    p.amal = amal;
    p.invoiceKind = h.kindWord;
    p.invoiceNumber = QStringLiteral("-");
    p.person = h.person;
    p.personCode = personCode;
    p.expenseSign = static_cast<int>(s);
    p.invoiceSign = static_cast<int>(o);
    postRowDiscounts(ctx, tx, p);
  }
  for (const StockBack& b : stock) updateStock(db, b.kala, b.warehouse, o * b.quantity, 0, QLatin1Char('j'));

  bool expenses = false;
  const QVariant discount = db.scalar(QStringLiteral("SELECT mablagh FROM hazineh WHERE fakcode = ? AND kind = ?"),
                                      {fakcode, words::expenseDiscount()});
  if (discount.isValid() && !discount.isNull()) {
    journal(label + settletext::deleteDiscountSharh(), s * discount.toDouble(), words::bookExpense(),
            words::noDirection());
    expenses = true;
  }
  QSqlQuery m = db.query(QStringLiteral("SELECT aKey, marketerId, wageAmount FROM M_Invoice_Marketer WHERE invoiceId = ?"),
                         {fakcode});
  struct Wage {
    qint64 key;
    qint64 marketer;
    double wage;
  };
  QList<Wage> wages;
  while (m.next()) wages << Wage{m.value(0).toLongLong(), m.value(1).toLongLong(), std::abs(m.value(2).toDouble())};
  m.finish();
  for (const Wage& wage : wages) {
    expenses = true;
    const QString name = marketerName(db, wage.marketer);
    updateBalance(db, QStringLiteral("mashkhas"), name, o * wage.wage, dateTime);
    const QString sharh = (number + dash + settletext::deleteMarketerSharh() + name).left(255);
    journal(sharh, o * wage.wage, words::bookPersons(), words::noDirection());
    journal(sharh, s * wage.wage, words::bookExpense(), words::noDirection());
    w.remove(QStringLiteral("M_Invoice_Marketer"), {eq(QStringLiteral("aKey"), wage.key)}, true);
  }
  if (!wages.isEmpty())
    w.remove(words::ledgerPersons(),
             {eq(QStringLiteral("kind"), QStringLiteral("d")), key(QStringLiteral("fchcode"), fakcode)});
  if (expenses) w.remove(QStringLiteral("hazineh"), {key(QStringLiteral("fakcode"), fakcode)}, true);
  w.remove(QStringLiteral("tghest"), {key(QStringLiteral("fakid"), fakcode)});
  return true;
}

DeleteOutcome deleteInvoice(const PostingContext& ctx, qint64 fakcode) {
  if (!Session::instance().mayChangeDelete()) {
    inform(settletext::removeCaption(), sessiontext::changeDeleteRefused());
    return DeleteOutcome::Refused;
  }
  try {
    // The refusals are found and shown before the transaction, which then
    // holds nothing while a message waits; the removal tests them again inside.
    const QString refusal = storedInvoiceRefusal(ctx.db, fakcode, true);
    if (!refusal.isEmpty()) {
      refuse(refusal);
      return DeleteOutcome::Refused;
    }
    BooksTransaction tx(ctx.db);
    // The reversal's rows carry this moment: a closed year's they may not.
    const PostingMoment now = tx.checkRemoval(FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime());
    if (!removeStoredInvoice(ctx, tx, fakcode, words::opDelete(), now, true)) return DeleteOutcome::Refused;
    tx.commit();
  } catch (const std::exception& e) {
    // Another user changed or deleted it first: a refusal, the books as they were.
    if (isChangedByOthers(e)) {
      refuse(changedByOthersText(e));
      return DeleteOutcome::Refused;
    }
    failWith(settletext::errorCaption(), settletext::notSaved(), e);
    // A guard's refusal (the tax state, the fiscal year) is no failure.
    return dynamic_cast<const AppError*>(&e) ? DeleteOutcome::Refused : DeleteOutcome::Failed;
  }
  ChangeNotifier::announce({{QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("anbar"),
                             QStringLiteral("sandoogh"), QStringLiteral("mashkhas"), QStringLiteral("ashkhas"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("hazineh")},
                            false});
  return DeleteOutcome::Deleted;
}
