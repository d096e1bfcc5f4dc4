// The statement's two views, its sums, print and receipt, and its account
// review offscreen on a real database: the views' commands and a refresh that
// keeps the view and the row, the sum box following the selection, the print
// and the receipt read back from their PDF, the review's sums counted from the
// set days before today, and a full view whose select fails part-way.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/startup_settings.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/ui/wait_window.h"
#include "persons/person_texts.h"
#include "persons/statement_fixture.h"
#include "persons/statement_tools.h"
#include "persons/statement_view_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_window.h"
#include "printing/print_settings.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/whole_text.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Each test plants ledger rows or cheques in the database, opens the statement through the window
// registry on a host main window, drives its buttons and menus, and reads back the models, the
// edit boxes, the scripted messages or the text of a PDF. The fixture pins the clock, the working
// date and the printer state, which are shared by the whole process, and TearDown puts them back.
// A positive ledger amount is a debit and a negative one a credit, so the expected balances are
// plain sums of the planted rows.
const QString kToday = QStringLiteral("1403/02/10");

class StatementViewsTest : public StatementTest {
 protected:
  // The base fixture comes first, since the rest builds on its database. The clock and the working
  // date are both set to kToday, so sums counted from today do not depend on the day of the run.
  // The host takes main by reference and prefs as a bare pointer, so both must be open before it
  // is made.
  void SetUp() override {
    StatementTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    FiscalYearGuard::setClock([] { return kToday; }, [] { return QStringLiteral("10:20:30"); });
    setWorkingDate(kToday);
    overridePrinterInstalled(false);
    main = openAnother();
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    host = std::make_unique<TestHost>(*main, prefs.get());
    installPersons(*host);
    host->show();
  }
  // The reverse of SetUp: the host goes first because it still refers to main and prefs. The
  // printer override, personTotalsDays, the working date and the clock outlive the test object, so
  // a value left here would leak into the next test of the same process.
  void TearDown() override {
    closeHost(host);
    prefs.reset();
    main.reset();
    overridePrinterInstalled(std::nullopt);
    startupSettings().personTotalsDays = 0;
    setWorkingDate(QString());
    FiscalYearGuard::resetClock();
    StatementTest::TearDown();
  }
  StatementWindow* open() {
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that returns
    // a value. The callers therefore check the returned pointer themselves before they use it.
    EXPECT_TRUE(WindowRegistry::open(kPersonStatementWindow, book()));
    if (!host->mdiArea()->subWindowList().isEmpty())
      host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().last());
    return StatementWindow::instance();
  }
  // A cheque of the person written straight into the register's table.
  void cheque(const QString& kind, const QString& status, double amount, const QString& due,
              const QString& bankhesab = QString(), qint64 code = 0) {
    // The order must match the placeholders of the insert below. For a received cheque that was
    // spent, bankhesab carries the person it was passed on to; for the others here it stays empty.
    QVariantList values{person(), kind, status, amount, due, bankhesab};
    QString sql = QStringLiteral(
        "INSERT INTO checkk (esmcode, kind, status, mablaghch, tarikh, bankhesab, bank, shoomarehch) VALUES "
        "(?,?,?,?,?,?,'ملت','1')");
    if (code != 0) {
      sql = QStringLiteral(
          "INSERT INTO checkk (code, esmcode, kind, status, mablaghch, tarikh, bankhesab, bank, shoomarehch) VALUES "
          "(?,?,?,?,?,?,?,'ملت','1')");
      values.prepend(code);
    }
    db().exec(planted, sql, values);
  }
  // Members are destroyed in reverse order, so the folder is declared first and is removed last,
  // after the settings database inside it has been closed.
  QTemporaryDir dir;
  std::unique_ptr<Database> main;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

// Amounts of a million million show whole in the balance, credit and debit
// columns of both views, in the program's font as large as a shop sets it;
// a column the user made wider keeps its width.
TEST_P(StatementViewsTest, TheAmountColumnsShowTheWholeAmount) {
  // The balance runs down the rows: -1,000,000,000,000 after the first, then +2,000,000,000,000
  // brings it to 1,000,000,000,000. The minus sign makes the first balance the longest text of its
  // column.
  addRow(QStringLiteral("n"), -1'000'000'000'000, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("دریافت"));
  addRow(QStringLiteral("n"), 2'000'000'000'000, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("پرداخت"));
  // Set before the window opens, so the columns are sized with the large font from the start.
  const ApplicationFontSize large(12);
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->model()->rowCount(), 2);
  EXPECT_EQ(s->model()->cellText(0, kStmtBalance), QStringLiteral("-1,000,000,000,000"));
  EXPECT_EQ(s->model()->cellText(0, kStmtCredit), QStringLiteral("1,000,000,000,000"));
  EXPECT_EQ(s->model()->cellText(1, kStmtDebit), QStringLiteral("2,000,000,000,000"));
  auto wholeAccountShowsAll = [s] {
    for (int row = 0; row < 2; ++row)
      for (int column : {kStmtBalance, kStmtCredit, kStmtDebit})
        EXPECT_TRUE(showsWholeText(s->view(), row, column)) << "row " << row;
  };
  wholeAccountShowsAll();
  // A width well away from a default one, so that a refresh which sizes the columns again would
  // show. After defaultColumnWidths the test asks only that the amounts fit, not for a certain
  // width.
  s->view()->setColumnWidth(kStmtDebit, 400);
  s->btnrefresh->click();
  EXPECT_EQ(s->view()->columnWidth(kStmtDebit), 400);
  s->defaultColumnWidths();
  wholeAccountShowsAll();

  chooseFromMenu(s->btnriz, stmttext::fullViewItem());
  ASSERT_EQ(s->view()->model(), s->fullModel());
  // Two entries give three rows, because row 0 of the full view is its header. The entries start
  // at row 1, which is why the loop below runs from 1.
  ASSERT_EQ(s->fullModel()->rowCount(), 3);
  EXPECT_EQ(s->fullModel()->cellText(1, kFullBalance), QStringLiteral("-1,000,000,000,000"));
  for (int row = 1; row < 3; ++row)
    for (int column : {kFullBalance, kFullCredit, kFullDebit})
      EXPECT_TRUE(showsWholeText(s->view(), row, column)) << "row " << row;
}

// Goes from the whole account to the full view and back in one window, since the commands, the
// model, the layout direction and the selection must all change together each way.
TEST_P(StatementViewsTest, TheViewsSetTheCommandsAndARefreshKeepsTheViewAndTheRow) {
  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("اول"));
  addRow(QStringLiteral("n"), -30, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("دوم"));
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->currentView(), StatementWindow::WholeAccount);
  EXPECT_TRUE(s->N4->isChecked());

  chooseFromMenu(s->btnriz, stmttext::fullViewItem());
  EXPECT_EQ(s->currentView(), StatementWindow::FullView);
  EXPECT_EQ(s->view()->model(), s->fullModel());
  EXPECT_TRUE(s->N31->isChecked());
  EXPECT_FALSE(s->N4->isChecked());
  // Only the sum of the list commands stays.
  for (QPushButton* b : {s->btnsort, s->btndel, s->btnchange}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  EXPECT_TRUE(s->btnsum->isEnabled());
  EXPECT_EQ(s->view()->layoutDirection(), Qt::RightToLeft);
  ASSERT_EQ(s->fullModel()->rowCount(), 3);
  EXPECT_EQ(s->fullModel()->cellText(1, kFullDescription), QStringLiteral("اول"));
  // Debit 100 less credit 30 leaves 70, the same totals as in the whole account.
  EXPECT_EQ(s->edtmondeh->text(), "70");
  EXPECT_EQ(s->edtbes->text(), "30");
  EXPECT_EQ(s->edtbed->text(), "100");
  // The last row is chosen when a view is filled: header and two entries make index 2. Label3
  // shows the description of that row.
  EXPECT_EQ(s->selectedRows(), QList<int>{2});
  EXPECT_EQ(s->Label3->text(), QStringLiteral("دوم"));

  // A refresh runs the full view again and keeps the chosen row.
  s->selectRows({1});
  // Four rows are the header and three entries, and 70 + 5 gives 75. The selection must stay on
  // row 1 and not jump to the new last row, as it does on a first fill.
  addRow(QStringLiteral("n"), 5, QStringLiteral("1403/01/03-10:00:00"), QStringLiteral("سوم"));
  s->btnrefresh->click();
  EXPECT_EQ(s->currentView(), StatementWindow::FullView);
  EXPECT_EQ(s->fullModel()->rowCount(), 4);
  EXPECT_EQ(s->selectedRows(), QList<int>{1});
  EXPECT_EQ(s->edtmondeh->text(), "75");
  // Enter on a line opens nothing while the view is shown.
  focusOn(s->view());
  // In the whole account the same key opens the entry of the row for a change, so a modal window
  // here would mean that the view was not taken into account.
  pressKey(Qt::Key_Return);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  chooseFromMenu(s->btnriz, stmttext::wholeAccountItem());
  EXPECT_EQ(s->currentView(), StatementWindow::WholeAccount);
  EXPECT_EQ(s->view()->model(), s->model());
  for (QPushButton* b : {s->btnsort, s->btndel, s->btnchange, s->btnsum}) EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(s->model()->rowCount(), 3);
  EXPECT_EQ(s->view()->layoutDirection(), Qt::LeftToRight);
  // Index 2 is the last of three entries, as this view has no header row. The row chosen in the
  // full view is not carried over.
  EXPECT_EQ(s->selectedRows(), QList<int>{2});
}

TEST_P(StatementViewsTest, TheSumBoxAddsTheSelectedRowsOrAllOfThem) {
  addRow(QStringLiteral("n"), 1000, QStringLiteral("1403/01/01-10:00:00"));
  addRow(QStringLiteral("n"), -3000, QStringLiteral("1403/01/02-10:00:00"));
  addRow(QStringLiteral("n"), 500, QStringLiteral("1403/01/03-10:00:00"));
  ScriptedMessages msgs;
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  const QString rule = stmttext::sumRule();
  // Builds the whole expected box, so that a wrong order of lines or a missing side word fails
  // too. The lines are parted by a carriage return, not by a newline.
  auto text = [&](const QString& debit, const QString& credit, const QString& rest) {
    return debit + "بدهكار\r" + credit + "بستانكار\r" + rule + "\r" + rest;
  };
  // One selected row: the whole list.
  s->selectRows({1});
  // Row 1 alone would give 0 and 3,000. The expected debit of 1,500 is 1,000 + 500 from the other
  // two rows, which shows that a single selected row counts as no choice.
  s->btnsum->click();
  EXPECT_EQ(msgs.last(), text("1,500", "3,000", "1,500بستانكار"));
  s->selectRows({0, 2});
  s->btnsum->click();
  EXPECT_EQ(msgs.last(), text("1,500", "0", "1,500بدهكار"));
  addRow(QStringLiteral("n"), 2000, QStringLiteral("1403/01/04-10:00:00"));
  s->refresh();
  // Only the chosen rows count: 2,000 debit against 3,000 credit leaves 1,000 on the credit side.
  s->selectRows({1, 3});
  s->btnsum->click();
  EXPECT_EQ(msgs.last(), text("2,000", "3,000", "1,000بستانكار"));
  // Equal sides: no side word.
  s->selectRows({0, 1, 3});
  // 1,000 + 2,000 debit equals the 3,000 credit, so the rest is a bare 0.
  s->btnsum->click();
  EXPECT_EQ(msgs.last(), text("3,000", "3,000", "0"));
  // The full view sums its debit and credit columns; its header adds nothing.
  chooseFromMenu(s->btnriz, stmttext::fullViewItem());
  // No rows are chosen here after the switch, so every line counts: 1,000 + 500 + 2,000 = 3,500
  // debit, less 3,000 credit, leaves 500 on the debit side.
  s->btnsum->click();
  EXPECT_EQ(msgs.last(), text("3,500", "3,000", "500بدهكار"));
  EXPECT_EQ(sideWordOf(DebitCredit{700, 700}), QString());
}

TEST_P(StatementViewsTest, PrintAndReceiptCarryTheBalanceWithItsSide) {
  addRow(QStringLiteral("n"), -6000, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("دریافت نقد"));
  addRow(QStringLiteral("c"), 1000, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("پرداخت چك"));
  // The zero amount leaves the balance at -6,000 + 1,000 = -5,000; the row is there for its kind,
  // which the receipt refuses further down.
  addRow(QStringLiteral("b"), 0, QStringLiteral("1403/01/03-10:00:00"), QStringLiteral("بن"));
  ScriptedMessages msgs;
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  const QString prefix = currentPrintSettings().namePrefixText();

  // Opening the statement selects its last row, so the selection has to be cleared to reach the
  // message.
  s->view()->clearSelection();
  s->btnprint->click();
  EXPECT_EQ(msgs.last(), stmttext::noRowSelected());

  // Every row, with the balance of 5,000 on the credit side in the footer.
  EXPECT_EQ(statementPrintFooter(s->edtbed->text(), s->edtbes->text(), s->model()->balance()),
            QStringLiteral("بدهكار:1,000     بستانكار:6,000     مانده:5,000بستانكار"));
  s->selectRows({0});
  // One row of three is selected, so the print asks whether to take them all. The answer yes is
  // proved by the cheque line in the PDF, which belongs to a row that was not selected.
  msgs.expect(QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"), MR_YES);
  const QString file = previewedPdfFile([&] { s->btnprint->click(); }, QStringLiteral("statement.pdf"));
  ASSERT_FALSE(file.isEmpty());
  QString printed = pdfText(file);
  for (const QString& part : {QStringLiteral("لیست حساب"), person(), QStringLiteral("5,000"),
                              QStringLiteral("بستانكار"), QStringLiteral("دریافت نقد"), QStringLiteral("پرداخت چك")})
    EXPECT_TRUE(printed.contains(part)) << part.toStdString() << "\n" << printed.toStdString();
  // The print reads from the right as the window does: pdftotext's layout,
  // left to right as on the paper, has the balance first and the row number last.
  {
    // The same file is read a second time with its layout kept, so it is removed only after this
    // block. NFKC turns the presentation forms of Arabic letters into plain letters, so that the
    // captions can be found in the text.
    const QString layout = pdfLayoutText(file);
    QString captions;
    for (const QString& line : layout.split(QLatin1Char('\n')))
      if (line.contains(persontext::colNumber().normalized(QString::NormalizationForm_KC))) captions = line;
    ASSERT_FALSE(captions.isEmpty()) << layout.toStdString();
    // Each caption must stand further right than the one before. One that is missing gives -1,
    // which is never greater than last, so it fails as well.
    qsizetype last = -1;
    for (const QString& c : {persontext::colBalance(), persontext::colCredit(), persontext::colDebit(),
                             persontext::colDescription(), persontext::colDate(), persontext::colNumber()}) {
      const qsizetype at = captions.indexOf(c.normalized(QString::NormalizationForm_KC));
      EXPECT_GT(at, last) << c.toStdString() << "\n" << layout.toStdString();
      last = at;
    }
  }
  QFile::remove(file);

  // The receipt: cash and cheque rows only, in the whole account only.
  s->selectRows({0, 1, 2});
  s->btnPrnResid->click();
  EXPECT_EQ(msgs.last(), stmttext::receiptOnlyCashAndCheques());
  s->selectRows({0, 1});
  EXPECT_EQ(receiptContents({s->model()->row(0), s->model()->row(1)}), QStringLiteral("چک و نقد"));
  EXPECT_EQ(receiptTitle(QStringLiteral("چک و نقد"), person()), QStringLiteral("رسید چک و نقد - ") + person());
  // The footer takes the balance of the whole account, not the sum of the rows on the receipt.
  EXPECT_EQ(receiptFooter(s->model()->balance()), QStringLiteral("امضاء         مانده کل: 5,000بستانكار"));
  printed = previewedPdfText([&] { s->btnPrnResid->click(); }, QStringLiteral("receipt.pdf"));
  for (const QString& part : {QStringLiteral("رسید"), QStringLiteral("امضاء"), QStringLiteral("مانده کل"),
                              QStringLiteral("5,000"), QStringLiteral("دریافت نقد")})
    EXPECT_TRUE(printed.contains(part)) << part.toStdString() << "\n" << printed.toStdString();
  // The receipt must not come out under the title of the account list.
  EXPECT_FALSE(printed.contains(QStringLiteral("لیست حساب")));

  chooseFromMenu(s->btnriz, stmttext::fullViewItem());
  s->btnPrnResid->click();
  EXPECT_EQ(msgs.last(), stmttext::receiptOnlyWholeAccount());
  // The full view prints under its own title.
  EXPECT_EQ(statementPrintTitle(true, prefix, person()), QStringLiteral("ریز حساب ") + prefix + " " + person());
}

TEST_P(StatementViewsTest, TheAccountReviewCountsFromTheSetDaysBeforeToday) {
  startupSettings().personTotalsDays = 10;
  const QString from = shamsiMinusDays(kToday, 10);
  // The cheques below are dated by hand around this day, so the test stops if the calendar gives
  // another one. The first month has 31 days, so ten days before 02/10 is 01/31.
  ASSERT_EQ(from, QStringLiteral("1403/01/31"));
  // Received: open, deposited, and one passed on to the same person; one
  // due before the date does not count.
  cheque(words::received(), words::chequeNotPassed(), 1000, kToday);
  // Due on the very first day of the range, which still counts; the 5,000 due one day earlier does
  // not.
  cheque(words::received(), words::chequeDeposited(), 200, from);
  // Counts on both sides: among the received cheques, and among the paid ones because it was
  // handed to this person.
  cheque(words::received(), words::chequeSpent(), 300, QStringLiteral("1403/03/01"), person());
  cheque(words::received(), words::chequeNotPassed(), 5000, QStringLiteral("1403/01/30"));
  // Paid and still open.
  cheque(words::paid(), words::chequeNotPassed(), 400, QStringLiteral("1403/02/20"));
  // Already passed, so it is left out of the paid sum although its date lies in the range.
  cheque(words::paid(), words::chequePassed(), 7000, QStringLiteral("1403/02/20"));
  ScriptedMessages msgs;
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);

  // The captions get the date once, however often the menu opens.
  for (int i = 0; i < 2; ++i) {
    // The click returns while the menu is still open, so the menu can be checked and must be
    // closed before the next round. The second round would show a date that is added to the
    // captions again.
    s->btnbarhesab->click();
    EXPECT_EQ(QApplication::activePopupWidget(), s->mnubarhesab);
    s->mnubarhesab->close();
  }
  const QString tail = from + stmttext::reviewFromTail();
  EXPECT_EQ(s->reviewItems[0]->text().toStdString(),
            drawnCaption(stmttext::reviewReceivedSum() + tail).text.toStdString());
  EXPECT_EQ(s->reviewItems[6]->text().toStdString(), drawnCaption(stmttext::reviewAllList() + tail).text.toStdString());

  s->reviewItems[0]->trigger();
  // 1,000 + 200 + 300 = 1,500.
  EXPECT_EQ(msgs.last(), QStringLiteral("1,500ریال"));
  // Paid 400 and the 300 passed on to the person.
  s->reviewItems[1]->trigger();
  EXPECT_EQ(msgs.last(), QStringLiteral("700ریال"));
  s->reviewItems[2]->trigger();
  // The two sums and their difference: 1,500 - 700 = 800, left on the received side.
  EXPECT_EQ(msgs.last(), QStringLiteral("1,500ریال اسناد دریافتی\r700ریال اسناد پرداختی\r") + stmttext::reviewRule() +
                             QStringLiteral("\r800ریال اسناد دریافتی"));
  // 500 received against 200 + 300 on the other side leaves nothing, so the text ends in a bare 0
  // with neither currency nor side.
  OpenChequeSums equal;
  equal.received = 500;
  equal.paid = 200;
  equal.spentToPerson = 300;
  EXPECT_TRUE(reviewBothText(equal, QStringLiteral("ریال")).endsWith(QStringLiteral("\r0")));

  // A user without the register's right: the lists say so, the sums work.
  Rights r = noRights();
  Session::instance().logIn(QStringLiteral("clerk"), r);
  for (int list = 3; list < 7; ++list) {
    // Cleared in each round, so that the message of the item before cannot pass for this one's.
    msgs.clear();
    s->reviewItems[list]->trigger();
    EXPECT_EQ(msgs.last(), stmttext::noRightForList());
  }
  s->reviewItems[0]->trigger();
  EXPECT_EQ(msgs.last(), QStringLiteral("1,500ریال"));
}

TEST_P(StatementViewsTest, AFullViewFailingPartWayClosesItsProgressAndKeepsTheLines) {
  {
    TestTransaction tx(db());
    for (int i = 0; i < 450; ++i) {
      LedgerRow r;
      // The codes run from 1000 to 1449, clear of the 5000 given to the last row.
      r.fchcode = 1000 + i;
      r.kind = QStringLiteral("n");
      r.esmcode = person();
      r.sharh = QStringLiteral("ردیف");
      r.amount = 1;
      insertLedgerRow(db(), QStringLiteral("ashkhas"), testMoment(QStringLiteral("1403/01/01-10:00:00")), r);
    }
    LedgerRow k;
    k.fchcode = 5000;
    k.kind = QStringLiteral("k");
    k.esmcode = person();
    // Dated a day after the 450 entries, so it comes last. Its amount differs from their 1, so the
    // balance check at the end would fail if it were counted.
    k.amount = 10;
    insertLedgerRow(db(), QStringLiteral("ashkhas"), testMoment(QStringLiteral("1403/01/02-10:00:00")), k);
    tx.commit();
  }
  ScriptedMessages msgs;
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  // Dropped only after the window has opened, so the whole account is filled normally and the
  // failure falls in the full view.
  db().execRaw(QStringLiteral("DROP TABLE bon"));
  msgs.clear();
  chooseFromMenu(s->btnriz, stmttext::fullViewItem());
  EXPECT_FALSE(msgs.shown().isEmpty());
  // The failure must leave no wait window behind, and both the main window and the statement must
  // take input again.
  EXPECT_EQ(currentWait(), nullptr);
  EXPECT_TRUE(host->isEnabled());
  EXPECT_TRUE(s->window()->isEnabled());
  const int listed = s->fullModel()->rowCount();
  EXPECT_GT(listed, 1);
  // A complete view would have 452 rows: the header, 450 entries and the last row. Fewer than
  // that, but more than the header, means that the lines read before the failure were kept.
  EXPECT_LT(listed, 452);
  // Each listed entry adds 1 and the header adds nothing, so the balance equals the rows less one.
  // It stays below 1,000, so the number needs no thousands separator.
  EXPECT_EQ(s->edtmondeh->text(), QString::number(listed - 1));
}

// Tests written with TEST_P run only once they are instantiated, so without this line none of the
// above would run.
INSTANTIATE_ENGINES(StatementViewsTest);

}  // namespace
