/*
 * Lets the user set the sort order and conditions of a day book list and hands them to a callback
 * as one DayBookFilterChoices value. choices() reads the controls and setChoices() writes them;
 * loading, saving and refitting to a tab all go through this pair, so a new control must be added
 * to both. The scope decides which controls apply and under which settings group the choices are
 * stored. The constructor builds the controls first and loads last, since loading starts by
 * reading them.
 */
#include "expenses/ui/day_book_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "books/session.h"
#include "expenses/day_book_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/window_helpers.h"

namespace {

// The combo box's item with the text, added when the list does not hold it.
void setText(QComboBox* c, const QString& text) {
  // An empty name leaves the current item standing, so choices without a stored user or bank do
  // not blank the combo box.
  if (text.isEmpty()) return;
  int i = c->findText(text);
  if (i < 0) {
    // A stored name the list lacks, such as a bank with no row left in the table, is added so that
    // choices() gives back the same name.
    c->addItem(text);
    i = c->count() - 1;
  }
  c->setCurrentIndex(i);
}

}  // namespace

DayBookFilterDialog::DayBookFilterDialog(Database& db, Database* prefDb, const DayBookScope& scope, QWidget* parent)
    : FilterDialog(parent), db_(db), prefDb_(prefDb), scope_(scope) {
  setObjectName(QStringLiteral("frmsortdaily"));
  setWindowTitle(daybooktext::sortCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  QGridLayout* grid = addSortAndDates(layout, daybooktext::sortCaption(), dayBookSortFieldCaptions(),
                                      dayBookSortDirectionCaptions(), daybooktext::dateFrom(), daybooktext::dateTo());

  chkuser = captioned(new QCheckBox(this), daybooktext::userBox());
  cmbuser = new QComboBox(this);
  // When the registry gives no list of users, the current user is the only one offered.
  cmbuser->addItems(WindowRegistry::open(kUserNamesList).value_or(QStringList{Session::instance().currentUser()}));
  grid->addWidget(chkuser, 2, 0);
  grid->addWidget(cmbuser, 2, 1, 1, 2);

  chkbes_bed = captioned(new QCheckBox(this), daybooktext::sideOnlyBox());
  cmbbes_bed = filterCombo(this, dayBookSideCaptions());
  grid->addWidget(chkbes_bed, 3, 0);
  grid->addWidget(cmbbes_bed, 3, 1, 1, 2);

  chksbank = captioned(new QCheckBox(this), daybooktext::bankOnlyBox());
  cmbbank = new QComboBox(this);
  QSqlQuery banks = db.query(QStringLiteral("SELECT DISTINCT Esmbank FROM bank ORDER BY Esmbank"));
  while (banks.next()) cmbbank->addItem(banks.value(0).toString());
  grid->addWidget(chksbank, 4, 0);
  grid->addWidget(cmbbank, 4, 1, 1, 2);
  // Room for the joined letters of the captions beside their boxes.
  for (QCheckBox* b : {chkstarikh, chkuser, chkbes_bed, chksbank}) b->setMinimumWidth(b->sizeHint().width() + 10);

  auto* kinds = new QHBoxLayout;
  chkezafeh = captioned(new QCheckBox(this), daybooktext::opAddBox());
  chkchange = captioned(new QCheckBox(this), daybooktext::opChangeBox());
  chkdel = captioned(new QCheckBox(this), daybooktext::opDeleteBox());
  chkdar = captioned(new QCheckBox(this), daybooktext::receivedBox());
  chkpar = captioned(new QCheckBox(this), daybooktext::paidBox());
  chknone = captioned(new QCheckBox(this), daybooktext::noDirectionBox());
  for (QCheckBox* b : {chkezafeh, chkchange, chkdel}) kinds->addWidget(b);
  kinds->addSpacing(20);
  for (QCheckBox* b : {chkdar, chkpar, chknone}) kinds->addWidget(b);
  kinds->addStretch();
  layout->addLayout(kinds);

  auto* booksBox = new QGroupBox(daybooktext::colBook(), this);
  books_ = booksBox;
  auto* booksGrid = new QGridLayout(booksBox);
  // Five boxes to a row: book 7 lands in row 1, column 2. The index is also the book's place in
  // DayBookFilterChoices::books, so box, caption and stored flag must keep the same order.
  for (int i = 0; i < kFilterBookCount; ++i) {
    bookBoxes[static_cast<size_t>(i)] = captioned(new QCheckBox(booksBox), filterBooks().at(i));
    booksGrid->addWidget(bookBoxes[static_cast<size_t>(i)], i / 5, i % 5);
  }
  layout->addWidget(booksBox);

  addAdvancedPart(layout, {.help = daybooktext::wildcardHelp(),
                           .textFields = dayBookTextFieldCaptions(),
                           .matches = dayBookLikeCaptions(),
                           .valueFields = dayBookValueFieldCaptions(),
                           .dateField = kValueFieldDate,
                           .focusPattern = true});
  addFoot(layout, daybooktext::autoShowBox(), daybooktext::saveBox(), daybooktext::okButton(), daybooktext::cancelButton(),
          daybooktext::advancedButton());

  enableWithBox(chkuser, {cmbuser});
  enableWithBox(chkbes_bed, {cmbbes_bed});
  enableWithBox(chksbank, {cmbbank});

  // Must stay last: it reads and sets the controls created above, the advanced part and the foot
  // included.
  load_boxes();
}

// Brings what is enabled and visible into line with the scope and the ticks. Disabled and hidden
// boxes keep their state, and choices() still reads it.
void DayBookFilterDialog::applyPageControls() {
  books_->setEnabled(!scope_.isLedger());
  chksbank->setVisible(scope_.bankBoxVisible());
  cmbbank->setVisible(scope_.bankBoxVisible());
  enableDates(chkstarikh->isChecked());
  cmbuser->setEnabled(chkuser->isChecked());
  cmbbes_bed->setEnabled(chkbes_bed->isChecked());
  cmbbank->setEnabled(chksbank->isChecked());
}

DayBookFilterChoices DayBookFilterDialog::choices() const {
  DayBookFilterChoices c;
  // A combo box with nothing selected reports -1; qMax turns that into the first entry, so the
  // index is never negative.
  c.sortField = qMax(0, cmbfield->currentIndex());
  c.sortDirection = qMax(0, cmbtype->currentIndex());
  c.sideOnly = chkbes_bed->isChecked();
  c.sideIndex = qMax(0, cmbbes_bed->currentIndex());
  c.dateRangeOn = chkstarikh->isChecked();
  c.fromDate = edttarikh0->text();
  c.toDate = edttarikh1->text();
  c.userOnly = chkuser->isChecked();
  c.userName = cmbuser->currentText();
  c.opAdd = chkezafeh->isChecked();
  c.opChange = chkchange->isChecked();
  c.opDelete = chkdel->isChecked();
  c.received = chkdar->isChecked();
  c.paid = chkpar->isChecked();
  c.noDirection = chknone->isChecked();
  for (int i = 0; i < kFilterBookCount; ++i) c.books[static_cast<size_t>(i)] = bookBoxes[static_cast<size_t>(i)]->isChecked();
  c.autoShow = chkautoshow->isChecked();
  // No box here shows the archive mode. It is carried in archive_ from setChoices() to here, so a
  // round trip through the dialog does not lose it.
  c.archive = archive_;
  readAdvanced(c);
  c.bankOnly = chksbank->isChecked();
  c.bankName = cmbbank->currentText();
  return c;
}

void DayBookFilterDialog::setChoices(const DayBookFilterChoices& c) {
  setAdvancedOpen(c.advancedOpen);
  setComboIndex(cmbfield, c.sortField);
  setComboIndex(cmbtype, c.sortDirection);
  chkbes_bed->setChecked(c.sideOnly);
  setComboIndex(cmbbes_bed, c.sideIndex);
  showDates(c.dateRangeOn, c.fromDate, c.toDate);
  chkuser->setChecked(c.userOnly);
  setText(cmbuser, c.userName);
  chkezafeh->setChecked(c.opAdd);
  chkchange->setChecked(c.opChange);
  chkdel->setChecked(c.opDelete);
  chkdar->setChecked(c.received);
  chkpar->setChecked(c.paid);
  chknone->setChecked(c.noDirection);
  for (int i = 0; i < kFilterBookCount; ++i) bookBoxes[static_cast<size_t>(i)]->setChecked(c.books[static_cast<size_t>(i)]);
  chkautoshow->setChecked(c.autoShow);
  archive_ = c.archive;
  showAdvanced(c);
  chksbank->setChecked(c.bankOnly);
  setText(cmbbank, c.bankName);
  // Needed even though the boxes were just set: setChecked() signals only a change, so a box whose
  // state stayed the same would not update the field beside it.
  applyPageControls();
}

// The order is defaults, then the stored choices if there is a preference database, then the
// fitting to the scope and today's date. Fitting comes after loading so that it works on the
// stored values.
void DayBookFilterDialog::load_boxes() {
  DayBookFilterChoices c = choices();
  // The stored choices replace everything but a bank a caller ticked.
  const bool callerBank = c.bankOnly;
  const QString bank = c.bankName;
  c = DayBookFilterChoices{};
  c.bankOnly = callerBank;
  c.bankName = bank;
  if (prefDb_) loadDayBookFilter(*prefDb_, scope_.settingsGroup(), c);
  prepareDayBookFilter(c, scope_, todayShamsi());
  setChoices(c);
}

// Stores what the controls show now, under the group of the current scope; without a preference
// database it does nothing.
void DayBookFilterDialog::save_boxes() {
  if (prefDb_) saveDayBookFilter(*prefDb_, scope_.settingsGroup(), choices());
}

// Refits what is on screen without loading the stored choices again, so ticks not yet saved pass
// through the fitting instead of being replaced.
void DayBookFilterDialog::preparePage() {
  DayBookFilterChoices c = choices();
  prepareDayBookFilter(c, scope_, todayShamsi());
  setChoices(c);
}

// Reads the stored setting, not the box on screen, so a tick that was never saved does not count.
bool DayBookFilterDialog::autoShow() const {
  if (!prefDb_) return false;
  DayBookFilterChoices c;
  loadDayBookFilter(*prefDb_, scope_.settingsGroup(), c);
  return c.autoShow;
}

// The scope changes first because the fitting depends on it. The new tab's stored choices are not
// loaded here, but a later save goes to the settings group of the new scope.
void DayBookFilterDialog::setTab(int tab) {
  scope_.tab = tab;
  preparePage();
}

// Repeated at every showing, so a dialog kept between uses is fitted to the current day before it
// appears.
void DayBookFilterDialog::showEvent(QShowEvent* event) {
  preparePage();
  QDialog::showEvent(event);
}

// Works also on a dialog that was never shown: the date check is then skipped and the choices go
// straight to the callback.
void DayBookFilterDialog::btnokClick() {
  // Comes before choices(), which must read the texts as this call leaves them.
  normalizeFormDigits(this);
  DayBookFilterChoices c = choices();
  // A failed check returns before hide(), so the dialog stays open with its entries for
  // correction.
  if (isVisible() && !passDates(checkDayBookDates(c), c.fromDate, c.toDate)) return;
  hide();
  // Without a callback the choices count as applied. A callback that gives false keeps them from
  // being saved, though the dialog is still accepted.
  const bool applied = !apply_ || apply_(c, scope_);
  if (applied && chksave->isChecked()) save_boxes();
  accept();
}
