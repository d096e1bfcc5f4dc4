#pragma once
// Vouchers: paper vouchers of a face amount received from or given to a
// person in place of money, worth the face amount plus or minus a percent.
// On a person's account a voucher is a `bon` row, a ledger row of kind "b"
// for the final amount, the cash box moved by the face amount and two
// journal rows; its change removes it and posts it again. In a settlement it
// only hands its face amount, signed percent and final amount to the
// document.

#include <QString>
#include <QStringList>
#include <optional>

#include "banking/settlement_types.h"
#include "books/postings.h"
#include "persons/account_entry.h"
#include "persons/statement.h"

// The part `percent` of `face`: whole (ties to even) without decimals, else
// to 3 decimals.
double voucherPortion(double face, double percent, bool decimalsAllowed);
// The percent edit's rule for a text it would hold after a key: below 100
// and above -100, and the fractional part written out ("0.125", "-0.125")
// at most 5 characters long.
bool voucherPercentAccepted(const QString& text);

struct Voucher {
  StatementBook book;
  bool received = false;  // "دریافتی": the person owes less; else "پرداختی"
  double face = 0;
  double percent = 0;  // as typed
  bool subtract = true;  // "كم شود": the final amount is the face less the portion
  QString sharh;
  // The date shown: today for a new voucher, the changed row's date-time.
  QString tarikh;
  // The statement row a change replaces; none for a new voucher.
  std::optional<StatementRow> changing;

  bool isChange() const { return changing.has_value(); }
  // The percent as stored: negative when the voucher loses it.
  double signedPercent() const { return subtract ? -percent : percent; }
  double finalAmount(bool decimalsAllowed) const;
  // The direction word: "دریافتی" or "پرداختی".
  QString direction() const;
};

// The settlement part of a voucher.
bons voucherPart(const Voucher& voucher, bool decimalsAllowed);

// The tables a voucher, its change or its removal writes.
QStringList voucherTables();

// Posts the voucher inside the caller's transaction with `amal` at
// `dateTime`: the person's balance, the `bon` row, the ledger row, the cash
// box by the face amount, two journal rows; the `bon` and ledger rows carry
// `voucherDate` (the same moment for a new voucher, the date of the row it
// replaces for a change). Gives the voucher's code.
qint64 postVoucher(const PostingContext& ctx, const Voucher& voucher, const QString& amal,
                   const PostingMoment& dateTime, const PostingMoment& voucherDate, bool decimalsAllowed);

// Removes a voucher row of the book with its postings, inside the caller's
// transaction, with `amal` ("حذف" or "تغییر") at `dateTime`. A delete of a
// row no longer in the live ledger is refused; anything gone raises.
std::optional<RowRefusal> deleteVoucher(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                                        const QString& amal, const PostingMoment& dateTime);

enum class VoucherCheck {
  Passed,
  Refused,  // the fiscal-year guard said no (its message was shown)
  AmountDeclined,  // the user declined a zero or negative face amount
  PercentDeclined,  // the user declined a percent of 0 or less
};
// The checks of the dialog's OK before anything is posted: the fiscal-year
// guard on the shown date, the question on a zero or negative face amount,
// and the one on a percent of 0 or less. Messages carry `caption`.
VoucherCheck checkVoucher(const PostingContext& ctx, const Voucher& voucher, const QString& caption);

// Posts a new voucher, or its change, in one transaction and announces it;
// the change needs the change/delete right. False after the message.
bool saveVoucher(const PostingContext& ctx, const Voucher& voucher, const QString& caption);

// A voucher row of the statement as its dialog opens it; archived, it opens
// only for viewing after the message that says so. Nothing when its `bon`
// row is gone.
struct VoucherToOpen {
  Voucher voucher;
  bool viewOnly = false;
};
std::optional<VoucherToOpen> openStatementVoucher(Database& db, const StatementBook& book, const StatementRow& row);
