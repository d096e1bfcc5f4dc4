#include "photo/ui/photo_receipt_hooks.h"

#include <QWidget>

#include "photo/receipt_pictures.h"
#include "photo/receipt_prints.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_print.h"
#include "photo/ui/receipt_settlement_dialog.h"

namespace {

PhotoQuickPayRequest photoQuickRequest(const PhotoSettleRequest& r, const PhotoSettlement& current) {
  PhotoQuickPayRequest q;
  q.receiptNumber = r.number;
  q.paying = r.paying;
  q.prepayment = r.prepayment;
  q.total = r.total;
  q.remainder = r.remainder;
  q.current = current;
  return q;
}

// The quick settlement's end as the window reads it; a settlement that
// changed is taken over.
PhotoSettleOutcome takeQuickPay(const QuickPayResult& result, PhotoSettlement& settlement) {
  switch (result.outcome) {
    case QuickPayOutcome::Cancelled: return PhotoSettleOutcome::Cancelled;
    case QuickPayOutcome::FocusPrepayment: return PhotoSettleOutcome::FocusPrepayment;
    case QuickPayOutcome::NotCovered:
      settlement = result.settlement;
      return PhotoSettleOutcome::NotCovered;
    case QuickPayOutcome::Save:
      settlement = result.settlement;
      return PhotoSettleOutcome::Save;
  }
  return PhotoSettleOutcome::Cancelled;
}

}  // namespace

PhotoSettleOutcome settlePhotoReceiptPrepayment(QWidget& window, Database& db, const PhotoSettleRequest& request,
                                                PhotoSettlement& settlement) {
  return takeQuickPay(settlePhotoPrepayment(db, photoQuickRequest(request, settlement), &window), settlement);
}

PhotoSettleOutcome settlePhotoReceiptInFull(QWidget& window, Database& db, const PhotoSettleRequest& request,
                                            PhotoSettlement& settlement) {
  return takeQuickPay(settlePhotoInFull(db, photoQuickRequest(request, settlement), &window), settlement);
}

bool settlePhotoReceiptAdvanced(QWidget& window, Database& db, const PhotoSettleRequest& request,
                                PhotoSettlement& settlement) {
  PhotoSettlementRequest r;
  r.paying = request.paying;
  r.sharh = request.sharh;
  r.prepayment = request.prepayment;
  r.total = request.total;
  r.current = settlement;
  const std::optional<PhotoSettlement> settled = askPhotoSettlement(db, r, &window);
  if (!settled) return false;
  settlement = *settled;
  return true;
}

void printPhotoReceipt(QWidget& window, PhotoFamily family, const PhotoReceipt& receipt, const QString& time,
                       const QString& balanceLines) {
  if (family == PhotoFamily::Personnel)
    printPersonnelReceipt(personnelReceiptPrint(receipt), &window);
  else
    printServiceReceipt(serviceReceiptPrint(receipt, time, balanceLines), &window);
}

bool openPhotoPictures(QWidget& window, Database& db, QString& picturePath, QImage& picture, QString& folder) {
  ReceiptPicture p{picturePath, picture, folder};
  if (!editReceiptPicture(db, p, &window)) return false;
  picturePath = p.path;
  picture = p.picture;
  folder = p.folder;
  return true;
}
