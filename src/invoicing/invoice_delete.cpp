#include "invoicing/invoice_delete.h"

#include <QSqlQuery>
#include <cmath>

#include "banking/cheque_writers.h"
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
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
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

// A temporary invoice posted nothing: its header, rows and marketer row go.
void removeTemporary(Database& db, qint64 fakcode) {
  logDeletedRecord(db, QStringLiteral("faktor01"), QString::number(fakcode));
  deleteWhere(db, QStringLiteral("faktor01"), {key(QStringLiteral("fakcode"), fakcode)}, true);
  deleteWhere(db, QStringLiteral("faktorl"), {key(QStringLiteral("fakcode"), fakcode)}, false);
  deleteWhere(db, QStringLiteral("M_Invoice_Marketer"), {key(QStringLiteral("invoiceId"), fakcode)}, false);
}

}  // namespace

bool removeStoredInvoice(const PostingContext& ctx, qint64 fakcode, const QString& amal, const QString& dateTime,
                         bool deleting) {
  Database& db = ctx.db;
  Session::instance().requireChangeDelete();
  const auto found = readStoredHeader(db, fakcode);
  if (!found) return refuse(settletext::archivedInvoice());
  const StoredHeader& h = *found;
  const QString number = QString::number(h.number);
  const QString label = settletext::invoiceSharhLead() + h.kindWord + number;
  if (h.person == settletext::compactionName()) return refuse(settletext::compactionInvoice() + h.kindWord + number);
  checkInvoiceTaxState(DocChange, h.taxStatus, deleting);
  TNY_Lib::canDelete(db, h.dateTime);
  const auto kind = storedKind(h.kindWord);
  const ArchiveFindings archive = readArchiveFindings(db, fakcode);
  if (!kind) {
    if (archive.rows) return refuse(settletext::archivedRows() + h.kindWord + number);
    removeTemporary(db, fakcode);
    return true;
  }
  // S follows the direction of the money, O the invoice's own row.
  const bool received = !moneyIsPaid(*kind);
  const double s = received ? -1 : 1;
  const double o = -s;
  const QString d = received ? words::received() : words::paid();
  const QString dInvoice = received ? words::paid() : words::received();
  const QString personCode = db.scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ?"), {h.person}).toString();

  if (archive.expense) return refuse(settletext::archivedExpense() + h.kindWord + number);
  if (archive.rows) return refuse(settletext::archivedRows() + h.kindWord + number);
  const QString currency = startupSettings().currencyWord;
  const StoredSettlement stored = readStoredSettlement(db, h, currency);
  if (stored.chequeMovedOn) return refuse(settletext::chequesMovedOn() + h.kindWord + number);
  if (archive.cheques) return refuse(settletext::chequesArchived() + h.kindWord + number);
  if (archive.ledger) return refuse(settletext::ledgerArchived() + h.kindWord + number);
  const SettlementParts& parts = stored.values.parts;

  auto journal = [&](const QString& sharh, double amount, const QString& book, const QString& karkard,
                     const QString& other = QString()) {
    insertCashRow(db, {dateTime, amal, sharh, amount, book, karkard, ctx.user, other});
  };
  const QChar dash = QLatin1Char('-');

  logDeletedRecord(db, QStringLiteral("faktor01"), QString::number(fakcode));
  deleteWhere(db, QStringLiteral("faktor01"), {key(QStringLiteral("fakcode"), fakcode)}, true);
  journal(label + dash + h.person + settletext::codeTag() + personCode, o * h.total, words::bookInvoice(), dInvoice);
  addCashBalance(db, s * h.naghd);
  if (h.naghd != 0) journal(label, s * h.naghd, words::bookCash(), d);
  if (h.gn != 0) journal(label, s * h.gn, words::bookNonCash(), d);

  // Own cheques and transfers (all still open: the refusals above).
  deleteCheques(db, QStringLiteral("checkk"),
                {key(QStringLiteral("fakcode"), fakcode), {QStringLiteral("status"), QStringLiteral("<>"), words::chequeSpent()}},
                false);
  for (const formcheckh& c : parts.cheques)
    journal(label + dash + settletext::deleteChequeSharh() + c.bank + dash + c.tarikhcheck + dash + c.shoomarehch,
            s * toFloat(c.mablagh), words::bookCheque(), d);
  for (const formcheckh& c : parts.spentCheques) {
    updateWhere(db, QStringLiteral("checkk"),
                {setTo(QStringLiteral("status"), words::chequeNotPassed()), setTo(QStringLiteral("faknum"), 0),
                 setTo(QStringLiteral("bankhesab"), QString())},
                {eq(QStringLiteral("code"), c.shoomarehhesab.toLongLong()), key(QStringLiteral("faknum"), fakcode),
                 eq(QStringLiteral("status"), words::chequeSpent())},
                true);
    journal(label + dash + settletext::storedSpentChequeLead() + c.bank + dash + c.tarikhcheck + dash + c.shoomarehch,
            s * toFloat(c.mablagh), words::bookCheque(), d);
  }
  for (const formcheckh& t : parts.transfers) {
    const double amount = toFloat(t.mablagh);
    if (!t.bank.isEmpty()) {
      updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), s * amount)},
                  {eq(QStringLiteral("Esmbank"), t.bank)}, true);
      journal(label + dash + settletext::deleteTransferSharh() + d + QLatin1Char(' ') + t.bank + dash + t.tarikhcheck +
                  dash + t.shoomarehch,
              s * amount, words::bookBank(), d, t.bank);
    } else {
      addCashBalance(db, s * amount);
      journal(label + settletext::deleteCashTransferSharh() + t.tarikhcheck + dash + t.shoomarehch, s * amount,
              words::bookCash(), d);
    }
  }

  deleteWhere(db, QStringLiteral("bon"), {key(QStringLiteral("fakcode"), fakcode)}, false);
  for (const bons& v : parts.vouchers) {
    const double face = toFloat(v.mablagh);
    const bool minus = v.darsad.startsWith(dash);
    addCashBalance(db, s * face);
    journal(label + dash + v.mablagh + currency + settletext::voucherWord() +
                (minus ? settletext::voucherMinus() : settletext::voucherPlus()) + (minus ? v.darsad.mid(1) : v.darsad) +
                settletext::percentWord(),
            s * toFloat(v.chmablagh), words::bookVoucher(), d, v.darsad);
  }

  deleteWhere(db, words::ledgerPersons(), {key(QStringLiteral("fchcode"), fakcode), eq(QStringLiteral("kind"), QStringLiteral("k"))},
              true);
  for (const a_shkhas& p : stored.ledger) {
    const double amount = toFloat(p.mablagh);
    updateBalance(db, QStringLiteral("mashkhas"), p.esm, -amount, dateTime);
    const QString sharh = p.esm == h.person ? label + dash + p.esm + settletext::codeTag() + personCode
                                            : label + dash + settletext::onAccountLead() + p.esm;
    journal(sharh, -amount, words::bookPersons(), words::noDirection());
  }

  // Rows: their row discounts and the stock they moved.
  double rowDiscounts = 0;
  struct StockBack {
    QString kala;
    QString warehouse;
    double quantity;
  };
  QList<StockBack> stock;
  QSqlQuery rows = db.query(
      QStringLiteral("SELECT kala, tedad, joz, anbarnum, gooroh, rowDiscount FROM faktorl WHERE fakcode = ? ORDER BY mrowid"),
      {fakcode});
  while (rows.next()) {
    rowDiscounts += rows.value(5).toDouble();
    if (!isNonStockGroup(rows.value(4).toString()))
      stock << StockBack{rows.value(0).toString(), rows.value(3).toString(),
                         rows.value(1).toDouble() * rows.value(2).toDouble()};
  }
  rows.finish();
  deleteWhere(db, QStringLiteral("faktorl"), {key(QStringLiteral("fakcode"), fakcode)}, false);
  if (rowDiscounts != 0) {
    RowDiscountPosting p;
    p.pardar = dInvoice;
    p.factor = -1;
    p.dateTime = dateTime;
    p.invoiceDate = h.dateTime;
    p.total = rowDiscounts;
    p.amal = amal;
    p.invoiceKind = h.kindWord;
    p.invoiceNumber = QStringLiteral("-");
    p.person = h.person;
    p.personCode = personCode;
    p.expenseSign = static_cast<int>(s);
    p.invoiceSign = static_cast<int>(o);
    postRowDiscounts(ctx, p);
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
  for (const Wage& w : wages) {
    expenses = true;
    const QString name = marketerName(db, w.marketer);
    updateBalance(db, QStringLiteral("mashkhas"), name, o * w.wage, dateTime);
    const QString sharh = (number + dash + settletext::deleteMarketerSharh() + name).left(255);
    journal(sharh, o * w.wage, words::bookPersons(), words::noDirection());
    journal(sharh, s * w.wage, words::bookExpense(), words::noDirection());
    deleteWhere(db, QStringLiteral("M_Invoice_Marketer"), {eq(QStringLiteral("aKey"), w.key)}, true);
  }
  if (!wages.isEmpty())
    deleteWhere(db, words::ledgerPersons(),
                {eq(QStringLiteral("kind"), QStringLiteral("d")), key(QStringLiteral("fchcode"), fakcode)}, false);
  if (expenses) deleteWhere(db, QStringLiteral("hazineh"), {key(QStringLiteral("fakcode"), fakcode)}, true);
  deleteWhere(db, QStringLiteral("tghest"), {key(QStringLiteral("fakid"), fakcode)}, false);
  return true;
}

DeleteOutcome deleteInvoice(const PostingContext& ctx, qint64 fakcode) {
  if (!Session::instance().mayChangeDelete()) {
    inform(settletext::removeCaption(), sessiontext::changeDeleteRefused());
    return DeleteOutcome::Refused;
  }
  try {
    Transaction tx(ctx.db);
    const QString now = TNY_Lib::today() + QLatin1Char('-') + TNY_Lib::nowTime();
    if (!removeStoredInvoice(ctx, fakcode, words::opDelete(), now, true)) return DeleteOutcome::Refused;
    tx.commit();
  } catch (const AppError& e) {
    // A guard's refusal (the tax state, the fiscal year, another user's change).
    fail(settletext::errorCaption(), settletext::notSaved() + e.text());
    return DeleteOutcome::Refused;
  } catch (const std::exception& e) {
    fail(settletext::errorCaption(), settletext::notSaved() + userErrorText(e));
    return DeleteOutcome::Failed;
  }
  ChangeNotifier::announce({{QStringLiteral("faktor01"), QStringLiteral("faktorl"), QStringLiteral("anbar"),
                             QStringLiteral("sandoogh"), QStringLiteral("mashkhas"), QStringLiteral("ashkhas"),
                             QStringLiteral("checkk"), QStringLiteral("bank"), QStringLiteral("hazineh")},
                            false});
  return DeleteOutcome::Deleted;
}
