/*
 * Rebuilds a stored invoice from its table rows into the header, settlement lines and parts that a
 * change, delete or printout works with. loadStoredInvoice reads the header first, since the
 * header's key, kind, person and amounts steer the later reads, and stops there if it is missing
 * or is a compaction summary. It then gathers the settlement, archive findings, person, rows,
 * marketer and installments. Findings that forbid a change do not stop the load; they only mark
 * the result view-only. The queries written here only select.
 */
#include "invoicing/stored_invoice.h"

#include <QSqlQuery>
#include <cmath>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/settlement_texts.h"

namespace {

// The order must match the member list in readStoredHeader's readRow call, because columns are
// paired with members by position.
const QString kHeaderColumns = QStringLiteral(
    "fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,gn,invIden,taxStatus,billType");

// The sql argument is everything after FROM and is joined in as text, so pass fixed table names
// and conditions there and put values behind placeholders.
bool exists(Database& db, const QString& sql, const QVariantList& values) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM ") + sql, values).toInt() > 0;
}

QString chequeAmountText(const QVariant& v) { return formatAmount(v.toDouble()); }

// A cheque or transfer of the invoice as the settlement shows it, with its
// status and code.
struct StoredChequeRow : formcheckh {
  // Separates transfers from cheques and shows whether a cheque is still open.
  QString status;
  // Breaks ties between equal due dates, and identifies a spent cheque once the row is reduced to
  // its base type.
  QString code;
};
// Paired by position with the members in chequeOf; both change together.
const QString kChequeColumns = QStringLiteral("tarikh,bank,shoomarehch,sharh,shhesab,mablaghch,status,code");

StoredChequeRow chequeOf(const QSqlQuery& q) {
  using R = StoredChequeRow;
  R c;
  readRow(q, c, &R::tarikhcheck, &R::bank, &R::shoomarehch, &R::sharh, &R::shoomarehhesab,
          readWith(&R::mablagh, chequeAmountText), &R::status, &R::code);
  return c;
}

struct StoredVoucherRow {
  double face = 0;
  double percent = 0;
  double net = 0;
};
struct StoredLedgerRow {
  // Compared with the header's person to tell the invoice's own account from other people's.
  QString esmcode;
  double mondehf = 0;
};

}  // namespace

std::optional<StoredHeader> readStoredHeader(Database& db, qint64 fakcode, bool orArchive) {
  // The live table is tried first, so a key present in both gives the live header.
  for (const char* table : {"faktor01", "bfaktor01"}) {
    const bool archive = table[0] == 'b';
    if (archive && !orArchive) break;
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + kHeaderColumns + QStringLiteral(" FROM ") +
                               QLatin1String(table) + QStringLiteral(" WHERE fakcode = ?"),
                           {fakcode});
    if (!q.next()) continue;
    using H = StoredHeader;
    StoredHeader h;
    // A NULL taxStatus becomes 1, the member's own default, where a plain conversion would give 0.
    readRow(q, h, &H::fakcode, &H::kindWord, &H::number, &H::person, &H::dateTime, &H::total, &H::naghd, &H::mondeh,
            &H::description, &H::gn, &H::invIden,
            readWith(&H::taxStatus, [](const QVariant& v) { return v.isNull() ? 1 : v.toInt(); }), &H::billType);
    h.archived = archive;
    return h;
  }
  return std::nullopt;
}

std::optional<InvoiceKind> storedKind(const QString& word) {
  // Relies on the kinds having the values 0 to 3; a further kind would stay unrecognised until
  // this bound is raised.
  for (int i = 0; i < 4; ++i)
    if (kindInfo(static_cast<InvoiceKind>(i)).word == word) return static_cast<InvoiceKind>(i);
  return std::nullopt;
}

SettlementDirection kindDirection(InvoiceKind kind) {
  return moneyIsPaid(kind) ? SettlementDirection::Paid : SettlementDirection::Received;
}

// The order of the reads is the order of the lines, so moving a block reorders the settlement the
// user sees.
StoredSettlement readStoredSettlement(Database& db, const StoredHeader& h, const QString& currencyWord) {
  StoredSettlement s;
  SettlementValues& v = s.values;
  const InvoiceKind kind = storedKind(h.kindWord).value_or(InvoiceKind::Sale);
  // Tests for nonzero, not positive: a balance of -500 still makes a line and keeps its sign. The
  // side word comes from the kind alone.
  if (h.mondeh != 0)
    v.lines << SettlementLine{QLatin1Char('k'), formatAmount(h.mondeh), sideWord(kindDirection(kind))};
  if (h.naghd != 0) v.lines << SettlementLine{QLatin1Char('n'), formatAmount(h.naghd), settletext::cash()};
  if (h.gn != 0) v.lines << SettlementLine{QLatin1Char('g'), formatAmount(h.gn), settletext::nonCash()};
  // Each part from the live table and its archive twin together: an
  // archived invoice may keep live parts, and the other way round.
  QSqlQuery discount = db.query(QStringLiteral("SELECT mablagh FROM hazineh WHERE fakcode = ? AND kind = ? UNION ALL "
                                               "SELECT mablagh FROM bhazineh WHERE fakcode = ? AND kind = ?"),
                                {h.fakcode, words::expenseDiscount(), h.fakcode, words::expenseDiscount()});
  // Takes the first row found, so there is at most one discount line even if several rows match.
  if (discount.next())
    v.lines << SettlementLine{QLatin1Char('t'), formatAmount(discount.value(0).toDouble()), settletext::discount()};
  discount.finish();
  // Both %1 marks are filled by the single arg call with the same column name, which is why the
  // key is bound twice. The sort applies to live and archived rows together.
  const QString cheques = QStringLiteral("SELECT ") + kChequeColumns + QStringLiteral(" FROM checkk WHERE %1 = ? UNION ALL SELECT ") +
                          kChequeColumns + QStringLiteral(" FROM bcheckk WHERE %1 = ? ORDER BY tarikh ASC, code ASC");
  QSqlQuery q = db.query(cheques.arg(QStringLiteral("fakcode")), {h.fakcode, h.fakcode});
  while (q.next()) {
    const StoredChequeRow row = chequeOf(q);
    const formcheckh& c = row;
    const QString& status = row.status;
    if (status == words::chequeTransfer()) {
      v.parts.transfers << c;
      v.lines << SettlementLine{QLatin1Char('v'), c.mablagh, storedTransferLineText(c),
                                static_cast<int>(v.parts.transfers.size())};
    } else {
      if (status != words::chequeNotPassed()) s.chequeMovedOn = true;
      v.parts.cheques << c;
      // The last value is the one-based place in the matching parts list, taken after the append.
      // Cheque, transfer, cheque gives 1, 1, 2, as cheques and transfers count separately.
      v.lines << SettlementLine{QLatin1Char('c'), c.mablagh, storedChequeLineText(c),
                                static_cast<int>(v.parts.cheques.size())};
    }
  }
  // Received cheques this invoice spent carry its key in `faknum`.
  q.finish();
  // Drops the old query before the next one runs. With a direct assignment the new statement would
  // execute while the old handle still existed, as the right side is evaluated first.
  q = QSqlQuery();
  q = db.query(cheques.arg(QStringLiteral("faknum")), {h.fakcode, h.fakcode});
  while (q.next()) {
    const StoredChequeRow row = chequeOf(q);
    formcheckh c = row;
    // The copy to formcheckh loses the code, so it is saved here in place of the account number,
    // letting the spent cheque be traced to its row.
    c.shoomarehhesab = row.code;
    v.parts.spentCheques << c;
    v.lines << SettlementLine{QLatin1Char('j'), c.mablagh, storedSpentChequeLineText(c),
                              static_cast<int>(v.parts.spentCheques.size())};
  }
  q.finish();
  q = QSqlQuery();
  q = db.query(
      QStringLiteral("SELECT mablagh, darsad, mablaghNet FROM bon WHERE fakcode = ? ORDER BY tarikhvoorod ASC, code ASC"),
      {h.fakcode});
  for (const StoredVoucherRow& r :
       readRows<StoredVoucherRow>(q, &StoredVoucherRow::face, &StoredVoucherRow::percent, &StoredVoucherRow::net)) {
    // The part keeps plain decimal texts, while the line below shows the net amount formatted.
    const bons voucher{shortestDecimal(r.face), shortestDecimal(r.percent), shortestDecimal(r.net)};
    v.parts.vouchers << voucher;
    v.lines << SettlementLine{QLatin1Char('b'), formatAmount(r.net), storedVoucherLineText(voucher, currencyWord),
                              static_cast<int>(v.parts.vouchers.size())};
  }
  q.finish();
  q = QSqlQuery();
  q = db.query(QStringLiteral("SELECT esmcode, mondehf FROM ashkhas WHERE fchcode = ? AND kind = ? UNION ALL "
                              "SELECT esmcode, mondehf FROM bashkhas WHERE fchcode = ? AND kind = ?"),
               {h.fakcode, QStringLiteral("k"), h.fakcode, QStringLiteral("k")});
  for (const StoredLedgerRow& r : readRows<StoredLedgerRow>(q, &StoredLedgerRow::esmcode, &StoredLedgerRow::mondehf)) {
    const QString& name = r.esmcode;
    const double amount = r.mondehf;
    s.ledger << a_shkhas{name, shortestDecimal(amount)};
    // The invoice person's own balance already stands in the k line from the header. With 300 for
    // that person and -200 for another, ledger keeps both signed, but only the other gets an s
    // line, showing 200.
    if (name == h.person) continue;
    v.lines << SettlementLine{QLatin1Char('s'), formatAmount(std::abs(amount)), settletext::onAccountLead() + name, 0,
                              name};
  }
  return s;
}

ArchiveFindings readArchiveFindings(Database& db, qint64 fakcode) {
  ArchiveFindings f;
  QSqlQuery q = db.query(QStringLiteral("SELECT kind, mablagh FROM bhazineh WHERE fakcode = ?"), {fakcode});
  struct ArchivedExpense {
    QString kind;
    double mablagh = 0;
  };
  for (const ArchivedExpense& e : readRows<ArchivedExpense>(q, &ArchivedExpense::kind, &ArchivedExpense::mablagh)) {
    f.expense = true;
    // Only the first discount row sets the amount; expenses of other kinds just set the expense
    // flag.
    if (!f.discount && e.kind == words::expenseDiscount()) {
      f.discount = true;
      f.archivedDiscount = e.mablagh;
    }
  }
  f.rows = exists(db, QStringLiteral("bfaktorl WHERE fakcode = ?"), {fakcode});
  // Covers the invoice's own cheques and transfers as well as received cheques it spent, which
  // carry its key in faknum.
  f.cheques = exists(db, QStringLiteral("bcheckk WHERE fakcode = ? OR faknum = ?"), {fakcode, fakcode});
  f.ledger = exists(db, QStringLiteral("bashkhas WHERE fchcode = ? AND kind = ?"), {fakcode, QStringLiteral("k")});
  return f;
}

std::optional<StoredInvoice> loadStoredInvoice(Database& db, qint64 fakcode, const QString& currencyWord,
                                               bool explainViewOnly) {
  const auto header = readStoredHeader(db, fakcode, true);
  if (!header) return std::nullopt;
  const QString caption = settletext::viewCaption();
  if (header->person == settletext::compactionName()) {
    warn(caption, settletext::noViewOfCompaction());
    return std::nullopt;
  }
  StoredInvoice inv;
  inv.header = *header;
  // Sets the flag even when warnings are off, so explainViewOnly changes what is told, not what is
  // allowed. Several findings show several warnings in turn.
  auto viewOnly = [&](const QString& text) {
    if (explainViewOnly) warn(caption, text);
    inv.viewOnly = true;
  };
  if (header->archived) viewOnly(settletext::archivedForChange());
  const auto kind = storedKind(header->kindWord);
  inv.realKind = kind.has_value();
  inv.kind = kind.value_or(InvoiceKind::Sale);
  // Sets the flag directly, so an unrecognised kind word opens view-only without a warning.
  if (!inv.realKind) inv.viewOnly = true;

  StoredSettlement s = readStoredSettlement(db, *header, currencyWord);
  const ArchiveFindings archive = readArchiveFindings(db, fakcode);
  if (archive.expense) {
    viewOnly(settletext::discountArchivedForChange());
    if (archive.discount && s.values.find(QLatin1Char('t')) < 0) {
      // After the k, n and g lines, where the live discount would stand.
      int at = 0;
      while (at < s.values.lines.size() && QStringLiteral("kng").contains(s.values.lines.at(at).letter)) ++at;
      s.values.lines.insert(at, SettlementLine{QLatin1Char('t'), formatAmount(archive.archivedDiscount),
                                               settletext::discount()});
    }
  }
  QSqlQuery person = db.query(QStringLiteral("SELECT code, mondeh FROM mashkhas WHERE esm = ?"), {header->person});
  // The person is found by name; with no match the code stays "-1" and the balance 0.
  if (person.next()) readRow(person, inv, &StoredInvoice::personCode, &StoredInvoice::personBalance);
  person.finish();
  const int kindIndex = static_cast<int>(inv.kind);
  inv.rows = storedInvoiceLines(db, QStringLiteral("faktorl"), fakcode, kindIndex);
  if (archive.rows) {
    const auto archived = storedInvoiceLines(db, QStringLiteral("bfaktorl"), fakcode, kindIndex);
    inv.rows.insert(inv.rows.end(), archived.begin(), archived.end());
    // Archived rows come after the live ones with numbers of their own, so all are renumbered:
    // three live and two archived become 1 to 5.
    for (size_t i = 0; i < inv.rows.size(); ++i) inv.rows[i].number = static_cast<int>(i) + 1;
    viewOnly(settletext::rowsArchivedForChange());
  }
  QSqlQuery m =
      db.query(QStringLiteral("SELECT marketerId, wageAmount, calcKind FROM M_Invoice_Marketer WHERE invoiceId = ?"),
               {fakcode});
  if (m.next()) {
    using M = MarketerChoice;
    // The wage is taken without its sign and rounded to a whole amount: a stored -1250.4 is read
    // as 1250.
    readRow(m, inv.marketer, &M::id,
            readWith(&M::wageAmount, [](const QVariant& v) { return std::round(std::abs(v.toDouble())); }),
            &M::calcKind);
    m.finish();
    // The invoice's row holds only the marketer's id, so the name is looked up separately.
    inv.marketer.name = marketerName(db, inv.marketer.id);
  }
  inv.installments = readInstallments(db, fakcode);
  if (s.chequeMovedOn) viewOnly(settletext::chequesMovedOnForChange());
  if (archive.cheques) viewOnly(settletext::chequesArchivedForChange());
  if (archive.ledger) viewOnly(settletext::ledgerArchivedForChange());
  // Only the lines and parts go on; the ledger list and the chequeMovedOn flag are dropped here,
  // the flag having already done its work above.
  inv.settlement = s.values;
  return inv;
}
