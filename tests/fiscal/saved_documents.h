#pragma once
// Saved books with the documents the numbering tests save through the
// program's own writers (a cash sale of tea, a service and a personnel
// receipt, a land deal), each numbered by its counter or with the number
// typed in its box, and the books written to a file on the backup's roads.

#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/deal_settlement.h"
#include "construction/doc_numbers.h"
#include "fiscal/books_round_trip.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "invoicing/invoice_save.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement.h"
#include "photo/personnel_receipt_save.h"
#include "photo/photo_defaults.h"
#include "photo/photo_texts.h"
#include "photo/receipt_counters.h"
#include "photo/service_receipt_save.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

// The studio's defaults, tea in stock, the print service and a project for
// the land deals, on the saved books.
class SavedDocumentsTest : public SavedBooksTest {
 protected:
  // The project the land deals are saved in.
  inline static const QString kProject = QStringLiteral("برج");

  void SetUp() override {
    SavedBooksTest::SetUp();
    ensurePhotoStudioDefaults(db());
    tea_ = ratioArticle(QStringLiteral("چای"), QStringLiteral("خوراکی"), 1, 1'000'000, 100);
    print_ = ratioArticle(QStringLiteral("چاپ عکس"), words::goodsServices(), 1, 0, 100);
    project_ = db().insertReturningKey(planted,
                                       QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
                                                      "VALUES ('A1', ?, ?, '', 5)"),
                                       {kProject, kBoundsDay}, QStringLiteral("ProID"));
  }

  // A cash sale of tea: numbered by its counter, or with the number typed
  // in its box (the box's "change" ticked); its number, none when refused.
  std::optional<qint64> sale(const QString& typed = QString()) {
    InvoiceToSave invoice;
    invoice.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                                    {save::row(db(), tea_, 1, 1500)});
    invoice.request.date = kBoundsDay;
    if (!typed.isEmpty()) {
      invoice.request.number = typed;
      invoice.request.manualNumber = true;
    }
    Settlement cash(SettlementDirection::Received);
    cash.setAmountLine(QLatin1Char('n'), QString::number(invoice.request.total, 'f', 0));
    const auto saved = saveInvoice(ctx(), invoice, cash, QStringLiteral("فروش"));
    if (!saved) return std::nullopt;
    return saved->number;
  }

  // A receipt with its header as the receipt windows fill it, paid in cash:
  // the window showed `shown`, and its number edit holds `typed` over it
  // (left as it showed when `typed` is empty).
  PhotoReceiptToSave receipt(qint64 code, double price, const QString& shown, const QString& typed) {
    PhotoReceiptToSave r;
    PhotoReceiptHeader& h = r.receipt.header;
    r.shownNumber = shown;
    h.fnum = typed.isEmpty() ? shown : typed;
    h.tarikhv = kBoundsDay;
    h.shakhs = QStringLiteral("مشتری");
    h.khf = photowords::photoSale();
    h.tarikht = QStringLiteral("____/__/__");
    h.tanjam = kBoundsDay;
    h.saatt = h.sanjam = QStringLiteral("  :  ");
    PhotoReceiptLine l;
    l.kalaid = code;
    l.kala = db().scalar(QStringLiteral("SELECT kala FROM anbar WHERE cod = ?"), {code}).toString();
    l.gooroh = db().scalar(QStringLiteral("SELECT gooroh FROM anbar WHERE cod = ?"), {code}).toString();
    l.tedad = 2;
    l.vahed = QStringLiteral("عدد");
    l.joz = 1;
    l.ghymat = price;
    l.bw = QStringLiteral("مات");
    l.andazeh = QStringLiteral("3*4");
    r.receipt.lines << l;
    h.ghymatkol = h.naghd = r.receipt.linesTotal();
    r.priceRule = StockPriceRule::NoChange;
    return r;
  }

  // The number the receipt window shows for the receipt counter `counter`
  // (its column in `anums`): the counter's next one.
  virtual QString shownNumber(const QString& counter) { return ReceiptCounters(db()).showNextNum(counter); }

  // A service receipt of two prints, its number typed as `receipt` takes it;
  // its number, none when refused.
  std::optional<QString> serviceReceipt(const QString& typed = QString()) {
    const auto saved = saveServiceReceipt(
        ctx(), receipt(print_, 5'000, shownNumber(ReceiptCounters::serviceCounter()), typed), QStringLiteral("قبض"));
    if (!saved) return std::nullopt;
    return saved->number;
  }

  // A personnel receipt, likewise.
  std::optional<QString> personnelReceipt(const QString& typed = QString()) {
    const auto saved = savePersonnelReceipt(
        ctx(), receipt(kPersonnelServiceCode, 4'000, shownNumber(ReceiptCounters::personnelCounter()), typed),
        QStringLiteral("قبض پرسنلي"));
    if (!saved) return std::nullopt;
    return saved->number;
  }

  // A land deal paid in cash, numbered as the project hub offers it or with
  // the number typed in its box; its number, none when refused. What the
  // save showed stays in `lastShown_`.
  std::optional<qint64> landDeal(const QString& typed = QString()) {
    LandDeal d;
    d.pid = project_;
    d.kind = words::invoicePurchase();
    d.faknum = (typed.isEmpty() ? nextDocNumber(db(), DocCounter::Land) : typed).toLongLong();
    d.esmcode = QStringLiteral("فروشنده");
    d.tarikh = kBoundsDay;
    d.price = 1'000;
    d.vahed = QStringLiteral("متر");
    d.sizew = 1;
    DealPayment cash;
    cash.naghd = 1'000;
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    const DealSaveResult saved = settleLandDeal(ctx(), LandDealSave{d, cash, kProject, false}, QStringLiteral("زمین"));
    lastShown_ = m.shown();
    if (saved.outcome != DealSaveOutcome::Saved) return std::nullopt;
    return d.faknum;
  }

  // The books written whole by the program's backup (the SQLite file or the
  // server's dump) as `name` in the test's folder; the file's path.
  QString writeWholeFile(const QString& name) {
    const auto backup = makeDatabaseBackup(db());
    const QString path = QDir(fresh().dir()).filePath(name + backup->extension());
    backup->saveTo(path);
    return path;
  }

  // The books written into a container as `name` in the test's folder; the
  // file's path.
  QString writeContainer(const QString& name) {
    const QString path = QDir(fresh().dir()).filePath(name + QStringLiteral(".smz"));
    saveContainer(db(), path, containerHeader(kBoundsDay + QStringLiteral("-09:00:00"), sessiontext::administrator()),
                  ContainerLevel::Fastest);
    return path;
  }

  qint64 tea_ = 0;
  qint64 print_ = 0;
  qint64 project_ = 0;
  QStringList lastShown_;
};
