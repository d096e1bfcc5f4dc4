/*
 * Shows one person's tax identity as a form and turns the form back into a TaxIdentity record. The
 * constructor builds the widgets and calls fill() last, so a record passed in replaces the initial
 * choices. btnOKClick() normalizes the digits, checks the province, city and national code,
 * collects a fresh record and asks it for its own problem. Only a record without one replaces
 * identity_, so after Cancel or a refused OK identity() still returns what the constructor was
 * given. The class stores nothing itself: db_ serves only to build the province and city boxes.
 */
#include "persons/ui/tax_identity_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "books/schema/schema.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"
#include "persons/ui/person_widgets.h"

namespace {

// An edit of digits only (Latin or Persian), at most `length` of them.
// `column` of the tax identities; `length` above 0 is the edit's own, smaller limit.
QLineEdit* digitsEdit(QWidget* parent, const char* column, int length = 0) {
  auto* e = new QLineEdit(parent);
  // The star also accepts an empty text, so the box can be cleared again. Persian digits stay as
  // typed until btnOKClick() normalizes the form.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}]*")), e));
  limitToColumn(e, QStringLiteral("PersonExtraInfo"), QLatin1String(column), length);
  // Set on the edit itself, since otherwise it would inherit the right-to-left direction of the
  // dialog.
  e->setLayoutDirection(Qt::LeftToRight);
  return e;
}

// Unlike digitsEdit() this takes any characters; the column alone sets the limit.
QLineEdit* nameEdit(QWidget* parent, const char* column) {
  auto* e = new QLineEdit(parent);
  limitToColumn(e, QStringLiteral("PersonExtraInfo"), QLatin1String(column));
  return e;
}

}  // namespace

TaxIdentityDialog::TaxIdentityDialog(Database& db, const std::optional<TaxIdentity>& identity,
                                       const QString& personId, const QString& fullName, const QString& now,
                                       QWidget* parent)
    : QDialog(parent), db_(db), personId_(personId), now_(now), identity_(identity) {
  setObjectName(QStringLiteral("frmPerson_Finance"));
  setWindowTitle(persontext::taxCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(persontext::taxHeading(), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);

  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  int row = 0;
  // `row` is captured by reference, so each ++row below moves the calls after it to the next grid
  // row. The first field of a row starts at column 0, the second at column 2, and a full-width
  // field spans 3.
  auto add = [&](const QString& caption, QWidget* w, int column = 0, int span = 1) {
    addLabelled(grid, row, column, caption, w, span);
  };
  edtFullName = new QLineEdit(fullName, this);
  edtFullName->setReadOnly(true);
  // The name is only shown, so neither Tab nor a click stops on it.
  edtFullName->setFocusPolicy(Qt::NoFocus);
  add(persontext::fullNameLabel(), edtFullName, 0, 3);
  ++row;
  cmbPersonKind = new QComboBox(this);
  // The item index is the kind number itself: btnOKClick() stores currentIndex() and fill()
  // selects by it. Items must therefore follow the numbering from 0 without gaps, with pkNotChosen
  // as the last one.
  for (int i = 0; i <= pkNotChosen; ++i) cmbPersonKind->addItem(persontext::personKindNames(i));
  cmbPersonKind->setCurrentIndex(pkNotChosen);
  cmbBuyerKind = new QComboBox(this);
  // The same index-equals-number rule holds here, up to and including bkForeigner.
  for (int i = 0; i <= bkForeigner; ++i) cmbBuyerKind->addItem(persontext::buyerKindNames(i));
  cmbBuyerKind->setCurrentIndex(bkOrdinary);
  add(persontext::personKindLabel(), cmbPersonKind);
  add(persontext::buyerKindLabel(), cmbBuyerKind, 2);
  ++row;
  edtInitName = nameEdit(this, "initialName");
  edtLastName = nameEdit(this, "lastName");
  add(persontext::initialNameLabel(), edtInitName);
  add(persontext::lastNameLabel(), edtLastName, 2);
  ++row;
  edtNationalCode = digitsEdit(this, "nationalCode", 12);
  edtEconomicCode = digitsEdit(this, "economicCode", 30);
  add(persontext::nationalCodeLabel(), edtNationalCode);
  add(persontext::economicCodeLabel(), edtEconomicCode, 2);
  ++row;
  // A plain edit and not a digitsEdit(), so a branch code may hold letters.
  edtBranch = new QLineEdit(this);
  limitToColumn(edtBranch, QStringLiteral("PersonExtraInfo"), QStringLiteral("branchCode"), 4);
  edtPostalCode = digitsEdit(this, "postalCode", 10);
  add(persontext::branchLabel(), edtBranch);
  add(persontext::postalCodeLabel(), edtPostalCode, 2);
  ++row;
  edtPhoneCityCode = digitsEdit(this, "phoneCityCode");
  edtPhoneNO = digitsEdit(this, "phoneNO");
  add(persontext::areaCodeLabel(), edtPhoneCityCode);
  add(persontext::taxPhoneLabel(), edtPhoneNO, 2);
  ++row;
  // Sets lkProvince and lkCity, which are null before this call, so it must come before they are
  // placed in the grid.
  makeProvinceAndCityBoxes(db_, this, lkProvince, lkCity);
  add(persontext::provinceLabel(), lkProvince);
  add(persontext::cityLabel(), lkCity, 2);
  ++row;
  // The length comes from the address column of `mashkhas`, not from PersonExtraInfo as for the
  // other edits.
  memaddress = new AddressEdit(textColumnSize(QStringLiteral("mashkhas"), QStringLiteral("address")), this);
  add(persontext::addressLabel(), memaddress, 0, 3);
  // Columns 1 and 3 share the spare width equally, which keeps the two halves of the form even.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* note = new QLabel(persontext::taxNote(), this);
  note->setStyleSheet(QStringLiteral("color: maroon;"));
  note->setWordWrap(true);
  layout->addWidget(note);

  auto* buttons = new QHBoxLayout;
  btnOK = captioned(new QPushButton(this), persontext::okButton());
  btncan = captioned(new QPushButton(this), persontext::cancelButton());
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btncan);
  layout->addLayout(buttons);
  // Push buttons in a QDialog are auto-default, and Enter would press one of them. With that off,
  // Enter is left to keyPressEvent().
  btnOK->setAutoDefault(false);
  btncan->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, &TaxIdentityDialog::btnOKClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // Must come after all the boxes exist, because fill() writes to them without null checks.
  if (identity_) fill(*identity_);
  resize(720, sizeHint().height());
}

void TaxIdentityDialog::fill(const TaxIdentity& t) {
  edtNationalCode->setText(t.nationalCode);
  edtEconomicCode->setText(t.economicCode);
  // A number outside the list, such as -1, falls back to pkNotChosen. Passed on as it is, it would
  // leave the box without a selection, and OK would then store -1.
  cmbPersonKind->setCurrentIndex(t.personKind >= 0 && t.personKind <= pkNotChosen ? t.personKind : pkNotChosen);
  cmbBuyerKind->setCurrentIndex(t.buyerKind >= 0 && t.buyerKind <= bkForeigner ? t.buyerKind : bkOrdinary);
  edtPhoneCityCode->setText(t.phoneCityCode);
  edtPhoneNO->setText(t.phoneNO);
  // findData() gives -1 for an id that is not in the list. The box is then left unselected and OK
  // asks for the province; the city below works the same way.
  lkProvince->setCurrentIndex(lkProvince->findData(t.city.province.id));
  lkCity->setCurrentIndex(lkCity->findData(t.city.id));
  edtPostalCode->setText(t.postalCode);
  edtInitName->setText(t.initialName);
  edtLastName->setText(t.lastName);
  edtBranch->setText(t.branchCode);
  // The text shown comes from fallbackAddress(), while OK stores whatever the box holds in
  // address0.
  memaddress->setText(t.fallbackAddress());
}

// Replaces the text fill() put there, so call it after construction.
void TaxIdentityDialog::setAddress(const QString& address) { memaddress->setText(address); }

void TaxIdentityDialog::setViewOnly() { btnOK->hide(); }

void TaxIdentityDialog::btnOKClick() {
  // Must run before any text is read below, so that the checks and the record see the normalized
  // digits.
  normalizeFormDigits(this);
  const QString caption;
  const QString provinceId = lkProvince->currentData().toString();
  // An entry whose data is empty or "-1" counts as no choice, just like an unselected box.
  if (lkProvince->currentIndex() < 0 || provinceId.isEmpty() || provinceId == QLatin1String("-1")) {
    warn(caption, persontext::chooseProvince());
    lkProvince->setFocus();
    return;
  }
  const QString cityId = lkCity->currentData().toString();
  if (lkCity->currentIndex() < 0 || cityId.isEmpty() || cityId == QLatin1String("-1")) {
    warn(caption, persontext::chooseCityShort());
    lkCity->setFocus();
    return;
  }
  // An empty national code is allowed after a question, which is skipped when isTTMSRepDisabled()
  // is true. No is the default answer and leads back to the edit.
  if (edtNationalCode->text().isEmpty() && !isTTMSRepDisabled() &&
      !confirm(caption, persontext::noNationalCodeQuestion(), DefaultAnswer::No)) {
    edtNationalCode->setFocus();
    return;
  }
  // Starts from an empty record, not from identity_, so a field added to TaxIdentity must be
  // copied here too.
  TaxIdentity t;
  t.personId = personId_;
  t.personKind = cmbPersonKind->currentIndex();
  t.buyerKind = cmbBuyerKind->currentIndex();
  t.economicCode = edtEconomicCode->text();
  t.nationalCode = edtNationalCode->text();
  t.phoneCityCode = edtPhoneCityCode->text();
  t.phoneNO = edtPhoneNO->text();
  t.city = City{cityId, lkCity->currentText(), Province{provinceId, lkProvince->currentText()}};
  t.postalCode = edtPostalCode->text();
  t.initialName = edtInitName->text().trimmed();
  t.lastName = edtLastName->text().trimmed();
  t.branchCode = edtBranch->text();
  t.address0 = memaddress->text();
  // The stamp is the `now` given to the constructor, not the moment OK is pressed.
  t.nationalCodeInDate = now_;
  // The record judges itself: a returned text is shown, and the dialog stays open with identity_
  // unchanged.
  if (const std::optional<QString> problem = t.problem()) {
    warn(caption, *problem);
    return;
  }
  // Set before accept(), since the opener reads identity() once the dialog has closed.
  identity_ = t;
  accept();
}

void TaxIdentityDialog::keyPressEvent(QKeyEvent* event) {
  // Keys that dialogEnter() does not take go on to QDialog, which closes the dialog on Escape.
  if (dialogEnter(this, event, {{btnOK, [this] { btnOKClick(); }}, {btncan, [this] { reject(); }}})) return;
  QDialog::keyPressEvent(event);
}
