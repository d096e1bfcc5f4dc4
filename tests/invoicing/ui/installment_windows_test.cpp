// Installments as the user meets them: the settlement's installment panel
// with its interest row, spread and save; the interest calculator; the
// installment book opened from the main window's actions, its state change
// and its quick settle in cash, refused for a row settled meanwhile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "books/cash_box.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/window_registry.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "invoicing/installments.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/save_fixture.h"
#include "invoicing/ui/installment_book_window.h"
#include "invoicing/ui/interest_calculator_dialog.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "invoicing/ui/settlement_window.h"
#include "persons/statement_windows.h"
#include "persons/ui/account_entry_dialog.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

QWidget* focusedWidget() { return QApplication::focusWidget(); }
// Enter on the focus widget, then what it brought about.
void enterKey() {
  pressKey(Qt::Key_Return);
  QApplication::processEvents();
}
// Replaces the text of the focused edit as the user does: all selected, then typed.
void retype(const QString& text) {
  pressKey(Qt::Key_A, Qt::ControlModifier);
  typeText(text);
}

class InstallmentWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = startupSettings();
    startupSettings().useInstallments = true;
    books.addPerson(12, QStringLiteral("علی"));
    ArticleSpec tv{QStringLiteral("تلویزیون")};
    tv.stock = 10;
    tvCode = books.addArticle(tv);
  }
  void TearDown() override { startupSettings() = saved_; }
  void addInterestArticle() {
    ArticleSpec spec{insttext::interestArticle()};
    spec.group = insttext::interestGroup();
    books.addArticle(spec);
  }
  SettlementRequest saleToAli(double quantity, double price, double discount = 0) {
    SettlementRequest r = save::request(InvoiceKind::Sale, QStringLiteral("علی"), QStringLiteral("12"),
                                        {save::row(books, tvCode, quantity, price, 0, discount)});
    r.firstInstallmentDate = QStringLiteral("1402/06/10");
    r.choices.printAfterSave = false;
    return r;
  }
  // The panel shown, its total in focus.
  void openPanel(SettlementWindow& w) {
    ASSERT_TRUE(showActive(&w));
    ASSERT_TRUE(w.btnghest->isEnabled());
    QTest::mouseClick(w.btnghest, Qt::LeftButton);
    TRY_ASSERT_TRUE(w.pnlghest->isVisible());
    TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(w.edtghest));
  }
  // Months, period and rate typed along the panel's Enter chain.
  void typeTerm(const QString& months, const QString& period, const QString& rate) {
    enterKey();
    retype(months);
    enterKey();
    retype(period);
    enterKey();
    retype(rate);
  }
  int count(const QString& sql) { return books.count(sql); }

  TempDataFolder folder;
  InvoiceBooks books{Engine::SQLite};
  qint64 tvCode = 0;

 private:
  StartupSettings saved_;
};

TEST_F(InstallmentWindowsTest, InterestRowScheduleAndSave) {
  addInterestArticle();
  ScriptedMessages msgs;
  SettlementWindow w(books.db(), saleToAli(1, 1000000));
  openPanel(w);
  EXPECT_FALSE(w.ListView1->isVisible());
  EXPECT_FALSE(w.cmbkt->isVisible());
  EXPECT_TRUE(w.chkAddRowGhest->isChecked());
  EXPECT_TRUE(w.chkPakhsh->isVisible());  // a sale may spread the interest
  EXPECT_EQ(w.edtghest->text(), QStringLiteral("1,000,000"));
  typeTerm(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("2.5"));
  for (int twice = 0; twice < 2; ++twice) {
    if (twice == 0) {
      // Along the panel's Enter chain to its confirm button, and Enter on it.
      for (int i = 0; i < 4 && focusedWidget() != w.btnokghest; ++i) enterKey();
      TRY_ASSERT_EQ(focusedWidget(), static_cast<QWidget*>(w.btnokghest));
      enterKey();
    } else {
      QTest::mouseClick(w.btnokghest, Qt::LeftButton);
    }
    // One interest row of 300,000, however often confirmed.
    ASSERT_EQ(w.request().rows.size(), 2u) << twice;
    EXPECT_EQ(w.request().rows.back().name, insttext::interestArticle());
    EXPECT_DOUBLE_EQ(w.request().rows.back().amount, 300000);
    EXPECT_EQ(w.edtmkol->text(), QStringLiteral("1,300,000"));
    EXPECT_EQ(w.edtmremain->text(), QStringLiteral("1,300,000"));
    EXPECT_EQ(w.edtghest->text(), QStringLiteral("1,300,000"));
    ASSERT_EQ(w.schedule().size(), 12);
    EXPECT_DOUBLE_EQ(w.schedule().first().amount, 108000);
    EXPECT_DOUBLE_EQ(w.schedule().last().amount, 112000);
    EXPECT_EQ(w.gridGhest->model()->index(0, 0).data().toString(), QStringLiteral("1402/06/10"));
    EXPECT_EQ(w.gridGhest->model()->index(11, 1).data().toString(), QStringLiteral("112,000"));
  }
  QTest::mouseClick(w.btnSabtghest, Qt::LeftButton);
  ASSERT_TRUE(w.saved()) << msgs.last().toStdString();
  EXPECT_EQ(count("SELECT count(*) FROM faktor01 WHERE ghymatkolyfkh=1300000 AND mondehfkh=1300000"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE ghymat_2=300000 AND tedad=1"), 1);
  EXPECT_EQ(books.count("SELECT count(*) FROM tghest WHERE state=0 AND shid=12 AND nov=?", {words::installmentReceive()}), 12);
  EXPECT_DOUBLE_EQ(books.number("SELECT sum(mablagh) FROM tghest"), 1300000);
  EXPECT_DOUBLE_EQ(books.number("SELECT mondeh FROM mashkhas WHERE code=12"), 1300000);
  // The inputs are remembered for the next settlement.
  EXPECT_DOUBLE_EQ(startupSettings().installmentMonths, 12);
  EXPECT_DOUBLE_EQ(startupSettings().installmentInterest, 2.5);
}

TEST_F(InstallmentWindowsTest, RefusalsBeforeASchedule) {
  ScriptedMessages msgs;
  {
    // Without the interest article nothing is built.
    SettlementWindow w(books.db(), saleToAli(1, 1000000));
    openPanel(w);
    typeTerm(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("2.5"));
    QTest::mouseClick(w.btnokghest, Qt::LeftButton);
    EXPECT_TRUE(msgs.wasShown(insttext::noInterestArticle()));
    EXPECT_TRUE(w.schedule().isEmpty());
    EXPECT_EQ(w.request().rows.size(), 1u);
    // No months, no period.
    focusOn(w.edttedadmah);
    retype(QStringLiteral("0"));
    QTest::mouseClick(w.btnokghest, Qt::LeftButton);
    EXPECT_EQ(msgs.last(), insttext::noMonths());
    // A rate out of range is asked about; No takes the focus back to it.
    focusOn(w.edtbahreh);
    retype(QStringLiteral("120"));
    msgs.expect(insttext::rateOutOfRange(), MR_NO);
    pressKey(Qt::Key_Tab);
    TRY_EXPECT_TRUE(msgs.wasShown(insttext::rateOutOfRange()));
    TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(w.edtbahreh));
    w.done(QDialog::Rejected);
  }
  {
    // A name that is no defined person cannot pay in installments.
    SettlementRequest r = saleToAli(1, 1000);
    r.personDefined = false;
    r.personCode = QStringLiteral("0");
    SettlementWindow w(books.db(), r);
    ASSERT_TRUE(showActive(&w));
    QTest::mouseClick(w.btnghest, Qt::LeftButton);
    EXPECT_EQ(msgs.last(), insttext::unknownPerson());
    EXPECT_FALSE(w.pnlghest->isVisible());
    w.done(QDialog::Rejected);
  }
  // With installment sales off the button stays disabled.
  startupSettings().useInstallments = false;
  SettlementWindow off(books.db(), saleToAli(1, 1000));
  EXPECT_FALSE(off.btnghest->isEnabled());
}

// Months and periods past the schedule's bounds, typed into the panel's
// boxes, are refused in Persian at their box before the interest touches the
// invoice; a million months is no English conversion error, a thousandth of
// a month no thousands of rows on one day, a due date past 1499 no schedule.
TEST_F(InstallmentWindowsTest, ScheduleLimitsRefusedAtTheirBoxesInPersian) {
  addInterestArticle();
  ScriptedMessages msgs;
  struct LimitCase {
    const char* name;
    QString first, months, period;
    QString text;
    bool atPeriod;
  };
  const LimitCase cases[] = {
      {"a million months", QStringLiteral("1402/06/10"), QStringLiteral("1000000"), QStringLiteral("1"),
       insttext::monthsOutOfBounds(), false},
      {"a thousand months every thousandth", QStringLiteral("1402/06/10"), QStringLiteral("1000"),
       QStringLiteral("0.001"), insttext::monthsOutOfBounds(), false},
      {"a year every thousandth", QStringLiteral("1402/06/10"), QStringLiteral("12"), QStringLiteral("0.001"),
       insttext::periodOutOfBounds(), true},
      {"due dates past 1499", QStringLiteral("1499/06/10"), QStringLiteral("12"), QStringLiteral("1"),
       insttext::duesPastTheCalendar(), false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    msgs.clear();
    SettlementRequest r = saleToAli(1, 1000000);
    r.firstInstallmentDate = c.first;
    SettlementWindow w(books.db(), r);
    openPanel(w);
    typeTerm(c.months, c.period, QStringLiteral("2.5"));
    for (int i = 0; i < 4 && focusedWidget() != w.btnokghest; ++i) enterKey();
    TRY_ASSERT_EQ(focusedWidget(), static_cast<QWidget*>(w.btnokghest));
    enterKey();
    EXPECT_EQ(msgs.shown(), QStringList{c.text});
    TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(c.atPeriod ? w.edtperiod : w.edttedadmah));
    EXPECT_TRUE(w.schedule().isEmpty());
    // Nothing built: no interest row, the totals as they were.
    EXPECT_EQ(w.request().rows.size(), 1u);
    EXPECT_EQ(w.edtmkol->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(w.edtghest->text(), QStringLiteral("1,000,000"));
    for (const QString& shown : msgs.shown())
      EXPECT_FALSE(shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << shown.toStdString();
    w.done(QDialog::Rejected);
  }
}

TEST_F(InstallmentWindowsTest, InterestSpreadOnceOverTheRows) {
  ScriptedMessages msgs;
  SettlementRequest r = saleToAli(2, 100, 20);
  r.rowDiscountByAmount = false;  // discounts typed as percents
  SettlementWindow w(books.db(), r);
  openPanel(w);
  typeTerm(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("10"));
  w.chkPakhsh->click();
  EXPECT_FALSE(w.chkAddRowGhest->isChecked());  // the two ways exclude each other
  for (int twice = 0; twice < 2; ++twice) {
    QTest::mouseClick(w.btnokghest, Qt::LeftButton);
    ASSERT_EQ(w.request().rows.size(), 1u);
    const InvoiceLine& row = w.request().rows.front();
    EXPECT_DOUBLE_EQ(row.price, 110) << twice;
    EXPECT_DOUBLE_EQ(row.discount, 22) << twice;
    EXPECT_DOUBLE_EQ(row.amount, 198) << twice;
    EXPECT_EQ(w.edtmkol->text(), QStringLiteral("198"));
    EXPECT_EQ(w.edtghest->text(), QStringLiteral("198"));
    ASSERT_EQ(w.schedule().size(), 1);
  }
  QTest::mouseClick(w.btnSabtghest, Qt::LeftButton);
  ASSERT_TRUE(w.saved()) << msgs.last().toStdString();
  EXPECT_EQ(count("SELECT count(*) FROM faktorl WHERE ghymat_2=110 AND rowDiscount=22 AND tedad=2"), 1);

  // A changed invoice cannot spread the interest.
  SettlementRequest change = saleToAli(2, 100, 20);
  change.newInvoice = false;
  change.choices.fakCode = QString::number(w.savedInvoice()->fakcode);
  SettlementWindow again(books.db(), change);
  EXPECT_FALSE(again.chkPakhsh->isEnabled());
  EXPECT_FALSE(again.chkPakhsh->isChecked());
}

TEST_F(InstallmentWindowsTest, CalculatorFiguresAsTyped) {
  ScriptedMessages msgs;
  SettlementWindow w(books.db(), saleToAli(1, 1000000));
  openPanel(w);
  bool seen = false;
  onNextModal([&](QWidget* modal) {
    auto* c = qobject_cast<InterestCalculatorDialog*>(modal);
    ASSERT_NE(c, nullptr);
    seen = true;
    EXPECT_EQ(c->edtnaghdi->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(c->edtpish->text(), QStringLiteral("0"));
    EXPECT_FALSE(c->btnsave->isVisible());  // only figures are shown
    TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(c->edtnaghdi));
    enterKey();
    retype(QStringLiteral("10"));
    enterKey();
    retype(QStringLiteral("2.5"));
    EXPECT_EQ(c->edtmablaghbahredmahaneh->text(), QStringLiteral("25,000"));
    EXPECT_EQ(c->edtmahaneh->text(), QStringLiteral("125,000"));
    EXPECT_EQ(c->edtmodatdar->text(), QStringLiteral("1,250,000"));
    enterKey();
    TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(c->edtpish));
    retype(QStringLiteral("200000"));
    EXPECT_EQ(c->edtmahaneh->text(), QStringLiteral("100,000"));
    EXPECT_EQ(c->edtmodatdar->text(), QStringLiteral("1,200,000"));
    // Months 0: no installment, the cash price.
    focusOn(c->edttedadmah);
    retype(QStringLiteral("0"));
    EXPECT_EQ(c->edtmahaneh->text(), QStringLiteral("0"));
    EXPECT_EQ(c->edtmodatdar->text(), QStringLiteral("1,000,000"));
    // Leaving a rate of 0 asks; No comes back to it.
    focusOn(c->edtbahreh);
    retype(QStringLiteral("0"));
    msgs.expect(insttext::rateOutOfRange(), MR_NO);
    enterKey();
    TRY_EXPECT_TRUE(msgs.wasShown(insttext::rateOutOfRange()));
    TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(c->edtbahreh));
    c->btncancel->click();
  });
  QTest::mouseClick(w.btnghesti, Qt::LeftButton);
  EXPECT_TRUE(seen);
  // Nothing is taken back from it.
  EXPECT_EQ(w.edtmkol->text(), QStringLiteral("1,000,000"));
  w.done(QDialog::Rejected);
}

// ---------------------------------------------------------------- the book

class InstallmentBookWindowTest : public InstallmentWindowsTest {
 protected:
  void SetUp() override {
    InstallmentWindowsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db()));
    books.addPerson(20, QStringLiteral("رضا"));
    Session::instance().setWorkingDate(QStringLiteral("1402/05/10"));
    today = todayShamsi();
    TestTransaction tx(books.db());
    insertInstallment(books.db(), 1, 12, shamsiMinusDays(today, 10), 500, QStringLiteral("False"),
                      words::installmentReceive());
    insertInstallment(books.db(), 2, 20, today, 300, QStringLiteral("False"), words::installmentPay());
    insertInstallment(books.db(), 1, 12, shamsiPlusDays(today, 20), 500, QStringLiteral("False"),
                      words::installmentReceive());
    insertInstallment(books.db(), 1, 12, shamsiMinusDays(today, 40), 500, QStringLiteral("True"),
                      words::installmentReceive());
    tx.commit();
  }
  void TearDown() override {
    Session::instance().clearWorkingDate();
    host.reset();
    WindowRegistry::provide(kInstallmentBookWindow, nullptr);
    InstallmentWindowsTest::TearDown();
  }
  InstallmentBookWindow* openBook(const char* action) {
    host->action(QLatin1String(action))->trigger();
    InstallmentBookWindow* book = InstallmentBookWindow::instance();
    EXPECT_NE(book, nullptr);
    return book;
  }
  // The quick settle's menu dropped down under its button, its cash item
  // chosen with the keys.
  void quickSettleInCash(InstallmentBookWindow* book) {
    onNextModal([](QWidget* popup) {
      auto* menu = qobject_cast<QMenu*>(popup);
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->text() == drawnCaption(insttext::quickCash()).text) menu->setActiveAction(a);
      pressKey(Qt::Key_Return);
    });
    QTest::mouseClick(book->btnquick, Qt::LeftButton);
    QApplication::processEvents();
  }
  // Of the two unpaid rows, the received installment, chosen.
  InstallmentBookRow chooseReceivedRow(InstallmentBookWindow* book) {
    EXPECT_EQ(book->model()->rowCount(), 2);
    const int received = book->model()->row(0).received() ? 0 : 1;
    book->selectRows({received});
    return book->model()->row(received);
  }
  // `act` on the cash dialog the quick settle's menu opens.
  void onCashDialog(const std::function<void(AccountEntryDialog*)>& act) {
    onNextModalWhen([](QWidget* modal) { return qobject_cast<AccountEntryDialog*>(modal) != nullptr; },
                    [act](QWidget* modal) { act(qobject_cast<AccountEntryDialog*>(modal)); });
  }
  std::unique_ptr<TestHost> host;
  QString today;
};

TEST_F(InstallmentBookWindowTest, ActionsListEveryOrTheUnpaidInstallments) {
  InstallmentBookWindow* book = openBook("actLstGhest");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->model()->rowCount(), 4);
  EXPECT_EQ(book->edtreceived->text(), QStringLiteral("1,500"));
  EXPECT_EQ(book->edtpaid->text(), QStringLiteral("300"));
  EXPECT_EQ(book->edtremain->text(), QStringLiteral("1,200"));
  book = openBook("actUnpaidGhests");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->model()->rowCount(), 2);  // open and due by today
  EXPECT_TRUE(book->chkstarikh->isChecked());
  EXPECT_FALSE(book->chksettled->isChecked());
  EXPECT_EQ(book->edtremain->text(), QStringLiteral("200"));
  // Paid more than received: the remainder in red.
  ASSERT_TRUE(activate(book->window()));
  book->showSortPanel(true);
  TRY_EXPECT_EQ(focusedWidget(), static_cast<QWidget*>(book->chkstarikh));
  book->chkreceived->setChecked(false);
  QTest::mouseClick(book->btnok, Qt::LeftButton);
  EXPECT_FALSE(book->pnlsort->isVisible());
  EXPECT_EQ(book->edtremain->text(), QStringLiteral("-300"));
  EXPECT_EQ(book->edtremain->palette().color(QPalette::Text), QColor(Qt::red));
  // With installment sales off the actions open nothing.
  book->close();
  TRY_EXPECT_EQ(InstallmentBookWindow::instance(), nullptr);
  startupSettings().useInstallments = false;
  ScriptedMessages hint;
  host->action(QStringLiteral("actLstGhest"))->trigger();
  EXPECT_EQ(InstallmentBookWindow::instance(), nullptr);
  EXPECT_EQ(hint.last(), insttext::installmentsOffHint());
}

TEST_F(InstallmentBookWindowTest, StateOfTheSelectedRowsChanges) {
  ScriptedMessages msgs;
  InstallmentBookWindow* book = openBook("actLstGhest");
  ASSERT_NE(book, nullptr);
  book->view()->clearSelection();
  QTest::mouseClick(book->btnstate, Qt::LeftButton);
  EXPECT_EQ(msgs.last(), insttext::selectRowsFirst());
  book->selectRows({1, 2});
  book->cmbstate->setCurrentIndex(0);
  QTest::mouseClick(book->btnstate, Qt::LeftButton);
  EXPECT_EQ(count("SELECT count(*) FROM tghest WHERE state <> 0"), 3);
  book->selectRows({0, 1, 2, 3});
  book->cmbstate->setCurrentIndex(1);
  QTest::mouseClick(book->btnstate, Qt::LeftButton);
  EXPECT_EQ(count("SELECT count(*) FROM tghest WHERE state = 0"), 4);
  book->close();
}

TEST_F(InstallmentBookWindowTest, QuickSettleInCashPostsTheReceiptAndMarksTheRow) {
  ScriptedMessages msgs;
  InstallmentBookWindow* book = openBook("actUnpaidGhests");
  ASSERT_NE(book, nullptr);
  const InstallmentBookRow row = chooseReceivedRow(book);
  bool seen = false;
  // After the quick settle's menu, the cash receipt.
  onCashDialog([&](AccountEntryDialog* d) {
    seen = true;
    EXPECT_EQ(d->Mablagh->text(), QStringLiteral("500"));
    EXPECT_EQ(d->Sharh->text(), insttext::installmentFor() + row.dueDate);
    EXPECT_EQ(d->nn->currentText(), words::received());
    EXPECT_FALSE(d->nn->isEnabled());
    focusOn(d->btnok);
    enterKey();
  });
  quickSettleInCash(book);
  ASSERT_TRUE(seen) << msgs.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_DOUBLE_EQ(readCashBalance(books.db()), 500);
  EXPECT_EQ(books.count("SELECT count(*) FROM ashkhas WHERE kind='n' AND esmcode=? AND mondehf=-500",
                        {QStringLiteral("علی")}),
            1);
  // The ledger row's description begins with the installment's, then its book.
  EXPECT_TRUE(books.db().scalar("SELECT sharh FROM ashkhas").toString().startsWith(insttext::installmentFor() + row.dueDate));
  EXPECT_DOUBLE_EQ(books.number("SELECT mondeh FROM mashkhas WHERE code=12"), -500);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), 2);
  EXPECT_EQ(books.count("SELECT state FROM tghest WHERE Id=?", {row.id}), 1);
  // Listed again: the settled row has left the unpaid list.
  TRY_EXPECT_EQ(book->model()->rowCount(), 1);

  // The other row settled by another computer after the list was read: the
  // quick settle reads it again and refuses before any dialog.
  books.fresh().openAnother()->exec(planted, QStringLiteral("UPDATE tghest SET state=1 WHERE state=0"));
  book->selectRows({0});
  quickSettleInCash(book);
  EXPECT_EQ(msgs.last(), insttext::alreadySettled());
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), 2);
  book->close();
}

// Another computer settles the installment while this one's cash dialog is
// open: OK is refused with the row settled meanwhile, no receipt is posted,
// and the dialog stays for the user to close.
TEST_F(InstallmentBookWindowTest, QuickSettleRefusedWhenSettledWhileTheDialogWasOpen) {
  ScriptedMessages msgs;
  InstallmentBookWindow* book = openBook("actUnpaidGhests");
  ASSERT_NE(book, nullptr);
  const InstallmentBookRow row = chooseReceivedRow(book);
  bool seen = false;
  onCashDialog([&](AccountEntryDialog* d) {
    seen = true;
    books.fresh().openAnother()->exec(planted, QStringLiteral("UPDATE tghest SET state=1 WHERE Id=?"), {row.id});
    focusOn(d->btnok);
    enterKey();
    TRY_EXPECT_TRUE(msgs.wasShown(insttext::alreadySettled()));
    EXPECT_TRUE(d->isVisible());
    d->btncan->click();
  });
  quickSettleInCash(book);
  ASSERT_TRUE(seen) << msgs.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_DOUBLE_EQ(readCashBalance(books.db()), 0);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), 0);
  TRY_EXPECT_EQ(book->model()->rowCount(), 1);
  book->close();
}

}  // namespace
