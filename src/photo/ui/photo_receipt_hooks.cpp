/*
 * Links a receipt window to its settlement dialogs, its print and its pictures. The lower
 * settlement functions pack the window's values into a request, run a dialog and write the
 * settlement back only for outcomes that change it. The upper ones drive a whole key press through
 * PhotoSettleSteps: prepare() first, then request(), then the remainder and the save as the
 * outcome demands. ReceiptWindowKeys maps key combinations to such work and is fed from the
 * window's event handling.
 */
#include "photo/ui/photo_receipt_hooks.h"

#include <QKeyEvent>
#include <QWidget>

#include "foundation/messages.h"
#include "foundation/ui/guarded_slot.h"
#include "photo/receipt_pictures.h"
#include "photo/receipt_prints.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_print.h"
#include "photo/ui/receipt_settlement_dialog.h"
#include "photo/ui/receipt_window_texts.h"

namespace {

// The request's `sharh` is not passed on; only the settlement dialog takes it.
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
  // Cancelled and FocusPrepayment return before the assignment, so the caller's settlement stays
  // as it was. NotCovered takes the new settlement over too, although nothing is saved then.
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
  // Reached only by a value outside the enumerators; it counts as cancelled, so nothing is saved.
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
  // An empty optional is a cancelled dialog; the settlement is overwritten only after that test.
  const std::optional<PhotoSettlement> settled = askPhotoSettlement(db, r, &window);
  if (!settled) return false;
  settlement = *settled;
  return true;
}

void settleReceiptPrepayment(QWidget& window, Database& db, PhotoSettlement& settlement, const PhotoSettleSteps& steps) {
  // prepare() has to come before request(): it may change the fields the request is read from, and
  // a false from it ends the key press before a dialog opens.
  if (!steps.prepare()) return;
  switch (settlePhotoReceiptPrepayment(window, db, steps.request(), settlement)) {
    case PhotoSettleOutcome::FocusPrepayment: steps.focusPrepayment(); break;
    case PhotoSettleOutcome::NotCovered: steps.showRemainder(); break;
    // The remainder is brought up to date before save() runs, so the window shows the new
    // settlement if the save does not go through.
    case PhotoSettleOutcome::Save:
      steps.showRemainder();
      steps.save();
      break;
    case PhotoSettleOutcome::Cancelled: break;
  }
}

void settleReceiptInFull(QWidget& window, Database& db, PhotoSettlement& settlement, const PhotoSettleSteps& steps) {
  if (!steps.prepare()) return;
  if (settlePhotoReceiptInFull(window, db, steps.request(), settlement) != PhotoSettleOutcome::Save) return;
  // The whole receipt is settled here, so the remainder is cleared rather than worked out again as
  // after the prepayment.
  steps.clearRemainder();
  steps.save();
}

void settleReceiptAdvanced(QWidget& window, Database& db, PhotoSettlement& settlement, const PhotoSettleSteps& steps) {
  if (!steps.prepare()) return;
  if (!settlePhotoReceiptAdvanced(window, db, steps.request(), settlement)) return;
  steps.showRemainder();
  steps.save();
}

void saveReceiptAsEntered(QWidget& window, const PhotoSettlement& settlement, const PhotoSettleSteps& steps) {
  if (!steps.prepare()) return;
  // A short amount above 0 stops the save with a message; 0 or less goes on. No dialog opens on
  // this path, so the settlement is the one already held.
  if (settlement.prepaymentShort(steps.request().prepayment) > 0) {
    inform(window.windowTitle(), receipttext::prepaymentNotCovered());
    return;
  }
  steps.save();
}

bool ReceiptWindowKeys::run(QWidget& window, QKeyEvent* key) const {
  // The lookup covers the modifiers as well: work added under plain F5 is found for F5 but not for
  // Shift+F5, which goes on to its usual receiver.
  const auto it = keys_.constFind(key->keyCombination().toCombined());
  if (it == keys_.constEnd()) return false;
  // A repeat of a held key is still reported as taken but not run, so holding F12 saves once and
  // the repeats do not reach a shortcut.
  if (!key->isAutoRepeat()) guard(guardCaption(&window), *it);
  return true;
}

bool ReceiptWindowKeys::take(QWidget& window, QEvent* event) const {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Accepting a ShortcutOverride makes Qt send the key as an ordinary press instead of firing the
  // shortcut. The override is therefore only looked up, and the work runs on the press that
  // follows; running it on both would do it twice.
  if (event->type() == QEvent::KeyPress ? !run(window, key) : !keys_.contains(key->keyCombination().toCombined()))
    return false;
  event->accept();
  return true;
}

void printPhotoReceipt(QWidget& window, PhotoFamily family, const PhotoReceipt& receipt, const QString& time,
                       const QString& balanceLines) {
  // `time` and `balanceLines` play a part in the service print only.
  if (family == PhotoFamily::Personnel)
    printPersonnelReceipt(personnelReceiptPrint(receipt), &window);
  else
    printServiceReceipt(serviceReceiptPrint(receipt, time, balanceLines), &window);
}

bool openPhotoPictures(QWidget& window, Database& db, QString& picturePath, QImage& picture, QString& folder) {
  // The dialog edits `p`, and the caller's three values are assigned together after acceptance, so
  // a cancel leaves them as they were.
  ReceiptPicture p{picturePath, picture, folder};
  if (!editReceiptPicture(db, p, &window)) return false;
  picturePath = p.path;
  picture = p.picture;
  folder = p.folder;
  return true;
}
