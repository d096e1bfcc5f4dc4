#pragma once
// The business owner's details as a taxpayer: the one row of `yourInfo`, read
// for the owner window and the printouts and written in one transaction. The
// checks and the save the owner window runs are the persons' (persons/
// owner_info_save.h), which know the identity codes.

#include <QString>
#include <optional>

#include "foundation/window_registry.h"

class Database;

// Every field the owner window edits. A choice not made is -1 (an empty kind
// of taxpayer); the city and the tax office are keys of `City` and `mainOffices`.
struct OwnerInfoRecord {
  QString companyName;
  QString oldEconomicNo;
  QString newEconomicNo;
  QString nationalCode;
  QString taxPayerType;  // "1" natural person, "2" non-state legal person, "3" state body; empty: not chosen
  QString postalCode;
  QString telNo;
  QString registrationNo;
  QString address;
  qint64 cityCode = -1;  // `ShahrCode`
  qint64 officeCode = -1;  // `EdareKolCode`
  QString userName;
  int band = -1;  // 0 "شرکت هستيم", 1 "الف", 2 "ب"
  int sabteNam = -1;  // 0 has a user name, 1 has a tracking code, 2 not pre-registered
  QString moadyName;
  int tabeiat = -1;  // 0 Iranian, 1 foreign
  QString mobileNo;

  bool operator==(const OwnerInfoRecord&) const = default;
};

// The owner window ("مشخصات صاحب بنگاه"), modal on the main connection; true
// when it saved. The persons' installer provides it; the preferences, the
// profit-and-loss and the tax windows open it.
inline const WindowKey<bool()> kOwnerInfoWindow{"persons.ownerInfo"};

// The stored row (the first, should there be more); none when the table is empty.
std::optional<OwnerInfoRecord> loadOwnerInfo(Database& db);

// Writes the row in one transaction: the first row of an empty table,
// otherwise the one row changed (two computers writing into an empty table
// make one row between them). Texts are cut to their columns. Writes what it
// is given: the checks are the caller's.
void writeOwnerInfo(Database& db, const OwnerInfoRecord& record);
