// The voucher and paid-transfer dialogs offscreen on both engines, opened
// from a person's statement as a user opens them and typed into through the
// focus widget; and their settlement forms, which write nothing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "banking/banking_fixture.h"
#include "banking/ui/banking_window_fixture.h"
#include "banking/banking_texts.h"
#include "banking/paid_transfers.h"
#include "banking/ui/bank_combo.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/voucher_dialog.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_window.h"
#include "support/scripted_messages.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Each test arms a one-shot handler through `onModal`, then runs the command that opens a modal
// dialog; the handler types into the dialog and ends it while that command is still running. Only
// afterwards does the test body check the outcome in the person's balance, the cash, the bank
// balance, the statement's rows or the returned form. Keys go to whatever holds the focus at that
// moment, so the typing steps also check the order in which Enter moves through the fields. The
// watcher has to exist before the command, because the command returns only once the dialog is
// closed.
QWidget* focusedControl() { return QApplication::focusWidget(); }

// Runs `act` on the next modal dialog of type T, once it is active; the
// watcher lives for the one command the test then runs.
template <typename T>
std::unique_ptr<ModalWatcher> onModal(std::function<void(T*)> act) {
  // `act` is copied into the handler, so it outlives this call; the returned pointer has to be
  // kept, since dropping it destroys the watcher before any dialog appears.
  return std::make_unique<ModalWatcher>([act](QWidget* w) {
    auto* dialog = qobject_cast<T*>(w);
    // A dialog of another type fails the test here, and `act` is never run on it.
    ASSERT_NE(dialog, nullptr);
    // `QApplication::focusWidget()` is null while no window of the program is active, so the
    // dialog is made active before `act` starts typing.
    showActive(dialog);
    act(dialog);
  });
}

// Adds one person to the banking window fixture and opens her statement in a chosen book. The
// default table is the persons' book; `ashkhas2` stands for the capital book, where bank transfers
// are refused.
class EntryDialogsTest : public BankingWindowTest<BankingTest> {
 protected:
  void SetUp() override {
    // The base goes first: the person is written through the database it sets up.
    BankingWindowTest<BankingTest>::SetUp();
    books::addPerson(db(), person());
  }
  static QString person() { return QStringLiteral("مریم"); }
  StatementBook book(const QString& table = QStringLiteral("ashkhas")) {
    StatementBook b;
    b.person = person();
    b.ledgerTable = table;
    // The book's word is derived from the same table name, so the two cannot disagree within one
    // test.
    b.bookWord = bookWordOf(table);
    return b;
  }
  StatementWindow* open(const StatementBook& b) {
    EXPECT_TRUE(WindowRegistry::open(kPersonStatementWindow, b));
    // `last()` may not be called on an empty list, so a failed opening skips the activation and
    // leaves the caller's null check to report it.
    if (!host->mdiArea()->subWindowList().isEmpty())
      host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().last());
    return StatementWindow::instance();
  }
};

TEST_P(EntryDialogsTest, VoucherTypedFromTheStatementMenuThenChangedFromItsRow) {
  StatementWindow* s = open(book());
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Btnbon->isEnabled());
  auto watcher = onModal<VoucherDialog>([](VoucherDialog* d) {
    EXPECT_EQ(d->windowTitle(), banktext::voucherCaption() + QStringLiteral("-") + person());
    EXPECT_EQ(d->nn->currentText(), words::received());
    TRY_ASSERT_EQ(focusedControl(), d->Mablagh);
    // The amount is typed in Persian digits; the 900 checked below shows that they are read as the
    // number 1000.
    typeText(focusedControl(), QStringLiteral("۱۰۰۰"));
    pressKey(focusedControl(), Qt::Key_Return);
    TRY_ASSERT_EQ(focusedControl(), d->cmbdarsad);
    // 100 percent or more is refused key by key.
    typeText(focusedControl(), QStringLiteral("100"));
    // The third key would make 100 and is dropped, so the box keeps "10" and the voucher goes on
    // with 10 percent.
    EXPECT_EQ(d->cmbdarsad->text(), "10");
    pressKey(focusedControl(), Qt::Key_Return);
    TRY_EXPECT_EQ(focusedControl(), d->cmbid);
    // 1000 less 10 percent is 900. Enter then leaves the choice box on its first entry, the one
    // that deducts.
    EXPECT_EQ(d->edtlast->text(), "900");
    pressKey(focusedControl(), Qt::Key_Return);
    typeText(focusedControl(), QStringLiteral("کارت هدیه"));
    pressKey(focusedControl(), Qt::Key_Return);
    TRY_ASSERT_EQ(focusedControl(), d->btnok);
    pressKey(focusedControl(), Qt::Key_Return);
  });
  chooseFromMenu(s->Btnbon, persontext::voucherReceive());
  // The person is credited with the net 900, while the cash takes the full 1000.
  EXPECT_DOUBLE_EQ(mondeh(person()), -900);
  EXPECT_DOUBLE_EQ(cash(), 1000);
  ASSERT_EQ(s->model()->rowCount(), 1);
  EXPECT_EQ(s->model()->row(0).kind, "b");
  // The description typed is stored with a suffix added to it.
  EXPECT_EQ(s->model()->row(0).sharh, QStringLiteral("کارت هدیه-بن"));

  // Its row opens the voucher for change: "كم شود" and 10; OK waits for an edit.
  s->selectRows({0});
  watcher = onModal<VoucherDialog>([](VoucherDialog* d) {
    EXPECT_EQ(d->btnok->text(), drawnCaption(banktext::saveChangesCaption()).text);
    EXPECT_FALSE(d->btnok->isEnabled());
    EXPECT_EQ(d->cmbid->currentIndex(), 0);
    EXPECT_EQ(d->cmbdarsad->text(), "10");
    EXPECT_EQ(d->Mablagh->text(), "1,000");
    d->cmbdarsad->setFocus();
    d->cmbdarsad->selectAll();
    typeText(focusedControl(), QStringLiteral("20"));
    EXPECT_TRUE(d->btnok->isEnabled());
    d->btnok->click();
  });
  pressKey(s->view(), Qt::Key_Return);
  // 20 percent of 1000 leaves 800. The balance is -800 and not -1700, and there is still one row,
  // so the change replaces the old voucher instead of adding a second one; the cash stays at 1000.
  EXPECT_DOUBLE_EQ(mondeh(person()), -800);
  EXPECT_DOUBLE_EQ(cash(), 1000);
  ASSERT_EQ(s->model()->rowCount(), 1);
  EXPECT_DOUBLE_EQ(s->model()->row(0).amount, -800);
}

TEST_P(EntryDialogsTest, PaidTransferRowsOpenForChange) {
  ScriptedMessages m;
  const qint64 mellat = bank(QStringLiteral("ملت"), 0, QStringLiteral("12"));
  PaidTransfer cashPaid;
  cashPaid.book = book();
  cashPaid.date = QStringLiteral("1403/02/01");
  cashPaid.number = QStringLiteral("5");
  cashPaid.amount = 300;
  ASSERT_TRUE(savePaidTransfer(ctx(), cashPaid, "c"));
  // The copy keeps the book, date and number, so the two payments differ only in their source and
  // amount.
  PaidTransfer bankPaid = cashPaid;
  bankPaid.fromBankAccount = true;
  bankPaid.bankCode = mellat;
  bankPaid.amount = 200;
  ASSERT_TRUE(savePaidTransfer(ctx(), bankPaid, "c"));

  StatementWindow* s = open(book());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->model()->rowCount(), 2);
  for (const bool fromBank : {false, true}) {
    // The row is looked up by its kind on every pass, "v" for cash and "l" for a bank account, so
    // the test doesn't depend on the order of the rows. The search has no end check of its own; it
    // relies on both payments being listed.
    int row = 0;
    while (s->model()->row(row).kind != (fromBank ? QLatin1String("l") : QLatin1String("v"))) ++row;
    s->selectRows({row});
    auto watcher = onModal<PaidTransferDialog>([fromBank](PaidTransferDialog* d) {
      // The bank box is created only for a payment from a bank account; for a cash payment the
      // pointer is null.
      EXPECT_EQ(d->DBLookupComboBox1 != nullptr, fromBank);
      if (fromBank) {
        EXPECT_EQ(d->DBEdit1->text(), "12");
      }
      EXPECT_EQ(d->tarikhch->text(), "1403/02/01");
      EXPECT_FALSE(d->btnok->isEnabled());
      d->mablaghch->setFocus();
      d->mablaghch->selectAll();
      typeText(focusedControl(), QStringLiteral("50"));
      d->btnok->click();
    });
    pressKey(s->view(), Qt::Key_Return);
  }
  // Both payments now stand at 50: the person's balance falls from 300 + 200 to 50 + 50, and the
  // cash and the bank each carry one of them.
  EXPECT_DOUBLE_EQ(mondeh(person()), 100);
  EXPECT_DOUBLE_EQ(cash(), -50);
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), -50);
  EXPECT_EQ(count("SELECT count(*) FROM checkk WHERE mablaghch=50"), 2);

  // A bank payment in the capital book opens nothing.
  StatementRow row = s->model()->row(0);
  // Only this copy of the row is changed, to make sure it counts as a bank payment whichever row
  // came first.
  row.kind = QStringLiteral("l");
  EXPECT_FALSE(openBankTransferRow(ctx(), book(QStringLiteral("ashkhas2")), row, nullptr));
  EXPECT_EQ(m.last(), banktext::onlyInPersonsBook());
}

TEST_P(EntryDialogsTest, BankTransferPaymentFromTheStatementMenuOnlyInThePersonsBook) {
  ScriptedMessages m;
  // `SetUp` adds her to the default book only; the capital book has its own table of persons and
  // needs her too.
  books::addPerson(db(), person(), QStringLiteral("mashkhas2"));
  StatementWindow* capital = open(book(QStringLiteral("ashkhas2")));
  ASSERT_NE(capital, nullptr);
  chooseFromMenu(capital->btncheck, persontext::bankTransferPayMenu());
  EXPECT_EQ(m.last(), banktext::onlyInPersonsBook());
  capital->close();

  StatementWindow* s = open(book());
  ASSERT_NE(s, nullptr);
  // Without this flag the test would also pass if the menu did nothing, since no cheque row is
  // expected either way.
  bool shown = false;
  auto watcher = onModal<PaidTransferDialog>([&shown](PaidTransferDialog* d) {
    shown = true;
    EXPECT_NE(d->DBLookupComboBox1, nullptr);
    d->reject();
  });
  chooseFromMenu(s->btncheck, persontext::bankTransferPayMenu());
  EXPECT_TRUE(shown);
  EXPECT_EQ(count("SELECT count(*) FROM checkk"), 0);
}

TEST_P(EntryDialogsTest, SettlementFormsCollectAndWriteNothing) {
  bank(QStringLiteral("ملت"), 0, QStringLiteral("77"));
  // Taken after the bank is added, so that the comparison at the end sees only what the forms
  // themselves might write.
  const auto start = books::snapshot(db());
  auto watcher = onModal<VoucherDialog>([](VoucherDialog* d) {
    EXPECT_FALSE(d->nn->isEnabled());
    EXPECT_TRUE(d->Sharh->isHidden());
    d->Mablagh->setFocus();
    typeText(focusedControl(), QStringLiteral("200"));
    d->cmbdarsad->setFocus();
    typeText(focusedControl(), QStringLiteral("5"));
    d->cmbid->setCurrentIndex(1);
    d->btnok->click();
  });
  const std::optional<bons> voucher = askSettlementVoucher(ctx(), false, QStringLiteral("تسویه"), std::nullopt, nullptr);
  ASSERT_TRUE(voucher.has_value());
  // The second choice adds the percentage: 200 plus 5 percent is 210, where the first would give
  // 190. The form hands its values back as text.
  EXPECT_EQ(*voucher, (bons{"200", "5", "210"}));

  formcheckh preset;
  preset.bank = QStringLiteral("ملت");
  preset.mablagh = QStringLiteral("40");
  preset.sharh = QStringLiteral("فاکتور 7");
  watcher = onModal<PaidTransferDialog>([](PaidTransferDialog* d) {
    // The preset names only the bank; the account number 77 is filled in from that bank's record.
    EXPECT_EQ(d->DBEdit1->text(), "77");
    d->tarikhch->setDate(QStringLiteral("1403/02/15"));
    d->btnok->click();
  });
  const std::optional<formcheckh> fromBank = askBankTransferDetails(ctx(), preset, nullptr);
  ASSERT_TRUE(fromBank.has_value());
  EXPECT_EQ(fromBank->bank, "ملت");
  EXPECT_EQ(fromBank->shoomarehhesab, "77");
  EXPECT_EQ(fromBank->mablagh, "40");
  EXPECT_EQ(fromBank->sharh, "فاکتور 7");

  watcher = onModal<PaidTransferDialog>([](PaidTransferDialog* d) {
    EXPECT_EQ(d->DBLookupComboBox1, nullptr);
    d->tarikhch->setDate(QStringLiteral("1403/02/16"));
    d->btnok->click();
  });
  const std::optional<formcheckh> fromCash = askCashTransferDetails(ctx(), preset, nullptr);
  ASSERT_TRUE(fromCash.has_value());
  // The same preset still names a bank, but the cash form returns none.
  EXPECT_EQ(fromCash->bank, "");
  EXPECT_EQ(fromCash->tarikhcheck, "1403/02/16");
  EXPECT_EQ(books::snapshot(db()), start);
}

// The `TEST_P` bodies above are only patterns; this line makes runnable tests of them, one set for
// each engine.
INSTANTIATE_ENGINES(EntryDialogsTest);

}  // namespace
