#pragma once
// The rules of the business owner's details (books/owner_info.h): what is
// done to typed text before the save (Latin digits, the mobile's leading "0")
// and the thirteen checks a record must pass before it is stored.

#include <QString>
#include <optional>

#include "books/owner_info.h"

// The index of the kind of taxpayer among its three choices, -1 when none.
int taxPayerTypeIndex(const QString& stored);
QString taxPayerTypeOf(int index);
// A natural person ("1"); the two other kinds are legal persons.
bool isNaturalTaxPayer(const QString& taxPayerType);

// A mobile number as stored: Latin digits, with "0" put in front of a number
// typed without it.
QString ownerMobile(const QString& typed);
// The record as it is stored: Persian digits of every text made Latin, the
// mobile number through ownerMobile.
OwnerInfoRecord normalizedOwnerInfo(OwnerInfoRecord record);

// The first check the record fails, as its message, in the order of the
// checks; none when it passes them all.
std::optional<QString> ownerInfoProblem(const OwnerInfoRecord& record);
