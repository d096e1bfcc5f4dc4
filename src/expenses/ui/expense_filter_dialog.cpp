/*
 * Puts up the filter and sort dialog of an expense or income list and turns its controls into one
 * value of choices. setChoices writes such a value into the controls and choices reads it back;
 * load_boxesh and save_boxesh put the preference database at either end of that path. OK collects
 * the choices, hands them to the apply function with the current target, and goes on to storing
 * them when that call succeeded and the save box is checked.
 */
#include "expenses/ui/expense_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "expenses/day_book_texts.h"
#include "expenses/expense_texts.h"
#include "expenses/expense_types.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/window_helpers.h"

ExpenseFilterDialog::ExpenseFilterDialog(Database& db, Database* prefDb, int mode, QWidget* parent)
    : FilterDialog(parent), db_(db), prefDb_(prefDb), mode_(mode) {
  setObjectName(QStringLiteral("frmshazineh"));
  setWindowTitle(daybooktext::sortCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  QGridLayout* grid = addSortAndDates(layout, daybooktext::sortCaption(), expenseSortFieldCaptions(),
                                      {daybooktext::ascending(), daybooktext::descending()}, exptext::dateRangeBox(),
                                      exptext::dateToLabel());

  chkshazineh = captioned(new QCheckBox(this), exptext::typeOnlyBox());
  lblshazineh = new QLabel(exptext::sortTypeName(), this);
  cmbshazineh = new QComboBox(this);
  fillTypes();
  grid->addWidget(chkshazineh, 2, 0);
  grid->addWidget(lblshazineh, 2, 1);
  grid->addWidget(cmbshazineh, 2, 2);
  for (QCheckBox* b : {chkstarikh, chkshazineh}) b->setMinimumWidth(b->sizeHint().width() + 10);

  addAdvancedPart(layout, {.help = daybooktext::wildcardHelp(),
                           .textFields = expenseTextFieldCaptions(),
                           .matches = {daybooktext::matchLike(), daybooktext::matchNotLike()},
                           .valueFields = expenseValueFieldCaptions(),
                           .dateField = kExpenseValueDate,
                           .patternLength = 255,
                           .trimPatternEnd = true});
  addFoot(layout, exptext::autoShowBox(), daybooktext::saveBox(), daybooktext::okButton(), daybooktext::cancelButton(),
          daybooktext::advancedButton());

  enableWithBox(chkshazineh, {cmbshazineh, lblshazineh});

  // Comes last because setChoices writes to controls the parts above create, and finds the stored
  // type by its name in the combo box that fillTypes has filled.
  load_boxesh();
}

void ExpenseFilterDialog::fillTypes() {
  cmbshazineh->clear();
  try {
    // The combo box was cleared before this read, so a database error leaves it empty after the
    // message.
    cmbshazineh->addItems(expenseTypeNames(db_));
  } catch (const DbError& e) {
    failWith(daybooktext::sortCaption(), daybooktext::programError(), e);
  }
}

void ExpenseFilterDialog::setTarget(ExpenseFilterTarget target) { target_ = target; }

ExpenseFilterChoices ExpenseFilterDialog::choices() const {
  ExpenseFilterChoices c;
  // A combo box with no current entry reports -1; qMax turns that into 0, the first entry, so the
  // index handed on is not negative.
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
  readAdvanced(c);
  return c;
}

void ExpenseFilterDialog::setChoices(const ExpenseFilterChoices& c) {
  setAdvancedOpen(c.advancedOpen);
  setComboIndex(cmbfield, c.sortField);
  setComboIndex(cmbtype, c.sortDirection);
  directionOn_ = c.directionOn;
  directionIndex_ = c.directionIndex;
  showDates(c.dateRangeOn, c.fromDate, c.toDate);
  chkshazineh->setChecked(c.typeOn);
  const int type = cmbshazineh->findText(c.typeName);
  // findText gives -1 for a name that is not listed; the combo box then keeps the entry it has.
  if (type >= 0) cmbshazineh->setCurrentIndex(type);
  chkautoshow->setChecked(c.autoShow);
  archive_ = c.archive;
  showAdvanced(c);
  // setChecked sends its toggled signal only when the state changes, so the enabled states are set
  // directly here to match the choices in either case.
  enableDates(c.dateRangeOn);
  cmbshazineh->setEnabled(c.typeOn);
  lblshazineh->setEnabled(c.typeOn);
}

void ExpenseFilterDialog::load_boxesh() {
  ExpenseFilterChoices c;
  // Without a preference database c keeps its default values; prepareExpenseFilter then works on
  // it in the same way.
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
  // Follows fillTypes, since a type can be selected by name only once it is listed. Reloading at
  // each showing also drops entries that were changed but not stored.
  load_boxesh();
  QDialog::showEvent(event);
}

void ExpenseFilterDialog::btnokClick() {
  // Has to come before choices(), which takes the date texts just as they stand in the edits.
  normalizeFormDigits(this);
  ExpenseFilterChoices c = choices();
  // In a run without the dialog on screen the first test ends the condition, so the dates are not
  // checked. In the shown dialog a failed check returns here and leaves it open for correction.
  // The test must stay above hide(), which makes isVisible() false.
  if (isVisible() && !passDates(checkExpenseDates(c), c.fromDate, c.toDate)) return;
  hide();
  // A dialog with no apply function counts as applied. A false result, as the list window gives
  // for a failed fill or the archive target, skips the storing, but the dialog is accepted all the
  // same.
  const bool applied = !apply_ || apply_(c, target_);
  if (applied && chksave->isChecked()) save_boxesh();
  accept();
}
