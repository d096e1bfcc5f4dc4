#include "expenses/ui/expense_filter_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "expenses/day_book_texts.h"
#include "expenses/expense_texts.h"
#include "expenses/expense_types.h"
#include "expenses/filter_bounds.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/window_helpers.h"

namespace {

QString dateOrEmpty(const QString& text) { return text == emptyDateMask() ? QString() : text; }

}  // namespace

ExpenseFilterDialog::ExpenseFilterDialog(Database& db, Database* prefDb, int mode, QWidget* parent)
    : QDialog(parent), db_(db), prefDb_(prefDb), mode_(mode) {
  setObjectName(QStringLiteral("frmshazineh"));
  setWindowTitle(dbtext::sortCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  cmbfield = filterCombo(this, expenseSortFieldCaptions());
  cmbtype = filterCombo(this, {dbtext::ascending(), dbtext::descending()});
  grid->addWidget(new QLabel(dbtext::sortCaption(), this), 0, 0);
  grid->addWidget(cmbfield, 0, 1);
  grid->addWidget(cmbtype, 0, 2);

  chkstarikh = captioned(new QCheckBox(this), exptext::dateRangeBox());
  edttarikh0 = new DateEdit(this);
  edttarikh1 = new DateEdit(this);
  lblta = buddyLabel(exptext::dateToLabel(), edttarikh1, this);
  auto* range = new QHBoxLayout;
  range->addWidget(edttarikh0);
  range->addWidget(lblta);
  range->addWidget(edttarikh1);
  grid->addWidget(chkstarikh, 1, 0);
  grid->addLayout(range, 1, 1, 1, 2);

  chkshazineh = captioned(new QCheckBox(this), exptext::typeOnlyBox());
  lblshazineh = new QLabel(exptext::sortTypeName(), this);
  cmbshazineh = new QComboBox(this);
  fillTypes();
  grid->addWidget(chkshazineh, 2, 0);
  grid->addWidget(lblshazineh, 2, 1);
  grid->addWidget(cmbshazineh, 2, 2);
  for (QCheckBox* b : {chkstarikh, chkshazineh}) b->setMinimumWidth(b->sizeHint().width() + 10);

  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->setContentsMargins(0, 0, 0, 0);
  auto* help = new QLabel(dbtext::wildcardHelp(), advanced_);
  help->setWordWrap(true);
  // Room at the line's far end: the wrapped line with "(%)" and "(_)" is
  // drawn a few pixels wider than it was measured.
  help->setContentsMargins(6, 0, 0, 0);
  adv->addWidget(help, 0, 0, 1, 3);
  cmbadf = filterCombo(advanced_, expenseTextFieldCaptions());
  cmbadadd = filterCombo(advanced_, {dbtext::matchLike(), dbtext::matchNotLike()});
  edtaddress = new QLineEdit(advanced_);
  edtaddress->setObjectName(QStringLiteral("edtaddress"));
  edtaddress->setMaxLength(255);
  installSelectAllOnce(edtaddress);
  cmbadf2 = filterCombo(advanced_, expenseValueFieldCaptions());
  cmboperands = filterCombo(advanced_, boundOperators());
  cmboperands->setLayoutDirection(Qt::LeftToRight);
  compare_ = makeCompareValue(advanced_);
  edtsaghf = compare_.amount;
  edtsaghfDate = compare_.date;
  adv->addWidget(cmbadf, 1, 0);
  adv->addWidget(cmbadadd, 1, 1);
  adv->addWidget(edtaddress, 1, 2);
  adv->addWidget(cmbadf2, 2, 0);
  adv->addWidget(cmboperands, 2, 1);
  adv->addWidget(compare_.stack, 2, 2);
  layout->addWidget(advanced_);

  chkautoshow = captioned(new QCheckBox(this), exptext::autoShowBox());
  chksave = captioned(new QCheckBox(this), dbtext::saveBox());
  layout->addWidget(chkautoshow);
  layout->addWidget(chksave);
  const FilterButtons buttons =
      addFilterButtons(this, layout, dbtext::okButton(), dbtext::cancelButton(), dbtext::advancedButton());
  btnok = buttons.ok;
  btncan = buttons.cancel;
  btnadvanced = buttons.advanced;

  connect(btnok, &QPushButton::clicked, this, &ExpenseFilterDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnadvanced, &QPushButton::toggled, this, [this](bool open) {
    setAdvancedOpen(open);
    if (open) cmbadf->setFocus();
  });
  enableWithBox(chkstarikh, {edttarikh0, lblta, edttarikh1});
  enableWithBox(chkshazineh, {cmbshazineh, lblshazineh});
  connect(cmbadf2, &QComboBox::currentIndexChanged, this, [this](int i) {
    showCompareDate(compare_, i != kExpenseValueAmount);
    edtsaghf->clear();
    edtsaghfDate->setDate(QString());
  });
  // The pattern loses its leading blanks as it is typed and its trailing ones
  // when it is left.
  connect(edtaddress, &QLineEdit::textEdited, this, [this](const QString& text) {
    int n = 0;
    while (n < text.size() && text.at(n).isSpace()) ++n;
    if (n > 0) edtaddress->setText(text.mid(n));
  });
  connect(edtaddress, &QLineEdit::editingFinished, this, [this] {
    QString t = edtaddress->text();
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    if (t != edtaddress->text()) edtaddress->setText(t);
  });

  load_boxesh();
}

void ExpenseFilterDialog::fillTypes() {
  cmbshazineh->clear();
  try {
    cmbshazineh->addItems(expenseTypeNames(db_));
  } catch (const DbError& e) {
    fail(dbtext::sortCaption(), dbtext::programError() + adoErrorText(e));
  }
}

void ExpenseFilterDialog::setTarget(ExpenseFilterTarget target) { target_ = target; }

void ExpenseFilterDialog::setAdvancedOpen(bool open) {
  advanced_->setEnabled(open);
  advanced_->setVisible(open);
  if (btnadvanced->isChecked() != open) btnadvanced->setChecked(open);
  adjustSize();
}

ExpenseFilterChoices ExpenseFilterDialog::choices() const {
  ExpenseFilterChoices c;
  c.sortField = qMax(0, cmbfield->currentIndex());
  c.sortDirection = qMax(0, cmbtype->currentIndex());
  c.directionOn = directionOn_;
  c.directionIndex = directionIndex_;
  c.dateRangeOn = chkstarikh->isChecked();
  c.fromDate = edttarikh0->text();
  c.toDate = edttarikh1->text();
  c.typeOn = chkshazineh->isChecked();
  c.typeName = cmbshazineh->currentText();
  c.autoShow = chkautoshow->isChecked();
  c.archive = archive_;
  c.advancedOpen = advanced_->isEnabled();
  c.textField = qMax(0, cmbadf->currentIndex());
  c.likeIndex = qMax(0, cmbadadd->currentIndex());
  c.pattern = edtaddress->text();
  c.valueField = qMax(0, cmbadf2->currentIndex());
  c.operatorIndex = qMax(0, cmboperands->currentIndex());
  c.valueText = c.valueField == kExpenseValueAmount ? edtsaghf->text() : edtsaghfDate->text();
  return c;
}

void ExpenseFilterDialog::setChoices(const ExpenseFilterChoices& c) {
  setAdvancedOpen(c.advancedOpen);
  setComboIndex(cmbfield, c.sortField);
  setComboIndex(cmbtype, c.sortDirection);
  directionOn_ = c.directionOn;
  directionIndex_ = c.directionIndex;
  chkstarikh->setChecked(c.dateRangeOn);
  edttarikh0->setDate(dateOrEmpty(c.fromDate));
  edttarikh1->setDate(dateOrEmpty(c.toDate));
  chkshazineh->setChecked(c.typeOn);
  const int type = cmbshazineh->findText(c.typeName);
  if (type >= 0) cmbshazineh->setCurrentIndex(type);
  chkautoshow->setChecked(c.autoShow);
  archive_ = c.archive;
  setComboIndex(cmbadf, c.textField);
  setComboIndex(cmbadadd, c.likeIndex);
  edtaddress->setText(c.pattern);
  setComboIndex(cmbadf2, c.valueField);
  showCompareDate(compare_, c.valueField != kExpenseValueAmount);
  setComboIndex(cmboperands, c.operatorIndex);
  if (c.valueField == kExpenseValueAmount) {
    edtsaghf->setText(dateOrEmpty(c.valueText));
    edtsaghfDate->setDate(QString());
  } else {
    edtsaghfDate->setDate(dateOrEmpty(c.valueText));
    edtsaghf->clear();
  }
  for (QWidget* w : {static_cast<QWidget*>(edttarikh0), static_cast<QWidget*>(lblta), static_cast<QWidget*>(edttarikh1)})
    w->setEnabled(c.dateRangeOn);
  cmbshazineh->setEnabled(c.typeOn);
  lblshazineh->setEnabled(c.typeOn);
}

void ExpenseFilterDialog::load_boxesh() {
  ExpenseFilterChoices c;
  if (prefDb_) loadExpenseFilter(*prefDb_, c);
  prepareExpenseFilter(c, mode_, todayShamsi());
  setChoices(c);
}

void ExpenseFilterDialog::save_boxesh() {
  if (prefDb_) saveExpenseFilter(*prefDb_, choices());
}

bool ExpenseFilterDialog::autoShow() const { return prefDb_ && expenseFilterAutoShow(*prefDb_); }

void ExpenseFilterDialog::showEvent(QShowEvent* event) {
  // The stored choices, then the last 30 days and the window's direction: the
  // stored dates and direction are never in force in the shown dialog.
  fillTypes();
  load_boxesh();
  QDialog::showEvent(event);
}

void ExpenseFilterDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && !qobject_cast<QPushButton*>(QApplication::focusWidget())) {
    if (event->modifiers() & Qt::ShiftModifier)
      focusPreviousChild();
    else
      enterToNext(this, event);
    return;
  }
  QDialog::keyPressEvent(event);
}

void ExpenseFilterDialog::btnokClick() {
  normalizeFormDigits(this);
  ExpenseFilterChoices c = choices();
  if (isVisible()) {
    switch (checkExpenseDates(c)) {
      case ExpenseDateField::From:
        edttarikh0->setFocus();
        return;
      case ExpenseDateField::To:
        edttarikh1->setFocus();
        return;
      case ExpenseDateField::Value:
        edtsaghfDate->setFocus();
        return;
      case ExpenseDateField::None:
        break;
    }
    // A repaired one-digit day goes back into its field.
    edttarikh0->setDate(dateOrEmpty(c.fromDate));
    edttarikh1->setDate(dateOrEmpty(c.toDate));
  }
  hide();
  const bool applied = !apply_ || apply_(c, target_);
  if (applied && chksave->isChecked()) save_boxesh();
  accept();
}

void ExpenseFilterDialog::openOrApply() {
  if (autoShow())
    exec();
  else
    btnokClick();
}
