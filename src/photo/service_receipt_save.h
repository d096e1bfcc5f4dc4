#pragma once
// Saving a service receipt (`afish.perother` "قبض") of any of the four kinds:
// the window's checks before it, and the save itself through the writer both
// photo receipts share (photo_receipt_save.h).

#include <QString>
#include <optional>

#include "books/postings.h"
#include "photo/photo_receipt_save.h"

// The field of a receipt window a failed check puts the focus on.
enum class PhotoReceiptField {
  None,
  Article,
  Name,
  Number,
  Date,
  Mobile,
  WorkDate,
  WorkTime,
  DeliveryDate,
  DeliveryTime,
  Remainder,
  Type,
  Size,
  Count,
  Price,
};

// The time edits' empty mask.
QString emptyTimeMask();

// The checks of the service receipt window before any settlement, in their
// order: no line, no name and no number are asked about; the receipt date,
// the mobile numbers, the work and delivery dates and times must be valid;
// a remainder (`shownRemainder`, as the window shows it) below zero is asked
// about. Gives the field of the first check that stopped, None when all
// passed.
PhotoReceiptField checkServiceReceipt(const PhotoReceipt& receipt, double shownRemainder, const QString& caption);

// The VAT the window gives a new line: count x price x percent / 100 rounded
// to the nearest 100 (ties to even), 0 for a VAT-inclusive article.
double serviceLineVat(bool vatIncluded, double percent, double count, double price);

// Saves a service receipt (its kind from `khf`).
std::optional<SavedPhotoReceipt> saveServiceReceipt(const PostingContext& ctx, const PhotoReceiptToSave& receipt,
                                                    const QString& caption);
