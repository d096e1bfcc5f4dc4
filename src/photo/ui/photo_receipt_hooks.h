#pragma once
// What both photo receipt windows open beside themselves: the quick
// settlement of the prepayment (F5) or of the whole receipt (F7), the
// settlement dialog (F8), the receipt's print and its pictures.

#include <QString>

#include "photo/photo_receipt_save.h"
#include "photo/receipt_settlement.h"

class Database;
class QWidget;

// How a settlement path ended.
enum class PhotoSettleOutcome {
  Cancelled,  // nothing changes
  FocusPrepayment,  // a prepayment of 0 or less was not confirmed
  NotCovered,  // the prepayment is not covered (told): the settlement changed, nothing is saved
  Save,  // the settlement is ready: the receipt is saved
};

// What a receipt window hands its settlement.
struct PhotoSettleRequest {
  QString number;
  bool paying = false;  // the receipt pays ("پرداختی"), else receives
  QString sharh;  // the settlement dialog's description
  double prepayment = 0;
  double total = 0;
  double remainder = 0;  // as the window shows it
};

PhotoSettleOutcome settlePhotoReceiptPrepayment(QWidget& window, Database& db, const PhotoSettleRequest& request,
                                                PhotoSettlement& settlement);
PhotoSettleOutcome settlePhotoReceiptInFull(QWidget& window, Database& db, const PhotoSettleRequest& request,
                                            PhotoSettlement& settlement);
// F8: false when cancelled, else the settlement is the dialog's.
bool settlePhotoReceiptAdvanced(QWidget& window, Database& db, const PhotoSettleRequest& request,
                                PhotoSettlement& settlement);

// The print of a receipt as the window holds it (`time` of a stored receipt),
// and after a save.
void printPhotoReceipt(QWidget& window, Database& db, PhotoFamily family, const PhotoReceiptToSave& receipt,
                       const QString& time, double storedRemainder);
// The pictures of the receipt: its picture path and folder, changed when the
// user took others.
void openPhotoPictures(QWidget& window, Database& db, QString& picturePath, QString& folder);
