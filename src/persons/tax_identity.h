#pragma once
// A person's tax identity: what invoices sent to the taxpayers' system and the
// seasonal tax report need to know about a party (kind of person and buyer,
// national code or ID, economic code, branch, name parts, phone, province,
// city, postal code, address), kept in `PersonExtraInfo` by the person's code;
// and the validators of identity codes, postal codes, addresses and mobile
// numbers.

#include <QList>
#include <QString>
#include <optional>

class Database;

// The stored numbers of the person kind and the buyer kind.
enum PersonKind : int {
  pkPerson = 0,  // natural person
  pkLegalPerson = 1,
  pkMosharekatMadani = 2,  // civil partnership
  pkKhareji = 3,  // foreign national
  pkNotChosen = 4,  // the dialog's first choice: nothing chosen yet
};
enum BuyerKind : int { bkPos = 0, bkOrdinary = 1, bkForeigner = 2 };

struct Province {
  QString id;
  QString name;
};
struct City {
  QString id;
  QString name;
  Province province;
};

// The default place of persons (17 "فارس", 1701000 "شیراز") and the blank one
// ("-1", " ").
Province defaultProvince();
City defaultCity();
City blankCity();

struct TaxIdentity {
  QString personId;  // the person's `code`; "-1" before the person exists
  int personKind = pkPerson;
  int buyerKind = bkOrdinary;
  QString economicCode;
  QString nationalCode;  // national code, national ID or comprehensive code by the kind
  QString phoneCityCode;
  QString phoneNO;
  City city;  // with its province
  QString personAddress;
  QString address0;  // fallback address: the person master's `address`
  QString tels0;  // fallback phones: the person master's `phone`
  QString postalCode;
  QString nationalCodeInDate;  // when the national code was first recorded
  QString initialName;
  QString lastName;
  QString branchCode;

  // The fallback address without trailing line breaks.
  QString fallbackAddress() const;
  // The first rule the identity breaks, in the order of the rules; none when
  // it keeps them all.
  std::optional<QString> problem() const;
  // Raises AppError with the first problem when `raise` is set; otherwise
  // nothing happens, whatever the identity holds.
  void validate(bool raise) const;
};

// A natural person, ordinary buyer, at the default place, with the fallback
// address, every other text empty, stamped `now`.
TaxIdentity defaultTaxIdentity(const QString& personId, const QString& address0, const QString& now);

// ---- validators
// Exactly 11 digits once Persian digits are Latin.
bool isValidMobileNo(const QString& text);
// The check digit of the 10-digit national code.
bool checkNationalCode(const QString& code);
// The check digit of the 11-digit national ID of legal persons.
bool checkLegalNationalId(const QString& code);
// The code for the person kind: 10 digits with their check for a natural
// person, 11 for a legal person or a civil partnership, 12 characters for a
// foreign national; an empty code passes when `acceptEmpty`.
std::optional<QString> personIdProblem(const QString& code, int personKind, bool acceptEmpty);
// 10 characters; an empty code passes when `acceptEmpty`.
std::optional<QString> postalCodeProblem(const QString& code, bool acceptEmpty);
// Longer than 3 characters (an empty text passes when `acceptEmpty`).
bool isValidAddress(const QString& text, bool acceptEmpty);
// Longer than 14 characters: the owner's own address.
bool isValidOwnerAddress(const QString& text, bool acceptEmpty);

// ---- places
QList<Province> listProvinces(Database& db);
// The cities of a province, by name.
QList<City> listCities(Database& db, const QString& provinceId);
// The province of a city; AppError "شهری با کد وارد شده یافت نشد." without one.
QString cityProvinceId(Database& db, const QString& cityId);

// ---- the table
// The person's stored identity, with `address0` as its fallback address;
// without a row, a natural person, ordinary buyer, at the default place.
TaxIdentity loadTaxIdentity(Database& db, const QString& personId, const QString& address0, const QString& now);
// The same, the fallback address and phones read from the person master;
// without a row, at the blank place.
TaxIdentity loadTaxIdentity(Database& db, const QString& personId, const QString& now);
// Writes a new row for the person `realId`.
void insertTaxIdentity(Database& db, const TaxIdentity& identity, const QString& realId);
// Writes the changed identity of its person: the stamp of the national code
// stays once one was recorded; a person without a row gets one, stamped `now`.
void updateTaxIdentity(Database& db, const TaxIdentity& identity, const QString& now);
