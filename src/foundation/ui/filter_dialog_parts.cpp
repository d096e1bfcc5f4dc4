/*
 * Builds the controls that the filter dialogs share and carries choices between them and the
 * stored values. addSortAndDates, addAdvancedPart and addFoot create the widgets; the other
 * FilterDialog methods use them without a null check, so building comes first. Stored choices then
 * go in through showDates and showAdvanced, and openOrApply either shows the dialog or goes
 * straight to btnokClick. The advanced button and the part it opens are kept in step from both
 * sides, by the button's toggled handler and by setAdvancedOpen.
 */
#include "foundation/ui/filter_dialog_parts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "foundation/filter_parts.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/window_helpers.h"

FilterButtons addFilterButtons(QWidget* dialog, QBoxLayout* layout, const QString& okCaption,
                               const QString& cancelCaption, const QString& advancedCaption) {
  FilterButtons b;
  b.ok = captioned(new QPushButton(dialog), okCaption);
  b.cancel = captioned(new QPushButton(dialog), cancelCaption);
  b.advanced = captioned(new QPushButton(dialog), advancedCaption);
  // Checkable, so that a click changes a lasting state and sends toggled, which addFoot listens
  // to.
  b.advanced->setCheckable(true);
  auto* row = new QHBoxLayout;
  row->addWidget(b.ok);
  row->addWidget(b.cancel);
  row->addStretch();
  row->addWidget(b.advanced);
  layout->addLayout(row);
  return b;
}

// The handler keeps its own copy of the list, so the fields must live as long as the box can be
// toggled. toggled comes only on a change: setting a box to the state it already has neither
// enables nor disables anything.
void enableWithBox(QCheckBox* box, const QList<QWidget*>& fields) {
  QObject::connect(box, &QCheckBox::toggled, box, [fields](bool on) {
    for (QWidget* f : fields) f->setEnabled(on);
    if (on && !fields.isEmpty()) fields.first()->setFocus();
  });
}

QComboBox* filterCombo(QWidget* parent, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->addItems(items);
  return c;
}

void setComboIndex(QComboBox* combo, int index) {
  // A negative index or one past the end becomes 0: with three items, 3 and -1 both select the
  // first. An empty combo stays at -1, which readAdvanced turns into 0.
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

CompareValue makeCompareValue(QWidget* parent) {
  CompareValue v;
  v.stack = new QStackedWidget(parent);
  v.amount = new AmountEdit(v.stack);
  v.amount->setObjectName(QStringLiteral("edtsaghf"));
  v.date = new DateEdit(v.stack);
  v.date->setObjectName(QStringLiteral("edtsaghfDate"));
  // The order of these two calls fixes the page numbers that showCompareDate relies on: 0 for the
  // amount, 1 for the date.
  v.stack->addWidget(v.amount);
  v.stack->addWidget(v.date);
  return v;
}

void showCompareDate(const CompareValue& value, bool date) { value.stack->setCurrentIndex(date ? 1 : 0); }

namespace {

QString dateOrEmpty(const QString& text) { return text == emptyDateMask() ? QString() : text; }

}  // namespace

FilterDialog::FilterDialog(QWidget* parent) : QDialog(parent) {}

QGridLayout* FilterDialog::addSortAndDates(QBoxLayout* layout, const QString& sortLabel, const QStringList& sortFields,
                                           const QStringList& directions, const QString& rangeBox,
                                           const QString& toLabel) {
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  cmbfield = filterCombo(this, sortFields);
  cmbtype = filterCombo(this, directions);
  grid->addWidget(new QLabel(sortLabel, this), 0, 0);
  grid->addWidget(cmbfield, 0, 1);
  grid->addWidget(cmbtype, 0, 2);

  chkstarikh = captioned(new QCheckBox(this), rangeBox);
  edttarikh0 = new DateEdit(this);
  edttarikh1 = new DateEdit(this);
  lblta = buddyLabel(toLabel, edttarikh1, this);
  auto* range = new QHBoxLayout;
  range->addWidget(edttarikh0);
  range->addWidget(lblta);
  range->addWidget(edttarikh1);
  grid->addWidget(chkstarikh, 1, 0);
  // The range spans columns 1 and 2, under both sort combos, so a derived dialog's own rows start
  // at row 2.
  grid->addLayout(range, 1, 1, 1, 2);
  enableWithBox(chkstarikh, {edttarikh0, lblta, edttarikh1});
  return grid;
}

void FilterDialog::enableDates(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(edttarikh0), static_cast<QWidget*>(lblta), static_cast<QWidget*>(edttarikh1)})
    w->setEnabled(on);
}

// A refusal returns before setDates, so what the user typed stays in the fields to be corrected.
// The Value case needs the date edit that addAdvancedPart makes.
bool FilterDialog::passDates(FilterDateField refused, const QString& fromDate, const QString& toDate) {
  switch (refused) {
    case FilterDateField::From:
      edttarikh0->setFocus();
      return false;
    case FilterDateField::To:
      edttarikh1->setFocus();
      return false;
    case FilterDateField::Value:
      edtsaghfDate->setFocus();
      return false;
    case FilterDateField::None:
      break;
  }
  setDates(fromDate, toDate);
  return true;
}

void FilterDialog::showDates(bool on, const QString& fromDate, const QString& toDate) {
  // When this changes the box, the handler from enableWithBox switches the fields and, on ticking,
  // moves the focus to the first date. When the box already stands so, the fields keep their
  // state; enableDates sets it directly.
  chkstarikh->setChecked(on);
  setDates(fromDate, toDate);
}

void FilterDialog::setDates(const QString& fromDate, const QString& toDate) {
  edttarikh0->setDate(dateOrEmpty(fromDate));
  edttarikh1->setDate(dateOrEmpty(toDate));
}

void FilterDialog::addAdvancedPart(QBoxLayout* layout, const AdvancedPart& part) {
  dateField_ = part.dateField;
  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->setContentsMargins(0, 0, 0, 0);
  auto* help = new QLabel(part.help, advanced_);
  help->setWordWrap(true);
  // Room at the line's far end: the wrapped line with "(%)" and "(_)" is
  // drawn a few pixels wider than it was measured.
  help->setContentsMargins(6, 0, 0, 0);
  adv->addWidget(help, 0, 0, 1, 3);
  cmbadf = filterCombo(advanced_, part.textFields);
  cmbadadd = filterCombo(advanced_, part.matches);
  edtaddress = new QLineEdit(advanced_);
  edtaddress->setObjectName(QStringLiteral("edtaddress"));
  if (part.patternLength > 0) edtaddress->setMaxLength(part.patternLength);
  installSelectAllOnce(edtaddress);
  cmbadf2 = filterCombo(advanced_, part.valueFields);
  cmboperands = filterCombo(advanced_, filterOperators());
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

  // Connected after the combos are filled, so filling them does not run it. Both edits are
  // emptied, so no value of the former field is left in the hidden one.
  connect(cmbadf2, &QComboBox::currentIndexChanged, this, [this](int i) {
    showCompareDate(compare_, i == dateField_);
    edtsaghf->clear();
    edtsaghfDate->setDate(QString());
  });
  // textEdited comes from the user's edits and not from setText, so the correction below does not
  // call this handler again. Pasting two blanks and "ab" gives n = 2 and leaves "ab".
  connect(edtaddress, &QLineEdit::textEdited, this, [this](const QString& text) {
    int n = 0;
    while (n < text.size() && text.at(n).isSpace()) ++n;
    if (n > 0) edtaddress->setText(text.mid(n));
  });
  if (part.trimPatternEnd)
    connect(edtaddress, &QLineEdit::editingFinished, this, [this] {
      QString t = edtaddress->text();
      while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
      // Written back only when something was cut, since setText moves the cursor and clears the
      // undo history.
      if (t != edtaddress->text()) edtaddress->setText(t);
    });
  focusOnOpen_ = part.focusPattern ? static_cast<QWidget*>(edtaddress) : cmbadf;
}

void FilterDialog::addFoot(QBoxLayout* layout, const QString& autoShowCaption, const QString& saveCaption,
                           const QString& okCaption, const QString& cancelCaption, const QString& advancedCaption) {
  chkautoshow = captioned(new QCheckBox(this), autoShowCaption);
  chksave = captioned(new QCheckBox(this), saveCaption);
  layout->addWidget(chkautoshow);
  layout->addWidget(chksave);
  const FilterButtons buttons = addFilterButtons(this, layout, okCaption, cancelCaption, advancedCaption);
  btnok = buttons.ok;
  btncan = buttons.cancel;
  btnadvanced = buttons.advanced;
  connect(btnok, &QPushButton::clicked, this, &FilterDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // A click arrives here with the button already changed, so setAdvancedOpen finds the states
  // equal and sends no second signal. A direct setAdvancedOpen call that changes the button comes
  // through here too, which is how the focus moves then as well.
  connect(btnadvanced, &QPushButton::toggled, this, [this](bool open) {
    setAdvancedOpen(open);
    if (open) focusOnOpen_->setFocus();
  });
}

// Asks for enabled, not visible: a child of a dialog that is not shown counts as invisible, and
// openOrApply may run btnokClick without showing it.
bool FilterDialog::advancedOpen() const { return advanced_->isEnabled(); }

void FilterDialog::setAdvancedOpen(bool open) {
  advanced_->setEnabled(open);
  advanced_->setVisible(open);
  if (btnadvanced->isChecked() != open) btnadvanced->setChecked(open);
  adjustSize();
}

void FilterDialog::readAdvanced(FilterAdvancedChoices& c) const {
  c.advancedOpen = advancedOpen();
  c.textField = qMax(0, cmbadf->currentIndex());
  c.likeIndex = qMax(0, cmbadadd->currentIndex());
  c.pattern = edtaddress->text();
  c.valueField = qMax(0, cmbadf2->currentIndex());
  c.operatorIndex = qMax(0, cmboperands->currentIndex());
  // The hidden edit is never read; the chosen value field alone decides which text is taken.
  c.valueText = c.valueField == dateField_ ? edtsaghfDate->text() : edtsaghf->text();
}

void FilterDialog::showAdvanced(const FilterAdvancedChoices& c) {
  setComboIndex(cmbadf, c.textField);
  setComboIndex(cmbadadd, c.likeIndex);
  edtaddress->setText(c.pattern);
  // The field goes in before the value, because a change of field empties both edits through the
  // combo's handler.
  setComboIndex(cmbadf2, c.valueField);
  // A stored field out of the list stands for the first one.
  const bool date = cmbadf2->currentIndex() == dateField_;
  // The handler does not run when the stored field is the one already selected, so the page is set
  // here in every case.
  showCompareDate(compare_, date);
  setComboIndex(cmboperands, c.operatorIndex);
  if (date) {
    edtsaghfDate->setDate(dateOrEmpty(c.valueText));
    edtsaghf->clear();
  } else {
    edtsaghf->setText(dateOrEmpty(c.valueText));
    edtsaghfDate->setDate(QString());
  }
}

void FilterDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the end of the date range runs the list, as OK does.
  if (enter && !(event->modifiers() & Qt::ShiftModifier) && QApplication::focusWidget() == edttarikh1 &&
      edttarikh1->isEnabled()) {
    btnok->click();
    return;
  }
  // Returning without the base class keeps QDialog from pressing its default button on Enter. On a
  // button, and for other keys such as Escape, the base class decides.
  if (enter && !qobject_cast<QPushButton*>(QApplication::focusWidget())) {
    if (event->modifiers() & Qt::ShiftModifier)
      focusPreviousChild();
    else
      enterToNext(this, event);
    return;
  }
  QDialog::keyPressEvent(event);
}

// exec blocks until the dialog closes. On the other path btnokClick works from the controls of a
// dialog that was not shown, so stored choices must be put back before this call.
void FilterDialog::openOrApply() {
  if (autoShow())
    exec();
  else
    btnokClick();
}
