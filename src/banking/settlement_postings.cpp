#include "banking/settlement_postings.h"

#include "banking/cheque_writers.h"
#include "books/cash_box.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/values.h"

namespace {

double amountOf(const SettlementDocument& doc, const QString& text) {
  return doc.amountOf ? doc.amountOf(text) : toFloat(text);
}

void journal(Database& db, const SettlementDocument& doc, const QString& sharh, double amount, const QString& book,
             const QString& karkard, const QString& other = QString()) {
  insertCashRow(db, {doc.at, doc.amal, sharh, amount, book, karkard, doc.user, other});
}

ChequeRow chequeRow(const SettlementDocument& doc, const formcheckh& part, double amount, const QString& status) {
  ChequeRow row;
  row.fakcode = doc.key;
  row.esmcode = doc.person;
  row.kind = doc.direction;
  row.shoomarehch = part.shoomarehch;
  row.bank = part.bank;
  row.tarikh = part.tarikhcheck;
  row.sharh = part.sharh;
  row.shhesab = part.shoomarehhesab;
  row.mablaghch = amount;
  row.tarikhvoorod = doc.entryDate;
  row.status = status;
  row.ashkhasTable = words::ledgerPersons();
  row.fAshkhasTable = words::bookPersons();
  row.kfakcode = doc.chequeKfakcode;
  return row;
}

// Only an open cheque is spent: another computer may have passed, spent or
// voided it since it was picked. The refusal names it and what became of it.
void spendCheque(Database& db, const SettlementDocument& doc, const formcheckh& c) {
  const qint64 code = c.shoomarehhesab.toLongLong();
  if (updateWhere(db, QStringLiteral("checkk"),
                  {setTo(QStringLiteral("status"), words::chequeSpent()), setTo(QStringLiteral("bankhesab"), doc.spentTo),
                   setTo(QStringLiteral("faknum"), doc.key)},
                  {eq(QStringLiteral("code"), code), eq(QStringLiteral("status"), words::chequeNotPassed())},
                  false) == 1)
    return;
  const QString status = db.scalar(QStringLiteral("SELECT status FROM checkk WHERE code = ?"), {code}).toString();
  const SpentChequeTexts& t = doc.texts.spentRefusal;
  throw AppError(t.cannotBeSpent + c.bank + QLatin1Char(' ') + c.shoomarehch + QLatin1Char('\r') + t.alreadyLead +
                 status + QStringLiteral(" شده"));
}

void postTransfer(Database& db, const SettlementDocument& doc, const TransferPosting& t) {
  const formcheckh& part = t.part;
  const double amount = amountOf(doc, part.mablagh);
  const double signedAmount = doc.sign * amount;
  ChequeRow row = chequeRow(doc, part, amount, words::chequeTransfer());
  const bool paid = doc.direction == words::paid();
  const bool byCode = doc.paidTransfers == PaidTransferSource::BankCode;
  const std::optional<qint64> bankCode = byCode ? t.bankCode : std::nullopt;
  bool throughCash = part.bank.isEmpty() && !bankCode;
  if (paid && byCode) {
    throughCash = !bankCode;
    row.bankhesab = bankCode ? QString::number(*bankCode) : words::bankhesabCashBox();
  }
  insertChequeRecord(db, row);
  const QString sharh = doc.texts.transfer(part, throughCash);
  if (throughCash) {
    addCashBalance(db, signedAmount);
    journal(db, doc, sharh, signedAmount, words::bookCash(), doc.direction);
    return;
  }
  QString bank = part.bank;
  if (bankCode)
    bank = db.scalar(QStringLiteral("SELECT Esmbank FROM bank WHERE code = ?"), {*bankCode}).toString();
  // Raised when received, lowered when paid; a bank that is gone fails the save.
  updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), signedAmount)},
              {bankCode ? eq(QStringLiteral("code"), *bankCode) : eq(QStringLiteral("Esmbank"), bank)}, true);
  journal(db, doc, sharh, signedAmount, words::bookBank(), doc.direction, bank);
}

}  // namespace

QString voucherPercentWords(const QString& darsad) {
  return darsad.startsWith(QLatin1Char('-')) ? QStringLiteral("منهای") + darsad.mid(1)
                                             : QStringLiteral("به علاوه") + darsad;
}

void postTransfers(Database& db, const SettlementDocument& doc, const QList<TransferPosting>& transfers) {
  for (const TransferPosting& t : transfers) postTransfer(db, doc, t);
}

void postSettlementParts(Database& db, const SettlementDocument& doc, const SettlementParts& parts,
                         const QList<OtherAccountPosting>& others) {
  const SettlementPostingTexts& texts = doc.texts;
  for (const formcheckh& c : parts.cheques) {
    const double amount = amountOf(doc, c.mablagh);
    insertChequeRecord(db, chequeRow(doc, c, amount, words::chequeNotPassed()));
    journal(db, doc, texts.cheque(c), doc.sign * amount, words::bookCheque(), doc.direction);
  }
  for (const formcheckh& c : parts.spentCheques) {
    spendCheque(db, doc, c);
    journal(db, doc, texts.spentCheque(c), doc.sign * amountOf(doc, c.mablagh), words::bookCheque(), doc.direction);
  }
  for (const formcheckh& t : parts.transfers) postTransfer(db, doc, {t, std::nullopt});
  const OtherAccountBook& book = doc.others;
  for (const OtherAccountPosting& p : others) {
    LedgerRow ledger;
    ledger.fchcode = doc.key;
    ledger.kind = book.kind;
    ledger.esmcode = p.person;
    ledger.tarikh = doc.entryDate;
    ledger.sharh = p.sharh;
    ledger.amount = doc.sign * p.amount;
    ledger.pid = book.pid;
    ledger.pk = book.pk;
    ledger.st = book.st;
    insertLedgerRow(db, book.ledgerTable, ledger);
    updateBalance(db, book.masterTable, p.person, doc.sign * p.amount, doc.at);
    journal(db, doc, texts.otherAccount(p), doc.sign * p.amount, book.bookWord, words::noDirection());
  }
  for (const bons& v : parts.vouchers) {
    VoucherRow row;
    row.fakcode = doc.key;
    row.person = doc.voucherPerson;
    row.direction = doc.direction;
    row.amount = toFloat(v.mablagh);
    row.percent = toFloat(v.darsad);
    row.finalAmount = toFloat(v.chmablagh);
    row.tarikhvoorod = doc.entryDate;
    insertVoucher(db, QStringLiteral("bon"), row);
    addCashBalance(db, doc.sign * row.amount);
    journal(db, doc,
            texts.voucherLead + v.mablagh + texts.currencyWord + QStringLiteral(" بن ") + voucherPercentWords(v.darsad) +
                QStringLiteral("درصد"),
            doc.sign * row.finalAmount, words::bookVoucher(), doc.direction, v.darsad);
  }
}
