// Received cheques spent on an expense, picked in the register from the
// expense entry window on both engines: the picked cheques become its "j"
// lines and the save spends them on the expense.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "banking/cheque_writers.h"
#include "banking/ui/cheque_register_window.h"
#include "books/books_fixture.h"
#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/ui/expense_entry_window.h"
#include "expenses/ui/expenses_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/invoicing_installer.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "expenses/ui/expense_window_fixture.h"
#include "support/test_transactions.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Drives the expense entry window by keyboard through a payment made entirely with received
// cheques, then checks the database. Two cheques are stored first, the window is filled in up to
// its settlement part, and the register opened from there hands back the picked cheques as
// settlement lines. Saving must close the window and tie both cheque rows to the new expense. The
// steps depend on keyboard focus, so each stage asserts where focus is before the next keys are
// sent.
class ExpenseSpentChequesTest : public ExpenseWindowTest {
 protected:
  // Replaces the base version, which installs the expense windows alone; SetUp calls it after
  // login and before the host is shown.
  void install(TestHost& on) override {
    installInvoicing(on);
    installExpenses(on);
  }
  // Stores a received cheque that has not passed yet and returns its code, which the test later
  // uses to find the row again. The insert is committed here, before any window opens.
  qint64 received(double amount, const QString& number) {
    ChequeRow r;
    r.esmcode = QStringLiteral("رضا");
    r.kind = words::received();
    r.shoomarehch = number;
    r.bank = QStringLiteral("ملی");
    r.tarikh = QStringLiteral("1403/03/01");
    r.mablaghch = amount;
    r.status = words::chequeNotPassed();
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    const qint64 code = insertChequeRecord(db(), testMoment(kExpenseDay + QStringLiteral("-09:00:00")), r).toLongLong();
    tx.commit();
    return code;
  }
};

TEST_P(ExpenseSpentChequesTest, PickedChequesSettleAnExpenseAndAreSpentOnIt) {
  // The amounts must add up to the 1000 typed for the expense below: 400 + 600 leaves a remainder
  // of 0.
  const qint64 first = received(400, QStringLiteral("21"));
  const qint64 second = received(600, QStringLiteral("22"));
  ScriptedMessages messages;
  host->action(QStringLiteral("actnewexpense"))->trigger();
  ExpenseEntryWindow* w = ExpenseEntryWindow::instance();
  ASSERT_NE(w, nullptr);
  focusOn(w->cmbname);
  for (const QString& typed : {kExpenseType, QStringLiteral("1000"), QStringLiteral("اجاره دفتر")}) {
    typeText(typed);
    pressKey(Qt::Key_Return);
  }
  ASSERT_EQ(QApplication::focusWidget(), w->NetBtnTasNaghd);
  for (int i = 0; i < 3; ++i) pressKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->btnCustomPay);
  pressKey(Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), w->cmbkt);
  typeText(QStringLiteral("خ"));
  ASSERT_EQ(w->cmbkt->currentText(), settletext::itemSpendCheque());
  bool picked = false;
  // Must be set up before the Return that opens the register. An ASSERT failing inside the lambda
  // leaves only the lambda, so the picked flag tells the test body whether selection was reached.
  onNextModal([&](QWidget* window) {
    auto* r = qobject_cast<ChequeRegisterWindow*>(window);
    ASSERT_NE(r, nullptr);
    TRY_ASSERT_EQ(r->model()->rowCount(), 2);
    EXPECT_EQ(r->pickMode(), kPickForExpense);
    r->view()->selectAll();
    picked = true;
    r->btnpassn->click();
  });
  pressKey(Qt::Key_Return);
  ASSERT_TRUE(picked);
  ASSERT_EQ(w->settlement().count(), 2);
  EXPECT_EQ(w->settlement().line(0).caption(), QStringLiteral("j1"));
  EXPECT_EQ(w->settlement().line(1).caption(), QStringLiteral("j2"));
  EXPECT_EQ(w->edtremain->text(), QStringLiteral("0"));

  // The keyboard comes back to the line-kind box once the picker has closed.
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbkt);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), w->btnok);
  pressKey(Qt::Key_Return);
  // Runs pending deferred deletions now, so that the instance check below sees the closed window
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExpenseEntryWindow::instance(), nullptr) << messages.last().toStdString();
  const qint64 code = db().scalar(QStringLiteral("SELECT max(code) FROM hazineh")).toLongLong();
  for (qint64 c : {first, second}) {
    QSqlQuery q = db().query(QStringLiteral("SELECT status, faknum, bankhesab FROM checkk WHERE code=?"), {c});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), words::chequeSpent());
    EXPECT_EQ(q.value(1).toLongLong(), code);
    EXPECT_EQ(q.value(2).toString(), words::bankhesabExpense());
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh")).toDouble(), 0);
}

INSTANTIATE_ENGINES(ExpenseSpentChequesTest);

}  // namespace
