#include "photo/ui/photo_receipt_hooks.h"

#include <QWidget>

PhotoSettleOutcome settlePhotoReceiptPrepayment(QWidget&, Database&, const PhotoSettleRequest&, PhotoSettlement&) {
  return PhotoSettleOutcome::Cancelled;
}

PhotoSettleOutcome settlePhotoReceiptInFull(QWidget&, Database&, const PhotoSettleRequest&, PhotoSettlement&) {
  return PhotoSettleOutcome::Cancelled;
}

bool settlePhotoReceiptAdvanced(QWidget&, Database&, const PhotoSettleRequest&, PhotoSettlement&) { return false; }

void printPhotoReceipt(QWidget&, Database&, PhotoFamily, const PhotoReceiptToSave&, const QString&, double) {}

void openPhotoPictures(QWidget&, Database&, QString&, QString&) {}
