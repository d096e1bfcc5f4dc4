#include "photo/receipt_loader.h"

#include <QSqlQuery>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"

std::optional<StoredPhotoReceipt> loadStoredPhotoReceipt(Database& db, qint64 fid) {
  const std::optional<PhotoReceiptHeader> header = readPhotoReceiptHeader(db, fid);
  if (!header) return std::nullopt;
  StoredPhotoReceipt s;
  s.receipt.header = *header;
  const PhotoKind kind = photoKindOfWord(header->khf).value_or(PhotoKind::Sale);
  const int stockSign = photoKindSigns(kind).stockSign;

  {
    QSqlQuery q = db.query(
        QStringLiteral("SELECT d.KalaID, a.kala, d.tedad, d.vahed, d.joz, d.ghymat, d.Ghymat2, d.BW, d.Andazeh, "
                       "d.VATPercentL, d.VATIncludedL, d.VATVal, a.gooroh FROM AFishDet d LEFT JOIN anbar a "
                       "ON a.cod = d.KalaID WHERE d.FID = ? ORDER BY d.FDID"),
        {fid});
    while (q.next()) {
      PhotoReceiptLine l;
      l.kalaid = q.value(0).toLongLong();
      l.kala = q.value(1).toString();
      l.tedad = q.value(2).toDouble();
      l.vahed = q.value(3).toString();
      l.joz = q.value(4).toDouble();
      const double first = q.value(5).toDouble();
      const double second = q.value(6).toDouble();
      l.bw = q.value(7).toString();
      l.andazeh = q.value(8).toString();
      l.vatPercent = q.value(9).toDouble();
      l.vatIncluded = q.value(10).toInt();
      const double storedVat = q.value(11).toDouble();
      l.gooroh = q.value(12).toString();
      // The typed price is the first price of a sales return and of a
      // service bought, the second of every other line.
      const bool typedFirst =
          kind == PhotoKind::SaleReturn || (kind == PhotoKind::Purchase && isNonStockGroup(l.gooroh));
      l.ghymat = typedFirst ? first : second;
      l.ghymat1 = typedFirst ? second : first;
      if (l.vatIncluded != 0) {
        // Net + its share of the stored VAT gives back the typed price.
        l.ghymat = roundTo(l.ghymat + (l.tedad == 0 ? 0 : storedVat / l.tedad), 4);
        l.ghymat1 = roundTo(l.ghymat1 * (1 + l.vatPercent / 100), 3);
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
    while (q.next()) {
      PhotoGiftLine g;
      g.kalaid = q.value(0).toLongLong();
      g.kala = q.value(1).toString();
      g.tedad = q.value(2).toDouble() * -stockSign;  // the count as entered
      g.vahed = q.value(3).toString();
      g.joz = q.value(4).toDouble();
      g.ghymat = q.value(5).toDouble();
      g.sharh = q.value(6).toString();
      g.tarikh = q.value(7).toString();
      g.gooroh = q.value(8).toString();
      s.receipt.gifts.append(g);
    }
  }

  const QString paymentColumns =
      QStringLiteral("code, shoomarehch, bank, tarikh, mablaghch, status, sharh, shhesab, kind, bankhesab");
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + paymentColumns + QStringLiteral(" FROM checkk WHERE kfakcode = ? UNION ALL SELECT ") +
                     paymentColumns + QStringLiteral(" FROM bcheckk WHERE kfakcode = ? ORDER BY 1"),
                 {fid, fid});
    while (q.next()) {
      PhotoPaymentLine p;
      p.sanadnum = q.value(1).toString();
      p.bank = q.value(2).toString();
      p.tarikh = q.value(3).toString();
      p.mablagh = q.value(4).toDouble();
      const bool transfer = q.value(5).toString() == words::chequeTransfer();
      p.type = transfer ? QLatin1Char('h') : QLatin1Char('c');
      p.sharh = q.value(6).toString();
      p.shhesab = q.value(7).toString();
      if (transfer && q.value(8).toString() != words::received()) p.paidFromBank = photoTransferBank(q.value(9).toString());
      s.receipt.payments.append(p);
    }
  }

  const QVariantList ledgerKey{words::entryPhotoReceipt(), fid};
  if (db.scalar(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = ? AND fchcode = ?"), ledgerKey).toInt() > 0) {
    s.personHasAccount = true;
  } else if (db.scalar(QStringLiteral("SELECT count(*) FROM bashkhas WHERE kind = ? AND fchcode = ?"), ledgerKey)
                 .toInt() > 0) {
    s.personHasAccount = true;
    s.ledgerArchived = true;
  }
  return s;
}
