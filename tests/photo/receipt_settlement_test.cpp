// The settlement of a photo receipt as values: the remainder, the prepayment
// that cash, non-cash and the lines must cover (never the discount), the quick
// pay's prepayment (F5) and full (F7) roads, and its remembered choices.

#include <gtest/gtest.h>

#include "photo/receipt_settlement.h"
#include "support/test_db.h"

namespace {

PhotoPaymentLine settlementLine(double amount, QChar type = QLatin1Char('c')) {
  PhotoPaymentLine l;
  l.mablagh = amount;
  l.type = type;
  l.bank = QStringLiteral("ملت");
  return l;
}

QuickPayChoice cardChoice(double discount) {
  QuickPayChoice c;
  c.kind = QuickPayKind::CardTransfer;
  c.discount = discount;
  c.bankCode = 7;
  c.bankName = QStringLiteral("تجارت");
  c.accountNumber = QStringLiteral("123-45");
  c.date = QStringLiteral("1403/05/06");
  c.number = QStringLiteral("88");
  c.sharh = QStringLiteral("قبض شماره 12");
  return c;
}

TEST(PhotoSettlementRules, RemainderAndPrepaymentLeaveTheDiscountOutOfThePrepayment) {
  PhotoSettlement s;
  s.payments = {settlementLine(100), settlementLine(50, QLatin1Char('h'))};
  s.naghd = 30;
  s.gn = 20;
  s.takhfif = 40;
  EXPECT_EQ(s.linesTotal(), 150);
  EXPECT_EQ(s.remainder(1000), 1000 - 150 - 30 - 20 - 40);
  EXPECT_EQ(s.prepaymentShort(200), 0);  // exactly covered
  EXPECT_EQ(s.prepaymentShort(210), 10);  // the discount of 40 does not help
  // A discount equal to the prepayment with nothing paid covers nothing.
  PhotoSettlement discountOnly;
  discountOnly.takhfif = 500;
  EXPECT_GT(discountOnly.prepaymentShort(500), 0);
  EXPECT_LE(PhotoSettlement{}.prepaymentShort(0), 0);  // a prepayment of 0 always passes
}

struct PrepaymentCase {
  std::string name;
  double prepayment;
  double naghdBefore;
  std::optional<QuickPayChoice> choice;
  bool paying;
  double naghdAfter;
  int linesAfter;
  double lineAmount;
  double takhfifAfter;
};

class PhotoPrepaymentPayTest : public ::testing::TestWithParam<PrepaymentCase> {};

TEST_P(PhotoPrepaymentPayTest, TheUncoveredPrepaymentIsPaidTheChosenWay) {
  const PrepaymentCase& c = GetParam();
  PhotoSettlement s;
  s.naghd = c.naghdBefore;
  s.takhfif = 999;  // what the receipt had
  EXPECT_TRUE(applyPrepaymentPay(s, c.prepayment, c.choice, c.paying));
  EXPECT_EQ(s.naghd, c.naghdAfter);
  ASSERT_EQ(s.payments.size(), c.linesAfter);
  EXPECT_EQ(s.takhfif, c.takhfifAfter);
  if (c.linesAfter == 0) return;
  const PhotoPaymentLine& l = s.payments.first();
  EXPECT_EQ(l.mablagh, c.lineAmount);
  EXPECT_EQ(l.type, QLatin1Char('h'));
  EXPECT_EQ(l.bank, QStringLiteral("تجارت"));
  EXPECT_EQ(l.shhesab, QStringLiteral("123-45"));
  EXPECT_EQ(l.tarikh, QStringLiteral("1403/05/06"));
  EXPECT_EQ(l.sanadnum, QStringLiteral("88"));
  EXPECT_EQ(l.sharh, QStringLiteral("قبض شماره 12"));
  // A paying receipt's transfer left the chosen bank account; a received one
  // goes into the bank by its name.
  EXPECT_EQ(l.paidFromBank, c.paying ? std::optional<qint64>(7) : std::nullopt);
}

QuickPayChoice cashChoice(double discount) {
  QuickPayChoice c;
  c.discount = discount;
  return c;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoPrepaymentPayTest,
    ::testing::Values(PrepaymentCase{"cash_adds_the_rest", 500, 200, cashChoice(10), false, 500, 0, 0, 10},
                      PrepaymentCase{"card_adds_one_line", 500, 200, cardChoice(5), false, 200, 1, 300, 5},
                      PrepaymentCase{"paid_card_keeps_its_bank", 500, 0, cardChoice(0), true, 0, 1, 500, 0},
                      PrepaymentCase{"covered_adds_nothing_takes_the_discount", 100, 300, cardChoice(7), false, 300, 0,
                                     0, 7},
                      PrepaymentCase{"no_dialog_means_no_discount", 0, 0, std::nullopt, false, 0, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(PhotoSettlementRules, FullPayTakesTheDiscountFirstThenPaysTheRest) {
  PhotoSettlement s;
  s.payments = {settlementLine(100)};
  s.naghd = 50;
  applyFullPay(s, 1000, cashChoice(150), false);
  EXPECT_EQ(s.takhfif, 150);
  EXPECT_EQ(s.naghd, 50 + 700);
  EXPECT_EQ(s.remainder(1000), 0);

  PhotoSettlement t;
  applyFullPay(t, 1000, cardChoice(0), false);
  ASSERT_EQ(t.payments.size(), 1);
  EXPECT_EQ(t.payments.first().mablagh, 1000);
  EXPECT_EQ(t.remainder(1000), 0);

  // Nothing left to pay: no line, only the discount.
  PhotoSettlement paid;
  paid.naghd = 1000;
  applyFullPay(paid, 1000, cardChoice(20), false);
  EXPECT_TRUE(paid.payments.isEmpty());
  EXPECT_EQ(paid.takhfif, 20);
}

class PhotoQuickPaySettingsTest : public EngineTest {};

TEST_P(PhotoQuickPaySettingsTest, TheChoicesComeBackAndCashKeepsTheBank) {
  const QuickPaySettings none = readQuickPaySettings(db());
  EXPECT_EQ(none.kind, 0);
  EXPECT_FALSE(none.showDetail);
  EXPECT_EQ(none.bank, -1);
  writeQuickPaySettings(db(), {1, true, 12});
  QuickPaySettings s = readQuickPaySettings(db());
  EXPECT_EQ(s.kind, 1);
  EXPECT_TRUE(s.showDetail);
  EXPECT_EQ(s.bank, 12);
  // Cash stores only the kind: the detail box and the bank stay as they were.
  writeQuickPaySettings(db(), {0, false, -1});
  s = readQuickPaySettings(db());
  EXPECT_EQ(s.kind, 0);
  EXPECT_TRUE(s.showDetail);
  EXPECT_EQ(s.bank, 12);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = 'PCPhotoPayDet'")).toString(),
            QStringLiteral("-1"));
}

}  // namespace

INSTANTIATE_ENGINES(PhotoQuickPaySettingsTest);
