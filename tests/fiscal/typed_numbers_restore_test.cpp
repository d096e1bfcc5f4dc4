// A document's number typed by hand at its box's width: the invoice box
// takes 15 digits, the receipt box 30 characters, the construction
// document's box 15 digits. A number whose next one would not fit the
// counter's column or the documents' number column is refused at its box in
// Persian, naming the kind and the highest number it can take, and nothing
// is written; a number just inside the limit is taken. The books' own backup
// then comes back on every road (the whole file or the server's dump, the
// container, and the start that makes a missing counter row): every counter
// stands at the typed number, and the next sale, receipts and land deal are
// saved with the last numbers their columns hold. After them each counter
// has reached its end, which the next save tells naming the kind and what to
// do, with the books as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "books/key_counter_texts.h"
#include "books/keys.h"
#include "books/main_database.h"
#include "books/stored_words.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/saved_documents.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_save.h"
#include "invoicing/invoice_store.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement.h"
#include "invoicing/stored_invoice.h"
#include "photo/receipt_counters.h"
#include "photo/service_receipt_save.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

// A namespace of its own: the folder's tests are compiled together.
namespace typed_numbers_restore {

// The widths of the boxes: the invoice's and the construction document's
// number 15 digits, the receipt's 30 characters.
const QString kInvoiceBoxFull = QString(15, QLatin1Char('9'));
const QString kReceiptBoxFull = QString(30, QLatin1Char('9'));
// The highest numbers a user may type: the next one still fits.
const QString kHighestInvoice = QStringLiteral("999999999999998");
const QString kHighestReceipt = QString(29, QLatin1Char('9')) + QLatin1Char('8');
const QString kHighestDeal = QStringLiteral("2147483646");

// How the books go to a file and come back, or are opened by the program's
// start after they lost their counter rows.
enum class Road { WholeFile, Container, Start };

class TypedNumbersRestoreTest : public SavedDocumentsTest {
 protected:
  // The books through `road`; what the user was shown.
  QStringList bringBack(Road road, const QString& name) {
    ScriptedMessages m;
    switch (road) {
      case Road::WholeFile: {
        const QString path = writeWholeFile(name);
        makeDatabaseBackup(db())->loadFrom(path);
        break;
      }
      case Road::Container: {
        const QString path = writeContainer(name);
        runContainerRestore(db(), path, QDir(fresh().dir()).filePath(name + QStringLiteral("-safety.smz")));
        break;
      }
      case Road::Start: {
        // Books that lost their counter rows, as an earlier version's may
        // have: the start makes them at the documents' highest numbers.
        db().exec(planted, QStringLiteral("DELETE FROM WFakNums"));
        db().exec(planted, QStringLiteral("DELETE FROM anums"));
        db().exec(planted, QStringLiteral("DELETE FROM unos"));
        std::unique_ptr<Database> started = openMainDatabase(fresh().info());
        EXPECT_TRUE(started);
        break;
      }
    }
    return m.shown();
  }

  // Types the numbers just inside their limits and saves a document with
  // each; then the books go through `road` and the next documents take the
  // last numbers their columns hold; after them every counter has reached
  // its end and says so.
  void typedNumbersComeBackBy(Road road, const QString& name) {
    ScriptedMessages m;
    ASSERT_TRUE(sale());
    ASSERT_TRUE(storeTypedInvoiceNumber(db(), InvoiceKind::Sale, QStringLiteral("2"), kHighestInvoice));
    EXPECT_EQ(sale(kHighestInvoice), kHighestInvoice.toLongLong()) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(serviceReceipt(kHighestReceipt), kHighestReceipt) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(personnelReceipt(kHighestReceipt), kHighestReceipt) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(landDeal(kHighestDeal), kHighestDeal.toLongLong()) << lastShown_.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(bringBack(road, name), QStringList());
    m.clear();
    EXPECT_EQ(sale(), 999'999'999'999'999LL) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(serviceReceipt(), kReceiptBoxFull) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(personnelReceipt(), kReceiptBoxFull) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(landDeal(), 2147483647) << lastShown_.join(QLatin1Char('|')).toStdString();

    // Every counter has given its last number: the next save is told so,
    // naming its kind, and writes nothing.
    const QStringList before = rows();
    m.clear();
    EXPECT_EQ(sale(), std::nullopt);
    EXPECT_EQ(m.shown(), QStringList{keytext::counterAtEnd(keytext::invoiceKind(words::invoiceSale()),
                                                            QStringLiteral("999,999,999,999,999"),
                                                            keytext::invoiceRemedy())});
    m.clear();
    EXPECT_EQ(serviceReceipt(), std::nullopt);
    EXPECT_EQ(m.shown(), QStringList{keytext::counterAtEnd(keytext::serviceReceiptKind(), ltrIsolate(kReceiptBoxFull),
                                                            keytext::receiptRemedy())});
    m.clear();
    EXPECT_EQ(personnelReceipt(), std::nullopt);
    EXPECT_EQ(m.shown(), QStringList{keytext::counterAtEnd(keytext::personnelReceiptKind(),
                                                            ltrIsolate(kReceiptBoxFull), keytext::receiptRemedy())});
    EXPECT_EQ(landDeal(), std::nullopt);
    ASSERT_FALSE(lastShown_.isEmpty());
    EXPECT_TRUE(lastShown_.last().contains(keytext::counterAtEnd(
        keytext::landDealKind(), QStringLiteral("2,147,483,647"), keytext::constructionRemedy())))
        << lastShown_.last().toStdString();
    EXPECT_EQ(rows(), before);
    // A smaller number typed for each goes on.
    m.clear();
    EXPECT_EQ(sale(QStringLiteral("50")), 50);
    EXPECT_EQ(serviceReceipt(QStringLiteral("50")), QStringLiteral("50"));
    EXPECT_EQ(personnelReceipt(QStringLiteral("50")), QStringLiteral("50"));
    EXPECT_EQ(landDeal(QStringLiteral("50")), 50) << lastShown_.join(QLatin1Char('|')).toStdString();
  }

};

// A typed number at its box's width, refused at the box (the invoice's) or
// by the save that takes it (the receipt's, the deal's) in Persian, naming
// the kind and the highest number it can take; nothing written.
TEST_P(TypedNumbersRestoreTest, ANumberAtItsBoxsWidthIsRefusedNamingTheHighestItsKindTakes) {
  struct InvoiceCase {
    InvoiceKind kind;
    QString word;
  };
  const InvoiceCase invoices[] = {{InvoiceKind::Purchase, words::invoicePurchase()},
                                  {InvoiceKind::Sale, words::invoiceSale()},
                                  {InvoiceKind::SalesReturn, words::invoiceSalesReturn()},
                                  {InvoiceKind::PurchaseReturn, words::invoicePurchaseReturn()}};
  const QStringList before = rows();
  for (const InvoiceCase& c : invoices) {
    SCOPED_TRACE(c.word.toStdString());
    ScriptedMessages m;
    EXPECT_FALSE(storeTypedInvoiceNumber(db(), c.kind, QStringLiteral("1"), kInvoiceBoxFull));
    EXPECT_EQ(m.shown(), QStringList{keytext::typedNumberPastLimit(keytext::invoiceKind(c.word),
                                                                    QStringLiteral("999,999,999,999,999"),
                                                                    QStringLiteral("999,999,999,999,998"))});
    // Nor does a save take it when it was typed.
    m.clear();
    if (c.kind == InvoiceKind::Sale) {
      EXPECT_EQ(sale(kInvoiceBoxFull), std::nullopt);
      EXPECT_TRUE(m.wasShown(QStringLiteral("999,999,999,999,998")));
    }
  }
  struct ReceiptCase {
    const char* name;
    QString typed;
    QString highest;
  };
  const ReceiptCase receipts[] = {
      {"thirty nines", kReceiptBoxFull, kHighestReceipt},
      {"letters and nines", QStringLiteral("R-") + QString(28, QLatin1Char('9')),
       QStringLiteral("R-") + QString(27, QLatin1Char('9')) + QLatin1Char('8')},
  };
  for (const ReceiptCase& c : receipts) {
    SCOPED_TRACE(c.name);
    ScriptedMessages m;
    EXPECT_EQ(serviceReceipt(c.typed), std::nullopt);
    EXPECT_EQ(m.shown(), QStringList{keytext::typedNumberPastLimit(keytext::serviceReceiptKind(), ltrIsolate(c.typed),
                                                                    ltrIsolate(c.highest))});
    m.clear();
    EXPECT_EQ(personnelReceipt(c.typed), std::nullopt);
    EXPECT_EQ(m.shown(), QStringList{keytext::typedNumberPastLimit(keytext::personnelReceiptKind(),
                                                                    ltrIsolate(c.typed), ltrIsolate(c.highest))});
  }
  for (const QString& typed : {kInvoiceBoxFull, QStringLiteral("2147483647")}) {
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(landDeal(typed), std::nullopt);
    ASSERT_FALSE(lastShown_.isEmpty());
    EXPECT_TRUE(lastShown_.last().contains(keytext::typedNumberPastLimit(
        keytext::landDealKind(), formatAmount(typed.toDouble()), QStringLiteral("2,147,483,646"))))
        << lastShown_.last().toStdString();
  }
  EXPECT_EQ(rows(), before);
}

// A number typed over a stored document's by its change is held to the same
// rule; the stored number itself goes on unjudged.
TEST_P(TypedNumbersRestoreTest, ANumberTypedOverAStoredDocumentsIsHeldToTheSameRule) {
  ScriptedMessages m;
  ASSERT_TRUE(sale());
  const qint64 fakcode = db().scalar(QStringLiteral("SELECT max(fakcode) FROM faktor01")).toLongLong();
  const auto stored = loadStoredInvoice(db(), fakcode, QStringLiteral("ریال"));
  ASSERT_TRUE(stored.has_value());
  const auto changeTo = [&](const QString& number) {
    InvoiceToSave change;
    change.request = save::request(InvoiceKind::Sale, words::personDefault(), QStringLiteral("0"),
                                   {save::row(db(), tea_, 1, 1500)});
    change.request.date = kBoundsDay;
    change.request.newInvoice = false;
    change.request.number = number;
    change.request.choices.fakCode = QString::number(
        db().scalar(QStringLiteral("SELECT max(fakcode) FROM faktor01")).toLongLong());
    change.request.choices.invIden = stored->header.invIden.toString();
    change.request.choices.taxStatus = stored->header.taxStatus;
    Settlement cash(SettlementDirection::Received);
    cash.setAmountLine(QLatin1Char('n'), QString::number(change.request.total, 'f', 0));
    return saveInvoice(ctx(), change, cash, QStringLiteral("فروش"));
  };
  const QStringList before = rows();
  m.clear();
  EXPECT_EQ(changeTo(kInvoiceBoxFull), std::nullopt);
  EXPECT_EQ(m.shown(), QStringList{keytext::typedNumberPastLimit(keytext::invoiceKind(words::invoiceSale()),
                                                                  QStringLiteral("999,999,999,999,999"),
                                                                  QStringLiteral("999,999,999,999,998"))});
  EXPECT_EQ(rows(), before);
  m.clear();
  const auto kept = changeTo(QString::number(stored->header.number));
  ASSERT_TRUE(kept.has_value()) << m.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(kept->number, stored->header.number);

  const auto service = serviceReceipt();
  ASSERT_TRUE(service.has_value());
  PhotoReceiptToSave change = receipt(print_, 5'000, shownNumber(ReceiptCounters::serviceCounter()), kReceiptBoxFull);
  change.changeOf = db().scalar(QStringLiteral("SELECT max(FID) FROM AFish")).toLongLong();
  const QStringList beforeReceipt = rows();
  m.clear();
  EXPECT_EQ(saveServiceReceipt(ctx(), change, QStringLiteral("قبض")), std::nullopt);
  EXPECT_EQ(m.shown(), QStringList{keytext::typedNumberPastLimit(keytext::serviceReceiptKind(),
                                                                  ltrIsolate(kReceiptBoxFull),
                                                                  ltrIsolate(kHighestReceipt))});
  EXPECT_EQ(rows(), beforeReceipt);
  change.receipt.header.fnum = *service;
  EXPECT_TRUE(saveServiceReceipt(ctx(), change, QStringLiteral("قبض")).has_value())
      << m.shown().join(QLatin1Char('|')).toStdString();
}

TEST_P(TypedNumbersRestoreTest, NumbersJustInsideTheLimitComeBackWithTheWholeFile) {
  typedNumbersComeBackBy(Road::WholeFile, QStringLiteral("whole"));
}

TEST_P(TypedNumbersRestoreTest, NumbersJustInsideTheLimitComeBackWithTheContainer) {
  typedNumbersComeBackBy(Road::Container, QStringLiteral("container"));
}

TEST_P(TypedNumbersRestoreTest, NumbersJustInsideTheLimitComeBackWhenTheStartMakesTheCounters) {
  typedNumbersComeBackBy(Road::Start, QStringLiteral("start"));
}

INSTANTIATE_ENGINES(TypedNumbersRestoreTest);

}  // namespace typed_numbers_restore
