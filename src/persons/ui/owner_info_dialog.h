#pragma once
// The business owner's details ("مشخصات صاحب بنگاه"): the one row of
// `yourInfo`, edited modally. "ذخيره اطلاعات" asks, checks and stores through
// saveOwnerInfo and closes once the row is written; a failed check keeps the
// window open with what was typed. Changing the province empties the city.

#include <QDialog>

#include "persons/owner_info_rules.h"

class AddressEdit;
class Database;
class QComboBox;
class QLineEdit;
class QPushButton;

class OwnerInfoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OwnerInfoDialog(Database& db, QWidget* parent = nullptr);

  // What the fields hold now, as typed.
  OwnerInfoRecord typed() const;
  // The save button: true when the row was written (the window then closes).
  bool save();

  QComboBox* cmbTaxPayerType = nullptr;
  QComboBox* cmbTabeiat = nullptr;
  QLineEdit* edtCompanyName = nullptr;
  QLineEdit* edtMoadyName = nullptr;
  QLineEdit* edtNationalCode = nullptr;
  QLineEdit* edtRegistrationNo = nullptr;
  QLineEdit* edtNewEconomicNo = nullptr;
  QLineEdit* edtOldEconomicNo = nullptr;
  QComboBox* cmbBand = nullptr;
  QComboBox* lkOffice = nullptr;
  QComboBox* lkProvince = nullptr;
  QComboBox* lkCity = nullptr;
  AddressEdit* memAddress = nullptr;
  QLineEdit* edtPostalCode = nullptr;
  QLineEdit* edtTelNo = nullptr;
  QLineEdit* edtMobile = nullptr;
  QComboBox* cmbSabteNam = nullptr;
  QLineEdit* edtUserName = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill(const OwnerInfoRecord& r);

  Database& db_;
};
