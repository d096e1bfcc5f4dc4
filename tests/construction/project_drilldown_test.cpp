// The hub's details on both engines over a small project: the persons view
// opened into its lines read against their expected text, the warehouse in
// the goods lines, the deal view with its balance equal to the project's
// profit for the same filter, and the totals message.

#include <gtest/gtest.h>

#include <QFile>

#include "construction/construction_fixture.h"
#include "construction/project_drilldown.h"
#include "construction/project_hub.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;

QString otherPerson() { return QStringLiteral("رضا احمدی"); }

class ProjectDrilldownTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    const qint64 p = projectId_;
    const QString a = person();
    Database& d = db();
    auto ledger = [&](qint64 key, const char* kind, const QString& who, const QString& st, const QString& at,
                      double amount, const char* pk, const QString& sharh = QString()) {
      d.exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {key, QLatin1String(kind), who, at, sharh, amount, p, QLatin1String(pk), st});
    };
    d.exec(planted, "INSERT INTO anbar (kala, anbarnum, VATType) VALUES ('پیچ', '1', 0)");
    // A land purchase of 5 x 1,000, paid by a cheque of 3,000 and 2,000 cash.
    d.exec(planted, "INSERT INTO uzamin (fakcode, pid, kind, faknum, esmcode, tarikh, tarikhv, price, vahed, sizew, sizel, "
           "naghd, gn, takhfif, mondeh, code) VALUES (101, ?, ?, 1, ?, '1403/02/01', '1403/02/01-09:00:00', 1000, "
           "'متر', 5, 1, 2000, 0, 0, 0, 1)",
           {p, words::invoicePurchase(), a});
    d.exec(planted, "INSERT INTO checkk (fakcode, faknum, esmcode, status, bank, tarikh, shoomarehch, mablaghch, tarikhvoorod) "
           "VALUES (101, 0, ?, ?, 'ملی', '1403/05/01', '77', 3000, '1403/02/01-09:05:00')",
           {a, words::chequeNotPassed()});
    ledger(101, "i", a, QStringLiteral("1403/02/01"), QStringLiteral("1403/02/01-09:00:00"), 0, "p");
    // A materials sale of two lines (2,000): 500 cash, 700 on another
    // person's account, 800 left on the person.
    d.exec(planted, "INSERT INTO umasaleh (fakcode, pid, kind, faknum, esm, code, tarikh, tarikhv, ghymatkoly, naghd, gn, "
           "takhfif, mondeh) VALUES (102, ?, ?, 2, ?, 1, '1403/02/05', '1403/02/05-10:00:00', 2000, 500, 0, 0, 800)",
           {p, words::invoiceSale(), a});
    for (const auto& [name, size, price, unit] : {std::tuple{"سیمان", 10, 100, "کیسه"}, std::tuple{"آجر", 200, 5, "عدد"}})
      d.exec(planted, "INSERT INTO UMsList (fcode, pid, faknun, kind, mname, s_ize, price, tarikhv, tarikh, vahed) "
             "VALUES (102, ?, 2, ?, ?, ?, ?, '1403/02/05-10:00:00', '1403/02/05', ?)",
             {p, words::invoiceSale(), QString::fromUtf8(name), size, price, QString::fromUtf8(unit)});
    ledger(102, "x", otherPerson(), QStringLiteral("1403/02/05"), QStringLiteral("1403/02/05-10:01:00"), 700, "p",
           QStringLiteral("فروش مصالح-سند 2"));
    ledger(102, "p", a, QStringLiteral("1403/02/05"), QStringLiteral("1403/02/05-10:00:00"), 800, "p");
    // A paid expense of 3,000 with a discount of 200: a transfer of 1,000 and
    // 1,800 cash.
    d.exec(planted, "INSERT INTO uhazineh (scode, pid, name, pardar, esm, code, tarikh, tarikhv, num, vahed, price, s_ize, "
           "naghd, gn, takhfif, mondeh) VALUES (-103, ?, 'بتن', ?, ?, 1, '1403/02/06', '1403/02/06-08:00:00', 5, "
           "'متر مکعب', 300, 10, 1800, 0, 200, 0)",
           {p, words::paid(), a});
    d.exec(planted, "INSERT INTO checkk (fakcode, faknum, esmcode, status, bank, tarikh, shoomarehch, mablaghch, tarikhvoorod) "
           "VALUES (-103, 0, ?, ?, 'ملت', '1403/02/06', '55', 1000, '1403/02/06-08:02:00')",
           {a, words::chequeDealTransfer()});
    ledger(-103, "q", a, QStringLiteral("1403/02/06"), QStringLiteral("1403/02/06-08:00:00"), 0, "p");
    // A sale of two units (3,500): 500 non-cash, 3,000 left on the person.
    d.exec(planted, "INSERT INTO uvhfak (fid, pid, kind, esm, ecode, fnum, tarikh, tarikhv, ghymatkoly, naghd, gn, takhfif, "
           "mondeh) VALUES (104, ?, ?, ?, 1, 3, '1403/02/07', '1403/02/07-08:00:00', 3500, 0, 500, 0, 3000)",
           {p, words::invoiceSale(), a});
    d.exec(planted, "INSERT INTO uvaheds (FID, KID, PID, Vname, Vsize, V_Vahed, Price, kprice) "
           "VALUES (104, 0, ?, 'A-1', 100, 'متر', 20, 15), (104, 0, ?, 'A-2', 50, 'متر', 30, 25)",
           {p, p});
    ledger(104, "r", a, QStringLiteral("1403/02/07"), QStringLiteral("1403/02/07-08:00:00"), 3000, "p");
    // An invoice of two identical goods lines (200) and a voucher of 100 at -10 %.
    for (int twice = 0; twice < 2; ++twice)
      d.exec(planted, "INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, anbarnum, "
             "kalacode, esm) VALUES (105, 9, ?, 'پیچ', 2, 40, 50, '1403/02/08-09:00:00', 'عدد', '1', 1, ?)",
             {words::invoiceSale(), a});
    d.exec(planted, "INSERT INTO bon (fakcode, hcode, esm, mablagh, darsad, mablaghNet, tarikhvoorod) "
           "VALUES (105, 0, ?, 100, -10, 90, '1403/02/08-09:03:00')",
           {a});
    ledger(105, "k", a, QStringLiteral("1403/02/08"), QStringLiteral("1403/02/08-09:00:00"), 110, "o");
    // A row of another kind gives one line.
    ledger(106, "u", a, QStringLiteral("1403/02/09"), QStringLiteral("1403/02/09-08:00:00"), -10, "p",
           QStringLiteral("متفرقه"));
    // Materials brought in (90) and taken out (60).
    d.exec(planted, "INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, rid) "
           "VALUES (?, 99, 'دیگر', 'افزایش', 'سیمان', 3, 'کیسه', 30, '1403/02/03', '1403/02/03-08:00:00', 1)",
           {p});
    d.exec(planted, "INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, tarikhv, rid) "
           "VALUES (?, 99, 'دیگر', 'كاهش', 'آجر', 2, 'عدد', 30, '1403/02/04', '1403/02/04-08:00:00', -1)",
           {p});
  }

  // Every row of the hub's persons view, the invoice's row too (it shows
  // when no kind box is ticked).
  static LedgerListFilter everyLedgerRow() {
    LedgerListFilter f;
    for (bool& k : f.kinds) k = false;
    return f;
  }

  static QStringList linesOf(const ProjectDrilldownModel& m) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
      QStringList cells;
      for (int c = kDrillBalance; c < kDrillColumns; ++c) cells << m.cellText(r, c);
      out << cells.join(QStringLiteral(" | "));
    }
    return out;
  }

  static QStringList golden(const QString& name) {
    QFile f(QStringLiteral(DAFTAR_CONSTRUCTION_GOLDEN "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
      if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) out << line;
    return out;
  }
};

TEST_P(ProjectDrilldownTest, ThePersonsViewOpensEveryRowIntoItsLinesAndPayments) {
  ProjectDrilldownModel m;
  ASSERT_TRUE(m.fillPersons(db(), projectId_, everyLedgerRow(), QStringLiteral("ریال")));
  const QStringList expected = golden(QStringLiteral("persons_drilldown.txt"));
  const QStringList got = linesOf(m);
  EXPECT_EQ(got, expected) << got.join(QLatin1Char('\n')).toStdString();
  // The totals are those of the hub's rows.
  double sum = 0;
  for (const ProjectLedgerRow& r : loadProjectLedger(db(), projectId_, everyLedgerRow())) sum += r.mondehf;
  EXPECT_DOUBLE_EQ(m.balance(), sum);
  EXPECT_DOUBLE_EQ(m.balance(), 3'900);
  EXPECT_DOUBLE_EQ(m.debitTotal(), 13'700);
  EXPECT_DOUBLE_EQ(m.creditTotal(), 9'800);

  // With a second warehouse the goods lines name their warehouse instead.
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum, VATType) VALUES ('پیچ', '2', 0)");
  ASSERT_TRUE(m.fillPersons(db(), projectId_, everyLedgerRow(), QStringLiteral("ریال")));
  EXPECT_EQ(m.line(15).description, QStringLiteral("فروش پیچ-انبار1"));
  EXPECT_EQ(m.line(16).description, QStringLiteral("فروش پیچ-انبار1"));
}

TEST_P(ProjectDrilldownTest, ArchivedChequesAndOnlyTheHubsRowsAreListed) {
  // A cheque of the deal in the archive is listed like a live one.
  db().exec(planted, "INSERT INTO bcheckk (code, fakcode, faknum, esmcode, status, bank, tarikh, shoomarehch, mablaghch, "
            "tarikhvoorod) VALUES (900, 104, 0, ?, ?, 'سپه', '1403/06/01', '88', 250, '1403/02/07-08:00:00')",
            {person(), words::chequeNotPassed()});
  // The hub's default boxes leave the invoice out; the land box alone keeps
  // the land deal.
  LedgerListFilter f;
  for (bool& k : f.kinds) k = false;
  f.kinds[0] = true;  // land
  f.kinds[3] = true;  // units
  ProjectDrilldownModel m;
  ASSERT_TRUE(m.fillPersons(db(), projectId_, f, QStringLiteral("ریال")));
  QStringList descriptions;
  for (int r = 1; r < m.rowCount(); ++r) descriptions << m.line(r).description;
  EXPECT_EQ(descriptions, (QStringList{QStringLiteral("خرید زمین-سند 1-حسن کریمی"),
                                       QStringLiteral("پرداخت چك ملی-1403/05/01-77-حسن کریمی"),
                                       QStringLiteral("نقد-حسن کریمی"), QStringLiteral("فروش واحد A-1-حسن کریمی"),
                                       QStringLiteral("فروش واحد A-2-حسن کریمی"),
                                       QStringLiteral("دریافت چك سپه-1403/06/01-88-حسن کریمی"),
                                       QStringLiteral("غیر نقد-حسن کریمی")}));
  EXPECT_DOUBLE_EQ(m.line(6).credit, 250);
}

TEST_P(ProjectDrilldownTest, AProjectWithoutRowsGivesTheHeadingAlone) {
  const qint64 empty = db().insertReturningKey(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
                                                              "VALUES ('B', 'خالی', '1403/01/05', '', 0)"),
                                               {}, QStringLiteral("ProID"));
  ProjectDrilldownModel m;
  ASSERT_TRUE(m.fillPersons(db(), empty, everyLedgerRow(), QStringLiteral("ریال")));
  ASSERT_EQ(m.rowCount(), 1);
  EXPECT_TRUE(m.line(0).heading);
  EXPECT_EQ(m.balance(), 0);
  EXPECT_EQ(m.debitTotal(), 0);
  EXPECT_EQ(m.creditTotal(), 0);
  ASSERT_TRUE(m.fillDeals(db(), empty, DealListFilter{}));
  EXPECT_EQ(m.rowCount(), 1);
  EXPECT_EQ(m.balance(), 0);
}

TEST_P(ProjectDrilldownTest, TheDealViewsBalanceIsTheProjectsProfit) {
  ProjectDrilldownModel m;
  ASSERT_TRUE(m.fillDeals(db(), projectId_, DealListFilter{}));
  const QStringList expected = {
      QStringLiteral("ـ | - | - | ـ | ـ | ـــ جزییات ـــ | ____/__/__ | ____/__/__ | 1"),
      QStringLiteral("-5,000 | 5,000 | 0 | 1,000 | 5 متر | خرید زمین-سند 1-حسن کریمی | 1403/02/01 | 1403/02/01-09:00:00 | 2"),
      // Materials brought in are paid for, those taken out received.
      QStringLiteral("-5,090 | 90 | 0 | ـ | ـ | افزایش 3 کیسه سیمان-دیگر | 1403/02/03 | 1403/02/03-08:00:00 | 3"),
      QStringLiteral("-5,030 | 0 | 60 | ـ | ـ | كاهش 2 عدد آجر-دیگر | 1403/02/04 | 1403/02/04-08:00:00 | 4"),
      QStringLiteral("-4,030 | 0 | 1,000 | 100 | 10 کیسه | فروش سیمان-حسن کریمی | 1403/02/05 | 1403/02/05-10:00:00 | 5"),
      QStringLiteral("-3,030 | 0 | 1,000 | 5 | 200 عدد | فروش آجر-حسن کریمی | 1403/02/05 | 1403/02/05-10:00:00 | 6"),
      QStringLiteral("-6,030 | 3,000 | 0 | 300 | 10 متر مکعب | هزینه بتن سند 5-حسن کریمی | 1403/02/06 | 1403/02/06-08:00:00 | 7"),
      // A purchase's discount is received; its cash, transfer and parts are not listed.
      QStringLiteral("-5,830 | 0 | 200 | ـ | ـ | تخفیف-حسن کریمی | 1403/02/06 | 1403/02/06-08:00:00 | 8"),
      QStringLiteral("-3,830 | 0 | 2,000 | 20 | 100 متر | فروش واحد A-1-حسن کریمی | 1403/02/07 | 1403/02/07-08:00:00 | 9"),
      QStringLiteral("-2,330 | 0 | 1,500 | 30 | 50 متر | فروش واحد A-2-حسن کریمی | 1403/02/07 | 1403/02/07-08:00:00 | 10"),
  };
  EXPECT_EQ(linesOf(m), expected) << linesOf(m).join(QLatin1Char('\n')).toStdString();
  EXPECT_DOUBLE_EQ(m.balance(), projectProfit(loadDealList(db(), projectId_, DealListFilter{})).profit());
  EXPECT_DOUBLE_EQ(m.debitTotal(), 5'760);  // received
  EXPECT_DOUBLE_EQ(m.creditTotal(), 8'090);  // paid

  // A kind left out in the hub gives no lines; the balance is still the
  // profit of what the hub lists.
  for (auto box : {&DealListFilter::land, &DealListFilter::transfer, &DealListFilter::sale}) {
    DealListFilter f;
    f.*box = false;
    ASSERT_TRUE(m.fillDeals(db(), projectId_, f));
    EXPECT_DOUBLE_EQ(m.balance(), projectProfit(loadDealList(db(), projectId_, f)).profit());
  }
  DealListFilter noLand;
  noLand.land = false;
  ASSERT_TRUE(m.fillDeals(db(), projectId_, noLand));
  for (int r = 0; r < m.rowCount(); ++r) EXPECT_FALSE(m.line(r).description.contains(QStringLiteral("زمین")));
  EXPECT_EQ(m.rowCount(), 9);
}

TEST_P(ProjectDrilldownTest, TheTotalsMessageSumsTheSelectionOrEveryLine) {
  ProjectDrilldownModel m;
  ASSERT_TRUE(m.fillPersons(db(), projectId_, everyLedgerRow(), QStringLiteral("ریال")));
  const QString rule(75, QChar(0x0640));
  const QString all = QStringLiteral("13,700بدهكار\r9,800بستانكار\r") + rule + QStringLiteral("\r3,900بدهكار");
  // Fewer than two lines selected: every line.
  EXPECT_EQ(drilldownSumText(m, {}), all);
  EXPECT_EQ(drilldownSumText(m, {2}), all);
  // The land deal's item and cheque: more credit than debit.
  EXPECT_EQ(drilldownSumText(m, {1, 2}), QStringLiteral("3,000بدهكار\r5,000بستانكار\r") + rule +
                                             QStringLiteral("\r2,000بستانكار"));
  // Equal sides: no side word.
  EXPECT_EQ(drilldownSumText(m, {1, 2, 3}), QStringLiteral("5,000بدهكار\r5,000بستانكار\r") + rule + QStringLiteral("\r0"));

  // The deal view swaps the two words and ends with the profit's word.
  ASSERT_TRUE(m.fillDeals(db(), projectId_, DealListFilter{}));
  EXPECT_EQ(drilldownSumText(m, {}), QStringLiteral("5,760بستانكار\r8,090بدهكار\r") + rule +
                                         QStringLiteral("\r2,330سود"));
}

INSTANTIATE_ENGINES(ProjectDrilldownTest);

}  // namespace
