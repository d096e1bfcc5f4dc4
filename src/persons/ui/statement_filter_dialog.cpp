/*
 * Builds the statement's filter dialog and turns its controls into a StatementFilterChoices and
 * back. The constructor lays out the controls, ties each tick box to the fields it governs, puts
 * in the default choices and then loads the stored ones, so the choices can be read before the
 * dialog has ever been shown. OK collects the choices and hands them to the callback set by the
 * owner, and the status that comes back decides whether a visible dialog closes. The same OK runs
 * with the dialog hidden when the choices do not ask for it to be shown.
 */
#include "persons/ui/statement_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/stored_words.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "persons/ui/person_widgets.h"

// The connections are made before the first setChoices, and the stored choices are loaded last,
// because load_boxessh starts from what the controls hold at that moment.
StatementFilterDialog::StatementFilterDialog(Database* prefDb, QWidget* parent) : QDialog(parent), prefDb_(prefDb) {
  setObjectName(QStringLiteral("frmsortashkhas"));
  setWindowTitle(persontext::filterCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // The choices carry the index of a combo box and not its text, so the order of the strings in
  // these lists is part of their meaning: reordering them changes what an index selects.
  cmbsortfield = filterCombo(this, persontext::sortFields());
  cmbsorttype = filterCombo(this, persontext::sortDirections());
  grid->addWidget(buddyLabel(persontext::sortFieldLabel(), cmbsortfield, this), 0, 0);
  grid->addWidget(cmbsortfield, 0, 1);
  grid->addWidget(buddyLabel(persontext::sortDirectionLabel(), cmbsorttype, this), 0, 2);
  grid->addWidget(cmbsorttype, 0, 3);

  chkbb = captioned(new QCheckBox(this), persontext::signBox());
  cmbbb = filterCombo(this, persontext::signChoices());
  grid->addWidget(chkbb, 1, 0);
  grid->addWidget(buddyLabel(persontext::signOnly(), cmbbb, this), 1, 1);
  grid->addWidget(cmbbb, 1, 2);
  grid->addWidget(new QLabel(persontext::signListed(), this), 1, 3);

  chkstarikh = captioned(new QCheckBox(this), persontext::dateFrom());
  edttarikh0 = new DateEdit(this);
  edttarikh1 = new DateEdit(this);
  edttarikh0->setLayoutDirection(Qt::LeftToRight);
  edttarikh1->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(chkstarikh, 2, 0);
  grid->addWidget(edttarikh0, 2, 1);
  grid->addWidget(buddyLabel(persontext::dateTo(), edttarikh1, this), 2, 2);
  grid->addWidget(edttarikh1, 2, 3);

  chksherakat = captioned(new QCheckBox(this), persontext::onlyRowsOf());
  cmbsharik = filterCombo(this, persontext::partnershipChoices());
  chkprj = captioned(new QCheckBox(this), persontext::onlyRowsOf());
  cmbprj = filterCombo(this, persontext::projectChoices());
  chkprjcode = captioned(new QCheckBox(this), persontext::onlyProject());
  edtprjcode = new QLineEdit(this);
  edtprjcode->setMaxLength(9);
  grid->addWidget(chksherakat, 3, 0);
  grid->addWidget(cmbsharik, 3, 1);
  grid->addWidget(chkprj, 4, 0);
  grid->addWidget(cmbprj, 4, 1);
  grid->addWidget(chkprjcode, 5, 0);
  grid->addWidget(buddyLabel(persontext::projectCodeLabel(), edtprjcode, this), 5, 1);
  grid->addWidget(edtprjcode, 5, 2);
  btnprjsel = new QPushButton(QStringLiteral("..."), this);
  // Without auto-default the button leaves Enter to the dialog's keyPressEvent, which clicks the
  // button that has the focus.
  btnprjsel->setAutoDefault(false);
  btnprjsel->setVisible(WindowRegistry::has(kProjectPicker));
  grid->addWidget(btnprjsel, 5, 3);
  connect(btnprjsel, &QPushButton::clicked, this, [this] {
    const auto picked = WindowRegistry::open(kProjectPicker);
    // Two layers can be empty here, the answer of the registry and the pick inside it; either one
    // leaves the box and the code as they were.
    if (!picked || !*picked) return;
    // choices() reports the code together with the state of this box, so a picked project has to
    // tick it as well as fill the edit.
    chkprjcode->setChecked(true);
    edtprjcode->setText(QString::number((*picked)->id));
  });

  auto* kinds = new QGroupBox(this);
  auto* kindGrid = new QGridLayout(kinds);
  // The captions stand in the order of the kind box indexes. The loop below reads one for each
  // index, so a new kind needs its caption here at the same position.
  const QStringList captions = {persontext::boxCheque(),   persontext::boxMisc(),    persontext::boxSpentCheque(),
                                persontext::boxTransfer(), persontext::boxInvoice(), persontext::boxCash(),
                                persontext::boxNonCash(),  persontext::boxVoucher(), persontext::boxDescription(),
                                persontext::boxOnAccount(), persontext::boxExpense()};
  for (int i = 0; i < kStatementKindBoxes; ++i) {
    kindBoxes[static_cast<size_t>(i)] = captioned(new QCheckBox(kinds), captions.at(i));
    // Four boxes to a row: box 5 goes to row 1, column 1, and box 10 to row 2, column 2.
    kindGrid->addWidget(kindBoxes[static_cast<size_t>(i)], i / 4, i % 4);
  }
  layout->addWidget(kinds);

  // The enabled state of this panel doubles as the record of whether the advanced part is open;
  // see choices().
  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->setContentsMargins(0, 0, 0, 0);
  adv->addWidget(new QLabel(persontext::patternHelpLabel(), advanced_), 0, 0, 1, 4);
  cmbadf = filterCombo(advanced_, persontext::textFields());
  cmbadadd = filterCombo(advanced_, persontext::likeChoices());
  edtaddress = new QLineEdit(advanced_);
  edtaddress->setMaxLength(70);
  installSelectAllOnce(edtaddress);
  adv->addWidget(cmbadf, 1, 0);
  adv->addWidget(cmbadadd, 1, 1);
  adv->addWidget(buddyLabel(persontext::likeLabel(), edtaddress, advanced_), 1, 2);
  adv->addWidget(edtaddress, 1, 3);
  cmbadf2 = filterCombo(advanced_, persontext::compareFields());
  cmboperands = filterCombo(advanced_, persontext::operators());
  cmboperands->setLayoutDirection(Qt::LeftToRight);
  edtsaghfAmount = new AmountEdit(advanced_);
  edtsaghfDate = new DateEdit(advanced_);
  edtsaghfDate->setLayoutDirection(Qt::LeftToRight);
  adv->addWidget(cmbadf2, 2, 0);
  adv->addWidget(cmboperands, 2, 1);
  adv->addWidget(buddyLabel(persontext::compareLabel(), edtsaghfAmount, advanced_), 2, 2);
  adv->addWidget(edtsaghfAmount, 2, 3);
  // Both value edits share one grid cell. setCompareMode shows one and hides the other, so they do
  // not overlap.
  adv->addWidget(edtsaghfDate, 2, 3);
  layout->addWidget(advanced_);

  chkbaygani = captioned(new QCheckBox(this), persontext::archiveBox());
  chkmondehby = captioned(new QCheckBox(this), persontext::summaryRowBox());
  chkautoshow = captioned(new QCheckBox(this), persontext::autoShowBox());
  chksave = captioned(new QCheckBox(this), persontext::saveBox());
  auto* flags = new QGridLayout;
  flags->addWidget(chkautoshow, 0, 0);
  flags->addWidget(chkbaygani, 0, 1);
  flags->addWidget(chksave, 1, 0);
  flags->addWidget(chkmondehby, 1, 1);
  layout->addLayout(flags);

  const FilterButtons buttons = addFilterButtons(this, layout, persontext::filterCancel());
  btnok = buttons.ok;
  btncan = buttons.cancel;
  btnadvanced = buttons.advanced;

  connect(btnok, &QPushButton::clicked, this, &StatementFilterDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // Opening by the button also moves the focus into the panel. setAdvancedOpen called from
  // setChoices arrives here too, whenever it changes the button's state.
  connect(btnadvanced, &QPushButton::toggled, this, [this](bool open) {
    setAdvancedOpen(open);
    if (open) cmbadf->setFocus();
  });
  connect(chkbb, &QCheckBox::toggled, cmbbb, &QWidget::setEnabled);
  connect(chksherakat, &QCheckBox::toggled, cmbsharik, &QWidget::setEnabled);
  connect(chkprj, &QCheckBox::toggled, cmbprj, &QWidget::setEnabled);
  connect(chkprjcode, &QCheckBox::toggled, edtprjcode, &QWidget::setEnabled);
  connect(chkstarikh, &QCheckBox::toggled, this, [this](bool on) {
    edttarikh0->setEnabled(on);
    edttarikh1->setEnabled(on);
    if (on) edttarikh0->setFocus();
  });
  // A value typed for one field has no meaning for another, so a change of field empties both
  // edits after switching between them.
  connect(cmbadf2, &QComboBox::currentIndexChanged, this, [this](int field) {
    setCompareMode(field);
    edtsaghfAmount->clear();
    edtsaghfDate->setDate(QString());
  });
  // Blanks in front go as they are typed, those behind when the edit is left.
  connect(edtaddress, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The pattern is kept in lower case: " AbC" becomes "abc". setText does not emit textEdited,
    // so this does not call itself, and it runs only on a difference because it moves the cursor
    // to the end.
    QString t = text.toLower();
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    if (t != text) edtaddress->setText(t);
  });
  // A blank at the end may be the gap before the next word, so it can't be removed during typing.
  // Once the edit is left, "rent  " with its 6 characters is cut back to 4.
  connect(edtaddress, &QLineEdit::editingFinished, this, [this] {
    const QString t = edtaddress->text();
    int end = static_cast<int>(t.size());
    while (end > 0 && t.at(end - 1) == QLatin1Char(' ')) --end;
    if (end != t.size()) edtaddress->setText(t.left(end));
  });

  // The defaults give every control that takes part a known state, which is what remains when
  // there is no preferences database.
  setChoices(StatementFilterChoices{});
  load_boxessh();
}

// Opens or closes the advanced part and fits the dialog to its new height. It is reached from the
// button and from setChoices, so it also brings the button into line.
void StatementFilterDialog::setAdvancedOpen(bool open) {
  advanced_->setEnabled(open);
  advanced_->setVisible(open);
  // setChecked emits toggled, which calls this method again. On that second pass the button
  // already agrees with `open`, and the comparison ends the recursion.
  if (btnadvanced->isChecked() != open) btnadvanced->setChecked(open);
  adjustSize();
}

// Field 1 is compared as a date; any other index, -1 included, is compared as an amount.
void StatementFilterDialog::setCompareMode(int field) {
  const bool date = field == 1;
  edtsaghfDate->setVisible(date);
  edtsaghfAmount->setVisible(!date);
}

void StatementFilterDialog::hideArchiveBoxes() {
  for (QCheckBox* box : {chkbaygani, chkmondehby}) {
    box->setChecked(false);
    box->hide();
  }
}

// Reads the controls as they stand, whether the dialog is shown or hidden. A combo box without a
// current entry gives -1, which qMax turns into 0, so the indexes handed out are not negative. A
// value is reported even when its box is off; the matching On flag says whether it counts.
StatementFilterChoices StatementFilterDialog::choices() const {
  StatementFilterChoices c;
  c.sortField = qMax(0, cmbsortfield->currentIndex());
  c.sortDirection = qMax(0, cmbsorttype->currentIndex());
  c.signOn = chkbb->isChecked();
  c.sign = qMax(0, cmbbb->currentIndex());
  c.partnershipOn = chksherakat->isChecked();
  c.partnership = qMax(0, cmbsharik->currentIndex());
  c.projectsOn = chkprj->isChecked();
  c.projects = qMax(0, cmbprj->currentIndex());
  c.projectCodeOn = chkprjcode->isChecked();
  c.projectCode = edtprjcode->text().trimmed();
  c.dateOn = chkstarikh->isChecked();
  c.dateFrom = edttarikh0->text();
  c.dateTo = edttarikh1->text();
  for (int i = 0; i < kStatementKindBoxes; ++i) c.kinds[static_cast<size_t>(i)] = kindBoxes[static_cast<size_t>(i)]->isChecked();
  c.archived = chkbaygani->isChecked();
  c.autoShow = chkautoshow->isChecked();
  c.save = chksave->isChecked();
  c.summaryRow = chkmondehby->isChecked();
  // isVisible would be false for the panel whenever the dialog itself is hidden, so a refresh
  // without the dialog would lose the open advanced part. The enabled state does not depend on
  // that.
  c.advancedOpen = advanced_->isEnabled();
  c.likeIndex = qMax(0, cmbadadd->currentIndex());
  c.pattern = edtaddress->text();
  c.compareField = qMax(0, cmbadf2->currentIndex());
  c.operatorIndex = qMax(0, cmboperands->currentIndex());
  // The value comes from the edit that belongs to the compare field: with field 1 the date's text,
  // otherwise the trimmed amount.
  c.compareValue = c.compareField == 1 ? edtsaghfDate->text() : edtsaghfAmount->text().trimmed();
  return c;
}

// Puts a whole set of choices into the controls, the reverse of choices(). The compare field goes
// in before its value, since the field decides which of the two edits receives it.
void StatementFilterDialog::setChoices(const StatementFilterChoices& c) {
  setAdvancedOpen(c.advancedOpen);
  cmbsortfield->setCurrentIndex(c.sortField);
  cmbsorttype->setCurrentIndex(c.sortDirection);
  chkbb->setChecked(c.signOn);
  cmbbb->setCurrentIndex(c.sign);
  chksherakat->setChecked(c.partnershipOn);
  cmbsharik->setCurrentIndex(c.partnership);
  chkprj->setChecked(c.projectsOn);
  cmbprj->setCurrentIndex(c.projects);
  chkprjcode->setChecked(c.projectCodeOn);
  edtprjcode->setText(c.projectCode);
  chkstarikh->setChecked(c.dateOn);
  // The bare mask is the text of a date not filled in, so it goes back into the edit as an empty
  // date.
  edttarikh0->setDate(c.dateFrom == words::dateMask() ? QString() : c.dateFrom);
  edttarikh1->setDate(c.dateTo == words::dateMask() ? QString() : c.dateTo);
  for (int i = 0; i < kStatementKindBoxes; ++i) kindBoxes[static_cast<size_t>(i)]->setChecked(c.kinds[static_cast<size_t>(i)]);
  chkbaygani->setChecked(c.archived);
  chkautoshow->setChecked(c.autoShow);
  chksave->setChecked(c.save);
  chkmondehby->setChecked(c.summaryRow);
  cmbadadd->setCurrentIndex(c.likeIndex);
  edtaddress->setText(c.pattern);
  {
    // With its signals blocked the combo box does not run the handler that switches and clears the
    // value edits, so the mode is set by hand just after.
    const QSignalBlocker block(cmbadf2);
    cmbadf2->setCurrentIndex(c.compareField);
  }
  setCompareMode(c.compareField);
  cmboperands->setCurrentIndex(c.operatorIndex);
  if (c.compareField == 1) {
    edtsaghfDate->setDate(c.compareValue == words::dateMask() ? QString() : c.compareValue);
    edtsaghfAmount->clear();
  } else {
    edtsaghfAmount->setText(c.compareValue);
    edtsaghfDate->setDate(QString());
  }
  // toggled fires only on a change. A box that was off and stays off sends nothing, and its field
  // would keep its old enabled state, so the states are set outright here.
  cmbbb->setEnabled(c.signOn);
  cmbsharik->setEnabled(c.partnershipOn);
  cmbprj->setEnabled(c.projectsOn);
  edtprjcode->setEnabled(c.projectCodeOn);
  edttarikh0->setEnabled(c.dateOn);
  edttarikh1->setEnabled(c.dateOn);
}

// The load starts from the current controls, so whatever it leaves untouched comes back unchanged.
// Without a preferences database the controls stay as they are.
void StatementFilterDialog::load_boxessh() {
  if (!prefDb_) return;
  StatementFilterChoices c = choices();
  loadStatementFilter(*prefDb_, c);
  setChoices(c);
}

// The stored choices are read again at each showing, before the dialog appears.
void StatementFilterDialog::showEvent(QShowEvent* event) {
  load_boxessh();
  QDialog::showEvent(event);
}

void StatementFilterDialog::keyPressEvent(QKeyEvent* event) {
  // Enter moves on and Shift+Enter back; on a button Enter presses it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
    } else {
      // Enter is used up here and does not reach QDialog, which would press the default button; in
      // a field it moves the focus instead of confirming.
      focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

// Confirms the choices, for the OK button and for a refresh with the dialog hidden. A refused date
// or compare value puts the focus on its edit and ends the run before the statement is touched.
void StatementFilterDialog::btnokClick() {
  // This has to come before choices(), which reads the text of the edits.
  normalizeFormDigits(this);
  StatementFilterChoices c = choices();
  if (isVisible()) {
    switch (checkStatementFilterDates(c)) {
      case StatementFilterField::DateFrom:
        edttarikh0->setFocus();
        return;
      case StatementFilterField::DateTo:
        edttarikh1->setFocus();
        return;
      case StatementFilterField::CompareValue:
        edtsaghfDate->setFocus();
        return;
      case StatementFilterField::None:
        break;
    }
    // A repaired one-digit day shows as it is used.
    if (c.dateOn) {
      edttarikh0->setDate(c.dateFrom);
      edttarikh1->setDate(c.dateTo);
    }
  }
  // Taken before the fill and before exec(), since the visibility can change during either and the
  // decisions below are about how the call began.
  const bool wasVisible = isVisible();
  if (!c.anyKindChosen()) {
    // The warning, and the dialog stays (or comes) for a kind to be ticked.
    if (apply_) apply_(c);
    // exec() returns once the dialog is closed, and an OK pressed in it has then made its own full
    // run, so nothing is left to do here.
    if (!wasVisible) exec();
    return;
  }
  // Without a callback the choices count as filled, and a visible dialog closes.
  const StatementFillResult::Status status = apply_ ? apply_(c) : StatementFillResult::Filled;
  // A select that failed leaves the dialog open on its choices.
  if (status != StatementFillResult::Failed && wasVisible) accept();
}

// The box holds the stored choice from the constructor on, so this can be called on a dialog that
// has not been shown.
void StatementFilterDialog::openOrApply() {
  if (chkautoshow->isChecked()) {
    exec();
  } else {
    btnokClick();
  }
}
