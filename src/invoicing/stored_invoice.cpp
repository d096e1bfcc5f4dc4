#include "invoicing/stored_invoice.h"

#include <QSqlQuery>
#include <cmath>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/settlement_texts.h"

namespace {

const QString kHeaderColumns = QStringLiteral(
    "fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,gn,invIden,taxStatus,billType");

bool exists(Database& db, const QString& sql, const QVariantList& values) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM ") + sql, values).toInt() > 0;
}

formcheckh chequeOf(const QSqlQuery& q) {
  // Columns: tarikh, bank, shoomarehch, sharh, shhesab, mablaghch, status, code.
  formcheckh c;
  c.tarikhcheck = q.value(0).toString();
  c.bank = q.value(1).toString();
  c.shoomarehch = q.value(2).toString();
  c.sharh = q.value(3).toString();
  c.shoomarehhesab = q.value(4).toString();
  c.mablagh = formatAmount(q.value(5).toDouble());
  return c;
}

const QString kChequeColumns = QStringLiteral("tarikh,bank,shoomarehch,sharh,shhesab,mablaghch,status,code");

}  // namespace

std::optional<StoredHeader> readStoredHeader(Database& db, qint64 fakcode, bool orArchive) {
  for (const char* table : {"faktor01", "bfaktor01"}) {
    const bool archive = table[0] == 'b';
    if (archive && !orArchive) break;
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + kHeaderColumns + QStringLiteral(" FROM ") +
                               QLatin1String(table) + QStringLiteral(" WHERE fakcode = ?"),
                           {fakcode});
    if (!q.next()) continue;
    StoredHeader h;
    h.fakcode = q.value(0).toLongLong();
    h.kindWord = q.value(1).toString();
    h.number = q.value(2).toLongLong();
    h.person = q.value(3).toString();
    h.dateTime = q.value(4).toString();
    h.total = q.value(5).toDouble();
    h.naghd = q.value(6).toDouble();
    h.mondeh = q.value(7).toDouble();
    h.description = q.value(8).toString();
    h.gn = q.value(9).toDouble();
    h.invIden = q.value(10);
    h.taxStatus = q.value(11).isNull() ? 1 : q.value(11).toInt();
    h.billType = q.value(12).toInt();
    h.archived = archive;
    return h;
  }
  return std::nullopt;
}

std::optional<InvoiceKind> storedKind(const QString& word) {
  for (int i = 0; i < 4; ++i)
    if (kindInfo(static_cast<InvoiceKind>(i)).word == word) return static_cast<InvoiceKind>(i);
  return std::nullopt;
}

SettlementDirection kindDirection(InvoiceKind kind) {
  return moneyIsPaid(kind) ? SettlementDirection::Paid : SettlementDirection::Received;
}

StoredSettlement readStoredSettlement(Database& db, const StoredHeader& h, const QString& currencyWord) {
  StoredSettlement s;
  SettlementValues& v = s.values;
  const InvoiceKind kind = storedKind(h.kindWord).value_or(InvoiceKind::Sale);
  if (h.mondeh != 0)
    v.lines << SettlementLine{QLatin1Char('k'), formatAmount(h.mondeh), sideWord(kindDirection(kind))};
  if (h.naghd != 0) v.lines << SettlementLine{QLatin1Char('n'), formatAmount(h.naghd), settletext::cash()};
  if (h.gn != 0) v.lines << SettlementLine{QLatin1Char('g'), formatAmount(h.gn), settletext::nonCash()};
  // Each part from the live table and its archive twin together: an
  // archived invoice may keep live parts, and the other way round.
  QSqlQuery discount = db.query(QStringLiteral("SELECT mablagh FROM hazineh WHERE fakcode = ? AND kind = ? UNION ALL "
                                               "SELECT mablagh FROM bhazineh WHERE fakcode = ? AND kind = ?"),
                                {h.fakcode, words::expenseDiscount(), h.fakcode, words::expenseDiscount()});
  if (discount.next())
    v.lines << SettlementLine{QLatin1Char('t'), formatAmount(discount.value(0).toDouble()), settletext::discount()};
  discount.finish();
  const QString cheques = QStringLiteral("SELECT ") + kChequeColumns + QStringLiteral(" FROM checkk WHERE %1 = ? UNION ALL SELECT ") +
                          kChequeColumns + QStringLiteral(" FROM bcheckk WHERE %1 = ? ORDER BY tarikh ASC, code ASC");
  QSqlQuery q = db.query(cheques.arg(QStringLiteral("fakcode")), {h.fakcode, h.fakcode});
  while (q.next()) {
    const formcheckh c = chequeOf(q);
    const QString status = q.value(6).toString();
    if (status == words::chequeTransfer()) {
      v.parts.transfers << c;
      v.lines << SettlementLine{QLatin1Char('v'), c.mablagh, storedTransferLineText(c),
                                static_cast<int>(v.parts.transfers.size())};
    } else {
      if (status != words::chequeNotPassed()) s.chequeMovedOn = true;
      v.parts.cheques << c;
      v.lines << SettlementLine{QLatin1Char('c'), c.mablagh, storedChequeLineText(c),
                                static_cast<int>(v.parts.cheques.size())};
    }
  }
  // Received cheques this invoice spent carry its key in `faknum`.
  q.finish();
  q = QSqlQuery();
  q = db.query(cheques.arg(QStringLiteral("faknum")), {h.fakcode, h.fakcode});
  while (q.next()) {
    formcheckh c = chequeOf(q);
    c.shoomarehhesab = q.value(7).toString();
    v.parts.spentCheques << c;
    v.lines << SettlementLine{QLatin1Char('j'), c.mablagh, storedSpentChequeLineText(c),
                              static_cast<int>(v.parts.spentCheques.size())};
  }
  q.finish();
  q = QSqlQuery();
  q = db.query(
      QStringLiteral("SELECT mablagh, darsad, mablaghNet FROM bon WHERE fakcode = ? ORDER BY tarikhvoorod ASC, code ASC"),
      {h.fakcode});
  while (q.next()) {
    const bons voucher{shortestDecimal(q.value(0).toDouble()), shortestDecimal(q.value(1).toDouble()),
                       shortestDecimal(q.value(2).toDouble())};
    v.parts.vouchers << voucher;
    v.lines << SettlementLine{QLatin1Char('b'), formatAmount(q.value(2).toDouble()),
                              storedVoucherLineText(voucher, currencyWord), static_cast<int>(v.parts.vouchers.size())};
  }
  q.finish();
  q = QSqlQuery();
  q = db.query(QStringLiteral("SELECT esmcode, mondehf FROM ashkhas WHERE fchcode = ? AND kind = ? UNION ALL "
                              "SELECT esmcode, mondehf FROM bashkhas WHERE fchcode = ? AND kind = ?"),
               {h.fakcode, QStringLiteral("k"), h.fakcode, QStringLiteral("k")});
  while (q.next()) {
    const QString name = q.value(0).toString();
    const double amount = q.value(1).toDouble();
    s.ledger << a_shkhas{name, shortestDecimal(amount)};
    if (name == h.person) continue;
    v.lines << SettlementLine{QLatin1Char('s'), formatAmount(std::abs(amount)), settletext::onAccountLead() + name, 0,
                              name};
  }
  return s;
}

ArchiveFindings readArchiveFindings(Database& db, qint64 fakcode) {
  ArchiveFindings f;
  QSqlQuery q = db.query(QStringLiteral("SELECT kind, mablagh FROM bhazineh WHERE fakcode = ?"), {fakcode});
  while (q.next()) {
    f.expense = true;
    if (!f.discount && q.value(0).toString() == words::expenseDiscount()) {
      f.discount = true;
      f.archivedDiscount = q.value(1).toDouble();
    }
  }
  f.rows = exists(db, QStringLiteral("bfaktorl WHERE fakcode = ?"), {fakcode});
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
  auto viewOnly = [&](const QString& text) {
    if (explainViewOnly) warn(caption, text);
    inv.viewOnly = true;
  };
  if (header->archived) viewOnly(settletext::archivedForChange());
  const auto kind = storedKind(header->kindWord);
  inv.realKind = kind.has_value();
  inv.kind = kind.value_or(InvoiceKind::Sale);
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
  if (person.next()) {
    inv.personCode = person.value(0).toString();
    inv.personBalance = person.value(1).toDouble();
  }
  person.finish();
  const int kindIndex = static_cast<int>(inv.kind);
  inv.rows = storedInvoiceLines(db, QStringLiteral("faktorl"), fakcode, kindIndex);
  if (archive.rows) {
    const auto archived = storedInvoiceLines(db, QStringLiteral("bfaktorl"), fakcode, kindIndex);
    inv.rows.insert(inv.rows.end(), archived.begin(), archived.end());
    for (size_t i = 0; i < inv.rows.size(); ++i) inv.rows[i].number = static_cast<int>(i) + 1;
    viewOnly(settletext::rowsArchivedForChange());
  }
  QSqlQuery m =
      db.query(QStringLiteral("SELECT marketerId, wageAmount, calcKind FROM M_Invoice_Marketer WHERE invoiceId = ?"),
               {fakcode});
  if (m.next()) {
    inv.marketer.id = m.value(0).toLongLong();
    inv.marketer.wageAmount = std::round(std::abs(m.value(1).toDouble()));
    inv.marketer.calcKind = m.value(2).toInt();
    m.finish();
    inv.marketer.name = marketerName(db, inv.marketer.id);
  }
  inv.installments = readInstallments(db, fakcode);
  if (s.chequeMovedOn) viewOnly(settletext::chequesMovedOnForChange());
  if (archive.cheques) viewOnly(settletext::chequesArchivedForChange());
  if (archive.ledger) viewOnly(settletext::ledgerArchivedForChange());
  inv.settlement = s.values;
  return inv;
}
