/*
 * Builds the controls that sort and filter one tab's cheques, and converts between them and a
 * ChequeFilterChoices value: setChoices writes the controls, choices reads them back. A run goes
 * through btnokClick, which normalizes the digits, collects the choices and hands them to the
 * apply_ callback. A refusal moves the focus to the field it names; otherwise the choices, as the
 * run left them, go back into the controls. A hidden dialog runs the same way, with isVisible()
 * telling the callback which case it is. showEvent reloads the stored choices, so unsaved edits do
 * not survive a reopening.
 */
#include "banking/ui/cheque_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "banking/cheque_texts.h"
#include "banking/cheques.h"
#include "books/stored_words.h"
#include "foundation/entry_aids.h"
#include "foundation/text/digits.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/window_helpers.h"
#include "persons/ui/person_picker_dialog.h"

namespace {

// The captions keep the order of the items, so a combo box's current index is also the index into
// the item list; choices() stores that index, not the caption.
QStringList captionsOf(const QList<ChequeChoiceItem>& items) {
  QStringList out;
  for (const ChequeChoiceItem& i : items) out << i.caption;
  return out;
}

// An index outside the box falls back to the first entry: a stored 7 in a box of 5 items selects
// 0, and so does -1.
void setIndex(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : 0); }

}  // namespace

ChequeFilterDialog::ChequeFilterDialog(Database& db, Database* prefDb, int tab, QWidget* parent)
    : QDialog(parent), db_(db), prefDb_(prefDb), tab_(tab) {
  setObjectName(QStringLiteral("frmsort2"));
  setWindowTitle(chqtext::filterCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  cmbfield = new QComboBox(this);
  cmbtype = new QComboBox(this);
  cmbtype->addItems({chqtext::ascending(), chqtext::descending()});
  grid->addWidget(new QLabel(chqtext::sortByLabel(), this), 0, 0);
  grid->addWidget(cmbfield, 0, 1);
  grid->addWidget(cmbtype, 0, 2);

  chksshakhs = new QCheckBox(this);
  cmbsshakhs = new QComboBox(this);
  cmbsshakhs->setEditable(true);
  cmbsshakhs->setInsertPolicy(QComboBox::NoInsert);
  grid->addWidget(chksshakhs, 1, 0);
  grid->addWidget(cmbsshakhs, 1, 1, 1, 2);

  chkstarikh = new QCheckBox(this);
  edttarikh0 = new DateEdit(this, true);
  edttarikh1 = new DateEdit(this, true);
  auto* dates = new QHBoxLayout;
  dates->addWidget(edttarikh0);
  dates->addWidget(new QLabel(chqtext::toLabel(), this));
  dates->addWidget(edttarikh1);
  grid->addWidget(chkstarikh, 2, 0);
  grid->addLayout(dates, 2, 1, 1, 2);

  chksshoomareh = new QCheckBox(this);
  edtchnum0 = new QLineEdit(this);
  edtchnum1 = new QLineEdit(this);
  for (QLineEdit* e : {edtchnum0, edtchnum1}) {
    e->setMaxLength(30);
    e->setLayoutDirection(Qt::LeftToRight);
  }
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(edtchnum0);
  numbers->addWidget(new QLabel(chqtext::toLabel(), this));
  numbers->addWidget(edtchnum1);
  grid->addWidget(chksshoomareh, 3, 0);
  grid->addLayout(numbers, 3, 1, 1, 2);
  grid->setColumnStretch(1, 1);

  auto* statuses = new QGroupBox(this);
  auto* statusGrid = new QGridLayout(statuses);
  chkpass = captioned(new QCheckBox(statuses), chqtext::passedBox());
  chkpassn = captioned(new QCheckBox(statuses), chqtext::cashPassedBox());
  chkhesab = captioned(new QCheckBox(statuses), chqtext::depositedBox());
  chknpass = captioned(new QCheckBox(statuses), chqtext::openBox());
  chkkharj = captioned(new QCheckBox(statuses), chqtext::spentBox());
  chkbatel = captioned(new QCheckBox(statuses), chqtext::voidedBox());
  chkhavaleh = captioned(new QCheckBox(statuses), chqtext::transferBox());
  const QList<QCheckBox*> boxes = {chkpass, chkpassn, chkhesab, chknpass, chkkharj, chkbatel, chkhavaleh};
  // Four boxes to a row: index 3 lands at row 0, column 3 and index 5 at row 1, column 1. The
  // seven boxes take rows 0 and 1, which leaves row 2 for the kind box below.
  for (int i = 0; i < boxes.size(); ++i) statusGrid->addWidget(boxes[i], i / 4, i % 4);
  Label3 = new QLabel(chqtext::kindLabel(), statuses);
  cmbnovsanad = new QComboBox(statuses);
  cmbnovsanad->addItems(chqtext::kindBoxItems());
  statusGrid->addWidget(Label3, 2, 0);
  statusGrid->addWidget(cmbnovsanad, 2, 1, 1, 2);
  layout->addWidget(statuses);

  // The grid of cheque numbers: typed one by one, Delete removes one.
  btnNumbers = captioned(new QPushButton(this), chqtext::numberGridOpen());
  layout->addWidget(btnNumbers);
  Panel1 = new QWidget(this);
  auto* panel = new QGridLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  edtGridNumber = new QLineEdit(Panel1);
  edtGridNumber->setMaxLength(30);
  edtGridNumber->setLayoutDirection(Qt::LeftToRight);
  DBGrid1 = new QListWidget(Panel1);
  DBGrid1->setMaximumHeight(90);
  auto* closeGrid = captioned(new QPushButton(Panel1), chqtext::numberGridClose());
  panel->addWidget(edtGridNumber, 0, 0);
  panel->addWidget(closeGrid, 0, 1);
  panel->addWidget(DBGrid1, 1, 0, 1, 2);
  layout->addWidget(Panel1);
  Panel1->hide();
  connect(btnNumbers, &QPushButton::clicked, this, [this] {
    Panel1->show();
    edtGridNumber->setFocus();
  });
  connect(closeGrid, &QPushButton::clicked, this, [this] { Panel1->hide(); });
  edtGridNumber->installEventFilter(this);
  DBGrid1->installEventFilter(this);

  btnadvanced = captioned(new QPushButton(this), chqtext::advancedButton());
  layout->addWidget(btnadvanced, 0, Qt::AlignLeft);
  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->setContentsMargins(0, 0, 0, 0);
  auto* help = new QLabel(chqtext::likeHelp(), advanced_);
  help->setWordWrap(true);
  adv->addWidget(help, 0, 0, 1, 3);
  cmbadf = new QComboBox(advanced_);
  cmbadadd = new QComboBox(advanced_);
  cmbadadd->addItems({chqtext::likeWord(), chqtext::notLikeWord()});
  edtaddress = new QLineEdit(advanced_);
  adv->addWidget(cmbadf, 1, 0);
  adv->addWidget(cmbadadd, 1, 1);
  adv->addWidget(edtaddress, 1, 2);
  cmbadf2 = new QComboBox(advanced_);
  cmboperands = new QComboBox(advanced_);
  cmboperands->addItems(chequeCompareOperators());
  cmboperands->setLayoutDirection(Qt::LeftToRight);
  valueStack_ = new QStackedWidget(advanced_);
  edtsaghfDate = new DateEdit(advanced_, true);
  edtsaghf = new AmountEdit(advanced_);
  valueStack_->addWidget(edtsaghfDate);
  valueStack_->addWidget(edtsaghf);
  adv->addWidget(cmbadf2, 2, 0);
  adv->addWidget(cmboperands, 2, 1);
  adv->addWidget(valueStack_, 2, 2);
  numberListLabel_ = new QLabel(advanced_);
  edtsvsh = new QLineEdit(advanced_);
  edtsvsh->setMaxLength(260);
  edtsvsh->setLayoutDirection(Qt::LeftToRight);
  numberListLabel_->setBuddy(edtsvsh);
  adv->addWidget(numberListLabel_, 3, 0);
  adv->addWidget(edtsvsh, 3, 1, 1, 2);
  adv->setColumnStretch(2, 1);
  layout->addWidget(advanced_);
  advanced_->hide();
  connect(btnadvanced, &QPushButton::clicked, this, [this] { setAdvancedOpen(!advancedOpen_); });
  // Filling cmbadf2 in applyTabCaptions already fires this signal, so both value editors and their
  // stack have to exist by then.
  connect(cmbadf2, &QComboBox::currentIndexChanged, this, &ChequeFilterDialog::compareFieldChanged);

  chkautoshow = new QCheckBox(this);
  chksave = captioned(new QCheckBox(this), chqtext::saveForever());
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkautoshow);
  bottom->addWidget(chksave);
  bottom->addStretch();
  btnok = captioned(new QPushButton(this), chqtext::okButton());
  btncan = captioned(new QPushButton(this), chqtext::cancelButton());
  btnok->setDefault(true);
  bottom->addWidget(btnok);
  bottom->addWidget(btncan);
  layout->addLayout(bottom);
  connect(btnok, &QPushButton::clicked, this, &ChequeFilterDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  for (QCheckBox* b : {chksshakhs, chkstarikh, chksshoomareh})
    connect(b, &QCheckBox::toggled, this, &ChequeFilterDialog::enableRanges);
  // Ticking the box empties both ends of the range, also when the tick is set from code.
  // setChoices therefore ticks the box first and writes the numbers afterwards.
  connect(chksshoomareh, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      edtchnum0->clear();
      edtchnum1->clear();
    }
  });
  cmbsshakhs->lineEdit()->installEventFilter(this);
  cmbsshakhs->installEventFilter(this);
  for (QLineEdit* e : {edtchnum0, edtchnum1, edtaddress, edtsvsh}) e->installEventFilter(this);

  // These two come last because they write to controls created throughout the constructor. The
  // captions go first, since setChoices can select an index only in a filled combo box.
  applyTabCaptions();
  loadFilterSettings();
}

// The person, date and number captions have three forms: for the tab of all documents, for
// transfers and for cheques. This runs once, as a dialog keeps its tab for life.
void ChequeFilterDialog::applyTabCaptions() {
  cmbfield->clear();
  cmbfield->addItems(captionsOf(chequeSortItems(tab_)));
  cmbadf->clear();
  cmbadf->addItems(captionsOf(chequeLikeItems(tab_)));
  cmbadf2->clear();
  cmbadf2->addItems(captionsOf(chequeCompareItems(tab_)));
  const bool transfers = isTransferTab(tab_);
  const bool all = tab_ == kTabAll;
  setCaption(chksshakhs, all ? chqtext::documentPersonBox()
                          : (transfers ? chqtext::transferPersonBox() : chqtext::chequePersonBox()));
  setCaption(chkstarikh, all ? chqtext::documentDateBox() : (transfers ? chqtext::transferDateBox() : chqtext::chequeDateBox()));
  setCaption(chksshoomareh, all ? chqtext::documentNumberBox()
                             : (transfers ? chqtext::transferNumberBox() : chqtext::chequeNumberBox()));
  setCaption(numberListLabel_, all ? chqtext::documentNumberList()
                                : (transfers ? chqtext::transferNumberList() : chqtext::chequeNumberList()));
  setCaption(chkautoshow, all ? chqtext::documentAutoShowBox() : chqtext::autoShowBox());
  // On the paid tab this box carries the voided caption, yet it is still read into spentOrVoid;
  // chkbatel, which feeds voided, is hidden there.
  if (tab_ == kTabPaid) setCaption(chkkharj, chqtext::voidedBox());
  for (QWidget* w : {static_cast<QWidget*>(chkbatel), static_cast<QWidget*>(chkhavaleh), static_cast<QWidget*>(Label3),
                     static_cast<QWidget*>(cmbnovsanad)})
    w->setVisible(all);
  btnNumbers->setVisible(isChequeTab(tab_));
  // Room for the joined letters of the captions beside their boxes.
  for (QCheckBox* b : {chksshakhs, chkstarikh, chksshoomareh}) b->setMinimumWidth(b->sizeHint().width() + 10);
}

// Sets which status boxes can be changed on this tab. The general rule runs first and the paid and
// spent tabs narrow it afterwards, so the order matters. It is called after the stored choices are
// loaded, because the spent tab overrides what they ticked.
void ChequeFilterDialog::applyShowRules() {
  for (QCheckBox* b : {chkpass, chkpassn, chkhesab, chknpass, chkkharj}) b->setEnabled(!isTransferTab(tab_));
  if (tab_ == kTabPaid) {
    chkhesab->setEnabled(false);
    chkpassn->setEnabled(false);
  }
  if (tab_ == kTabSpent) {
    // Disabled boxes still count in choices(), so they are unticked as well; otherwise a stored
    // tick the user cannot remove would reach the run.
    for (QCheckBox* b : {chkpass, chkpassn, chkhesab, chknpass}) {
      b->setChecked(false);
      b->setEnabled(false);
    }
    chkkharj->setChecked(true);
  }
  enableRanges();
}

void ChequeFilterDialog::enableRanges() {
  cmbsshakhs->setEnabled(chksshakhs->isChecked());
  edttarikh0->setEnabled(chkstarikh->isChecked());
  edttarikh1->setEnabled(chkstarikh->isChecked());
  edtchnum0->setEnabled(chksshoomareh->isChecked());
  edtchnum1->setEnabled(chksshoomareh->isChecked());
}

// The state is kept in advancedOpen_ rather than read from the panel, because a child of a hidden
// dialog reports itself as not visible, and a run without showing still needs the state.
void ChequeFilterDialog::setAdvancedOpen(bool open) {
  advancedOpen_ = open;
  advanced_->setVisible(open);
  advanced_->setEnabled(open);
  adjustSize();
  if (open && isVisible()) cmbadf->setFocus();
}

// Shows the editor that fits the compared field and empties it, so a value typed for an earlier
// field is not carried into a new comparison.
void ChequeFilterDialog::compareFieldChanged() {
  const bool amount = cmbadf2->currentIndex() == kCompareAmount;
  valueStack_->setCurrentWidget(amount ? static_cast<QWidget*>(edtsaghf) : static_cast<QWidget*>(edtsaghfDate));
  if (amount)
    edtsaghf->clear();
  else
    edtsaghfDate->setDate(QString());
}

ChequeFilterChoices ChequeFilterDialog::choices() const {
  ChequeFilterChoices c;
  c.sortField = cmbfield->currentIndex();
  c.sortDirection = cmbtype->currentIndex();
  c.personOn = chksshakhs->isChecked();
  c.person = cmbsshakhs->currentText().trimmed();
  c.dateOn = chkstarikh->isChecked();
  c.dateFrom = edttarikh0->text();
  c.dateTo = edttarikh1->text();
  c.numberOn = chksshoomareh->isChecked();
  c.numberFrom = edtchnum0->text().trimmed();
  c.numberTo = edtchnum1->text().trimmed();
  c.passed = chkpass->isChecked();
  c.cashPassed = chkpassn->isChecked();
  c.deposited = chkhesab->isChecked();
  c.open = chknpass->isChecked();
  c.spentOrVoid = chkkharj->isChecked();
  c.voided = chkbatel->isChecked();
  c.transfer = chkhavaleh->isChecked();
  c.kind = cmbnovsanad->currentIndex();
  c.autoShow = chkautoshow->isChecked();
  c.advancedOpen = advancedOpen_;
  c.likeColumn = cmbadf->currentIndex();
  c.likeNot = cmbadadd->currentIndex();
  c.pattern = edtaddress->text();
  c.compareField = cmbadf2->currentIndex();
  c.compareOperator = cmboperands->currentIndex();
  c.compareValue = c.compareField == kCompareAmount ? edtsaghf->text() : edtsaghfDate->text();
  c.numberList = edtsvsh->text();
  for (int i = 0; i < DBGrid1->count(); ++i) c.numberGrid << DBGrid1->item(i)->text();
  c.archive = archive_;
  c.save = chksave->isChecked();
  // A name matched as itself stays so while its text is the one it was given.
  c.patternAsItself = patternAsItself_ && c.pattern == patternItself_;
  return c;
}

// Puts a name into the person box, adding it to the list when it is missing so that it can be
// selected. An empty name clears the selection with index -1 and empties the text; the list keeps
// its earlier names.
void ChequeFilterDialog::setPerson(const QString& name) {
  if (!name.isEmpty() && cmbsshakhs->findText(name) < 0) cmbsshakhs->addItem(name);
  cmbsshakhs->setCurrentIndex(name.isEmpty() ? -1 : cmbsshakhs->findText(name));
  cmbsshakhs->setEditText(name);
}

void ChequeFilterDialog::setChoices(const ChequeFilterChoices& c) {
  setIndex(cmbfield, c.sortField);
  setIndex(cmbtype, c.sortDirection);
  chksshakhs->setChecked(c.personOn);
  // A stored or preset person comes back into the box.
  setPerson(c.person);
  chkstarikh->setChecked(c.dateOn);
  edttarikh0->setDate(c.dateFrom == words::dateMask() ? QString() : c.dateFrom);
  edttarikh1->setDate(c.dateTo == words::dateMask() ? QString() : c.dateTo);
  chksshoomareh->setChecked(c.numberOn);
  // Written after the tick above, whose toggled handler clears both fields.
  edtchnum0->setText(c.numberFrom);
  edtchnum1->setText(c.numberTo);
  chkpass->setChecked(c.passed);
  chkpassn->setChecked(c.cashPassed);
  chkhesab->setChecked(c.deposited);
  chknpass->setChecked(c.open);
  chkkharj->setChecked(c.spentOrVoid);
  chkbatel->setChecked(c.voided);
  chkhavaleh->setChecked(c.transfer);
  setIndex(cmbnovsanad, c.kind);
  chkautoshow->setChecked(c.autoShow);
  setIndex(cmbadf, c.likeColumn);
  setIndex(cmbadadd, c.likeNot);
  edtaddress->setText(c.pattern);
  setIndex(cmbadf2, c.compareField);
  // currentIndexChanged stays silent when the index is already right, so the editor is switched
  // here explicitly. This also empties it, which is why the value is written afterwards.
  compareFieldChanged();
  setIndex(cmboperands, c.compareOperator);
  if (c.compareField == kCompareAmount)
    edtsaghf->setText(c.compareValue);
  else
    edtsaghfDate->setDate(c.compareValue == words::dateMask() ? QString() : c.compareValue);
  edtsvsh->setText(c.numberList);
  DBGrid1->clear();
  DBGrid1->addItems(c.numberGrid);
  archive_ = c.archive;
  patternAsItself_ = c.patternAsItself;
  // The text is kept beside the flag to compare with later. With a preset pattern X and the flag
  // on, editing it to XY makes choices() report false; typing X again makes it true.
  patternItself_ = c.pattern;
  chksave->setChecked(c.save);
  setAdvancedOpen(c.advancedOpen);
  // The toggled signals cover changed ticks alone. On the first load the boxes may already match,
  // and this call is what disables the fields of the unticked ones.
  enableRanges();
}

void ChequeFilterDialog::loadFilterSettings() {
  setChoices(prefDb_ ? loadChequeFilter(*prefDb_, tab_) : defaultChequeFilter(tab_));
}

// Reads the stored value, not the box on screen, so an unsaved tick has no effect. A null prefDb
// gives false, and openOrApply then runs without showing.
bool ChequeFilterDialog::autoShow() const { return prefDb_ && loadChequeFilter(*prefDb_, tab_).autoShow; }

void ChequeFilterDialog::focusField(ChequeFilterField field) {
  if (!isVisible()) return;
  switch (field) {
    case ChequeFilterField::DateFrom: edttarikh0->setFocus(); break;
    case ChequeFilterField::DateTo: edttarikh1->setFocus(); break;
    case ChequeFilterField::NumberFrom: edtchnum0->setFocus(); break;
    case ChequeFilterField::CompareValue: edtsaghfDate->setFocus(); break;
    default: break;
  }
}

void ChequeFilterDialog::btnokClick() {
  // Has to precede choices(), which reads the converted texts from the fields.
  normalizeFormDigits(this);
  ChequeFilterChoices c = choices();
  if (!apply_) return;
  const ChequeFillResult r = apply_(c, isVisible());
  if (r.status == ChequeFillResult::Refused) {
    focusField(r.field);
    return;
  }
  // The run's own changes (the spent tab's boxes, a number range's empty end).
  const bool save = c.save;
  c.save = false;
  // c was passed by reference and may differ from what was on screen. Writing it back keeps the
  // controls equal to what was run, which matters because the register's refresh reads choices()
  // from this dialog again.
  setChoices(c);
  chksave->setChecked(save);
  if (isVisible()) accept();
}

// When the dialog shows, btnokClick fills the list from inside exec(), so the result of exec() is
// not needed; cancelling leaves the run undone.
void ChequeFilterDialog::openOrApply() {
  if (autoShow())
    exec();
  else
    btnokClick();
}

void ChequeFilterDialog::showEvent(QShowEvent* event) {
  // Each showing starts from the stored choices.
  loadFilterSettings();
  applyShowRules();
  QDialog::showEvent(event);
  // The zero timer waits until the showing is finished, so this focus comes after the one
  // setAdvancedOpen may give to the advanced panel during the load.
  QTimer::singleShot(0, cmbfield, [this] { cmbfield->setFocus(); });
}

void ChequeFilterDialog::openPersonPicker() {
  // The letters typed until now open one picker; the picker itself takes
  // those typed while it opens (its type-ahead).
  const QString typed = std::exchange(typedForPicker_, QString());
  // Runs on every way out, exceptions included. Until then pickerComing_ stays true, so a key that
  // still reaches the box cannot schedule a second picker.
  const auto done = qScopeGuard([this] {
    pickerComing_ = false;
    typedForPicker_.clear();
  });
  PersonPickerDialog picker(db_, QString(), this);
  picker.setPickingMode();
  picker.setWindowTitle(chqtext::personPickerCaption());
  picker.cmbesmChange(typed);
  picker.ask4CreatePerson = false;
  picker.anonymousPerson = false;
  picker.exec();
  // Cancelling counts as choosing nobody: setPerson then gets an empty name and clears the box,
  // including a name that stood there before.
  const std::optional<PickedPerson> chosen = picker.cancelled() ? std::nullopt : picker.chosen();
  setPerson(chosen ? chosen->esm : QString());
  cmbsshakhs->setFocus();
}

// Checks the person when the box is left. The name chequeFilterPerson gives replaces the text;
// without one the box is emptied and takes the focus back.
void ChequeFilterDialog::personLeft() {
  const std::optional<QString> name = chequeFilterPerson(db_, cmbsshakhs->currentText());
  if (name) {
    setPerson(*name);
    return;
  }
  setPerson(QString());
  // Delayed because the focus is still on its way to another widget while this runs from the
  // focus-out event.
  QTimer::singleShot(0, cmbsshakhs, [this] { cmbsshakhs->setFocus(); });
}

bool ChequeFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  // An editable combo box has the focus itself and hands the keys to its
  // edit directly: they reach this filter on the box, not on its edit.
  if ((watched == cmbsshakhs || watched == cmbsshakhs->lineEdit()) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A typed character opens the picker with it.
    if (!isControlKey(key->key()) && !key->text().isEmpty() && key->text().at(0).isPrint() &&
        !(key->modifiers() & Qt::ControlModifier)) {
      // Keys already waiting reach the box before the picker opens: they
      // join its search instead of opening pickers of their own.
      typedForPicker_ += key->text();
      // Typing two letters quickly adds both to typedForPicker_, but the first alone sets the flag
      // and starts the timer, so one picker opens with both.
      if (!pickerComing_) {
        pickerComing_ = true;
        QTimer::singleShot(0, this, [this] { openPersonPicker(); });
      }
      return true;
    }
  }
  // A person is checked when the box loses the focus, but not when its own drop-down list takes
  // it, nor while the person filter is off or the box is hidden.
  if (watched == cmbsshakhs && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && chksshakhs->isChecked() &&
      cmbsshakhs->isVisible())
    personLeft();
  if (watched == edtGridNumber && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter adds the number and empties the field for the next one. Blank input adds nothing, a
      // number typed twice is listed twice, and returning true keeps the dialog from moving the
      // focus on.
      const QString n = latinDigits(edtGridNumber->text().trimmed());
      if (!n.isEmpty()) DBGrid1->addItem(n);
      edtGridNumber->clear();
      return true;
    }
  }
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // takeItem hands the item over to the caller, hence the delete. With no current row it returns
    // null, and deleting null does nothing.
    delete DBGrid1->takeItem(DBGrid1->currentRow());
    return true;
  }
  // The number list separates its numbers by "&", which no number holds.
  if ((watched == edtchnum0 || watched == edtchnum1) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->text() == QLatin1String("&"))
    return true;
  return QDialog::eventFilter(watched, event);
}

// Enter works like Tab through the form, and Shift+Enter goes back. On OK or Cancel, Enter presses
// the button instead. These cases return before QDialog, which would otherwise press the default
// button from whichever field has the focus.
void ChequeFilterDialog::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !(event->modifiers() & Qt::ShiftModifier)) {
    QWidget* w = focusWidget();
    if (w == btnok || w == btncan) {
      static_cast<QPushButton*>(w)->click();
      return;
    }
    focusNextChild();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & Qt::ShiftModifier)) {
    focusPreviousChild();
    return;
  }
  QDialog::keyPressEvent(event);
}
