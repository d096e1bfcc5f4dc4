#pragma once
// Reading a stored photo receipt back into the values its window holds, for
// a change: the header, the lines with the prices as they were typed, the
// gifts with their counts as entered, the payment lines and whether the
// receipt stands on a person's account.

#include <optional>

#include "photo/photo_receipt.h"

class Database;

struct StoredPhotoReceipt {
  PhotoReceipt receipt;
  // The receipt has a ledger row of kind "w" (live or archived): its person
  // has an account.
  bool personHasAccount = false;
  // That ledger row is archived: the receipt can be looked at but not changed.
  bool ledgerArchived = false;
};

// The stored receipt, none when it is gone. A line's typed price and cost
// come from the stored prices of its kind; a VAT-inclusive line gets back the
// price as typed, exactly (net + its VAT / count), and no VAT of its own.
std::optional<StoredPhotoReceipt> loadStoredPhotoReceipt(Database& db, qint64 fid);
