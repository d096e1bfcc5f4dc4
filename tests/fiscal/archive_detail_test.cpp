// The detailed layouts of an archived person's account on both engines: a
// cash row, then a sale with two equal goods lines, a cheque, a voucher at
// -10 % and a remainder, in modes 1, 2 and 3 as the list shows them row by
// row; the goods carry their warehouse only when there are several.

#include <gtest/gtest.h>

#include "books/stored_words.h"
#include "fiscal/archive_detail.h"
#include "foundation/db/database.h"
#include "persons/statement_filter.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// The name keys the ledger, the invoice, its lines, the cheque and the voucher alike, so one
// person owns the whole account.
const QString kDetailPerson = QStringLiteral("علی");
// A lone tatweel, which the expected rows show in cells that carry no value.
const QString kT = QStringLiteral("ـ");
const QString kCashDate = QStringLiteral("1403/01/01-09:00:00");
const QString kSaleDate = QStringLiteral("1403/01/02-10:00:00");

// SetUp plants one archived account, straight into the archive tables; build() reads it afresh on
// each call, so a test may plant more rows between two calls and see the difference.
class ArchiveDetailTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Database& d = db();
    // The last value, st, is the first ten characters of tarikh, the day without the time.
    const QString ledger = QStringLiteral("INSERT INTO bashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                          "VALUES (?,?,?,?,?,?,-1,'o',?)");
    // A credit of 500 is stored as -500: in this ledger a negative mondehf is in the person's
    // favour, so the account opens at -500.
    d.exec(planted, ledger,
           {1, QStringLiteral("n"), kDetailPerson, kCashDate, QStringLiteral("دریافت نقد"), -500, kCashDate.left(10)});
    // The ledger holds only the invoice's remainder, 520, under the same code 10 that the header,
    // lines, cheque and voucher below carry as fakcode. After the cash row the balance is -500 +
    // 520 = 20.
    d.exec(planted, ledger,
           {10, QStringLiteral("k"), kDetailPerson, kSaleDate, QStringLiteral("فروش"), 520, kSaleDate.left(10)});
    // The figures have to agree across the tables: total 1200, less 100 cash, less the cheque of
    // 400, less the voucher's 180, leaves the 520 stored as mondehfkh.
    d.exec(planted, QStringLiteral("INSERT INTO bfaktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,"
                          "tozihat,gn) VALUES (10,?,5,?,?,1200,100,520,'نقد و چك',0)"),
           {words::invoiceSale(), kDetailPerson, kSaleDate});
    // Two lines alike in every column but their row key.
    for (int i = 0; i < 2; ++i)
      d.exec(planted, QStringLiteral("INSERT INTO bfaktorl (fakcode,faknum,kind,kala,tedad,ghymat,ghymat_2,tarikh,joz,vahed,"
                            "anbarnum,kalacode,esm,gooroh,rowDiscount,rowDesc,rowWage,rowWagePercent) "
                            "VALUES (10,5,?,'پیچ',2,250,300,?,1,'عدد','مرکزی',9,?,'',0,'',0,0)"),
             {words::invoiceSale(), kSaleDate, kDetailPerson});
    // The faknum is 0 here, so only fakcode 10 ties the cheque to the sale. Its own date,
    // 1403/03/01, is expected inside the description, while the entry time fills the date column.
    d.exec(planted, QStringLiteral("INSERT INTO bcheckk (code,fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                          "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                          "VALUES (30,10,0,?,?,'77','ملت','1403/03/01','','',400,'1403/01/02-10:05:00','-',?,"
                          "'ashkhas','اشخاص',0)"),
           {kDetailPerson, words::received(), words::chequeNotPassed()});
    // 200 at -10 % gives 200 - 20 = 180. The net figure is what settles the invoice; the 200 and
    // the percentage appear only in the description.
    d.exec(planted, QStringLiteral("INSERT INTO bon (fakcode,hcode,esm,pardar,mablagh,darsad,mablaghNet,tarikhvoorod) "
                          "VALUES (10,0,?,?,200,-10,180,'1403/01/02-10:06:00')"),
           {kDetailPerson, words::received()});
  }
  // Turns every kind on and the summary row off, so no planted ledger row is filtered out. The
  // statement query is built over the archive ledger bashkhas, while the detail builder is given
  // the live table's name, ashkhas.
  DetailStatement build(int mode) {
    StatementFilterChoices c;
    c.kinds.fill(true);
    c.summaryRow = false;
    return buildDetailStatement(db(), mode, QStringLiteral("ashkhas"), kDetailPerson,
                                buildStatementQuery(c, kDetailPerson, QStringLiteral("bashkhas")), QStringLiteral("ریال"));
  }
};

// Compares whole rows, cell by cell, so padding, dashes and number grouping are part of what is
// checked, not only the amounts.
TEST_P(ArchiveDetailTest, EachModeListsTheInvoiceOpenedIntoItsLinesAndSettlement) {
  const QString lineDate = kSaleDate;
  const QString cheque = QStringLiteral("چك ملت-1403/03/01-77");
  const QString voucher = QStringLiteral("بن-200ریال بن منهای 10 درصد");
  const QString heading = QStringLiteral("ـــ ریز حساب ـــ");
  const QString noDate = QStringLiteral("____/__/__");
  // Modes 1 and 2 pad the cells of the opened invoice with trailing spaces, mode 3 does not; the
  // comparison is exact, so the padding has to be spelled out.
  const QString three = QStringLiteral("   ");
  struct Case {
    int mode;
    QList<QStringList> rows;
    double balance;
  };
  // The last cell of each row is a running number from 1. In modes 1 and 2 only ledger rows move
  // the balance: -500, then -500 + 520 = 20 on the remainder row, with the invoice's lines and
  // settlement between them as information. Mode 3 posts each of them instead: -500, 100, 700,
  // 300, 120, 20. There the cash part comes after the cheque and the voucher, though modes 1 and 2
  // list it first. All three must end at 20.
  const QList<Case> cases = {
      {1,
       {{kT, kT, kT, kT, kT, heading, noDate, "1"},
        {"1", "n", "-500", "500", "0", "دریافت نقد", kCashDate, "2"},
        {"10", "k", "قیمت كل     ", "قیمت   ", "تعداد   ", "فروش-كالا", kSaleDate, "3"},
        {"10", "*", "600" + three, "300 ", "2(عدد) ", "پیچ" + three, lineDate, "4"},
        {"10", "*", "600" + three, "300 ", "2(عدد) ", "پیچ" + three, lineDate, "5"},
        {"10", "*", "1,200" + three, kT, kT, "مبلغ كل فاكتور   ", kSaleDate, "6"},
        {"10", "*", "مبلغ تسویه     ", "ــــــ", "ــــــ", "نحوه تسویه-دریافتی ها ", kSaleDate, "7"},
        {"10", "*", "100" + three, kT, kT, "نقد   ", kSaleDate, "8"},
        {"10", "*", "400" + three, kT, kT, cheque + three, "1403/01/02-10:05:00", "9"},
        {"10", "*", "180" + three, kT, kT, voucher + three, "1403/01/02-10:06:00", "10"},
        {"10", "*", "520" + three, kT, kT, "بدهكار   ", kSaleDate, "11"},
        {"10", "k", "20", "0", "520", "مانده فروش-نقد و چك", kSaleDate, "12"}},
       20},
      {2,
       {{kT, kT, kT, kT, kT, heading, noDate, "1"},
        {"1", "-500", kT, "500", "0", "دریافت نقد", kCashDate, "2"},
        {"10", kT, "قیمت كل     ", "قیمت   ", "تعداد   ", "فروش-كالا", kSaleDate, "3"},
        {"10", kT, "600" + three, "300 ", "2(عدد) ", "پیچ" + three, lineDate, "4"},
        {"10", kT, "600" + three, "300 ", "2(عدد) ", "پیچ" + three, lineDate, "5"},
        {"10", kT, "1,200" + three, kT, kT, "مبلغ كل فاكتور   ", kSaleDate, "6"},
        {"10", kT, "مبلغ تسویه     ", "ــــــ", "ــــــ", "نحوه تسویه-دریافتی ها ", kSaleDate, "7"},
        {"10", kT, "100" + three, kT, kT, "نقد   ", kSaleDate, "8"},
        {"10", kT, "400" + three, kT, kT, cheque + three, "1403/01/02-10:05:00", "9"},
        {"10", kT, "180" + three, kT, kT, voucher + three, "1403/01/02-10:06:00", "10"},
        {"10", kT, "520" + three, kT, kT, "بدهكار   ", kSaleDate, "11"},
        {"", "20", kT, "0", "520", "مانده فروش-نقد و چك", kSaleDate, "12"}},
       20},
      // The lines raise the balance (a sale), the settlement lowers it; no
      // row of the invoice's own, no remainder.
      {3,
       {{"", kT, "-", "-", kT, kT, heading, noDate, "1"},
        {"", "-500", "500", "0", kT, kT, "دریافت نقد", kCashDate, "2"},
        {"", "100", "0", "600", "300", "2(عدد)", "پیچ", lineDate, "3"},
        {"", "700", "0", "600", "300", "2(عدد)", "پیچ", lineDate, "4"},
        {"", "300", "400", "0", kT, kT, "دریافت چك ملت-1403/03/01-77", "1403/01/02-10:05:00", "5"},
        {"", "120", "180", "0", kT, kT, voucher, "1403/01/02-10:06:00", "6"},
        {"", "20", "100", "0", kT, kT, "نقد", kSaleDate, "7"}},
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const DetailStatement s = build(c.mode);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(s.rows.size(), c.rows.size());
    // The number printed on a failure, r + 1, is the one in the row's own last cell.
    for (int r = 0; r < c.rows.size(); ++r) EXPECT_EQ(s.rows[r], c.rows[r]) << "row " << r + 1;
    EXPECT_DOUBLE_EQ(s.balance, c.balance);
    EXPECT_EQ(s.captions, detailCaptions(c.mode));
  }
  // Mode 3's totals: every debit and credit the rows carried.
  const DetailStatement three3 = build(3);
  // Debit is the two lines, 600 + 600. Credit is 500 from the cash row plus 400, 180 and 100 from
  // the settlement, 1180; the difference is the closing balance of 20.
  EXPECT_DOUBLE_EQ(three3.debit, 1200);
  EXPECT_DOUBLE_EQ(three3.credit, 1180);
}

// The statement is built again after each insert, because it looks at the warehouses when it is
// built.
TEST_P(ArchiveDetailTest, GoodsCarryTheirWarehouseOnlyWhenThereAreSeveral) {
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES ('پیچ', 'مرکزی')"));
  EXPECT_EQ(build(3).rows[2][6], QStringLiteral("پیچ"));
  // A second anbarnum for the same goods turns the suffix on. The suffix names the warehouse
  // stored on the line, not the one just added.
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES ('پیچ', 'دوم')"));
  EXPECT_EQ(build(3).rows[2][6], QStringLiteral("پیچ-انبارمرکزی"));
  // Mode 1 has one more row before the goods, the sale's heading, hence row 3, and its padding
  // follows the suffix.
  EXPECT_EQ(build(1).rows[3][5], QStringLiteral("پیچ-انبارمرکزی   "));
}

INSTANTIATE_ENGINES(ArchiveDetailTest);

}  // namespace
