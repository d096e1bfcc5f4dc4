// The register, its filter and the cheque and transfer dialogs offscreen on a
// real database, driven through the focus widget: the six actions open their
// tabs, a received cheque typed into its dialog from the statement's entry, a
// cheque changed and deleted from the list, a deposit through the bank
// picker, and the filter refusing to run without a status.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

#include "banking/banking_windows.h"
#include "banking/cheque_fixture.h"
#include "banking/ui/banking_window_fixture.h"
#include "banking/cheque_writers.h"
#include "banking/cheque_texts.h"
#include "banking/ui/bank_box.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_filter_dialog.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/cheque_register_window.h"
#include "foundation/help_window.h"
#include "banking/ui/transfer_dialog.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/ui/date_edit.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/person_picker_dialog.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_window.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"
#include "support/ui/test_host.h"
#include "support/ui/whole_text.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Runs `act` on the modal dialog of type T once it shows and has put the
// focus where it wants it.
template <typename T>
void whenModal(std::function<void(T*)> act) {
  onNextModal([act](QWidget* window) {
    auto* dialog = qobject_cast<T*>(window);
    ASSERT_NE(dialog, nullptr);
    act(dialog);
    // A dialog the test could not finish is closed, so that the test ends.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->reject();
    }
  });
}

using ChequeWindowsTest = BankingWindowTest<ChequeTest>;

// The sort button of the register's open tab, found by its caption; none
// when the tab has none.
QPushButton* sortButton(ChequeRegisterWindow* r) {
  QPushButton* sort = nullptr;
  for (QPushButton* b : r->pages->currentWidget()->findChildren<QPushButton*>())
    if (b->text() == drawnCaption(chqtext::sortButton()).text) sort = b;
  return sort;
}

TEST_P(ChequeWindowsTest, EachActionOpensTheRegisterOnItsTab) {
  const qint64 received = postCheque(false, 100);
  const qint64 paid = postCheque(true, 200);
  const qint64 transfer = addRow(words::received(), words::chequeTransfer(), 300);
  const qint64 paidTransfer = addRow(words::paid(), words::chequeTransfer(), 400);
  const std::pair<const char*, QList<qint64>> cases[] = {{"actcheckd", {received}},     {"actcheckp", {paid}},
                                                         {"actcheckj", {}},             {"actcheckhd", {transfer}},
                                                         {"actcheckhp", {paidTransfer}}, {"actcheckall", {}}};
  int tab = 0;
  for (const auto& [action, codes] : cases) {
    SCOPED_TRACE(action);
    ChequeRegisterWindow* r = open(QString::fromLatin1(action));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->currentTab(), tab);
    EXPECT_EQ(r->pg->tabText(tab), chqtext::tabCaptions().at(tab));
    if (tab == kTabAll)
      EXPECT_EQ(listed(r).size(), 4);
    else
      EXPECT_EQ(listed(r), codes);
    ++tab;
  }
  // One register at a time.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(ChequeRegisterWindow::instance()->windowTitle(), chqtext::registerCaption());
}

// The received and paid cheque tabs have the help of the cheques' work.
TEST_P(ChequeWindowsTest, TheChequeTabsShowTheirHelp) {
  QStringList topics;
  WindowRegistry::provide(kHelpTopicWindow, [&topics](const QString& topic) { topics << topic; });
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  for (int tab : {kTabReceived, kTabPaid}) {
    ASSERT_NE(r->helpButtons[tab], nullptr) << tab;
    EXPECT_EQ(r->helpButtons[tab]->text(), chqtext::helpButton());
    r->helpButtons[tab]->click();
  }
  for (int tab = kTabPaid + 1; tab < kChequeTabCount; ++tab) EXPECT_EQ(r->helpButtons[tab], nullptr) << tab;
  EXPECT_EQ(topics, (QStringList{QStringLiteral("hlp_chequeClerk"), QStringLiteral("hlp_chequeClerk")}));
  WindowRegistry::provide(kHelpTopicWindow, nullptr);
}

// A paid cheque typed from Ali's statement: its dialog reaches the number box
// after the bank Mellat is chosen, where `typeNumber` goes on.
void payChequeFromAlisStatement(const std::function<void(ChequeDialog*)>& typeNumber) {
  StatementBook book;
  book.person = kAli;
  ASSERT_TRUE(WindowRegistry::open(kPersonStatementWindow, book));
  StatementWindow* statement = StatementWindow::instance();
  ASSERT_NE(statement, nullptr);
  whenModal<ChequeDialog>([&typeNumber](ChequeDialog* d) {
    pressKey(QApplication::focusWidget(), Qt::Key_Q);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->Bank);
    typeAndEnter(kMellat);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->shoomarehch);
    typeNumber(d);
  });
  chooseFromMenu(statement->btncheck, persontext::chequePay());
}

TEST_P(ChequeWindowsTest, APaidChequeNumberOfferedIsReplacedByTheNumberTyped) {
  // A new account: its next cheque number is offered as "1".
  db().exec(planted, QStringLiteral("UPDATE bank SET shoomarehch='0' WHERE esmbank=?"), {kMellat});
  ScriptedMessages messages;
  payChequeFromAlisStatement([](ChequeDialog* d) {
    EXPECT_EQ(d->shoomarehch->text(), QStringLiteral("1"));
    typeText(QApplication::focusWidget(), QStringLiteral("778899"));
    EXPECT_EQ(d->shoomarehch->text(), QStringLiteral("778899"));
    d->reject();
  });
}

// A click on the number the bank's cheque book offers selects it as Tab
// does: the number typed replaces it, and the cheque is saved with it alone.
TEST_P(ChequeWindowsTest, APaidChequeNumberClickedIsReplacedByTheNumberTyped) {
  db().exec(planted, QStringLiteral("UPDATE bank SET shoomarehch='123456' WHERE esmbank=?"), {kMellat});
  ScriptedMessages messages;
  payChequeFromAlisStatement([](ChequeDialog* d) {
    ASSERT_EQ(d->shoomarehch->text(), QStringLiteral("123457"));
    // On to the description, then back to the number with the mouse.
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->sharh);
    QTest::mouseClick(d->shoomarehch, Qt::LeftButton, {}, d->shoomarehch->rect().center());
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->shoomarehch);
    typeText(QApplication::focusWidget(), QStringLiteral("556677"));
    EXPECT_EQ(d->shoomarehch->text(), QStringLiteral("556677"));
    // A second click places the caret: the number can be mended in place.
    QTest::mouseClick(d->shoomarehch, Qt::LeftButton, {}, d->shoomarehch->rect().center());
    EXPECT_FALSE(d->shoomarehch->hasSelectedText());
    focusOn(d->mablaghch);
    typeText(QApplication::focusWidget(), QStringLiteral("1500000"));
    focusOn(d->btnok);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });

  ASSERT_EQ(count(QStringLiteral("checkk")), 1);
  const ChequeRecord c = cheque(db().scalar(QStringLiteral("SELECT code FROM checkk")).toLongLong());
  EXPECT_EQ(c.shoomarehch, QStringLiteral("556677"));
  EXPECT_EQ(c.mablaghch, 1500000);
}

TEST_P(ChequeWindowsTest, AReceivedChequeTypedFromTheStatement) {
  StatementBook book;
  book.person = kAli;
  ASSERT_TRUE(WindowRegistry::open(kPersonStatementWindow, book));
  StatementWindow* statement = StatementWindow::instance();
  ASSERT_NE(statement, nullptr);
  EXPECT_TRUE(statement->btncheck->isEnabled());

  whenModal<ChequeDialog>([](ChequeDialog* d) {
    EXPECT_EQ(d->windowTitle(), chqtext::receiveChequeCaption() + kAli);
    EXPECT_EQ(d->btnok->text(), drawnCaption(chqtext::saveChequeButton()).text);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->tarikhch);
    // Q: today.
    pressKey(QApplication::focusWidget(), Qt::Key_Q);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->Bank);
    typeAndEnter(QStringLiteral("سامان"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->shoomarehch);
    typeAndEnter(QStringLiteral("778899"));
    typeAndEnter(QStringLiteral("بابت اجاره"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->shomarehhesab) << "another's account number is typed";
    typeAndEnter(QStringLiteral("44-5"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->mablaghch);
    // Enter in the amount, the last field, saves the cheque as OK does.
    typeAndEnter(QStringLiteral("1500000"));
  });
  chooseFromMenu(statement->btncheck, persontext::chequeReceive());

  ASSERT_EQ(count(QStringLiteral("checkk")), 1);
  const qint64 code = db().scalar(QStringLiteral("SELECT code FROM checkk")).toLongLong();
  const ChequeRecord c = cheque(code);
  EXPECT_EQ(c.tarikh, todayShamsi());
  EXPECT_EQ(c.bank, QStringLiteral("سامان"));
  EXPECT_EQ(c.shoomarehch, QStringLiteral("778899"));
  EXPECT_EQ(c.shhesab, QStringLiteral("44-5"));
  EXPECT_EQ(c.mablaghch, 1500000);
  EXPECT_EQ(balance(kAli), -1500000);
  // The statement lists it; the person's bank keeps the number.
  EXPECT_EQ(statement->model()->rowCount(), 1);
  EXPECT_EQ(otherBank(db(), kAli, QStringLiteral("سامان"))->lastNumber, QStringLiteral("778899"));

  // Deposited meanwhile: its row opens with the status and the bank it lies at.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=?, bankhesab=? WHERE code=?"),
            {words::chequeDeposited(), QStringLiteral("ملت"), code});
  bool opened = false;
  whenModal<ChequeDialog>([&opened](ChequeDialog* d) {
    opened = true;
    TRY_EXPECT_TRUE(d->edtstatus->isVisible());
    EXPECT_EQ(d->edtstatus->text(), words::chequeDeposited() + QStringLiteral(" در ملت"));
    d->reject();
  });
  statement->selectRows({0});
  pressKey(statement->view(), Qt::Key_Return);
  EXPECT_TRUE(opened);
}

TEST_P(ChequeWindowsTest, AChequeChangedAndDeletedFromTheList) {
  ScriptedMessages messages;
  const qint64 old = postCheque(true, 1000);
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckp"));
  ASSERT_NE(r, nullptr);
  r->view()->setFocus();
  r->selectRows({0});
  whenModal<ChequeDialog>([](ChequeDialog* d) {
    EXPECT_EQ(d->windowTitle(), chqtext::changePaidChequeCaption() + kAli);
    EXPECT_EQ(d->edtstatus->text(), words::chequeNotPassed());
    EXPECT_FALSE(d->btnok->isEnabled());
    d->mablaghch->setFocus();
    d->mablaghch->selectAll();
    typeText(QStringLiteral("1250"));
    EXPECT_TRUE(d->btnok->isEnabled());
    // Enter in the amount saves the change.
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  pressKey(r->view(), Qt::Key_Return);
  ASSERT_EQ(r->model()->rowCount(), 1);
  const qint64 changed = r->model()->record(0).code;
  EXPECT_NE(changed, old);
  EXPECT_EQ(r->model()->record(0).mablaghch, 1250);
  EXPECT_EQ(balance(kAli), 1250);

  messages.expect(chqtext::deleteQuestion(), MR_YES);
  r->selectRows({0});
  pressKey(r->view(), Qt::Key_Delete);
  EXPECT_EQ(messages.last(), chqtext::deleteDone());
  EXPECT_EQ(r->model()->rowCount(), 0);
  EXPECT_EQ(balance(kAli), 0);
}

// The archive row opens the archive window; while the program has none to
// show, the user is told so instead of nothing happening.
TEST_P(ChequeWindowsTest, TheArchiveRowTellsWhenThereIsNoArchiveWindow) {
  ScriptedMessages messages;
  ChequeRow placeholder;
  placeholder.tarikh = words::dateMask();
  placeholder.sharh = QStringLiteral("بایگانی");
  placeholder.status = words::chequeArchivePlaceholder();
  {
    TestTransaction tx(db());
    insertChequeRowWithCode(db(), QStringLiteral("checkk"), -1, testMoment(todayShamsi() + QStringLiteral("-08:00:00")),
                            placeholder);
    tx.commit();
  }
  postCheque(false, 100);
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->model()->rowCount(), 2);
  ASSERT_TRUE(r->model()->record(0).isPlaceholder());
  ASSERT_FALSE(WindowRegistry::has(kChequeArchiveWindow));
  r->view()->setFocus();
  r->selectRows({0});
  pressKey(r->view(), Qt::Key_Return);
  EXPECT_EQ(messages.last(), chqtext::archiveWindowMissing());

  // With an archive window it opens, and nothing is said.
  int opened = 0;
  WindowRegistry::provide(kChequeArchiveWindow, [&opened] { ++opened; });
  messages.clear();
  r->selectRows({0});
  pressKey(r->view(), Qt::Key_Return);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('|').toStdString();
  WindowRegistry::provide(kChequeArchiveWindow, {});
}

TEST_P(ChequeWindowsTest, ADepositIntoTheBankThePickerChooses) {
  ScriptedMessages messages;
  const qint64 code = postCheque(false, 700);
  const QString melliCode = QString::number(ownBankByName(db(), kMelli)->code);
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  r->selectRows({0});
  messages.expect(chqtext::depositQuestion(), MR_YES);
  whenModal<TransferDialog>([melliCode](TransferDialog* d) {
    EXPECT_TRUE(d->windowTitle().startsWith(chqtext::bankPickerCaption()));
    EXPECT_TRUE(d->htarikh->isHidden());
    EXPECT_TRUE(d->Hmablagh->isHidden());
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->hbank);
    // The account's code picks it and shows its number.
    typeAndEnter(melliCode);
    EXPECT_EQ(d->hbank->currentText(), kMelli);
    EXPECT_EQ(d->Hshhesab->text(), QStringLiteral("123-456"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->btnok);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  chooseFromMenu(r->btnhesab, chqtext::depositPickMenu());
  EXPECT_EQ(cheque(code).status, words::chequeDeposited());
  EXPECT_EQ(cheque(code).bankhesab, kMelli);
  EXPECT_EQ(messages.last(), chqtext::actionDone());
  EXPECT_EQ(r->model()->record(0).status, words::chequeDeposited());

  // The menu of banks deposits and passes in one step.
  messages.expect(chqtext::passOpenInQuestionEnd(), MR_YES);
  const qint64 second = postCheque(false, 50);
  r->refresh();
  r->selectRows({1});
  r->btnpass->click();
  TRY_ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  menu->close();
  QMenu* banks = r->mnuPassIn;
  ASSERT_EQ(banks->actions().size(), 2);
  EXPECT_EQ(banks->actions().at(0)->text(), drawnCaption(QStringLiteral("&ملت")).text);
  banks->actions().at(0)->trigger();
  EXPECT_EQ(cheque(second).status, words::chequePassed());
  EXPECT_EQ(bank(kMellat), 50);
}

TEST_P(ChequeWindowsTest, TheFilterRefusesToRunWithoutAStatus) {
  ScriptedMessages messages;
  postCheque(false, 100);
  const qint64 deposited = postCheque(false, 200);
  {
    TestTransaction tx(db());
    depositCheque(db(), cheque(deposited), kMellat);
    tx.commit();
  }
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->model()->rowCount(), 2);
  whenModal<ChequeFilterDialog>([&messages](ChequeFilterDialog* f) {
    for (QCheckBox* b : {f->chkpass, f->chkpassn, f->chkhesab, f->chknpass, f->chkkharj}) b->setChecked(false);
    f->btnok->setFocus();
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messages.last(), chqtext::noStatusChosen());
    TRY_EXPECT_TRUE(f->isVisible());
    f->chkhesab->setChecked(true);
    f->chksave->setChecked(true);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  QPushButton* sort = sortButton(r);
  ASSERT_NE(sort, nullptr);
  sort->click();
  EXPECT_EQ(listed(r), QList<qint64>{deposited});
  EXPECT_EQ(prefs->scalar("SELECT count(*) FROM tbl_Pref WHERE fileName='checks'").toInt(), 28);
  // The next opening runs the stored choices.
  r = open(QStringLiteral("actcheckd"));
  EXPECT_EQ(listed(r), QList<qint64>{deposited});
}

// A letter typed into the person box opens the person picker with it; the
// person picked there is the box's person, and the run lists only that
// person's cheques.
TEST_P(ChequeWindowsTest, ALetterInThePersonBoxOpensThePicker) {
  ScriptedMessages messages;
  const qint64 alis = postCheque(false, 100);
  postCheque(false, 200, kReza);
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->model()->rowCount(), 2);
  QString searched;
  whenModal<ChequeFilterDialog>([&](ChequeFilterDialog* f) {
    f->chksshakhs->setChecked(true);
    focusOn(f->cmbsshakhs);
    onNextModal([&searched](QWidget* w) {
      auto* picker = qobject_cast<PersonPickerDialog*>(w);
      ASSERT_NE(picker, nullptr);
      searched = picker->cmbesm->text();
      pressKey(QApplication::focusWidget(), Qt::Key_Return);
    });
    typeChar(kAli.at(0));
    TRY_EXPECT_EQ(f->cmbsshakhs->currentText(), kAli);
    EXPECT_EQ(searched, QString(kAli.at(0)));
    f->btnok->setFocus();
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  QPushButton* sort = sortButton(r);
  ASSERT_NE(sort, nullptr);
  sort->click();
  EXPECT_EQ(listed(r), QList<qint64>{alis});
  EXPECT_FALSE(messages.wasShown(chqtext::personNameMissing(QString(kAli.at(0)))));
}

// A name typed faster than the program reads it: every key waits before the
// first is read, so they all reach the person box before a picker opens. One
// picker opens, its search holding the whole name, and the person picked
// there is the box's.
TEST_P(ChequeWindowsTest, ANameTypedFastOpensOnePickerWithTheWholeName) {
  ScriptedMessages messages;
  const qint64 alis = postCheque(false, 100);
  postCheque(false, 200, kReza);
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->model()->rowCount(), 2);
  int pickers = 0;
  QString searched;
  whenModal<ChequeFilterDialog>([&](ChequeFilterDialog* f) {
    f->chksshakhs->setChecked(true);
    focusOn(f->cmbsshakhs);
    onNextModal([&, f](QWidget* w) {
      auto* picker = qobject_cast<PersonPickerDialog*>(w);
      ASSERT_NE(picker, nullptr);
      const QList<PersonPickerDialog*> open = f->findChildren<PersonPickerDialog*>();
      pickers = static_cast<int>(open.size());
      searched = picker->cmbesm->text();
      // Pickers opened behind this one are closed, so that the test ends.
      for (PersonPickerDialog* other : open)
        if (other != picker) other->reject();
      pressKey(QApplication::focusWidget(), Qt::Key_Return);
    });
    typeQueued(kAli);
    TRY_EXPECT_EQ(f->cmbsshakhs->currentText(), kAli);
    EXPECT_EQ(pickers, 1);
    EXPECT_EQ(searched, kAli);
    f->btnok->setFocus();
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  QPushButton* sort = sortButton(r);
  ASSERT_NE(sort, nullptr);
  sort->click();
  EXPECT_EQ(listed(r), QList<qint64>{alis});
}

// A cheque of a thousand million, numbered with 16 digits, shows its whole
// amount and number on every tab that lists it, in the program's font as
// large as a shop sets it, whatever the width the tab starts with.
TEST_P(ChequeWindowsTest, TheAmountAndNumberColumnsShowThemWhole) {
  const QString number = QStringLiteral("9999999999999998");
  for (bool paid : {false, true}) {
    const qint64 code = postCheque(paid, 1'000'000'000);
    db().exec(planted, QStringLiteral("UPDATE checkk SET shoomarehch = ? WHERE code = ?"), {number, code});
  }
  const ApplicationFontSize large(12);
  for (const char* action : {"actcheckd", "actcheckp", "actcheckall"}) {
    SCOPED_TRACE(action);
    ChequeRegisterWindow* r = open(QString::fromLatin1(action));
    ASSERT_NE(r, nullptr);
    int row = -1;
    for (int i = 0; i < r->model()->rowCount(); ++i)
      if (r->model()->record(i).mablaghch == 1'000'000'000) row = i;
    ASSERT_GE(row, 0);
    ASSERT_EQ(r->model()->index(row, kChqAmount).data().toString(), QStringLiteral("1,000,000,000"));
    EXPECT_TRUE(showsWholeText(r->view(), row, kChqAmount));
    ASSERT_EQ(r->model()->index(row, kChqNumber).data().toString(), number);
    EXPECT_TRUE(showsWholeText(r->view(), row, kChqNumber));
    EXPECT_TRUE(drawsWholeText(r->view(), row, kChqNumber));
  }
}

INSTANTIATE_ENGINES(ChequeWindowsTest);

}  // namespace
