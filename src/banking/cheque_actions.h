#pragma once
// The register's commands on its selected rows: cash pass, deposit, pass and
// back to open of received cheques; pass, void and back to open of paid
// cheques; the deletes of cheques and transfers. Every command works row by
// row in list order: the row's refusals, a question with Yes, No, All and
// Cancel, the row read again by its code, one transaction per row (a failing
// row rolls back alone and the run goes on), and at the end one message with
// what was done and the refresh of the open lists.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "banking/cheques.h"
#include "books/postings.h"

enum class ChequeAction {
  CashPass,
  Deposit,
  Pass,  // from open (deposit and pass) or from deposited
  ReceivedBackToOpen,  // received and spent cheques
  PaidPass,
  PaidBackToOpen,
  Void,
  DeleteCheque,
  DeleteReceivedTransfer,
  DeletePaidTransfer,
};

// A selected row as the list shows it.
struct ChequeActionRow {
  ChequeRecord record;
  int number = 0;  // the list's row number
};

struct ChequeActionRequest {
  ChequeAction action = ChequeAction::CashPass;
  // The bank of the menu item that was chosen (deposit in, deposit and pass
  // in); empty: the bank is asked for each open cheque.
  bool bankFromMenu = false;
  QString bank;
  // The filter lists archived rows too: a row must still be live.
  bool archiveListed = false;
};

struct ChequeActionHooks {
  // Asks the bank an open cheque goes into; nothing leaves the row alone.
  std::function<std::optional<QString>(const ChequeRecord&)> chooseBank;
  // Runs after each row with the count handled; false stops the run.
  std::function<bool(int)> step;
  // Runs once the rows are done, before the closing message.
  std::function<void()> finished;
};

struct ChequeActionResult {
  bool ran = false;  // false: refused before any row
  int done = 0;
  int refused = 0;  // a refusal or a row changed meanwhile
  int failed = 0;  // rolled back after an error
  bool cancelled = false;
};

// The caption of the command's messages.
QString chequeActionCaption(const ChequeActionRequest& request);

// Runs the command over the rows. The deletes need the right to change and
// delete. Announces the tables it changed when a row was done.
ChequeActionResult runChequeAction(const PostingContext& ctx, const ChequeActionRequest& request,
                                   const QList<ChequeActionRow>& rows, const ChequeActionHooks& hooks = {});

// The tables a command, a cheque or a transfer posting changes.
QStringList chequePostingTables();
