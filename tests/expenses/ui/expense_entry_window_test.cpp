// The expense and income entry window offscreen on a real SQLite database,
// typed into through the focus widget: a new expense settled in cash and on a
// person's account from the keyboard, the quick cash button, a stored
// expense opened from the list and changed, an archived one only shown, and
// the type field's lookup by code and by name, and the question before typed
// work is dropped.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "books/books_fixture.h"
#include "books/cash_box.h"
#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_texts.h"
#include "expenses/ui/expense_entry_opening.h"
#include "expenses/ui/expense_entry_window.h"
#include "expenses/ui/expense_list_window.h"
#include "expenses/ui/expenses_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/dialog_message_handler.h"
#include "foundation/ui/message_box.h"
#include "invoicing/settlement_dialogs.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_window.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "expenses/ui/expense_window_fixture.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/test_host.h"
#include "support/ui/whole_text.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

const QString kPerson = QStringLiteral("علی رضایی");

class ExpenseEntryWindowTest : public ExpenseWindowTest {
 protected:
  void SetUp() override {
    ExpenseWindowTest::SetUp();
    if (HasFatalFailure()) return;
    TestTransaction tx(db());
    books::addPerson(db(), kPerson);
    tx.commit();
  }

  ExpenseEntryWindow* openNew(const char* action) {
    host->action(QString::fromLatin1(action))->trigger();
    ExpenseEntryWindow* w = ExpenseEntryWindow::instance();
    EXPECT_NE(w, nullptr);
    if (w) focusOn(w->cmbname);
    return w;
  }
  // Type, amount and description, each left with Enter as a keyboard does.
  void typeHeader(const QString& type, const QString& amount, const QString& sharh) {
    typeText(type);
    pressKey(Qt::Key_Return);
    typeText(amount);
    pressKey(Qt::Key_Return);
    typeText(sharh);
    pressKey(Qt::Key_Return);
  }
  double scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  double cashBox() { return scalar(QStringLiteral("SELECT sanMj FROM asandooghs WHERE akey = 1")); }
  int expenseRows() { return int(scalar(QStringLiteral("SELECT count(*) FROM hazineh"))); }
  qint64 storedCode() { return db().scalar(QStringLiteral("SELECT max(code) FROM hazineh")).toLongLong(); }

};

TEST_P(ExpenseEntryWindowTest, TheActionsStandFirstInTheExpensesSubmenuAndOpenOneWindowEach) {
  QMenu* expenses = host->menu(menutext::accountingMenu())->actions().at(0)->menu();
  ASSERT_NE(expenses, nullptr);
  EXPECT_EQ(expenses->actions().mid(0, 2),
            (QList<QAction*>{host->action("actnewexpense"), host->action("actnewIncome")}));
  ExpenseEntryWindow* expense = openNew("actnewexpense");
  ASSERT_NE(expense, nullptr);
  EXPECT_TRUE(expense->isExpense());
  EXPECT_EQ(expense->label1->text(), exptext::expenseWord());
  EXPECT_EQ(expense->edttarikh->text(), kExpenseDay);
  TRY_EXPECT_TRUE(expense->pnlSimple->isVisible());
  const auto items = [](QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  };
  // No dialog of a cheque, transfer, voucher or person is provided here: the
  // amount lines only, and no discount.
  EXPECT_EQ(items(expense->cmbkt), (QStringList{QStringLiteral("غیر نقدی"), QStringLiteral("نقد")}));

  ExpenseEntryWindow* income = openNew("actnewIncome");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(income, nullptr);
  EXPECT_EQ(ExpenseEntryWindow::instance(), income);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);
  EXPECT_FALSE(income->isExpense());
  EXPECT_EQ(income->label1->text(), exptext::incomeWord());
  EXPECT_EQ(income->settlement().headerData(2, Qt::Horizontal).toString(), QStringLiteral("نحوه تسویه-دریافتی ها"));
}

TEST_P(ExpenseEntryWindowTest, ANewExpenseSettledInCashAndOnAnAccountIsSavedFromTheKeyboard) {
  ScriptedMessages messages;
  WindowRegistry::provide(kSettlementPersonDialog, [](const OtherPersonRequest& r) {
    EXPECT_EQ(r.side, sideWord(SettlementDirection::Paid));
    EXPECT_EQ(r.caption, exptext::otherPersonCaption());
    return std::optional<a_shkhas>(a_shkhas{kPerson, QStringLiteral("400")});
  });
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  typeHeader(kExpenseType, QStringLiteral("1000"), QStringLiteral("اجاره دفتر"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->NetBtnTasNaghd);
  // The advanced settlement: three buttons on.
  for (int i = 0; i < 3; ++i) pressKey(Qt::Key_Tab);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->btnCustomPay);
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbkt);
  EXPECT_EQ(w->edtremain->text(), QStringLiteral("1,000"));

  typeText(QStringLiteral("ن"));  // "نقد"
  messages.expectInput(exptext::cashPrompt(), QStringLiteral("600"));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(w->edtremain->text(), QStringLiteral("400"));
  pressKey(Qt::Key_Home);  // "به حساب . . ."
  EXPECT_EQ(w->cmbkt->currentText(), exptext::itemOtherPerson());
  pressKey(Qt::Key_Return);
  ASSERT_EQ(w->settlement().count(), 2);
  EXPECT_EQ(w->settlement().line(1).caption(), QStringLiteral("s") + kPerson);
  EXPECT_EQ(w->edtremain->text(), QStringLiteral("0"));

  pressKey(Qt::Key_Tab);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->btnok);
  const double cashBefore = cashBox();
  messages.clear();
  pressKey(Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExpenseEntryWindow::instance(), nullptr);  // closed after the save
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();

  ASSERT_EQ(expenseRows(), 1);
  const qint64 code = storedCode();
  EXPECT_LT(code, 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT naghd FROM hazineh")), 600);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mablagh FROM hazineh")), 1000);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM hazineh")).toString(), kExpenseType);
  EXPECT_TRUE(db().scalar(QStringLiteral("SELECT tarikh FROM hazineh")).toString().startsWith(kExpenseDay + QLatin1Char('-')));
  EXPECT_EQ(cashBox(), cashBefore - 600);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mondehf FROM ashkhas WHERE fchcode = ? AND kind = 'z'"), {code}), -400);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {kPerson}), -400);
  EXPECT_EQ(scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh")), 0);
}

TEST_P(ExpenseEntryWindowTest, TheQuickCashButtonSavesTheWholeAmountInOneLine) {
  ScriptedMessages messages;
  ExpenseEntryWindow* w = openNew("actnewIncome");
  ASSERT_NE(w, nullptr);
  typeHeader(kExpenseType, QStringLiteral("250"), QStringLiteral("اجاره انبار"));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->NetBtnTasNaghd);
  const double cashBefore = cashBox();
  pressKey(Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExpenseEntryWindow::instance(), nullptr);
  ASSERT_EQ(expenseRows(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT pardar FROM hazineh")).toString(), words::received());
  EXPECT_EQ(scalar(QStringLiteral("SELECT naghd FROM hazineh")), 250);
  EXPECT_EQ(cashBox(), cashBefore + 250);
}

TEST_P(ExpenseEntryWindowTest, AnUnsettledAmountIsRefusedAndTheAdvancedPanelShows) {
  ScriptedMessages messages;
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  typeHeader(kExpenseType, QStringLiteral("300"), QString());
  for (int i = 0; i < 3; ++i) pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Return);
  typeText(QStringLiteral("ن"));
  messages.expectInput(exptext::cashPrompt(), QStringLiteral("200"));
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_Tab);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->btnok);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(messages.wasShown(exptext::wholeMustBeSettled()));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->cmbkt);
  EXPECT_EQ(expenseRows(), 0);
  EXPECT_EQ(ExpenseEntryWindow::instance(), w);
}

TEST_P(ExpenseEntryWindowTest, TheTypeFieldLooksUpACodeOrANameAndOffersToCreateAMissingName) {
  ScriptedMessages messages;
  const qint64 code =
      db().scalar(QStringLiteral("SELECT code FROM gooroh WHERE esm = ?"), {kExpenseType}).toLongLong();
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);

  // A code names its type.
  typeText(QString::number(code));
  pressKey(Qt::Key_Return);
  EXPECT_EQ(w->cmbname->currentText(), kExpenseType);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->edtmablagh);

  // A code no type has: the message, and the focus stays.
  focusOn(w->cmbname);
  w->cmbname->lineEdit()->selectAll();
  typeText(QStringLiteral("۹۹۹"));
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(messages.wasShown(exptext::typeCodeMissingLead() + QStringLiteral("۹۹۹") + exptext::typeMissingTail()));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->cmbname);

  // A name no type has: the question; No keeps the focus on the field.
  w->cmbname->lineEdit()->selectAll();
  typeText(QStringLiteral("تعمیرات"));
  messages.expect(exptext::createItQuestion(), 7);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(messages.wasShown(exptext::typeNameMissingLead() + QStringLiteral("\"تعمیرات\"")));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->cmbname);
  EXPECT_EQ(int(scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ?"), {QStringLiteral("تعمیرات")})), 0);

  // Yes creates the type with the name typed, and the entry goes on with it.
  messages.expect(exptext::createItQuestion(), 6);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->edtmablagh);
  EXPECT_EQ(w->cmbname->currentText(), QStringLiteral("تعمیرات"));
  EXPECT_EQ(int(scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ? AND kind = ?"),
                       {QStringLiteral("تعمیرات"), words::groupExpense()})),
            1);
  EXPECT_GE(w->cmbname->findText(QStringLiteral("تعمیرات")), 0);
}

TEST_P(ExpenseEntryWindowTest, AStoredExpenseOpensFromTheListAndItsChangeKeepsItsDate) {
  ScriptedMessages messages;
  {
    ExpenseSaveRequest r;
    r.document = ExpenseDocument{words::paid(), kExpenseType, 1000, QStringLiteral("اجاره دفتر")};
    r.settlement.lines << SettlementLine{QLatin1Char('n'), QStringLiteral("1000"), exptext::cashPrompt()};
    r.entryDate = kExpenseDay;
    ASSERT_TRUE(saveExpense(PostingContext{db(), Session::instance().currentUser(), QStringLiteral("1403/02/05")}, r,
                            QString()));
  }
  const qint64 stored = storedCode();
  const QString storedDate = db().scalar(QStringLiteral("SELECT tarikh FROM hazineh")).toString();
  ASSERT_TRUE(storedDate.startsWith(QStringLiteral("1403/02/05-")));
  const double cashBefore = cashBox();

  host->action("actexpenselist")->trigger();
  ExpenseListWindow* list = ExpenseListWindow::instance();
  ASSERT_NE(list, nullptr);
  QTableView* view = list->view();
  ASSERT_NE(view, nullptr);
  // The marker row stands first only when rows were archived; here the one row.
  ASSERT_EQ(view->model()->rowCount(), 1);
  focusOn(view);
  list->selectRows({0});

  bool checked = false;
  onNextModal([&](QWidget* modal) {
    auto* w = qobject_cast<ExpenseEntryWindow*>(modal);
    ASSERT_NE(w, nullptr);
    checked = true;
    EXPECT_EQ(w->windowTitle(), exptext::changeCaption());
    EXPECT_EQ(w->cmbname->currentText(), kExpenseType);
    EXPECT_EQ(w->edtmablagh->text(), QStringLiteral("1,000"));
    EXPECT_EQ(w->edttarikh->text(), storedDate);
    EXPECT_FALSE(w->btnok->isEnabled());  // nothing changed yet
    ASSERT_EQ(w->settlement().count(), 1);
    // A larger amount, and the cash line changed to match.
    focusOn(w->edtmablagh);
    w->edtmablagh->selectAll();
    typeText(QStringLiteral("1200"));
    EXPECT_EQ(w->edtremain->text(), QStringLiteral("200"));
    focusOn(w->ListView1);
    messages.expectInput(exptext::cashPrompt(), QStringLiteral("1200"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(w->edtremain->text(), QStringLiteral("0"));
    messages.clear();
    focusOn(w->btnok);
    pressKey(Qt::Key_Return);
  });
  pressKey(Qt::Key_Return);  // the list opens its row
  EXPECT_TRUE(checked);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();

  ASSERT_EQ(expenseRows(), 1);
  const qint64 code = storedCode();
  EXPECT_NE(code, stored);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mablagh FROM hazineh")), 1200);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarikh FROM hazineh")).toString(), storedDate);
  EXPECT_EQ(cashBox(), cashBefore - 200);
  EXPECT_GT(scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal = ?"), {words::opChange()}), 0);
}

// An income of a million million shows whole in the list's amount column,
// in the program's font as large as a shop sets it, after the fill and after
// the default widths.
TEST_P(ExpenseEntryWindowTest, TheListShowsTheWholeAmount) {
  {
    ExpenseSaveRequest r;
    r.document = ExpenseDocument{words::received(), kExpenseType, 1'000'000'000'000, QStringLiteral("فروش ملک")};
    r.settlement.lines << SettlementLine{QLatin1Char('n'), QStringLiteral("1000000000000"), exptext::cashPrompt()};
    r.entryDate = kExpenseDay;
    ASSERT_TRUE(saveExpense(PostingContext{db(), Session::instance().currentUser(), kExpenseDay}, r, QString()));
  }
  const ApplicationFontSize large(12);
  host->action("actIncomeList")->trigger();
  ExpenseListWindow* list = ExpenseListWindow::instance();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->view()->model()->rowCount(), 1);
  ASSERT_EQ(list->view()->model()->index(0, kExpColAmount).data().toString(), QStringLiteral("1,000,000,000,000"));
  EXPECT_TRUE(showsWholeText(list->view(), 0, kExpColAmount));
  list->defaultColumnWidths();
  EXPECT_TRUE(showsWholeText(list->view(), 0, kExpColAmount));
}

TEST_P(ExpenseEntryWindowTest, AnArchivedExpenseIsOnlyShown) {
  ScriptedMessages messages;
  ExpenseSaveRequest r;
  r.document = ExpenseDocument{words::paid(), kExpenseType, 500, QStringLiteral("قبض برق")};
  r.settlement.lines << SettlementLine{QLatin1Char('n'), QStringLiteral("500"), exptext::cashPrompt()};
  r.entryDate = kExpenseDay;
  ASSERT_TRUE(saveExpense(currentPostingContext(db()), r, QString()));
  const auto stored = loadStoredExpense(db(), storedCode(), QStringLiteral("ریال"));
  ASSERT_TRUE(stored);

  ExpenseEntryWindow w(db(), kNewExpenseIndex);
  w.loadStored(*stored, true);
  showActive(&w);
  EXPECT_EQ(w.windowTitle(), exptext::viewCaption());
  EXPECT_TRUE(w.isViewOnly());
  EXPECT_FALSE(w.btnok->isEnabled());
  EXPECT_FALSE(w.btnchange->isEnabled());
  EXPECT_FALSE(w.btndel->isEnabled());
  // The quick cash button does nothing in a view.
  w.NetBtnTasNaghd->setEnabled(true);
  w.quickCash();
  EXPECT_EQ(expenseRows(), 1);
  EXPECT_EQ(storedCode(), stored->record.code);
}

// The statement of the person, its ledger row of this kind selected and
// focused as the user leaves it before pressing Enter.
StatementWindow* statementAt(TestHost& host, const QString& person, const QString& kind) {
  StatementBook book;
  book.person = person;
  EXPECT_TRUE(WindowRegistry::open(kPersonStatementWindow, book));
  StatementWindow* statement = StatementWindow::instance();
  if (!statement) return nullptr;
  host.mdiArea()->setActiveSubWindow(host.mdiArea()->subWindowList().last());
  for (int i = 0; i < statement->model()->rowCount(); ++i)
    if (statement->model()->row(i).kind == kind) {
      focusOn(statement->view());
      statement->selectRows({i});
      return statement;
    }
  ADD_FAILURE() << "no statement row of kind " << kind.toStdString();
  return nullptr;
}

TEST_P(ExpenseEntryWindowTest, AnExpenseOnAPersonOpensFromTheStatementRowAndItsChangeKeepsTheRowKind) {
  installPersons(*host);
  ScriptedMessages messages;
  {
    ExpenseSaveRequest r;
    r.document = ExpenseDocument{words::paid(), kExpenseType, 1000, QStringLiteral("اجاره دفتر")};
    r.settlement.lines << SettlementLine{QLatin1Char('s'), QStringLiteral("1000"), QString(), 0, kPerson};
    r.entryDate = kExpenseDay;
    ASSERT_TRUE(saveExpense(currentPostingContext(db()), r, QString()));
  }
  const qint64 stored = storedCode();
  const QString storedDate = db().scalar(QStringLiteral("SELECT tarikh FROM hazineh")).toString();
  ASSERT_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {kPerson}), -1000);

  StatementWindow* statement = statementAt(*host, kPerson, words::entryExpenseFromMainWindow());
  ASSERT_NE(statement, nullptr);
  bool checked = false;
  onNextModal([&](QWidget* modal) {
    auto* w = qobject_cast<ExpenseEntryWindow*>(modal);
    ASSERT_NE(w, nullptr);
    checked = true;
    EXPECT_EQ(w->windowTitle(), exptext::changeCaption());
    EXPECT_FALSE(w->isDiscount());
    EXPECT_EQ(w->edtmablagh->text(), QStringLiteral("1,000"));
    ASSERT_EQ(w->settlement().count(), 1);
    EXPECT_EQ(w->settlement().line(0).caption(), QStringLiteral("s") + kPerson);
    EXPECT_FALSE(w->btnok->isEnabled());
    focusOn(w->edtsharh);
    w->edtsharh->selectAll();
    typeText(QStringLiteral("اجاره انبار"));
    EXPECT_TRUE(w->btnok->isEnabled());
    focusOn(w->btnok);
    pressKey(Qt::Key_Return);
  });
  pressKey(Qt::Key_Return);  // the statement opens its row
  EXPECT_TRUE(checked);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();

  // Saved again under a new code at its own date; the person's row keeps the
  // kind it had and the balance is as before.
  ASSERT_EQ(expenseRows(), 1);
  const qint64 code = storedCode();
  EXPECT_NE(code, stored);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM hazineh")).toString(), QStringLiteral("اجاره انبار"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT tarikh FROM hazineh")).toString(), storedDate);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM ashkhas WHERE fchcode = ?"), {code}).toString(),
            words::entryExpenseFromMainWindow());
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ?"), {stored}), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {kPerson}), -1000);
}

TEST_P(ExpenseEntryWindowTest, ADiscountGivenFromTheStatementOpensAgainInItsOwnMode) {
  installPersons(*host);
  ScriptedMessages messages;
  StatementBook book;
  book.person = kPerson;
  ASSERT_TRUE(WindowRegistry::open(kPersonStatementWindow, book));
  StatementWindow* statement = StatementWindow::instance();
  ASSERT_NE(statement, nullptr);
  ASSERT_TRUE(statement->btntakhfif->isEnabled());

  // A discount of 300 given: the amount left puts it on the person's account.
  onNextModal([&](QWidget* modal) {
    auto* w = qobject_cast<ExpenseEntryWindow*>(modal);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("تخفيف دادن"));
    TRY_EXPECT_TRUE(w->pnlDiscount->isVisible());
    TRY_EXPECT_FALSE(w->pnlSimple->isVisible());
    EXPECT_FALSE(w->cmbname->isEnabled());
    EXPECT_EQ(w->cmbname->currentText(), words::expenseDiscount());
    EXPECT_EQ(w->edtsharh->text(), kPerson);
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtmablagh);
    typeText(QStringLiteral("300"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(w->settlement().count(), 1);
    EXPECT_EQ(w->settlement().line(0).caption(), QStringLiteral("s") + kPerson);
    EXPECT_EQ(w->edtremain->text(), QStringLiteral("0"));
    pressKey(Qt::Key_Return);  // to the discount's button
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->BitBtn4);
    pressKey(Qt::Key_Return);
  });
  chooseFromMenu(statement->btntakhfif, persontext::discountGive());
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
  ASSERT_EQ(expenseRows(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM hazineh")).toString(), words::expenseDiscount());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM ashkhas WHERE fchcode = ?"), {storedCode()}).toString(),
            words::entryExpense());
  EXPECT_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {kPerson}), -300);

  // Its row opens the discount again; a smaller amount replaces its line.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  statement = statementAt(*host, kPerson, words::entryExpense());
  ASSERT_NE(statement, nullptr);
  bool checked = false;
  onNextModal([&](QWidget* modal) {
    auto* w = qobject_cast<ExpenseEntryWindow*>(modal);
    ASSERT_NE(w, nullptr);
    checked = true;
    EXPECT_EQ(w->windowTitle(), exptext::changeCaption() + exptext::discountGivenTail());
    EXPECT_TRUE(w->isDiscount());
    TRY_EXPECT_TRUE(w->pnlDiscount->isVisible());
    TRY_EXPECT_FALSE(w->pnlCustomPay->isVisible());
    EXPECT_FALSE(w->btnchange->isEnabled());
    EXPECT_FALSE(w->btndel->isEnabled());
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtmablagh);
    w->edtmablagh->selectAll();
    typeText(QStringLiteral("250"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), w->BitBtn4);
    pressKey(Qt::Key_Return);
  });
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
  ASSERT_EQ(expenseRows(), 1);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mablagh FROM hazineh")), 250);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM ashkhas WHERE fchcode = ?"), {storedCode()}).toString(),
            words::entryExpense());
  EXPECT_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {kPerson}), -250);
  EXPECT_EQ(scalar(QStringLiteral("SELECT sum(Bestankar_bdehkar) FROM sandoogh")), 0);
}

TEST_P(ExpenseEntryWindowTest, ClosingWithAnAmountOrLinesAsksToSaveOnEveryRoad) {
  ScriptedMessages messages;
  // Nothing typed: Escape closes the window at once.
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  pressKey(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExpenseEntryWindow::instance(), nullptr);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();

  // An amount typed: Escape, the cancel button, the frame's close button and
  // the action of a new document each ask; Cancel goes back to the work.
  w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  typeHeader(kExpenseType, QStringLiteral("500"), QStringLiteral("قبض آب"));
  QMdiSubWindow* frame = host->mdiArea()->subWindowList().first();
  const std::function<void()> roads[] = {
      [] { pressKey(Qt::Key_Escape); },
      [w] { QTest::mouseClick(w->btncan, Qt::LeftButton); },
      [frame] { frame->close(); },
      [this] { host->action(QStringLiteral("actnewIncome"))->trigger(); },
  };
  int asked = 0;
  for (const auto& close : roads) {
    messages.expect(exptext::saveExpenseOnClose(), MR_CANCEL);
    close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (ExpenseEntryWindow::instance() != w) break;  // closed without the question
    // Enter gives the safe answer: back to the work, nothing saved.
    EXPECT_EQ(messages.lastDefaultButton(), MB_CANCEL);
    ++asked;
  }
  ASSERT_EQ(asked, 4);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);

  // Yes saves: the unsettled amount is refused and the window stays; with
  // its cash line it saves and closes.
  focusOn(w->edtsharh);
  messages.expect(exptext::saveExpenseOnClose(), MR_YES);
  pressKey(Qt::Key_Escape);
  EXPECT_TRUE(messages.wasShown(exptext::wholeMustBeSettled()));
  ASSERT_EQ(ExpenseEntryWindow::instance(), w);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbkt);
  typeText(QStringLiteral("ن"));
  messages.expectInput(exptext::cashPrompt(), QStringLiteral("500"));
  pressKey(Qt::Key_Return);
  messages.expect(exptext::saveExpenseOnClose(), MR_YES);
  pressKey(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExpenseEntryWindow::instance(), nullptr);
  ASSERT_EQ(expenseRows(), 1);
  const qint64 code = storedCode();

  // No drops an income typed.
  w = openNew("actnewIncome");
  ASSERT_NE(w, nullptr);
  typeHeader(kExpenseType, QStringLiteral("700"), QString());
  messages.expect(exptext::saveIncomeOnClose(), MR_NO);
  pressKey(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ExpenseEntryWindow::instance(), nullptr);
  EXPECT_EQ(expenseRows(), 1);

  // A stored document closes at once unchanged, and asks once edited.
  messages.clear();
  onNextModal([](QWidget* modal) {
    auto* e = qobject_cast<ExpenseEntryWindow*>(modal);
    ASSERT_NE(e, nullptr);
    focusOn(e->edtsharh);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_FALSE(openStoredExpense(db(), code, ExpenseOpener::List, host.get()));
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
  onNextModal([&](QWidget* modal) {
    auto* e = qobject_cast<ExpenseEntryWindow*>(modal);
    ASSERT_NE(e, nullptr);
    focusOn(e->edtsharh);
    typeText(QStringLiteral(" و فاضلاب"));
    messages.expect(exptext::saveChangeOnClose(), MR_NO);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_FALSE(openStoredExpense(db(), code, ExpenseOpener::List, host.get()));
  EXPECT_TRUE(messages.wasShown(exptext::saveChangeOnClose()));
  EXPECT_EQ(storedCode(), code);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM hazineh")).toString(), QStringLiteral("قبض آب"));
}

// A new type's name typed, then a click on the amount and its digits typed
// at once, as a cashier does: no question comes between the click and the
// digits, which all reach the amount; the name's question comes at the save,
// where Yes makes the type and the amount is saved with it. The real message
// boxes take the keyboard while they are up, as they do for the user.
// A new type's name left with Enter, its question answered Yes, and the
// amount's digits typed at once: the keys that were still on their way to the
// question as it closed reach the amount with the rest.
TEST_P(ExpenseEntryWindowTest, DigitsTypedAsTheNewTypeQuestionClosesReachTheAmount) {
  DialogMessageHandler dialogs;
  MessageHandler* previous = messageHandler();
  setMessageHandler(&dialogs);
  const auto restore = qScopeGuard([previous] { setMessageHandler(previous); });
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  typeText(QStringLiteral("اجاره مغازه"));
  bool asked = false;
  onNextModal([&](QWidget* modal) {
    auto* box = qobject_cast<MessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    asked = true;
    // Yes, the answer Enter gives, and the digits typed at once: the window
    // system has sent them to the question, which still had the keyboard.
    typeQueued(QStringLiteral("400"));
    pressKey(Qt::Key_Return);
  });
  pressKey(Qt::Key_Return);
  ASSERT_TRUE(asked);
  // The window system gives the keyboard back to the main window.
  ASSERT_TRUE(activate(host.get()));
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtmablagh);
  TRY_EXPECT_EQ(w->edtmablagh->text(), QStringLiteral("400"));
  typeText(QStringLiteral("000"));
  EXPECT_EQ(w->edtmablagh->value(), 400000.0);
  setMessageHandler(previous);
  ScriptedMessages messages;
  messages.expect(exptext::saveExpenseOnClose(), MR_NO);
  w->close();
}

TEST_P(ExpenseEntryWindowTest, DigitsTypedAfterANewTypeNameReachTheAmountAndAreSaved) {
  DialogMessageHandler dialogs;
  MessageHandler* previous = messageHandler();
  setMessageHandler(&dialogs);
  const auto restore = qScopeGuard([previous] { setMessageHandler(previous); });
  const QString newType = QStringLiteral("تعمیرات");
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  typeText(newType);

  // The digits go wherever the keyboard is when they are typed: a question
  // that came up meanwhile takes them.
  bool digitsTyped = false;
  const auto typeDigits = [&] {
    if (digitsTyped) return;
    digitsTyped = true;
    typeText(QStringLiteral("2500"));
  };
  QStringList asked;
  ModalWatcher watcher([&](QWidget* modal) {
    auto* box = qobject_cast<MessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    asked << box->Lblmess->text();
    typeDigits();
    if (box->Lblmess->text().contains(exptext::createItQuestion()))
      QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btnYes")), Qt::LeftButton);
  });
  QTest::mouseClick(w->edtmablagh, Qt::LeftButton, {}, w->edtmablagh->rect().center());
  typeDigits();
  TRY_ASSERT_EQ(w->edtmablagh->value(), 2500.0) << asked.join('\n').toStdString();
  EXPECT_TRUE(asked.isEmpty()) << asked.join('\n').toStdString();
  EXPECT_EQ(QApplication::focusWidget(), w->edtmablagh);

  // The quick cash button: the question about the name, Yes, and the save.
  QTest::mouseClick(w->NetBtnTasNaghd, Qt::LeftButton, {}, w->NetBtnTasNaghd->rect().center());
  TRY_ASSERT_EQ(expenseRows(), 1) << asked.join('\n').toStdString();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().contains(newType));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM hazineh")).toString(), newType);
  EXPECT_EQ(scalar(QStringLiteral("SELECT mablagh FROM hazineh")), 2500);
  EXPECT_EQ(scalar(QStringLiteral("SELECT naghd FROM hazineh")), 2500);
  EXPECT_EQ(int(scalar(QStringLiteral("SELECT count(*) FROM gooroh WHERE esm = ? AND kind = ?"),
                       {newType, words::groupExpense()})),
            1);
}

// A name that is no type, left by a click, is asked about at the save: No
// keeps the document unsaved with the cursor on the name; a code no type has
// is told there too.
TEST_P(ExpenseEntryWindowTest, ATypeLeftByAClickIsCheckedAtTheSave) {
  ScriptedMessages messages;  // any question not expected fails the test
  ExpenseEntryWindow* w = openNew("actnewexpense");
  ASSERT_NE(w, nullptr);
  typeText(QStringLiteral("تعمیرات"));
  QTest::mouseClick(w->edtmablagh, Qt::LeftButton, {}, w->edtmablagh->rect().center());
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtmablagh);
  typeText(QStringLiteral("400"));
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
  messages.expect(exptext::createItQuestion(), MR_NO);
  QTest::mouseClick(w->NetBtnTasNaghd, Qt::LeftButton, {}, w->NetBtnTasNaghd->rect().center());
  EXPECT_TRUE(messages.wasShown(exptext::typeNameMissingLead() + QStringLiteral("\"تعمیرات\"")));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->cmbname);
  EXPECT_EQ(expenseRows(), 0);
  EXPECT_EQ(w->edtmablagh->value(), 400);

  // A code no type has, left by a click: told at the save, nothing saved.
  w->cmbname->lineEdit()->selectAll();
  typeText(QStringLiteral("999"));
  QTest::mouseClick(w->edtsharh, Qt::LeftButton, {}, w->edtsharh->rect().center());
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtsharh);
  messages.clear();
  QTest::mouseClick(w->NetBtnTasNaghd, Qt::LeftButton, {}, w->NetBtnTasNaghd->rect().center());
  EXPECT_TRUE(messages.wasShown(exptext::typeCodeMissingLead() + QStringLiteral("999")));
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->cmbname);
  EXPECT_EQ(expenseRows(), 0);

  // A code of a type, left by a click, names it without a word.
  const qint64 code = db().scalar(QStringLiteral("SELECT code FROM gooroh WHERE esm = ?"), {kExpenseType}).toLongLong();
  w->cmbname->lineEdit()->selectAll();
  typeText(QString::number(code));
  messages.clear();
  QTest::mouseClick(w->edtsharh, Qt::LeftButton, {}, w->edtsharh->rect().center());
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtsharh);
  EXPECT_EQ(w->cmbname->currentText(), kExpenseType);
  QTest::mouseClick(w->NetBtnTasNaghd, Qt::LeftButton, {}, w->NetBtnTasNaghd->rect().center());
  TRY_ASSERT_EQ(expenseRows(), 1);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.last().toStdString();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT kind FROM hazineh")).toString(), kExpenseType);
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseEntryWindowTest, ::testing::Values(Engine::SQLite), engineParamName);

}  // namespace
