/*
 * Writes the parts that settle a document into the books and takes them back again. A part becomes
 * a cheque, voucher or ledger row, or a new status on a spent cheque, and gets its day-book row;
 * transfers, vouchers and other persons' amounts also move a balance. The reversal reads the
 * stored rows, deletes or reopens them, and moves the balances by what they hold.
 * `SettlementDocument` carries the keys, sign, moment and texts for both directions, so the two
 * must agree on keys and on how a transfer's bank is chosen. Everything runs inside the caller's
 * transaction.
 */
#include "banking/settlement_postings.h"

#include <QSqlQuery>

#include "banking/cheque_writers.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/text/values.h"

namespace {

// Used for amounts that arrive as text with the parts. The reversal does not need it, as it reads
// the stored numbers.
double amountOf(const SettlementDocument& doc, const QString& text) {
  return doc.amountOf ? doc.amountOf(text) : toFloat(text);
}

void journal(Database& db, const SettlementDocument& doc, const QString& sharh, double amount, const QString& book,
             const QString& karkard, const QString& other = QString()) {
  insertCashRow(db, doc.at, {doc.amal, sharh, amount, book, karkard, doc.user, other});
}

// Leaves `bankhesab` unset; postTransfer fills it for a transfer paid by bank code. Here
// `shoomarehhesab` is the account number, unlike in spendCheque.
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
  row.status = status;
  row.ashkhasTable = words::ledgerPersons();
  row.fAshkhasTable = words::bookPersons();
  row.kfakcode = doc.chequeKfakcode;
  return row;
}

// Only an open cheque is spent: another computer may have passed, spent or
// voided it since it was picked. The refusal names it and what became of it.
void spendCheque(Database& db, const SettlementDocument& doc, const formcheckh& c) {
  // For a cheque picked to be spent, `shoomarehhesab` carries its `checkk` code.
  const qint64 code = c.shoomarehhesab.toLongLong();
  // The open status is part of the update's own condition, so test and change are one step: when
  // two computers spend the same cheque, the second matches no row and is refused.
  if (TableWriter::of(db).update(
          QStringLiteral("checkk"),
          {setTo(QStringLiteral("status"), words::chequeSpent()), setTo(QStringLiteral("bankhesab"), doc.spentTo),
           setTo(QStringLiteral("faknum"), doc.key)},
          {eq(QStringLiteral("code"), code), eq(QStringLiteral("status"), words::chequeNotPassed())}) == 1)
    return;
  // Read only for the message. If the row has been deleted the status is empty, and the refusal
  // still stands.
  const QString status = db.scalar(QStringLiteral("SELECT status FROM checkk WHERE code = ?"), {code}).toString();
  const SpentChequeTexts& t = doc.texts.spentRefusal;
  throw AppError(t.cannotBeSpent + c.bank + QLatin1Char(' ') + c.shoomarehch + QLatin1Char('\r') + t.alreadyLead +
                 status + QStringLiteral(" شده"));
}

// Where a transfer's money moves: a bank by its code or by its name, or,
// without one, the cash box. The posting and its reversal both ask here, so a
// delete gives the money back where the save took it from: a transfer paid by
// a document that chooses its bank by code leaves that bank or the cash box;
// any other goes to or from the bank it names, through the cash box when it
// names none.
struct TransferBank {
  std::optional<qint64> code;
  QString name;
};
// A code wins over a name. With `paidByCode`, bank "A" and no code the money goes through the cash
// box; without `paidByCode` the same part goes through bank "A".
std::optional<TransferBank> transferBankOf(bool paidByCode, const QString& bank, const std::optional<qint64>& code) {
  if (code) return TransferBank{code, QString()};
  if (paidByCode || bank.isEmpty()) return std::nullopt;
  return TransferBank{std::nullopt, bank};
}

// Moves a transfer's signed amount through its bank or the cash box, with
// its day-book row.
void moveTransferMoney(Database& db, const SettlementDocument& doc, const formcheckh& part,
                       const std::optional<TransferBank>& bank, double signedAmount) {
  const QString sharh = doc.texts.transfer(part, !bank);
  if (!bank) {
    addCashBalance(db, signedAmount);
    journal(db, doc, sharh, signedAmount, words::bookCash(), doc.direction);
    return;
  }
  // With a code, the name is looked up for the day-book row, and the bank named in the part is not
  // used.
  const QString name =
      bank->code ? db.scalar(QStringLiteral("SELECT Esmbank FROM bank WHERE code = ?"), {*bank->code}).toString()
                 : bank->name;
  // A bank that is gone fails the save or the delete.
  moveBankBalance(db, bank->code ? eq(QStringLiteral("code"), *bank->code) : eq(QStringLiteral("Esmbank"), name),
                  signedAmount, name);
  journal(db, doc, sharh, signedAmount, words::bookBank(), doc.direction, name);
}

// Raised when received, lowered when paid.
void postTransfer(Database& db, const SettlementDocument& doc, const PostingMoment& entryDate,
                  const TransferPosting& t) {
  const formcheckh& part = t.part;
  const double amount = amountOf(doc, part.mablagh);
  ChequeRow row = chequeRow(doc, part, amount, words::chequeTransfer());
  const bool byCode = doc.paidTransfers == PaidTransferSource::BankCode;
  const bool paidByCode = byCode && doc.direction == words::paid();
  // A document that does not choose by code drops a code that came along and follows the name in
  // the part.
  const std::optional<qint64> bankCode = byCode ? t.bankCode : std::nullopt;
  // Both outcomes are written down, "12" for the bank with code 12 or the cash box word, because
  // transferBankCode reads this column back when the payment is reversed.
  if (paidByCode) row.bankhesab = bankCode ? QString::number(*bankCode) : words::bankhesabCashBox();
  insertChequeRecord(db, entryDate, row);
  moveTransferMoney(db, doc, part, transferBankOf(paidByCode, part.bank, bankCode), doc.sign * amount);
}

// ---- the reversal

// A cheque or transfer row of the document as `checkk` holds it.
struct PostedChequeRow {
  qint64 code = 0;
  formcheckh part;  // its values as the texts take them, the amount as its shortest text
  double amount = 0;
  QString kind;  // the direction it was posted with
  QString status;
  QString bankhesab;
};

// `where` is joined into the SQL as it stands, so it must be a fixed condition with placeholders,
// and the keys go in `values`.
QList<PostedChequeRow> readPostedChequeRows(Database& db, const QString& where, const QVariantList& values) {
  QList<PostedChequeRow> rows;
  QSqlQuery q = db.query(QStringLiteral("SELECT code, tarikh, bank, shoomarehch, sharh, shhesab, mablaghch, kind, "
                                        "status, bankhesab FROM checkk WHERE ") +
                             where + QStringLiteral(" ORDER BY code"),
                         values);
  while (q.next()) {
    PostedChequeRow r;
    r.code = q.value(0).toLongLong();
    r.amount = q.value(6).toDouble();
    // The values go in by position: date, bank, number, description, account, amount. A new order
    // of fields in `formcheckh` has to be followed here.
    r.part = formcheckh{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), shortestDecimal(r.amount)};
    r.kind = q.value(7).toString();
    r.status = q.value(8).toString();
    r.bankhesab = q.value(9).toString();
    rows << r;
  }
  return rows;
}

// The other-account rows of the document (its own person's left out).
struct PostedLedgerRow {
  QString person;
  double mondehf = 0;
  QString sharh;
};

void reverseOtherAccounts(Database& db, const SettlementDocument& doc) {
  const OtherAccountBook& book = doc.others;
  // Without a letter the document has no such rows, and a key of 0 names no document: it would
  // match any row whose `fchcode` is 0.
  if (book.kind.isEmpty() || doc.key == 0) return;
  // A table name cannot be bound like a value, so it is checked before it is joined into the SQL.
  const QString table = checkedIdentifier(book.ledgerTable);
  QString where = QStringLiteral("fchcode = ? AND kind = ?");
  QVariantList values{doc.key, book.kind};
  if (!book.ownPerson.isEmpty()) {
    where += QStringLiteral(" AND esmcode <> ?");
    values << book.ownPerson;
  }
  // The rows are collected before the delete, because the balances and texts below need their
  // values. The inner block ends the query before the delete runs.
  QList<PostedLedgerRow> rows;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT esmcode, mondehf, sharh FROM ") + table + QStringLiteral(" WHERE ") +
                               where + QStringLiteral(" ORDER BY tarikh, esmcode, mondehf"),
                           values);
    while (q.next()) rows << PostedLedgerRow{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toString()};
  }
  if (rows.isEmpty()) return;
  // The delete uses the same filter as the read. A different count means rows came or went in
  // between, and the balances would be corrected by amounts that no longer match.
  if (TableWriter::of(db).remove(table, RowFilter{where, values}) != rows.size())
    throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  for (const PostedLedgerRow& r : rows) {
    // `mondehf` already has the posting's sign, so the balance takes its negative, while the text
    // needs the amount as entered. 200 saved with sign -1 is stored as -200; the reversal's sign
    // is 1, so the balance moves by 200 and the text gets -1 * -200 = 200.
    updateBalance(db, book.masterTable, r.person, -r.mondehf, doc.at);
    journal(db, doc, doc.texts.otherAccount({r.person, -doc.sign * r.mondehf, r.sharh}), -r.mondehf, book.bookWord,
            words::noDirection());
  }
}

void reverseVouchers(Database& db, const SettlementDocument& doc) {
  if (doc.key == 0) return;
  struct PostedVoucher {
    double face, percent, net;
  };
  QList<PostedVoucher> vouchers;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT mablagh, darsad, mablaghNet FROM bon WHERE fakcode = ? ORDER BY code"),
                           {doc.key});
    while (q.next()) vouchers << PostedVoucher{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
  }
  if (vouchers.isEmpty()) return;
  if (TableWriter::of(db).remove(QStringLiteral("bon"), {eq(QStringLiteral("fakcode"), doc.key)}, false) !=
      vouchers.size())
    throw ChangedByOthers(dbtext::rowChangedOrDeleted());
  const SettlementPostingTexts& texts = doc.texts;
  for (const PostedVoucher& v : vouchers) {
    const QString face = shortestDecimal(v.face), percent = shortestDecimal(v.percent);
    // The cash box moves by the face amount and the day-book row carries the net one, as in
    // postSettlementParts. With sign 1, face 1000 and net 900 these are 1000 and 900. A change to
    // either rule must be made in both routines.
    addCashBalance(db, doc.sign * v.face);
    journal(db, doc,
            texts.voucherLead + face + texts.currencyWord + QStringLiteral(" بن ") + voucherPercentWords(percent) +
                QStringLiteral("درصد"),
            doc.sign * v.net, words::bookVoucher(), doc.direction,
            texts.voucherPercentUnsigned && percent.startsWith(QLatin1Char('-')) ? percent.mid(1) : percent);
  }
}

}  // namespace

std::optional<qint64> transferBankCode(const QString& bankhesab) {
  bool ok = false;
  // Text that is not a whole number, the empty one included, counts as no bank.
  const qint64 code = bankhesab.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return code;
}

// Works on the text, so the digits stay as entered: "-5" gives the minus word and 5, while "5" and
// "0" get the plus word.
QString voucherPercentWords(const QString& darsad) {
  return darsad.startsWith(QLatin1Char('-')) ? QStringLiteral("منهای") + darsad.mid(1)
                                             : QStringLiteral("به علاوه") + darsad;
}

void postTransfers(Database& db, const SettlementDocument& doc, const PostingMoment& entryDate,
                   const QList<TransferPosting>& transfers) {
  for (const TransferPosting& t : transfers) postTransfer(db, doc, entryDate, t);
}

void postSettlementParts(Database& db, const SettlementDocument& doc, const PostingMoment& entryDate,
                         const SettlementParts& parts, const QList<OtherAccountPosting>& others) {
  const SettlementPostingTexts& texts = doc.texts;
  for (const formcheckh& c : parts.cheques) {
    const double amount = amountOf(doc, c.mablagh);
    // A cheque moves no balance here; it is recorded as not passed and gets its day-book row.
    insertChequeRecord(db, entryDate, chequeRow(doc, c, amount, words::chequeNotPassed()));
    journal(db, doc, texts.cheque(c), doc.sign * amount, words::bookCheque(), doc.direction);
  }
  for (const formcheckh& c : parts.spentCheques) {
    spendCheque(db, doc, c);
    journal(db, doc, texts.spentCheque(c), doc.sign * amountOf(doc, c.mablagh), words::bookCheque(), doc.direction);
  }
  // No code is passed, so in a document that pays by bank code these go through the cash box even
  // when the part names a bank. Payments with a chosen bank must come through postTransfers.
  for (const formcheckh& t : parts.transfers) postTransfer(db, doc, entryDate, {t, std::nullopt});
  const OtherAccountBook& book = doc.others;
  for (const OtherAccountPosting& p : others) {
    LedgerRow ledger;
    ledger.fchcode = doc.key;
    ledger.kind = book.kind;
    ledger.esmcode = p.person;
    ledger.sharh = p.sharh;
    // Ledger row, balance and day book take the same signed amount, while the text gets the part
    // as entered. The ledger row is dated by `entryDate`, the other two by `doc.at`.
    ledger.amount = doc.sign * p.amount;
    ledger.pid = book.pid;
    ledger.pk = book.pk;
    ledger.st = book.st;
    insertLedgerRow(db, book.ledgerTable, entryDate, ledger);
    updateBalance(db, book.masterTable, p.person, doc.sign * p.amount, doc.at);
    journal(db, doc, texts.otherAccount(p), doc.sign * p.amount, book.bookWord, words::noDirection());
  }
  for (const bons& v : parts.vouchers) {
    VoucherRow row;
    row.fakcode = doc.key;
    row.person = doc.voucherPerson;
    row.direction = doc.direction;
    // Voucher figures are parsed with toFloat, even when the document sets its own `amountOf`.
    row.amount = toFloat(v.mablagh);
    row.percent = toFloat(v.darsad);
    row.finalAmount = toFloat(v.chmablagh);
    insertVoucher(db, QStringLiteral("bon"), entryDate, row);
    addCashBalance(db, doc.sign * row.amount);
    journal(db, doc,
            texts.voucherLead + v.mablagh + texts.currencyWord + QStringLiteral(" بن ") + voucherPercentWords(v.darsad) +
                QStringLiteral("درصد"),
            doc.sign * row.finalAmount, words::bookVoucher(), doc.direction, v.darsad);
  }
}

void reverseSettlementParts(Database& db, const SettlementDocument& doc) {
  const SettlementPostingTexts& texts = doc.texts;
  // The cash box before any bank or person, as every writer takes them.
  holdCashBox(db);
  // The document's own rows: a photo receipt keeps its key in `kfakcode`.
  const bool byKfakcode = doc.chequeKfakcode != 0;
  // With both keys 0 there is nothing to look for, and a search would match rows that belong to no
  // document.
  if (byKfakcode || doc.key != 0) {
    const QString column = byKfakcode ? QStringLiteral("kfakcode") : QStringLiteral("fakcode");
    const qint64 key = byKfakcode ? doc.chequeKfakcode : doc.key;
    // Read before the delete, since the day-book texts and the money moves below are built from
    // these rows.
    const QList<PostedChequeRow> own = readPostedChequeRows(db, column + QStringLiteral(" = ?"), {key});
    // Deleted first: a cheque that moved on refuses the whole reversal.
    deleteCheques(db, QStringLiteral("checkk"), {eq(column, key)}, false);
    // `doc.sign` is the opposite of the posting's here: a cheque of 300 saved with sign -1 is
    // written back as 300. Transfers wait for the later loop, which keeps the posting's order.
    for (const PostedChequeRow& r : own)
      if (r.status != words::chequeTransfer())
        journal(db, doc, texts.cheque(r.part), doc.sign * r.amount, words::bookCheque(), doc.direction);
    if (doc.key != 0) {
      // The received cheques it spent are open again, only from the spent
      // state and only the one row each.
      for (const PostedChequeRow& r : readPostedChequeRows(db, QStringLiteral("faknum = ?"), {doc.key})) {
        // Read and update are separate statements, so the filter tests the state again. When no
        // row matches, the error makes the caller roll everything back.
        TableWriter::of(db).update(QStringLiteral("checkk"),
                                   {setTo(QStringLiteral("status"), words::chequeNotPassed()),
                                    setTo(QStringLiteral("faknum"), 0), setTo(QStringLiteral("bankhesab"), QString())},
                                   {eq(QStringLiteral("code"), r.code), eq(QStringLiteral("faknum"), doc.key),
                                    eq(QStringLiteral("status"), words::chequeSpent())},
                                   NoRow::ChangedOrDeleted);
        journal(db, doc, texts.spentCheque(r.part), doc.sign * r.amount, words::bookCheque(), doc.direction);
      }
    }
    for (const PostedChequeRow& r : own) {
      if (r.status != words::chequeTransfer()) continue;
      // The row's stored `kind` decides, not `doc.direction`, which labels the reversal's own
      // rows. Only payments by code have their source in `bankhesab`; the others are found by the
      // bank's name.
      const bool paidByCode = doc.paidTransfers == PaidTransferSource::BankCode && r.kind == words::paid();
      const std::optional<qint64> code = paidByCode ? transferBankCode(r.bankhesab) : std::nullopt;
      moveTransferMoney(db, doc, r.part, transferBankOf(paidByCode, r.part.bank, code), doc.sign * r.amount);
    }
  }
  // With a key of 0 both calls return at once, so a document known by `chequeKfakcode` alone has
  // nothing more to undo.
  reverseOtherAccounts(db, doc);
  reverseVouchers(db, doc);
}
