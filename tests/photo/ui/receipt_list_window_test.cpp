// The photo receipts list from the studio's menu: its search and the upcoming
// works with their presets and current rows, the search's refusals, the
// totals and the marked remainder, the print with its title and totals, the
// delete with the right and the question, the later settlement through the
// quick pay, the title's order, the search box and opening a receipt.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/books_fixture.h"
#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "goods/goods_item.h"
#include "goods/ui/goods_item_dialog.h"
#include "photo/photo_defaults.h"
#include "photo/photo_receipt_save.h"
#include "photo/photo_texts.h"
#include "photo/receipt_list_texts.h"
#include "photo/ui/personnel_receipt_window.h"
#include "photo/ui/photo_installer.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_list_window.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/receipt_search_dialog.h"
#include "photo/ui/service_receipt_window.h"
#include "printing/print_texts.h"
#include "printing/ui/report_print.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The one day the clock, the working date and the expected dates of the tests are built on.
const QString kReceiptListDay = QStringLiteral("1403/06/15");

// Gives each test a fresh year with four known receipts and the studio's main window in front. The
// tests reach the list through the main window's keys, as a user does, and compare its rows by
// receipt id.
class ReceiptListWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    // The fixed clock and the working date below name the same day, so the dates the searches
    // propose can be written out as constants.
    FiscalYearGuard::setClock([] { return kReceiptListDay; }, [] { return QStringLiteral("10:20:30"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    ASSERT_TRUE(Session::instance().setWorkingDate(kReceiptListDay));
    // Kept for TearDown, because the startup settings are shared by the whole program and outlive
    // this test.
    studioBefore = startupSettings().photoStudioMode;
    startupSettings().photoStudioMode = true;
    // The print tests must not depend on whether the machine running them has a printer.
    overridePrinterInstalled(false);
    GoodsItem print;
    print.kala = QStringLiteral("چاپ آتلیه");
    print.vahed1 = QStringLiteral("عدد");
    print.anbarnum = QStringLiteral("0");
    print.gooroh = words::goodsServices();
    {
      TestTransaction tx(db());
      ensurePhotoStudioDefaults(db());
      // The new item's id goes into the lines of the service receipts, so it has to exist before
      // the first save below.
      service = insertGoodsItem(db(), print).toLongLong();
      tx.commit();
    }
    // Two sales coming up, a purchase and a personnel receipt of today.
    first = save(PhotoFamily::Service, photowords::photoSale(), QStringLiteral("1403/06/14"), QStringLiteral("مشتری اول"),
                 300, 200, QStringLiteral("1403/06/20"));
    // Saved after the first receipt but due before it, the 16th against the 20th, so the entry
    // order and the action order differ. It is paid in full, 150 of 150, while the first leaves
    // 300 - 200 = 100.
    soon = save(PhotoFamily::Service, photowords::photoSale(), QStringLiteral("1403/06/14"), QStringLiteral("مشتری سوم"),
                150, 150, QStringLiteral("1403/06/16"));
    // The blank date mask means no action date, which keeps this receipt out of the upcoming
    // works.
    bought = save(PhotoFamily::Service, photowords::photoPurchase(), kReceiptListDay, QStringLiteral("فروشنده کاغذ"), 500, 500,
                  QStringLiteral("____/__/__"));
    // An empty action date is turned into the same blank mask by save().
    personnel = save(PhotoFamily::Personnel, photowords::photoSale(), kReceiptListDay, QStringLiteral("مشتری دوم"), 120, 120,
                     QString());
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    // The host gets a bare pointer to the settings database, which stays owned by the fixture and
    // has to outlive the host.
    host = std::make_unique<TestHost>(db(), prefs.get());
    installPhoto(*host);
    host->show();
    activate(host.get());
  }
  // Undoes SetUp from the window inward: the host closes while its databases and the session still
  // stand, then the program-wide overrides, the session and the clock go back, and the settings
  // database is closed last.
  void TearDown() override {
    closeHost(host);
    startupSettings().photoStudioMode = studioBefore;
    overridePrinterInstalled(std::nullopt);
    // The edition's article form and the session's working date go with the
    // test, whatever runs next.
    setGoodsItemDialogMaker(nullptr);
    Session::instance().clearWorkingDate();
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    prefs.reset();
    EngineTest::TearDown();
  }

  // Saves a receipt of a single line through the photo edition's own save and returns its id. A
  // refused save fails the test's expectation and gives 0, without stopping SetUp. The date serves
  // both the header and the posting context.
  qint64 save(PhotoFamily family, const QString& kind, const QString& date, const QString& name, double total,
              double cash, const QString& action) {
    PhotoReceiptToSave r;
    PhotoReceiptHeader& h = r.receipt.header;
    h.tarikhv = date;
    h.shakhs = name;
    h.khf = kind;
    // Both action date fields get the same value, and an empty one becomes the blank mask. The
    // times below stay blank for every receipt.
    h.tarikht = h.tanjam = action.isEmpty() ? QStringLiteral("____/__/__") : action;
    h.saatt = h.sanjam = QStringLiteral("  :  ");
    h.ghymatkol = total;
    h.naghd = cash;
    PhotoReceiptLine l;
    // A personnel line carries the fixed id 1, a service line the item inserted by SetUp.
    l.kalaid = family == PhotoFamily::Personnel ? 1 : service;
    l.kala = QStringLiteral("چاپ");
    l.tedad = 1;
    // One piece at the full price, so that the line's amount equals the header's total.
    l.ghymat = total;
    l.gooroh = words::goodsServices();
    r.receipt.lines << l;
    r.priceRule = StockPriceRule::NoChange;
    const std::optional<SavedPhotoReceipt> saved =
        savePhotoReceipt(PostingContext{db(), Session::instance().currentUser(), date}, family, r, QString());
    EXPECT_TRUE(saved);
    return saved ? saved->fid : 0;
  }

  // The search dialog a key of the main window opens, checked and confirmed
  // (or cancelled) by `step`; the list window afterwards.
  ReceiptListWindow* searchByKey(int key, const std::function<void(ReceiptSearchDialog*)>& step) {
    // The list window may be in front after an earlier search, and the key has to reach the main
    // window.
    activate(host.get());
    // The step is registered before the key is pressed, because the modal dialog holds up the key
    // call until it closes.
    onNextModal([step](QWidget* w) {
      auto* dialog = qobject_cast<ReceiptSearchDialog*>(w);
      // A failed assertion here leaves only this lambda; the test itself goes on.
      ASSERT_NE(dialog, nullptr);
      step(dialog);
    });
    QTest::keySequence(host.get(), QKeySequence(key));
    ReceiptListWindow* list = ReceiptListWindow::instance();
    EXPECT_NE(list, nullptr);
    // Null goes back to the caller, whose own assertion can then end the test before the window is
    // used.
    if (!list) return nullptr;
    EXPECT_TRUE(waitUntil([list] { return list->isVisible(); }));
    activate(list);
    return list;
  }
  // The list without a date limit: the entry range is switched off and the other choices stay as
  // proposed, so all four receipts of SetUp come in.
  ReceiptListWindow* listAll() {
    return searchByKey(Qt::Key_F4, [](ReceiptSearchDialog* d) {
      d->chkEnter->setChecked(false);
      pressButton(d->btnOK);
    });
  }
  // The ids in the order shown. A shown row has to pass through sourceRow() first, since sorting
  // and filtering make it differ from the model's row.
  QList<qint64> listed(ReceiptListWindow* w) {
    QList<qint64> fids;
    for (int i = 0; i < w->shownCount(); ++i) fids << w->model()->fid(w->sourceRow(i));
    return fids;
  }
  // Gives 0 when no row is current.
  qint64 currentFid(ReceiptListWindow* w) {
    const int row = w->currentSourceRow();
    return row < 0 ? 0 : w->model()->fid(row);
  }
  // An id that is not shown leaves the selection as it was, and the assertion then fails. That
  // assertion ends this helper only, not the calling test.
  void selectFid(ReceiptListWindow* w, qint64 fid) {
    for (int i = 0; i < w->shownCount(); ++i)
      if (w->model()->fid(w->sourceRow(i)) == fid) w->selectRows({i});
    ASSERT_EQ(currentFid(w), fid);
  }

  // Declared in this order so that destruction, which runs backwards, takes the host first, then
  // the settings database, then the folder holding its file.
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
  // The service is a goods item's id; the other four are receipt ids.
  qint64 service = 0, first = 0, soon = 0, bought = 0, personnel = 0;
  bool studioBefore = false;
};

// Walks one window through both of its modes, list and upcoming works, and back again.
TEST_P(ReceiptListWindowTest, TheMenuShowsTheListAndTheUpcomingWorks) {
  QMenu* studio = host->menu(menutext::studioMenu());
  EXPECT_TRUE(studio->actions().contains(host->action(QStringLiteral("actrepfish"))));
  EXPECT_TRUE(studio->actions().contains(host->action(QStringLiteral("actIncommingWorks"))));

  // F4: the entry dates from today - 93 to today + 62; the last receipt current.
  ReceiptListWindow* w = searchByKey(Qt::Key_F4, [](ReceiptSearchDialog* d) {
    EXPECT_EQ(d->cmbSort->currentIndex(), 0);
    EXPECT_TRUE(d->chkEnter->isChecked());
    EXPECT_TRUE(d->edtEnter1->isEnabled());
    // The first six Shamsi months have 31 days, so 93 days back from 06/15 is exactly three
    // months.
    EXPECT_EQ(d->edtEnter1->text(), QStringLiteral("1403/03/15"));
    // 16 days to the end of month 6, 30 for month 7 and 16 more make 62, which ends on 08/16.
    EXPECT_EQ(d->edtEnter2->text(), QStringLiteral("1403/08/16"));
    EXPECT_FALSE(d->chkAction->isChecked());
    EXPECT_FALSE(d->edtAction1->isEnabled());
    EXPECT_FALSE(d->chkDeliver->isChecked() || d->chkReceiptKind->isChecked());
    for (QCheckBox* k : {d->chkBuy, d->chkSell, d->chkRetBuy, d->chkRetSell}) EXPECT_TRUE(k->isChecked());
    pressButton(d->btnOK);
  });
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), receiptlisttext::listCaption());
  // The order saved, which is also the order of the entry dates; the last one becomes current.
  EXPECT_EQ(listed(w), (QList<qint64>{first, soon, bought, personnel}));
  EXPECT_EQ(currentFid(w), personnel);
  EXPECT_FALSE(w->pnlIncommingWorks->isVisible());
  // The personnel receipt counts as a sale too: 300 + 150 + 120 = 570.
  EXPECT_EQ(w->edtsell->text(), QStringLiteral("570"));
  // Only the first receipt has something left, 300 - 200 = 100.
  EXPECT_EQ(w->edtmondeh->text(), QStringLiteral("100"));
  EXPECT_EQ(w->edtbuy->text(), QStringLiteral("500"));
  EXPECT_EQ(w->edtMondehBuy->text(), QStringLiteral("0"));
  // The remainder of the first receipt is marked.
  const QModelIndex firstRemainder = w->view()->model()->index(0, kRlRemainder);
  EXPECT_EQ(firstRemainder.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  // The second row is paid in full, so its cell carries no colour at all.
  EXPECT_FALSE(w->view()->model()->index(1, kRlRemainder).data(Qt::BackgroundRole).isValid());

  // F10: the action dates from today to today + 31; the first one current,
  // under the upcoming works' title.
  EXPECT_EQ(searchByKey(Qt::Key_F10,
                        [](ReceiptSearchDialog* d) {
                          EXPECT_EQ(d->cmbSort->currentIndex(), 1);
                          EXPECT_FALSE(d->chkEnter->isChecked());
                          EXPECT_TRUE(d->chkAction->isChecked());
                          EXPECT_EQ(d->edtAction1->text(), kReceiptListDay);
                          // 16 days to the end of month 6 and 15 into month 7 make the 31.
                          EXPECT_EQ(d->edtAction2->text(), QStringLiteral("1403/07/15"));
                          pressButton(d->btnOK);
                        }),
            w);
  EXPECT_TRUE(w->upcomingMode());
  // Ordered by action date, the 16th before the 20th. The purchase and the personnel receipt have
  // no action date and drop out.
  EXPECT_EQ(listed(w), (QList<qint64>{soon, first}));
  EXPECT_EQ(currentFid(w), soon);
  TRY_EXPECT_TRUE(w->pnlIncommingWorks->isVisible());

  // In this mode the search button opens the upcoming works' search; a
  // cancel leaves the list.
  onNextModal([](QWidget* m) {
    auto* d = qobject_cast<ReceiptSearchDialog*>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->chkAction->isChecked());
    pressKey(Qt::Key_Escape);
  });
  pressButton(w->btnsort);
  EXPECT_EQ(listed(w), (QList<qint64>{soon, first}));

  // Closing hides the one window; F4 shows it again in the list's mode.
  w->close();
  EXPECT_FALSE(w->isVisible());
  // The same window object comes back, which shows that closing did not destroy it.
  EXPECT_EQ(listAll(), w);
  EXPECT_FALSE(w->upcomingMode());
  TRY_EXPECT_FALSE(w->pnlIncommingWorks->isVisible());
}

// Here the dialog is built directly and shown without blocking, so that OK can be pressed several
// times and a refusal seen by the dialog staying open.
TEST_P(ReceiptListWindowTest, TheSearchNeedsAKindAndValidDates) {
  ScriptedMessages messages;
  ReceiptSearchDialog d(receiptSearchPreset(kReceiptListDay));
  showActive(&d);
  // Enter goes from the order to the first range's box.
  focusOn(d.cmbSort);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(QApplication::focusWidget(), d.chkEnter);
  for (QCheckBox* k : {d.chkBuy, d.chkSell, d.chkRetBuy, d.chkRetSell}) k->setChecked(false);
  pressButton(d.btnOK);
  EXPECT_EQ(messages.last(), receiptlisttext::noKind());
  EXPECT_TRUE(d.isVisible());
  d.chkSell->setChecked(true);
  d.chkRetSell->setChecked(true);
  // A range that is on needs its dates.
  d.chkDeliver->setChecked(true);
  // Emptied so that the check below can only be met by a message of the next press, not by the
  // earlier refusal.
  messages.clear();
  pressButton(d.btnOK);
  EXPECT_FALSE(messages.shown().isEmpty());
  EXPECT_TRUE(d.isVisible());
  d.chkDeliver->setChecked(false);
  // With the delivery range off again its dates no longer matter, and the dialog accepts.
  pressButton(d.btnOK);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const ReceiptSearchChoices c = d.choices();
  // The choices mirror the boxes at the moment of OK: the two purchase kinds stayed off after the
  // loop, while the entry range is still on from the preset.
  EXPECT_TRUE(c.sell && c.sellReturn && !c.buy && !c.buyReturn);
  EXPECT_TRUE(c.entry.on);
  EXPECT_FALSE(c.delivery.on);
}

TEST_P(ReceiptListWindowTest, PrintsItsTitleAndTheFourTotals) {
  ScriptedMessages messages;
  ReceiptListWindow* w = searchByKey(Qt::Key_F10, [](ReceiptSearchDialog* d) { pressButton(d->btnOK); });
  ASSERT_NE(w, nullptr);
  // The answer is scripted before the button is pressed, because the question comes up during the
  // print.
  messages.expect(ptext::kAskAllRows(), MR_YES);
  // Two sales are listed, so the footer has 300 + 150 = 450 sold with 100 left, and zero for both
  // purchase sums.
  const QString upcoming = previewedPdfText([&] { pressButton(w->btnprnlst); }, QStringLiteral("upcoming-works.pdf"));
  // Compatibility normalization turns joined Arabic letter forms into plain letters, so that the
  // expected words compare with the text read from the PDF.
  auto folded = [](const QString& s) { return s.normalized(QString::NormalizationForm_KC); };
  // The footer's lines as the PDF gives them back: the amount before its
  // colon (the line's exact text is the logic's).
  for (const QString& part : {receiptlisttext::upcomingPrintTitle(), QStringLiteral("مشتری اول"),
                              QStringLiteral("مشتری سوم"), QStringLiteral("مجموع فروش450 :"),
                              QStringLiteral("مانده فروش100 :"), QStringLiteral("مجموع خرید0 :"),
                              QStringLiteral("مانده خرید0 :")})
    EXPECT_TRUE(upcoming.contains(folded(part))) << part.toStdString() << "\n" << upcoming.toStdString();

  // The list's title; only the selected row when the question says No.
  listAll();
  // The purchase is chosen so that its seller's name must appear on the print and a customer's
  // must not.
  selectFid(w, bought);
  messages.expect(ptext::kAskAllRows(), MR_NO);
  const QString selected = previewedPdfText([&] { pressButton(w->btnprnlst); }, QStringLiteral("receipt-list.pdf"));
  EXPECT_TRUE(selected.contains(folded(receiptlisttext::listPrintTitle()))) << selected.toStdString();
  EXPECT_TRUE(selected.contains(folded(QStringLiteral("فروشنده کاغذ")))) << selected.toStdString();
  EXPECT_FALSE(selected.contains(folded(QStringLiteral("مشتری اول")))) << selected.toStdString();
  // The totals are the list's, whatever prints.
  EXPECT_TRUE(selected.contains(folded(QStringLiteral("مجموع فروش570 :")))) << selected.toStdString();
}

// Goes through the three outcomes of the delete button in turn: refused for lack of the right,
// declined at the question, and carried out.
TEST_P(ReceiptListWindowTest, DeletesWithTheRightAfterTheQuestion) {
  ScriptedMessages messages;
  ReceiptListWindow* w = listAll();
  ASSERT_NE(w, nullptr);
  selectFid(w, bought);
  Rights clerk = noRights();
  // The user changes while the list stays open, so the right has to be read when the button is
  // pressed, not when the window was made.
  Session::instance().logIn(QStringLiteral("clerk"), clerk);
  pressButton(w->btndel);
  EXPECT_EQ(messages.last(), sessiontext::changeDeleteRefused());
  // The refusal comes without the delete question, and the four rows stay.
  EXPECT_EQ(w->shownCount(), 4);

  Session::instance().logIn(sessiontext::administrator(), fullRights());
  messages.expect(receiptlisttext::deleteQuestion(), MR_NO);
  pressButton(w->btndel);
  EXPECT_EQ(w->shownCount(), 4);
  messages.expect(receiptlisttext::deleteQuestion(), MR_YES);
  pressButton(w->btndel);
  // Waits, because the list may be reread a little after the button returns.
  TRY_EXPECT_EQ(w->shownCount(), 3);
  EXPECT_FALSE(listed(w).contains(bought));
  // The receipt has left the table itself, not just the view.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM AFish WHERE FID = ?"), {bought}).toInt(), 0);
  // It was the only purchase, so the sum falls from 500 to 0.
  EXPECT_EQ(w->edtbuy->text(), QStringLiteral("0"));

  // A receipt saved elsewhere while the list is in front comes in at once.
  save(PhotoFamily::Service, photowords::photoSale(), kReceiptListDay, QStringLiteral("مشتری تازه"), 80, 80, QString());
  // Three rows were left after the delete; the new sale makes four.
  TRY_EXPECT_EQ(w->shownCount(), 4);
}

TEST_P(ReceiptListWindowTest, SettlesTheRemainderThroughTheQuickPay) {
  ScriptedMessages messages;
  ReceiptListWindow* w = listAll();
  ASSERT_NE(w, nullptr);
  // Nothing left: told before any dialog.
  selectFid(w, soon);
  // No modal handler is set for this press, since a receipt paid 150 of 150 has to stop at the
  // message.
  pressButton(w->BitBtn3);
  EXPECT_EQ(messages.last(), receiptlisttext::nothingLeft());

  selectFid(w, first);
  // The description the dialog should propose, built from the number given to the receipt at its
  // save and the customer's name.
  const QString sharh = QStringLiteral("قبض شماره ") +
                        db().scalar(QStringLiteral("SELECT FNum FROM AFish WHERE FID = ?"), {first}).toString() +
                        QStringLiteral(" مشتری اول");
  onNextModal([sharh](QWidget* m) {
    auto* d = qobject_cast<PhotoQuickPayDialog*>(m);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sharh->text(), sharh);
    d->cmbPayKind->setCurrentIndex(0);
    // Of the 100 left, 10 becomes discount and 90 is paid, which brings the cash from 200 to 290
    // and the remainder to 300 - 290 - 10 = 0.
    d->edtDiscount->setValue(10);
    pressButton(d->btnOK);
  });
  pressButton(w->BitBtn3);
  TRY_EXPECT_EQ(w->edtnaghd->text(), QStringLiteral("290"));
  // The paid receipt is still the current one after the list was reread, so the fields beside the
  // list are its own.
  EXPECT_EQ(currentFid(w), first);
  EXPECT_EQ(w->edttakhfif->text(), QStringLiteral("10"));
  EXPECT_EQ(w->edtmondeh->text(), QStringLiteral("0"));
  // With nothing left the red mark goes as well.
  EXPECT_FALSE(w->view()->model()->index(0, kRlRemainder).data(Qt::BackgroundRole).isValid());
}

// The picture menu: a receipt without a picture folder has no folder to
// open; one with a folder opens it, with or without a picture (wherever the
// picture lies), and the picture's path is shown.
TEST_P(ReceiptListWindowTest, ThePictureMenuOpensTheReceiptsPictureFolder) {
  ScriptedMessages messages;
  QUrl opened;
  // Replaces the opener, so that no file manager starts and the test can see which folder was
  // asked for.
  overridePictureFolderOpener([&](const QUrl& url) { opened = url; });
  ReceiptListWindow* w = listAll();
  ASSERT_NE(w, nullptr);
  selectFid(w, bought);
  w->openPictureFolder();
  EXPECT_EQ(messages.last(), phototext::noPictureOrFolder());
  EXPECT_TRUE(opened.isEmpty());

  const QString folder = dir.filePath(QStringLiteral("studio"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // The row is changed by plain SQL, so the refresh button is pressed before the list is checked.
  db().exec(planted, QStringLiteral("UPDATE AFish SET makan = ? WHERE FID = ?"), {folder, bought});
  pressButton(w->btnrefresh);
  // The folder is opened for the current receipt, so the refresh must have kept the purchase
  // current.
  ASSERT_EQ(currentFid(w), bought);
  messages.clear();
  w->openPictureFolder();
  EXPECT_TRUE(messages.shown().isEmpty());
  EXPECT_EQ(opened, QUrl::fromLocalFile(folder));
  // Without this the second opening would pass on the address left by the first.
  opened.clear();

  // The picture lies outside the receipt's folder on purpose: the folder opened later must still
  // be the receipt's, not the picture's.
  const QString picture = dir.filePath(QStringLiteral("12.png"));
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(picture));
  db().exec(planted, QStringLiteral("UPDATE AFish SET pic = ? WHERE FID = ?"), {picture, bought});
  pressButton(w->btnrefresh);
  ASSERT_EQ(currentFid(w), bought);
  EXPECT_EQ(w->edtmakan->text(), folder);
  // Each receipt's picture shows while the menu's item is checked.
  w->N2->setChecked(true);
  EXPECT_FALSE(w->Image1->pixmap().isNull());
  w->N2->setChecked(false);
  EXPECT_TRUE(w->Image1->pixmap().isNull());
  messages.clear();
  w->openPictureFolder();
  EXPECT_TRUE(messages.shown().isEmpty());
  EXPECT_EQ(opened, QUrl::fromLocalFile(folder));
  w->showPicturePath();
  EXPECT_TRUE(messages.last().contains(picture));
  // The replaced opener refers to a local variable of this test, so it has to go before the test
  // ends.
  overridePictureFolderOpener(nullptr);
}

TEST_P(ReceiptListWindowTest, TitlesOrderTheListAndTheSearchBoxFindsNames) {
  ScriptedMessages messages;
  ReceiptListWindow* w = listAll();
  ASSERT_NE(w, nullptr);
  QHeaderView* header = w->view()->horizontalHeader();
  // Clicks the header itself, in the middle of the column and 5 pixels from the top; the viewport
  // position takes any horizontal scrolling into account.
  auto clickTitle = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 5));
  };
  clickTitle(kRlAmount);
  // Amounts rising: 120, 150, 300, 500.
  EXPECT_EQ(listed(w), (QList<qint64>{personnel, soon, first, bought}));
  // Row numbers follow the place shown: the personnel receipt was fourth and now reads 1.
  EXPECT_EQ(w->view()->model()->index(0, kRlRow).data().toString(), QStringLiteral("1"));
  clickTitle(kRlRow);
  // A click on the row numbers' title leaves the order by amount in place.
  EXPECT_EQ(listed(w), (QList<qint64>{personnel, soon, first, bought}));
  EXPECT_TRUE(messages.shown().isEmpty());

  focusOn(w->searchBox());
  typeText(QStringLiteral("فروشنده"));
  // Only the seller's name holds this word; the other three names begin with the word for
  // customer.
  TRY_EXPECT_EQ(w->shownCount(), 1);
  EXPECT_EQ(currentFid(w), bought);

  // Enter in the search box opens the receipt in the window of its family.
  w->searchBox()->setEditText(QStringLiteral("مشتری دوم"));
  // The personnel receipt has to be current before Enter is pressed, since that key opens the
  // current one.
  TRY_EXPECT_EQ(currentFid(w), personnel);
  focusOn(w->searchBox());
  pressKey(Qt::Key_Return);
  // The window is looked up among the host's children. Finding this type shows that the receipt's
  // family, not the list, decided which window opens.
  auto* personnelWindow = host->findChild<PersonnelReceiptWindow*>();
  ASSERT_NE(personnelWindow, nullptr);
  TRY_EXPECT_TRUE(personnelWindow->isVisible());
  personnelWindow->close();
}

}  // namespace

// Each test above runs once, on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, ReceiptListWindowTest, ::testing::Values(Engine::SQLite), engineParamName);
