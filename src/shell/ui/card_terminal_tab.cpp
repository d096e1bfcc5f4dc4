/*
 * Lets the user set up a card terminal, try it with a payment and then save it. Ticking the use
 * box only enables the inputs and the test; a successful test enables the save, which writes the
 * settings. Unticking disables everything again and records at once that the terminal is not in
 * use, so a new test is needed before the next save.
 */
#include "shell/ui/card_terminal_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "invoicing/card_terminal_settings.h"
#include "invoicing/card_terminal_texts.h"
#include "invoicing/ui/card_terminal_dialog.h"

namespace {

// Rials in one of each unit, in the order of the items of cmbUnit: index 2, a thousand toman,
// gives 1000 x 10 = 10000. Change the two lists together.
const int kTerminalUnits[] = {1, 10, 10000};

}  // namespace

CardTerminalTab::CardTerminalTab(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("tabPOS"));
  auto* layout = new QVBoxLayout(this);
  chkPOS = captioned(new QCheckBox(this), cardtext::useCheck());
  chkPOS->setObjectName(QStringLiteral("chkPOS"));
  layout->addWidget(chkPOS);
  auto* grid = new QGridLayout;
  edtAddress = new QLineEdit(loadTerminalAddress(), this);
  edtAddress->setObjectName(QStringLiteral("edtIPAddress"));
  edtAddress->setLayoutDirection(Qt::LeftToRight);
  edtAddress->setMaxLength(15);
  edtAddress->setMaximumWidth(160);
  cmbKind = new QComboBox(this);
  cmbKind->setObjectName(QStringLiteral("cmbPOSProvider"));
  for (int kind = 0; kind <= 2; ++kind) cmbKind->addItem(cardtext::kindItem(kind));
  // No kind or unit is preselected, so the user has to choose both; only the address is loaded
  // from the settings.
  cmbKind->setCurrentIndex(-1);
  cmbUnit = new QComboBox(this);
  cmbUnit->setObjectName(QStringLiteral("cmbCurrUnit"));
  cmbUnit->addItems({cardtext::unitItemRial(), cardtext::unitToman(), cardtext::unitThousandToman()});
  cmbUnit->setCurrentIndex(-1);
  for (QComboBox* c : {cmbKind, cmbUnit}) c->setMinimumWidth(160);
  auto* addressLabel = new QLabel(cardtext::addressLabel(), this);
  auto* kindLabel = new QLabel(cardtext::kindLabel(), this);
  auto* unitLabel = new QLabel(cardtext::unitLabel(), this);
  addressLabel->setBuddy(edtAddress);
  kindLabel->setBuddy(cmbKind);
  unitLabel->setBuddy(cmbUnit);
  btnTest = captioned(new QPushButton(this), cardtext::testButton());
  btnSave = captioned(new QPushButton(this), cardtext::saveButton());
  QLabel* steps[3];
  for (int i = 0; i < 3; ++i) {
    steps[i] = new QLabel(cardtext::stepLabel(i + 1), this);
    QFont bold = steps[i]->font();
    bold.setBold(true);
    steps[i]->setFont(bold);
  }
  grid->addWidget(steps[0], 0, 0);
  grid->addWidget(addressLabel, 0, 1);
  grid->addWidget(edtAddress, 0, 2, Qt::AlignRight);
  grid->addWidget(kindLabel, 1, 1);
  grid->addWidget(cmbKind, 1, 2, Qt::AlignRight);
  grid->addWidget(unitLabel, 2, 1);
  grid->addWidget(cmbUnit, 2, 2, Qt::AlignRight);
  grid->addWidget(steps[1], 3, 0);
  grid->addWidget(btnTest, 3, 1, 1, 2, Qt::AlignRight);
  grid->addWidget(steps[2], 4, 0);
  grid->addWidget(btnSave, 4, 1, 1, 2, Qt::AlignRight);
  grid->setColumnStretch(3, 1);
  layout->addLayout(grid);
  layout->addStretch();
  // The save button is left out of this list: ticking the use box must not enable it, only a
  // successful test does.
  followers_ = {steps[0], steps[1], steps[2], addressLabel, kindLabel, unitLabel, edtAddress, cmbKind, cmbUnit, btnTest};
  for (QWidget* w : followers_) w->setEnabled(false);
  btnSave->setEnabled(false);
  connect(chkPOS, &QCheckBox::toggled, this, &CardTerminalTab::useToggled);
  connect(btnTest, &QPushButton::clicked, this, guarded(this, [this] { testTerminal(); }));
  connect(btnSave, &QPushButton::clicked, this, guarded(this, [this] { saveSettings(); }));
}

// Read at each call, because the title belongs to the top-level window that holds this page, which
// may not exist yet in the constructor.
QString CardTerminalTab::caption() const { return window()->windowTitle(); }

void CardTerminalTab::useToggled(bool on) {
  for (QWidget* w : followers_) w->setEnabled(on);
  if (on) return;
  // Withdraws the permission an earlier test gave; ticking the box again does not restore it.
  btnSave->setEnabled(false);
  try {
    saveTerminalInUse(false);
  } catch (const std::exception& e) {
    failWith(caption(), QString(), e);
    return;
  }
  inform(caption(), cardtext::useTurnedOff());
}

int CardTerminalTab::chosenKind() {
  // Both -1 (nothing chosen) and item 0 are refused, so the index itself is the kind: 1 or 2.
  if (cmbKind->currentIndex() <= 0) {
    fail(caption(), cardtext::chooseKind());
    return 0;
  }
  return cmbKind->currentIndex();
}

int CardTerminalTab::chosenUnit() {
  // Item 0 is a real unit here, unlike in the kind list, so only -1 is refused. That leaves 0 free
  // to mean failure, since no unit has that value.
  if (cmbUnit->currentIndex() < 0) {
    fail(caption(), cardtext::chooseUnit());
    return 0;
  }
  return kTerminalUnits[cmbUnit->currentIndex()];
}

// Runs in steps, each of which ends the test if it fails: kind, amount, address, unit, dialog,
// payment. Nothing is written to the settings here; the only lasting result is the enabled save
// button.
void CardTerminalTab::testTerminal() {
  edtAddress->setText(asciiDigits(edtAddress->text()));
  const int kind = chosenKind();
  if (!kind) return;
  InputBoxRequest box;
  box.caption = caption();
  box.prompt = cardtext::amountPrompt();
  box.maxDigits = 15;
  box.format = snum;
  box.decimalsAllowed = true;
  const QString amount = inputBox(box).trimmed();
  // An empty amount ends the test without a message.
  if (amount.isEmpty()) return;
  try {
    validateTerminalAddress(edtAddress->text());
  } catch (const AppError& e) {
    fail(caption(), e.text());
    return;
  }
  const int unit = chosenUnit();
  if (!unit) return;
  // The dialog also has this page as its parent; the unique_ptr deletes it on leaving the method,
  // which takes it off the parent's list, so it is not deleted twice.
  std::unique_ptr<CardTerminalDialog> dialog;
  try {
    dialog = CardTerminalDialog::create(kind, amount, QString(), this);
    dialog->setAddress(edtAddress->text());
    dialog->setAmountUnit(unit);
  } catch (const std::exception& e) {
    failWith(caption(), cardtext::createFailedLead(), e);
    return;
  }
  dialog->exec();
  // Only a form result of 1 counts as a payment made; any other result is reported as failed and
  // leaves the save button as it was.
  if (dialog->formResult() == 1) {
    btnSave->setEnabled(true);
    inform(caption(), cardtext::testSucceeded());
  } else {
    fail(cardtext::errorCaption(), cardtext::paymentFailed());
  }
}

void CardTerminalTab::saveSettings() {
  // Persian digits typed by the user become ASCII before the address is stored; the test does the
  // same before validating it.
  edtAddress->setText(asciiDigits(edtAddress->text()));
  const int kind = chosenKind();
  if (!kind) return;
  try {
    storeTerminalAddress(edtAddress->text());
    const int unit = chosenUnit();
    if (!unit) return;
    storeAmountUnit(unit);
    saveTerminalKind(kind);
    // The use flag is written last, so a missing unit or a failed write above leaves it unchanged.
    saveTerminalInUse(chkPOS->isChecked());
  } catch (const std::exception& e) {
    failWith(caption(), QString(), e);
    return;
  }
  inform(caption(), cardtext::useTurnedOn());
}
