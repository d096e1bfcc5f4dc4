#pragma once
// Posting a document's settlement parts: the cheques it receives or pays,
// the received cheques it spends, its transfers, its vouchers and the amounts
// it puts on other persons' accounts. Every document that is settled through
// these parts (invoices, expenses and income, construction deals, photo
// receipts and their later settlement) posts them here, inside its own
// transaction, and takes them back here when it is deleted or changed
// (reverseSettlementParts), so that a delete takes back exactly what the save
// posted; an error is raised to it.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "banking/settlement_types.h"
#include "books/posting_moment.h"

class Database;

// Where a paid transfer takes its money from.
enum class PaidTransferSource {
  // The bank the part names; the cash box when it names none.
  NamedBank,
  // The bank chosen by its code (TransferPosting::bankCode), else the cash
  // box; the cheque row's `bankhesab` records which, for the delete to give
  // the money back there. A received transfer with a code goes to that bank.
  BankCode,
};

// One part put on another person's account.
struct OtherAccountPosting {
  QString person;
  double amount = 0;  // as entered, without the document's sign
  QString sharh;  // the ledger row's description
};

// How the person book of the other-account parts is written.
struct OtherAccountBook {
  QString kind;  // ledger entry letter
  QString ledgerTable = QStringLiteral("ashkhas");
  QString masterTable = QStringLiteral("mashkhas");
  QString bookWord;  // the journal rows' book
  qint64 pid = -1;
  QString pk = QStringLiteral("o");
  QString st;  // the ledger rows' date
  // For the reversal: the document's own person, whose row of this kind is
  // the document's own and no part (an invoice keeps its person's remainder
  // under the same letter); empty when every row of the kind is a part.
  QString ownPerson;
};

// The refusal of a spent cheque that is no longer open: `cannotBeSpent` +
// bank + " " + number + "\r" + `alreadyLead` + its status + " شده". Each
// document keeps its own spelling.
struct SpentChequeTexts {
  QString cannotBeSpent;
  QString alreadyLead;
};

// The journal descriptions of one document's parts.
struct SettlementPostingTexts {
  std::function<QString(const formcheckh&)> cheque;
  std::function<QString(const formcheckh&)> spentCheque;
  // `throughCash`: the transfer moved the cash box, not a bank.
  std::function<QString(const formcheckh&, bool throughCash)> transfer;
  std::function<QString(const OtherAccountPosting&)> otherAccount;
  // A voucher's description: `voucherLead` + face amount + `currencyWord` +
  // " بن " + the percent in words + "درصد".
  QString voucherLead;
  QString currencyWord;
  // The voucher row's other party: its percent, or (an expense's reversal)
  // the percent without its sign.
  bool voucherPercentUnsigned = false;
  SpentChequeTexts spentRefusal;
};

// The document the parts belong to. Its rows of the day book and its balances
// carry `at`, the moment its transaction checked.
struct SettlementDocument {
  explicit SettlementDocument(const PostingMoment& at) : at(at) {}
  qint64 key = 0;  // `fakcode` of its cheque, voucher and ledger rows; `faknum` of the cheques it spends
  qint64 chequeKfakcode = 0;  // `kfakcode` of its cheque rows
  QString person;  // `esmcode` of its cheque rows
  QString voucherPerson;  // the person of its vouchers
  QString spentTo;  // `bankhesab` of the cheques it spends
  QString direction;  // "دریافتی" or "پرداختی"
  double sign = 1;  // the sign of every part's amount in the books
  PostingMoment at;  // the journal rows' date-time and the balances' date
  QString amal;
  QString user;
  PaidTransferSource paidTransfers = PaidTransferSource::NamedBank;
  double (*amountOf)(const QString&) = nullptr;  // parses a part's amount; toFloat when not set
  SettlementPostingTexts texts;
  OtherAccountBook others;
};

// A transfer whose bank is chosen by code (PaidTransferSource::BankCode).
struct TransferPosting {
  formcheckh part;
  std::optional<qint64> bankCode;
};

// Posts, in this order, the cheques, the spent cheques (refused with the
// document's text when another computer passed, spent or voided one since it
// was picked), the transfers with their bank or cash-box balances, the
// other-account parts and the vouchers. `entryDate` is the document's own
// moment: `tarikhvoorod` of its cheques and vouchers, `tarikh` of its ledger
// rows.
void postSettlementParts(Database& db, const SettlementDocument& doc, const PostingMoment& entryDate,
                         const SettlementParts& parts, const QList<OtherAccountPosting>& others = {});
// The same for transfers whose paying bank is chosen by code.
void postTransfers(Database& db, const SettlementDocument& doc, const PostingMoment& entryDate,
                   const QList<TransferPosting>& transfers);

// Takes back, inside the caller's transaction, every part the two routines
// above posted for a document, as the books hold it now; `doc` names the
// document as its save did (key, chequeKfakcode, paidTransfers, others) and
// describes the reversal's rows: `sign` undoes the posting's sign, the rows
// carry `at`, `amal`, `user` and the `karkard` `direction`, with the texts of
// `texts`. In the posting's order:
// - its own cheques (the `checkk` rows of chequeKfakcode, or of key when it
//   has none): a reversing day-book row each, the rows deleted;
// - the received cheques it spent (`faknum` = key): open again;
// - its transfers: the money back to the bank or the cash box it moved, by the
//   rule the posting chose it by (a transfer that names no bank went through
//   the cash box), the rows deleted;
// - the amounts on other persons' accounts (others.kind rows of
//   others.ledgerTable, but others.ownPerson's): off their balances, the rows
//   deleted;
// - its vouchers (`bon` rows of key): the cash box moved back, the rows deleted.
// A cheque that has moved on (deposited, passed, spent) raises the refusal
// that names it, a spent cheque no longer spent on the document or a row
// gone meanwhile the "changed or deleted" error; the caller rolls back.
void reverseSettlementParts(Database& db, const SettlementDocument& doc);

// The bank account a paid transfer left, recorded in its cheque row's
// `bankhesab` by a document that chooses the bank by code; nothing for the
// cash box ("صندوق", or an empty value as an older program left it).
std::optional<qint64> transferBankCode(const QString& bankhesab);

// "منهای" and the percent without its sign for a negative percent, else
// "به علاوه" and the percent.
QString voucherPercentWords(const QString& darsad);
