#include "photo/ui/photo_receipt_hooks.h"

#include <QWidget>

#include "photo/receipt_pictures.h"
#include "photo/receipt_prints.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/receipt_print.h"

PhotoSettleOutcome settlePhotoReceiptPrepayment(QWidget&, Database&, const PhotoSettleRequest&, PhotoSettlement&) {
  return PhotoSettleOutcome::Cancelled;
}

PhotoSettleOutcome settlePhotoReceiptInFull(QWidget&, Database&, const PhotoSettleRequest&, PhotoSettlement&) {
  return PhotoSettleOutcome::Cancelled;
}

bool settlePhotoReceiptAdvanced(QWidget&, Database&, const PhotoSettleRequest&, PhotoSettlement&) { return false; }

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
