/*
 * Builds the terms dialog and the settings dialog for one VAT year at a time. loadYear puts a
 * year's values into the fields and keeps the year and its row as read in loadedYear_ and
 * loadedRow_; save and deleteYear hand that row back to be compared with the database. Typing a
 * whole year, or leaving the year box with a different one, loads again. The constructor connects
 * the signals before it fills the fields, so filling them already runs the handlers, and
 * settingUp_ keeps the terms from being asked meanwhile.
 */
#include "reports/ui/vat_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "reports/vat_texts.h"

// ---------------------------------------------------------------- terms

VatTermsDialog::VatTermsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmVATContract"));
  setWindowTitle(vattext::termsCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(vattext::settingsNote(), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* warning = new QLabel(vattext::settingsWarning(), this);
  warning->setWordWrap(true);
  warning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  layout->addWidget(warning);
  auto* buttons = new QHBoxLayout;
  btnAccept = captioned(new QPushButton(this), vattext::termsAccepted());
  btnRefuse = captioned(new QPushButton(this), vattext::termsRefused());
  buttons->addWidget(btnAccept);
  buttons->addWidget(btnRefuse);
  layout->addLayout(buttons);
  // The answer is the dialog's result: enableChosen goes on with Accepted, and takes a refusal,
  // Escape or a closed window alike as a no.
  connect(btnAccept, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnRefuse, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(520);
}

// ---------------------------------------------------------------- settings

VatSettingsDialog::VatSettingsDialog(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmVATActivation"));
  setWindowTitle(vattext::settingsCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(vattext::settingsNote(), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* warning = new QLabel(vattext::settingsWarning(), this);
  warning->setWordWrap(true);
  warning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
  layout->addWidget(warning);

  // The two radio buttons share a parent, so Qt makes them exclusive: checking one unchecks the
  // other. That is why a single toggled connection, on radEnable3State, covers both directions.
  radDisbale = captioned(new QRadioButton(this), vattext::vatOff());
  radDisbale->setObjectName(QStringLiteral("radDisbale"));
  radEnable3State = captioned(new QRadioButton(this), vattext::vatOn());
  radEnable3State->setObjectName(QStringLiteral("radEnable3State"));
  layout->addWidget(radDisbale);
  layout->addWidget(radEnable3State);

  pnlVATConfig = new QWidget(this);
  pnlVATConfig->setObjectName(QStringLiteral("pnlVATConfig"));
  auto* grid = new QGridLayout(pnlVATConfig);
  cmbYear = new QComboBox(pnlVATConfig);
  cmbYear->setObjectName(QStringLiteral("cmbYear"));
  cmbYear->setEditable(true);
  // Without NoInsert, Enter in the box would add the typed text to the list, which should hold
  // just the years from vatYears.
  cmbYear->setInsertPolicy(QComboBox::NoInsert);
  cmbYear->setToolTip(vattext::yearHint());
  cmbYear->setContextMenuPolicy(Qt::CustomContextMenu);
  // The inner line edit has its own context menu; without this line a right click on the text
  // would open the standard editing menu instead of the delete item.
  cmbYear->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->addWidget(buddyLabel(vattext::yearLabel(), cmbYear, pnlVATConfig), 0, 0);
  grid->addWidget(cmbYear, 0, 1);
  grid->addWidget(new QLabel(vattext::yearHint(), pnlVATConfig), 0, 2);

  const auto percentEdit = [this](const char* name) {
    auto* e = new AmountEdit(pnlVATConfig);
    e->setObjectName(QLatin1String(name));
    e->setMaxDigits(2);
    e->setDecimalsAllowed(true);
    return e;
  };
  edtVAT = percentEdit("edtVAT");
  edtMUT = percentEdit("edtMUT");
  edtTotalVAT = new QLineEdit(pnlVATConfig);
  edtTotalVAT->setObjectName(QStringLiteral("edtTotalVAT"));
  edtTotalVAT->setReadOnly(true);
  // The sum is derived by showTotal, so Tab and Enter pass over this field.
  edtTotalVAT->setFocusPolicy(Qt::NoFocus);
  // Row 0 holds the year. The loop fills rows 1 to 3 and leaves row at 4 for the check box, whose
  // row++ puts the threshold in row 5.
  int row = 1;
  for (const auto& [caption, edit] : {std::pair<QString, QLineEdit*>{vattext::vatLabel(), edtVAT},
                                      std::pair<QString, QLineEdit*>{vattext::muniLabel(), edtMUT},
                                      std::pair<QString, QLineEdit*>{vattext::totalLabel(), edtTotalVAT}}) {
    grid->addWidget(buddyLabel(caption, edit, pnlVATConfig), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(vattext::percentSign(), pnlVATConfig), row, 2);
    ++row;
  }
  chkTTMS = captioned(new QCheckBox(pnlVATConfig), vattext::ttmsBox());
  chkTTMS->setObjectName(QStringLiteral("chkTTMS"));
  grid->addWidget(chkTTMS, row++, 0, 1, 3);
  edtLimit = new AmountEdit(pnlVATConfig);
  edtLimit->setObjectName(QStringLiteral("edtLimit"));
  edtLimit->setMaxDigits(15);
  edtLimit->setDecimalsAllowed(false);
  lblLimit = new QLabel(vattext::limitLabel(), pnlVATConfig);
  lblRial = new QLabel(vattext::rial(), pnlVATConfig);
  grid->addWidget(lblLimit, row, 0);
  grid->addWidget(edtLimit, row, 1);
  grid->addWidget(lblRial, row, 2);
  grid->setColumnStretch(1, 1);
  layout->addWidget(pnlVATConfig);
  layout->addStretch();

  auto* buttons = new QHBoxLayout;
  btnSave = captioned(new QPushButton(this), vattext::saveAndClose());
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnCancel = captioned(new QPushButton(this), vattext::cancelAndClose());
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  for (QWidget* w : {static_cast<QWidget*>(cmbYear), static_cast<QWidget*>(edtVAT), static_cast<QWidget*>(edtMUT),
                     static_cast<QWidget*>(chkTTMS), static_cast<QWidget*>(edtLimit)})
    w->installEventFilter(this);

  connect(radEnable3State, &QRadioButton::toggled, this,
          [this](bool on) { guard(guardCaption(this), [&] { enableChosen(on); }); });
  connect(chkTTMS, &QCheckBox::toggled, this, [this](bool on) { ttmsToggled(on); });
  connect(edtVAT, &QLineEdit::textChanged, this, [this] { showTotal(); });
  connect(edtMUT, &QLineEdit::textChanged, this, [this] { showTotal(); });
  connect(cmbYear, &QComboBox::editTextChanged, this,
          [this](const QString& text) { guard(guardCaption(this), [&] { yearTextChanged(text); }); });
  // One handler serves the box and its line edit. The point is relative to whichever widget sent
  // the signal, so sender() must do the mapping to screen coordinates.
  const auto popUp = [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(vattext::deleteYearItem(), this, guarded(this, [this] { deleteYear(); }));
    menu.exec(qobject_cast<QWidget*>(sender())->mapToGlobal(at));
  };
  connect(cmbYear, &QWidget::customContextMenuRequested, this, popUp);
  connect(cmbYear->lineEdit(), &QWidget::customContextMenuRequested, this, popUp);
  connect(btnSave, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: the years, today's year, and the radio as old-style VAT stands.
  fillYears();
  loadYear(FiscalYearGuard::today());
  const bool ready = checkVATReady(db_, FiscalYearGuard::today(), [this] { disableOldStyleVAT(db_); });
  // The check may have carried last year's rates into today's year: the row
  // a save compares with is the one after it.
  loadedRow_ = loadYearVATInfo(db_, loadedYear_).asRead;
  // If VAT is not ready, the radio was unchecked already and no toggled signal comes, so the panel
  // must be hidden directly. The same holds for the threshold fields and ttmsToggled below.
  radEnable3State->setChecked(ready);
  radDisbale->setChecked(!ready);
  pnlVATConfig->setVisible(ready);
  ttmsToggled(chkTTMS->isChecked());
  // From here on, choosing VAT in the visible window asks for the terms.
  settingUp_ = false;
  setMinimumWidth(560);
}

void VatSettingsDialog::fillYears() {
  // clear and addItems change the edit text; unblocked, they would run yearTextChanged and load a
  // year in the middle of the refill. The user's text is saved first and put back at the end.
  const QSignalBlocker block(cmbYear);
  const QString text = cmbYear->currentText();
  cmbYear->clear();
  cmbYear->addItems(vatYears(db_));
  cmbYear->setEditText(text);
}

// Accepts a year or a date: of 1402/05/10 the first four characters, 1402, become loadedYear_. The
// year is recorded even if it has no row, so it is not loaded again and again; in that case the
// text in the box stays as typed.
void VatSettingsDialog::loadYear(const QString& yearOrDate) {
  const VatYearShown shown = loadYearVATInfo(db_, yearOrDate);
  loadedYear_ = latinDigits(yearOrDate.left(4));
  loadedRow_ = shown.asRead;
  if (shown.found) {
    const QSignalBlocker block(cmbYear);
    cmbYear->setEditText(shown.year);
  }
  edtVAT->setText(shown.vat);
  edtMUT->setText(shown.muni);
  // The box goes before the threshold: unticking it writes 0 there through ttmsToggled, which
  // would wipe a limit set earlier.
  chkTTMS->setChecked(shown.ttms);
  edtLimit->setText(shown.limit);
  // Setting a text equal to the old one sends no textChanged, so the total is worked out once more
  // here.
  showTotal();
}

// Asks for the terms when the user turns VAT on, not when the constructor sets the radio. On a
// refusal, checking radDisbale unchecks the other button, and the nested call with false hides the
// panel; the outer call must then return without showing it.
void VatSettingsDialog::enableChosen(bool on) {
  if (on && !settingUp_ && isVisible()) {
    VatTermsDialog terms(this);
    if (terms.exec() != QDialog::Accepted) {
      radDisbale->setChecked(true);
      return;
    }
  }
  pnlVATConfig->setVisible(on);
}

// Switching off also resets the threshold to 0, so a save does not carry a hidden number. Ticking
// the box again does not bring the old number back.
void VatSettingsDialog::ttmsToggled(bool on) {
  edtLimit->setVisible(on);
  lblLimit->setVisible(on);
  lblRial->setVisible(on);
  if (!on) edtLimit->setText(QStringLiteral("0"));
}

// Adds the two percents, so 6.5 and 2.5 show 9. A text that toFloat rejects, as can happen halfway
// through typing, empties the total instead of raising an error.
void VatSettingsDialog::showTotal() {
  try {
    edtTotalVAT->setText(shortestDecimal(toFloat(edtVAT->text()) + toFloat(edtMUT->text())));
  } catch (const ConversionError&) {
    edtTotalVAT->clear();
  }
}

void VatSettingsDialog::yearTextChanged(const QString& text) {
  const QString year = latinDigits(text);
  if (year != text) {
    // Writing the Latin digits back would otherwise call this handler again.
    const QSignalBlocker block(cmbYear);
    cmbYear->setEditText(year);
  }
  // A whole year typed or chosen loads its values.
  if (year.size() == 4 && isDigits(year) && year != loadedYear_) loadYear(year);
}

bool VatSettingsDialog::leaveYear() {
  const QString year = latinDigits(cmbYear->currentText().trimmed());
  // Refuses 12345 or 14a. Shorter digits such as 140, and an empty box, pass and are loaded as
  // they stand.
  if (year.size() > 4 || (!year.isEmpty() && !isDigits(year))) {
    inform(windowTitle(), vattext::yearWrong());
    cmbYear->setFocus();
    return false;
  }
  if (year != loadedYear_) loadYear(year);
  return true;
}

VatSettingsForm VatSettingsDialog::form() const {
  VatSettingsForm f;
  f.enabled = radEnable3State->isChecked();
  f.year = cmbYear->currentText();
  f.vat = edtVAT->text();
  f.muni = edtMUT->text();
  f.ttms = chkTTMS->isChecked();
  f.limit = edtLimit->text();
  f.asRead = rowAsRead(f.year);
  return f;
}

// No value means that the box names another year than the loaded one, for instance 140 while 1402
// is loaded; an empty list means that the loaded year had no row. The two must stay distinct for
// the comparison.
std::optional<QVariantList> VatSettingsDialog::rowAsRead(const QString& year) const {
  if (latinDigits(year.trimmed()) != loadedYear_) return std::nullopt;
  return loadedRow_;
}

// On a refusal the dialog stays open with the entries kept, and the focus goes to the field the
// result names.
void VatSettingsDialog::save() {
  const VatSettingsResult r = saveVatSettings(db_, form(), FiscalYearGuard::today());
  if (!r.saved) {
    switch (r.focus) {
      case VatSettingsField::Year: cmbYear->setFocus(); break;
      case VatSettingsField::Vat: edtVAT->setFocus(); break;
      case VatSettingsField::Muni: edtMUT->setFocus(); break;
      case VatSettingsField::Limit: edtLimit->setFocus(); break;
      case VatSettingsField::None: break;
    }
    return;
  }
  // Set before accept, since the caller reads it once the dialog has closed.
  reviewGoods_ = r.reviewGoods;
  accept();
}

void VatSettingsDialog::deleteYear() {
  if (!deleteVatYear(db_, cmbYear->currentText(), rowAsRead(cmbYear->currentText()))) return;
  fillYears();
  // If the reload below throws, no year counts as loaded, and rowAsRead cannot pair the deleted
  // row with its year.
  loadedYear_.clear();
  loadYear(FiscalYearGuard::today());
}

bool VatSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmbYear && event->type() == QEvent::FocusOut && userMovedFocus(event)) {
    // Returning false lets the combo box handle its own focus loss as well.
    guard(guardCaption(this), [&] { leaveYear(); });
    return false;
  }
  if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    // Enter moves to the next control.
    if (watched == cmbYear) {
      // Starts as false, so a leaveYear that throws keeps the focus in the year box just as a
      // refused text does.
      bool left = false;
      guard(guardCaption(this), [&] { left = leaveYear(); });
      if (!left) return true;
    }
    focusNextChild();
    // Enter is swallowed here; passed on, it could press the dialog's default button.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
