/*
 * Lists bank accounts and keeps a linked field showing the chosen one's number. Each item carries
 * an id as its data, and account() finds the record for that id in accounts_, the copy made by the
 * last reload. The list is empty until reload has run.
 */
#include "banking/ui/bank_combo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "banking/banking_texts.h"

BankCombo::BankCombo(QWidget* parent, bool withCashBox) : QComboBox(parent), withCashBox_(withCashBox) {
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { refreshNumber(); });
}

void BankCombo::reload(Database& db) {
  const std::optional<qint64> kept = chosenId();
  accounts_ = readBankAccounts(db);
  // Blocked so that the number field does not follow each passing index during the refill;
  // refreshNumber is therefore called by hand afterwards.
  blockSignals(true);
  clear();
  if (withCashBox_) addItem(banktext::cashBox(), qint64(-1));
  for (const BankAccount& a : accounts_) addItem(a.name, a.code);
  // The first item added to an empty list becomes current by itself, so the index is always set.
  // findData gives -1 for an account that has gone, which leaves no choice.
  setCurrentIndex(kept ? findData(*kept) : -1);
  blockSignals(false);
  refreshNumber();
}

std::optional<BankAccount> BankCombo::account() const {
  const std::optional<qint64> id = chosenId();
  if (!id) return std::nullopt;
  for (const BankAccount& a : accounts_)
    if (a.code == *id) return a;
  return std::nullopt;
}

std::optional<qint64> BankCombo::chosenId() const {
  if (currentIndex() < 0) return std::nullopt;
  return currentData().toLongLong();
}

bool BankCombo::cashBoxChosen() const { return withCashBox_ && currentIndex() == 0; }

// Searches accounts_ and not the item texts, so the cash box can't be chosen by its caption. Of
// two equal names the first wins.
bool BankCombo::chooseByName(const QString& name) {
  for (const BankAccount& a : accounts_)
    if (a.name == name) {
      setCurrentIndex(findData(a.code));
      return true;
    }
  return false;
}

void BankCombo::showAccountNumberIn(QLineEdit* edit) {
  // Kept without ownership: the field must not be destroyed while the combo can still refresh it.
  numberEdit_ = edit;
  numberEdit_->setReadOnly(true);
  refreshNumber();
}

void BankCombo::refreshNumber() {
  if (!numberEdit_) return;
  const std::optional<BankAccount> a = account();
  numberEdit_->setText(a ? a.value().accountNumber : QString());
}

BankPicker makeBankPicker(QWidget* parent) {
  BankPicker p;
  p.combo = new BankCombo(parent);
  p.combo->setMinimumWidth(240);
  p.number = new QLineEdit(parent);
  p.number->setFocusPolicy(Qt::NoFocus);
  // An account number reads left to right: "55-1" must not show as "1-55".
  p.number->setLayoutDirection(Qt::LeftToRight);
  p.combo->showAccountNumberIn(p.number);
  p.define = new QToolButton(parent);
  p.define->setText(QStringLiteral("+"));
  p.define->setToolTip(banktext::defineBankHint());
  // The row has no parent until the caller adds it to a layout. The number field is not in it and
  // must be placed separately.
  p.row = new QHBoxLayout;
  p.row->addWidget(p.combo, 1);
  p.row->addWidget(p.define);
  return p;
}
