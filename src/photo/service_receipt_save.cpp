/*
 * Asks and checks what a service receipt window must settle before saving, then passes the receipt
 * to the shared photo receipt writer as the Service family. checkServiceReceipt stops at the first
 * failure and returns the field to focus rather than moving the focus itself. saveServiceReceipt
 * calls none of these checks, so a caller runs them first and goes on when the answer is None.
 */
#include "photo/service_receipt_save.h"

#include "books/vat_rates.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"

namespace {

// A time mask with nothing typed trims down to a bare colon, so that counts as empty just like
// blank text.
bool isEmptyTime(const QString& text) { return text.trimmed().isEmpty() || text.trimmed() == QLatin1String(":"); }

bool isEmptyDate(const QString& text) { return text.isEmpty() || text == emptyDateMask(); }

}  // namespace

QString emptyTimeMask() { return QStringLiteral("  :  "); }

PhotoReceiptField checkServiceReceipt(const PhotoReceipt& receipt, double shownRemainder, const QString& caption) {
  const PhotoReceiptHeader& h = receipt.header;
  const MsgOptions small{.fontSize = 8};
  if (receipt.lines.isEmpty() && !ask(caption, phototext::noLinesQuestion(), DefaultAnswer::Yes, small))
    return PhotoReceiptField::Article;
  if (h.shakhs.trimmed().isEmpty() && !ask(caption, phototext::noNameQuestion(), DefaultAnswer::Yes, small))
    return PhotoReceiptField::Name;
  if (h.fnum.trimmed().isEmpty() && !ask(caption, phototext::noNumberQuestion(), DefaultAnswer::Yes, small))
    return PhotoReceiptField::Number;
  if (!isValidShamsiDate(h.tarikhv, 0)) return PhotoReceiptField::Date;
  if (!checkMobileNumbers(h.telMob)) return PhotoReceiptField::Mobile;
  // The work and delivery fields are optional: an empty mask skips their check, while the receipt
  // date above has no such exemption.
  if (!isEmptyDate(h.tanjam) && !isValidShamsiDate(h.tanjam, 0)) return PhotoReceiptField::WorkDate;
  if (!isEmptyTime(h.sanjam) && !isValidTime(h.sanjam)) {
    inform(caption, phototext::badTime());
    return PhotoReceiptField::WorkTime;
  }
  if (!isEmptyDate(h.tarikht) && !isValidShamsiDate(h.tarikht, 0)) return PhotoReceiptField::DeliveryDate;
  if (!isEmptyTime(h.saatt) && !isValidTime(h.saatt)) {
    inform(caption, phototext::badTime());
    return PhotoReceiptField::DeliveryTime;
  }
  // Rounding first turns a floating-point residue such as -0.0001 into zero, so it raises no
  // question.
  if (roundTo(shownRemainder, 3) < 0 && !ask(caption, phototext::negativeRemainderQuestion(), DefaultAnswer::Yes, small))
    return PhotoReceiptField::Remainder;
  return PhotoReceiptField::None;
}

double serviceLineVat(bool vatIncluded, double percent, double count, double price) {
  // Rounding the hundredth part and scaling back gives steps of 100: 12,345 becomes 123.45, then
  // 123, then 12,300.
  return roundTo(vatAmount(vatIncluded, percent, price * count) / 100, 0) * 100;
}

std::optional<SavedPhotoReceipt> saveServiceReceipt(const PostingContext& ctx, const PhotoReceiptToSave& receipt,
                                                    const QString& caption) {
  return savePhotoReceipt(ctx, PhotoFamily::Service, receipt, caption);
}
