/*
 * The controls themselves hold the filter's state: setChoices() writes a PersonsFilterChoices into
 * them and choices() reads one back, and stored settings and defaults come in by the same road.
 * btnokClick() is where the choices go to the list, whether it is reached by the button, by Enter
 * on it, by openOrApply() or by the list's refresh. It calls the callback given to setApply() and
 * stores the choices only if that succeeded and storing was asked. Each showing starts again from
 * the stored choices, so ones applied without being stored last until the dialog is next shown.
 */
#include "persons/ui/persons_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/window_helpers.h"
#include "groups/groups.h"
#include "persons/person_texts.h"
#include "persons/ui/person_widgets.h"

// The settings are loaded on the last line because setChoices() writes into the controls and they
// must all exist by then.
PersonsFilterDialog::PersonsFilterDialog(Database& db, Database* prefDb, QWidget* parent) : QDialog(parent), prefDb_(prefDb) {
  setObjectName(QStringLiteral("frmsort"));
  setWindowTitle(persontext::filterCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto label = [this](const QString& text, QWidget* buddy) {
    return buddyLabel(text, buddy, this);
  };

  cmbsortfield = new QComboBox(this);
  cmbsortfield->addItems(personsSortFieldCaptions());
  cmbsorttype = new QComboBox(this);
  cmbsorttype->addItems(personsSortDirectionCaptions());
  grid->addWidget(label(persontext::sortFieldLabel(), cmbsortfield), 0, 0);
  grid->addWidget(cmbsortfield, 0, 1);
  grid->addWidget(label(persontext::sortDirectionLabel(), cmbsorttype), 0, 2);
  grid->addWidget(cmbsorttype, 0, 3);

  chkbb = captioned(new QCheckBox(this), persontext::signBox());
  cmbbb = new QComboBox(this);
  cmbbb->addItems(personsBalanceCaptions());
  lblOnly_ = label(persontext::onlyLabel(), cmbbb);
  lblListed_ = new QLabel(persontext::signListed(), this);
  grid->addWidget(chkbb, 1, 0);
  grid->addWidget(lblOnly_, 1, 1, Qt::AlignLeft);
  grid->addWidget(cmbbb, 1, 2);
  grid->addWidget(lblListed_, 1, 3);

  cmbgooroh = new QComboBox(this);
  QStringList groups;
  {
    PostingContext ctx{db, Session::instance().currentUser(), QString()};
    for (const GroupRow& g : listGroups(ctx, GroupKind::Persons)) groups << g.name;
  }
  // The all-persons entry is sorted in among the group names, so it has no fixed position and has
  // to be looked up by its text.
  groups << persontext::allPersons();
  groups.sort();
  cmbgooroh->addItems(groups);
  grid->addWidget(label(persontext::groupLabel(), cmbgooroh), 2, 0);
  grid->addWidget(cmbgooroh, 2, 1, 1, 3);

  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->setContentsMargins(0, 0, 0, 0);
  auto* hint = new QLabel(persontext::patternHelpLabel(), advanced_);
  hint->setWordWrap(true);
  btnhelp = new QToolButton(advanced_);
  btnhelp->setText(QStringLiteral("؟"));
  adv->addWidget(hint, 0, 0, 1, 3);
  adv->addWidget(btnhelp, 0, 3);
  memhelp = new QLabel(persontext::wildcardHelp(), advanced_);
  memhelp->setFrameShape(QFrame::Box);
  memhelp->setStyleSheet(QStringLiteral("background: #ffffe1;"));
  memhelp->hide();
  adv->addWidget(memhelp, 1, 0, 1, 4);
  cmbadf = new QComboBox(advanced_);
  cmbadf->addItems(personsTextFieldCaptions());
  cmbadadd = new QComboBox(advanced_);
  cmbadadd->addItems(personsLikeCaptions());
  edtaddress = new QLineEdit(advanced_);
  edtaddress->setMaxLength(120);
  installSelectAllOnce(edtaddress);
  adv->addWidget(cmbadf, 2, 0);
  adv->addWidget(cmbadadd, 2, 1);
  QLabel* likeLabel = buddyLabel(persontext::likeLabel(), edtaddress, advanced_);
  adv->addWidget(likeLabel, 2, 2);
  adv->addWidget(edtaddress, 2, 3);
  cmbadf2 = new QComboBox(advanced_);
  cmbadf2->addItems(personsNumberFieldCaptions());
  cmboperands = new QComboBox(advanced_);
  cmboperands->addItems(personsOperators());
  cmboperands->setLayoutDirection(Qt::LeftToRight);
  auto* amount = new AmountEdit(advanced_);
  amount->setMaxDigits(15);
  edtsaghf = amount;
  installSelectAllOnce(edtsaghf);
  adv->addWidget(cmbadf2, 3, 0);
  adv->addWidget(cmboperands, 3, 1);
  adv->addWidget(edtsaghf, 3, 2);
  QLabel* beLabel = buddyLabel(persontext::compareLabel(), edtsaghf, advanced_);
  adv->addWidget(beLabel, 3, 3);
  layout->addWidget(advanced_);

  chkautoshow = captioned(new QCheckBox(this), persontext::listAutoShowBox());
  chksave = captioned(new QCheckBox(this), persontext::saveBox());
  layout->addWidget(chkautoshow);
  layout->addWidget(chksave);
  const FilterButtons buttons = addFilterButtons(this, layout, persontext::cancelNew());
  btnok = buttons.ok;
  btncan = buttons.cancel;
  btnadvanced = buttons.advanced;
  // The layout keeps the dialog at its size hint, so it grows and shrinks by itself when the
  // advanced part is shown or hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnok, &QPushButton::clicked, this, &PersonsFilterDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // Only a toggle by the user moves the focus; setAdvancedOpen() blocks the signal when it sets
  // the button itself.
  connect(btnadvanced, &QPushButton::toggled, this, [this](bool open) {
    setAdvancedOpen(open);
    if (open) cmbadf->setFocus();
  });
  connect(chkbb, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(cmbbb), static_cast<QWidget*>(lblOnly_), static_cast<QWidget*>(lblListed_)})
      w->setEnabled(on);
    if (on) cmbbb->setFocus();
  });
  connect(btnhelp, &QToolButton::clicked, this, [this] { memhelp->setVisible(!memhelp->isVisible()); });
  // Leading blanks go while typing, trailing ones when the edit is left.
  connect(edtaddress, &QLineEdit::textEdited, this, [this](const QString& text) {
    QString t = text.toLower();
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    // textEdited reports typing and not setText(), so writing the text back does not start this
    // again: " Ali" becomes "ali" in one pass. Unchanged text is left alone, since setText() would
    // send the cursor to the end.
    if (t != text) edtaddress->setText(t);
  });
  connect(edtaddress, &QLineEdit::editingFinished, this, [this] { edtaddress->setText(edtaddress->text().trimmed()); });
  loadFilterSettings();
}

// Keeps three things in step: the advanced part's enabled state, its visibility and the button's
// checked state.
void PersonsFilterDialog::setAdvancedOpen(bool open) {
  advanced_->setEnabled(open);
  advanced_->setVisible(open);
  if (btnadvanced->isChecked() != open) {
    // Without the blocker, setChecked() would emit toggled, which calls back here and takes the
    // focus to the advanced part.
    const QSignalBlocker block(btnadvanced);
    btnadvanced->setChecked(open);
  }
}

// A box with nothing chosen has index -1, which is read as 0, its first entry. The group is the
// exception: it goes by name, and none chosen gives an empty string.
PersonsFilterChoices PersonsFilterDialog::choices() const {
  PersonsFilterChoices c;
  c.sortField = qMax(0, cmbsortfield->currentIndex());
  c.sortDirection = qMax(0, cmbsorttype->currentIndex());
  c.balanceOn = chkbb->isChecked();
  c.balanceIndex = qMax(0, cmbbb->currentIndex());
  c.group = cmbgooroh->currentIndex() < 0 ? QString() : cmbgooroh->currentText();
  c.autoShow = chkautoshow->isChecked();
  // The enabled state is read because visibility would not do: btnokClick() hides the dialog
  // before it asks for the choices, and a hidden dialog's children are not visible.
  c.advancedOpen = advanced_->isEnabled();
  c.textField = qMax(0, cmbadf->currentIndex());
  c.likeIndex = qMax(0, cmbadadd->currentIndex());
  c.pattern = edtaddress->text().trimmed();
  c.operatorIndex = qMax(0, cmboperands->currentIndex());
  c.compareValue = edtsaghf->text().trimmed();
  c.numberField = qMax(0, cmbadf2->currentIndex());
  return c;
}

void PersonsFilterDialog::setChoices(const PersonsFilterChoices& c) {
  setAdvancedOpen(c.advancedOpen);
  cmbsortfield->setCurrentIndex(c.sortField);
  cmbsorttype->setCurrentIndex(c.sortDirection);
  chkbb->setChecked(c.balanceOn);
  cmbbb->setCurrentIndex(c.balanceIndex);
  // A stored group that no longer exists selects none.
  cmbgooroh->setCurrentIndex(cmbgooroh->findText(c.group));
  chkautoshow->setChecked(c.autoShow);
  cmbadf->setCurrentIndex(c.textField);
  cmbadadd->setCurrentIndex(c.likeIndex);
  edtaddress->setText(c.pattern);
  cmboperands->setCurrentIndex(c.operatorIndex);
  edtsaghf->setText(c.compareValue);
  cmbadf2->setCurrentIndex(c.numberField);
  // toggled comes only when the check box changes, so a box that already had the wanted state
  // would leave these three as they were.
  for (QWidget* w : {static_cast<QWidget*>(cmbbb), static_cast<QWidget*>(lblOnly_), static_cast<QWidget*>(lblListed_)})
    w->setEnabled(c.balanceOn);
}

// Without a preferences database the controls get the default choices with all persons as the
// group.
void PersonsFilterDialog::loadFilterSettings() {
  if (prefDb_) {
    setChoices(loadPersonsFilter(*prefDb_));
  } else {
    PersonsFilterChoices c;
    c.group = persontext::allPersons();
    setChoices(c);
  }
}

void PersonsFilterDialog::saveFilterSettings() {
  if (prefDb_) savePersonsFilter(*prefDb_, choices());
}

// The save box starts unchecked at each showing, so storing has to be asked for every time.
void PersonsFilterDialog::showEvent(QShowEvent* event) {
  loadFilterSettings();
  chksave->setChecked(false);
  QDialog::showEvent(event);
}

// Digits are normalized before choices() reads the edits. It also runs while the dialog is hidden,
// for a refresh.
void PersonsFilterDialog::btnokClick() {
  normalizeFormDigits(this);
  hide();
  // With no callback set, the choices count as applied. A callback that gives false keeps them
  // from being stored, yet the dialog still closes.
  const bool applied = !apply_ || apply_(choices());
  if (applied && chksave->isChecked()) saveFilterSettings();
  accept();
}

// Without a preferences database the dialog is not shown and the choices are applied at once. When
// it is shown and cancelled, nothing is applied and the list stays as it was.
void PersonsFilterDialog::openOrApply() {
  if (prefDb_ && personsFilterAutoShow(*prefDb_)) exec();
  else btnokClick();
}

// Keys that dialogEnter() does not take go to QDialog, which closes the dialog on Escape.
void PersonsFilterDialog::keyPressEvent(QKeyEvent* event) {
  if (dialogEnter(this, event,
                  {{btnok, [this] { btnokClick(); }},
                   {btncan, [this] { reject(); }},
                   {btnadvanced, [this] { btnadvanced->toggle(); }}}))
    return;
  QDialog::keyPressEvent(event);
}
