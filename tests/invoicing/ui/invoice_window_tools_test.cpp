// The invoice window's printing tools offscreen: the extra footer dialog from
// the row list's menu and before a settlement, the layout files, the item
// total, the reprint of a stored invoice and the customer display.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/startup_settings.h"
#include "books/tax_state.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/captions.h"
#include "foundation/window_registry.h"
#include "invoicing/customer_display.h"
#include "invoicing/invoice_layouts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/stored_invoice.h"
#include "invoicing/window_tools_texts.h"
#include "invoicing/ui/customer_display_window.h"
#include "invoicing/ui/extra_footer_dialog.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The next report preview is saved as `pdf` through its button and the file
// dialog, typed into as a user does.
void savePreviewAs(const QString& pdf) {
  // This only arms handlers and returns, so the print has to be started after the call. `pdf` is
  // captured by value because the handler runs once this function's own argument is gone.
  onNextModal([pdf](QWidget* preview) {
    QAction* save = preview->findChild<QAction*>(QStringLiteral("actPdf"));
    ASSERT_NE(save, nullptr) << "no report preview";
    onNextModal([pdf](QWidget*) {
      typeText(pdf);
      pressKey(Qt::Key_Return);
    });
    // The file dialog's handler is armed first, because triggering the action opens that dialog
    // and the handler has to be waiting by then.
    save->trigger();
  });
}

// Opens the widget's context menu as a right click does and picks the item
// of that caption; `then` drives the window the item opens.
void chooseFromContextMenu(QWidget* widget, const QString& caption, std::function<void(QWidget*)> then = {}) {
  // The handler can capture by reference because it runs inside the sendEvent call below, while
  // this variable still exists. It stays false when no popup comes or no item matches.
  bool chosen = false;
  onNextModal([&](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    // Captions are compared in the form drawnCaption gives them, since that is the text the menu's
    // actions carry.
    for (QAction* a : menu->actions())
      if (a->text() == drawnCaption(caption).text) {
        // The menu is closed before the item is triggered, so the next modal window that `then`
        // meets is the one the item opens and not this menu.
        menu->close();
        chosen = true;
        if (then) onNextModal(then);
        a->trigger();
        return;
      }
    // Without a match the menu still has to close, or the call that opened it would not return and
    // the missing caption could not be reported.
    menu->close();
  });
  const QPoint at = widget->rect().center();
  // The event carries both the widget's own position and the screen position, as a real right
  // click would.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &click);
  EXPECT_TRUE(chosen) << "no menu item " << caption.toStdString();
}

// Each test gets its own data folder, books and host window, with one person and two articles to
// sell. Two settings that outlive a test, the footer question and the customer display, are
// switched off for the start and put back at the end; a test that needs one turns it on itself.
class InvoiceWindowToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    footerSetting_ = getForm2VariableFooter();
    setForm2VariableFooter(false);
    displaySetting_ = startupSettings().customerDisplay;
    startupSettings().customerDisplay = false;
    // The settings are in place before the host opens. A fatal failure in the helper ends SetUp
    // here, so nothing below runs against a host that did not open.
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db()));
    // 12 is the code the tests type into the person box to pick this customer.
    books.addPerson(12, QStringLiteral("علی"));
    ArticleSpec tea{QStringLiteral("چای")};
    tea.salePrice = 1000;
    tea.buyPrice = 800;
    teaCode = books.addArticle(tea);
    ArticleSpec sugar{QStringLiteral("قند")};
    sugar.salePrice = 3000;
    sugarCode = books.addArticle(sugar);
  }
  void TearDown() override {
    for (QMdiSubWindow* sub : host->mdiArea()->subWindowList())
      if (auto* w = qobject_cast<InvoiceWindow*>(sub->widget())) w->rows().clear();  // closes without the question
    closeHost(host);
    setForm2VariableFooter(footerSetting_);
    startupSettings().customerDisplay = displaySetting_;
  }

  // Triggers a host action and takes the sub-window that is active afterwards as the one it
  // opened. The options are cleared so that typed keys act the same in every test and a settlement
  // does not print unless the test ticks `chkprn` again.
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
  static void enter() {
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  // A row typed from the article box: code, quantity and price with Enter.
  static void typeRow(InvoiceWindow* w, qint64 code, const QString& quantity, const QString& price) {
    // Only the article box is given focus here. Each Enter moves the entry on to the next field,
    // so the order code, quantity, price matters.
    focusOn(w->cmbkala);
    typeAndEnter(QString::number(code));
    typeAndEnter(quantity);
    typeAndEnter(price);
    QApplication::processEvents();
  }
  // Ali buys 2 teas at 1,000 and 1.5 sugars at 3,000.
  InvoiceWindow* saleToAli() {
    // The total is 2 × 1,000 + 1.5 × 3,000 = 6,500, the amount several tests look up after the
    // settlement. The row count is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    InvoiceWindow* w = open("actfooroosh");
    focusOn(w->esm);
    typeAndEnter(QStringLiteral("12"));
    typeRow(w, teaCode, QStringLiteral("2"), QStringLiteral("1000"));
    typeRow(w, sugarCode, QStringLiteral("1.5"), QStringLiteral("3000"));
    EXPECT_EQ(w->rows().count(), 2);
    return w;
  }
  int count(const QString& sql) { return books.count(sql); }
  // Emptying the rows first lets the window close without its question. The check that `w` sits in
  // the active sub-window keeps the helper from closing another invoice by mistake.
  void closeWindow(InvoiceWindow* w) {
    w->rows().clear();
    QMdiSubWindow* sub = host->mdiArea()->activeSubWindow();
    ASSERT_EQ(sub->widget(), w);
    sub->close();
    QApplication::processEvents();
  }

  // The order of these members matters: they are destroyed from the last to the first, so the host
  // goes before the books whose database it uses, and the folder goes last.
  TempDataFolder folder;  // the layout files, formspos.ini and the windows' choices
  InvoiceBooks books{Engine::SQLite};
  std::unique_ptr<TestHost> host;
  qint64 teaCode = 0;
  qint64 sugarCode = 0;

 private:
  // The values found by SetUp, held here until TearDown writes them back.
  bool footerSetting_ = false;
  bool displaySetting_ = false;
};

TEST_F(InvoiceWindowToolsTest, FooterDialogKeepsTheTypedLinesOnOkAndTheOldOnCancel) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  chooseFromContextMenu(w->lvprn->viewport(), wtext::extraFooterItem(), [](QWidget* d) {
    auto* dialog = qobject_cast<ExtraFooterDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    // The typing below names no widget and goes to whatever has the focus, so the test waits until
    // the memo has it.
    TRY_EXPECT_EQ(QApplication::focusWidget(), dialog->Memo1);
    typeText(QStringLiteral("ارسال رایگان"));
    pressKey(Qt::Key_Return);
    typeText(QStringLiteral("۱۲ ماه ضمانت"));  // Persian digits become Latin on OK
    // Three breaks are typed after the second line, yet the footer expected below ends in two.
    // Breaks are stored as CR LF pairs, although the memo shows plain line feeds.
    for (int i = 0; i < 3; ++i) pressKey(Qt::Key_Return);
    pressButton(dialog->BitBtn1);
  });
  EXPECT_EQ(w->variable_footer, QStringLiteral("ارسال رایگان\r\n12 ماه ضمانت\r\n\r\n"));

  // Shown again without the kept breaks; Cancel drops what was typed.
  chooseFromContextMenu(w->lvprn->viewport(), wtext::extraFooterItem(), [](QWidget* d) {
    auto* dialog = qobject_cast<ExtraFooterDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Memo1->toPlainText(), QStringLiteral("ارسال رایگان\n12 ماه ضمانت"));
    typeText(QStringLiteral("تغییر"));
    // Escape takes the Cancel path. The footer must still have its closing breaks afterwards,
    // although the memo showed the text without them.
    pressKey(Qt::Key_Escape);
  });
  EXPECT_EQ(w->variable_footer, QStringLiteral("ارسال رایگان\r\n12 ماه ضمانت\r\n\r\n"));
}

// The footer asked before the settlement goes into the printed invoice;
// clearing "ask every time" and cancelling still stops the question.
TEST_F(InvoiceWindowToolsTest, FooterAskedAtSettlementPrintsAndItsBoxStopsTheQuestionEvenOnCancel) {
  // The override holds until it is given nullopt at the end of the test. Under it the print
  // arrives as a report preview, which can be saved and read.
  overridePrinterInstalled(false);
  // Set before the window opens, because the new window is expected to carry the choice in
  // `alwaysGetVarFooter` from the start.
  setForm2VariableFooter(true);
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  EXPECT_TRUE(w->alwaysGetVarFooter);
  w->chkprn->setChecked(true);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("footer.pdf"));
  // Armed before F5, since the settlement stops in the footer dialog until something answers it.
  onNextModal([pdf](QWidget* d) {
    auto* dialog = qobject_cast<ExtraFooterDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->chkAlwaysAsk->isChecked());
    typeText(QStringLiteral("با تشکر از خرید شما"));
    pressKey(Qt::Key_Return);
    // The preview follows as soon as OK closes this dialog, so its handler has to be armed before
    // the button is pressed.
    savePreviewAs(pdf);  // the save prints after the footer
    pressButton(dialog->BitBtn1);
  });
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  const QString printed = pdfText(pdf);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE naghd=6500")), 1);
  EXPECT_TRUE(printed.contains(QStringLiteral("با تشکر از خرید شما"))) << printed.toStdString();
  EXPECT_TRUE(printed.contains(QStringLiteral("چای"))) << printed.toStdString();

  // The next invoice: the box cleared, then Cancel.
  w->chkprn->setChecked(false);
  typeRow(w, teaCode, QStringLiteral("1"), QStringLiteral("1000"));
  ASSERT_EQ(w->rows().count(), 1);
  focusOn(w->esm);
  typeAndEnter(QStringLiteral("12"));
  onNextModal([](QWidget* d) {
    auto* dialog = qobject_cast<ExtraFooterDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    // The footer of the invoice before is offered again, without the break typed after it.
    EXPECT_EQ(dialog->Memo1->toPlainText(), QStringLiteral("با تشکر از خرید شما"));
    pressButton(dialog->chkAlwaysAsk);
    EXPECT_FALSE(dialog->chkAlwaysAsk->isChecked());
    pressButton(dialog->BitBtn2);
  });
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  // Cancel refuses the footer edit and not the settlement: the invoice is stored all the same.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE naghd=1000")), 1);
  // The cleared box has to reach both the open window and the stored setting, so that neither this
  // window nor a later one asks again.
  EXPECT_FALSE(w->alwaysGetVarFooter);
  EXPECT_FALSE(getForm2VariableFooter());

  // No question at the next settlement.
  ModalWatcher watcher([](QWidget*) {});
  typeRow(w, sugarCode, QStringLiteral("1"), QStringLiteral("3000"));
  focusOn(w->esm);
  typeAndEnter(QStringLiteral("12"));
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE naghd=3000")), 1);
  EXPECT_EQ(watcher.seen(), 0);
  overridePrinterInstalled(std::nullopt);
}

TEST_F(InvoiceWindowToolsTest, SavedInvoiceLayoutIsWhatTheNextNewWindowShows) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  // 133 and 144 are far from the default widths of 45 and 75 checked below, so a window that
  // ignored the saved file could not pass by chance.
  w->lvprn->horizontalHeader()->resizeSection(kPrnQuantity, 133);
  w->lvprn->horizontalHeader()->resizeSection(kPrnPrice, 144);
  chooseFromContextMenu(w->lvprn->viewport(), wtext::saveInvoiceLayout());
  EXPECT_TRUE(msgs.wasShown(wtext::layoutSaved()));
  ASSERT_TRUE(QFile::exists(folder.path(invoiceLayoutFile())));
  // The delivery-note layout is a file of its own, saved without a word.
  w->lvprn->horizontalHeader()->resizeSection(kPrnQuantity, 66);
  chooseFromContextMenu(w->lvprn->viewport(), wtext::saveDeliveryNoteLayout());
  EXPECT_EQ(loadLayoutFile(deliveryNoteLayoutFile())->value(kPrnQuantity), 66);
  w->lvprn->horizontalHeader()->resizeSection(kPrnQuantity, 133);

  // This is a purchase, while the layout was saved from a sale: both kinds of invoice share the
  // one layout file.
  InvoiceWindow* next = open("actkharid");
  EXPECT_EQ(next->lvprn->columnWidth(kPrnQuantity), 133);
  EXPECT_EQ(next->lvprn->columnWidth(kPrnPrice), 144);
  // The default widths, and a new window that closes leaves its widths.
  chooseFromContextMenu(next->lvprn->viewport(), wtext::defaultLayout());
  EXPECT_EQ(next->lvprn->columnWidth(kPrnQuantity), 45);
  EXPECT_EQ(next->lvprn->columnWidth(kPrnPrice), 75);
  closeWindow(next);
  // The file held 133 until now and nobody chose the save item in this window, so 45 can only have
  // been written by the closing.
  EXPECT_EQ(loadLayoutFile(invoiceLayoutFile())->value(kPrnQuantity), 45);
}

TEST_F(InvoiceWindowToolsTest, PrintAfterTheSaveIsLaidOutAsTheWindowsPrintedList) {
  overridePrinterInstalled(false);
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  w->chkprn->setChecked(true);
  // A column the layout leaves out does not print: the quantities.
  w->lvprn->setColumnHidden(kPrnQuantity, true);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("saved.pdf"));
  savePreviewAs(pdf);
  pressKey(Qt::Key_F5);
  // The file is waited for, as reading it before it is written would fail.
  QTRY_VERIFY(QFile::exists(pdf));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE naghd=6500")), 1);
  const QString printed = pdfText(pdf);
  EXPECT_TRUE(printed.contains(QStringLiteral("قند"))) << printed.toStdString();
  // 1.5 can only come from the quantity column, as no price or amount of this sale contains it.
  // The column's heading has to be gone as well.
  EXPECT_FALSE(printed.contains(QStringLiteral("1.5"))) << printed.toStdString();
  EXPECT_FALSE(printed.contains(QStringLiteral("تعداد"))) << printed.toStdString();
  overridePrinterInstalled(std::nullopt);
}

TEST_F(InvoiceWindowToolsTest, TotalItemsSumsTheQuantities) {
  ScriptedMessages msgs;
  InvoiceWindow* w = saleToAli();
  chooseFromContextMenu(w->lvprn->viewport(), wtext::totalItems());
  // The sum is 2 + 1.5 = 3.5; a count of the rows would give 2.
  EXPECT_TRUE(msgs.wasShown(QStringLiteral("مجموع اقلام: 3.5")));
}

TEST_F(InvoiceWindowToolsTest, ReprintPrintsTheStoredInvoiceAsItStandsAndSavesNothing) {
  overridePrinterInstalled(false);
  ScriptedMessages msgs;
  InvoiceWindow* sale = saleToAli();
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  // The sale just settled is the newest, so it has the highest key.
  const auto key = static_cast<qint64>(books.number(QStringLiteral("SELECT max(fakcode) FROM faktor01")));
  ASSERT_GT(key, 0);
  closeWindow(sale);
  EXPECT_FALSE(open("actfooroosh")->btnprint->isVisible());  // a new invoice has no reprint

  const auto stored = loadStoredInvoice(books.db(), key, QString(), false);
  ASSERT_TRUE(stored.has_value());
  // Built by hand instead of through a host action, so it is no MDI sub-window. It has the host as
  // parent, and the window flag is what makes it a top-level window all the same.
  auto* w = new InvoiceWindow(books.db(), InvoiceKind::Sale, DocChange, QString::number(key), host.get());
  w->setWindowFlag(Qt::Window);
  w->loadStored(*stored);
  ASSERT_NE(showActive(w), nullptr);
  EXPECT_TRUE(w->btnprint->isVisible());
  EXPECT_EQ(w->btnprint->text(), drawnCaption(wtext::reprintButton()).text);
  // A row added since it was opened prints too: the invoice as it stands.
  typeRow(w, teaCode, QStringLiteral("4"), QStringLiteral("1000"));
  ASSERT_EQ(w->rows().count(), 2);
  EXPECT_EQ(w->rows().line(0).quantity, 6);  // merged into the stored tea row
  w->variable_footer = QStringLiteral("چاپ دوباره\r\n\r\n");
  // Joins the number of invoices, the number of invoice lines and the sale number counter into one
  // text. Any of them moving would show that the reprint had stored something. It is read after
  // the row was added, so just the print lies between the two readings.
  const QString counts = QStringLiteral("SELECT (SELECT count(*) FROM faktor01) || '/' || (SELECT count(*) FROM faktorl) || "
                                        "'/' || (SELECT foorosh FROM WFakNums WHERE akey=1)");
  const QString before = books.db().scalar(counts).toString();
  const QString printed = previewedPdfText([&] { pressButton(w->btnprint); }, QStringLiteral("reprint.pdf"));
  // 10,500 is the changed invoice, 6 × 1,000 + 1.5 × 3,000, while 6,500 is the amount the sale was
  // settled with. Both have to be on the paper.
  for (const QString& expected : {QStringLiteral("علی"), QStringLiteral("قند"), QStringLiteral("10,500"),
                                  QStringLiteral("6,500"), QStringLiteral("چاپ دوباره")})
    EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
  EXPECT_EQ(books.db().scalar(counts).toString(), before);
  EXPECT_TRUE(w->lvprn->selectionModel()->selectedRows().isEmpty());
  w->bolSthChanged = false;  // closes without the question
  w->close();
  // The clean-up in TearDown walks the MDI sub-windows and would not reach this window, so the
  // test removes it before the host closes.
  delete w;
  overridePrinterInstalled(std::nullopt);
}

TEST_F(InvoiceWindowToolsTest, CustomerDisplayMirrorsANewSaleOnly) {
  ScriptedMessages msgs;
  startupSettings().customerDisplay = true;
  InvoiceWindow* w = open("actfooroosh");
  // The display is created with the first row, not with the window, so the pointer stays null
  // until then.
  EXPECT_EQ(w->frmSecMonitor, nullptr);  // no rows yet
  typeRow(w, teaCode, QStringLiteral("2"), QStringLiteral("1000"));
  ASSERT_NE(w->frmSecMonitor, nullptr);
  CustomerDisplayWindow* display = w->frmSecMonitor;
  // Showing and activating windows takes a few turns of the event loop, hence the checks that
  // retry.
  TRY_EXPECT_TRUE(display->isVisible());
  // The entry goes on in the invoice window.
  TRY_EXPECT_EQ(QApplication::activeWindow(), w->window());
  TRY_EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(display->windowTitle(), wtext::displayNumberLead() + w->Faknum->text());
  EXPECT_EQ(display->lvprn->model()->rowCount(), 1);
  EXPECT_EQ(display->edtTotal->text(), QStringLiteral("2,000"));
  typeRow(w, sugarCode, QStringLiteral("1.5"), QStringLiteral("3000"));
  EXPECT_EQ(display->lvprn->model()->rowCount(), 2);
  EXPECT_EQ(display->edtTotal->text(), QStringLiteral("6,500"));
  // The display has a column order of its own; the article name is read from its column 9.
  EXPECT_EQ(display->lvprn->model()->index(1, 9).data().toString(), QStringLiteral("قند"));
  ASSERT_EQ(display->lvprn->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(display->lvprn->selectionModel()->selectedRows().first().row(), 1);  // the last row in sight
  // Removing the rows one by one: the last leaves an empty list and "0".
  for (int left = 1; left >= 0; --left) {
    const QRect row = w->lvprn->visualRect(w->rows().index(left, kPrnName));
    QTest::mouseClick(w->lvprn->viewport(), Qt::LeftButton, {}, row.center());
    // The click selects the row and moves the focus to the list. The key below would go elsewhere
    // if it were sent before the focus arrives.
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->lvprn);
    // The answer is queued before the key is typed, because the question comes up while the key is
    // being handled.
    msgs.expect(itext::removeRowsQuestion(), MR_YES);
    typeText(QStringLiteral("."));
    EXPECT_EQ(display->lvprn->model()->rowCount(), left);
  }
  EXPECT_EQ(display->edtTotal->text(), QStringLiteral("0"));

  // A purchase and a sale opened for a change never open one.
  InvoiceWindow* purchase = open("actkharid");
  // The setting is still on here, so it is the kind of invoice that keeps the display away.
  typeRow(purchase, teaCode, QStringLiteral("1"), QStringLiteral("800"));
  EXPECT_EQ(purchase->rows().count(), 1);
  EXPECT_EQ(purchase->frmSecMonitor, nullptr);
  InvoiceWindow change(books.db(), InvoiceKind::Sale, DocChange, QStringLiteral("1"));
  InvoiceLine line;
  line.name = QStringLiteral("چای");
  line.quantity = 1;
  // The window is never shown and the row goes straight into its model. A row arriving is what
  // brought up the display for the new sale, so the same event is tried here.
  change.rows().append(line);
  EXPECT_EQ(change.frmSecMonitor, nullptr);
  change.rows().clear();
}

TEST_F(InvoiceWindowToolsTest, CustomerDisplayTakesThePrintedWidthsUntilItKeepsItsOwn) {
  ScriptedMessages msgs;
  startupSettings().customerDisplay = true;
  // The first half depends on this: without a widths file of its own, the display takes the widths
  // of the invoice's list.
  ASSERT_FALSE(QFile::exists(folder.path(customerDisplayWidthFile())));
  InvoiceWindow* w = open("actfooroosh");
  // Resized before the first row is typed, since the display is created at that row and takes its
  // widths then.
  w->lvprn->horizontalHeader()->resizeSection(kPrnQuantity, 91);
  typeRow(w, teaCode, QStringLiteral("2"), QStringLiteral("1000"));
  CustomerDisplayWindow* display = w->frmSecMonitor;
  ASSERT_NE(display, nullptr);
  // customerDisplaySource lists the invoice columns in the display's order, so a column's place in
  // that list is its index in the display.
  const int quantity = int(customerDisplaySource().indexOf(kPrnQuantity));
  const int name = int(customerDisplaySource().indexOf(kPrnName));
  const int cost = int(customerDisplaySource().indexOf(kPrnCost));
  const int price = int(customerDisplaySource().indexOf(kPrnPrice));
  EXPECT_EQ(display->lvprn->columnWidth(quantity), 91);
  EXPECT_EQ(display->lvprn->columnWidth(price), w->lvprn->columnWidth(kPrnPrice));
  EXPECT_FALSE(display->lvprn->isColumnHidden(name));
  EXPECT_TRUE(display->lvprn->isColumnHidden(cost));  // hidden in the invoice, hidden here
  display->lvprn->horizontalHeader()->resizeSection(quantity, 57);
  closeWindow(w);  // the display closes with its window and keeps its widths
  ASSERT_TRUE(QFile::exists(folder.path(customerDisplayWidthFile())));

  InvoiceWindow* next = open("actfooroosh");
  typeRow(next, teaCode, QStringLiteral("1"), QStringLiteral("1000"));
  ASSERT_NE(next->frmSecMonitor, nullptr);
  // 57 comes from the display's own file. Had it copied the invoice's list again, it would show
  // that list's width instead.
  EXPECT_EQ(next->frmSecMonitor->lvprn->columnWidth(quantity), 57);
  EXPECT_TRUE(next->frmSecMonitor->lvprn->isColumnHidden(cost));
}

TEST_F(InvoiceWindowToolsTest, PersonBoxMenuShowsTheDisplayOrSaysToTurnItOn) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  // The menu belongs to the line edit inside the person box, so the event goes there and not to
  // the box itself.
  chooseFromContextMenu(w->esm->lineEdit(), wtext::showDisplayItem());
  EXPECT_TRUE(msgs.wasShown(wtext::enableDisplayFirst()));
  EXPECT_EQ(w->frmSecMonitor, nullptr);

  // Turned on while the window is already open: the setting is looked up when the item is chosen,
  // so no new window is needed.
  startupSettings().customerDisplay = true;
  chooseFromContextMenu(w->esm->lineEdit(), wtext::showDisplayItem());
  ASSERT_NE(w->frmSecMonitor, nullptr);
  TRY_EXPECT_TRUE(w->frmSecMonitor->isVisible());
  // The menu opens the display without waiting for a first row, so it has to cope with an empty
  // invoice and show a total of 0.
  EXPECT_EQ(w->frmSecMonitor->edtTotal->text(), QStringLiteral("0"));
}

}  // namespace
