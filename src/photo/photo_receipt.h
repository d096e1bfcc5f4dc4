#pragma once
// The photo studio's receipts as values: the four kinds with the signs each
// gives its postings, the stored header (`afish`), the lines (`afishdet`),
// the gifts and consumables (`amasraf`) and the payment lines (cheques and
// transfers of `checkk`) a receipt window collects before its save; and the
// two small lists the receipts keep up to date, the service price list
// (`anovan`) and the customer names (`aashkhas`).

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "banking/settlement_postings.h"

class Database;

// The kind of a service receipt, as the item index of the kind box.
enum class PhotoKind : int { Sale = 0, Purchase = 1, SaleReturn = 2, PurchaseReturn = 3 };

// The signs a save gives every posting of a receipt of one kind; a delete
// applies the opposite ones.
struct PhotoKindSigns {
  PhotoKind kind;
  QString word;  // afish.KHF
  int stockSign;  // lines and gifts
  int moneySign;  // cash, non-cash, cheques, remainder, discount
  QString direction;  // karkard of its payments
  QString opposite;  // karkard of the receipt's own journal row
  int receiptSign;  // the receipt's own journal row
};

// The four kinds in the order of the kind box.
const std::array<PhotoKindSigns, 4>& photoKindTable();
const PhotoKindSigns& photoKindSigns(PhotoKind kind);
// The kind a stored word names; none for a word of no kind.
std::optional<PhotoKind> photoKindOfWord(const QString& word);

// One row of `afish`.
struct PhotoReceiptHeader {
  qint64 fid = 0;
  QString fnum;
  QString tarikhv;  // receipt date
  QString saatv;  // time of the first save
  QString shakhs;
  QString khf;  // kind word
  QString tarikht;  // delivery date, the empty mask when none
  QString saatt;
  double ghymatkol = 0;
  double pish = 0;  // prepayment; no part of the remainder
  double naghd = 0;
  double gn = 0;
  double cheque = 0;  // c_heck: the payment lines' total
  double takhfif = 0;
  QString makan;
  QString pic;
  QString tozihat;
  QString perother;  // "قبض" or "پرسنلی"
  QString tanjam;
  QString sanjam;
  QString telMob;
  QString archiveNo;
  std::optional<qint64> invIden;
  std::optional<int> taxStatus;
  int billType = 0;

  // What is left to pay: the total less cash, non-cash, discount and the
  // payment lines.
  double remainder() const { return ghymatkol - naghd - gn - takhfif - cheque; }
  bool operator==(const PhotoReceiptHeader&) const = default;
  // The moment its postings carry, the one the fiscal-year guard is asked
  // for: its date and the time of its first save, or the date alone when
  // that is no time.
  QString moment() const;
};

// One line of a receipt as its window holds it.
struct PhotoReceiptLine {
  qint64 kalaid = 0;
  QString kala;
  double tedad = 0;
  QString vahed;
  double joz = 1;  // parts per chosen unit
  double ghymat = 0;  // typed unit price, VAT included when the article says so
  QString bw;  // type of the service
  QString andazeh;  // size
  double ghymat1 = 0;  // cost
  double vatPercent = 0;
  int vatIncluded = 0;
  double vatVal = 0;  // VAT of the whole line
  QString gooroh;  // the article's group

  double total() const { return ghymat * tedad + vatVal; }
  bool operator==(const PhotoReceiptLine&) const = default;
};

// One gift or consumable of a receipt, or a movement of the consumables
// register (`fid` 0 there).
struct PhotoGiftLine {
  qint64 kalaid = 0;
  QString kala;
  double tedad = 0;  // as entered; stored with the sign of the kind
  QString vahed;
  double joz = 1;
  double ghymat = 0;  // unit value
  QString sharh;
  QString tarikh;
  QString gooroh;

  double total() const { return tedad * ghymat; }
  bool operator==(const PhotoGiftLine&) const = default;
};

// One payment line: a cheque ("c") or a card payment or transfer ("h").
struct PhotoPaymentLine {
  QString sanadnum;  // cheque or transfer number
  QString bank;
  QString tarikh;
  double mablagh = 0;
  QChar type = QLatin1Char('c');
  QString sharh;
  QString shhesab;  // account number
  // A paid transfer: the code of the business's bank account the money left,
  // none when it left the cash box. Its `checkk` row keeps the place in
  // `bankhesab` (photoTransferSource), and the delete gives the money back
  // there.
  std::optional<qint64> paidFromBank;

  bool operator==(const PhotoPaymentLine&) const = default;
};

// A whole receipt as a window collects it.
struct PhotoReceipt {
  PhotoReceiptHeader header;
  QList<PhotoReceiptLine> lines;
  QList<PhotoGiftLine> gifts;
  QList<PhotoPaymentLine> payments;

  double linesTotal() const;
  double giftsTotal() const;
  double paymentsTotal() const;
  bool operator==(const PhotoReceipt&) const = default;
};

// `checkk.bankhesab` of a paid transfer of a receipt: "صندوق" for the cash
// box, else the paying bank account's code. Nothing (an empty value, as an
// older program left it) is the cash box (transferBankCode reads it back).
QString photoTransferSource(const std::optional<qint64>& paidFromBank);
// How receipt `fid` posts its cheques and transfers, at `dateTime`: its
// cheque rows keep the receipt in `kfakcode`, a paid transfer leaves the bank
// account chosen by code or the cash box, and the day book names each
// "بانک " or "حواله " + bank + " تاریخ " + date + " شماره " + number.
SettlementDocument photoPaymentPosting(qint64 fid, const PhotoKindSigns& signs, const PostingMoment& dateTime,
                                       const QString& user);

// The stored header of a receipt, none when the row is gone. On PostgreSQL
// `forUpdate` locks it for the caller's transaction.
std::optional<PhotoReceiptHeader> readPhotoReceiptHeader(Database& db, qint64 fid, bool forUpdate = false);

// The price list's last price of a service by type and size, per first unit,
// stored by one statement: the sale side (`ghymat`) for sale and sales return,
// the purchase side (`ghk`) for purchase and purchase return. A new row gets 0
// for the other side. Runs inside the caller's transaction; a price its
// column cannot hold is refused (ValueBeyondColumn) naming `service`.
void storeServicePrice(Database& db, qint64 kalaid, const QString& nov, const QString& andazeh, double unitPrice,
                       PhotoKind kind, const QString& service = QString());
// A customer name offered by the receipts' name boxes, stored once whatever
// another computer stored at the same moment (in a transaction of its own
// outside one).
void storeCustomerName(Database& db, const QString& name);
