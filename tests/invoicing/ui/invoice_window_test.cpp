// The invoice window offscreen, typed into as a shopkeeper types: the four
// actions, a person by code, rows by code, quantity and price with Enter,
// removal, the price lock, the typed number and the hand-over to the
// settlement.

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QContextMenuEvent>
#include <QTest>
#include <functional>

#include "books/keys.h"
#include "books/menu_texts.h"
#include "books/startup_settings.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/window_registry.h"
#include "persons/person_picker.h"
#include "foundation/help_window.h"
#include "foundation/settings/settings_new_pref.h"
#include "goods/ui/goods_search_dialog.h"
#include "invoicing/invoice_settings.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "invoicing/ui/settlement_window.h"
#include "invoicing/settlement_texts.h"
#include "persons/ui/person_picker_dialog.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

class InvoiceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db()));
  }
  void TearDown() override { closeInvoicingHost(host); }

  // The action opens its window; the partial searches, which open pickers
  // on the first letter, are turned off so that typing goes into the boxes.
  InvoiceWindow* open(const char* action) {
    host->action(action)->trigger();
    auto* w = qobject_cast<InvoiceWindow*>(host->mdiArea()->activeSubWindow()->widget());
    w->mnuPartialPerson->setChecked(false);
    w->mnuPartialSearch->setChecked(false);
    QApplication::processEvents();
    return w;
  }
  // The buyer 12 and two articles: bread, and tea with a stock of 50 at a
  // sale price of 1,000.
  struct EntryLineBooks {
    qint64 bread;
    qint64 tea;
  };
  EntryLineBooks entryLineBooks() {
    books.addPerson(12, "علی");
    const qint64 bread = books.addArticle({"نان"});
    ArticleSpec teaSpec{"چای"};
    teaSpec.stock = 50;
    teaSpec.salePrice = 1000;
    return {bread, books.addArticle(teaSpec)};
  }
  // A sale window that neither prints nor asks for a discount.
  InvoiceWindow* openUnprintedSale() {
    InvoiceWindow* w = open("actfooroosh");
    w->chkprn->setChecked(false);
    w->chkDiscount->setChecked(false);
    return w;
  }
  static QWidget* focus() { return QApplication::focusWidget(); }
  static void type(const QString& text) { typeText(text); }
  static void enter() {
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  // One row as typed: the article's code, then quantity and price, each with Enter.
  static void typeRow(qint64 code, const QString& quantity, const QString& price) {
    type(QString::number(code));
    enter();
    type(quantity);
    enter();
    type(price);
    enter();
  }

  TempDataFolder folder;
  InvoiceBooks books{Engine::SQLite};
  std::unique_ptr<TestHost> host;
};

TEST_F(InvoiceWindowTest, EachActionOpensItsKindWithTheNextNumberNotTaken) {
  books.db().exec(planted, "UPDATE WFakNums SET kharid=4, foorosh=9, marjooeas=0, marjooebe=2 WHERE akey=1");
  struct Expected {
    const char* action;
    QString caption;
    QString label;
    QString number;
  } const expected[] = {{"actkharid", "خرید", itext::sellerLabel(), "5"},
                        {"actfooroosh", "فروش", itext::buyerLabel(), "10"},
                        {"actmarjoeeas", "مرجوعی از", itext::buyerLabel(), "1"},
                        {"actmarjoeebe", "مرجوعی به", itext::sellerLabel(), "3"}};
  for (const Expected& e : expected) {
    InvoiceWindow* w = open(e.action);
    EXPECT_EQ(w->windowTitle(), e.caption);
    EXPECT_EQ(w->Label1->text(), drawnCaption(e.label).text);
    EXPECT_EQ(w->Faknum->text(), e.number);
    TRY_EXPECT_EQ(focus(), w->esm) << e.action;
  }
  EXPECT_EQ(peekInvoiceNumber(books.db(), InvoiceCounter::Kharid), "5");  // nothing was taken
  auto* purchase = qobject_cast<InvoiceWindow*>(host->mdiArea()->subWindowList().first()->widget());
  EXPECT_EQ(purchase->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x5B));
  auto* salesReturn = qobject_cast<InvoiceWindow*>(host->mdiArea()->subWindowList().at(2)->widget());
  EXPECT_TRUE(salesReturn->radnochange->isChecked());

  // The actions stand in the accounting menu's invoice submenu.
  QMenu* accounting = host->menu(menutext::accountingMenu());
  ASSERT_FALSE(accounting->actions().isEmpty());
  QMenu* invoices = accounting->actions().first()->menu();
  ASSERT_NE(invoices, nullptr);
  EXPECT_EQ(invoices->title(), menutext::invoiceSubmenu());
  // The four kinds, then the invoice list and the invoice-line list, and
  // after a separator the installment list and the unpaid installments.
  ASSERT_EQ(invoices->actions().size(), 9);
  EXPECT_EQ(invoices->actions().at(4), host->action("actfaktors"));
  EXPECT_EQ(invoices->actions().at(5), host->action("actkalalist"));
  EXPECT_TRUE(invoices->actions().at(6)->isSeparator());
  EXPECT_EQ(invoices->actions().at(7), host->action("actLstGhest"));
  EXPECT_EQ(invoices->actions().at(8), host->action("actUnpaidGhests"));
}

TEST_F(InvoiceWindowTest, ShopkeeperTypesAPersonAndRows) {
  books.addPerson(12, "علی", 25000);
  ArticleSpec tea{"چای"};
  tea.stock = 50;
  tea.buyPrice = 800;
  tea.salePrice = 1000;
  const qint64 code = books.addArticle(tea);
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");

  type("0012");
  enter();
  EXPECT_EQ(w->esm->currentText(), "علی");
  EXPECT_EQ(w->personCode(), "12");
  EXPECT_EQ(w->btnmondeh->text(), "25,000");
  TRY_ASSERT_EQ(focus(), w->cmbkala);

  type(QString::number(code));
  enter();
  TRY_ASSERT_EQ(focus(), w->Tedad);
  EXPECT_EQ(w->Tedad->text(), "50");  // the stock is offered
  EXPECT_EQ(w->Ghymat->text(), "1,000");
  type("3");
  enter();
  TRY_ASSERT_EQ(focus(), w->Ghymat);  // one unit: straight to the price
  enter();
  ASSERT_EQ(w->rows().count(), 1);
  EXPECT_EQ(w->ghymatkoly->text(), "3,000");
  TRY_EXPECT_EQ(focus(), w->cmbkala);

  // The same article and price again: one row with both quantities.
  typeRow(code, "2", "1000");
  ASSERT_EQ(w->rows().count(), 1);
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecQuantity), "5");
  EXPECT_EQ(w->ghymatkoly->text(), "5,000");

  // Another price after the question about the listed price: a second row.
  msgs.expect(itext::priceDiffHead(), MR_YES);
  typeRow(code, "1", "1200");
  ASSERT_EQ(w->rows().count(), 2);
  EXPECT_EQ(w->ghymatkoly->text(), "6,200");
  EXPECT_EQ(w->lvprn->model()->data(w->lvprn->model()->index(1, kPrnNumber)).toString(), "2");

  // "." in the row list removes the chosen rows after the question.
  const QRect first = w->lvprn->visualRect(w->rows().index(0, kPrnName));
  QTest::mouseClick(w->lvprn->viewport(), Qt::LeftButton, {}, first.center());
  TRY_ASSERT_EQ(focus(), w->lvprn);
  msgs.expect(itext::removeRowsQuestion(), MR_YES);
  type(".");
  ASSERT_EQ(w->rows().count(), 1);
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecNumber), "1");
  EXPECT_EQ(w->ghymatkoly->text(), "1,200");
}

TEST_F(InvoiceWindowTest, AfterARowTheArticleBoxWaitsForTheNextArticleAndFindsOneOfAnyWarehouse) {
  ArticleSpec rice{"برنج"};
  rice.salePrice = 1200;
  rice.warehouse = "انبار مرکزی";
  const qint64 code = books.addArticle(rice);
  ArticleSpec oil{"روغن"};
  oil.warehouse = "فروشگاه";
  books.addArticle(oil);
  ScriptedMessages msgs;  // no question is expected: every article typed exists
  InvoiceWindow* w = open("actfooroosh");
  ASSERT_TRUE(w->chksanbar->isChecked());  // two warehouses: the box names them
  focusOn(w->cmbkala);
  type("برنج");
  enter();
  TRY_ASSERT_EQ(focus(), w->Tedad);
  // The name and the warehouse kept apart, also when the warehouse's name
  // starts with the same word.
  EXPECT_EQ(w->cmbkala->currentText(), "برنج-انبار انبار مرکزی");
  type("2");
  enter();
  enter();
  ASSERT_EQ(w->rows().count(), 1);
  TRY_ASSERT_EQ(focus(), w->cmbkala);
  EXPECT_EQ(w->cmbkala->currentText(), "");

  // A warehouse the article is not kept in: the article is still found.
  type("برنج-انبار انبار شمالی");
  enter();
  TRY_ASSERT_EQ(focus(), w->Tedad);
  EXPECT_EQ(w->cmbkala->currentText(), "برنج-انبار انبار مرکزی");
  type("1");
  enter();
  enter();
  ASSERT_EQ(w->rows().count(), 1);
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecQuantity), "3");
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecCode), QString::number(code));
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.last().toStdString();
}

TEST_F(InvoiceWindowTest, FastTypingReachesThePickerTheFirstLetterOpens) {
  books.addPerson(12, "علی");
  books.addPerson(13, "عباس");
  ArticleSpec tea{"چای سبز"};
  tea.stock = 50;
  tea.salePrice = 1000;
  const qint64 code = books.addArticle(tea);
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  w->mnuPartialPerson->setChecked(true);
  w->mnuPartialSearch->setChecked(true);
  TRY_ASSERT_EQ(focus(), w->esm);

  // Every letter is typed before the picker the first one opens has shown:
  // the picker gets them all, in order, and nothing reaches the box behind it.
  QString searched;
  onNextModal([&](QWidget* modal) {
    auto* picker = qobject_cast<PersonPickerDialog*>(modal);
    ASSERT_NE(picker, nullptr);
    searched = picker->cmbesm->text();
    enter();
  });
  typeQueued("علی");
  QApplication::processEvents();
  QApplication::processEvents();  // the window's activation after the picker
  EXPECT_EQ(searched, "علی");
  EXPECT_EQ(w->personCode(), "12");
  EXPECT_EQ(w->esm->currentText(), "علی");
  TRY_ASSERT_EQ(focus(), w->cmbkala);

  onNextModal([&](QWidget* modal) {
    auto* picker = qobject_cast<GoodsSearchDialog*>(modal);
    ASSERT_NE(picker, nullptr);
    searched = picker->edtSearch->text();
    enter();
  });
  typeQueued("چای");
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(searched, "چای");
  EXPECT_EQ(w->cmbkala->currentText(), "چای سبز");
  TRY_EXPECT_EQ(focus(), w->Tedad);
  EXPECT_EQ(books.count("SELECT count(*) FROM anbar WHERE cod=" + QString::number(code)), 1);
}

// A name the picker does not know, made a person from the picker's question:
// the invoice takes the new person, as a name typed into the box does, and
// the settlement opens without "no person entered".
TEST_F(InvoiceWindowTest, APersonMadeFromThePickerIsTheInvoicesPerson) {
  WindowRegistry::provide(kNewPersonWindow, [this](const QString& name) { books.addPerson(14, name); });
  const auto forget = qScopeGuard([] { WindowRegistry::provide(kNewPersonWindow, nullptr); });
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  w->mnuPartialPerson->setChecked(true);
  TRY_ASSERT_EQ(focus(), w->esm);
  msgs.expect(QStringLiteral("این شخص قبلا تعریف نشده، آیا ایجاد شود؟"), MR_YES);
  onNextModal([&](QWidget* modal) {
    ASSERT_NE(qobject_cast<PersonPickerDialog*>(modal), nullptr);
    enter();
  });
  typeQueued("رضا");
  QApplication::processEvents();
  QApplication::processEvents();  // the window's activation after the picker
  EXPECT_TRUE(msgs.wasShown(QStringLiteral("این شخص قبلا تعریف نشده")));
  EXPECT_EQ(w->esm->currentText(), "رضا");
  EXPECT_EQ(w->personCode(), "14");
}

// With help shown by itself, a new invoice opens the help of issuing an
// invoice and keeps the focus in its person box.
TEST_F(InvoiceWindowTest, ANewInvoiceShowsItsHelpAndKeepsTheFocus) {
  const bool before = getAutoShowHlp();
  setAutoShowHlp(true);
  QStringList topics;
  WindowRegistry::provide(kAutoHelpTopicWindow, [&topics](const QString& topic) { topics << topic; });
  InvoiceWindow* w = open("actfooroosh");
  EXPECT_EQ(topics, QStringList{QStringLiteral("hlp_issueInvoice")});
  TRY_EXPECT_EQ(focus(), w->esm);
  setAutoShowHlp(false);
  open("actkharid");
  EXPECT_EQ(topics.size(), 1);
  WindowRegistry::provide(kAutoHelpTopicWindow, nullptr);
  setAutoShowHlp(before);
}

TEST_F(InvoiceWindowTest, HalfTypedBoxesAreLeftAloneByACancelledPickerAndByAClosingWindow) {
  books.addPerson(12, "علی");
  ScriptedMessages msgs;  // any question fails the test
  InvoiceWindow* w = open("actfooroosh");
  TRY_ASSERT_EQ(focus(), w->esm);
  type("ز");
  // The picker the next letter opens, cancelled: the box as before the key.
  w->mnuPartialPerson->setChecked(true);
  w->esm->lineEdit()->selectAll();
  bool pickerSeen = false;
  onNextModal([&](QWidget* modal) {
    pickerSeen = qobject_cast<PersonPickerDialog*>(modal) != nullptr;
    pressKey(Qt::Key_Escape);
  });
  type("ش");
  QApplication::processEvents();
  EXPECT_TRUE(pickerSeen);
  EXPECT_EQ(w->esm->currentText(), "ز");
  TRY_EXPECT_EQ(focus(), w->esm);

  // A name typed half, and the window closed by Escape: nothing is asked.
  w->mnuPartialPerson->setChecked(false);
  type("ش");
  EXPECT_EQ(w->esm->currentText(), "زش");
  QPointer<QMdiSubWindow> sub = host->mdiArea()->activeSubWindow();
  ASSERT_EQ(sub->widget(), w);
  pressKey(Qt::Key_Escape);
  QTRY_VERIFY(sub.isNull() || !sub->isVisible());

  // The same by the frame's close button (the frame closing).
  InvoiceWindow* purchase = open("actkharid");
  TRY_ASSERT_EQ(focus(), purchase->esm);
  type("ش");
  sub = host->mdiArea()->activeSubWindow();
  ASSERT_EQ(sub->widget(), purchase);
  sub->close();
  QTRY_VERIFY(sub.isNull() || !sub->isVisible());
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join('\n').toStdString();
  EXPECT_EQ(books.count("SELECT count(*) FROM mashkhas WHERE esm LIKE '%ش'"), 0);
}

TEST_F(InvoiceWindowTest, UnknownPersonCodeOffersToCreate) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  msgs.expect(itext::createQuestion(itext::personCodeHead(), "77", itext::notInPersons()), MR_NO);
  type("77");
  enter();
  EXPECT_EQ(w->esm->currentText(), "");
  EXPECT_EQ(w->personCode(), "-1");
  TRY_EXPECT_EQ(focus(), w->esm);
}

// A name typed that is no person is told as such at a settlement key (sales
// without a person not allowed), "_" joining it; an empty box is told that
// no name was entered.
TEST_F(InvoiceWindowTest, ANameTypedThatIsNoPersonIsToldAsSuchAtTheSettlement) {
  const qint64 bread = books.addArticle({"نان"});
  ScriptedMessages msgs;
  InvoiceWindow* w = openUnprintedSale();
  TRY_ASSERT_EQ(focus(), w->esm);
  msgs.expect(itext::createQuestion(itext::personNameHead(), "رهگذر", itext::notInPersons()), MR_NO);
  type("رهگذر");
  enter();
  TRY_ASSERT_EQ(focus(), w->cmbkala);
  typeRow(bread, "2", "300");
  ASSERT_EQ(w->rows().count(), 1);
  pressKey(Qt::Key_F5);
  EXPECT_EQ(msgs.last(), itext::personNotDefined());
  EXPECT_EQ(w->esm->currentText(), "رهگذر_");
  TRY_EXPECT_EQ(focus(), w->esm);
  EXPECT_EQ(books.count("SELECT count(*) FROM faktor01"), 0);

  w->esm->lineEdit()->clear();
  focusOn(w->lvprn);
  pressKey(Qt::Key_F5);
  EXPECT_EQ(msgs.last(), itext::noPersonName());
  EXPECT_EQ(books.count("SELECT count(*) FROM faktor01"), 0);
}

TEST_F(InvoiceWindowTest, PriceBoxIsClosedToAUserWithoutPriceChanges) {
  Rights rights = noRights();
  rights["b2"] = true;
  Session::instance().logIn("clerk", rights);
  const qint64 code = books.addArticle({"قند"});
  InvoiceWindow* w = open("actfooroosh");
  w->cmbkala->setFocus(Qt::TabFocusReason);
  type(QString::number(code));
  enter();
  type("2");
  enter();
  QApplication::processEvents();
  TRY_EXPECT_EQ(focus(), w->btnradif);
  EXPECT_EQ(w->Ghymat->text(), "0");  // the listed price stands
}

TEST_F(InvoiceWindowTest, StoredInvoiceWithTheTaxTerminalTakesNoRow) {
  const qint64 code = books.addArticle({"قند"});
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actkharid");
  w->currentTaxStatus = 4;
  w->cmbkala->setFocus(Qt::TabFocusReason);
  typeRow(code, "1", "500");
  EXPECT_EQ(w->rows().count(), 0);
  EXPECT_TRUE(msgs.wasShown("سامانه مودیان"));
}

TEST_F(InvoiceWindowTest, TypedNumberBecomesTheCounterOnlyWhenChanged) {
  books.db().exec(planted, "UPDATE WFakNums SET kharid=4 WHERE akey=1");
  InvoiceWindow* w = open("actkharid");
  w->CheckBox1->click();
  TRY_ASSERT_EQ(focus(), w->Faknum);
  w->esm->setFocus(Qt::TabFocusReason);  // leaves the number as it was
  EXPECT_EQ(peekInvoiceNumber(books.db(), InvoiceCounter::Kharid), "5");
  w->Faknum->setFocus(Qt::TabFocusReason);
  type("100");
  w->esm->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(peekInvoiceNumber(books.db(), InvoiceCounter::Kharid), "101");
  EXPECT_EQ(w->Faknum->text(), "100");
}

// The next number offered is selected by a click on its box as by Tab: the
// number typed replaces it, and it is the one the counter takes.
TEST_F(InvoiceWindowTest, TheNumberOfferedIsReplacedWhenItsBoxIsClicked) {
  books.db().exec(planted, "UPDATE WFakNums SET kharid=4 WHERE akey=1");
  InvoiceWindow* w = open("actkharid");
  w->CheckBox1->click();
  TRY_ASSERT_EQ(focus(), w->Faknum);
  w->esm->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(w->Faknum->text(), "5");
  QTest::mouseClick(w->Faknum, Qt::LeftButton, {}, w->Faknum->rect().center());
  TRY_ASSERT_EQ(focus(), w->Faknum);
  typeText(focus(), "100");
  EXPECT_EQ(w->Faknum->text(), "100");
  w->esm->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(peekInvoiceNumber(books.db(), InvoiceCounter::Kharid), "101");
}

TEST_F(InvoiceWindowTest, AdvancedSettlementHandsTheInvoiceOverAndStartsTheNext) {
  books.addPerson(12, "علی");
  const qint64 code = books.addArticle({"نان"});
  books.db().exec(planted, "UPDATE WFakNums SET foorosh=6 WHERE akey=1");
  std::vector<SettlementRequest> received;
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  w->chkprn->setChecked(false);
  type("12");
  enter();
  typeRow(code, "4", "250");
  // The window's own settlement window opens on the invoice; the rest goes
  // on Ali's account after the question.
  onNextModal([&](QWidget* modal) {
    auto* s = qobject_cast<SettlementWindow*>(modal);
    ASSERT_TRUE(s);
    received.push_back(s->request());
    msgs.expect(settletext::remainderToAccountLead(), MR_YES);
    s->button2->click();
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].road, SettlementRoad::Advanced);
  EXPECT_EQ(received[0].person, "علی");
  EXPECT_EQ(received[0].number, "7");
  EXPECT_DOUBLE_EQ(received[0].total, 1000);
  ASSERT_EQ(received[0].rows.size(), 1u);
  EXPECT_EQ(received[0].rows[0].code, code);
  EXPECT_EQ(books.count("SELECT count(*) FROM faktor01 WHERE faknum=7 AND mondehfkh=1000"), 1);
  // Saved: the window is ready for the next invoice.
  EXPECT_EQ(w->rows().count(), 0);
  EXPECT_EQ(w->esm->currentText(), "");
  EXPECT_EQ(w->Faknum->text(), "8");
}

// The settlement keys act wherever the cursor is: in the quantity or the
// price box, F5 settles the sale in cash as from any other box.
TEST_F(InvoiceWindowTest, SettlementKeysActFromTheNumberBoxes) {
  books.addPerson(12, "علی");
  const qint64 code = books.addArticle({"نان"});
  ScriptedMessages msgs;
  InvoiceWindow* w = openUnprintedSale();
  int saved = 0;
  for (AmountEdit* box : {w->Tedad, w->Ghymat}) {
    SCOPED_TRACE(box == w->Tedad ? "quantity" : "price");
    focusOn(w->esm);
    type("12");
    enter();
    typeRow(code, "2", "300");
    ASSERT_EQ(w->rows().count(), 1);
    // The user clicks into the box and presses the key there.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    TRY_ASSERT_EQ(focus(), static_cast<QWidget*>(box));
    pressKey(Qt::Key_F5);
    ++saved;
    TRY_EXPECT_EQ(books.count("SELECT count(*) FROM faktor01 WHERE kind='فروش' AND naghd=600 AND mondehfkh=0"), saved);
    TRY_EXPECT_EQ(w->rows().count(), 0);
  }
}

// A row still in the entry line when a settlement key comes one Enter too
// early goes into the invoice as Enter would add it, whichever key or button
// settles: F8 from the price box, F5 from the quantity box, the cash button.
TEST_F(InvoiceWindowTest, ARowLeftInTheEntryLineIsSavedWithTheInvoice) {
  const EntryLineBooks b = entryLineBooks();
  const qint64 bread = b.bread;
  const qint64 tea = b.tea;
  ScriptedMessages msgs;  // any question fails the test
  InvoiceWindow* w = openUnprintedSale();
  struct Road {
    const char* name;
    bool enterAfterQuantity;  // the quantity left with Enter, the cursor in the price box
    std::function<void()> settle;
    const char* paidColumn;
  } const roads[] = {
      {"F8 from the price box", true, [] { pressKey(Qt::Key_F8); }, "mondehfkh"},
      {"F5 from the quantity box", false, [] { pressKey(Qt::Key_F5); }, "naghd"},
      {"the cash button", true,
       [w] { QTest::mouseClick(w->btntasnaghd, Qt::LeftButton, {}, w->btntasnaghd->rect().center()); }, "naghd"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    focusOn(w->esm);
    type("12");
    enter();
    typeRow(bread, "2", "300");
    ASSERT_EQ(w->rows().count(), 1);
    // The second article picked and its quantity typed, not yet added.
    type(QString::number(tea));
    enter();
    TRY_ASSERT_EQ(focus(), w->Tedad);
    type("3");
    if (road.enterAfterQuantity) {
      enter();
      TRY_ASSERT_EQ(focus(), w->Ghymat);
    }
    const int before = books.count("SELECT count(*) FROM faktor01");
    road.settle();
    TRY_ASSERT_EQ(books.count("SELECT count(*) FROM faktor01"), before + 1);
    const qint64 key = books.db().scalar("SELECT max(fakcode) FROM faktor01").toLongLong();
    EXPECT_EQ(books.count("SELECT count(*) FROM faktorl WHERE fakcode=?", {key}), 2);
    EXPECT_EQ(books.count("SELECT count(*) FROM faktorl WHERE fakcode=? AND kalacode=? AND tedad=3", {key, tea}), 1);
    EXPECT_EQ(books.db().scalar("SELECT ghymatkolyfkh FROM faktor01 WHERE fakcode=?", {key}).toDouble(), 3600);
    EXPECT_EQ(books.db()
                  .scalar(QStringLiteral("SELECT %1 FROM faktor01 WHERE fakcode=?").arg(QLatin1String(road.paidColumn)),
                          {key})
                  .toDouble(),
              3600);
    TRY_EXPECT_EQ(w->rows().count(), 0);  // the window is ready for the next invoice
    EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join('\n').toStdString();
  }
}

// A row in the entry line that lacks a value stops every settlement key with
// a message that names what it lacks, at that box; nothing is saved, and the
// row goes in once it is complete.
TEST_F(InvoiceWindowTest, AnIncompleteRowInTheEntryLineStopsTheSettlementAtItsBox) {
  const EntryLineBooks b = entryLineBooks();
  const qint64 bread = b.bread;
  const qint64 tea = b.tea;
  ScriptedMessages msgs;  // any question fails the test
  InvoiceWindow* w = openUnprintedSale();
  auto clearBox = [] {
    pressKey(Qt::Key_A, Qt::ControlModifier);
    pressKey(Qt::Key_Backspace);
  };
  struct Case {
    const char* name;
    std::function<void()> leave;  // what the cashier typed after the first row
    int key;
    QString message;
    QWidget* box;
  } const cases[] = {
      // The stock the quantity box offers is no quantity the cashier gave.
      {"a title, the quantity offered", [&] {
         type(QString::number(tea));
         enter();
       }, Qt::Key_F8, itext::entryQuantityMissing(QStringLiteral("چای")), w->Tedad},
      {"a title, the quantity emptied", [&] {
         type(QString::number(tea));
         enter();
         clearBox();
         enter();
       }, Qt::Key_F8, itext::entryQuantityMissing(QStringLiteral("چای")), w->Tedad},
      {"a title and quantity, the price emptied", [&] {
         type(QString::number(tea));
         enter();
         type("3");
         enter();
         clearBox();
       }, Qt::Key_F5, itext::entryPriceMissing(QStringLiteral("چای")), w->Ghymat},
      {"a code typed, not yet looked up", [&] { type(QString::number(tea)); }, Qt::Key_F5,
       itext::entryArticleNotChosen(QString::number(tea)), w->cmbkala},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msgs.clear();
    focusOn(w->esm);
    type("12");
    enter();
    typeRow(bread, "2", "300");
    ASSERT_EQ(w->rows().count(), 1);
    c.leave();
    pressKey(c.key);
    EXPECT_TRUE(msgs.wasShown(c.message)) << msgs.shown().join('\n').toStdString();
    TRY_EXPECT_EQ(focus(), c.box);
    EXPECT_EQ(books.count("SELECT count(*) FROM faktor01"), 0);
    EXPECT_EQ(w->rows().count(), 1);
    w->newInvoice();  // emptied for the next case
  }

  // Completed, the row goes in with the settlement.
  focusOn(w->esm);
  type("12");
  enter();
  typeRow(bread, "2", "300");
  type(QString::number(tea));
  enter();
  clearBox();
  pressKey(Qt::Key_F8);
  TRY_ASSERT_EQ(focus(), static_cast<QWidget*>(w->Tedad));
  type("4");
  pressKey(Qt::Key_F8);
  TRY_ASSERT_EQ(books.count("SELECT count(*) FROM faktor01"), 1);
  EXPECT_EQ(books.count("SELECT count(*) FROM faktorl WHERE kalacode=? AND tedad=4", {tea}), 1);
  EXPECT_EQ(books.db().scalar("SELECT mondehfkh FROM faktor01").toDouble(), 4600);
}

TEST_F(InvoiceWindowTest, ClosingWithRowsAsksToSettle) {
  const qint64 code = books.addArticle({"نان"});
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  w->cmbkala->setFocus(Qt::TabFocusReason);
  typeRow(code, "1", "100");
  ASSERT_EQ(w->rows().count(), 1);
  msgs.expect(itext::saveOnClose(), MR_CANCEL);
  pressKey(Qt::Key_Escape);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);
  msgs.expect(itext::saveOnClose(), MR_NO);
  pressKey(Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(host->mdiArea()->subWindowList().isEmpty());
}

// With the price column chosen per person, entering the article box asks the
// column of a person who has none (the price-column box takes the focus);
// the choice is kept when the box is left and comes back for that person.
TEST_F(InvoiceWindowTest, PriceColumnIsRememberedPerPerson) {
  StartupSettings& s = startupSettings();
  const bool multiPrice = s.useMultiPrice;
  s.useMultiPrice = true;
  books.addPerson(12, "علی");
  books.addPerson(13, "رضا");
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  ASSERT_FALSE(w->mnuPricePerPerson->isChecked());
  w->mnuPricePerPerson->setChecked(true);
  type("12");
  enter();
  TRY_ASSERT_EQ(focus(), static_cast<QWidget*>(w->Cmbghymat));
  pressKey(focus(), Qt::Key_Down);
  pressKey(focus(), Qt::Key_Down);
  ASSERT_EQ(w->Cmbghymat->currentIndex(), 2);
  enter();  // on to the person box; the column is kept for the person
  TRY_ASSERT_EQ(focus(), static_cast<QWidget*>(w->esm));
  EXPECT_EQ(rememberedPriceColumn("12"), 2);

  w->Cmbghymat->setCurrentIndex(0);
  enter();  // the person stays; the article box takes its column
  TRY_ASSERT_EQ(focus(), static_cast<QWidget*>(w->cmbkala));
  EXPECT_EQ(w->Cmbghymat->currentIndex(), 2);
  QTest::qWait(50);
  EXPECT_EQ(focus(), w->cmbkala);
  s.useMultiPrice = multiPrice;
}

// The options menu carries the buyer's address and the balance lines; the
// address goes to the settlement with the window's choices.
TEST_F(InvoiceWindowTest, AddressAndBalanceMenusReachThePrint) {
  books.addPerson(12, "علی");
  const qint64 code = books.addArticle({"نان"});
  std::vector<SettlementRequest> received;
  const bool balance = startupSettings().printBalanceOnInvoice;
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actfooroosh");
  EXPECT_EQ(w->mnuaddr->text(), itext::printBuyerAddress());
  EXPECT_EQ(w->mnuNoBalance->isChecked(), !balance);
  w->mnuaddr->setChecked(true);
  w->mnuNoBalance->setChecked(true);
  EXPECT_FALSE(startupSettings().printBalanceOnInvoice);
  type("12");
  enter();
  typeRow(code, "1", "100");
  onNextModal([&](QWidget* modal) {
    auto* s = qobject_cast<SettlementWindow*>(modal);
    ASSERT_TRUE(s);
    received.push_back(s->request());
    s->reject();
  });
  pressKey(Qt::Key_F12);
  QApplication::processEvents();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_TRUE(received[0].choices.printBuyerAddress);
  w->mnuNoBalance->setChecked(false);
  EXPECT_TRUE(startupSettings().printBalanceOnInvoice);
  startupSettings().printBalanceOnInvoice = balance;
}

// O in the price box (خ on a Persian layout) tells the article's buy price to
// a user who sees the profit; to others the key does nothing.
TEST_F(InvoiceWindowTest, PriceBoxKeyOShowsTheBuyPriceToAUserWhoSeesTheProfit) {
  ArticleSpec tea{"چای"};
  tea.buyPrice = 8500;
  tea.salePrice = 10000;
  const qint64 code = books.addArticle(tea);
  for (bool seesProfit : {true, false}) {
    SCOPED_TRACE(seesProfit);
    Rights rights = noRights();
    rights["profitInInvoice"] = seesProfit;
    Session::instance().logIn("clerk", rights);
    ScriptedMessages msgs;
    InvoiceWindow* w = open("actfooroosh");
    w->cmbkala->setFocus(Qt::TabFocusReason);
    type(QString::number(code));
    enter();
    type("2");
    enter();
    TRY_ASSERT_EQ(focus(), static_cast<QWidget*>(w->Ghymat));
    for (const QString& key : {QStringLiteral("o"), QStringLiteral("خ")}) {
      msgs.clear();
      type(key);
      EXPECT_EQ(msgs.wasShown(itext::buyPriceLead() + "8,500"), seesProfit) << key.toStdString();
      EXPECT_EQ(w->Ghymat->text(), "10,000");
    }
    w->close();
  }
}

// The add-row button's right-click menu changes how a purchase's row
// discount counts only after its question is answered Yes.
TEST_F(InvoiceWindowTest, AddRowMenuAsksBeforeTheRowDiscountRuleChanges) {
  ScriptedMessages msgs;
  InvoiceWindow* w = open("actkharid");
  const bool before = getBuyRowDiscountAsIncome();
  for (int answer : {MR_NO, MR_YES}) {
    msgs.expect(itext::buyRowDiscountQuestion(), answer);
    bool seen = false;
    onNextModal([&](QWidget* popup) {
      auto* menu = qobject_cast<QMenu*>(popup);
      ASSERT_EQ(menu, w->mnuAddRow);
      seen = true;
      for (QAction* a : menu->actions())
        if (a->text() == drawnCaption(itext::buyRowDiscountNotIncome()).text) a->trigger();
      menu->close();
    });
    const QPoint at = w->btnradif->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w->btnradif->mapToGlobal(at));
    QApplication::sendEvent(w->btnradif, &click);
    EXPECT_TRUE(seen);
    EXPECT_EQ(getBuyRowDiscountAsIncome(), answer == MR_YES ? !before : before);
  }
  EXPECT_TRUE(msgs.wasShown(itext::buyRowDiscountQuestion()));
}

}  // namespace
