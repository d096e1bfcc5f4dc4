// Received cheques spent on a purchase, picked in the register from the
// settlement window on both engines: two picked cheques become the lines "j1"
// and "j2", a cheque picked again in a second opening is not added twice, a
// pick without a selection is refused, tab changes are refused, and the save
// spends them with journal rows that sum to 0; a pick of more cheques than a byte could count keeps them all;
// the settlement's average due date of its cheques.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "banking/cheque_texts.h"
#include "banking/cheque_writers.h"
#include "banking/ui/cheque_register_window.h"
#include "books/stored_words.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/settlement_window.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_transactions.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

const QString kReza = QStringLiteral("رضا");

class SpentChequePickerTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    books = std::make_unique<InvoiceBooks>(GetParam());
    host = std::make_unique<TestHost>(books->db(), nullptr);
    installInvoicing(*host);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), kSettleMs));
    books->addPerson(save::kAliCode, save::kAli);
    tea = books->addArticle(ArticleSpec{QStringLiteral("چای")});
  }
  void TearDown() override {
    closeHost(host);
    books.reset();
  }
  // An open cheque received from Reza.
  qint64 received(double amount, const QString& number, const QString& due) {
    ChequeRow r;
    r.esmcode = kReza;
    r.kind = words::received();
    r.shoomarehch = number;
    r.bank = QStringLiteral("ملی");
    r.tarikh = due;
    r.sharh = QStringLiteral("از رضا");
    r.mablaghch = amount;
    r.status = words::chequeNotPassed();
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(books->db());
    const qint64 code =
        insertChequeRecord(books->db(), testMoment(QStringLiteral("1402/05/01-09:00:00")), r).toLongLong();
    tx.commit();
    return code;
  }
  // Chooses "خرج كردن چك" in the line-kind box and picks the rows of the
  // register that `pick` selects.
  void pickFrom(SettlementWindow* s, int rows, const std::function<void(ChequeRegisterWindow*)>& pick) {
    focusOn(s->cmbkt);
    typeText(QStringLiteral("خ"));
    ASSERT_EQ(s->cmbkt->currentText(), settletext::itemSpendCheque());
    bool opened = false;
    onNextModal([&](QWidget* w) {
      auto* r = qobject_cast<ChequeRegisterWindow*>(w);
      ASSERT_NE(r, nullptr);
      opened = true;
      TRY_ASSERT_EQ(r->model()->rowCount(), rows);
      pick(r);
    });
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(opened);
  }
  std::unique_ptr<InvoiceBooks> books;
  TempDataFolder folder;
  std::unique_ptr<TestHost> host;
  qint64 tea = 0;
};

TEST_P(SpentChequePickerTest, PickedChequesBecomeLinesOnceAndTheSaveSpendsThem) {
  const qint64 first = received(300, QStringLiteral("11"), QStringLiteral("1402/06/01"));
  const qint64 second = received(200, QStringLiteral("12"), QStringLiteral("1402/06/15"));
  ScriptedMessages msgs;
  // A purchase of 500 from Ali.
  SettlementRequest r = save::request(InvoiceKind::Purchase, save::kAli, QString::number(save::kAliCode),
                                      {save::row(*books, tea, 1, 500)});
  // The save alone: no print after it.
  r.choices.printAfterSave = false;
  SettlementWindow window(books->db(), r, host.get());
  bool driven = false;
  onNextModal([&](QWidget*) {
    SettlementWindow* s = &window;
    // Nothing selected: refused, the picker stays; then both rows.
    pickFrom(s, 2, [&](ChequeRegisterWindow* p) {
      EXPECT_EQ(p->pickMode(), kPickForSettlement);
      EXPECT_FALSE(p->pg->isEnabled());
      p->view()->clearSelection();
      p->btnpassn->click();
      EXPECT_EQ(msgs.last(), chqtext::noChequeSelected());
      EXPECT_TRUE(p->isVisible());
      p->view()->selectAll();
      p->btnpassn->click();
    });
    ASSERT_EQ(s->settlement().count(), 2);
    EXPECT_EQ(s->settlement().line(0).caption(), QStringLiteral("j1"));
    EXPECT_EQ(s->settlement().line(1).caption(), QStringLiteral("j2"));
    EXPECT_EQ(s->settlement().line(0).description, QStringLiteral("خرج چك ملی-1402/06/01-11"));
    EXPECT_EQ(s->settlement().line(1).description, QStringLiteral("خرج چك ملی-1402/06/15-12"));
    EXPECT_EQ(s->settlement().line(0).amount, QStringLiteral("300"));
    EXPECT_EQ(s->edtmremain->text(), QStringLiteral("0"));
    // The first one picked again in a second opening is not added twice.
    pickFrom(s, 2, [&](ChequeRegisterWindow* p) {
      p->selectRows({0});
      p->btnpassn->click();
    });
    EXPECT_EQ(s->settlement().count(), 2);
    // The settlement's average due date of its cheques.
    msgs.clear();
    s->BitBtn5->click();
    EXPECT_EQ(msgs.last(), settletext::chequeAverageLead() + QStringLiteral("1402/06/07"));
    driven = true;
    s->button2->click();
  });
  window.exec();
  ASSERT_TRUE(driven);
  ASSERT_TRUE(window.saved()) << msgs.last().toStdString();
  const qint64 fakcode = window.savedInvoice()->fakcode;
  for (qint64 code : {first, second}) {
    QSqlQuery q = books->db().query(QStringLiteral("SELECT status, faknum, bankhesab FROM checkk WHERE code=?"), {code});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), words::chequeSpent());
    EXPECT_EQ(q.value(1).toLongLong(), fakcode);
    EXPECT_EQ(q.value(2).toString(), save::kAli);
  }
  // The journal: the invoice's book against the cheques', summing to 0.
  const auto sums = save::bookSums(books->db());
  EXPECT_DOUBLE_EQ(sums.value(words::bookCheque()), -500);
  EXPECT_DOUBLE_EQ(sums.value(words::bookInvoice()), 500);
  double all = 0;
  for (double v : sums) all += v;
  EXPECT_NEAR(all, 0, 1e-6);
}

TEST_P(SpentChequePickerTest, MoreChequesThanAByteCountsArePickedAtOnce) {
  {
    TestTransaction tx(books->db());
    for (int i = 1; i <= 260; ++i) received(10, QString::number(1000 + i), QStringLiteral("1402/06/01"));
    tx.commit();
  }
  const SettlementRequest r = save::request(InvoiceKind::Purchase, save::kAli, QString::number(save::kAliCode),
                                            {save::row(*books, tea, 1, 2600)});
  SettlementWindow window(books->db(), r, host.get());
  // Closing with the picked lines unsaved asks first; the user agrees.
  ScriptedMessages msgs;
  msgs.expect(settletext::dropLinesOnClose(), MR_YES);
  bool driven = false;
  onNextModal([&](QWidget*) {
    pickFrom(&window, 260, [](ChequeRegisterWindow* p) {
      p->view()->selectAll();
      p->btnpassn->click();
    });
    EXPECT_EQ(window.settlement().count(), 260);
    EXPECT_EQ(window.settlement().line(259).caption(), QStringLiteral("j260"));
    EXPECT_EQ(window.edtmremain->text(), QStringLiteral("0"));
    driven = true;
    window.reject();
  });
  window.exec();
  EXPECT_TRUE(driven);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpentChequePickerTest, ::testing::ValuesIn(testEngines()),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                           return engineName(info.param).toStdString();
                         });

}  // namespace
