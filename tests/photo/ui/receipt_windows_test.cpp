// The photo receipt windows from the studio's menu, typed through the focus
// widget: the service receipt's kind colour, its price from the price list by
// type and size and in the second unit, its lines and its save; the instant
// profit only of a sale; the personnel receipt's VAT, total and save.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "books/document_numbers.h"
#include "books/fiscal_year.h"
#include "books/key_counter_texts.h"
#include "books/menu_texts.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "fiscal/new_year.h"
#include "foundation/grid_utils.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "goods/goods_item.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_search_dialog.h"
#include "persons/statement.h"
#include "persons/statement_windows.h"
#include "photo/personnel_receipt_save.h"
#include "photo/photo_defaults.h"
#include "photo/photo_texts.h"
#include "photo/receipt_counters.h"
#include "photo/receipt_prefs.h"
#include "photo/service_receipt_save.h"
#include "photo/ui/personnel_receipt_window.h"
#include "photo/ui/photo_installer.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_line_models.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/receipt_settlement_dialog.h"
#include "photo/ui/receipt_window_texts.h"
#include "photo/ui/service_receipt_window.h"
#include "printing/ui/report_print.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

const QString kPhotoWindowDay = QStringLiteral("1403/02/10");

class PhotoReceiptWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    FiscalYearGuard::setClock([] { return kPhotoWindowDay; }, [] { return QStringLiteral("10:20:30"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    ASSERT_TRUE(Session::instance().setWorkingDate(kPhotoWindowDay));
    studioBefore = startupSettings().photoStudioMode;
    decimalsBefore = startupSettings().decimalsAllowed;
    startupSettings().photoStudioMode = true;
    startupSettings().decimalsAllowed = false;
    GoodsItem print;
    print.kala = QStringLiteral("چاپ آتلیه");
    print.vahed1 = QStringLiteral("عدد");
    print.vahed2 = QStringLiteral("سری");
    print.joz = 3;
    print.anbarnum = QStringLiteral("0");
    print.gooroh = words::goodsServices();
    {
      TestTransaction tx(db());
      ensurePhotoStudioDefaults(db());
      service = insertGoodsItem(db(), print).toLongLong();
      tx.commit();
    }
    db().exec(planted, QStringLiteral("INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, ghk) VALUES (?, ?, ?, 50000, 40000)"),
              {service, QStringLiteral("مات"), QStringLiteral("3*4")});
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    host = std::make_unique<TestHost>(db(), prefs.get());
    installPhoto(*host);
    host->show();
    activate(host.get());
  }
  void TearDown() override {
    closeHost(host);
    startupSettings().photoStudioMode = studioBefore;
    startupSettings().decimalsAllowed = decimalsBefore;
    // The edition's article form and the session's working date go with the
    // test, whatever runs next.
    setGoodsItemDialogMaker(nullptr);
    Session::instance().clearWorkingDate();
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    prefs.reset();
    EngineTest::TearDown();
  }

  // A receipt window opened by its key on the main window.
  template <class W>
  W* openByKey(QKeySequence key) {
    activate(host.get());
    QTest::keySequence(host.get(), key);
    W* w = host->findChild<W*>();
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    EXPECT_TRUE(waitUntil([w] { return w->isVisible(); }));
    activate(w);
    return w;
  }

  // The personnel receipt opened by F1, the customer's name typed, and its
  // number box clicked: the keyboard in the number box.
  void openPersonnelReceiptAtItsNumber(PersonnelReceiptWindow*& w) {
    w = openByKey<PersonnelReceiptWindow>(QKeySequence(Qt::Key_F1));
    ASSERT_NE(w, nullptr);
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
    typeAndEnter(QStringLiteral("آقای احمدی"));
    QTest::mouseClick(w->edtnum, Qt::LeftButton, {}, w->edtnum->rect().center());
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtnum);
  }

  // From the type box, where the focus stands, one line typed into the
  // personnel receipt (one glossy 4*6 print at 12,345), and the receipt
  // saved without its print: the one receipt of the books.
  void enterGlossyPrintAndSave(PersonnelReceiptWindow* w) {
    typeAndEnter(QStringLiteral("براق"));
    typeAndEnter(QStringLiteral("4*6"));
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
    typeAndEnter(QStringLiteral("1"));
    w->edtghymat->clear();
    focusOn(w->edtghymat);
    typeText(QStringLiteral("12345"));
    w->chkprn->setChecked(false);
    pressKey(Qt::Key_F12);
    TRY_ASSERT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
  }

  // Picks the print service in the service window's article edit.
  void pickService(ServiceReceiptWindow* w) { pickArticle(w, QStringLiteral("چاپ آتلیه")); }

  // Picks an article by name as a user types it into the article edit.
  void pickArticle(ServiceReceiptWindow* w, const QString& name) {
    focusOn(w->edtkalas);
    onNextModal([](QWidget* modal) {
      auto* picker = qobject_cast<GoodsSearchDialog*>(modal);
      ASSERT_NE(picker, nullptr);
      pressKey(Qt::Key_Return);
    });
    typeQueued(name);
    TRY_ASSERT_EQ(w->edtkalas->text(), name);
  }

  // A frame kept in stock, sold at 165,000: its count box follows the pick.
  qint64 plantFrame() {
    if (frame_ != 0) return frame_;
    GoodsItem frame;
    frame.kala = QStringLiteral("قاب 30*40");
    frame.vahed1 = QStringLiteral("عدد");
    frame.anbarnum = QStringLiteral("0");
    frame.gooroh = QStringLiteral("قاب");
    frame.tedad = 100;
    frame.ghymatf = 165000;
    TestTransaction tx(db());
    frame_ = insertGoodsItem(db(), frame).toLongLong();
    tx.commit();
    return frame_;
  }

  // A new sale with one frame added (count 2) and a second frame picked.
  ServiceReceiptWindow* saleWithASecondFramePicked() {
    plantFrame();
    ServiceReceiptWindow* w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
    if (!w) return nullptr;
    w->chkprn->setChecked(false);
    EXPECT_TRUE(waitUntil([w] { return QApplication::focusWidget() == w->edtesm; }));
    typeText(QStringLiteral("خانم کریمی"));
    pickArticle(w, QStringLiteral("قاب 30*40"));
    EXPECT_TRUE(waitUntil([w] { return QApplication::focusWidget() == w->edttedad; }));
    typeText(QStringLiteral("2"));
    focusOn(w->edtghymat);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(w->lines()->rowCount(), 1);
    EXPECT_TRUE(waitUntil([w] { return QApplication::focusWidget() == w->edtkalas; }));
    pickArticle(w, QStringLiteral("قاب 30*40"));
    EXPECT_TRUE(waitUntil([w] { return QApplication::focusWidget() == w->edttedad; }));
    return w;
  }

  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
  qint64 service = 0;
  qint64 frame_ = 0;
  bool studioBefore = false;
  bool decimalsBefore = false;
};

TEST_P(PhotoReceiptWindowTest, TheStudioMenuOpensEachKindInItsColour) {
  QMenu* studio = host->menu(menutext::studioMenu());
  for (const char* name : {"actkhadamat", "actsell", "actPhotoBuy", "actPhotoRetSell", "actPhotoRetBuy"})
    EXPECT_TRUE(studio->actions().contains(host->action(QLatin1String(name)))) << name;

  struct KindKey {
    QKeySequence key;
    int kind;
    QString colour;  // empty: no colour shown
  };
  const KindKey keys[] = {
      {QKeySequence(Qt::Key_F2), 0, QString()},
      {QKeySequence(Qt::Key_F3), 1, QStringLiteral("#ffff5b")},
      {QKeySequence(Qt::SHIFT | Qt::Key_F2), 2, QStringLiteral("#a8e3ff")},
      {QKeySequence(Qt::SHIFT | Qt::Key_F3), 3, QStringLiteral("#97da8b")},
  };
  for (const KindKey& k : keys) {
    SCOPED_TRACE(k.kind);
    ServiceReceiptWindow* w = openByKey<ServiceReceiptWindow>(k.key);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbfkh->currentIndex(), k.kind);
    EXPECT_EQ(w->shBuy->isVisible(), !k.colour.isEmpty());
    if (!k.colour.isEmpty()) {
      EXPECT_TRUE(w->shBuy->styleSheet().contains(k.colour));
    }
    EXPECT_EQ(w->edtnum->text(), QStringLiteral("1"));
    w->close();
    TRY_EXPECT_EQ(w->isVisible(), false);
  }
}

TEST_P(PhotoReceiptWindowTest, AServiceSaleIsTypedPricedByTypeAndSizeAndSaved) {
  ScriptedMessages msgs;
  ServiceReceiptWindow* w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
  typeAndEnter(QStringLiteral("خانم رضایی"));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->edtMobNO);
  typeText(QStringLiteral("09121234567"));

  pickService(w);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbtype);
  typeAndEnter(QStringLiteral("مات"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbsize);
  typeAndEnter(QStringLiteral("3*4"));
  // The price list's price of the pair.
  TRY_EXPECT_EQ(w->edtghymat->value(), 50000.0);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  typeAndEnter(QStringLiteral("2"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbvahed);
  // The second unit: three prints at the pair's price each; 700 for it is 233
  // for one print without decimals.
  pressKey(Qt::Key_Down);
  TRY_EXPECT_EQ(w->edtghymat->value(), 150000.0);
  w->edtghymat->setValue(700);
  pressKey(Qt::Key_Up);
  TRY_EXPECT_EQ(w->edtghymat->value(), 233.0);
  w->edtghymat->setValue(50000);
  focusOn(w->edtghymat);
  pressKey(Qt::Key_Return);
  ASSERT_EQ(w->lines()->rowCount(), 1);
  EXPECT_EQ(w->lines()->lines()[0].tedad, 2);
  EXPECT_EQ(w->edtkol->value(), 100000.0);
  EXPECT_EQ(w->edtmondeh->value(), 100000.0);

  // Instant profit of a sale: the service has no cost.
  msgs.clear();
  pressButton(w->BitBtn11);
  EXPECT_TRUE(msgs.wasShown(receipttext::profitLines() + QStringLiteral("100,000"))) << msgs.last().toStdString();

  w->chkprn->setChecked(false);
  focusOn(w->edtpish);
  pressKey(Qt::Key_F12);
  TRY_EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
  EXPECT_EQ(db().scalar("SELECT FNum FROM AFish").toString(), QStringLiteral("1"));
  EXPECT_EQ(db().scalar("SELECT tel_mob FROM AFish").toString(), QStringLiteral("09121234567"));
  EXPECT_EQ(db().scalar("SELECT shakhs FROM AFish").toString(), QStringLiteral("خانم رضایی"));
  EXPECT_EQ(db().scalar("SELECT ghymatkol FROM AFish").toDouble(), 100000);
  // A new receipt is ready in place with the next number.
  TRY_EXPECT_EQ(w->edtnum->text(), QStringLiteral("2"));
  EXPECT_EQ(w->lines()->rowCount(), 0);
  EXPECT_TRUE(w->isVisible());
  w->close();
}

TEST_P(PhotoReceiptWindowTest, AnUncoveredPrepaymentRefusesTheSaveAsEntered) {
  ScriptedMessages msgs;
  ServiceReceiptWindow* w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
  typeText(QStringLiteral("رهگذر"));
  pickService(w);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbtype);
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  typeAndEnter(QStringLiteral("1"));
  focusOn(w->edtghymat);
  typeAndEnter(QStringLiteral("9000"));
  ASSERT_EQ(w->lines()->rowCount(), 1);
  pressKey(Qt::Key_F11);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtpish);
  typeText(QStringLiteral("5000"));
  EXPECT_EQ(w->edtmondeh->value(), 4000.0);  // the prepayment counts as cash
  pressKey(Qt::Key_F12);
  TRY_EXPECT_EQ(msgs.last(), receipttext::prepaymentNotCovered());
  EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 0);
  msgs.expect(receipttext::saveOnClose(), MR_NO);
  w->close();
}

TEST_P(PhotoReceiptWindowTest, InstantProfitIsOnlyForASale) {
  ScriptedMessages msgs;
  ServiceReceiptWindow* w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F3));
  ASSERT_NE(w, nullptr);
  pressButton(w->BitBtn11);
  EXPECT_EQ(msgs.last(), receipttext::profitOnlyForSale());
  w->close();
}

TEST_P(PhotoReceiptWindowTest, APersonnelReceiptShowsItsVatAndIsSaved) {
  db().exec(planted, "UPDATE anbar SET VATPercent = 9, VATIncluded = 0, ghymatf = 12345 WHERE cod = 1");
  ScriptedMessages msgs;
  PersonnelReceiptWindow* w = openByKey<PersonnelReceiptWindow>(QKeySequence(Qt::Key_F1));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->edtghymat->value(), 12345.0);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
  typeAndEnter(QStringLiteral("آقای احمدی"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtMobNO);
  focusOn(w->cmbtype);
  typeAndEnter(QStringLiteral("براق"));
  typeAndEnter(QStringLiteral("4*6"));
  // No price for the pair yet: the price becomes 0; type it again.
  TRY_EXPECT_EQ(w->edtghymat->value(), 0.0);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  typeAndEnter(QStringLiteral("1"));
  w->edtghymat->clear();
  focusOn(w->edtghymat);
  typeText(QStringLiteral("12345"));
  TRY_EXPECT_EQ(w->edtVAT->value(), 1100.0);
  EXPECT_EQ(w->edtkol->value(), 13400.0);
  EXPECT_EQ(w->edtmondeh->value(), 13400.0);
  w->chkprn->setChecked(false);
  pressKey(Qt::Key_F12);
  TRY_EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
  EXPECT_EQ(db().scalar("SELECT perother FROM AFish").toString(), words::receiptPersonnel());
  EXPECT_EQ(db().scalar("SELECT ghymatkol FROM AFish").toDouble(), 13400);
  EXPECT_EQ(db().scalar("SELECT VATVal FROM AFishDet").toDouble(), 1100);
  EXPECT_EQ(db().scalar("SELECT ghymat FROM ANovAn WHERE kalaid = 1 AND nov = ?", {QStringLiteral("براق")}).toDouble(),
            12345);
  EXPECT_EQ(db().scalar("SELECT ghabznum FROM anums").toString(), QStringLiteral("1"));
  // The next receipt keeps type, size and price.
  TRY_EXPECT_EQ(w->edtnum->text(), QStringLiteral("2"));
  EXPECT_EQ(w->cmbtype->currentText(), QStringLiteral("براق"));
  EXPECT_EQ(w->edtesm->currentText(), QString());
  w->close();
}

// A receipt number typed at the edit's width (30 characters) whose next one
// would not fit is refused as the edit is left, naming the highest number a
// personnel receipt can take; the focus stays in the edit and nothing is
// stored. One just inside the limit is taken by the save.
TEST_P(PhotoReceiptWindowTest, AReceiptNumberPastTheLimitIsRefusedAsItsEditIsLeft) {
  ScriptedMessages msgs;
  PersonnelReceiptWindow* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPersonnelReceiptAtItsNumber(w));
  typeText(QApplication::focusWidget(), QString(31, QLatin1Char('9')));
  EXPECT_EQ(w->edtnum->text(), QString(30, QLatin1Char('9')));
  msgs.clear();
  pressKey(QApplication::focusWidget(), Qt::Key_Tab);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->edtnum);
  EXPECT_EQ(msgs.last(), keytext::typedNumberPastLimit(keytext::personnelReceiptKind(),
                                                       ltrIsolate(QString(30, QLatin1Char('9'))),
                                                       ltrIsolate(QString(29, QLatin1Char('9')) + QLatin1Char('8'))));
  EXPECT_EQ(db().scalar("SELECT ghabznum FROM anums WHERE akey = 1").toString(), QStringLiteral("0"));
  pressKey(QApplication::focusWidget(), Qt::Key_End);
  pressKey(QApplication::focusWidget(), Qt::Key_Backspace);
  typeText(QApplication::focusWidget(), QStringLiteral("8"));
  msgs.clear();
  focusOn(w->cmbtype);
  EXPECT_EQ(msgs.shown(), QStringList());
  ASSERT_NO_FATAL_FAILURE(enterGlossyPrintAndSave(w));
  EXPECT_EQ(db().scalar("SELECT FNum FROM AFish").toString(), QString(29, QLatin1Char('9')) + QLatin1Char('8'));
  w->close();
}

// A receipt number is its digits with letters or signs in front: a blank,
// or a letter after the digits, is refused as it is typed, in Persian,
// saying what may be typed; a 0 is refused as the edit is left, the focus
// kept there. The receipt is saved under a number with letters in front,
// and the counter goes on from it.
TEST_P(PhotoReceiptWindowTest, AKeyThatMakesNoReceiptNumberIsRefusedAsItIsTyped) {
  ScriptedMessages msgs;
  PersonnelReceiptWindow* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPersonnelReceiptAtItsNumber(w));
  const DocumentCounter& receipts = documentCounter(QStringLiteral("anums"), ReceiptCounters::personnelCounter());
  const QString form = documentNumberForm(receipts);
  msgs.clear();
  typeText(QApplication::focusWidget(), QStringLiteral("1 2A"));
  EXPECT_EQ(msgs.shown(), QStringList(2, form));
  EXPECT_EQ(w->edtnum->text(), QStringLiteral("12"));

  pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  typeText(QApplication::focusWidget(), QStringLiteral("0"));
  msgs.clear();
  pressKey(QApplication::focusWidget(), Qt::Key_Tab);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->edtnum);
  EXPECT_EQ(msgs.shown(), QStringList{keytext::typedNumberMalformed(receipts.kindName, ltrIsolate(QStringLiteral("0")),
                                                                     form)});

  pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  typeText(QApplication::focusWidget(), QStringLiteral("R-12"));
  msgs.clear();
  focusOn(w->cmbtype);
  EXPECT_EQ(msgs.shown(), QStringList());
  ASSERT_NO_FATAL_FAILURE(enterGlossyPrintAndSave(w));
  EXPECT_EQ(db().scalar("SELECT FNum FROM AFish").toString(), QStringLiteral("R-12"));
  EXPECT_EQ(db().scalar("SELECT ghabznum FROM anums WHERE akey = 1").toString(), QStringLiteral("R-12"));
  w->close();
}

// A mark that shows nothing (the Persian half-space of Shift+Space, the
// direction marks a number pasted from Persian text carries, a zero-width
// space, a byte order mark) is refused in the receipt's number box as it is
// typed, before the letters, before the digits, among them or after them,
// and a number pasted with one is refused whole; each time in Persian,
// saying what may be typed. The box keeps the number without it.
TEST_P(PhotoReceiptWindowTest, AMarkThatShowsNothingIsRefusedInTheReceiptNumberAsItIsTypedOrPasted) {
  ScriptedMessages msgs;
  PersonnelReceiptWindow* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPersonnelReceiptAtItsNumber(w));
  const QString form =
      documentNumberForm(documentCounter(QStringLiteral("anums"), ReceiptCounters::personnelCounter()));
  for (const QChar mark : {QChar(0x200C), QChar(0x200F), QChar(0x200E), QChar(0x200B), QChar(0xFEFF)}) {
    for (const QString& typed : {mark + QStringLiteral("R-13"), QStringLiteral("R-") + mark + QStringLiteral("13"),
                                 QStringLiteral("1") + mark + QStringLiteral("3"), QStringLiteral("13") + mark}) {
      SCOPED_TRACE(QString::number(mark.unicode(), 16).toStdString() + " at " +
                   QString::number(typed.indexOf(mark)).toStdString());
      pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
      msgs.clear();
      typeText(QApplication::focusWidget(), typed);
      EXPECT_EQ(msgs.shown(), QStringList{form});
      EXPECT_EQ(w->edtnum->text(), QString(typed).remove(mark));
    }
    SCOPED_TRACE(QString::number(mark.unicode(), 16).toStdString() + " pasted");
    pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeText(QApplication::focusWidget(), QStringLiteral("5"));
    pressKey(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(mark + QStringLiteral("R-13"));
    msgs.clear();
    pressKey(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(msgs.shown(), QStringList{form});
    EXPECT_EQ(w->edtnum->text(), QStringLiteral("5"));
  }
  w->close();
}

// The receipt number offered is selected by a click on its box as by Tab:
// the number typed replaces it, and the receipt is saved under it.
TEST_P(PhotoReceiptWindowTest, AReceiptNumberClickedIsReplacedByTheNumberTyped) {
  ScriptedMessages msgs;
  PersonnelReceiptWindow* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(openPersonnelReceiptAtItsNumber(w));
  ASSERT_EQ(w->edtnum->text(), QStringLiteral("1"));
  typeText(QApplication::focusWidget(), QStringLiteral("77"));
  EXPECT_EQ(w->edtnum->text(), QStringLiteral("77"));
  focusOn(w->cmbtype);
  ASSERT_NO_FATAL_FAILURE(enterGlossyPrintAndSave(w));
  EXPECT_EQ(db().scalar("SELECT FNum FROM AFish").toString(), QStringLiteral("77"));
  w->close();
}

// "بازکردن پوشه تصاوير" opens the receipt's own picture folder, chosen in the
// picture dialog with no picture; without a folder it says so.
TEST_P(PhotoReceiptWindowTest, ThePictureMenuOpensTheReceiptsPictureFolder) {
  ScriptedMessages msgs;
  QList<QUrl> opened;
  overridePictureFolderOpener([&opened](const QUrl& url) { opened << url; });
  PersonnelReceiptWindow* w = openByKey<PersonnelReceiptWindow>(QKeySequence(Qt::Key_F1));
  ASSERT_NE(w, nullptr);
  QAction* openFolder = w->pictureMenu->actions().at(3);
  ASSERT_EQ(openFolder->text(), drawnCaption(QStringLiteral("بازکردن پوشه تصاوير")).text);
  openFolder->trigger();
  EXPECT_EQ(msgs.last(), phototext::noPictureOrFolder());
  EXPECT_TRUE(opened.isEmpty());

  const QString folder = dir.filePath(QStringLiteral("عروسی 1403"));
  ASSERT_TRUE(QDir().mkpath(folder));
  bool chosen = false;
  onNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<ReceiptPictureDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    focusOn(dialog->cmbmakan);
    typeText(folder);
    pressKey(Qt::Key_Return);
    chosen = true;
  });
  w->btnPictures->click();
  ASSERT_TRUE(chosen);
  msgs.clear();
  openFolder->trigger();
  EXPECT_TRUE(msgs.shown().isEmpty());
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
  overridePictureFolderOpener(nullptr);
  w->close();
}

// The personnel receipt's picture menu; both windows' date spinners, the
// orange of the field being typed in, and their grids' column layouts kept
// when they close.
TEST_P(PhotoReceiptWindowTest, ReceiptWindowsKeepTheirGridLayoutsColourTheEnteredFieldAndStepTheirDates) {
  ScriptedMessages msgs;
  const QColor entered(255, 128, 64);
  PersonnelReceiptWindow* p = openByKey<PersonnelReceiptWindow>(QKeySequence(Qt::Key_F1));
  ASSERT_NE(p, nullptr);
  QStringList items;
  for (QAction* a : p->pictureMenu->actions()) items << a->text();
  EXPECT_EQ(items, (QStringList{drawnCaption(QStringLiteral("نمايش اتوماتيک عکس")).text,
                                drawnCaption(QStringLiteral("نمايش عکس")).text,
                                drawnCaption(QStringLiteral("مشاهده مسير عکس")).text,
                                drawnCaption(QStringLiteral("بازکردن پوشه تصاوير")).text}));
  const bool autoShow = photoAutoShowPicture();
  EXPECT_EQ(p->mnuAutoShow->isChecked(), autoShow);
  p->mnuAutoShow->trigger();
  EXPECT_EQ(photoAutoShowPicture(), !autoShow);
  p->pictureMenu->actions().at(3)->trigger();  // no picture: said so
  EXPECT_TRUE(msgs.wasShown(phototext::noPictureOrFolder()));

  p->edttarikh->setDate(QStringLiteral("1403/05/06"));
  p->upDownGhabz->upButton()->click();
  EXPECT_EQ(p->edttarikh->text(), QStringLiteral("1403/05/07"));
  p->edttahvil->setDate(QStringLiteral("1403/05/06"));
  p->UpDownDate->downButton()->click();
  EXPECT_EQ(p->edttahvil->text(), QStringLiteral("1403/05/05"));

  focusOn(p->edtMobNO);
  TRY_EXPECT_EQ(p->edtMobNO->palette().color(QPalette::Base), entered);
  focusOn(p->edttozihat);
  TRY_EXPECT_EQ(p->edttozihat->palette().color(QPalette::Base), entered);
  EXPECT_NE(p->edtMobNO->palette().color(QPalette::Base), entered);

  p->DBGrid1->setColumnWidth(PhotoGiftsModel::Count, 91);
  p->DBGrid1->setColumnHidden(PhotoGiftsModel::Description, true);
  p->close();
  TRY_ASSERT_FALSE(p->isVisible());
  const QList<GridColumn> gifts = loadGridColumns(dataPath(QStringLiteral("GSize/masrafz_2")));
  ASSERT_EQ(gifts.size(), PhotoGiftsModel::ColumnCount);
  EXPECT_EQ(gifts.at(PhotoGiftsModel::Count).width, 91);
  EXPECT_FALSE(gifts.at(PhotoGiftsModel::Description).visible);

  ServiceReceiptWindow* s = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
  ASSERT_NE(s, nullptr);
  const QColor work(255, 255, 183);
  EXPECT_EQ(s->edttarikhanjam->palette().color(QPalette::Base), work);
  focusOn(s->edttarikhanjam);
  TRY_EXPECT_EQ(s->edttarikhanjam->palette().color(QPalette::Base), entered);
  s->edttarikhanjam->setDate(QStringLiteral("1403/05/06"));
  s->UpDownAnjam->upButton()->click();
  EXPECT_EQ(s->edttarikhanjam->text(), QStringLiteral("1403/05/07"));
  focusOn(s->edttozihat);
  TRY_EXPECT_EQ(s->edttarikhanjam->palette().color(QPalette::Base), work);
  for (QTableView* grid : {s->DBGrid2, s->DBGrid3}) EXPECT_EQ(grid->contextMenuPolicy(), Qt::CustomContextMenu);
  s->DBGrid2->setColumnWidth(PhotoLinesModel::Code, 77);
  s->close();
  TRY_ASSERT_FALSE(s->isVisible());
  const QList<GridColumn> lines = loadGridColumns(dataPath(QStringLiteral("GSize/perg2_new")));
  ASSERT_EQ(lines.size(), PhotoLinesModel::ColumnCount);
  EXPECT_EQ(lines.at(PhotoLinesModel::Code).width, 77);
  EXPECT_FALSE(lines.at(PhotoLinesModel::VatPercent).visible);
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("GSize/perotherg3_2"))));
}

TEST_P(PhotoReceiptWindowTest, ThePrintFollowsTheSaveWhenTicked) {
  overridePrinterInstalled(false);
  ScriptedMessages msgs;
  PersonnelReceiptWindow* w = openByKey<PersonnelReceiptWindow>(QKeySequence(Qt::Key_F1));
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
  typeText(QStringLiteral("آقای احمدی"));
  focusOn(w->cmbtype);
  typeAndEnter(QStringLiteral("مات"));
  typeAndEnter(QStringLiteral("3*4"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  typeText(QStringLiteral("2"));
  w->edtghymat->clear();
  focusOn(w->edtghymat);
  typeText(QStringLiteral("30000"));
  w->chkprn->setChecked(true);
  const QString printed = previewedPdfText([] { pressKey(Qt::Key_F12); }, QStringLiteral("personnel.pdf"));
  overridePrinterInstalled(std::nullopt);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
  for (const QString& part : {QStringLiteral("آقای احمدی"), QStringLiteral("60,000")})
    EXPECT_TRUE(printed.contains(part.normalized(QString::NormalizationForm_KC)))
        << part.toStdString() << "\n" << printed.toStdString();
  w->close();
}

TEST_P(PhotoReceiptWindowTest, AStatementRowOpensItsReceiptForAChange) {
  // A service sale of two prints and a personnel receipt, saved as their
  // windows save them.
  const PostingContext ctx{db(), Session::instance().currentUser(), kPhotoWindowDay};
  auto receipt = [&](const QString& kind, qint64 code, double count, double price) {
    PhotoReceiptToSave r;
    PhotoReceiptHeader& h = r.receipt.header;
    h.fnum = r.shownNumber = QStringLiteral("x");
    h.tarikhv = kPhotoWindowDay;
    h.shakhs = QStringLiteral("مشتری");
    h.khf = kind;
    h.tarikht = h.tanjam = QStringLiteral("____/__/__");
    h.saatt = h.sanjam = QStringLiteral("  :  ");
    PhotoReceiptLine l;
    l.kalaid = code;
    l.tedad = count;
    l.ghymat = price;
    l.bw = QStringLiteral("مات");
    l.andazeh = QStringLiteral("3*4");
    r.receipt.lines = {l};
    h.ghymatkol = count * price;
    h.pish = 0;
    return r;
  };
  ScriptedMessages msgs;
  const std::optional<SavedPhotoReceipt> sale =
      saveServiceReceipt(ctx, receipt(photowords::photoSale(), service, 2, 50000), QStringLiteral("قبض"));
  const std::optional<SavedPhotoReceipt> personnel =
      savePersonnelReceipt(ctx, receipt(photowords::photoSale(), 1, 1, 20000), QStringLiteral("قبض"));
  ASSERT_TRUE(sale && personnel) << msgs.last().toStdString();

  const StatementRowWindow* open = statementRowWindow(words::entryPhotoReceipt());
  ASSERT_NE(open, nullptr);
  StatementRow row;
  row.kind = words::entryPhotoReceipt();
  row.fchcode = personnel->fid;
  WindowRegistry::open(*open, StatementBook{}, row);
  auto* p = host->findChild<PersonnelReceiptWindow*>();
  ASSERT_NE(p, nullptr);
  TRY_ASSERT_TRUE(p->isVisible());
  EXPECT_EQ(p->edtnum->text(), personnel->number);
  EXPECT_EQ(p->edttedad->value(), 1.0);
  EXPECT_EQ(p->edtghymat->value(), 20000.0);
  EXPECT_EQ(p->edtkol->value(), 20000.0);
  p->close();

  row.fchcode = sale->fid;
  WindowRegistry::open(*open, StatementBook{}, row);
  auto* w = host->findChild<ServiceReceiptWindow*>();
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  activate(w);
  EXPECT_FALSE(w->cmbfkh->isEnabled());
  EXPECT_FALSE(w->chkprn->isChecked());
  EXPECT_EQ(w->edtnum->text(), sale->number);
  ASSERT_EQ(w->lines()->rowCount(), 1);
  EXPECT_EQ(w->edtkol->value(), 100000.0);
  // Saved again unchanged: a new key, the same number, and the window closes.
  focusOn(w->edtpish);
  pressKey(Qt::Key_F12);
  TRY_EXPECT_EQ(w->isVisible(), false);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish WHERE FID=?", {sale->fid}).toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT FNum FROM AFish WHERE perother=?", {words::receiptGeneral()}).toString(), sale->number);
  EXPECT_EQ(db().scalar("SELECT invIden FROM AFish WHERE perother=?", {words::receiptGeneral()}).toLongLong(), sale->fid);
}

// A count typed after the next article is picked is the new line's count,
// not the last line's with the digits appended.
TEST_P(PhotoReceiptWindowTest, TheCountTypedForTheNextArticleReplacesTheLastOne) {
  ScriptedMessages msgs;
  ServiceReceiptWindow* w = saleWithASecondFramePicked();
  ASSERT_NE(w, nullptr);
  typeText(QStringLiteral("5"));
  EXPECT_EQ(w->edttedad->text(), QStringLiteral("5"));
  msgs.expect(receipttext::saveOnClose(), MR_NO);
  w->close();
}

// A line left in the entry line at a settlement key is added when it is
// whole, and the receipt is saved with it; one that lacks its count stops
// the settlement at the count box and nothing is saved.
TEST_P(PhotoReceiptWindowTest, ALineLeftInTheEntryLineGoesIntoTheReceiptAtEverySettlementKey) {
  struct Road {
    int key;
    double cash;  // what the settlement pays in cash
  };
  for (const Road road : {Road{Qt::Key_F12, 0}, Road{Qt::Key_F7, 495000}}) {
    SCOPED_TRACE(road.key);
    ScriptedMessages msgs;
    db().exec(planted, "DELETE FROM AFishDet");
    db().exec(planted, "DELETE FROM AFish");
    ServiceReceiptWindow* w = saleWithASecondFramePicked();
    ASSERT_NE(w, nullptr);
    // No count typed for the second frame: stopped there, before any
    // settlement dialog.
    {
      ModalWatcher noSettlement([](QWidget* modal) {
        ADD_FAILURE() << "a settlement dialog opened";
        modal->close();
      });
      pressKey(road.key);
      EXPECT_EQ(noSettlement.seen(), 0);
    }
    EXPECT_EQ(msgs.last(), receipttext::entryCountMissing(QStringLiteral("قاب 30*40")));
    TRY_EXPECT_EQ(QApplication::focusWidget(), w->edttedad);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 0);
    EXPECT_EQ(w->lines()->rowCount(), 1);

    typeText(QStringLiteral("1"));
    if (road.key == Qt::Key_F7)
      onNextModal([](QWidget* modal) {
        auto* pay = qobject_cast<PhotoQuickPayDialog*>(modal);
        ASSERT_NE(pay, nullptr);
        pay->cmbPayKind->setCurrentIndex(0);
        pressButton(pay->btnOK);
      });
    pressKey(road.key);
    TRY_ASSERT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT ghymatkol FROM AFish").toDouble(), 495000);
    EXPECT_EQ(db().scalar("SELECT naghd FROM AFish").toDouble(), road.cash);
    EXPECT_EQ(db().scalar("SELECT sum(tedad) FROM AFishDet").toDouble(), 3);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM AFishDet").toInt(), 2);
    // The next receipt starts empty: nothing is left to take or to ask about.
    TRY_EXPECT_EQ(w->lines()->rowCount(), 0);
    w->close();
    TRY_EXPECT_EQ(w->isVisible(), false);
  }
}

// Esc on a receipt that holds a typed line or lines asks first, Enter going
// back to it; an empty one closes at once; Yes settles it and then closes.
TEST_P(PhotoReceiptWindowTest, EscapeOnAReceiptWithItsWorkAsksFirst) {
  ScriptedMessages msgs;
  plantFrame();
  ServiceReceiptWindow* w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
  ASSERT_NE(w, nullptr);
  w->chkprn->setChecked(false);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
  typeText(QStringLiteral("آقای نادری"));
  pickArticle(w, QStringLiteral("قاب 30*40"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  typeText(QStringLiteral("3"));
  // Only the typed line: asked, and Cancel keeps it.
  msgs.expect(receipttext::saveOnClose(), MR_CANCEL);
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(msgs.last(), receipttext::saveOnClose());
  EXPECT_EQ(msgs.lastDefaultButton(), MB_CANCEL);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->edttedad->text(), QStringLiteral("3"));

  focusOn(w->edtghymat);
  pressKey(Qt::Key_Return);
  ASSERT_EQ(w->lines()->rowCount(), 1);
  // Lines: No drops them and the window closes.
  msgs.expect(receipttext::saveOnClose(), MR_NO);
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_EQ(w->isVisible(), false);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 0);

  // An empty receipt closes without a question.
  w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
  ASSERT_NE(w, nullptr);
  msgs.clear();
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_EQ(w->isVisible(), false);
  EXPECT_TRUE(msgs.shown().isEmpty());

  // Yes settles it in the settlement dialog; saved, the window closes.
  w = openByKey<ServiceReceiptWindow>(QKeySequence(Qt::Key_F2));
  ASSERT_NE(w, nullptr);
  w->chkprn->setChecked(false);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtesm);
  typeText(QStringLiteral("آقای نادری"));
  pickArticle(w, QStringLiteral("قاب 30*40"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  typeText(QStringLiteral("1"));
  msgs.expect(receipttext::saveOnClose(), MR_YES);
  msgs.expect(phototext::remainderNotZero(), MR_YES);
  onNextModal([](QWidget* modal) {
    auto* settle = qobject_cast<ReceiptSettlementDialog*>(modal);
    ASSERT_NE(settle, nullptr);
    pressButton(settle->btnok);
  });
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_EQ(w->isVisible(), false);
  EXPECT_EQ(db().scalar("SELECT ghymatkol FROM AFish").toDouble(), 165000);

  // The personnel receipt asks too once its count is typed.
  PersonnelReceiptWindow* p = openByKey<PersonnelReceiptWindow>(QKeySequence(Qt::Key_F1));
  ASSERT_NE(p, nullptr);
  focusOn(p->edttedad);
  typeText(QStringLiteral("4"));
  msgs.expect(receipttext::saveOnClose(), MR_CANCEL);
  pressKey(Qt::Key_Escape);
  EXPECT_TRUE(p->isVisible());
  msgs.expect(receipttext::saveOnClose(), MR_NO);
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_EQ(p->isVisible(), false);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
}

// A receipt of the year just closed is handed over in the new one: its
// delivery date and time are set and nothing else of it moves; any other
// change of it is refused with the words of a save.
TEST_P(PhotoReceiptWindowTest, AClosedYearsReceiptIsHandedOverInTheNewYear) {
  ScriptedMessages msgs;
  const PostingContext ctx{db(), Session::instance().currentUser(), kPhotoWindowDay};
  PhotoReceiptToSave r;
  PhotoReceiptHeader& h = r.receipt.header;
  h.fnum = r.shownNumber = QStringLiteral("1");
  h.tarikhv = kPhotoWindowDay;
  h.shakhs = QStringLiteral("خانم صالحی");
  h.khf = photowords::photoSale();
  h.tarikht = h.tanjam = emptyDateMask();
  h.saatt = h.sanjam = QStringLiteral(":");
  PhotoReceiptLine l;
  l.kalaid = service;
  l.tedad = 2;
  l.ghymat = 50000;
  l.vahed = QStringLiteral("عدد");
  l.bw = QStringLiteral("مات");
  l.andazeh = QStringLiteral("3*4");
  r.receipt.lines = {l};
  h.ghymatkol = 100000;
  h.naghd = 40000;
  const std::optional<SavedPhotoReceipt> saved = saveServiceReceipt(ctx, r, QStringLiteral("قبض"));
  ASSERT_TRUE(saved) << msgs.last().toStdString();
  // After Nowruz: the year switched, and the customer picks the prints up.
  switchFiscalYear(db(), QStringLiteral("1404"), QStringLiteral("1403/02/11-00:00:00"));
  FiscalYearGuard::setClock([] { return QStringLiteral("1403/02/14"); }, [] { return QStringLiteral("11:00:00"); });
  // Every row of the tables a receipt's figures live in.
  auto books = [this] {
    QString all;
    for (const char* table : {"AFishDet", "sandoogh", "asandooghs", "ANovAn", "anbar", "ashkhas", "mashkhas",
                              "hazineh"}) {
      all += QLatin1String(table) + QLatin1Char('\n');
      QSqlQuery q = db().query(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" ORDER BY 1"));
      while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c) all += q.value(c).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
      }
    }
    return all;
  };
  const QString before = books();
  auto open = [&] {
    loadPhotoReceipt(db(), host.get(), saved->fid);
    auto* w = host->findChild<ServiceReceiptWindow*>();
    EXPECT_NE(w, nullptr);
    if (w) {
      EXPECT_TRUE(waitUntil([w] { return w->isVisible(); }));
      activate(w);
    }
    return w;
  };

  ServiceReceiptWindow* w = open();
  ASSERT_NE(w, nullptr);
  focusOn(w->edttahvil);
  typeText(QStringLiteral("14030214"));
  focusOn(w->edtsaatt);
  typeText(QStringLiteral("1130"));
  pressKey(Qt::Key_F12);
  TRY_EXPECT_EQ(w->isVisible(), false);
  EXPECT_FALSE(msgs.wasShown(QStringLiteral("امکان حذف"))) << msgs.last().toStdString();
  EXPECT_EQ(db().scalar("SELECT tarikht FROM AFish WHERE FID = ?", {saved->fid}).toString(), QStringLiteral("1403/02/14"));
  EXPECT_EQ(db().scalar("SELECT saatt FROM AFish WHERE FID = ?", {saved->fid}).toString(), QStringLiteral("11:30"));
  EXPECT_EQ(db().scalar("SELECT count(*) FROM AFish").toInt(), 1);
  EXPECT_EQ(db().scalar("SELECT naghd FROM AFish WHERE FID = ?", {saved->fid}).toDouble(), 40000);
  EXPECT_EQ(books(), before);

  // Another change of it (the notes, a count) is a save refused.
  w = open();
  ASSERT_NE(w, nullptr);
  focusOn(w->edttozihat);
  typeText(QStringLiteral("دو قطعه دیگر"));
  pressKey(Qt::Key_F12);
  EXPECT_EQ(msgs.last(), phototext::closedYearChangeRefused());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(db().scalar("SELECT tozihat FROM AFish WHERE FID = ?", {saved->fid}).toString(), QString());
  EXPECT_EQ(books(), before);
  msgs.expect(receipttext::saveOnClose(), MR_NO);
  w->close();
  TRY_EXPECT_EQ(w->isVisible(), false);
}

INSTANTIATE_ENGINES(PhotoReceiptWindowTest);

}  // namespace
