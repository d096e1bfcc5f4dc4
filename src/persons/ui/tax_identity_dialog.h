#pragma once
// TaxIdentityDialog — the tax identity dialog: the kind of person and buyer,
// national code or ID, economic code, branch, name parts, phone, province,
// city, postal code and address of one person. OK builds a new record that
// keeps the identity rules; the opener takes it and stores it.

#include <QDialog>
#include <optional>

#include "persons/tax_identity.h"

class AddressEdit;
class Database;
class QComboBox;
class QLineEdit;
class QPushButton;

class TaxIdentityDialog : public QDialog {
  Q_OBJECT
 public:
  // `identity`: the record shown (none: the initial choices); `now` stamps
  // the new record.
  TaxIdentityDialog(Database& db, const std::optional<TaxIdentity>& identity, const QString& personId,
                     const QString& fullName, const QString& now, QWidget* parent = nullptr);

  // The record OK built, or the one given when OK was not pressed.
  const std::optional<TaxIdentity>& identity() const { return identity_; }
  // The opener's address, shown in the address box.
  void setAddress(const QString& address);
  // View mode: no OK.
  void setViewOnly();

  void btnOKClick();

  QLineEdit* edtFullName = nullptr;
  QLineEdit* edtInitName = nullptr;
  QLineEdit* edtLastName = nullptr;
  QLineEdit* edtNationalCode = nullptr;
  QLineEdit* edtEconomicCode = nullptr;
  QLineEdit* edtBranch = nullptr;
  QComboBox* cmbPersonKind = nullptr;
  QComboBox* cmbBuyerKind = nullptr;
  QLineEdit* edtPhoneCityCode = nullptr;
  QLineEdit* edtPhoneNO = nullptr;
  QComboBox* lkProvince = nullptr;
  QComboBox* lkCity = nullptr;
  QLineEdit* edtPostalCode = nullptr;
  AddressEdit* memaddress = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fill(const TaxIdentity& t);
  Database& db_;
  QString personId_;
  QString now_;
  std::optional<TaxIdentity> identity_;
};
