#pragma once
// Saving a personnel receipt (`afish.perother` "پرسنلی"): always a sale with
// one line of the personnel service (article code 1), numbered by its own
// counter, posted to no person's account. The window's totals and checks, and
// the save through the writer both photo receipts share.

#include <QString>
#include <optional>

#include "books/postings.h"
#include "photo/photo_receipt_save.h"
#include "photo/service_receipt_save.h"

class Database;

// The article code of the personnel service.
constexpr qint64 kPersonnelServiceCode = 1;

// The personnel service's goods row: cost (purchase price), sale price, VAT
// and units; none when the row with code 1 is gone.
struct PersonnelService {
  QString kala;
  double ghymat = 0;  // purchase price: the line's cost
  double ghymatf = 0;  // sale price
  double vatPercent = 0;
  bool vatIncluded = false;
  QString vahed1;
  QString vahed2;
  double joz = 1;
  QString gooroh;
};
std::optional<PersonnelService> readPersonnelService(Database& db);

// Total and VAT of the window: price x count; with a percent and a price
// without VAT, the VAT rounded to a multiple of 100 and the total with it
// rounded to a multiple of 100 (ties to even). `vat` none: the VAT edit
// keeps its text (no percent).
struct PersonnelTotals {
  double total = 0;
  std::optional<double> vat;
};
PersonnelTotals personnelTotals(double price, double count, double vatPercent, bool vatIncluded);

// The checks of the personnel window, in their order: number, name, type and
// size asked about when empty; the date and the mobile numbers; a count of
// zero or less and a price of zero or less asked about; the delivery date and
// time; a remainder below zero asked about.
PhotoReceiptField checkPersonnelReceipt(const PhotoReceipt& receipt, const QString& type, const QString& size,
                                        const QString& countText, const QString& priceText, double shownRemainder,
                                        const QString& caption);

// Saves a personnel receipt: its one line is the personnel service's.
std::optional<SavedPhotoReceipt> savePersonnelReceipt(const PostingContext& ctx, const PhotoReceiptToSave& receipt,
                                                      const QString& caption);
