#pragma once
// The settlement of a photo receipt as values: the payment lines with the
// cash, non-cash and discount amounts a receipt window hands its settlement
// dialogs and takes back, the rules the dialogs apply to them (the remainder,
// the prepayment that must be covered), the quick pay's choice and how it
// settles the prepayment (F5) or the whole receipt (F7), and the quick pay's
// choices remembered in `Pref_Mng`. Nothing here writes a document.

#include <QList>
#include <QString>
#include <optional>

#include "photo/photo_receipt.h"

class Database;

// What a receipt has settled so far.
struct PhotoSettlement {
  QList<PhotoPaymentLine> payments;
  double naghd = 0;  // cash
  double gn = 0;  // non-cash: settled by other means, apart from the cash box
  double takhfif = 0;  // discount

  // The sum of the payment lines of both letters (`c_heck`).
  double linesTotal() const;
  // What is left of `total`: the total less the lines, cash, non-cash and
  // discount. The prepayment is no part of it.
  double remainder(double total) const;
  // What of the prepayment the cash, the non-cash and the lines leave
  // uncovered (above 0: not covered). The discount never covers a prepayment.
  double prepaymentShort(double prepayment) const;

  bool operator==(const PhotoSettlement&) const = default;
};

// The quick pay's way of settling, as the index of its kind box.
enum class QuickPayKind : int { Cash = 0, CardTransfer = 1 };

// What the quick pay gives back.
struct QuickPayChoice {
  QuickPayKind kind = QuickPayKind::Cash;
  double discount = 0;
  // The card or transfer: the business's bank account, its name and number,
  // and the transfer's date, number and description.
  std::optional<qint64> bankCode;
  QString bankName;
  QString accountNumber;
  QString date;
  QString number;
  QString sharh;
};

// Pays `due`, when above 0, the chosen way: added to the cash, or one
// transfer line ("h") of the chosen bank. A line of a receipt that pays
// (purchase, sales return) records the bank account the money leaves.
void payQuickDue(PhotoSettlement& settlement, const QuickPayChoice& choice, double due, bool paying);

// F5 once its dialog has answered (no choice: a prepayment of 0 opens none):
// the uncovered prepayment paid the chosen way. When the prepayment is then
// covered the receipt takes the dialog's discount (0 without a dialog) and
// true comes back; else false, and the discount stays.
bool applyPrepaymentPay(PhotoSettlement& settlement, double prepayment, const std::optional<QuickPayChoice>& choice,
                        bool paying);
// F7 once its dialog has answered: the receipt takes the dialog's discount,
// then the rest of the total is paid the chosen way.
void applyFullPay(PhotoSettlement& settlement, double total, const QuickPayChoice& choice, bool paying);

// The quick pay's last choices, one set for the whole database.
struct QuickPaySettings {
  int kind = 0;  // PCPhotoPayKind
  bool showDetail = false;  // PCPhotoPayDet
  qint64 bank = -1;  // PhotoBank, -1 for none
};
QuickPaySettings readQuickPaySettings(Database& db);
// The kind always; the detail box and the bank only with a card or transfer
// (as the dialog's OK stores them).
void writeQuickPaySettings(Database& db, const QuickPaySettings& settings);
