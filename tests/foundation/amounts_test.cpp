/*
 * Checks how amount texts become numbers, and how numbers become display text and Persian words.
 * Most cases are table rows: INSTANTIATE_TEST_SUITE_P hands each TextCase or FormatCase to a
 * fixture without state, and its TEST_P compares the conversion with the expected text. Rules
 * about exceptions, optional results and a user's answer stand in plain TESTs, where scripted
 * answers take the place of message boxes. The tests share nothing but the constants for number
 * words, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "foundation/messages.h"
#include "foundation/text/amount_words.h"
#include "foundation/text/values.h"
#include "support/scripted_messages.h"

namespace {

struct TextCase {
  // Becomes the last part of the test's name, so it must be unique within its suite and hold only
  // ASCII letters, digits and underscores, as googletest demands.
  const char* name;
  QString input;
  QString expected;
};

// Names a failing case by its row, as in Digits/AmountParse.SameValueWhateverTheDigits/persian,
// instead of by an index that shifts when rows are inserted.
std::string caseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }

// ---- parsing: the three digit forms read alike ----------------------------

class AmountParse : public ::testing::TestWithParam<TextCase> {};

TEST_P(AmountParse, SameValueWhateverTheDigits) {
  EXPECT_DOUBLE_EQ(toFloat(GetParam().input), GetParam().expected.toDouble());
  EXPECT_EQ(cleanNumber(GetParam().input), GetParam().expected);
}

// Cleaning drops the commas and a percent sign without dividing by a hundred: "۱۲,۳۴۵%" gives
// 12345. A leading plus stays in the cleaned text, while toFloat reads the same "+7" as 7.
INSTANTIATE_TEST_SUITE_P(
    Digits, AmountParse,
    ::testing::Values(TextCase{"latin", QStringLiteral("1,234,567.25"), QStringLiteral("1234567.25")},
                      TextCase{"persian", QStringLiteral("۱,۲۳۴,۵۶۷.۲۵"), QStringLiteral("1234567.25")},
                      TextCase{"arabic_indic", QStringLiteral("١,٢٣٤,٥٦٧.٢٥"), QStringLiteral("1234567.25")},
                      TextCase{"mixed", QStringLiteral("۱,2٣4,۵٦7.۲5"), QStringLiteral("1234567.25")},
                      TextCase{"negative_persian", QStringLiteral("-۱۲,۰۰۰"), QStringLiteral("-12000")},
                      TextCase{"percent_sign", QStringLiteral("۱۲,۳۴۵%"), QStringLiteral("12345")},
                      TextCase{"plus_sign", QStringLiteral("+7"), QStringLiteral("+7")}),
    caseName);

class CleanNumber : public ::testing::TestWithParam<TextCase> {};

TEST_P(CleanNumber, GivesTheSqlText) { EXPECT_EQ(cleanNumber(GetParam().input), GetParam().expected); }

// Empty text, a sign alone and a sign after a digit all give "0", so the SQL text is not left
// blank. Only one percent sign is taken off: "5%%" gives "5%", so the result is not sure to be a
// number.
INSTANTIATE_TEST_SUITE_P(Texts, CleanNumber,
                         ::testing::Values(TextCase{"empty", QString(), QStringLiteral("0")},
                                           TextCase{"minus_alone", QStringLiteral("-"), QStringLiteral("0")},
                                           TextCase{"plus_alone", QStringLiteral("+"), QStringLiteral("0")},
                                           TextCase{"sign_after_digit", QStringLiteral("5-"), QStringLiteral("0")},
                                           TextCase{"negative", QStringLiteral("-5"), QStringLiteral("-5")},
                                           TextCase{"only_first_percent", QStringLiteral("5%%"), QStringLiteral("5%")},
                                           TextCase{"percent", QStringLiteral("5%"), QStringLiteral("5")}),
                         caseName);

TEST(AmountConversion, BadTextRaisesInsteadOfGuessing) {
  for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("1.2.3"), QStringLiteral("12a"),
                             QStringLiteral("0x10"), QStringLiteral("inf"), QStringLiteral("nan"), QStringLiteral("."), QStringLiteral("--5")})
    EXPECT_THROW(toFloat(bad), ConversionError) << bad.toStdString();
  // A lone plus and an empty text are zero, not bad text, which agrees with the "0" cleanNumber
  // gives for them.
  EXPECT_DOUBLE_EQ(toFloat(QStringLiteral("+")), 0);
  EXPECT_DOUBLE_EQ(toFloat(QStringLiteral("1e+20")), 1e20);  // as a stored double may print
  EXPECT_DOUBLE_EQ(toFloat(QString()), 0);
}

TEST(AmountConversion, IntegersStayWithinThirtyTwoBits) {
  // Both ends of the signed 32-bit range pass. One step of concern further, 3000000000 must throw
  // rather than wrap to a negative number, and 1.5 must throw rather than lose its fraction.
  EXPECT_EQ(toInt64(QStringLiteral("۲,۱۴۷,۴۸۳,۶۴۷")), 2147483647);
  EXPECT_EQ(toInt64(QStringLiteral("-2147483648")), -2147483648LL);
  EXPECT_THROW(toInt64(QStringLiteral("3000000000")), ConversionError);
  // The limit belongs to toInt64 alone; an amount beyond it has to be read with toFloat.
  EXPECT_DOUBLE_EQ(toFloat(QStringLiteral("3000000000")), 3000000000.0);
  EXPECT_THROW(toInt64(QStringLiteral("1.5")), ConversionError);
}

TEST(AmountConversion, AddAmountsKnowsOnlyPlusAndMinus) {
  // Either operand may carry separators or Persian digits, but the sum comes back as plain Latin
  // text: 1,000.5 and ۲۰۰ give "1200.5", not "1,200.5".
  EXPECT_EQ(addAmounts(QStringLiteral("1,000.5"), QStringLiteral("۲۰۰"), QLatin1Char('+')), QStringLiteral("1200.5"));
  EXPECT_EQ(addAmounts(QStringLiteral("100"), QStringLiteral("250"), QLatin1Char('-')), QStringLiteral("-150"));
  // An unknown operator gives an empty optional, neither an exception nor a zero, so a caller has
  // to check the result before using it.
  EXPECT_FALSE(addAmounts(QStringLiteral("1"), QStringLiteral("2"), QLatin1Char('*')).has_value());
}

// ---- display ----------------------------------------------------------------

struct FormatCase {
  const char* name;
  double value;
  QString expected;
};

class FormatAmount : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmount, ShowsSeparatorsAndAtMostThreeDecimals) {
  EXPECT_EQ(formatAmount(GetParam().value), GetParam().expected);
}

// -0.0004 rounds to zero and must lose its sign too. In the ties, 2.0135 goes up to the even 4 and
// 2.0125 down to the even 2; -9.9995 carries into the whole part and its zero decimals are
// dropped, giving "-10". Beyond fifteen digits the decimals stay, so 1e20 ends in ".000".
INSTANTIATE_TEST_SUITE_P(
    Values, FormatAmount,
    ::testing::Values(FormatCase{"millions", 1234567, QStringLiteral("1,234,567")},
                      FormatCase{"negative_fraction", -1234.5, QStringLiteral("-1,234.5")},
                      FormatCase{"tiny_is_zero", 0.0004, QStringLiteral("0")},
                      FormatCase{"tiny_negative_is_zero", -0.0004, QStringLiteral("0")},
                      FormatCase{"three_digits", 999, QStringLiteral("999")},
                      FormatCase{"rounded_to_three", 1234.5678, QStringLiteral("1,234.568")},
                      FormatCase{"half", -0.5, QStringLiteral("-0.5")},
                      // Ties go to even on the decimal value, whatever the binary value.
                      FormatCase{"decimal_tie_up", 2.0135, QStringLiteral("2.014")},
                      FormatCase{"decimal_tie_down", 2.0125, QStringLiteral("2.012")},
                      FormatCase{"decimal_tie_carries", -9.9995, QStringLiteral("-10")},
                      FormatCase{"hundred", 100, QStringLiteral("100")},
                      FormatCase{"thousand", 1000, QStringLiteral("1,000")},
                      FormatCase{"hundred_thousand", 100000, QStringLiteral("100,000")},
                      FormatCase{"fifteen_digits", 999999999999999, QStringLiteral("999,999,999,999,999")},
                      FormatCase{"beyond_fifteen_digits", 1e20, QStringLiteral("100,000,000,000,000,000,000.000")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AmountDisplay, TextFormInTextFormOut) {
  // A minus alone shows as zero, but text that is no number throws, so callers showing raw input
  // must be ready for ConversionError.
  EXPECT_EQ(formatAmountText(QStringLiteral("-")), QStringLiteral("0"));
  EXPECT_EQ(formatAmountText(QStringLiteral("۱۲۳۴۵۶۷.۸")), QStringLiteral("1,234,567.8"));
  EXPECT_THROW(formatAmountText(QStringLiteral("x")), ConversionError);
}

// ---- asking about an amount ---------------------------------------------------

TEST(ConfirmAmount, AsksOnlyForZeroOrNegative) {
  ScriptedMessages messages;
  // No answer is scripted yet, because a positive amount must pass without a box.
  EXPECT_TRUE(confirmAmount(QStringLiteral("1,000"), QStringLiteral("c")));
  messages.expect(QStringLiteral("مبلغ وارد شده،مساوی با صفر می باشد"), MR_NO);
  EXPECT_FALSE(confirmAmount(QStringLiteral("0"), QStringLiteral("c")));
  messages.expect(QStringLiteral("مبلغ وارد شده،كوچكتر از صفر می باشد"), MR_YES);
  EXPECT_TRUE(confirmAmount(QStringLiteral("-5"), QStringLiteral("c")));
  // Cancel must count as a refusal just like No.
  messages.expect(QStringLiteral("مبلغ وارد شده،كوچكتر از صفر می باشد"), MR_CANCEL);
  EXPECT_FALSE(confirmAmount(QStringLiteral("-5"), QStringLiteral("c")));
  // Four calls but three boxes: the positive amount asked nothing.
  EXPECT_EQ(messages.shown().size(), 3);
}

// ---- amounts in words ---------------------------------------------------------

class AmountWords : public ::testing::TestWithParam<TextCase> {};

// Zero, empty text and text that is no number all give an empty string; unlike toFloat, nothing is
// thrown for "abc".
TEST_P(AmountWords, WritesTheAmountOut) { EXPECT_EQ(amountInWords(GetParam().input), GetParam().expected); }

// Each piece ends in its own "and", so pieces join by plain concatenation and the last one must
// have it cut off. These constants are initialised from top to bottom, so kWords999 has to stay
// below the pieces it uses.
const QString kHundred = QStringLiteral("یکصد و ");
const QString kNine = QStringLiteral("نه و ");
const QString kNinety = QStringLiteral("نود و ");
const QString kNineHundred = QStringLiteral("نهصد و ");
const QString kAnd = QStringLiteral(" و ");
// 999 as words, without the trailing "و ".
const QString kWords999 = kNineHundred + kNinety + kNine.left(kNine.size() - 2);

// Spaces are compared exactly: twenty starts with one, so 120 has two before it, and a number
// ending in a scale word has none after it. Fractions are dropped, not rounded: -12.75 reads as
// minus twelve, and -0.5 leaves nothing, not even the minus. Milliards are the largest scale, so
// 1000000000105 is worded as one thousand of them, then 105.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountWords,
    ::testing::Values(
        TextCase{"zero", QStringLiteral("0"), QString()}, TextCase{"empty", QString(), QString()},
        TextCase{"hundred_and_five", QStringLiteral("105"), QStringLiteral("یکصد و پنج ")},
        TextCase{"hundred", QStringLiteral("100"), QStringLiteral("یکصد ")},
        TextCase{"hundred_and_ten", QStringLiteral("110"), QStringLiteral("یکصد و ده ")},
        TextCase{"twenty", QStringLiteral("20"), QStringLiteral(" بیست ")},
        TextCase{"hundred_and_twenty", QStringLiteral("120"), QStringLiteral("یکصد و  بیست ")},
        TextCase{"thousand", QStringLiteral("1000"), QStringLiteral("یک هزار")},
        TextCase{"thousand_with_rest", QStringLiteral("1225"), QStringLiteral("یک هزار و دویست و  بیست و پنج ")},
        TextCase{"zeros_in_the_middle", QStringLiteral("1000001"), QStringLiteral("یک میلیون و یک ")},
        TextCase{"negative_with_fraction", QStringLiteral("-12.75"), QStringLiteral("منفی دوازده ")},
        TextCase{"separators", QStringLiteral("1,250,000"), QStringLiteral("یک میلیون و دویست و پنجاه هزار")},
        TextCase{"persian_digits", QStringLiteral("۱,۲۵۰,۰۰۰"), QStringLiteral("یک میلیون و دویست و پنجاه هزار")},
        TextCase{"negative_below_one", QStringLiteral("-0.5"), QString()},
        TextCase{"no_number", QStringLiteral("abc"), QString()},
        TextCase{"one_milliard", QStringLiteral("1000000000"),
                 QStringLiteral("یک ") + QStringLiteral("میلیارد")},
        TextCase{"largest_with_scale_words", QStringLiteral("999,999,999,999"),
                 kWords999 + QStringLiteral("میلیارد") + kAnd + kWords999 + QStringLiteral("میلیون") + kAnd +
                     kWords999 + QStringLiteral("هزار") + kAnd + kWords999},
        TextCase{"thousand_milliards", QStringLiteral("1000000000105"),
                 QStringLiteral("یک هزار") + QLatin1Char(' ') + QStringLiteral("میلیارد") + kAnd +
                     QStringLiteral("یکصد و پنج ")}),
    caseName);

}  // namespace
