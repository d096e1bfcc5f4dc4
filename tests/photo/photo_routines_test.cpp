// The photo receipts' shared routines: the mobile number check, the VAT
// split of a line whose price includes VAT, the date keys, the price list
// and customer names kept one row per key.

#include <gtest/gtest.h>

#include "photo/photo_receipt.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

struct MobileCase {
  std::string name;
  QString text;
  bool passes;
};

class MobileNumbersTest : public ::testing::TestWithParam<MobileCase> {};

TEST_P(MobileNumbersTest, EveryMobileNumberHasElevenDigits) {
  ScriptedMessages msgs;
  EXPECT_EQ(checkMobileNumbers(GetParam().text), GetParam().passes);
  EXPECT_EQ(msgs.wasShown(phototext::badMobileNumber()), !GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MobileNumbersTest,
    ::testing::Values(MobileCase{"ten_digits_from_9", QStringLiteral("9121234567"), true},
                      MobileCase{"eleven_digits_from_09", QStringLiteral("09121234567"), true},
                      MobileCase{"nine_digits_from_9", QStringLiteral("912123456"), false},
                      MobileCase{"area_code", QStringLiteral("071-32345678"), true},
                      MobileCase{"lone_9", QStringLiteral("09121234567 و 9"), false},
                      MobileCase{"persian_digits", QStringLiteral("۹۱۲۱۲۳۴۵۶"), false},
                      MobileCase{"empty", QString(), true}),
    [](const auto& info) { return info.param.name; });

struct VatSplitCase {
  std::string name;
  int included, kindIndex;
  double firstNet, secondNet, vat;
};

class VatSplitTest : public ::testing::TestWithParam<VatSplitCase> {};

TEST_P(VatSplitTest, NetPricesAndTheTypedPricesVat) {
  const VatSplitCase& c = GetParam();
  // 109 and 218 at 9 %, count 2, a typed VAT of 7.
  const IncludedVatSplit s = splitIncludedVat(c.included, c.kindIndex, 109, 218, 2, 9, 7);
  EXPECT_EQ(s.firstNet, c.firstNet);
  EXPECT_EQ(s.secondNet, c.secondNet);
  EXPECT_EQ(s.vat, c.vat);
}

INSTANTIATE_TEST_SUITE_P(Cases, VatSplitTest,
                         ::testing::Values(VatSplitCase{"sale", 1, 0, 100, 200, 36},
                                           VatSplitCase{"purchase", 1, 1, 100, 200, 18},
                                           VatSplitCase{"sale_return", 1, 2, 100, 200, 18},
                                           VatSplitCase{"purchase_return", 1, 3, 100, 200, 36},
                                           VatSplitCase{"not_included", 0, 0, 109, 218, 7}),
                         [](const auto& info) { return info.param.name; });

struct DateKeyCase {
  std::string name;
  QString text;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool handled;
  QString result;
};

class PhotoDateKeyTest : public ::testing::TestWithParam<DateKeyCase> {};

TEST_P(PhotoDateKeyTest, OnAFixedToday) {
  const DateKeyCase& c = GetParam();
  const PhotoDateKey r = photoDateKey(c.text, c.key, c.modifiers, QStringLiteral("1403/06/31"));
  EXPECT_EQ(r.handled, c.handled);
  if (c.handled) {
    EXPECT_EQ(r.text, c.result);
  }
}

const QString kPhotoMask = QStringLiteral("____/__/__");

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoDateKeyTest,
    ::testing::Values(
        DateKeyCase{"q_today", kPhotoMask, Qt::Key_Q, Qt::NoModifier, true, QStringLiteral("1403/06/31")},
        DateKeyCase{"w_tomorrow", QStringLiteral("1403/01/01"), Qt::Key_W, Qt::NoModifier, true,
                    QStringLiteral("1403/07/01")},
        DateKeyCase{"e_two_days", kPhotoMask, Qt::Key_E, Qt::NoModifier, true, QStringLiteral("1403/07/02")},
        DateKeyCase{"a_three_days", kPhotoMask, Qt::Key_A, Qt::NoModifier, true, QStringLiteral("1403/07/03")},
        DateKeyCase{"s_four_days", kPhotoMask, Qt::Key_S, Qt::NoModifier, true, QStringLiteral("1403/07/04")},
        DateKeyCase{"d_five_days", kPhotoMask, Qt::Key_D, Qt::NoModifier, true, QStringLiteral("1403/07/05")},
        DateKeyCase{"f_six_days", kPhotoMask, Qt::Key_F, Qt::NoModifier, true, QStringLiteral("1403/07/06")},
        DateKeyCase{"up_a_day_later", QStringLiteral("1403/06/31"), Qt::Key_Up, Qt::NoModifier, true,
                    QStringLiteral("1403/07/01")},
        DateKeyCase{"down_a_day_earlier", QStringLiteral("1403/07/01"), Qt::Key_Down, Qt::NoModifier, true,
                    QStringLiteral("1403/06/31")},
        DateKeyCase{"up_from_mask_today", kPhotoMask, Qt::Key_Up, Qt::NoModifier, true, QStringLiteral("1403/06/31")},
        DateKeyCase{"down_from_mask_today", kPhotoMask, Qt::Key_Down, Qt::NoModifier, true,
                    QStringLiteral("1403/06/31")},
        DateKeyCase{"up_on_no_date_mask", QStringLiteral("1403/13/__"), Qt::Key_Up, Qt::NoModifier, true, kPhotoMask},
        DateKeyCase{"space_selects", QStringLiteral("1403/02/10"), Qt::Key_Space, Qt::NoModifier, true,
                    QStringLiteral("1403/02/10")},
        DateKeyCase{"shift_q_typed", kPhotoMask, Qt::Key_Q, Qt::ShiftModifier, false, QString()},
        DateKeyCase{"ctrl_w_typed", kPhotoMask, Qt::Key_W, Qt::ControlModifier, false, QString()},
        DateKeyCase{"other_key", kPhotoMask, Qt::Key_X, Qt::NoModifier, false, QString()}),
    [](const auto& info) { return info.param.name; });

class PhotoListsTest : public EngineTest {};

TEST_P(PhotoListsTest, OneRowPerServiceTypeAndSizeAndPerName) {
  TestTransaction tx(db());
  storeServicePrice(db(), 5, QStringLiteral("رنگي"), QStringLiteral("10*15"), 1200, PhotoKind::Sale);
  storeServicePrice(db(), 5, QStringLiteral("رنگي"), QStringLiteral("10*15"), 900, PhotoKind::Purchase);
  storeServicePrice(db(), 5, QStringLiteral("رنگي"), QStringLiteral("10*15"), 1300, PhotoKind::SaleReturn);
  storeServicePrice(db(), 5, QStringLiteral("\"مات\""), QStringLiteral("10*15"), 800, PhotoKind::PurchaseReturn);
  storeCustomerName(db(), QStringLiteral("نام 'نمونه'"));
  storeCustomerName(db(), QStringLiteral("نام 'نمونه'"));
  tx.commit();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ANovAn WHERE kalaid=5")).toInt(), 2);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghymat FROM ANovAn WHERE kalaid=5 AND nov=?"), {QStringLiteral("رنگي")})
                .toDouble(),
            1300);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghk FROM ANovAn WHERE kalaid=5 AND nov=?"), {QStringLiteral("رنگي")})
                .toDouble(),
            900);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghymat FROM ANovAn WHERE nov=?"), {QStringLiteral("\"مات\"")}).toDouble(),
            0);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM AAshkhas")).toInt(), 1);
}

INSTANTIATE_ENGINES(PhotoListsTest);

}  // namespace
