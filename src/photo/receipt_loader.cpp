/*
 * Reads one stored receipt back into the form in which it was typed: header, lines, gifts and
 * payments, with two flags about its ledger entries. The header comes first because its kind
 * decides which stored price was the typed one and which sign the gift counts carry. Without a
 * header nothing else is read and the result is empty.
 */
#include "photo/receipt_loader.h"

#include <QSqlQuery>

#include "banking/settlement_postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/row_reader.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"

namespace {

// A line as AFishDet stores it: its two prices and its VAT are turned into
// the typed ones by the receipt's kind.
struct StoredReceiptLineRow : PhotoReceiptLine {
  // These extra fields let a single readRow call fill the line and the raw values together.
  // Copying the row into a plain PhotoReceiptLine later leaves them behind.
  double first = 0;
  double second = 0;
  double storedVat = 0;
};

// A cheque or transfer of the receipt.
struct StoredReceiptPaymentRow : PhotoPaymentLine {
  QString status;
  QString kind;
  QString bankhesab;
};

}  // namespace

std::optional<StoredPhotoReceipt> loadStoredPhotoReceipt(Database& db, qint64 fid) {
  const std::optional<PhotoReceiptHeader> header = readPhotoReceiptHeader(db, fid);
  if (!header) return std::nullopt;
  StoredPhotoReceipt s;
  s.receipt.header = *header;
  // A kind word that is not recognised is treated as a sale, for the prices and for the stock sign
  // alike.
  const PhotoKind kind = photoKindOfWord(header->khf).value_or(PhotoKind::Sale);
  const int stockSign = photoKindSigns(kind).stockSign;

  {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT d.KalaID, a.kala, d.tedad, d.vahed, d.joz, d.ghymat, d.Ghymat2, d.BW, d.Andazeh, "
                       "d.VATPercentL, d.VATIncludedL, d.VATVal, a.gooroh FROM AFishDet d LEFT JOIN anbar a "
                       "ON a.cod = d.KalaID WHERE d.FID = ? ORDER BY d.FDID"),
        {fid});
    using R = StoredReceiptLineRow;
    while (q.next()) {
      StoredReceiptLineRow row;
      // The members follow the order of the SELECT's columns and must change with it. The LEFT
      // JOIN keeps a line whose goods are no longer in anbar.
      readRow(q, row, &R::kalaid, &R::kala, &R::tedad, &R::vahed, &R::joz, &R::first, &R::second, &R::bw, &R::andazeh,
              &R::vatPercent, &R::vatIncluded, &R::storedVat, &R::gooroh);
      PhotoReceiptLine l = row;
      const double first = row.first;
      const double second = row.second;
      const double storedVat = row.storedVat;
      // The typed price is the first price of a sales return and of a
      // service bought, the second of every other line.
      const bool typedFirst =
          kind == PhotoKind::SaleReturn || (kind == PhotoKind::Purchase && isNonStockGroup(l.gooroh));
      l.ghymat = typedFirst ? first : second;
      l.ghymat1 = typedFirst ? second : first;
      if (l.vatIncluded != 0) {
        // Net + its share of the stored VAT gives back the typed price.
        l.ghymat = roundTo(l.ghymat + (l.tedad == 0 ? 0 : storedVat / l.tedad), 4);
        // The other price has no stored VAT of its own, so the percentage is applied: 80 at 9
        // percent becomes 87.2.
        l.ghymat1 = roundTo(l.ghymat1 * (1 + l.vatPercent / 100), 3);
        // The VAT is now inside the price; keeping it here too would count it twice.
        l.vatVal = 0;
      } else {
        l.vatVal = storedVat;
      }
      s.receipt.lines.append(l);
    }
  }

  {
    QSqlQuery q = db.query(QStringLiteral("SELECT m.KalaID, a.kala, m.tedad, m.Vahed, m.joz, m.ghymat, m.sharh, m.Tarikh, a.gooroh "
                                "FROM AMasraf m LEFT JOIN anbar a ON a.cod = m.KalaID WHERE m.FID = ? ORDER BY m.MID"),
                 {fid});
    using G = PhotoGiftLine;
    while (q.next()) {
      PhotoGiftLine g;
      readRow(q, g, &G::kalaid, &G::kala, &G::tedad, &G::vahed, &G::joz, &G::ghymat, &G::sharh, &G::tarikh, &G::gooroh);
      // With a stock sign of 1 a stored -3 comes back as 3; with -1 the stored count stays as it
      // is.
      g.tedad *= -stockSign;  // the count as entered
      s.receipt.gifts.append(g);
    }
  }

  // Both halves of the union use this one list, so their columns line up. The code comes first for
  // ORDER BY 1 to sort the joined rows, and readRow then skips it.
  const QString paymentColumns =
      QStringLiteral("code, shoomarehch, bank, tarikh, mablaghch, status, sharh, shhesab, kind, bankhesab");
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + paymentColumns + QStringLiteral(" FROM checkk WHERE kfakcode = ? UNION ALL SELECT ") +
                     paymentColumns + QStringLiteral(" FROM bcheckk WHERE kfakcode = ? ORDER BY 1"),
                 {fid, fid});
    using P = StoredReceiptPaymentRow;
    while (q.next()) {
      StoredReceiptPaymentRow row;
      readRow(q, row, kSkipColumn, &P::sanadnum, &P::bank, &P::tarikh, &P::mablagh, &P::status, &P::sharh, &P::shhesab,
              &P::kind, &P::bankhesab);
      PhotoPaymentLine p = row;
      const bool transfer = row.status == words::chequeTransfer();
      p.type = transfer ? QLatin1Char('h') : QLatin1Char('c');
      // The paying bank is set just for a transfer whose kind is not the received word.
      if (transfer && row.kind != words::received()) p.paidFromBank = transferBankCode(row.bankhesab);
      s.receipt.payments.append(p);
    }
  }

  const QVariantList ledgerKey{words::entryPhotoReceipt(), fid};
  // bashkhas is searched only when ashkhas has no entry, so a receipt found in both does not get
  // the archived flag here.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = ? AND fchcode = ?"), ledgerKey).toInt() > 0) {
    s.personHasAccount = true;
  } else if (db.scalar(QStringLiteral("SELECT count(*) FROM bashkhas WHERE kind = ? AND fchcode = ?"), ledgerKey)
                 .toInt() > 0) {
    s.personHasAccount = true;
    s.ledgerArchived = true;
  }
  return s;
}
