/*
 * Fills an editable box with sorted bank names and, when the box is left, turns its text into an
 * own bank account. The lookup ends either with the account returned, or with a question, an
 * emptied box and no account. A blank text skips the question.
 */
#include "banking/ui/bank_box.h"

#include <QLineEdit>
#include <QTimer>

#include "banking/cheque_texts.h"
#include "books/ui/column_limits.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"

BankBox::BankBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(this, QStringLiteral("checkk"), QStringLiteral("bank"));
}

void BankBox::setNames(const QStringList& names) {
  // clear() drops the typed text too, so it is saved here and put back after the list is rebuilt.
  const QString typed = currentText();
  QStringList sorted = names;
  sorted.sort();
  // Without the block, listeners to the box's text would take the refill for an edit.
  blockSignals(true);
  clear();
  addItems(sorted);
  setCurrentIndex(-1);
  setEditText(typed);
  blockSignals(false);
}

std::optional<OwnBank> leaveOwnBankBox(Database& db, BankBox* box, bool transferTexts,
                                       const std::function<void(const QString&)>& define) {
  QString text = box->currentText();
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  if (text != box->currentText()) box->setEditText(text);
  if (text.isEmpty()) return std::nullopt;
  const QString caption = transferTexts ? chqtext::transferDialogCaption() : chqtext::chequeDialogCaption();
  auto refuse = [&](const QString& question, const QString& name) {
    // `define` runs before the box is emptied, because it may refill the list through setNames,
    // which keeps the typed text.
    if (confirm(caption, question)) define(name);
    box->setEditText(QString());
    // Runs once control is back in the event loop, so a focus change still under way cannot undo
    // it.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
    return std::nullopt;
  };
  if (isDigits(text)) {
    std::optional<OwnBank> bank;
    // A digit string that toInt64 refuses leaves `bank` empty and is handled as an unknown code.
    try {
      bank = ownBankByCode(db, toInt64(latinDigits(text)));
    } catch (const ConversionError&) {
    }
    if (!bank)
      return refuse(transferTexts ? chqtext::transferBankCodeMissing(text) : chqtext::bankCodeMissing(text), QString());
    box->setCurrentIndex(box->findText(bank->name));
    box->setEditText(bank->name);
    return bank;
  }
  const std::optional<OwnBank> bank = box->findText(text) >= 0 ? ownBankByName(db, text) : std::nullopt;
  if (!bank) return refuse(chqtext::bankNameMissing(text), text);
  return bank;
}
