// The banking windows offscreen on both engines, driven by keys sent to the
// focus widget: the bank action and its list, a deposit through the fund
// transfer dialog, the bank dialog, and the card and transfer details with
// their remembered account.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "banking/bank_accounts.h"
#include "banking/banking_fixture.h"
#include "banking/banking_texts.h"
#include "banking/banking_windows.h"
#include "banking/ui/bank_accounts_window.h"
#include "banking/ui/bank_combo.h"
#include "banking/ui/bank_info_dialog.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/fund_transfer_dialog.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/quick_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "support/scripted_messages.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

QWidget* focused() { return QApplication::focusWidget(); }

class BankWindowsTest : public BankingTest {
 protected:
  void SetUp() override {
    BankingTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(setDataFolder(dir.path()));
    loadNewPrefs(false);
    main = openAnother();
  }
  void TearDown() override {
    host.reset();
    main.reset();
    BankingTest::TearDown();
  }
  BankAccountsWindow* openWindow() {
    host = std::make_unique<TestHost>(*main, nullptr);
    installBanking(*host);
    host->action(QStringLiteral("actbank"))->trigger();
    reactivate();
    return BankAccountsWindow::instance();
  }
  // The wait window of the list's fill takes the activation for a moment;
  // the offscreen platform has no window manager to give it back.
  void reactivate() { EXPECT_NE(showActive(host.get()), nullptr); }
  QTemporaryDir dir;
  std::unique_ptr<Database> main;
  std::unique_ptr<TestHost> host;
};

TEST_P(BankWindowsTest, BankActionListsAccountsWithColoursAndDeletesByKey) {
  bank(QStringLiteral("ملت"), 0);
  bank(QStringLiteral("سپه"), -20);
  bank(QStringLiteral("تجارت"), 75);
  BankAccountsWindow* window = openWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);
  BankListModel* model = window->model();
  ASSERT_EQ(model->rowCount(), 3);
  auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model->index(row, column).data(role); };
  EXPECT_EQ(cell(0, kBankName).toString(), "تجارت");
  EXPECT_EQ(cell(1, kBankName).toString(), "سپه");
  EXPECT_EQ(cell(1, kBankBalance).toString(), "-20");
  EXPECT_EQ(cell(1, kBankBalance, Qt::BackgroundRole).value<QColor>(), QColor(255, 130, 130));
  EXPECT_EQ(cell(2, kBankBalance, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 151));
  EXPECT_FALSE(cell(0, kBankBalance, Qt::BackgroundRole).isValid());
  EXPECT_FALSE(window->btnStatement->isEnabled());
  EXPECT_TRUE(window->btnCharge->isHidden());

  // Entering the list with nothing selected selects the last row; Delete deletes it.
  window->btnNew->setFocus();
  window->view()->clearSelection();
  window->view()->setFocus();
  TRY_ASSERT_EQ(focused(), window->view());
  EXPECT_EQ(window->selectedRows(), QList<int>{2});
  ScriptedMessages m;
  m.expect(banktext::deleteQuestion(), MR_YES);
  pressKey(focused(), Qt::Key_Delete);
  reactivate();
  EXPECT_FALSE(findBankByName(db(), QStringLiteral("ملت")).has_value());
  EXPECT_EQ(model->rowCount(), 2);

  // Shift+Enter steps back along the buttons, past the hidden ones, to the list.
  window->btnPrint->setFocus();
  pressKey(focused(), Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_EQ(focused(), window->btnOpeningBalance);
  window->btnNew->setFocus();
  pressKey(focused(), Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_EQ(focused(), window->view());

  // The sum of all rows, of the selected ones when two or more are.
  window->btnSum->click();
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("55 ")));
}

TEST_P(BankWindowsTest, StatementButtonOpensTheDayBookOfTheSelectedAccount) {
  bank(QStringLiteral("ملت"));
  bank(QStringLiteral("سپه"));
  QStringList opened;
  WindowRegistry::provide(kBankStatementWindow, [&opened](const QString& name) { opened << name; });
  BankAccountsWindow* window = openWindow();
  ASSERT_TRUE(window->btnStatement->isEnabled());
  window->selectRows({1});
  window->btnStatement->click();
  EXPECT_EQ(opened, QStringList{QStringLiteral("ملت")});
  ScriptedMessages m;
  window->view()->clearSelection();
  window->btnStatement->click();
  EXPECT_EQ(m.last(), banktext::noBankForStatement());
  EXPECT_EQ(opened.size(), 1);
  WindowRegistry::provide(kBankStatementWindow, nullptr);
}

TEST_P(BankWindowsTest, DepositFromTheCashBoxThroughTheDialog) {
  bank(QStringLiteral("ملت"));
  bank(QStringLiteral("سپه"));
  BankAccountsWindow* window = openWindow();
  window->selectRows({1});  // "ملت"
  bool typed = false;
  ModalWatcher watcher([&](QWidget* modal) {
    showActive(modal);
    auto* dialog = qobject_cast<FundTransferDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->lblDesc->text(), banktext::depositDescription(QStringLiteral("ملت")));
    EXPECT_EQ(dialog->cmbOther->currentIndex(), -1);
    ScriptedMessages m;
    // Nothing chosen: refused, the dialog stays.
    dialog->btnok->click();
    EXPECT_EQ(m.last(), banktext::noOtherSide());
    TRY_EXPECT_TRUE(dialog->isVisible());
    // The main window may take the activation back for a moment (the
    // offscreen platform has no window manager): the dialog is activated again.
    focusOn(dialog->edtAmount);
    typeText(focused(), QStringLiteral("۱۲۵۰"));
    pressKey(focused(), Qt::Key_Return);
    TRY_EXPECT_EQ(focused(), dialog->cmbOther);
    // The other side is the cash box or another account, never the account itself.
    QStringList offered;
    for (int i = 0; i < dialog->cmbOther->count(); ++i) offered << dialog->cmbOther->itemText(i);
    EXPECT_EQ(offered, QStringList({banktext::cashBox(), QStringLiteral("سپه")}));
    dialog->cmbOther->setCurrentIndex(0);  // the cash box
    pressKey(focused(), Qt::Key_Return);
    TRY_EXPECT_EQ(focused(), dialog->edtnum);
    // The "0" it holds is selected: typing replaces it.
    typeText(focused(), QStringLiteral("45"));
    typed = true;
    dialog->btnok->click();
  });
  window->btnDeposit->click();
  ASSERT_TRUE(typed);
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 1250);
  EXPECT_DOUBLE_EQ(cash(), -1250);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BankBalanceChg WHERE docNum='45'")), 2);
  EXPECT_EQ(window->model()->account(1).balance, 1250);  // the list read it again
}

// The number boxes that hold a number offered (the "0" of a fund or card
// transfer, a transfer's stored number): a click on the box selects it as Tab
// does, so the number typed replaces it.
TEST_P(BankWindowsTest, ATransferNumberOfferedIsReplacedWhenItsBoxIsClicked) {
  bank(QStringLiteral("ملت"));
  bank(QStringLiteral("سپه"));
  const auto clickAndType = [](QLineEdit* box) {
    ASSERT_NE(focused(), box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    TRY_ASSERT_EQ(focused(), box);
    typeText(focused(), QStringLiteral("556677"));
    EXPECT_EQ(box->text(), QStringLiteral("556677"));
  };
  ScriptedMessages m;
  {
    BankAccountsWindow* window = openWindow();
    window->selectRows({1});
    bool typed = false;
    ModalWatcher watcher([&](QWidget* modal) {
      showActive(modal);
      auto* dialog = qobject_cast<FundTransferDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      focusOn(dialog->edtAmount);
      ASSERT_EQ(dialog->edtnum->text(), QStringLiteral("0"));
      clickAndType(dialog->edtnum);
      typed = true;
      dialog->reject();
    });
    window->btnDeposit->click();
    EXPECT_TRUE(typed);
  }
  {
    bool typed = false;
    ModalWatcher watcher([&](QWidget* modal) {
      showActive(modal);
      auto* dialog = qobject_cast<QuickTransferDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->shoomarehch->text(), QStringLiteral("0"));
      clickAndType(dialog->shoomarehch);
      typed = true;
      dialog->reject();
    });
    askInvoiceCardTransfer(ctx(), QStringLiteral("فروش"), "12", nullptr);
    EXPECT_TRUE(typed);
  }
  StatementBook book;
  book.person = QStringLiteral("علی");
  {
    TransferDialog dialog(ctx(), kTransferReceive, book);
    ASSERT_NE(showActive(&dialog), nullptr);
    dialog.Hnum->setText(QStringLiteral("998877"));
    focusOn(dialog.htarikh);
    clickAndType(dialog.Hnum);
  }
  {
    PaidTransfer transfer;
    transfer.book = book;
    transfer.number = QStringLiteral("334455");
    PaidTransferDialog dialog(ctx(), transfer, PaidTransferDialog::Mode::Collect, false);
    ASSERT_NE(showActive(&dialog), nullptr);
    focusOn(dialog.tarikhch);
    clickAndType(dialog.shoomarehch);
  }
}

TEST_P(BankWindowsTest, BankDialogPostsANewAccountAndStaysOpenOnARefusal) {
  bank(QStringLiteral("ملت"));
  BankInfoDialog dialog(ctx());
  ASSERT_NE(showActive(&dialog), nullptr);
  dialog.edtBankName->setFocus();
  TRY_EXPECT_TRUE(dialog.edtInitBalance->isVisible());
  ScriptedMessages m;
  typeText(focused(), QStringLiteral("ملت"));
  pressKey(focused(), Qt::Key_Return);
  TRY_ASSERT_EQ(focused(), dialog.edtAccNO);
  typeText(focused(), QStringLiteral("77"));
  dialog.btnokClick();
  EXPECT_EQ(m.last(), banktext::bankExists(QStringLiteral("ملت")));
  EXPECT_EQ(dialog.result(), 0);

  // The name is entered again with its text selected: End goes on after it.
  dialog.edtBankName->setFocus();
  pressKey(focused(), Qt::Key_End);
  typeText(focused(), QStringLiteral(" جاری "));
  dialog.edtInitBalance->setFocus();
  dialog.edtInitBalance->selectAll();
  typeText(focused(), QStringLiteral("200"));
  dialog.btnokClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت جاری")), 200);
  EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank WHERE Esmbank=?"), {QStringLiteral("ملت جاری")}), "77");

  // In a later year the opening balance is not asked.
  moveToLaterYear();
  BankInfoDialog later(ctx());
  EXPECT_TRUE(later.edtInitBalance->isHidden());
}

// The name and the number take no more than their columns hold, counted as
// the columns count (an emoji is one character), so the user meets the limit
// while typing; what is typed fits and is posted whole.
TEST_P(BankWindowsTest, BankDialogTakesNoMoreThanItsColumnsHold) {
  BankInfoDialog dialog(ctx());
  ASSERT_NE(showActive(&dialog), nullptr);
  focusOn(dialog.edtBankName);
  TRY_ASSERT_EQ(focused(), dialog.edtBankName);
  typeText(QString(58, QChar(0x0645)));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\xA6");
  for (int i = 0; i < 4; ++i) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(focused(), &press);
  }
  const QString name = QString(58, QChar(0x0645)) + emoji + emoji;
  EXPECT_EQ(dialog.edtBankName->text(), name);
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(focused(), dialog.edtAccNO);
  typeText(QString(35, QLatin1Char('7')));
  EXPECT_EQ(dialog.edtAccNO->text(), QString(30, QLatin1Char('7')));
  ScriptedMessages m;
  dialog.btnokClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank WHERE Esmbank=?"), {name}), QString(30, QLatin1Char('7')));
}

TEST_P(BankWindowsTest, CardTransferRemembersTheAccountUntilItIsGone) {
  const qint64 code = bank(QStringLiteral("ملت"), 0, QStringLiteral("55-1"));
  bank(QStringLiteral("سپه"));
  ScriptedMessages m;
  ASSERT_TRUE(getShowQuickTransfer());

  // The expense variant changes neither setting.
  std::optional<formcheckh> expense;
  {
    ModalWatcher watcher([&](QWidget* modal) {
    showActive(modal);
    auto* dialog = qobject_cast<QuickTransferDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->CheckBox1->isHidden());
    dialog->DBLookupComboBox1->chooseByName(QStringLiteral("سپه"));
    dialog->btnok->click();
    });
    expense = askExpenseCardTransfer(ctx(), QStringLiteral("اجاره"), nullptr);
  }
  ASSERT_TRUE(expense.has_value());
  EXPECT_EQ(expense->bank, "سپه");
  EXPECT_EQ(expense->sharh, "هزینه اجاره");
  EXPECT_EQ(getLastBankQuickTransfer(), QString());
  EXPECT_TRUE(getShowQuickTransfer());

  // The invoice's dialog: no account is refused; the tick remembers the account.
  std::optional<formcheckh> first;
  {
    ModalWatcher watcher([&](QWidget* modal) {
    showActive(modal);
    auto* dialog = qobject_cast<QuickTransferDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->shoomarehch->text(), "0");
    dialog->btnok->click();
    EXPECT_EQ(m.last(), banktext::chooseBank());
    dialog->DBLookupComboBox1->setFocus();
    dialog->DBLookupComboBox1->chooseByName(QStringLiteral("ملت"));
    EXPECT_EQ(dialog->DBEdit1->text(), "55-1");
    dialog->CheckBox1->click();
    EXPECT_EQ(m.last(), banktext::defaultBankHint());
    dialog->btnok->click();
    });
    first = askInvoiceCardTransfer(ctx(), QStringLiteral("فروش"), "12", nullptr);
  }
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->bank, "ملت");
  EXPECT_EQ(first->shoomarehhesab, "55-1");
  EXPECT_EQ(first->sharh, "فاكتور فروش12");
  EXPECT_FALSE(getShowQuickTransfer());
  EXPECT_EQ(getLastBankQuickTransfer(), "ملت");

  // Later settlements take it without the dialog.
  ModalWatcher none([](QWidget*) { ADD_FAILURE() << "a dialog opened"; });
  const std::optional<formcheckh> second = askInvoiceCardTransfer(ctx(), QStringLiteral("فروش"), "13", nullptr);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->bank, "ملت");
  EXPECT_EQ(second->shoomarehch, "0");
  EXPECT_EQ(second->tarikhcheck, FiscalYearGuard::today());

  // Renamed: the warning, nothing settled, the dialog on again.
  m.expect(banktext::defaultBankNotFound(), MR_RETRY);
  ASSERT_TRUE(renameBankAccount(ctx(), *readBankAccount(db(), code), QStringLiteral("ملت ۲"), QStringLiteral("1")));
  EXPECT_FALSE(askInvoiceCardTransfer(ctx(), QStringLiteral("فروش"), "14", nullptr).has_value());
  EXPECT_EQ(m.last(), banktext::defaultBankNotFound());
  EXPECT_TRUE(getShowQuickTransfer());
}

INSTANTIATE_ENGINES(BankWindowsTest);

}  // namespace
