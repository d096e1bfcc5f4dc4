// The invoice window's article tools typed as a shopkeeper types: barcodes
// of a scanner and of a weighing scale, the barcode that saves the invoice,
// the sale-price panel of a purchase, the installment price of a row, the
// article history, the instant profit and the review of the invoice's person.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "books/rights.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/window_registry.h"
#include "invoicing/article_tools_texts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/ui/article_choice_dialog.h"
#include "invoicing/ui/article_panels.h"
#include "invoicing/ui/interest_calculator_dialog.h"
#include "invoicing/ui/invoice_article_tools.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "printing/ui/column_chooser_dialog.h"
#include "persons/statement_view_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/account_review_menu.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// These tests open the real invoice window, feed it key presses, clicks and menu actions, and then
// check its rows, the messages shown and the tables of a SQLite test database. A test plants its
// articles and persons, changes the settings it needs and then opens the window, so that the
// window starts with them. Rows go through the window's own entry boxes, where Enter carries the
// focus from box to box, and many steps type wherever the previous step left the focus. Answers to
// questions and handlers for dialogs are queued before the step that brings them up. Startup
// settings are shared by the whole process, so the fixture copies them first and puts them back
// last.
class ArticleToolsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This copy must be taken before the two assignments below, because TearDown restores the
    // settings from it.
    saved = startupSettings();
    startupSettings().useBarcode = true;
    startupSettings().useInstallments = true;
    // The barcode format and the by-kilogram choice are put back in TearDown to fixed values,
    // format 0 and off, and not to what they were before the test.
    setBarcodeFormat(1);
    setReadBarcodeByKilo(false);
    // A fatal failure inside a helper leaves only that helper; the macro makes it end SetUp as
    // well, and the test body is then not run.
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db()));
  }
  void TearDown() override {
    // The person test provides a lambda that holds references to its own local variables. They are
    // gone when the test body has ended, so the entry is cleared before anything else is taken
    // down.
    WindowRegistry::provide(kOpenDocumentsRegister, nullptr);
    closeInvoicingHost(host);
    setBarcodeFormat(0);
    setReadBarcodeByKilo(false);
    // Restored after the host is closed, so its windows keep the test's settings for as long as
    // they exist.
    startupSettings() = saved;
  }

  // The action must open an invoice window and make it the active one, since the result of the
  // cast is used at once. The options are then unticked, so each test starts from the same state
  // and ticks for itself what it needs, such as automatic entry.
  InvoiceWindow* open(const char* action) {
    host->action(action)->trigger();
    auto* w = qobject_cast<InvoiceWindow*>(host->mdiArea()->activeSubWindow()->widget());
    w->mnuPartialPerson->setChecked(false);
    w->mnuPartialSearch->setChecked(false);
    w->mnuAutomaticEntry->setChecked(false);
    w->chkprn->setChecked(false);
    w->chkDiscount->setChecked(false);
    QApplication::processEvents();
    return w;
  }
  // The barcode is written by a separate UPDATE, and nothing here keeps two articles from sharing
  // one, which the choice test needs. The buying price is fixed at 10, so a unit sold at the
  // default 1,000 earns 990. The default stock of 5,000 covers the largest quantity scanned,
  // 2,000.
  qint64 article(const QString& name, const QString& barcode, double stock = 5000, double salePrice = 1000) {
    ArticleSpec a{name};
    a.stock = stock;
    a.salePrice = salePrice;
    a.buyPrice = 10;
    const qint64 code = books.addArticle(a);
    books.db().exec(planted, "UPDATE anbar SET barcode=? WHERE cod=?", {barcode, code});
    return code;
  }
  static QWidget* focus() { return QApplication::focusWidget(); }
  static void enter() {
    // The key goes to whatever holds the focus. Pending events are then handled, so that a focus
    // move they cause is done before the next text is typed.
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  // A barcode read into the barcode box as a scanner types it.
  static void scan(InvoiceWindow* w, const QString& barcode) {
    // The typing helper is given the text alone, so the barcode box has to take the focus first.
    focusOn(w->tools->edtbarcode);
    typeAndEnter(barcode);
    QApplication::processEvents();
  }
  int count(const QString& sql) { return books.count(sql); }

  // Members are destroyed in reverse order: the host goes before the books whose database it was
  // given, and the data folder goes last.
  TempDataFolder folder;
  InvoiceBooks books{Engine::SQLite};
  StartupSettings saved;
  std::unique_ptr<TestHost> host;
};

TEST_F(ArticleToolsWindowTest, BarcodesOfTheScannerAndTheScale) {
  // The first two barcodes are seven digits long, the part that a scale's 13-digit barcode starts
  // with; the rest of that barcode carries the quantity.
  const qint64 tea = article("چای", "2012345");
  const qint64 count29 = article("نان", "2912345");
  const qint64 first = article("شیر", "6260001");
  const qint64 second = article("شیر کم چرب", "6260001");
  const qint64 rice = article("برنج", "6269999");
  books.addPerson(12, "علی");
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  InvoiceArticleTools* t = w->tools;
  ASSERT_TRUE(t->edtbarcode->isVisible());
  w->mnuAutomaticEntry->setChecked(true);

  // In 2012345 01500 7, digits 8 to 12 give 1500, or 1.5 when read by kilogram. With prefix 29,
  // 2912345 02000 1 has 000 in digits 10 to 12, so 02000 is read whole as 2000, and the kilogram
  // setting does not divide it. In 2912345 03 1234 those digits are 123, so 03 alone counts and
  // gives 3. A barcode stored whole gives quantity 1.
  struct Case {
    const char* name;
    QString barcode;
    bool byKilogram;
    qint64 code;  // the row's article; 0: no row
    double quantity;
  } const rows[] = {
      {"prefix 20 by gram", "2012345015007", false, tea, 1500},
      {"prefix 20 by kilogram", "2012345015007", true, tea, 1.5},
      {"prefix 29 with 000 reads 8-12", "2912345020001", true, count29, 2000},
      {"prefix 29 counts 8-9", "2912345031234", false, count29, 3},
      {"a whole barcode", "6269999", false, rice, 1},
  };
  for (const Case& c : rows) {
    SCOPED_TRACE(c.name);
    t->mnuReadByKilo->setChecked(c.byKilogram);
    w->rows().clear();
    scan(w, c.barcode);
    TRY_ASSERT_EQ(w->rows().count(), 1);
    const InvoiceLine& l = w->rows().line(0);
    EXPECT_EQ(l.code, c.code);
    EXPECT_DOUBLE_EQ(l.quantity, c.quantity);
    TRY_EXPECT_EQ(focus(), t->edtbarcode);  // ready for the next barcode
    EXPECT_TRUE(t->edtbarcode->text().isEmpty());
  }
  // One row is left from the last case. It is compared after both failed scans below, so neither
  // of them may add a row.
  const int rowsBefore = w->rows().count();

  // An unreadable quantity: the message, the box empty and focused, no row.
  scan(w, "20123450A5007");
  // The letter falls in digits 8 to 12, here 0A500: the first seven digits still match the tea,
  // but no quantity can be read.
  EXPECT_EQ(msgs.last(), tooltext::scaleQuantityUnreadable());
  EXPECT_TRUE(t->edtbarcode->text().isEmpty());
  TRY_EXPECT_EQ(focus(), t->edtbarcode);
  // A barcode of no article.
  scan(w, "1111111");
  EXPECT_EQ(msgs.last(), tooltext::barcodeNotFound() + "1111111");
  EXPECT_EQ(w->rows().count(), rowsBefore);

  // Two articles of one barcode: the choice; Cancel leaves the entry as it was.
  w->mnuAutomaticEntry->setChecked(false);
  focusOn(w->cmbkala);
  typeText(QString::number(rice));
  enter();  // rice waits in the boxes
  TRY_ASSERT_EQ(focus(), w->Tedad);
  // The waiting rice is in the entry boxes and not yet a row, so it is not part of this count.
  const int withRice = w->rows().count();
  // The handler is queued before the scan because the dialog opens while the scan is being
  // handled. A failed ASSERT inside it returns from the lambda alone, not from the test.
  onNextModal([](QWidget* m) {
    auto* choice = qobject_cast<ArticleChoiceDialog*>(m);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->grid->rowCount(), 2);
    pressButton(choice->btncancel);
  });
  scan(w, "6260001");
  EXPECT_EQ(w->rows().count(), withRice);
  EXPECT_EQ(w->cmbkala->currentText(), "برنج");
  TRY_EXPECT_EQ(focus(), t->edtbarcode);
  EXPECT_EQ(t->edtbarcode->selectedText(), "6260001");  // the next barcode replaces it
  w->mnuAutomaticEntry->setChecked(true);
  // The second of them chosen: its row.
  onNextModal([](QWidget* m) {
    auto* choice = qobject_cast<ArticleChoiceDialog*>(m);
    ASSERT_NE(choice, nullptr);
    // The list starts on the first of the two articles, so one Down reaches the second, whose code
    // is checked in the new row.
    pressKey(Qt::Key_Down);
    enter();
  });
  scan(w, "6260001");
  TRY_ASSERT_EQ(w->rows().count(), withRice + 1);
  EXPECT_EQ(w->rows().line(withRice).code, second);
  // If both codes were equal, the check above could not tell which article had been chosen.
  EXPECT_NE(second, first);

  // Prefix 25: the article is typed by hand, automatic entry waits for one row.
  scan(w, "2512345000000");
  TRY_EXPECT_EQ(focus(), w->cmbkala);
  EXPECT_FALSE(w->mnuAutomaticEntry->isChecked());
  // This flag remembers that automatic entry was on and has to be ticked again. It is set when
  // prefix 25 unticks the option and is false again once the row is in.
  EXPECT_TRUE(t->autoCheckBrCode);
  typeText(QString::number(first));
  enter();
  TRY_ASSERT_EQ(focus(), w->Tedad);
  typeText("4");
  // The first Enter takes the quantity and moves to the price; the second accepts the price
  // offered and adds the row.
  enter();
  enter();
  TRY_ASSERT_EQ(w->rows().count(), withRice + 2);
  EXPECT_EQ(w->rows().line(withRice + 1).code, first);
  EXPECT_DOUBLE_EQ(w->rows().line(withRice + 1).quantity, 4);
  EXPECT_TRUE(w->mnuAutomaticEntry->isChecked());  // ticked again after the row
  EXPECT_FALSE(t->autoCheckBrCode);

  // The store barcode saves the invoice in cash at once, as F5 does: an
  // article waiting in the boxes with only the stock offered as its quantity
  // stops it at the quantity; once the quantity is typed the row goes in.
  focusOn(w->esm);
  typeText("12");
  enter();
  w->mnuAutomaticEntry->setChecked(false);
  focusOn(w->cmbkala);
  typeText(QString::number(tea));
  enter();
  // Total and row count are taken while the tea is still waiting in the boxes. The saved invoice
  // must therefore exceed them by one row and by 2 x 1,000 = 2,000.
  const double total = w->rows().total();
  const int lines = w->rows().count();
  scan(w, "1");
  EXPECT_EQ(msgs.last(), itext::entryQuantityMissing("چای"));
  TRY_EXPECT_EQ(focus(), w->Tedad);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 0);
  // The quantity is typed without Enter, in the box the refused save has just focused. The scan
  // then takes the focus away, and the 2 must still count.
  typeText("2");
  scan(w, "1");
  TRY_ASSERT_EQ(count("SELECT count(*) FROM faktor01"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE kind='فروش' AND esmcode='علی' AND mondehfkh=0"), 1);
  EXPECT_DOUBLE_EQ(books.number("SELECT naghd FROM faktor01"), total + 2000);
  EXPECT_EQ(count("SELECT count(*) FROM faktorl"), lines + 1);
  // Saving empties the window for the next invoice, so the person has to be entered again below.
  EXPECT_EQ(w->rows().count(), 0);

  // A barcode typed and not yet read stops F5 at the barcode box.
  focusOn(w->esm);
  typeText("12");
  enter();
  focusOn(t->edtbarcode);
  // Without Enter the barcode stays unread in the box. F5 must then save nothing, and the count
  // remains at the one invoice saved above.
  typeText("6269999");
  pressKey(Qt::Key_F5);
  EXPECT_EQ(msgs.last(), itext::entryBarcodeNotRead("6269999"));
  TRY_EXPECT_EQ(focus(), t->edtbarcode);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 1);
}

TEST_F(ArticleToolsWindowTest, StoreBarcodeIsChosenFromTheMenu) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  msgs.expectInput(tooltext::storeBarcodePrompt(), "777");
  w->tools->mnuStoreBarcode->trigger();
  // The value is read back from the stored preferences of sale invoices, not from the window,
  // which shows that the menu item itself wrote it.
  EXPECT_EQ(loadInvoiceWindowPrefs(InvoiceKind::Sale).storeBarcode, "777");
  // An empty answer keeps it.
  msgs.expectInput(tooltext::storeBarcodePrompt(), "");
  w->tools->mnuStoreBarcode->trigger();
  EXPECT_EQ(loadInvoiceWindowPrefs(InvoiceKind::Sale).storeBarcode, "777");
}

TEST_F(ArticleToolsWindowTest, SalePricePanelAfterAPurchaseRow) {
  startupSettings().useMultiPrice = true;
  ArticleSpec a{"چای"};
  a.buyPrice = 800;
  const qint64 tea = books.addArticle(a);
  const qint64 rice = books.addArticle(ArticleSpec{"برنج"});
  // With no WHERE, both articles get the same four prices. The rice can then show later that
  // saving the tea's prices left other articles alone.
  books.db().exec(planted, "UPDATE anbar SET ghymatf=1000, p2=990, p3=980, p4=970");
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actkharid");
  SalePricePanel* panel = w->tools->Panel2;
  w->tools->mnuSetPrices->setChecked(true);
  focusOn(w->cmbkala);
  typeText(QString::number(tea));
  enter();
  typeText("2");
  enter();
  enter();
  ASSERT_EQ(w->rows().count(), 1);
  TRY_ASSERT_TRUE(panel->isVisible());
  TRY_ASSERT_EQ(focus(), panel->edtp1);
  EXPECT_EQ(panel->edtp1->text(), "1,000");
  EXPECT_EQ(panel->edtP4->text(), "970");
  // Each typed price replaces the one shown, and Enter moves to the next box; after the fourth the
  // focus is on the OK button.
  for (const char* price : {"1200", "1150", "1100", "1050"}) {
    typeText(price);
    enter();
  }
  TRY_ASSERT_EQ(focus(), panel->btnok);
  enter();
  TRY_EXPECT_FALSE(panel->isVisible());
  // The next entry types the article's code without setting the focus, so it relies on the focus
  // having come back here.
  TRY_EXPECT_EQ(focus(), w->cmbkala);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE ghymatf=1200 AND p2=1150 AND p3=1100 AND p4=1050"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE cod=" + QString::number(tea) + " AND ghymatf=1200"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE cod=" + QString::number(rice) + " AND ghymatf=1000"), 1);

  // Cancel writes nothing.
  typeText(QString::number(rice));
  enter();
  typeText("1");
  enter();
  enter();
  TRY_ASSERT_TRUE(panel->isVisible());
  // This goes into the first price box, which has the focus when the panel opens. 5000 is a price
  // no article has, so finding it in the table would mean the panel had written it.
  typeText("5000");
  pressButton(panel->btncancel);
  TRY_EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE ghymatf=5000"), 0);
  // Leaving the panel hides it the same way.
  typeText(QString::number(rice));
  enter();
  typeText("1");
  enter();
  enter();
  TRY_ASSERT_TRUE(panel->isVisible());
  typeText("5000");
  focusOn(w->tozihat);
  TRY_EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE ghymatf=5000"), 0);
}

TEST_F(ArticleToolsWindowTest, InstallmentPriceOfARowFromTheTermAmount) {
  const qint64 tea = article("چای", "");
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  ASSERT_TRUE(w->tools->btnGhesti->isVisible());
  focusOn(w->cmbkala);
  typeText(QString::number(tea));
  enter();
  // No quantity: asked for first.
  TRY_ASSERT_EQ(focus(), w->Tedad);
  // A typed zero replaces the quantity offered, so that the key pressed in the price box finds
  // none and sends the focus back.
  typeText("0");
  enter();
  TRY_ASSERT_EQ(focus(), w->Ghymat);
  typeChar(QChar(u'R'));
  EXPECT_EQ(msgs.last(), tooltext::enterQuantity());
  TRY_EXPECT_EQ(focus(), w->Tedad);
  typeText("2");
  enter();
  TRY_ASSERT_EQ(focus(), w->Ghymat);
  onNextModal([](QWidget* m) {
    auto* calc = qobject_cast<InterestCalculatorDialog*>(m);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->edtnaghdi->text(), "2,000");  // 2 x 1,000
    EXPECT_EQ(calc->btnsave->text(), drawnCaption(tooltext::addRowFromCalculator()).text);
    // The cash price made 1,000,001 over no months: the term amount too.
    TRY_ASSERT_EQ(focus(), calc->edtnaghdi);
    // The box already shows 2,000, so it is selected first and the typed amount replaces it.
    calc->edtnaghdi->selectAll();
    typeText("1000001");
    focusOn(calc->edttedadmah);
    calc->edttedadmah->selectAll();
    typeText("0");
    EXPECT_EQ(calc->edtmodatdar->text(), "1,000,001");
    pressButton(calc->btnsave);
  });
  // The new price is far from the article's 1,000, so the window asks about the difference. The
  // Yes must be queued before the key, as the calculator and the question both run while that key
  // is handled.
  msgs.expect(itext::priceDiffHead(), MR_YES);
  typeChar(QChar(u'ق'));  // R on a Persian layout
  ASSERT_EQ(w->rows().count(), 1);
  EXPECT_DOUBLE_EQ(w->rows().line(0).price, 500000);  // 500,000.5 to the even whole
  EXPECT_DOUBLE_EQ(w->rows().line(0).quantity, 2);
}

TEST_F(ArticleToolsWindowTest, ConsumerPriceHistoryAndInstantProfit) {
  startupSettings().showConsumerPrice = true;
  books.addPerson(12, "علی");
  const qint64 tea = article("چای", "");
  books.db().exec(planted, "INSERT INTO NConsumerPrice (kalakey, consumerprice) VALUES (?, 1500)", {tea});
  // Writes past sale rows straight into the table, all for the tea, so that person, date and
  // quantity are what tells them apart.
  auto historyRow = [&](const QString& person, const QString& date, double quantity, double discount) {
    books.db().exec(planted, "INSERT INTO faktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,anbarnum,"
                    "kalacode,esm,gooroh,rowDiscount) VALUES (1,1,'فروش','چای',?,0,1000,?,1,'عدد','1',?,?,'g',?)",
                    {quantity, date, tea, person, discount});
  };
  historyRow("علی", "1402/01/05-10:00:00", 3, 0);
  historyRow("علی", "1402/04/05-10:00:00", 4, 400);
  // This row is the newest of the three. If the history did not filter by person, it would come
  // first and make the count 3.
  historyRow("رضا", "1402/04/06-10:00:00", 9, 0);
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  InvoiceArticleTools* t = w->tools;

  // Without an article.
  QTest::mouseClick(t->btnConsumerPrice, Qt::LeftButton);
  EXPECT_EQ(msgs.last(), itext::chooseArticleFirst());
  QTest::mouseClick(t->btnGardesh, Qt::LeftButton);
  EXPECT_EQ(msgs.last(), tooltext::historyNeedsBoth());
  // The person box comes first when both are missing, and the lines below type into it without
  // setting the focus.
  TRY_EXPECT_EQ(focus(), w->esm);

  typeText("12");
  enter();
  typeText(QString::number(tea));
  enter();
  TRY_ASSERT_EQ(focus(), w->Tedad);
  // In the quantity box this key shows the consumer price; in the price box of the installment
  // test it opens the calculator.
  typeChar(QChar(u'R'));
  EXPECT_EQ(msgs.last(), tooltext::consumerPriceLead() + "1,500\r\nچای");

  QTest::mouseClick(t->btnGardesh, Qt::LeftButton);
  ArticleHistoryPanel* panel = t->Panel1;
  TRY_ASSERT_TRUE(panel->isVisible());
  TRY_EXPECT_EQ(focus(), panel->DBGrid1);
  QAbstractItemModel* m = panel->DBGrid1->model();
  ASSERT_EQ(m->rowCount(), 2);  // Ali's rows, newest first
  EXPECT_EQ(m->data(m->index(0, kHistDate)).toString(), "1402/04/05-10:00:00");
  EXPECT_EQ(m->data(m->index(0, kHistQuantity)).toString(), "4");
  EXPECT_EQ(m->data(m->index(1, kHistQuantity)).toString(), "3");
  pressKey(Qt::Key_Escape);  // closes the panel, not the invoice
  TRY_EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(w->isVisible());
  QTest::mouseClick(t->btnGardesh, Qt::LeftButton);
  TRY_ASSERT_TRUE(panel->isVisible());
  // The grid's menu chooses its columns, kept for the next window.
  onNextModal([](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    // Queued from inside the menu's handler, because the column chooser opens while the chosen
    // action is being triggered.
    onNextModal([](QWidget* window) {
      auto* chooser = qobject_cast<ColumnChooserDialog*>(window);
      ASSERT_NE(chooser, nullptr);
      chooser->CheckListBox1->item(kHistKind)->setCheckState(Qt::Unchecked);
      chooser->accept();
    });
    // The action is taken while the menu is open but triggered after it closes, so the popup is
    // out of the way when the chooser runs.
    QAction* choose = menu->actions().first();
    menu->close();
    choose->trigger();
  });
  const QPoint at(20, 20);
  // A right click in a table reaches its viewport, so the event is sent there, with the same point
  // in viewport and in screen coordinates.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, panel->DBGrid1->viewport()->mapToGlobal(at));
  QApplication::sendEvent(panel->DBGrid1->viewport(), &click);
  EXPECT_TRUE(panel->DBGrid1->isColumnHidden(kHistKind));
  TRY_ASSERT_TRUE(panel->isVisible());
  pressButton(panel->btnclose);
  TRY_EXPECT_FALSE(panel->isVisible());
  // A second panel is built from scratch, so a hidden column here comes from the stored choice and
  // not from the first grid.
  ArticleHistoryPanel another(w);
  EXPECT_TRUE(another.DBGrid1->isColumnHidden(kHistKind));

  // Instant profit: the rows less their cost, without the VAT row.
  focusOn(w->Tedad);
  // The tea chosen earlier is still in the entry boxes after the history panel has closed, so the
  // quantity is all that is left to type.
  typeText("3");
  enter();
  enter();
  ASSERT_EQ(w->rows().count(), 1);
  QTest::mouseClick(t->btnSood, Qt::LeftButton);
  EXPECT_EQ(msgs.last(), tooltext::profitLead() + "2,970\r\n" + tooltext::profitNote());  // 3 x (1,000 - 10)
}

TEST_F(ArticleToolsWindowTest, InstantProfitOnlyForASaleAndForAUserWhoSeesTheProfit) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actkharid");
  QTest::mouseClick(w->tools->btnSood, Qt::LeftButton);
  EXPECT_EQ(msgs.last(), tooltext::profitSaleOnly());
  // The lambda is called on the spot and yields full rights with the profit right taken away. The
  // clerk logs in before the sale window opens, so that window is built under these rights.
  Session::instance().logIn(QStringLiteral("clerk"), [] {
    Rights r = fullRights();
    r["profitInInvoice"] = false;
    return r;
  }());
  InvoiceWindow* sale = open("actfooroosh");
  // isVisibleTo tells whether the button itself is hidden within the window, whatever the state of
  // the window on the screen.
  EXPECT_FALSE(sale->tools->btnSood->isVisibleTo(sale));
}

TEST_F(ArticleToolsWindowTest, PersonDocumentsOfTheInvoicesPerson) {
  books.addPerson(12, "علی");
  books.addPerson(13, "رضا");
  // Plants an open cheque of Ali. The received and the paid one differ in amount, so a sum, a
  // difference and a single side cannot be mistaken for each other.
  auto cheque = [&](const QString& kind, double amount) {
    books.db().exec(planted, "INSERT INTO checkk (esmcode,kind,status,mablaghch,tarikh) VALUES ('علی',?,?,?,'1402/06/01')",
                    {kind, words::chequeNotPassed(), amount});
  };
  cheque(words::received(), 5000000);
  cheque(words::paid(), 3000000);
  startupSettings().showPersonTotals = true;
  startupSettings().personTotalsDays = 10;
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");

  // With the setting on, choosing Ali in a sale shows his open received documents.
  typeText("12");
  enter();
  ASSERT_EQ(msgs.shown().size(), 1);
  // The received cheque alone is shown; the 3,000,000 paid out is not taken off here.
  EXPECT_EQ(msgs.last(), "5,000,000" + startupSettings().currencyWord);
  // A person with none gets no message.
  msgs.clear();
  focusOn(w->esm);
  // The box still holds Ali, so the text is selected for the new code to replace it.
  w->esm->lineEdit()->selectAll();
  typeText("13");
  enter();
  EXPECT_TRUE(msgs.shown().isEmpty());

  // The review needs a chosen person.
  focusOn(w->esm);
  w->esm->lineEdit()->clear();
  focusOn(w->cmbkala);
  w->tools->mnuReviewPerson->trigger();
  EXPECT_EQ(msgs.last(), itext::noPersonChosen());
  TRY_EXPECT_EQ(focus(), w->esm);

  typeText("12");
  enter();
  AccountReviewMenu* review = w->tools->review;
  // The menu is closed as soon as it opens; the checks below read and trigger its items directly.
  onNextModal([](QWidget* m) { static_cast<QMenu*>(m)->close(); });
  w->tools->mnuReviewPerson->trigger();
  const QString tail = review->from() + stmttext::reviewFromTail();
  EXPECT_EQ(review->from(), "1402/04/31");
  EXPECT_EQ(review->items()[2]->text(), drawnCaption(stmttext::reviewBothSums() + tail).text);
  // The third total: received less paid, on the received side.
  msgs.clear();
  // 5,000,000 received less 3,000,000 paid leaves 2,000,000. Both cheques are dated 1402/06/01,
  // after the starting date of the review.
  review->items()[2]->trigger();
  const QString cw = startupSettings().currencyWord;
  EXPECT_TRUE(msgs.last().endsWith("2,000,000" + cw + stmttext::reviewReceivedDocuments())) << msgs.last().toStdString();
  // The lists open the register filtered to the person.
  QString listed;
  // Starts with a value other than the one expected, so that Paid at the end can come only from
  // the call.
  OpenDocumentsList which = OpenDocumentsList::All;
  // Stands in for the register window and records what it is asked to show: the person, the
  // starting date and the list.
  WindowRegistry::provide(kOpenDocumentsRegister, [&](const QString& person, const QString& from, OpenDocumentsList l) {
    listed = person + "|" + from;
    which = l;
  });
  review->items()[4]->trigger();
  EXPECT_EQ(listed, "علی|1402/04/31");
  EXPECT_EQ(which, OpenDocumentsList::Paid);
}

}  // namespace
