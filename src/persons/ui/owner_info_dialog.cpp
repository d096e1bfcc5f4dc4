/*
 * Edits the owner's record as a form: the constructor builds the fields and calls fill() when a
 * row is stored, typed() reads the fields back into a record, and save() hands that to
 * saveOwnerInfo and closes the window on success. Index -1 stands for nothing chosen in the choice
 * boxes, both when filling and when reading. The lengths of the texts come from the table's
 * columns, so the form follows the schema. The save button and the Enter key both end in save(),
 * each through a guard.
 */
#include "persons/ui/owner_info_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "books/schema/schema.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "persons/owner_info_save.h"
#include "persons/owner_info_texts.h"
#include "persons/tax_identity.h"
#include "persons/ui/person_widgets.h"

namespace {

const QString kTable = QStringLiteral("yourInfo");

int columnSize(const char* column) { return textColumnSize(kTable, QLatin1String(column)); }

// An edit of the texts of a column of `yourInfo`, at most as long as it.
QLineEdit* ownerTextEdit(QWidget* parent, const char* column) {
  auto* e = new QLineEdit(parent);
  limitToColumn(e, kTable, QLatin1String(column));
  return e;
}

// An edit of digits only (Latin or Persian), read left to right.
QLineEdit* ownerDigitsEdit(QWidget* parent, const char* column) {
  auto* e = new QLineEdit(parent);
  // The star lets the field be empty; the second range is the Persian digits, U+06F0 to U+06F9.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}]*")), e));
  limitToColumn(e, kTable, QLatin1String(column));
  e->setLayoutDirection(Qt::LeftToRight);
  return e;
}

// A choice box with nothing chosen at first.
QComboBox* choiceBox(QWidget* parent, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->addItems(items);
  // addItems() makes the first item current, which would pass for an answer; -1 keeps an
  // unanswered choice apart, and typed() reports it as such.
  c->setCurrentIndex(-1);
  return c;
}

}  // namespace

OwnerInfoDialog::OwnerInfoDialog(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmOwnerInfo"));
  setWindowTitle(ownertext::caption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  int row = 0;
  // Holds row by reference, so each ++row below moves the fields that follow it to the next line
  // of the grid.
  auto add = [&](const QString& caption, QWidget* w, int column = 0, int span = 1) {
    addLabelled(grid, row, column, caption, w, span);
  };

  cmbTaxPayerType = choiceBox(this, ownertext::taxPayerTypes());
  cmbTabeiat = choiceBox(this, ownertext::nationalities());
  add(ownertext::taxPayerTypeLabel(), cmbTaxPayerType);
  add(ownertext::tabeiatLabel(), cmbTabeiat, 2);
  ++row;
  edtCompanyName = ownerTextEdit(this, "companyName");
  edtMoadyName = ownerTextEdit(this, "moadyName");
  add(ownertext::companyNameLabel(), edtCompanyName);
  add(ownertext::moadyNameLabel(), edtMoadyName, 2);
  ++row;
  edtNationalCode = ownerDigitsEdit(this, "nationalCode");
  edtRegistrationNo = ownerDigitsEdit(this, "registrationNo");
  add(ownertext::nationalCodeLabel(), edtNationalCode);
  add(ownertext::registrationNoLabel(), edtRegistrationNo, 2);
  ++row;
  edtNewEconomicNo = ownerDigitsEdit(this, "newEconomicNo");
  edtOldEconomicNo = ownerDigitsEdit(this, "oldEconomicNo");
  add(ownertext::newEconomicNoLabel(), edtNewEconomicNo);
  add(ownertext::oldEconomicNoLabel(), edtOldEconomicNo, 2);
  ++row;
  cmbBand = choiceBox(this, ownertext::bands());
  lkOffice = new QComboBox(this);
  // The code travels as the item's data: fill() finds the office by it and typed() reads it back,
  // so the name is for display only.
  for (const TaxOffice& o : listTaxOffices(db_)) lkOffice->addItem(o.name, o.code);
  lkOffice->setCurrentIndex(-1);
  add(ownertext::bandLabel(), cmbBand);
  add(ownertext::officeLabel(), lkOffice, 2);
  ++row;
  makeProvinceAndCityBoxes(db_, this, lkProvince, lkCity);
  add(ownertext::provinceLabel(), lkProvince);
  add(ownertext::cityLabel(), lkCity, 2);
  ++row;
  memAddress = new AddressEdit(columnSize("address"), this);
  // Replaces the height AddressEdit gave itself in its constructor, three lines plus 12 pixels.
  memAddress->setFixedHeight(memAddress->fontMetrics().lineSpacing() * 3);
  add(ownertext::addressLabel(), memAddress, 0, 3);
  ++row;
  edtPostalCode = ownerDigitsEdit(this, "postalCode");
  edtTelNo = ownerDigitsEdit(this, "telNo");
  add(ownertext::postalCodeLabel(), edtPostalCode);
  add(ownertext::telNoLabel(), edtTelNo, 2);
  ++row;
  edtMobile = ownerDigitsEdit(this, "mobileNO");
  add(ownertext::mobileLabel(), edtMobile);
  ++row;
  cmbSabteNam = choiceBox(this, ownertext::sabteNamStates());
  edtUserName = ownerTextEdit(this, "UserName");
  add(ownertext::sabteNamLabel(), cmbSabteNam);
  add(ownertext::userNameLabel(), edtUserName, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  btnSave = captioned(new QPushButton(this), ownertext::saveButton());
  btnCancel = captioned(new QPushButton(this), ownertext::cancelButton());
  // Push buttons in a dialog are auto-default unless told otherwise, and QDialog would click one
  // on Enter; here keyPressEvent() decides what Enter does.
  btnSave->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnSave, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Has to come after the boxes have their items, since fill() picks by index and by code. Without
  // a stored row the form stays as built.
  if (const std::optional<OwnerInfoRecord> stored = loadOwnerInfo(db_)) fill(*stored);
  resize(760, sizeHint().height());
}

void OwnerInfoDialog::fill(const OwnerInfoRecord& r) {
  cmbTaxPayerType->setCurrentIndex(taxPayerTypeIndex(r.taxPayerType));
  // A stored index outside the list shows as nothing chosen: in a box of two items, 0 and 1 are
  // taken, while 2 or -1 gives -1. The band and cmbSabteNam below follow the same rule.
  cmbTabeiat->setCurrentIndex(r.tabeiat >= 0 && r.tabeiat < cmbTabeiat->count() ? r.tabeiat : -1);
  edtCompanyName->setText(r.companyName);
  edtMoadyName->setText(r.moadyName);
  edtNationalCode->setText(r.nationalCode);
  edtRegistrationNo->setText(r.registrationNo);
  edtNewEconomicNo->setText(r.newEconomicNo);
  edtOldEconomicNo->setText(r.oldEconomicNo);
  cmbBand->setCurrentIndex(r.band >= 0 && r.band < cmbBand->count() ? r.band : -1);
  // findData() gives -1 for a code that is not listed, which leaves the office unchosen.
  lkOffice->setCurrentIndex(lkOffice->findData(r.officeCode));
  if (r.cityCode > 0) {
    // The city's province; a city no longer in the list leaves both to be chosen.
    QString province;
    // The error of a failed lookup ends here, so that an unknown city does not keep the window
    // from opening.
    try {
      province = cityProvinceId(db_, QString::number(r.cityCode));
    } catch (const AppError&) {
    }
    // The province goes first: changing it empties the city, so a city chosen before it would be
    // lost.
    lkProvince->setCurrentIndex(lkProvince->findData(province));
    lkCity->setCurrentIndex(lkCity->findData(QString::number(r.cityCode)));
  }
  memAddress->setText(r.address);
  edtPostalCode->setText(r.postalCode);
  edtTelNo->setText(r.telNo);
  edtMobile->setText(r.mobileNo);
  cmbSabteNam->setCurrentIndex(r.sabteNam >= 0 && r.sabteNam < cmbSabteNam->count() ? r.sabteNam : -1);
  edtUserName->setText(r.userName);
}

OwnerInfoRecord OwnerInfoDialog::typed() const {
  OwnerInfoRecord r;
  r.taxPayerType = taxPayerTypeOf(cmbTaxPayerType->currentIndex());
  r.tabeiat = cmbTabeiat->currentIndex();
  r.companyName = edtCompanyName->text();
  r.moadyName = edtMoadyName->text();
  r.nationalCode = edtNationalCode->text();
  r.registrationNo = edtRegistrationNo->text();
  r.newEconomicNo = edtNewEconomicNo->text();
  r.oldEconomicNo = edtOldEconomicNo->text();
  r.band = cmbBand->currentIndex();
  // With nothing chosen the data is invalid and toLongLong() would give 0, which looks like a
  // code; -1 tells the two apart. The city below does the same, and fill() looks up only city
  // codes above 0.
  r.officeCode = lkOffice->currentIndex() < 0 ? -1 : lkOffice->currentData().toLongLong();
  r.cityCode = lkCity->currentIndex() < 0 ? -1 : lkCity->currentData().toLongLong();
  r.address = memAddress->text();
  r.postalCode = edtPostalCode->text();
  r.telNo = edtTelNo->text();
  r.mobileNo = edtMobile->text();
  r.sabteNam = cmbSabteNam->currentIndex();
  r.userName = edtUserName->text();
  return r;
}

bool OwnerInfoDialog::save() {
  const OwnerInfoRecord r = typed();
  // What is stored shows: Latin digits, the mobile's "0".
  const OwnerInfoRecord shown = normalizedOwnerInfo(r);
  // setText() moves the cursor and clears the undo history, so a field is rewritten only when its
  // text differs. This comes before the save, so the fields keep the normalized form even when the
  // save does not go through.
  for (auto [edit, text] : {std::pair{edtCompanyName, shown.companyName}, {edtMoadyName, shown.moadyName},
                            {edtNationalCode, shown.nationalCode}, {edtRegistrationNo, shown.registrationNo},
                            {edtNewEconomicNo, shown.newEconomicNo}, {edtOldEconomicNo, shown.oldEconomicNo},
                            {edtPostalCode, shown.postalCode}, {edtTelNo, shown.telNo}, {edtMobile, shown.mobileNo},
                            {edtUserName, shown.userName}})
    if (edit->text() != text) edit->setText(text);
  if (memAddress->text() != shown.address) memAddress->setText(shown.address);
  if (saveOwnerInfo(db_, r) != OwnerInfoSave::Saved) return false;
  accept();
  return true;
}

void OwnerInfoDialog::keyPressEvent(QKeyEvent* event) {
  // Pairs each button with what Enter does for it. This path calls save() directly and not through
  // the clicked signal, so it needs a guard of its own. Keys that dialogEnter does not take go on
  // to QDialog.
  if (dialogEnter(this, event,
                  {{btnSave, [this] { guard(guardCaption(this), [this] { save(); }); }}, {btnCancel, [this] { reject(); }}}))
    return;
  QDialog::keyPressEvent(event);
}
