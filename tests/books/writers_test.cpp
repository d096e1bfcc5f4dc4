// The writers one by one where their rules go beyond a plain insert: VAT
// split, stock and price letters, aggregates over two tables, the builders'
// refusals, fund transfers, transfer removal, row discounts, opening balances
// and the tax-state guard.

#include <gtest/gtest.h>

#include "books/opening_balances.h"
#include "invoicing/sample_books.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

const QString kUser = QStringLiteral("مدیر سیستم");

class WritersTest : public EngineTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), kUser, QStringLiteral("1403/02/10")}; }
  int count(const QString& table, const QString& where = QString(), const QVariantList& values = {}) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                       values)
        .toInt();
  }
  double value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  double capital() {
    return value(QStringLiteral("SELECT mondeh FROM mashkhas2 WHERE esm=?"), {words::personCapital()});
  }
};

TEST_P(WritersTest, VatInclusiveRowIsStoredNetAndListedGross) {
  InvoiceRow r;
  r.fakcode = 77;
  r.faknum = 5;
  r.kind = words::invoiceSale();
  r.kala = QStringLiteral("کالا");
  r.tedad = 2;
  r.ghymat = 80000;
  r.ghymat_2 = 110000;
  r.vahed = QStringLiteral("عدد");
  r.kalacode = 1;
  r.vatPercent = 10;
  r.vatIncluded = 1;
  insertInvoiceRow(db(), QStringLiteral("faktorl"), r, true);
  r.fakcode = 78;
  insertInvoiceRow(db(), QStringLiteral("bfaktorl"), r, false);

  QSqlQuery q = db().query(QStringLiteral("SELECT ghymat_2,ghymat,VATVal FROM faktorl WHERE fakcode=77"));
  ASSERT_TRUE(q.next());
  EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 100000);
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 72727);
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 20000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymat_2 FROM bfaktorl WHERE fakcode=78")), 110000);

  bool archived = true;
  const auto rows = invoiceListRows(db(), QStringLiteral("faktorl"), 77, 1, &archived);
  EXPECT_FALSE(archived);
  ASSERT_EQ(rows.size(), 1);
  ASSERT_EQ(rows[0].size(), 18);
  EXPECT_EQ(rows[0][0], QStringLiteral("220,000"));  // 2 x 100000 + VAT 20000
  EXPECT_EQ(rows[0][1], QStringLiteral("110,000"));
  EXPECT_EQ(rows[0][9], QStringLiteral("80000"));  // the kept cost price, VAT added back
  EXPECT_EQ(rows[0][17], QStringLiteral("0"));
  invoiceListRows(db(), QStringLiteral("bfaktorl"), 78, 1, &archived);
  EXPECT_TRUE(archived);
}

TEST_P(WritersTest, StockMovesWithOrWithoutItsPrice) {
  books::addGoods(db(), QStringLiteral("پیچ"), 5, 1000);
  updateStock(db(), QStringLiteral("پیچ"), books::warehouse(), -2, 250000, QLatin1Char('f'));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT tedad FROM anbar")), 3);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatf FROM anbar")), 250000);
  updateStock(db(), QStringLiteral("پیچ"), books::warehouse(), 0.1234, 999, QLatin1Char('j'));
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT tedad FROM anbar")), 3.123);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatf FROM anbar")), 250000);
  try {
    updateStock(db(), QStringLiteral("پیچ"), QStringLiteral("انبار دیگر"), 1);
    FAIL();
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().endsWith(QStringLiteral("ANBAR_UPDATE")));
  }
}

TEST_P(WritersTest, AggregateOverTwoTablesTakesTheLargerMaximum) {
  EXPECT_EQ(selectAggregate(db(), QStringLiteral("bank"), QStringLiteral("code"), QStringLiteral("max")), 0);
  books::addPerson(db(), QStringLiteral("الف"));
  const qint64 capitalCode = books::addPerson(db(), QStringLiteral("سرمایه"), QStringLiteral("mashkhas2"));
  EXPECT_EQ(selectAggregate(db(), QStringLiteral("mashkhas"), QStringLiteral("code"), QStringLiteral("max"), {}, {},
                            QStringLiteral("mashkhas2")),
            capitalCode);
  EXPECT_EQ(selectAggregate(db(), QStringLiteral("mashkhas"), QStringLiteral("code"), QStringLiteral("max"),
                            QStringLiteral("esm"), QStringLiteral("الف"), QStringLiteral("mashkhas2")),
            capitalCode - 1);
  EXPECT_THROW(selectAggregate(db(), QStringLiteral("bank"), QStringLiteral("code"), QStringLiteral("max(1);--")),
               AppError);
}

TEST_P(WritersTest, RowsCopiedWithTheirKeysNeverHandTheirKeysOutAgain) {
  const CashRow row{books::dateTime(), words::opAdd(), QStringLiteral("بایگانی"), 10, words::bookCash(),
                    words::received(), kUser, {}};
  // A journal row and a cheque come back from the archive with their keys.
  insertCashRowWithKey(db(), QStringLiteral("bsandoogh"), 40, 0, row);
  insertCashRowWithKey(db(), QStringLiteral("sandoogh"), 41, 0, row);
  insertCashRowWithKey(db(), QStringLiteral("sandoogh"), -3, 0, row);  // a carry-forward row
  EXPECT_GT(insertCashRowGetId(db(), row), 41);
  ChequeRow cheque;
  cheque.status = words::chequeNotPassed();
  insertChequeRowWithCode(db(), QStringLiteral("checkk"), 55, cheque);
  EXPECT_GT(insertChequeRecord(db(), cheque).toLongLong(), 55);

  VoucherRow v;
  v.fakcode = 9;
  v.person = QStringLiteral("رضا");
  v.direction = words::received();
  v.amount = 1000;
  v.percent = -5;
  v.finalAmount = 950;
  const QString code = insertVoucher(db(), QStringLiteral("bon"), v);
  QSqlQuery q = db().query(QStringLiteral("SELECT * FROM bon WHERE code=?"), {code.toLongLong()});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("رضا"));
  EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 950);
}

TEST_P(WritersTest, ChequesThatMovedOnAreNotDeleted) {
  struct Case {
    QString status;
    bool deleted;
  };
  for (const Case& c : {Case{words::chequeDeposited(), false}, Case{words::chequeNotPassed(), true},
                        Case{words::chequeTransfer(), true}, Case{words::chequeSpent(), false}}) {
    SCOPED_TRACE(c.status.toStdString());
    ChequeRow row;
    row.bank = QStringLiteral("ملی");
    row.tarikh = QStringLiteral("1403/03/01");
    row.status = c.status;
    const QString code = insertChequeRecord(db(), row);
    if (c.deleted) {
      EXPECT_EQ(deleteWhere(db(), QStringLiteral("checkk"), {eq(QStringLiteral("code"), code.toLongLong())}, true), 1);
      EXPECT_THROW(deleteWhere(db(), QStringLiteral("checkk"), {eq(QStringLiteral("code"), code.toLongLong())}, true),
                   AppError);
    } else {
      try {
        deleteWhere(db(), QStringLiteral("checkk"), {eq(QStringLiteral("code"), code.toLongLong())}, true);
        FAIL();
      } catch (const AppError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("چک زیر قبلا ") + c.status + QStringLiteral(" شده است\rملی1403/03/01"));
      }
      EXPECT_EQ(count(QStringLiteral("checkk"), QStringLiteral("code=?"), {code.toLongLong()}), 1);
    }
  }
}

TEST_P(WritersTest, UpdateBuilderRefusesWholeTablesAndMissingRows) {
  books::addPerson(db(), QStringLiteral("ب"));
  EXPECT_THROW(updateWhere(db(), QStringLiteral("mashkhas"), {setTo(QStringLiteral("phone"), QStringLiteral("1"))}, {}, false),
               AppError);
  try {
    updateWhere(db(), QStringLiteral("mashkhas"), {addTo(QStringLiteral("mondeh"), 5)},
                {eq(QStringLiteral("esm"), QStringLiteral("پ"))}, true);
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::RowChanged);
    EXPECT_EQ(e.text(), rowChangedText(QStringLiteral("UPDATE")));
  }
  EXPECT_EQ(updateWhere(db(), QStringLiteral("mashkhas"), {addTo(QStringLiteral("mondeh"), 5)},
                        {eq(QStringLiteral("esm"), QStringLiteral("پ"))}, false),
            0);
  EXPECT_THROW(updateWhere(db(), QStringLiteral("mashkhas"), {setTo(QStringLiteral("esm=esm;--"), 1)},
                           {eq(QStringLiteral("esm"), QStringLiteral("ب"))}, false),
               AppError);
}

TEST_P(WritersTest, FundTransfersMoveMoneyByAccountCode) {
  const qint64 bank3 = books::addBank(db(), QStringLiteral("تجارت"));
  const qint64 bank4 = books::addBank(db(), QStringLiteral("سپه"));
  FundTransfer t;
  t.direction = BankIn;
  t.otherIsCashBox = true;
  t.bankCode = bank3;
  t.amount = 500;
  t.dateTime = books::dateTime();
  t.docNum = QStringLiteral("ح-۱۲");
  t.amal = words::opAdd();
  postFundTransfer(ctx(), t);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), -500);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank3}), 500);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("nov=? AND karkard=? AND Bestankar_bdehkar=500"),
                  {words::bookBank(), words::received()}),
            1);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("nov=? AND karkard=? AND Bestankar_bdehkar=-500"),
                  {words::bookCash(), words::paid()}),
            1);
  EXPECT_EQ(count(QStringLiteral("BankBalanceChg"), QStringLiteral("originId=? AND otherId=-1 AND ince_dec=1 AND docNum=?"),
                  {bank3, t.docNum}),
            2);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("sharh=?"),
                  {QStringLiteral("به صورت نقدی-سند ح-۱۲-تجارت انتقالی از صندوق")}),
            1);
  // A long document number is kept to the link's width.
  const QString longDoc(300, QLatin1Char('7'));
  insertBankBalanceChange(db(), db().scalar(QStringLiteral("SELECT max(keylid) FROM sandoogh")).toLongLong(), bank3, -1,
                          BankIn, longDoc);
  EXPECT_EQ(count(QStringLiteral("BankBalanceChg"), QStringLiteral("docNum=?"), {longDoc.left(250)}), 1);

  // Out of bank 3 into bank 4.
  t.direction = BankOut;
  t.otherIsCashBox = false;
  t.otherId = bank4;
  t.amount = 200;
  t.docNum = QStringLiteral("12");
  postFundTransfer(ctx(), t);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank3}), 300);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank4}), 200);

  // An account deleted meanwhile: nothing of the transfer stays.
  const int journal = count(QStringLiteral("sandoogh"));
  t.otherId = bank4 + 100;
  EXPECT_THROW(postFundTransfer(ctx(), t), DbError);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), journal);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank WHERE code=?"), {bank3}), 300);
  EXPECT_FALSE(db().inTransaction());
  books::expectBooksBalanced(db());
}

TEST_P(WritersTest, TransferPaidToAPersonIsRemovedWithItsPostings) {
  const PostingContext c = ctx();
  books::addPerson(db(), QStringLiteral("حسن"));
  const qint64 bank = books::addBank(db(), QStringLiteral("ملی"));
  auto payTransfer = [&](double amount) {
    Transaction tx(db());
    ChequeRow r;
    r.esmcode = QStringLiteral("حسن");
    r.kind = words::paid();
    r.bank = QStringLiteral("ملی");
    r.tarikh = QStringLiteral("1403/02/11");
    r.shoomarehch = QStringLiteral("88");
    r.mablaghch = amount;
    r.status = words::chequeTransfer();
    const qint64 code = insertChequeRecord(db(), r).toLongLong();
    insertLedgerRow(db(), words::ledgerPersons(),
                    {code, QStringLiteral("l"), QStringLiteral("حسن"), books::dateTime(), {}, amount, -1, QStringLiteral("o"), {}});
    updateBalance(db(), QStringLiteral("mashkhas"), QStringLiteral("حسن"), amount, books::dateTime());
    updateWhere(db(), QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), -amount)}, {eq(QStringLiteral("code"), bank)}, true);
    insertCashRow(db(), {books::dateTime(), words::opAdd(), {}, -amount, words::bookBank(), words::paid(), kUser, QStringLiteral("ملی")});
    tx.commit();
    return code;
  };
  const qint64 first = payTransfer(700);
  const qint64 second = payTransfer(300);
  books::expectBooksBalanced(db());
  {
    Transaction tx(db());
    deleteTransfer(c, first, words::ledgerPersons(), words::bookPersons(), words::opDelete());
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {QStringLiteral("حسن")}), 300);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank")), -300);
  EXPECT_EQ(count(QStringLiteral("checkk")), 1);
  EXPECT_EQ(count(QStringLiteral("WDeletedRecords"), QStringLiteral("tblName='checkk' AND FKey=?"), {QString::number(first)}), 1);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("sharh=?"),
                  {QStringLiteral("پرداخت حواله ملی 1403/02/11-88-حسن")}),
            2);
  books::expectBooksBalanced(db());

  // Its person side archived: refused, nothing changes.
  db().exec(QStringLiteral("DELETE FROM ashkhas WHERE fchcode=?"), {second});
  const auto before = books::snapshot(db());
  try {
    Transaction tx(db());
    deleteTransfer(c, second, words::ledgerPersons(), words::bookPersons(), words::opDelete());
    FAIL();
  } catch (const AppError& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("حواله مورد نظر یا در لیست اشخاص بایگانی شده")));
  }
  EXPECT_EQ(books::snapshot(db()), before);
}

TEST_P(WritersTest, RowDiscountsAddUpInTheMonthOfTheInvoice) {
  PostingContext c = ctx();
  auto post = [&](const QString& invoiceDate, const QString& when, double total, int factor, const QString& kind) {
    RowDiscountPosting p;
    p.pardar = words::paid();
    p.factor = factor;
    p.dateTime = when;
    p.invoiceDate = invoiceDate;
    p.total = total;
    p.amal = factor > 0 ? words::opAdd() : words::opDelete();
    p.invoiceKind = kind;
    p.invoiceNumber = QStringLiteral("9");
    p.person = QStringLiteral("رضا");
    p.personCode = QStringLiteral("4");
    postRowDiscounts(c, p);
  };
  const QString sale = words::invoiceSale();
  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/02/10-10:00:00"), 100, 1, sale);
  post(QStringLiteral("1403/02/28-10:00:00"), QStringLiteral("1403/02/28-10:00:00"), 50, 1, sale);
  // The first invoice deleted three months later: its own month is corrected.
  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/05/02-09:00:00"), 100, -1, sale);
  EXPECT_EQ(count(QStringLiteral("hazineh")), 1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mablagh FROM hazineh WHERE tarikh=? AND kind=?"),
                         {QStringLiteral("1403/02/01-00:00:00"), words::expenseRowDiscount()}),
                   50);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 6);

  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/02/10-10:00:00"), 80, 1, words::invoicePurchase());
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 6);
  c.buyRowDiscountAsIncome = true;
  post(QStringLiteral("1403/02/10-10:00:00"), QStringLiteral("1403/02/10-10:00:00"), 80, 1, words::invoicePurchase());
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 8);
}

TEST_P(WritersTest, RememberedRowDiscountAndInstallmentState) {
  EXPECT_TRUE(saveRowDiscount(db(), 12, 5, {}, {}, 0, 0, 0));
  EXPECT_TRUE(saveRowDiscount(db(), 12, 5, {}, {}, 0, 0, 0));
  EXPECT_TRUE(saveRowDiscount(db(), 12, 0, {}, {}, 3000, 0, 0));
  EXPECT_EQ(count(QStringLiteral("NRowDiscount")), 1);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT res3float FROM NRowDiscount WHERE Kalacode=12")), 3000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT rpercent FROM NRowDiscount WHERE Kalacode=12")), 0);

  insertInstallment(db(), 1, 2, QStringLiteral("1403/03/01"), 100, QStringLiteral("FALSE"), words::installmentReceive());
  insertInstallment(db(), 1, 2, QStringLiteral("1403/04/01"), 100, QStringLiteral("True"), words::installmentReceive());
  EXPECT_EQ(count(QStringLiteral("tghest"), QStringLiteral("state=0")), 1);
  EXPECT_EQ(count(QStringLiteral("tghest"), QStringLiteral("state=1")), 1);

  EXPECT_DOUBLE_EQ(vatAmount(false, 9, 1000), 90);
  EXPECT_DOUBLE_EQ(vatAmount(true, 9, 1000), 0);
  EXPECT_DOUBLE_EQ(vatAmount(false, 0, 1000), 0);
}

TEST_P(WritersTest, PersonsOpeningBalanceIsPostedAgainstCapital) {
  books::addPerson(db(), QStringLiteral("بدهکار"));
  books::addPerson(db(), QStringLiteral("بستانکار"));
  Transaction tx(db());
  postPersonOpeningBalance(ctx(), QStringLiteral("بدهکار"), 1000, false);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 5);  // four rows and the capital account's creation
  postPersonOpeningBalance(ctx(), QStringLiteral("بستانکار"), 400, true);
  tx.commit();
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {QStringLiteral("بدهکار")}), 1000);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {QStringLiteral("بستانکار")}), -400);
  EXPECT_DOUBLE_EQ(capital(), -600);
  EXPECT_EQ(count(QStringLiteral("ashkhas2"), QStringLiteral("fchcode IN (SELECT fchcode FROM ashkhas WHERE kind='u')")), 2);
  EXPECT_EQ(count(QStringLiteral("sandoogh"), QStringLiteral("karkard=? AND Bestankar_bdehkar=400 AND nov=?"),
                  {words::received(), words::bookMisc()}),
            1);
  books::expectBooksBalanced(db());
}

TEST_P(WritersTest, ChangedVatInclusiveOpeningStockLeavesNoResidue) {
  GoodInitialStock g;
  g.kala = QStringLiteral("روغن");
  g.kalacode = books::addGoods(db(), g.kala, 5, 110000);
  g.vahed = QStringLiteral("عدد");
  g.quantity = 5;
  g.price = 110000;
  g.anbarnum = books::warehouse();
  g.vatPercent = 9;
  g.vatIncluded = true;
  {
    Transaction tx(db());
    setGoodInitialStock(ctx(), g);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"), {words::personOpeningStock()}), 550000);
  EXPECT_DOUBLE_EQ(capital(), -550000);
  const QString rowId = db().scalar(QStringLiteral("SELECT mrowid FROM faktorl")).toString();

  // Another computer's view of the row is stale: refused.
  g.changedGood = true;
  g.oldTable = QStringLiteral("faktorl");
  g.oldRowId = QStringLiteral("-3");
  g.quantity = 3;
  EXPECT_THROW(setGoodInitialStock(ctx(), g), AppError);

  g.oldRowId = rowId;
  {
    Transaction tx(db());
    setGoodInitialStock(ctx(), g);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01 WHERE esmcode=?"), {words::personOpeningStock()}), 330000);
  EXPECT_DOUBLE_EQ(capital(), -330000);

  g.oldRowId = db().scalar(QStringLiteral("SELECT mrowid FROM faktorl")).toString();
  g.quantity = 0;
  {
    Transaction tx(db());
    setGoodInitialStock(ctx(), g);
    tx.commit();
  }
  EXPECT_EQ(count(QStringLiteral("faktorl")), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ghymatkolyfkh FROM faktor01")), 0);
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT naghd FROM faktor01")), 0);
  EXPECT_DOUBLE_EQ(capital(), 0);
  EXPECT_EQ(count(QStringLiteral("faktor01")), 1);
  books::expectBooksBalanced(db());
}

TEST_P(WritersTest, OpeningCashAndBankBalances) {
  ScriptedMessages messages;
  messages.expectInput(QStringLiteral("موجودی اولیه جدید را وارد نمایید"), QStringLiteral("۵۰۰"));
  setInitialCash(ctx());
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 500);
  EXPECT_EQ(count(QStringLiteral("sandoogh")), 3);  // capital created, cash, capital
  EXPECT_TRUE(postInitialCash(ctx(), 300));
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 300);
  EXPECT_DOUBLE_EQ(capital(), -300);
  EXPECT_FALSE(postInitialCash(ctx(), 300));
  EXPECT_FALSE(postInitialCash(ctx(), -1));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("موجودی اولیه صندوق نمی تواند منفی باشد")));

  books::addBank(db());
  {
    Transaction tx(db());
    setBankInitialBalance(ctx(), books::bankName(), 1000);
    setBankInitialBalance(ctx(), books::bankName(), 1500);
    const int journal = count(QStringLiteral("sandoogh"));
    setBankInitialBalance(ctx(), books::bankName(), 1500);
    EXPECT_EQ(count(QStringLiteral("sandoogh")), journal);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT moojodi FROM bank")), 1500);
  EXPECT_DOUBLE_EQ(capital(), -1800);
  books::expectBooksBalanced(db());
  {
    Transaction tx(db());
    deleteBankInitialBalance(ctx(), books::bankName());
    deleteWhere(db(), QStringLiteral("bank"), {eq(QStringLiteral("Esmbank"), books::bankName())}, true);
    tx.commit();
  }
  EXPECT_DOUBLE_EQ(capital(), -300);
  books::expectBooksBalanced(db());
}

INSTANTIATE_ENGINES(WritersTest);

// ---------------------------------------------------------------- tax state

struct TaxCase {
  const char* name;
  int mode;
  int state;
  bool deleting;
  int result;  // 0: refused
};

class TaxStateTest : public ::testing::TestWithParam<TaxCase> {};

TEST_P(TaxStateTest, SaveOrDeleteByStoredState) {
  const TaxCase& c = GetParam();
  if (c.result == 0)
    EXPECT_THROW(checkInvoiceTaxState(c.mode, c.state, c.deleting), AppError);
  else
    EXPECT_EQ(checkInvoiceTaxState(c.mode, c.state, c.deleting), c.result);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaxStateTest,
                         ::testing::Values(TaxCase{"new", DocNew, 6, false, 1}, TaxCase{"delete_unsent", DocChange, 1, true, 8},
                                           TaxCase{"delete_cancelled", DocChange, 8, true, 8},
                                           TaxCase{"delete_sent", DocChange, 4, true, 0},
                                           TaxCase{"save_unsent", DocChange, 1, false, 1},
                                           TaxCase{"save_sent", DocChange, 3, false, 4},
                                           TaxCase{"save_in_processing", DocChange, 5, false, 0},
                                           TaxCase{"save_cancelled", DocChange, 8, false, 0},
                                           TaxCase{"save_returned", DocChange, 7, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaxWarning, OnlyQuantitiesMayChangeOnceSent) {
  ScriptedMessages messages;
  EXPECT_TRUE(checkInvoiceSentToTax(1, true, true));
  EXPECT_FALSE(checkInvoiceSentToTax(3, true, false));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("فقط امکان تغییر دادن تعداد اقلام")));
  EXPECT_THROW(checkInvoiceSentToTax(3, false, true), AppError);
}

}  // namespace
