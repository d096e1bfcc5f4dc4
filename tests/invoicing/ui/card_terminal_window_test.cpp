// The card terminal as a cashier meets it: the payment dialog against a
// terminal the test runs on 127.0.0.1 (paid, refused, not to be closed while
// it runs, cancelled), the card button's menu, and a sale settled with F10
// whose amount goes to the terminal first: saved with its received transfer
// when paid, not saved at all when refused.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "banking/cheque_writers.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/captions.h"
#include "invoicing/card_terminal_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/card_terminal_dialog.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "support/fake_card_terminal.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

const QByteArray kPaidReply = "$POSBUY,0,3000,112233445566,778899,20250101120000,M1,T1,6037991234567890,1,,";
const QByteArray kNoFundsReply = "$POSBUY,51,3000,112233445566,778899,20250101120000,M1,T1,6037991234567890,1,,";

// The terminal settings of the data folder: in use, of `kind`, on loopback.
void useCardTerminal(int kind, bool on = true, int unit = 1) {
  storeTerminalAddress(QStringLiteral("127.0.0.1"));
  storeAmountUnit(unit);
  saveTerminalKind(kind);
  saveTerminalInUse(on);
}

// A payment dialog shown as the invoice window shows it, once active.
std::unique_ptr<CardTerminalDialog> shownPaymentDialog(int kind, const QString& amount, int unit) {
  auto dialog = CardTerminalDialog::create(kind, amount, QStringLiteral("7"), nullptr);
  dialog->setAddress(QStringLiteral("127.0.0.1"));
  dialog->setAmountUnit(unit);
  dialog->show();
  EXPECT_TRUE(activate(dialog.get()));
  return dialog;
}

TEST(CardTerminalDialog, PaidAndRefusedPayments) {
  TempDataFolder folder;
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  // Paid on the code kind: 12,500 toman go out as 125,000 rials.
  terminal.reply = "00";
  {
    auto dialog = shownPaymentDialog(1, QStringLiteral("12,500"), 10);
    EXPECT_EQ(dialog->windowTitle(), cardtext::dialogCaption());
    TRY_EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->formResult(), 1);
    EXPECT_EQ(dialog->edtAmount->text(), QStringLiteral("12,500"));
    EXPECT_EQ(dialog->lblUnit->text(), cardtext::unitToman());
    ASSERT_EQ(terminal.lines().size(), 1);
    EXPECT_EQ(terminal.lines().at(0).section(QLatin1Char(','), 1, 2), QStringLiteral("125000,7"));
    EXPECT_TRUE(msgs.shown().isEmpty());
  }
  // Refused on the field kind: the reply in the message, the card masked.
  terminal.reply = kNoFundsReply;
  {
    auto dialog = shownPaymentDialog(2, QStringLiteral("3"), 10000);
    TRY_EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->formResult(), 2);
    EXPECT_EQ(terminal.lines().last().section(QLatin1Char(','), 1, 1), QStringLiteral("30000"));
    ASSERT_EQ(msgs.shown().size(), 1);
    EXPECT_TRUE(msgs.last().startsWith(cardtext::checkTerminalLead()));
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("موجودي کافي نمي باشد")));
    EXPECT_TRUE(msgs.last().contains(QStringLiteral("603799******7890")));
    EXPECT_FALSE(msgs.last().contains(QStringLiteral("6037991234567890")));
  }
  // An error code of the code kind.
  msgs.clear();
  terminal.reply = "55";
  {
    auto dialog = shownPaymentDialog(1, QStringLiteral("1000"), 1);
    TRY_EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->formResult(), 2);
    EXPECT_EQ(msgs.last(), cardtext::errorCodeLead() + QStringLiteral("55"));
  }
}

TEST(CardTerminalDialog, CannotBeClosedWhilePayingAndCancelAborts) {
  TempDataFolder folder;
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = QByteArray();  // the customer has not paid yet
  terminal.cancelReply = "2";
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    msgs.clear();
    auto dialog = shownPaymentDialog(kind, QStringLiteral("1000"), 1);
    TRY_ASSERT_EQ(terminal.lines().size(), kind == 1 ? 1 : 3);
    TRY_EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialog->btnCan));
    EXPECT_EQ(dialog->lblStatus->text(), cardtext::statusSwipe());
    // Neither the window's close nor Escape ends a payment that runs.
    EXPECT_FALSE(dialog->close());
    pressKey(Qt::Key_Escape);
    QTest::qWait(150);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->closePossible());
    // Cancel asks the terminal to stop: the code kind ends with the
    // terminal's answer, the field kind at once.
    QTest::mouseClick(dialog->btnCan, Qt::LeftButton);
    TRY_EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->formResult(), 2);
    EXPECT_EQ(terminal.lines().last(), QStringLiteral("CANCEL"));
    if (kind == 1)
      EXPECT_EQ(msgs.last(), cardtext::cancelledByUser());
    else
      EXPECT_TRUE(msgs.shown().isEmpty());
  }
}

class CardSettlementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db()));
    books.addPerson(12, QStringLiteral("علی"));
    ArticleSpec tea{QStringLiteral("چای")};
    tea.stock = 50;
    tea.salePrice = 1000;
    tea.buyPrice = 1000;
    teaCode = books.addArticle(tea);
    // The card goes into the remembered account without its dialog.
    books.addBank();
    setLastBankQuickTransfer(QStringLiteral("ملت"));
    setShowQuickTransfer(false);
  }
  void TearDown() override {
    setShowQuickTransfer(true);
    closeInvoicingHost(host);
  }
  // A new invoice of the action's kind with Ali and 3 teas at 1,000.
  InvoiceWindow* invoiceOfThreeTeas(const char* action) {
    // A menu or dialog closed before may leave the keyboard nowhere until
    // the window system gives it back.
    EXPECT_TRUE(activate(host.get()));
    host->action(action)->trigger();
    auto* w = qobject_cast<InvoiceWindow*>(host->mdiArea()->activeSubWindow()->widget());
    w->mnuPartialPerson->setChecked(false);
    w->mnuPartialSearch->setChecked(false);
    w->mnuAutomaticEntry->setChecked(false);
    w->chkprn->setChecked(false);
    w->chkDiscount->setChecked(false);
    TRY_EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->esm));
    for (const QString& typed : {QStringLiteral("12"), QString::number(teaCode), QStringLiteral("3"),
                                 QStringLiteral("1000")}) {
      typeText(typed);
      pressKey(Qt::Key_Return);
      QApplication::processEvents();
    }
    EXPECT_EQ(w->rows().count(), 1);
    return w;
  }
  // The card button's menu, opened by a right click, and `act` on it.
  void onCardMenu(InvoiceWindow* w, const std::function<void(QMenu*)>& act) {
    bool seen = false;
    onNextModal([&](QWidget* popup) {
      auto* menu = qobject_cast<QMenu*>(popup);
      ASSERT_EQ(menu, w->mnuCard);
      seen = true;
      act(menu);
      menu->close();
    });
    const QPoint at = w->btnCard->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, w->btnCard->mapToGlobal(at));
    QApplication::sendEvent(w->btnCard, &click);
    EXPECT_TRUE(seen);
  }
  int count(const QString& sql) { return books.count(sql); }

  TempDataFolder folder;
  InvoiceBooks books{Engine::SQLite};
  std::unique_ptr<TestHost> host;
  qint64 teaCode = 0;
};

TEST_F(CardSettlementTest, TheTerminalItemFollowsTheSettings) {
  ScriptedMessages msgs;
  auto tick = [](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->text() == drawnCaption(cardtext::sendToTerminalItem()).text) a->trigger();
  };
  // Off in the settings: the item cannot be ticked.
  InvoiceWindow* w = invoiceOfThreeTeas("actfooroosh");
  EXPECT_FALSE(w->mnuPOS->isChecked());
  onCardMenu(w, tick);
  EXPECT_FALSE(w->mnuPOS->isChecked());
  EXPECT_EQ(msgs.last(), cardtext::enableInSettingsFirst());
  // On: a new window starts ticked, and the item may be unticked and ticked.
  useCardTerminal(1);
  w->rows().clear();
  host->mdiArea()->activeSubWindow()->close();
  InvoiceWindow* next = invoiceOfThreeTeas("actfooroosh");
  EXPECT_TRUE(next->mnuPOS->isChecked());
  onCardMenu(next, tick);
  EXPECT_FALSE(next->mnuPOS->isChecked());
  msgs.clear();
  onCardMenu(next, tick);
  EXPECT_TRUE(next->mnuPOS->isChecked());
  EXPECT_TRUE(msgs.shown().isEmpty());
  // The card and transfer dialog is asked for again.
  onCardMenu(next, [](QMenu* menu) {
    for (QAction* a : menu->actions())
      if (a->text() == drawnCaption(cardtext::showTransferDialogItem()).text) a->trigger();
  });
  EXPECT_TRUE(getShowQuickTransfer());
  EXPECT_EQ(msgs.last(), cardtext::transferDialogWillShow());
}

TEST_F(CardSettlementTest, PaidOnTheTerminalTheSaleIsSavedWithItsTransfer) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = kPaidReply;
  useCardTerminal(2);
  InvoiceWindow* w = invoiceOfThreeTeas("actfooroosh");
  ASSERT_TRUE(w->mnuPOS->isChecked());
  const QString number = w->Faknum->text();
  pressKey(Qt::Key_F10);
  TRY_EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 1);
  ASSERT_EQ(terminal.lines().size(), 1);
  EXPECT_EQ(terminal.lines().at(0).section(QLatin1Char(','), 1, 2), QStringLiteral("3000,") + number);
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE ghymatkolyfkh=3000 AND naghd=0 AND mondehfkh=0"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM checkk WHERE status='h' AND bank='ملت' AND mablaghch=3000"), 1);
  EXPECT_EQ(books.number("SELECT moojodi FROM bank WHERE Esmbank='ملت'"), 3000);
  EXPECT_TRUE(msgs.shown().isEmpty());
  TRY_EXPECT_EQ(w->rows().count(), 0);
}

TEST_F(CardSettlementTest, RefusedOnTheTerminalNothingIsSaved) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = kNoFundsReply;
  useCardTerminal(2);
  InvoiceWindow* w = invoiceOfThreeTeas("actfooroosh");
  pressKey(Qt::Key_F10);
  TRY_EXPECT_TRUE(msgs.wasShown(cardtext::paymentFailed()));
  EXPECT_EQ(terminal.lines().size(), 1);
  EXPECT_TRUE(msgs.wasShown(QStringLiteral("موجودي کافي نمي باشد")));
  EXPECT_EQ(msgs.last(), cardtext::paymentFailed());
  for (const char* table : {"faktor01", "faktorl", "checkk", "sandoogh", "ashkhas"})
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)), 0) << table;
  EXPECT_EQ(books.number("SELECT moojodi FROM bank WHERE Esmbank='ملت'"), 0);
  EXPECT_EQ(w->rows().count(), 1);
  // A kind that is no terminal: the dialog is not made, nothing is saved.
  msgs.clear();
  saveTerminalKind(0);
  // The window system gives the keyboard back to the program's window.
  ASSERT_TRUE(activate(host.get()));
  TRY_ASSERT_TRUE(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
  pressKey(Qt::Key_F10);
  TRY_EXPECT_TRUE(msgs.wasShown(cardtext::createFailedLead() + cardtext::chooseKindInSettings()));
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 0);
  // A unit written into the file by hand that is none of the three.
  msgs.clear();
  saveTerminalKind(2);
  IniFile::write(posPrefPath(), QStringLiteral("gen"), QStringLiteral("CCurrUnitKey"), QStringLiteral("7"));
  ASSERT_TRUE(activate(host.get()));
  TRY_ASSERT_TRUE(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
  pressKey(Qt::Key_F10);
  TRY_EXPECT_TRUE(msgs.wasShown(cardtext::createFailedLead() + cardtext::badUnit()));
  EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 0);
  EXPECT_EQ(terminal.lines().size(), 1);
}

TEST_F(CardSettlementTest, MoneyPaidOutNeverGoesToTheTerminal) {
  ScriptedMessages msgs;
  FakeCardTerminal terminal;
  terminal.reply = kPaidReply;
  useCardTerminal(2);
  books.db().exec(planted, QStringLiteral("UPDATE bank SET moojodi=5000"));
  InvoiceWindow* w = invoiceOfThreeTeas("actkharid");
  ASSERT_TRUE(w->mnuPOS->isChecked());
  pressKey(Qt::Key_F10);
  TRY_EXPECT_EQ(count("SELECT count(*) FROM faktor01"), 1);
  EXPECT_EQ(terminal.connections(), 0);
}

}  // namespace
