#pragma once
// What both photo receipt windows open beside themselves: the quick
// settlement of the prepayment (F5) or of the whole receipt (F7), the
// settlement dialog (F8), the receipt's print and its pictures.

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>

#include "photo/photo_receipt_save.h"
#include "photo/receipt_settlement.h"

class Database;
class QEvent;
class QKeyEvent;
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

// What a receipt window does around its settlement keys: its checks before
// one (false stops), what it hands the settlement, the remainder shown after
// it, the focus on the prepayment, and the save.
struct PhotoSettleSteps {
  std::function<bool()> prepare;
  std::function<PhotoSettleRequest()> request;
  std::function<void()> showRemainder;
  std::function<void()> focusPrepayment;
  std::function<void()> clearRemainder;
  std::function<void()> save;
};
// F5: the prepayment by the quick pay; F7: the whole receipt by it; F8: the
// settlement dialog; F12: the receipt as entered, once its prepayment is
// covered.
void settleReceiptPrepayment(QWidget& window, Database& db, PhotoSettlement& settlement, const PhotoSettleSteps& steps);
void settleReceiptInFull(QWidget& window, Database& db, PhotoSettlement& settlement, const PhotoSettleSteps& steps);
void settleReceiptAdvanced(QWidget& window, Database& db, PhotoSettlement& settlement, const PhotoSettleSteps& steps);
void saveReceiptAsEntered(QWidget& window, const PhotoSettlement& settlement, const PhotoSettleSteps& steps);

// The keys a receipt window takes before the program-wide shortcuts of the
// same keys, also from fields that take every key (the amounts).
class ReceiptWindowKeys {
 public:
  void add(int key, std::function<void()> work) { keys_.insert(key, std::move(work)); }
  // A press of one of the keys runs it (not again on auto-repeat); true when
  // the key is one of them.
  bool run(QWidget& window, QKeyEvent* key) const;
  // For the window's event(): the shortcut override and the press of one of
  // the keys are taken.
  bool take(QWidget& window, QEvent* event) const;

 private:
  QHash<int, std::function<void()>> keys_;
};

// The print of a receipt as the window holds it, at `time` (that of a
// stored receipt, or of the save just made); `balanceLines` go under the
// remainder of a service receipt.
void printPhotoReceipt(QWidget& window, PhotoFamily family, const PhotoReceipt& receipt, const QString& time,
                       const QString& balanceLines);
// The pictures of the receipt: its picture path, the picture and its
// folder, changed when the user took others; false when cancelled.
bool openPhotoPictures(QWidget& window, Database& db, QString& picturePath, QImage& picture, QString& folder);
