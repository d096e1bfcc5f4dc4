#pragma once
// The settlement of a construction deal: the deal's total split into cash,
// non-cash, discount and payment lines (cheques and transfers), what remains
// put on the person's account, and the one save that writes the deal row and
// every posting in one transaction. A change first reverses the stored deal
// (deal_reversal.h) and then posts it again under the same key and entry
// date-time. The settlement window collects the values; this posts them.

#include <QString>
#include <QStringList>
#include <functional>

#include "banking/settlement_postings.h"
#include "banking/settlement_types.h"
#include "books/postings.h"
#include "construction/deal_members.h"
#include "construction/land_deals.h"

class BooksTransaction;
class Database;
class TableWriter;

// An amount put on another person's account (materials and expenses).
struct ToAccountPart {
  QString person;
  double amount = 0;  // as entered, without the deal's sign
  QString sharh;
  bool operator==(const ToAccountPart&) const = default;
};

// The payment of a deal as the settlement window holds it: three amounts and
// the lines. Cheques are `parts.cheques`, transfers `parts.transfers` (a paid
// transfer goes through the bank it names, or the cash box: land and unit
// deals always the cash box), amounts on other persons `toAccount`.
struct DealPayment {
  double naghd = 0;
  double gn = 0;
  double takhfif = 0;
  SettlementParts parts;
  QList<ToAccountPart> toAccount;

  double linesSum() const;
  // total − (gn + naghd + takhfif + the lines), to the thousandth.
  double remainder(double total) const;
};

struct LandDealSave {
  LandDeal deal;  // the stored key and entry date-time count only on a change
  DealPayment payment;
  QString projectName;
  bool change = false;
};

enum class DealSaveOutcome {
  Saved,
  Refused,  // the right, the fiscal year or the remainder: nothing written, the window stays
  Declined,  // the confirmation answered No
  Failed,  // the save failed and rolled back (shown)
};

struct DealSaveResult {
  DealSaveOutcome outcome = DealSaveOutcome::Refused;
  qint64 key = 0;
};

// A deal of any member to be saved: its header (the key and entry date-time
// count only on a change), its payment, and the member's own writes.
struct DealSave {
  DealHeader header;
  DealPayment payment;
  QString projectName;
  bool change = false;
  // Writes the deal row from the header (inserted when new, updated on a
  // change) through the save's writer; the header then holds the key, entry
  // date-time, the party's code and the settled amounts, and `at` is its
  // entry moment as the save checked it, which the row's moment column takes.
  std::function<void(TableWriter&, const DealHeader&, const PostingMoment& at)> writeRow;
  // The member's rows after the payment lines (the lines of a materials deal).
  std::function<void(TableWriter&, const DealHeader&, const PostingMoment& at)> afterLines;
  // The member's own tables, announced after the save.
  QStringList tables;
};

// The whole save of a deal's settlement ("ثبت سند") for every member, each
// described by its header and its own row's write: the
// right to change (for a change), the fiscal-year guard for the deal's date,
// the remainder on a defined person where the member needs one ("كل فاكتور
// باید تسویه شود"), the confirmation with the remainder, then the
// transaction. Errors are shown under `caption`.
DealSaveResult settleDealSave(const PostingContext& ctx, const DealSave& request, const QString& caption);

// The whole save of the settlement's "ثبت سند": the right to change (for a
// change), the fiscal-year guard for the deal's date, the remainder on a
// defined person ("كل فاكتور باید تسویه شود"), the confirmation with the
// remainder, then the transaction. Errors are shown under `caption`.
DealSaveResult settleLandDeal(const PostingContext& ctx, const LandDealSave& request, const QString& caption);


// ---- what every member of the settlement shares

// The postings of a deal's payment, the same for every member; what differs
// per member is in the plan (the descriptions, the ledger letter, the books).
struct DealPostingPlan {
  explicit DealPostingPlan(const PostingMoment& at) : at(at) {}
  qint64 key = 0;
  PostingMoment at;  // the entry date-time of every row
  DealDirection direction;
  double total = 0;  // before the discount
  QString party;  // the person's name
  bool partyDefined = false;
  qint64 pid = 0;
  QString date;  // the deal's date: the ledger row's `st`
  QString ledgerKind;  // "i" land, "r" unit invoice, ...
  QString documentText;  // the deal's journal row
  QString documentBook;  // "فاكتور" (expenses "هزینه")
  QString documentKarkard;  // the opposite word (expenses "ـــ")
  QString ledgerText;  // the person's ledger row
  QString partText;  // the remainder, cash and non-cash rows
  QString discountJournalText;
  QString discountExpenseText;
  // A paid transfer goes through the cash box (land, units); otherwise
  // through the bank it names (lowered), or the cash box when it names none.
  bool paidTransfersThroughCash = true;
  // The ledger kind of amounts put on other persons' accounts ("x"
  // materials, "m" expenses) and the journal text of one, by the person.
  QString toAccountKind;
  std::function<QString(const QString& other)> toAccountText;
  // The member's rows written right after the payment lines.
  std::function<void()> afterLines;
};

// Writes, inside the caller's transaction, the deal's journal row, every
// cheque, transfer and to-account line (a paid deal's transfers through the
// cash box or the bank they name, as the plan says), the member's rows after
// the lines,
// the person's balance and ledger row (a defined person, also at a remainder
// of 0), the remainder, cash, non-cash and discount rows and the discount's
// expense row. Gives the remainder.
double writeDealPostings(const PostingContext& ctx, const DealPostingPlan& plan, const DealPayment& pay);

// How a deal names its cheques, spent cheques and transfers in the day book,
// `word` the direction of its money: the settlement's rows and the
// reversal's alike.
SettlementPostingTexts dealPartTexts(const QString& word);

// The checks before a member's save and its one transaction: the right to
// change (for a change), the fiscal-year guard for the deal's date, the
// remainder on a defined person with a group, the confirmation with the
// remainder; then `write` in one transaction. Errors are shown under
// `caption`; `tables` are announced after the commit.
struct DealSettleChecks {
  bool change = false;
  QString date;
  QString party;
  double remainder = 0;
  // Expenses may leave a remainder on any name.
  bool remainderNeedsPerson = true;
  QStringList tables;
};
DealSaveResult settleDeal(const PostingContext& ctx, const DealSettleChecks& checks, const QString& caption,
                          const std::function<qint64(BooksTransaction& tx)>& write);

// The person a deal names: its code and whether it has a group (only such a
// person may carry a remainder). No row: code -1.
struct DealParty {
  qint64 code = -1;
  bool hasGroup = false;
  bool defined() const { return code != -1; }
};
DealParty findDealParty(Database& db, const QString& name);
