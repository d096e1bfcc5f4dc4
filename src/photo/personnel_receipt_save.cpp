/*
 * Works out, checks and saves a receipt whose lines all carry one reserved service article.
 * readPersonnelService supplies that article's prices and VAT settings, personnelTotals computes
 * the amounts from price and count, and checkPersonnelReceipt names the first field that stops a
 * save. savePersonnelReceipt forces the fixed parts of such a receipt and hands it to the shared
 * writer; it does not call the checks itself.
 */
#include "photo/personnel_receipt_save.h"

#include <QSqlQuery>

#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"

namespace {

double roundToHundred(double value) { return roundTo(value / 100, 0) * 100; }

}  // namespace

std::optional<PersonnelService> readPersonnelService(Database& db) {
  QSqlQuery q = db.query(
      QStringLiteral("SELECT kala, ghymat, ghymatf, VATPercent, VATIncluded, vahed1, vahed2, joz, gooroh FROM anbar "
                     "WHERE cod = ?"),
      {kPersonnelServiceCode});
  if (!q.next()) return std::nullopt;
  PersonnelService s;
  s.kala = q.value(0).toString();
  s.ghymat = q.value(1).toDouble();
  s.ghymatf = q.value(2).toDouble();
  s.vatPercent = q.value(3).toDouble();
  s.vatIncluded = q.value(4).toInt() == 1;
  s.vahed1 = q.value(5).toString();
  s.vahed2 = q.value(6).toString();
  // A null or zero joz reads as 1, so one unit counts as one part instead of none.
  s.joz = q.value(7).isNull() || q.value(7).toDouble() == 0 ? 1 : q.value(7).toDouble();
  s.gooroh = q.value(8).toString();
  return s;
}

PersonnelTotals personnelTotals(double price, double count, double vatPercent, bool vatIncluded) {
  PersonnelTotals t;
  t.total = price * count;
  if (vatPercent == 0) return t;
  // At 10 percent, 12530 x 1 gives VAT 1253, rounded to 1300, and a total of 13830, rounded to
  // 13800. VAT that rounds to 0, such as 40 on 400, leaves the total unrounded, as does a price
  // that already includes VAT.
  t.vat = vatIncluded ? 0.0 : roundToHundred(t.total * vatPercent / 100);
  if (*t.vat != 0) t.total = roundToHundred(t.total + *t.vat);
  return t;
}

PhotoReceiptField checkPersonnelReceipt(const PhotoReceipt& receipt, const QString& type, const QString& size,
                                        const QString& countText, const QString& priceText, double shownRemainder,
                                        const QString& caption) {
  const PhotoReceiptHeader& h = receipt.header;
  const std::pair<QString, PhotoReceiptField> entered[] = {
      {h.fnum, PhotoReceiptField::Number},
      {h.shakhs, PhotoReceiptField::Name},
      {type, PhotoReceiptField::Type},
      {size, PhotoReceiptField::Size},
  };
  const QString labels[] = {phototext::numberLabel(), phototext::nameLabel(), phototext::typeLabel(),
                            phototext::sizeLabel()};
  // The labels run parallel to the entered fields, so both arrays must keep one order. A field of
  // blanks counts as empty, and a yes moves on to the next field.
  for (int i = 0; i < 4; ++i)
    if (entered[i].first.trimmed().isEmpty() &&
        !ask(caption, labels[i] + phototext::notEnteredTail() + QStringLiteral("\r\n") + phototext::goOnQuestion()))
      return entered[i].second;
  if (!isValidShamsiDate(h.tarikhv, 0)) return PhotoReceiptField::Date;
  if (!checkMobileNumbers(h.telMob)) return PhotoReceiptField::Mobile;
  if (!confirmNonPositive(countText, phototext::countNotPositive())) return PhotoReceiptField::Count;
  if (!confirmAmount(priceText, caption)) return PhotoReceiptField::Price;
  if (!h.tarikht.isEmpty() && h.tarikht != emptyDateMask() && !isValidShamsiDate(h.tarikht, 0))
    return PhotoReceiptField::DeliveryDate;
  // A lone colon counts as no time entered.
  if (!h.saatt.trimmed().isEmpty() && h.saatt.trimmed() != QLatin1String(":") && !isValidTime(h.saatt)) {
    inform(caption, phototext::badTime());
    return PhotoReceiptField::DeliveryTime;
  }
  // Rounding to 3 decimals keeps a floating-point residue such as -0.0000001 from raising the
  // question.
  if (roundTo(shownRemainder, 3) < 0 && !ask(caption, phototext::negativeRemainderQuestion()))
    return PhotoReceiptField::Remainder;
  return PhotoReceiptField::None;
}

std::optional<SavedPhotoReceipt> savePersonnelReceipt(const PostingContext& ctx, const PhotoReceiptToSave& receipt,
                                                      const QString& caption) {
  // The caller's receipt stays as it was: kind, account flag and article codes are overwritten in
  // a copy, whatever they held.
  PhotoReceiptToSave r = receipt;
  r.receipt.header.khf = photowords::photoSale();
  r.personHasAccount = false;
  for (PhotoReceiptLine& l : r.receipt.lines) l.kalaid = kPersonnelServiceCode;
  return savePhotoReceipt(ctx, PhotoFamily::Personnel, r, caption);
}
