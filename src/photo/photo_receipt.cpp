/*
 * Holds the rules the photo receipts share: the signs of each kind, the sums over a receipt's
 * lines, how its payments are posted, and the reading of its stored header. A kind is found by its
 * index or by its stored word, and its signs then go into the settlement document that
 * photoPaymentPosting fills. The header is read into a plain value that can later be compared
 * whole with a fresh read. Two small writers keep the service prices and customer names current.
 */
#include "photo/photo_receipt.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "books/books_writer.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "photo/photo_texts.h"

const std::array<PhotoKindSigns, 4>& photoKindTable() {
  // The row order must follow the values of PhotoKind, because photoKindSigns uses the value as an
  // index. A purchase return carries the signs of a sale, and a sale return those of a purchase.
  static const std::array<PhotoKindSigns, 4> table = {{
      {PhotoKind::Sale, photowords::photoSale(), -1, 1, words::received(), words::paid(), -1},
      {PhotoKind::Purchase, photowords::photoPurchase(), 1, -1, words::paid(), words::received(), 1},
      {PhotoKind::SaleReturn, photowords::photoSaleReturn(), 1, -1, words::paid(), words::received(), 1},
      {PhotoKind::PurchaseReturn, photowords::photoPurchaseReturn(), -1, 1, words::received(), words::paid(), -1},
  }};
  return table;
}

// at() throws std::out_of_range for a number outside 0 to 3 cast to a kind, instead of reading
// past the table.
const PhotoKindSigns& photoKindSigns(PhotoKind kind) { return photoKindTable().at(static_cast<int>(kind)); }

std::optional<PhotoKind> photoKindOfWord(const QString& word) {
  for (const PhotoKindSigns& k : photoKindTable())
    if (k.word == word) return k.kind;
  return std::nullopt;
}

double PhotoReceipt::linesTotal() const {
  double sum = 0;
  // Each total includes the line's VAT: 2 at 5000 with VAT 900 add 10900. Without lines the sum is
  // 0.
  for (const PhotoReceiptLine& l : lines) sum += l.total();
  return sum;
}

double PhotoReceipt::giftsTotal() const {
  double sum = 0;
  // Uses the quantities as entered; the stock sign of the kind is not applied here.
  for (const PhotoGiftLine& g : gifts) sum += g.total();
  return sum;
}

double PhotoReceipt::paymentsTotal() const {
  double sum = 0;
  // Cheques and transfers count alike, whatever the line's type.
  for (const PhotoPaymentLine& p : payments) sum += p.mablagh;
  return sum;
}

QString PhotoReceiptHeader::moment() const { return storedRowMoment(tarikhv, saatv); }

QString photoTransferSource(const std::optional<qint64>& paidFromBank) {
  // Only an absent code means the cash box; a code of 0 would be written as "0".
  return paidFromBank ? QString::number(*paidFromBank) : words::bankhesabCashBox();
}

SettlementDocument photoPaymentPosting(qint64 fid, const PhotoKindSigns& signs, const PostingMoment& dateTime,
                                       const QString& user) {
  SettlementDocument doc(dateTime);
  doc.chequeKfakcode = fid;
  doc.person = words::personStudio();
  doc.direction = signs.direction;
  doc.sign = signs.moneySign;
  doc.amal = words::opAdd();
  doc.user = user;
  doc.paidTransfers = PaidTransferSource::BankCode;
  auto tail = [](const formcheckh& c) {
    return c.bank + phototext::dateTag() + c.tarikhcheck + phototext::numberTag() + c.shoomarehch;
  };
  // The text functions are stored in the returned document and run after this function has ended,
  // so they hold tail by value; a reference would dangle.
  doc.texts.cheque = [tail](const formcheckh& c) { return phototext::bankLead() + tail(c); };
  doc.texts.transfer = [tail](const formcheckh& c, bool) { return phototext::transferLead() + tail(c); };
  return doc;
}

std::optional<PhotoReceiptHeader> readPhotoReceiptHeader(Database& db, qint64 fid, bool forUpdate) {
  QString sql = QStringLiteral(
      "SELECT FID,FNum,tarikhv,saatv,shakhs,KHF,tarikht,saatt,ghymatkol,pish,naghd,gn,c_heck,takhfif,makan,pic,"
      "tozihat,perother,tanjam,sanjam,tel_mob,archive_no,invIden,taxStatus,billType FROM AFish WHERE FID = ?");
  if (forUpdate) sql += db.dialect().forUpdate();
  QSqlQuery q = db.query(sql, {fid});
  if (!q.next()) return std::nullopt;
  // Fields are read by position, so a new column belongs at the end of the SELECT. A null invIden
  // or taxStatus stays none, distinct from a stored 0, while a null billType becomes 0; a null
  // amount also reads as 0 and a null text as empty.
  PhotoReceiptHeader h;
  h.fid = q.value(0).toLongLong();
  h.fnum = q.value(1).toString();
  h.tarikhv = q.value(2).toString();
  h.saatv = q.value(3).toString();
  h.shakhs = q.value(4).toString();
  h.khf = q.value(5).toString();
  h.tarikht = q.value(6).toString();
  h.saatt = q.value(7).toString();
  h.ghymatkol = q.value(8).toDouble();
  h.pish = q.value(9).toDouble();
  h.naghd = q.value(10).toDouble();
  h.gn = q.value(11).toDouble();
  h.cheque = q.value(12).toDouble();
  h.takhfif = q.value(13).toDouble();
  h.makan = q.value(14).toString();
  h.pic = q.value(15).toString();
  h.tozihat = q.value(16).toString();
  h.perother = q.value(17).toString();
  h.tanjam = q.value(18).toString();
  h.sanjam = q.value(19).toString();
  h.telMob = q.value(20).toString();
  h.archiveNo = q.value(21).toString();
  if (!q.value(22).isNull()) h.invIden = q.value(22).toLongLong();
  if (!q.value(23).isNull()) h.taxStatus = q.value(23).toInt();
  h.billType = q.value(24).isNull() ? 0 : q.value(24).toInt();
  q.finish();  // the next statement finds no result pending on the connection
  return h;
}

void storeServicePrice(Database& db, qint64 kalaid, const QString& nov, const QString& andazeh, double unitPrice,
                       PhotoKind kind, const QString& service) {
  const bool saleSide = kind == PhotoKind::Sale || kind == PhotoKind::SaleReturn;
  const QString column = saleSide ? QStringLiteral("ghymat") : QStringLiteral("ghk");
  // Only the column of the kind's side is updated on an existing row: a sale at 5000 turns ghymat
  // 4000, ghk 3000 into 5000 and 3000. A new row would hold 5000 and 0.
  TableWriter::of(db).upsert(QStringLiteral("ANovAn"), QStringLiteral("kalaid,nov,andazeh,ghymat,ghk"),
                             {kalaid, nov, andazeh, saleSide ? unitPrice : 0.0, saleSide ? 0.0 : unitPrice},
                             QStringLiteral("kalaid,nov,andazeh"), column, service);
}

void storeCustomerName(Database& db, const QString& name) {
  writeBooks(db, [&](TableWriter& w) {
    // No update column is given, so a name already in the list stays as it is and raises no
    // duplicate error.
    w.upsert(QStringLiteral("AAshkhas"), QStringLiteral("esm"), {name}, QStringLiteral("esm"));
  });
}
