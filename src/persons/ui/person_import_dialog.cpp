/*
 * Lets the user say which column of an Excel sheet holds which field of a person, then starts the
 * import. The position of each column box is itself the column number; columns() gathers these
 * numbers, and btnOKClick passes them on with the texts and callbacks that runSheetImport works
 * with. Within that run planPersonsImport turns the sheet into a plan, importPersons stores the
 * plan, and importSummary words the result. The less usual fields sit in a panel that btnAdvClick
 * folds in and out.
 */
#include "persons/ui/person_import_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "persons/person_texts.h"
#include "printing/table_import.h"
#include "printing/ui/sheet_import_run.h"

namespace {

// A column box: position 0 means no column, 1 to 26 the columns A to Z.
QComboBox* columnBox(QWidget* parent, const QString& none) {
  auto* box = new QComboBox(parent);
  // Has to stay the first item: it puts 'A' at 1 and 'D' at 4, and columns() hands the position on
  // without converting it.
  box->addItem(none);
  for (char c = 'A'; c <= 'Z'; ++c) box->addItem(QString(QLatin1Char(c)));
  box->setLayoutDirection(Qt::LeftToRight);
  return box;
}

}  // namespace

PersonImportDialog::PersonImportDialog(const PostingContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("FrmExcelImportAshkhas"));
  setWindowTitle(persontext::importCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(persontext::importHeading(), this));
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbPersonName = columnBox(this, persontext::noColumnRequired());
  cmbOldBalance = columnBox(this, persontext::noColumn());
  cmbTel = columnBox(this, persontext::noColumn());
  cmbAddr = columnBox(this, persontext::noColumn());
  form->addRow(persontext::importNameColumn(), cmbPersonName);
  form->addRow(persontext::importBalanceColumn(), cmbOldBalance);
  auto* positive = new QLabel(persontext::positiveNote(), this);
  auto* negative = new QLabel(persontext::negativeNote(), this);
  form->addRow(positive);
  form->addRow(negative);
  form->addRow(persontext::taxPhoneLabel(), cmbTel);
  form->addRow(persontext::importAddress(), cmbAddr);

  pnlAdvance = new QWidget(this);
  auto* advanced = new QFormLayout(pnlAdvance);
  advanced->setContentsMargins(0, 0, 0, 0);
  cmbGooroh = columnBox(pnlAdvance, persontext::defaultGroupColumn());
  cmbSaghf = columnBox(pnlAdvance, persontext::noColumn());
  cmbTozihat = columnBox(pnlAdvance, persontext::noColumn());
  cmbZamen = columnBox(pnlAdvance, persontext::noColumn());
  cmbTozZamen = columnBox(pnlAdvance, persontext::noColumn());
  advanced->addRow(persontext::importGroup(), cmbGooroh);
  advanced->addRow(persontext::importCeiling(), cmbSaghf);
  advanced->addRow(persontext::accountNotesColumn(), cmbTozihat);
  advanced->addRow(persontext::importGuarantor(), cmbZamen);
  advanced->addRow(persontext::importGuarantorNotes(), cmbTozZamen);
  // Folding the panel hides its boxes but does not reset them: columns() reads a choice made there
  // even while the panel is hidden.
  pnlAdvance->hide();
  layout->addWidget(pnlAdvance);

  lbl = new QLabel(this);
  lbl->setAlignment(Qt::AlignCenter);
  lbl->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  lbl->hide();
  layout->addWidget(lbl);

  auto* buttons = new QHBoxLayout;
  btnOK = captioned(new QPushButton(this), persontext::importButton());
  btnCan = captioned(new QPushButton(this), persontext::importBackButton());
  btnAdv = captioned(new QPushButton(this), persontext::moreDetailsFirst());
  // Enter in one of the boxes must not start an import or close the dialog.
  for (QPushButton* b : {btnOK, btnCan, btnAdv}) b->setAutoDefault(false);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCan);
  buttons->addStretch();
  buttons->addWidget(btnAdv);
  layout->addLayout(buttons);
  // Ties the window to the size its layout asks for, so it follows the panel as it folds; the user
  // cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, &PersonImportDialog::btnOKClick);
  connect(btnCan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnAdv, &QPushButton::clicked, this, &PersonImportDialog::btnAdvClick);
  chooseFile_ = [this] {
    return chooseOpenFile(this, persontext::importCaption(), persontext::excelFilter());
  };
}

ImportColumns PersonImportDialog::columns() const {
  ImportColumns c;
  c.name = cmbPersonName->currentIndex();
  c.balance = cmbOldBalance->currentIndex();
  c.phone = cmbTel->currentIndex();
  c.address = cmbAddr->currentIndex();
  c.group = cmbGooroh->currentIndex();
  c.ceiling = cmbSaghf->currentIndex();
  c.notes = cmbTozihat->currentIndex();
  c.guarantor = cmbZamen->currentIndex();
  c.guarantorNotes = cmbTozZamen->currentIndex();
  return c;
}

void PersonImportDialog::btnAdvClick() {
  // isHidden looks at the panel's own state. isVisible would also be false while the dialog itself
  // is not on the screen, and the first click would then go wrong.
  const bool show = pnlAdvance->isHidden();
  pnlAdvance->setVisible(show);
  setCaption(btnAdv, show ? persontext::lessDetailsButton() : persontext::moreDetailsButton());
  // The window keeps its middle on the screen as it grows and shrinks.
  adjustSize();
  // Only the height is centred, x stays. With a usable area starting at 40 and 1000 high, a window
  // of 600 goes to 40 + (1000 - 600) / 2 = 240. Before the first show there is no place to keep.
  if (isVisible())
    if (const QScreen* s = screen()) move(x(), s->availableGeometry().top() + (s->availableGeometry().height() - height()) / 2);
}

void PersonImportDialog::setInputsEnabled(bool on) {
  for (QPushButton* b : {btnOK, btnCan, btnAdv}) b->setEnabled(on);
  // Finds the boxes in the folded panel too, so no column can be changed while the inputs are off;
  // the back button is off as well.
  for (QComboBox* c : findChildren<QComboBox*>()) c->setEnabled(on);
}

void PersonImportDialog::btnOKClick() {
  // Read once, before the run begins. The planning callback below holds `c` by reference, so it
  // may be called only until this method returns.
  const ImportColumns c = columns();
  SheetImportTexts t;
  t.nameColumnRequired = persontext::nameColumnRequired();
  t.pleaseWait = persontext::pleaseWait();
  t.workbookUnreadable = persontext::workbookUnreadable();
  t.pleaseWaitEnd = persontext::pleaseWaitEnd();
  t.failedLabel = persontext::errorLead() + persontext::saveFailed();
  t.failedCaption = persontext::errorCaption();
  t.failedLead = persontext::saveFailed() + QLatin1Char('\r');
  t.done = persontext::importDone();
  t.caption = persontext::importCaption();
  SheetImportSteps steps;
  // Position 0 is the "no column" item, so only 1 and above count as a chosen name column.
  steps.hasNameColumn = c.name > 0;
  steps.chooseFile = chooseFile_;
  steps.setInputsEnabled = [this](bool on) { setInputsEnabled(on); };
  steps.started = [this] { bolInterActive_ = true; };
  // The plan made by the first callback is given to the other two: the second returns how many
  // persons it imported, and the third joins that number with the plan's refused rows.
  runSheetImport<ImportPlan>(
      lbl, t, steps, [&](const ImportedTable& sheet) { return planPersonsImport(ctx_.db, sheet, c); },
      [&](const ImportPlan& plan) { return importPersons(ctx_, plan); },
      [](int imported, const ImportPlan& plan) { return importSummary(imported, plan.refused); });
}
