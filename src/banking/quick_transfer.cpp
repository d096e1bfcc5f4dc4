/*
 * Builds the transfer part of a settlement paid in one step and remembers the account chosen for
 * it. Dialog or not, the part comes from quickTransferPart; rememberedQuickTransfer first finds
 * the account by its stored name. The amount stays unset for the caller.
 */
#include "banking/quick_transfer.h"

#include "banking/banking_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"

QString invoiceQuickTransferSharh(const QString& invoiceCaption, const QString& invoiceNumber) {
  return banktext::invoiceTransferSharh() + invoiceCaption + invoiceNumber;
}

QString expenseQuickTransferSharh(const QString& expenseDescription) {
  return banktext::expenseTransferSharh() + expenseDescription;
}

formcheckh quickTransferPart(const QString& date, const QString& number, const BankAccount& bank,
                             const QString& sharh) {
  formcheckh part;
  part.tarikhcheck = date;
  part.bank = bank.name;
  part.shoomarehch = number;
  part.sharh = sharh;
  part.shoomarehhesab = bank.accountNumber;
  return part;
}

bool quickTransferAsked() { return getShowQuickTransfer(); }

void rememberQuickTransfer(const QString& bankName, bool dontShowAgain) {
  // An empty name keeps the account remembered before, while the dialog switch is still updated.
  if (!bankName.isEmpty()) setLastBankQuickTransfer(bankName);
  setShowQuickTransfer(!dontShowAgain);
}

std::optional<formcheckh> rememberedQuickTransfer(Database& db, const QString& date, const QString& sharh) {
  const QString remembered = getLastBankQuickTransfer();
  const std::optional<BankAccount> bank =
      remembered.isEmpty() ? std::nullopt : findBankByName(db, remembered);
  if (!bank) {
    warn(QString(), banktext::defaultBankNotFound(), {.retry = true});
    // A setting that cannot be saved is only reported: the caller gets no details either way.
    try {
      setShowQuickTransfer(true);
    } catch (const AppError& e) {
      fail(QString(), e.text());
    }
    return std::nullopt;
  }
  return quickTransferPart(date, QStringLiteral("0"), *bank, sharh);
}
