#pragma once
// The reverse document of a fund transfer, from one selected journal row:
// the transfer that wrote the row (its BankBalanceChg link) is posted again in
// the opposite direction, between the same bank account and the same other
// account or the cash box, for the row's amount, described "معکوس " and the
// transfer's document number.
//
// The service checks the change-and-delete right itself and refuses a
// transfer that has a reverse document already: every reverse records the
// two rows of the transfer it reversed (`BankDocReverse`), each at most once.

#include <QList>

#include "banking/fund_transfers.h"
#include "books/postings.h"

enum class ReverseOutcome {
  NotOneRow,  // not exactly one row selected: the system's warning
  Refused,  // no right to change and delete: the system's refusal
  Declined,  // the user did not confirm
  NoTransfer,  // the row records no fund transfer (the manual-entry message)
  AlreadyReversed,
  Failed,  // the posting failed and was rolled back; its error was shown
  Posted,
};

struct ReverseResult {
  ReverseOutcome outcome = ReverseOutcome::Declined;
  FundTransferRows rows;  // the reverse document's journal rows, when posted
};

// Runs the command on the selected rows' keys (`keylid`), asking and telling
// through the shared message routines. The question is asked before the
// transaction starts; the posting, the link rows and the record of the
// reversed rows land together or not at all.
ReverseResult reverseFundTransfer(const PostingContext& ctx, const QList<qint64>& selectedKeys);
