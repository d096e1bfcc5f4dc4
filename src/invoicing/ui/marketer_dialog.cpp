/*
 * Lets the user choose who earns an invoice's commission and how it is calculated, and checks the
 * choice before accepting it. A caller fills the form with setMarketer() before showing it and
 * reads marketer() once it has closed. Calculation kinds count from 1 but the combo box from 0,
 * and getWageCalcKind() and setWageCalcKind() convert between them. Typing in the code or name
 * passes through eventFilter() to pickPerson(), which sets both fields together. showEvent()
 * records the starting person and kind, which BitBtn1Click() later compares with the current ones.
 */
#include "invoicing/ui/marketer_dialog.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/tax_state.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/settlement_texts.h"
#include "persons/ui/person_picker_dialog.h"


MarketerDialog::MarketerDialog(Database& db, int mode, QWidget* parent) : QDialog(parent), db_(db), mode_(mode) {
  setObjectName(QStringLiteral("frmMarketer"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(settletext::marketerCaption());
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  edtMarketerCode = new QLineEdit(this);
  edtMarketerCode->setMaximumWidth(90);
  edtMarketerName = new QLineEdit(this);
  edtMarketerName->setMinimumWidth(220);
  cmbCalcKind = new QComboBox(this);
  cmbCalcKind->addItems(settletext::calcKinds());
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  top->addWidget(label(settletext::marketerCodeLabel(), edtMarketerCode), 0, 0);
  top->addWidget(edtMarketerCode, 0, 1);
  top->addWidget(label(settletext::marketerNameLabel(), edtMarketerName), 0, 2);
  top->addWidget(edtMarketerName, 0, 3);
  top->addWidget(label(settletext::calcKindLabel(), cmbCalcKind), 1, 0);
  top->addWidget(cmbCalcKind, 1, 1, 1, 3);
  layout->addLayout(top);

  pnlAmount = new QWidget(this);
  auto* amount = new QHBoxLayout(pnlAmount);
  amount->setContentsMargins(0, 0, 0, 0);
  edtWageAmount = new AmountEdit(pnlAmount);
  edtWageAmount->setMaxDigits(15);
  edtWageAmount->setDecimalsAllowed(startupSettings().decimalsAllowed);
  lblWage = new QLabel(settletext::wageLabel(), pnlAmount);
  lblWage->setBuddy(edtWageAmount);
  amount->addWidget(lblWage);
  amount->addWidget(edtWageAmount);
  amount->addStretch();
  layout->addWidget(pnlAmount);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(settletext::okButton(), this);
  BitBtn2 = new QPushButton(settletext::cancelPlain(), this);
  BitBtn3 = new QPushButton(settletext::removeMarketerButton(), this);
  btnConfig = new QPushButton(settletext::configButton(), this);
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, btnConfig}) {
    // QDialog lets Enter press an auto-default button; here Enter moves between the fields
    // instead.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  setFixedSize(sizeHint().expandedTo(QSize(560, 0)));

  connect(BitBtn1, &QPushButton::clicked, this, &MarketerDialog::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [this] { done(kRemoved); });
  connect(btnConfig, &QPushButton::clicked, this,
          [this] { WindowRegistry::open(kMarketerPercentsWindow, cmbCalcKind->currentIndex()); });
  connect(cmbCalcKind, &QComboBox::currentIndexChanged, this, &MarketerDialog::cmbCalcKindChange);
  for (QWidget* w : {static_cast<QWidget*>(edtMarketerCode), static_cast<QWidget*>(edtMarketerName),
                     static_cast<QWidget*>(edtWageAmount), static_cast<QWidget*>(cmbCalcKind)})
    w->installEventFilter(this);
  edtMarketerCode->setContextMenuPolicy(Qt::CustomContextMenu);
  edtMarketerName->setContextMenuPolicy(Qt::CustomContextMenu);
  cmbCalcKind->setContextMenuPolicy(Qt::CustomContextMenu);
  // Both person fields get the same menu in place of the usual editing one. It sets or clears the
  // marketer group that pickPerson() reads anew for each search.
  auto groupsMenu = [this](QWidget* on) {
    connect(on, &QWidget::customContextMenuRequested, this, [this, on](const QPoint& at) {
      QMenu menu(this);
      menu.addAction(settletext::onlyMarketersItem(), this, [this] { askMarketerGroup(db_); });
      menu.addAction(settletext::allPersonsItem(), this, [this] { clearMarketerGroup(db_); });
      menu.exec(on->mapToGlobal(at));
    });
  };
  groupsMenu(edtMarketerCode);
  groupsMenu(edtMarketerName);
  connect(cmbCalcKind, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(settletext::saveLastIndexItem(), this, [this] { setLastMarketerCalcIndex(cmbCalcKind->currentIndex()); });
    menu.exec(cmbCalcKind->mapToGlobal(at));
  });
  // The remembered value is a combo index, so 1 is added to make it a kind: a saved index 2
  // becomes kind 3, which selects index 2 again.
  setWageCalcKind(getLastMarketerCalcIndex() + 1);
}

// Without a marketer only the calculation kind is set; the code and name fields are not cleared.
void MarketerDialog::setMarketer(const MarketerChoice& m) {
  if (!m.isSet()) {
    setWageCalcKind(getLastMarketerCalcIndex() + 1);
    return;
  }
  edtMarketerCode->setText(QString::number(m.id));
  edtMarketerName->setText(m.name);
  setWageCalcKind(m.calcKind);
  if (m.calcKind == 1) edtWageAmount->setText(formatAmount(m.wageAmount));
}

// A code that is no number gives id 0, and the amount is 0 for every kind but 1.
MarketerChoice MarketerDialog::marketer() const {
  MarketerChoice m;
  m.id = cleanNumber(edtMarketerCode->text()).toLongLong();
  m.name = edtMarketerName->text().trimmed();
  m.calcKind = getWageCalcKind();
  m.wageAmount = m.calcKind == 1 ? edtWageAmount->value() : 0;
  return m;
}

int MarketerDialog::getWageCalcKind() const { return cmbCalcKind->currentIndex() + 1; }

void MarketerDialog::setWageCalcKind(int calcKind) {
  // Out-of-range kinds land on the nearest entry: with four entries, kind 9 gives index 3 and kind
  // 0 gives index 0.
  cmbCalcKind->setCurrentIndex(std::clamp(calcKind - 1, 0, cmbCalcKind->count() - 1));
  // The combo box sends no signal when the index stays the same, so the dependent controls are
  // updated explicitly. After a real change this runs a second time with the same result.
  cmbCalcKindChange();
}

// Only kind 1 takes a typed amount; switching to another kind erases it. The percents button works
// for the other kinds, provided the user has right "b8" and a percents window is registered.
void MarketerDialog::cmbCalcKindChange() {
  const bool typed = getWageCalcKind() == 1;
  if (!typed) edtWageAmount->clear();
  pnlAmount->setVisible(typed);
  btnConfig->setEnabled(!typed && Session::instance().hasRight(QStringLiteral("b8")) &&
                        WindowRegistry::has(kMarketerPercentsWindow));
}

void MarketerDialog::showEvent(QShowEvent* event) {
  cmbCalcKindChange();
  // These values are the baseline for the unchanged test in BitBtn1Click(), so setMarketer() has
  // to come before the dialog is shown.
  previousCalcKind_ = cmbCalcKind->currentIndex();
  previousMarketerCode_ = edtMarketerCode->text();
  cmbCalcKind->setEnabled(Session::instance().userMayChangeMarketerCalc());
  QDialog::showEvent(event);
}

void MarketerDialog::pickPerson(QLineEdit* edit) {
  const QString group = marketerGroup(db_);
  PersonPickerDialog picker(db_, group, this);
  picker.setPickingMode();
  picker.setWindowTitle(settletext::pickPersonCaption());
  picker.ask4CreatePerson = false;
  picker.anonymousPerson = false;
  const QString typed = edit->text();
  // The typed text starts the picker's search. A single space counts as no text, so it opens the
  // picker without a search term.
  picker.cmbesmChange(typed == QLatin1String(" ") ? QString() : typed);
  picker.exec();
  const auto chosen = picker.cancelled() ? std::nullopt : picker.chosen();
  // Cancelling and finding nobody both put the earlier code and name back, so half-typed text does
  // not remain; only the second case shows a message.
  if (!chosen) {
    edtMarketerCode->setText(oldValCode_);
    edtMarketerName->setText(oldValName_);
    if (!picker.cancelled()) inform(windowTitle(), settletext::personNotFound());
    return;
  }
  edtMarketerCode->setText(QString::number(chosen->code));
  edtMarketerName->setText(chosen->esm);
  // The picked person becomes the one to return to if a further search in the same field is given
  // up.
  oldValCode_ = edtMarketerCode->text();
  oldValName_ = edtMarketerName->text();
  if (pnlAmount->isVisible()) edtWageAmount->setFocus();
  else BitBtn1->setFocus();
}

void MarketerDialog::BitBtn1Click() {
  // Digits are normalized first, since the checks below parse the code and compare it as text.
  normalizeFormDigits(this);
  const QString caption = windowTitle();
  if (edtMarketerCode->text().trimmed().isEmpty() || edtMarketerName->text().trimmed().isEmpty()) {
    inform(caption, settletext::noMarketer());
    edtMarketerName->setFocus();
    return;
  }
  // Code and name are checked as a pair, as either field could have been edited separately.
  if (!marketerExists(db_, cleanNumber(edtMarketerCode->text()).toLongLong(), edtMarketerName->text().trimmed())) {
    fail(caption, settletext::marketerWrong());
    edtMarketerName->setFocus();
    return;
  }
  if (getWageCalcKind() == 1 && edtWageAmount->value() <= 0 &&
      !ask(caption, settletext::wageNotPositive(), DefaultAnswer::No))
    return;
  // For a changed invoice with the same code and kind, OK means recomputing the wages and needs a
  // yes; a no leaves the dialog open. The amount is not compared, so going from 500 to 700 under
  // kind 1 also leads to this question.
  if (mode_ == DocChange && edtMarketerCode->text() == previousMarketerCode_ &&
      cmbCalcKind->currentIndex() == previousCalcKind_) {
    if (ask(caption, settletext::recomputeWages())) accept();
    return;
  }
  accept();
}

bool MarketerDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const bool personEdit = edit == edtMarketerCode || edit == edtMarketerName;
  if (event->type() == QEvent::FocusIn && personEdit) {
    oldValCode_ = edtMarketerCode->text();
    oldValName_ = edtMarketerName->text();
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key) && (personEdit || watched == edtWageAmount || watched == cmbCalcKind)) {
      // Enter goes to the next field and Shift+Enter to the previous one. Returning true keeps the
      // key from reaching the dialog.
      focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  } else if (event->type() == QEvent::KeyRelease && personEdit) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The release is used because the field already holds the typed character by then, and
    // pickPerson() reads it from there. Control keys, keys without text and Ctrl shortcuts such as
    // Ctrl+C do not open the picker.
    if (!isControlKey(key->key()) && !key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier)) {
      pickPerson(edit);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
