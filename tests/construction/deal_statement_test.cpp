// A construction deal of each kind posted through its settlement and read
// back from the person's full statement, on both engines: the land deal, the
// materials deal with a bank transfer and a part on another person's
// account, the expense and the unit sale, each opened into its lines and
// settlement with one running balance that ends at the person's balance.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "construction/building_units.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/unit_invoices.h"
#include "foundation/text/values.h"
#include "persons/full_statement.h"
#include "persons/full_statement_lines.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;

QString statementOtherPerson() { return QStringLiteral("رضا مقدم"); }

class DealStatementTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    definePerson(statementOtherPerson());
  }
  // Each deal is entered on a day of its own, so the statement lists them in
  // the order they were posted.
  PostingContext on(const QString& day) {
    PostingContext c = ctx();
    c.workingDate = day;
    return c;
  }
  // Answers the settlement's question and checks the deal was saved.
  template <typename Settle>
  qint64 saved(Settle settle) {
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    const DealSaveResult r = settle();
    EXPECT_EQ(r.outcome, DealSaveOutcome::Saved) << m.shown().join('\n').toStdString();
    return r.key;
  }
  QString text(const QString& sql, qint64 key) { return db().scalar(sql, {key}).toString(); }

  QList<QStringList> statementLines() {
    StatementBook book;
    book.person = person();
    StatementFilterChoices every;
    every.kinds.fill(true);
    FullStatementModel m;
    EXPECT_TRUE(m.fill(db(), book, every, QStringLiteral("ریال")));
    balance_ = m.balance();
    return fullStatementLines(m);
  }
  double balance_ = 0;
};

TEST_P(DealStatementTest, EachDealKindOpensIntoItsLinesAndSettlement) {
  const QString p = QStringLiteral("پروژه ") + projectName();

  // Land bought: 5 x 1,000, 2,000 cash and a discount of 500.
  LandDeal land = landDeal(words::invoicePurchase(), 1'000);
  land.sizew = 5;
  DealPayment landPay;
  landPay.naghd = 2'000;
  landPay.takhfif = 500;
  const qint64 landKey = saved(
      [&] { return settleLandDeal(on(QStringLiteral("1403/03/01")), saveOf(land, landPay), QString()); });
  const QString landAt = text(QStringLiteral("SELECT tarikhv FROM uzamin WHERE fakcode = ?"), landKey);

  // Materials bought in two lines (2,000): a bank transfer of 1,000, 300 on
  // another person's account.
  MaterialsDeal materials = materialsPurchase();
  addMaterialsLine(materials.lines, {QStringLiteral("سیمان"), 10, 100, QStringLiteral("كیسه")});
  addMaterialsLine(materials.lines, {QStringLiteral("آجر"), 200, 5, QStringLiteral("عدد")});
  DealPaymentEntry entry(materialsTotal(materials.lines));
  entry.addTransfer(formcheckh{QStringLiteral("1403/03/04"), books::bankName(), QStringLiteral("77"),
                               QStringLiteral("حواله"), QStringLiteral("123-456"), QStringLiteral("1000")});
  const QString toAccountSharh = dealLineText(materials.header(), projectName(), DealLineKind::ToAccount);
  entry.addToAccount(statementOtherPerson(), 300, toAccountSharh);
  const qint64 materialsKey = saved([&] {
    return settleMaterialsDeal(on(QStringLiteral("1403/03/02")),
                               MaterialsDealSave{materials, entry.payment(), projectName(), false}, QString());
  });
  const QString materialsAt = text(QStringLiteral("SELECT tarikhv FROM umasaleh WHERE fakcode = ?"), materialsKey);
  const QString transferAt = text(QStringLiteral("SELECT tarikhvoorod FROM checkk WHERE fakcode = ?"), materialsKey);
  const QString toAccountAt =
      text(QStringLiteral("SELECT tarikh FROM ashkhas WHERE fchcode = ? AND kind = 'x'"), materialsKey);

  // A paid expense of 10 x 300: 1,800 cash and a discount of 200.
  ProjectExpense expense;
  expense.pid = projectId_;
  expense.name = QStringLiteral("بتن");
  expense.pardar = words::paid();
  expense.esm = person();
  expense.tarikh = QStringLiteral("1403/04/01");
  expense.num = 5;
  expense.vahed = QStringLiteral("متر مکعب");
  expense.price = 300;
  expense.s_ize = 10;
  DealPayment expensePay;
  expensePay.naghd = 1'800;
  expensePay.takhfif = 200;
  const qint64 expenseKey = saved([&] {
    return settleProjectExpense(on(QStringLiteral("1403/03/03")),
                                ProjectExpenseSave{expense, expensePay, projectName(), false}, QString());
  });
  const QString expenseAt = text(QStringLiteral("SELECT tarikhv FROM uhazineh WHERE scode = ?"), expenseKey);

  // Two units sold (100 x 20 and 50 x 30), 500 of it non-cash.
  db().exec(planted, QStringLiteral("UPDATE uprj SET vaheds = 2 WHERE ProID = ?"), {projectId_});
  UnitInvoiceDraft units(true);
  for (const auto& [name, size, price] : {std::tuple{"A-1", 100, 20}, std::tuple{"A-2", 50, 30}}) {
    BuildingUnit u;
    u.pid = projectId_;
    u.vname = QString::fromUtf8(name);
    u.vmo = u.vname;
    u.vsize = size;
    u.vVahed = QStringLiteral("متر");
    ScriptedMessages m;
    const UnitSaveResult unit = saveUnit(ctx(), u, QString());
    ASSERT_TRUE(unit.vid) << m.shown().join('\n').toStdString();
    EXPECT_FALSE(units.pick(*readUnit(db(), *unit.vid), price, 0));
  }
  const UnitInvoice invoice = unitSale();
  DealPayment unitPay;
  unitPay.gn = 500;
  const qint64 unitKey = saved([&] {
    return settleUnitInvoice(on(QStringLiteral("1403/03/04")),
                             UnitInvoiceSave{invoice, units, unitPay, projectName(), false}, QString());
  });
  const QString unitAt = text(QStringLiteral("SELECT tarikhv FROM uvhfak WHERE fid = ?"), unitKey);

  auto line = [](const char* balance, const char* credit, const char* debit, const char* price, const QString& quantity,
                 const QString& description, const char* st, const QString& date, int n) {
    return QStringList{QLatin1String(balance), QLatin1String(credit), QLatin1String(debit), QString::fromUtf8(price),
                       quantity, description, QLatin1String(st), date, QString::number(n)};
  };
  const QString none = QStringLiteral("ـ");
  const QList<QStringList> expected{
      {none, QStringLiteral("-"), QStringLiteral("-"), none, none, QStringLiteral("ـــ ریز حساب ـــ"),
       QStringLiteral("____/__/__"), QStringLiteral("____/__/__"), QStringLiteral("1")},
      // The land: its line on the paying side, then cash and discount.
      line("-5,000", "5,000", "0", "1,000", QStringLiteral("5 متر"), QStringLiteral("خرید زمین-سند 7 ") + p,
           "1403/02/10", landAt, 2),
      line("-3,000", "0", "2,000", "ـ", none, QStringLiteral("نقد"), "1403/02/10", landAt, 3),
      line("-2,500", "0", "500", "ـ", none, QStringLiteral("تخفیف"), "1403/02/10", landAt, 4),
      // The materials: a line each, the transfer, the part on another account.
      line("-3,500", "1,000", "0", "100", QStringLiteral("10 كیسه"), QStringLiteral("خرید سیمان-") + p, "1403/03/04",
           materialsAt, 5),
      line("-4,500", "1,000", "0", "5", QStringLiteral("200 عدد"), QStringLiteral("خرید آجر-") + p, "1403/03/04",
           materialsAt, 6),
      line("-3,500", "0", "1,000", "ـ", none,
           QStringLiteral("پرداخت حواله ") + books::bankName() + QStringLiteral("-1403/03/04-77"), "1403/03/04",
           transferAt, 7),
      line("-3,200", "0", "300", "ـ", none,
           QStringLiteral("به حساب ") + statementOtherPerson() + QLatin1Char(' ') + toAccountSharh, "1403/03/04",
           toAccountAt, 8),
      // The expense.
      line("-6,200", "3,000", "0", "300", QStringLiteral("10 متر مکعب"), QStringLiteral("هزینه بتن سند 5 ") + p,
           "1403/04/01", expenseAt, 9),
      line("-4,400", "0", "1,800", "ـ", none, QStringLiteral("نقد"), "1403/04/01", expenseAt, 10),
      line("-4,200", "0", "200", "ـ", none, QStringLiteral("تخفیف"), "1403/04/01", expenseAt, 11),
      // The unit sale on the receiving side.
      line("-2,200", "0", "2,000", "20", QStringLiteral("100 متر"), QStringLiteral("فروش واحد A-1-") + p, "1403/04/05",
           unitAt, 12),
      line("-700", "0", "1,500", "30", QStringLiteral("50 متر"), QStringLiteral("فروش واحد A-2-") + p, "1403/04/05",
           unitAt, 13),
      line("-1,200", "500", "0", "ـ", none, QStringLiteral("غیر نقد"), "1403/04/05", unitAt, 14)};

  expectStatementLines(statementLines(), expected);
  // The statement's balance is the person's.
  EXPECT_DOUBLE_EQ(balance_, -1'200);
  EXPECT_DOUBLE_EQ(personBalance(), -1'200);
}

INSTANTIATE_ENGINES(DealStatementTest);

}  // namespace
