/*
 * Plants rows by plain SQL so that a report test controls each date, price and VAT figure it later
 * expects back. addReportReceipt inserts one header, takes its key and hangs the lines on it,
 * while the other two methods add single rows tied to no receipt. The statements go straight to
 * the tables, so sums that belong together are not worked out here.
 */
#pragma once
// Photo receipts written straight into their tables for the reports that
// read them: a header and its lines, an expense or income row, a
// consumables movement.

#include <QString>
#include <QVariantList>

#include "photo/photo_texts.h"
#include "photo_save_fixture.h"
#include "support/test_transactions.h"

class PhotoReportTest : public PhotoSaveTest {
 protected:
  struct ReportLine {
    // The defaults let a test write a line as a short braced list: {goods, 1, 100, 150} has no
    // type or size, no VAT and one unit per item.
    ReportLine(qint64 kalaid, double tedad, double buy, double sell, const QString& bw = QString(),
               const QString& size = QString(), double vat = 0, double joz = 1)
        : kalaid(kalaid), tedad(tedad), buy(buy), sell(sell), bw(bw), size(size), vat(vat), joz(joz) {}
    qint64 kalaid;
    double tedad;
    double buy;
    double sell;
    QString bw;
    QString size;
    double vat;
    double joz;
  };

  // A receipt of `kind` entered on `date`, acted on and delivered on the
  // given days; gives the keys of its lines in order.
  QList<qint64> addReportReceipt(const QString& kind, const QString& date, const QList<ReportLine>& lines,
                                 const QString& action = QStringLiteral("____/__/__"),
                                 const QString& deliver = QStringLiteral("____/__/__"),
                                 const QString& family = QStringLiteral("قبض")) {
    // The braced values are evaluated from left to right, so ++receipts_ takes effect before 9000
    // + receipts_: the first receipt gets FNum 1 and invIden 9001. The header's amounts stay 0;
    // prices are in the lines alone.
    const qint64 fid = db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO AFish (FNum, tarikhv, saatv, shakhs, KHF, tarikht, saatt, ghymatkol, pish, naghd, "
                       "gn, c_heck, takhfif, makan, pic, tozihat, perother, tanjam, sanjam, tel_mob, archive_no, "
                       "invIden, taxStatus) VALUES (?, ?, '10:00:00', ?, ?, ?, '12:00', 0, 0, 0, 0, 0, 0, '', '', '', "
                       "?, ?, '11:00', '', '', ?, 0)"),
        {QString::number(++receipts_), date, saveCustomer(), kind, deliver, family, action, 9000 + receipts_},
        QStringLiteral("FID"));
    QList<qint64> keys;
    // VATVal is stored as given and is not derived from the 9 percent written beside it.
    for (const ReportLine& l : lines)
      keys << db().insertReturningKey(planted, 
          QStringLiteral("INSERT INTO AFishDet (FID, KalaID, tedad, vahed, joz, ghymat, Ghymat2, BW, Andazeh, "
                         "VATPercentL, VATIncludedL, VATVal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 9, 0, ?)"),
          {fid, l.kalaid, l.tedad, QStringLiteral("عدد"), l.joz, l.buy, l.sell, l.bw, l.size, l.vat},
          QStringLiteral("FDID"));
    return keys;
  }

  void addExpenseOrIncome(const QString& pardar, const QString& dateTime, double amount) {
    // The placeholders follow the column order, not the parameter order: amount comes before
    // dateTime, and pardar is last.
    db().exec(planted, QStringLiteral("INSERT INTO hazineh (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) VALUES (0, ?, 0, 0, ?, ?, '', 0, ?)"),
              {QStringLiteral("متفرقه"), amount, dateTime, pardar});
  }

  void addConsumable(const QString& date, qint64 kalaid, double tedad, double ghymat) {
    db().exec(planted, QStringLiteral("INSERT INTO AMasraf (Tarikh, Saat, KalaID, tedad, Vahed, joz, ghymat, sharh, FID) "
                             "VALUES (?, '10:00:00', ?, ?, 'عدد', 1, ?, '', 0)"),
              {date, kalaid, tedad, ghymat});
  }

  int receipts_ = 0;
};
