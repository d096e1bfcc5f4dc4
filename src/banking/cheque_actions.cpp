/*
 * Runs one command, such as passing, voiding or deleting, over the chosen cheque and transfer
 * rows. For each row planRow() decides without writing whether to skip it, refuse it or ask about
 * it. After a yes, runChequeAction() reads the row again where the plan names an expected status,
 * opens a transaction for that row alone and lets applyRow() call the matching posting function.
 * Rows already committed therefore stay posted when a later one fails or the user cancels. The
 * counts gathered on the way decide the closing message and whether the changed tables are
 * announced.
 */
#include "banking/cheque_actions.h"

#include "banking/cheque_postings.h"
#include "banking/cheque_texts.h"
#include "banking/fund_transfers.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

namespace {

// Governs the check of the user's rights, the date checks in applyRow(), the error box and the
// closing text. Void is not counted as a delete and has its own closing text.
bool isDelete(ChequeAction a) {
  return a == ChequeAction::DeleteCheque || a == ChequeAction::DeleteReceivedTransfer ||
         a == ChequeAction::DeletePaidTransfer;
}
bool isTransferDelete(ChequeAction a) {
  return a == ChequeAction::DeleteReceivedTransfer || a == ChequeAction::DeletePaidTransfer;
}

// What the command does with one row.
struct Plan {
  // Skip passes over a row without a box and without counting it as done, refused or failed,
  // though the step hook still hears of it. Refuse shows the box and counts.
  enum Kind { Proceed, Skip, Refuse };
  Kind kind = Proceed;
  // A refusal's box.
  QString caption;
  QString text;
  int fontSize = 10;
  // The question before the row's transaction.
  QString questionCaption;
  QString question;
  // The status the row read again must have; empty: it is not read again.
  QString expected;
  // The bank an open cheque goes into is asked.
  bool askBank = false;

  static Plan skip() {
    Plan p;
    p.kind = Skip;
    return p;
  }
  static Plan refuse(const QString& caption, const QString& text, int fontSize = 10) {
    Plan p;
    p.kind = Refuse;
    p.caption = caption;
    p.text = text;
    p.fontSize = fontSize;
    return p;
  }
};

QString rowNumber(const ChequeActionRow& row) { return QString::number(row.number); }

// "ردیف(" + number + ")" after the cheque line.
QString lineWithRow(const ChequeActionRow& row) {
  return chequeLine(row.record) + chqtext::rowTail() + rowNumber(row) + QLatin1Char(')');
}

// The middle of a question: the cheque line, then description and person.
QString about(const ChequeRecord& r) {
  // The \r at the end puts the words of the question that follow on a line of their own.
  return chequeLine(r) + QLatin1Char('\r') + r.sharh + QLatin1Char('-') + r.esmcode + QLatin1Char('\r');
}

// "چك " + line + "\r" + reason + "\r" + tail + row + ")".
QString receivedRefusal(const ChequeActionRow& row, const QString& reason, const QString& tail) {
  return chqtext::chequeWord() + chequeLine(row.record) + QLatin1Char('\r') + reason + QLatin1Char('\r') + tail +
         rowNumber(row) + QLatin1Char(')');
}

// Why a received cheque of this status cannot take the command; empty for
// an open cheque.
QString receivedReason(const ChequeRecord& r, bool forDeposit) {
  // Empty also comes back for a status not listed here. Callers test for an open cheque first, so
  // to them an empty reason means a status the command has no message for, and they skip the row.
  // forDeposit changes the wording for a deposited cheque only.
  const QString s = r.status;
  if (s == words::chequeDeposited())
    return QStringLiteral("در ") + r.bankhesab +
           (forDeposit ? chqtext::reasonDepositedForDeposit() : chqtext::reasonDeposited());
  if (s == words::chequePassed()) return QStringLiteral("در ") + r.bankhesab + chqtext::reasonPassed();
  if (s == words::chequeSpent()) return chqtext::reasonSpent();
  if (s == words::chequeCashPassed()) return chqtext::reasonCashPassed();
  return QString();
}

// Uses the plain pass caption even when the command was started for a bank from the menu, whose
// own caption would carry the bank's name.
Plan notDuePlan(const ChequeRecord& r) {
  return Plan::refuse(chqtext::passCaption(), chqtext::notDueYet() + chequeLine(r), 9);
}

// Only reads the database. The order of the tests in each case matters, since the first that
// matches picks the message the user sees. A plan that proceeds carries the question and, for
// actions that depend on the status, the status the row must still have at the moment of writing.
Plan planRow(Database& db, const QString& today, const ChequeActionRequest& req, const QString& caption,
             const ChequeActionRow& row) {
  const ChequeRecord& r = row.record;
  // A cheque is passed from its due date on (dates compare as texts).
  const bool dueAfterToday = r.tarikh > today;
  const QString s = r.status;
  const bool open = s == words::chequeNotPassed();
  Plan p;
  p.questionCaption = caption;
  switch (req.action) {
    case ChequeAction::CashPass: {
      if (!open) {
        const QString reason = receivedReason(r, false);
        if (reason.isEmpty()) return Plan::skip();
        return Plan::refuse(caption, receivedRefusal(row, reason, chqtext::cashPassTail()));
      }
      p.question = chqtext::questionStart() + about(r) + chqtext::cashPassQuestion();
      p.expected = s;
      return p;
    }
    case ChequeAction::Deposit: {
      if (!open) {
        const QString reason = receivedReason(r, true);
        if (reason.isEmpty()) return Plan::skip();
        // An already deposited cheque is refused under the plain caption.
        const QString c = s == words::chequeDeposited() ? chqtext::depositCaption() : caption;
        return Plan::refuse(c, receivedRefusal(row, reason, chqtext::depositTail()));
      }
      p.question = chqtext::questionStart() + about(r) +
                   (req.bankFromMenu ? chqtext::depositInQuestion() + req.bank + chqtext::depositInQuestionEnd()
                                     : chqtext::depositQuestion());
      p.expected = s;
      // The bank is asked for after the question, so a No opens no chooser. A bank taken from the
      // menu is already named in the question and is not asked again.
      p.askBank = !req.bankFromMenu;
      return p;
    }
    case ChequeAction::Pass: {
      // Comes before the status tests, so a cheque not yet due gets this refusal whatever its
      // status. One due today is not later than today and goes on.
      if (dueAfterToday) return notDuePlan(r);
      if (s == words::chequeDeposited()) {
        // A deposited cheque already has its bank in bankhesab, so the question names that one and
        // askBank stays false.
        p.question = chqtext::questionStart() + about(r) + QStringLiteral("در ") + r.bankhesab +
                     chqtext::passDepositedQuestion();
        p.expected = s;
        return p;
      }
      if (!open) {
        const QString reason = receivedReason(r, false);
        if (reason.isEmpty()) return Plan::skip();
        return Plan::refuse(caption, receivedRefusal(row, reason, chqtext::passTail()));
      }
      p.question = chqtext::questionStart() + about(r) +
                   (req.bankFromMenu ? QStringLiteral("در ") + req.bank + chqtext::passOpenInQuestionEnd()
                                     : chqtext::passOpenQuestion());
      p.expected = s;
      p.askBank = !req.bankFromMenu;
      return p;
    }
    case ChequeAction::ReceivedBackToOpen:
    case ChequeAction::PaidBackToOpen: {
      if (open) return Plan::skip();
      // A list that includes the archive can offer cheques no longer in checkk, and these cannot
      // be reopened. Without the flag this read is left out; a row that has gone is then caught by
      // the second read in runChequeAction().
      if (req.archiveListed && !readCheque(db, QStringLiteral("checkk"), r.code))
        return Plan::refuse(caption, chqtext::archivedCheque() + lineWithRow(row) + QLatin1Char('\r') +
                                         chqtext::noBackToOpen());
      if (s == words::chequeSpent()) {
        // A spent cheque tied to a document must be changed through that document. One without a
        // document can be reopened only while the payee's ledger row is still found, because
        // reopening has to take that row away.
        if (r.faknum != 0)
          return Plan::refuse(caption,
                              chqtext::spentByDocument() + lineWithRow(row) + QLatin1Char('\r') +
                                  chqtext::changeThroughDocuments(),
                              8);
        if (!spentChequePayeeLedger(db, r))
          return Plan::refuse(caption, chqtext::payeeRowArchived() + chequeLine(r) + QLatin1Char('\r') +
                                           chqtext::noBackToOpen() + QLatin1Char('\r') + r.sharh);
      }
      p.question = chqtext::statusQuestionStart() + about(r) + chqtext::statusQuestionEnd();
      p.expected = s;
      return p;
    }
    case ChequeAction::PaidPass: {
      if (dueAfterToday) return notDuePlan(r);
      if (s == words::chequePassed())
        return Plan::refuse(caption, receivedRefusal(row, QStringLiteral("در ") + r.bankhesab + chqtext::reasonPassed(),
                                                     chqtext::passTail()));
      if (s == words::chequeVoid())
        return Plan::refuse(caption, receivedRefusal(row, chqtext::reasonVoid(), chqtext::passTail()));
      // Passed and void cheques were refused with a reason above; any other status that is not
      // open is passed over silently.
      if (!open) return Plan::skip();
      p.questionCaption = chqtext::paidPassQuestionCaption();
      p.question = chqtext::questionStart() + about(r) + chqtext::paidPassQuestion();
      p.expected = s;
      return p;
    }
    case ChequeAction::Void:
    case ChequeAction::DeleteCheque: {
      // Void and delete share their tests and differ in wording, with two exceptions: only a paid
      // cheque can be voided, and only a void sets the expected status.
      const bool voiding = req.action == ChequeAction::Void;
      if (voiding && !r.isPaid())
        return Plan::refuse(caption,
                            chqtext::voidReceived() + lineWithRow(row) + QLatin1Char('\r') + chqtext::voidNotDone());
      const bool companion = hasCompanionRow(db, r, words::entryCheque());
      if (!open)
        return Plan::refuse(caption, (voiding ? chqtext::voidNotOpen() : chqtext::deleteNotOpen()) + lineWithRow(row) +
                                         QLatin1Char('\r') + (voiding ? chqtext::voidNotDone() : chqtext::deleteNotDone()));
      // Without the companion row the entry cannot be undone from here. A fakcode other than 0
      // means that it belongs to a document, so the user is sent there; otherwise the message
      // speaks of the archive.
      if (!companion) {
        if (r.fakcode != 0)
          return Plan::refuse(caption,
                              chqtext::spentByDocument() + lineWithRow(row) + QLatin1Char('\r') +
                                  (voiding ? chqtext::voidThroughDocuments() : chqtext::deleteThroughDocuments()),
                              8);
        return Plan::refuse(caption, (voiding ? chqtext::archivedOnPersons() : chqtext::chequeArchivedOrPhoto()) +
                                         lineWithRow(row) + QLatin1Char('\r') +
                                         (voiding ? chqtext::noVoid() : chqtext::noDelete()));
      }
      p.question = chqtext::voidQuestionStart() + about(r) + (voiding ? chqtext::voidQuestion() : chqtext::deleteQuestion());
      // A delete leaves the expected status empty and works on the row as listed. A change by
      // another user then shows only as an exception during the write, which runChequeAction()
      // recognises with isChangedByOthers().
      if (voiding) p.expected = s;
      return p;
    }
    case ChequeAction::DeleteReceivedTransfer:
    case ChequeAction::DeletePaidTransfer: {
      if (!readCheque(db, QStringLiteral("checkk"), r.code))
        return Plan::refuse(caption,
                            chqtext::transferArchived() + lineWithRow(row) + QLatin1Char('\r') + chqtext::noDelete());
      if (r.fakcode != 0)
        return Plan::refuse(caption,
                            chqtext::transferOfDocument() + lineWithRow(row) + QLatin1Char('\r') +
                                chqtext::deleteThroughDocuments(),
                            8);
      // A paid transfer may have been entered from the cash box or from a bank, and a companion
      // row of either kind is enough. The second lookup runs only when the first finds nothing.
      const bool companion = req.action == ChequeAction::DeleteReceivedTransfer
                                 ? hasCompanionRow(db, r, words::entryTransfer())
                                 : hasCompanionRow(db, r, words::entryTransferFromCash()) ||
                                       hasCompanionRow(db, r, words::entryTransferFromBank());
      if (!companion)
        return Plan::refuse(caption, chqtext::transferArchivedOrPhoto() + lineWithRow(row) + QLatin1Char('\r') +
                                         chqtext::noDelete());
      p.question = chqtext::transferQuestionStart() + about(r) + chqtext::deleteQuestion();
      return p;
    }
  }
  return Plan::skip();
}

// A paid transfer's bank: empty or "-" for one paid from the cash box.
bool paidFromBank(const ChequeRecord& r) { return !r.bank.isEmpty() && r.bank != QLatin1String("-"); }

// Must run inside the transaction of its caller, who also commits; an exception thrown here leaves
// the row's work uncommitted. The bank matters only to Deposit and Pass.
void applyRow(const PostingContext& ctx, BooksTransaction& tx, const ChequeActionRequest& req, const ChequeRecord& r,
              const QString& bank, const QString& now) {
  // Asked under the row's transaction, which holds the year: every action
  // posts on this moment, and a delete also undoes the entry of its own date;
  // neither may lie in a closed year. A void and the back to open of a spent
  // cheque ask the same of the ledger row they take away (cheque_postings.h).
  if (isDelete(req.action)) tx.checkRemoval(r.tarikhvoorod);
  // The posting functions take the PostingMoment returned by the check, not the raw text. Deposit
  // receives no moment, but the check still guards it against a closed year.
  const PostingMoment dateTime = isDelete(req.action) ? tx.checkRemoval(now) : tx.check(now);
  switch (req.action) {
    case ChequeAction::CashPass: cashPassCheque(ctx, r, dateTime); break;
    case ChequeAction::Deposit: depositCheque(ctx.db, r, bank); break;
    case ChequeAction::Pass: passReceivedCheque(ctx, r, bank, dateTime); break;
    case ChequeAction::ReceivedBackToOpen: reopenReceivedCheque(ctx, tx, r, dateTime); break;
    case ChequeAction::PaidPass: passPaidCheque(ctx, r, dateTime); break;
    case ChequeAction::PaidBackToOpen: reopenPaidCheque(ctx, r, dateTime); break;
    case ChequeAction::Void: voidPaidCheque(ctx, tx, r, dateTime); break;
    case ChequeAction::DeleteCheque:
      reverseChequeEntry(ctx, r, words::opDelete(), dateTime, chequeLine(r));
      break;
    case ChequeAction::DeleteReceivedTransfer:
      reverseReceivedTransfer(ctx, r, words::opDelete(), dateTime);
      break;
    case ChequeAction::DeletePaidTransfer:
      // Chooses by where the money came from: a bank name leads to deleteTransfer(), while an
      // empty bank or "-" means the cash box and its own reversal.
      if (paidFromBank(r))
        deleteTransfer(ctx, dateTime, r.code, r.ledgerTable(), r.bookWord(), words::opDelete());
      else
        reverseCashPaidTransfer(ctx, r, dateTime);
      break;
  }
}

QString doneText(ChequeAction a) {
  if (isDelete(a)) return chqtext::deleteDone();
  if (a == ChequeAction::Void) return chqtext::voidDone();
  return chqtext::actionDone();
}

}  // namespace

// This caption heads the questions, most refusals and the closing message. With a bank from the
// menu it ends in the bank's name.
QString chequeActionCaption(const ChequeActionRequest& req) {
  switch (req.action) {
    case ChequeAction::CashPass: return chqtext::cashPassCaption();
    case ChequeAction::Deposit:
      return req.bankFromMenu ? chqtext::depositInCaption() + req.bank : chqtext::depositCaption();
    case ChequeAction::Pass: return req.bankFromMenu ? chqtext::passInCaption() + req.bank : chqtext::passCaption();
    case ChequeAction::ReceivedBackToOpen:
    case ChequeAction::PaidBackToOpen: return chqtext::backToOpenCaption();
    case ChequeAction::PaidPass: return chqtext::passCaption();
    case ChequeAction::Void: return chqtext::voidCaption();
    case ChequeAction::DeleteCheque: return chqtext::deleteChequeCaption();
    case ChequeAction::DeleteReceivedTransfer:
    case ChequeAction::DeletePaidTransfer: return chqtext::deleteTransferCaption();
  }
  return QString();
}

// One fixed list for all actions, so even a deposit announces all nine tables. If a posting
// function starts to write another table, add it here or the windows showing it will not refresh.
QStringList chequePostingTables() {
  return {QStringLiteral("checkk"),   QStringLiteral("ashkhas"),   QStringLiteral("ashkhas2"),
          QStringLiteral("mashkhas"), QStringLiteral("mashkhas2"), QStringLiteral("sandoogh"),
          QStringLiteral("bank"),     QStringLiteral("asandooghs"), QStringLiteral("WDeletedRecords")};
}

// The checks up to result.ran apply to the command as a whole and return with ran still false.
// After that each row is handled by itself, and an exception from its write is counted as refused
// or failed without ending the loop.
ChequeActionResult runChequeAction(const PostingContext& ctx, const ChequeActionRequest& req,
                                   const QList<ChequeActionRow>& rows, const ChequeActionHooks& hooks) {
  ChequeActionResult result;
  const QString caption = chequeActionCaption(req);
  const QString registerCaption = chqtext::registerCaption();
  if (req.bankFromMenu && req.bank.isEmpty()) {
    inform(chqtext::noBankDefinedCaption(), chqtext::noBankDefined());
    return result;
  }
  if (rows.isEmpty()) {
    warn(caption, isTransferDelete(req.action) ? chqtext::noTransferSelected() : chqtext::noChequeSelected());
    return result;
  }
  // A placeholder in first place stops the whole command; one further down is merely skipped in
  // the loop.
  if (rows.first().record.isPlaceholder()) {
    warn(caption, chqtext::placeholderRow());
    return result;
  }
  if (isDelete(req.action)) {
    try {
      Session::instance().requireChangeDelete();
    } catch (const AppError& refusal) {
      inform(registerCaption, refusal.text(), {.fontSize = 9});
      return result;
    }
  }
  result.ran = true;

  Database& db = ctx.db;
  // Taken once, so all rows of one command are posted with the same moment however long the
  // questions take.
  const QString dateTime = ctx.nowDateTime();
  // Once set it silences the questions for the remaining rows, but refusals still show their boxes
  // and a needed bank is still asked for each row.
  bool yesToAll = false;
  int handled = 0;
  for (const ChequeActionRow& row : rows) {
    const Plan plan = row.record.isPlaceholder() ? Plan::skip() : planRow(db, ctx.today(), req, caption, row);
    bool stop = false;
    if (plan.kind == Plan::Refuse) {
      warn(plan.caption, plan.text, {.fontSize = plan.fontSize});
      ++result.refused;
    } else if (plan.kind == Plan::Proceed) {
      EachAnswer answer = EachAnswer::Yes;
      if (!yesToAll) answer = askEach(plan.questionCaption, plan.question);
      if (answer == EachAnswer::All) yesToAll = true;
      // Leaves before the row is counted as handled and before the step hook. The finished hook,
      // the closing message and the announcement still follow for the rows done so far.
      if (answer == EachAnswer::Cancel) {
        result.cancelled = true;
        break;
      }
      // Without a value the row is dropped and not counted: the chooser was closed without a
      // choice, or there is no chooser hook. If no bank has to be asked, req.bank goes on as it
      // is, even when empty.
      std::optional<QString> bank = req.bank;
      if (answer != EachAnswer::No && plan.askBank) bank = hooks.chooseBank ? hooks.chooseBank(row.record) : std::nullopt;
      if (answer != EachAnswer::No && bank) {
        // Another user may have changed the row since the list was read.
        const auto tellChanged = [&] {
          inform(registerCaption,
                 chqtext::rowChanged() + chequeLine(row.record) + QLatin1Char('\r') + row.record.sharh +
                     QLatin1Char('-') + row.record.esmcode,
                 {.fontSize = 9});
          ++result.refused;
        };
        std::optional<ChequeRecord> now = row.record;
        if (!plan.expected.isEmpty()) {
          now = readCheque(db, QStringLiteral("checkk"), row.record.code);
          if (!now || now->status != plan.expected) {
            tellChanged();
            // Emptying the record keeps the write below from running; tellChanged() has already
            // counted the row as refused.
            now.reset();
          }
        }
        if (now) {
          try {
            // Lives only inside the try block, so it is destroyed before a handler shows its box
            // and other users are not kept waiting on an open message.
            BooksTransaction tx(db);
            applyRow(ctx, tx, req, *now, *bank, dateTime);
            tx.commit();
            ++result.done;
          } catch (const std::exception& e) {
            // Changed or deleted by another user between the read and the
            // write (on a server both can read it at once): the same refusal.
            if (isChangedByOthers(e)) {
              tellChanged();
            } else {
              ++result.failed;
              // Shown once the row's transaction no longer holds the database.
              if (isDelete(req.action))
                failWith(chqtext::errorCaption(), chqtext::saveFailed() + QLatin1Char('\r'), e, {.fontSize = 9});
              else
                failWith(registerCaption, chqtext::processError(), e, {.fontSize = 9});
            }
          }
        }
      }
    }
    // Counts skipped, refused and failed rows too, so the step hook receives 1, 2, 3 and so on up
    // to the number of rows. If the hook returns false, the loop ends after the current row, whose
    // work is kept.
    ++handled;
    if (hooks.step && !hooks.step(handled)) stop = true;
    if (stop) {
      result.cancelled = true;
      break;
    }
  }

  // Called after a cancel as well, and before the closing message.
  if (hooks.finished) hooks.finished();
  // With 3 done, 1 refused and 1 failed the box shows the done text and the three counts; with
  // none done it shows the counts alone. If all rows were skipped or answered No, both sums are 0
  // and no box appears.
  const int notDone = result.refused + result.failed;
  if (notDone == 0 && result.done > 0)
    inform(caption, doneText(req.action));
  else if (notDone > 0)
    inform(caption, (result.done > 0 ? doneText(req.action) + QLatin1Char('\r') : QString()) +
                        chqtext::actionCounts(result.done, result.refused, result.failed));
  // Announced once for the whole command, and only when at least one row was committed.
  if (result.done > 0) ChangeNotifier::announce({chequePostingTables(), false});
  return result;
}
