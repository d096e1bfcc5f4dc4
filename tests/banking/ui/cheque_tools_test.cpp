// The register's list tools and its selection mode, and the statement's
// tools that reach the cheques, offscreen on a real database: sum, print and
// receipt read back from their PDF, the average due date, the details and the
// default widths; the statement's weighted due date of rows and its account
// review's lists opening the register; the register picking received cheques
// for a statement's hand-over.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "banking/cheque_fixture.h"
#include "banking/ui/banking_window_fixture.h"
#include "banking/cheque_texts.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/cheque_register_window.h"
#include "books/startup_settings.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "persons/person_texts.h"
#include "persons/statement_lines.h"
#include "persons/statement_view_texts.h"
#include "persons/statement_windows.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_window.h"
#include "printing/ui/report_print.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

class ChequeToolsTest : public BankingWindowTest<ChequeTest> {
 protected:
  void SetUp() override {
    setWorkingDate(kToday);
    overridePrinterInstalled(false);
    BankingWindowTest<ChequeTest>::SetUp();
  }
  void TearDown() override {
    BankingWindowTest<ChequeTest>::TearDown();
    overridePrinterInstalled(std::nullopt);
    startupSettings().personTotalsDays = 0;
    setWorkingDate(QString());
  }
  StatementWindow* statement(const QString& person = kAli) {
    StatementBook book;
    book.person = person;
    EXPECT_TRUE(WindowRegistry::open(kPersonStatementWindow, book));
    host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().last());
    return StatementWindow::instance();
  }
};

TEST_P(ChequeToolsTest, SumPrintReceiptAverageAndDetailsOfTheReceivedTab) {
  postCheque(false, 1000, kAli, QStringLiteral("1403/03/01"));
  postCheque(false, 3000, kReza, QStringLiteral("1403/03/05"));
  ScriptedMessages msgs;
  ChequeRegisterWindow* r = open(QStringLiteral("actcheckd"));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->model()->rowCount(), 2);
  const QString caption = chqtext::tabCaptions().at(kTabReceived);

  // One selected row: the sum of every row.
  r->selectRows({0});
  r->sumButtons[kTabReceived]->click();
  EXPECT_EQ(msgs.last(), QStringLiteral("4,000ریال"));
  r->selectRows({0, 1});
  r->sumButtons[kTabReceived]->click();
  EXPECT_EQ(msgs.last(), QStringLiteral("4,000ریال"));

  r->view()->clearSelection();
  r->printButtons[kTabReceived]->click();
  EXPECT_EQ(msgs.last(), chqtext::noRowSelected());
  // Yes prints every row; the footer sums them all.
  r->selectRows({0});
  msgs.expect(chqtext::printAllRowsQuestion(), MR_YES);
  QString text = previewedPdfText([&] { r->printButtons[kTabReceived]->click(); }, QStringLiteral("register.pdf"));
  for (const QString& part : {caption, QStringLiteral("مجموع مبالغ"), QStringLiteral("4,000"), kAli, kReza})
    EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
  EXPECT_EQ(r->selectedRows(), (QList<int>{0, 1}));

  // The receipt of the selected row, with the signature line.
  r->advancedButtons[kTabReceived]->click();
  EXPECT_TRUE(r->advancedPanels[kTabReceived]->isVisible());
  r->selectRows({1});
  text = previewedPdfText([&] { r->receiptButtons[kTabReceived]->click(); }, QStringLiteral("receipt.pdf"));
  for (const QString& part : {QStringLiteral("رسید"), caption, QStringLiteral("امضاء"), QStringLiteral("3,000"), kReza})
    EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains(kAli)) << text.toStdString();

  // The average due date of at least two rows.
  r->averageButtons[kTabReceived]->click();
  EXPECT_EQ(msgs.last(), chqtext::twoRowsAtLeast());
  r->selectRows({0, 1});
  r->averageButtons[kTabReceived]->click();
  EXPECT_EQ(msgs.last(), QStringLiteral("راس چک ها:\r\n1403/03/04\r\nمجموع: \r\n4,000"));

  // Details hidden and shown again.
  QTableView* v = r->view();
  r->detailsButtons[kTabReceived]->click();
  EXPECT_TRUE(r->detailsHidden());
  for (int c : {kChqStatus, kChqBankhesab, kChqPerson, kChqAccount}) EXPECT_EQ(v->columnWidth(c), 0) << c;
  EXPECT_GE(v->columnWidth(kChqBank), 176);
  EXPECT_GE(v->columnWidth(kChqSharh), 176);
  r->detailsButtons[kTabReceived]->click();
  EXPECT_FALSE(r->detailsHidden());
  EXPECT_GE(v->columnWidth(kChqStatus), 60);
  EXPECT_GE(v->columnWidth(kChqBankhesab), 81);
  EXPECT_LE(v->columnWidth(kChqBank), 106);
  EXPECT_LE(v->columnWidth(kChqSharh), 91);

  // The paid transfers' default widths hide the account and the bank.
  r = open(QStringLiteral("actcheckhp"));
  ASSERT_NE(r, nullptr);
  r->defaultColumnWidths();
  EXPECT_EQ(r->view()->columnWidth(kChqSharh), 240);
  EXPECT_EQ(r->view()->columnWidth(kChqAccount), 0);
  EXPECT_EQ(r->view()->columnWidth(kChqBank), 0);
}

TEST_P(ChequeToolsTest, TheStatementsWeightedDueDateOfSelectedRows) {
  const qint64 first = postCheque(false, 1000, kAli, QStringLiteral("1403/03/01"));
  postCheque(false, 3000, kAli, QStringLiteral("1403/03/21"));
  ScriptedMessages msgs;
  StatementWindow* s = statement();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->model()->rowCount(), 2);
  ASSERT_TRUE(s->BitBtn10->isEnabled());
  s->selectRows({0});
  s->BitBtn10->click();
  EXPECT_EQ(msgs.last(), stmttext::twoRowsAtLeast());
  // 1,000 due on the 1st and 3,000 on the 21st: the 16th.
  s->selectRows({0, 1});
  s->BitBtn10->click();
  EXPECT_EQ(msgs.last(), QStringLiteral("تاریخ راس گیری:\r\n1403/03/16\r\nمجموع: \r\n4,000"));

  // A cash row counts with its own date.
  LedgerRow cash;
  cash.fchcode = 9001;
  cash.kind = words::entryCash();
  cash.esmcode = kAli;
  cash.sharh = QStringLiteral("نقد");
  cash.amount = -1000;
  {
    TestTransaction tx(db());
    insertLedgerRow(db(), QStringLiteral("ashkhas"), testMoment(QStringLiteral("1403/03/11-10:00:00")), cash);
    tx.commit();
  }
  s->refresh();
  ASSERT_EQ(s->model()->rowCount(), 3);
  s->selectRows({0, 2});
  s->BitBtn10->click();
  EXPECT_EQ(msgs.last(), QStringLiteral("تاریخ راس گیری:\r\n1403/03/06\r\nمجموع: \r\n2,000"));

  // A cheque row whose cheque is gone stops with its description.
  db().exec(planted, QStringLiteral("DELETE FROM checkk WHERE code = ?"), {first});
  s->selectRows({0, 1});
  s->BitBtn10->click();
  EXPECT_EQ(msgs.last(), stmttext::processError() + stmttext::chequeNotFound() + s->model()->row(0).sharh);

  chooseFromMenu(s->btnriz, stmttext::fullViewItem());
  s->BitBtn10->click();
  EXPECT_EQ(msgs.last(), stmttext::averageNotInFullView());
}

TEST_P(ChequeToolsTest, TheReviewsListsOpenTheRegisterOnThePersonsOpenDocuments) {
  const qint64 received = postCheque(false, 1000, kAli);
  const qint64 paid = postCheque(true, 2000, kAli);
  postCheque(false, 9000, kAli, QStringLiteral("1403/01/01"));  // due before the review's date
  // A cheque from Reza passed on to Ali.
  const qint64 passedOn = postCheque(false, 500, kReza);
  StatementBook ali;
  ali.person = kAli;
  ASSERT_EQ(handOverCheques(ctx(), ali, {passedOn}, QString()).posted, 1);
  startupSettings().personTotalsDays = 0;
  ScriptedMessages msgs;
  StatementWindow* s = statement();
  ASSERT_NE(s, nullptr);
  s->btnbarhesab->click();
  s->mnubarhesab->close();

  const std::pair<int, QList<qint64>> lists[] = {
      {kTabReceived, {received}}, {kTabPaid, {paid}}, {kTabSpent, {passedOn}}, {kTabAll, {received, paid, passedOn}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    s->reviewItems[3 + i]->trigger();
    ChequeRegisterWindow* r = ChequeRegisterWindow::instance();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->currentTab(), lists[i].first);
    QList<qint64> codes = listed(r);
    std::sort(codes.begin(), codes.end());
    QList<qint64> expected = lists[i].second;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(codes, expected);
    host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().first());
  }
  // The spent list stays so on a refresh.
  s->reviewItems[5]->trigger();
  ChequeRegisterWindow::instance()->refresh();
  EXPECT_EQ(listed(ChequeRegisterWindow::instance()), QList<qint64>{passedOn});
}

TEST_P(ChequeToolsTest, TheStatementHandsOverTheChequesThePickerPicks) {
  const qint64 first = postCheque(false, 700, kReza, QStringLiteral("1403/03/01"));
  const qint64 second = postCheque(false, 300, kReza, QStringLiteral("1403/03/02"));
  ScriptedMessages msgs;
  // An open register is closed by the picker.
  ASSERT_NE(open(QStringLiteral("actcheckp")), nullptr);
  StatementWindow* s = statement();
  ASSERT_NE(s, nullptr);
  bool picked = false;
  onNextModal([&](QWidget* w) {
    auto* r = qobject_cast<ChequeRegisterWindow*>(w);
    ASSERT_NE(r, nullptr);
    if (!waitUntil([r] { return r->model()->rowCount() == 2; })) {
      ADD_FAILURE() << "rows: " << r->model()->rowCount() << " " << msgs.shown().join(QStringLiteral(" / ")).toStdString();
      r->close();
      return;
    }
    EXPECT_EQ(r->pickMode(), kPickForStatement);
    EXPECT_EQ(r->btnpassn->text(), drawnCaption(chqtext::pickButton()).text);
    EXPECT_FALSE(r->pg->isEnabled());  // tab changes are refused
    for (QPushButton* b : {r->btnpass, r->btnhesab, r->btnnotpass, r->btndel, r->viewButtons[kTabReceived],
                           r->printButtons[kTabReceived]})
      EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(r->view()->contextMenuPolicy(), Qt::NoContextMenu);
    // Nothing selected: the warning, and the picker stays.
    r->view()->clearSelection();
    r->btnpassn->click();
    EXPECT_EQ(msgs.last(), chqtext::noChequeSelected());
    EXPECT_TRUE(r->isVisible());
    r->selectRows({1});
    picked = true;
    r->btnpassn->click();
  });
  chooseFromMenu(s->btncheck, persontext::handOverMenu());
  ASSERT_TRUE(picked);
  EXPECT_EQ(cheque(second).status, words::chequeSpent());
  EXPECT_EQ(cheque(second).bankhesab, kAli);
  EXPECT_EQ(cheque(first).status, words::chequeNotPassed());
  EXPECT_DOUBLE_EQ(balance(kAli), 300);
  EXPECT_EQ(ChequeRegisterWindow::instance(), nullptr);
}

INSTANTIATE_ENGINES(ChequeToolsTest);

}  // namespace
