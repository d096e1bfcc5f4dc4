// The one judge of a value brought from outside: what each column of the
// program's tables holds, as the server's type holds it, whether the value
// comes written as text (a dump's, a container's) or as SQLite keeps it.

#include <gtest/gtest.h>

#include <ostream>

#include "books/schema/column_values.h"
#include "books/schema/schema.h"

namespace {

// Builds a column definition under the plain name c, so the constants below differ only in their
// type and limits. Unused limits stay at zero and NULL is allowed unless the last argument says
// otherwise.
ColumnDef columnOf(ColType type, int size = 0, int precision = 0, int scale = 0, bool notNull = false) {
  ColumnDef c;
  c.name = QStringLiteral("c");
  c.type = type;
  c.size = size;
  c.precision = precision;
  c.scale = scale;
  c.notNull = notNull;
  return c;
}

const ColumnDef kInteger = columnOf(ColType::Integer);
const ColumnDef kBig = columnOf(ColType::BigInt);
const ColumnDef kBit = columnOf(ColType::Bit);
// 18 digits with 3 after the point leave 15 before it, so the largest amount is
// 999999999999999.999. The cases step just under and just over that edge.
const ColumnDef kAmount = columnOf(ColType::Decimal, 0, 18, 3);
// With none after the point the 15 digits are whole ones: 999999999999999 is the last value that
// fits, far below what a 64-bit integer could carry.
const ColumnDef kCounter = columnOf(ColType::Decimal, 0, 15, 0);
const ColumnDef kMoney = columnOf(ColType::Money);
const ColumnDef kReal = columnOf(ColType::Float);
// The width of 5 counts characters, not bytes or UTF-16 units: five four-byte letters, 20 bytes in
// UTF-8, pass, while six letters of two bytes each, 12 bytes, are too long.
const ColumnDef kName = columnOf(ColType::Text, 5);
// Differs from kInteger only in refusing NULL, so the two NULL cases, Missing here and no fault
// there, turn on that flag alone.
const ColumnDef kRequired = columnOf(ColType::Integer, 0, 0, 0, true);
const ColumnDef kGuid = columnOf(ColType::Guid);
// Documents' numbers: whole numbers alone in a decimal and a floating column.
ColumnDef wholeOnly(ColumnDef c) {
  // The parameter is a copy, so the flag goes onto a definition of its own and the one passed in
  // keeps its meaning.
  c.wholeOnly = true;
  return c;
}
const ColumnDef kSaleNumber = wholeOnly(columnOf(ColType::Decimal, 0, 15, 0));
// A floating column has no scale to rule out a fraction; the flag is what makes 2.5 a fault here
// while 7 passes.
const ColumnDef kDealNumber = wholeOnly(columnOf(ColType::Float));

// One row of the written cases. The column is held by address, so it must point at something that
// outlives the row, as the constants above do.
struct Written {
  const char* name;
  const ColumnDef* column;
  std::optional<QByteArray> text;  // none: NULL
  ColumnValueFault fault;
  qint64 whole = 0;  // a whole number's value, when it passes
};
// GoogleTest finds this overload through the argument's namespace and prints the case name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const Written& c, std::ostream* os) { *os << c.name; }

class WrittenValueTest : public ::testing::TestWithParam<Written> {};

TEST_P(WrittenValueTest, IsJudgedAsTheServerTakesIt) {
  const Written& c = GetParam();
  // A null pointer tells the judge the value is NULL, so the view is made first and its address
  // passed only when the case has a text. An empty text still arrives as a real pointer: on
  // kInteger it is NotNumber, where NULL is no fault.
  const QByteArrayView text = c.text ? QByteArrayView(*c.text) : QByteArrayView();
  // Starts at -1, which no case expects, so a judge that passes a whole number without writing its
  // value is caught.
  qint64 whole = -1;
  EXPECT_EQ(writtenValueFault(columnBounds(*c.column), c.text ? &text : nullptr, &whole), c.fault);
  if (c.fault == ColumnValueFault::None && columnBounds(*c.column).kind == ColumnBounds::Whole && c.text) {
    EXPECT_EQ(whole, c.whole);
  }
}

using F = ColumnValueFault;

// At three places -999999999999999.9995 rounds to -1000000000000000.000, 16 digits before the
// point, and is out of range, while 999999999999999.9994 rounds to .999 and fits.
// 100000000000000.0000001 is not whole although a double would lose that fraction, so the text
// cannot be judged through a double. The text with a NUL is built with an explicit length of 3,
// since the plain constructor would stop after the a.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenValueTest,
    ::testing::Values(
        Written{"IntegerAtItsEnds", &kInteger, "-2147483648", F::None, -2147483648LL},
        Written{"IntegerPastItsEnd", &kInteger, "2147483648", F::OutOfRange},
        Written{"IntegerWrittenWithAPointOrExponent", &kInteger, "7.000", F::None, 7},
        Written{"IntegerWrittenWithAnExponent", &kInteger, "1e3", F::None, 1000},
        Written{"AFractionInAWholeNumber", &kInteger, "7.5", F::NotWhole},
        Written{"BigIntegerAtItsEnds", &kBig, "-9223372036854775808", F::None,
                std::numeric_limits<qint64>::min()},
        Written{"BigIntegerPastItsEnd", &kBig, "9223372036854775808", F::OutOfRange},
        Written{"AHugeWholeNumber", &kBig, "1e400", F::OutOfRange},
        Written{"ABitPastItsType", &kBit, "40000", F::OutOfRange},
        Written{"AWord", &kInteger, "abc", F::NotNumber},
        Written{"AnEmptyText", &kInteger, "", F::NotNumber},
        Written{"SpacesAround", &kInteger, " 7", F::NotNumber},
        Written{"APlusSign", &kInteger, "+7", F::NotNumber},
        Written{"Hexadecimal", &kInteger, "0x10", F::NotNumber},
        Written{"GroupedDigits", &kAmount, "1,000", F::NotNumber},
        Written{"NotANumberAsTheServerWritesIt", &kReal, "NaN", F::NotNumber},
        Written{"NotANumberAsQtWritesIt", &kReal, "nan", F::NotNumber},
        Written{"InfinityAsTheServerWritesIt", &kReal, "-Infinity", F::OutOfRange},
        Written{"InfinityAsQtWritesIt", &kReal, "inf", F::OutOfRange},
        Written{"ARealPastADouble", &kReal, "1e309", F::OutOfRange},
        Written{"ARealWithItsExponent", &kReal, "-1.5e-07", F::None},
        Written{"AnAmountAtItsLastDigit", &kAmount, "999999999999999.999", F::None},
        Written{"AnAmountRoundedPastItsDigits", &kAmount, "-999999999999999.9995", F::OutOfRange},
        Written{"AnAmountRoundedWithinItsDigits", &kAmount, "999999999999999.9994", F::None},
        Written{"AnAmountWithAnExponent", &kAmount, "1.5e+14", F::None},
        Written{"AnAmountPastItsDigits", &kAmount, "1e+15", F::OutOfRange},
        Written{"ATinyAmount", &kAmount, "1e-400", F::None},
        Written{"ASalesCounterOfTwoToThe63", &kCounter, "9223372036854775808", F::OutOfRange},
        Written{"ASalesCounterAtItsEnd", &kCounter, "999999999999999", F::None},
        Written{"MoneyPastItsDigits", &kMoney, "1000000000000000", F::OutOfRange},
        Written{"ASaleNumberedTwoAndAHalf", &kSaleNumber, "2.5", F::NotWhole},
        Written{"ASaleNumberWrittenWithAPointAndAnExponent", &kSaleNumber, "3.000e2", F::None},
        Written{"ASaleNumberAFractionPastADoublesDigits", &kSaleNumber, "100000000000000.0000001", F::NotWhole},
        Written{"ADealNumberedTwoAndAHalf", &kDealNumber, "2.5", F::NotWhole},
        Written{"AWholeDealNumber", &kDealNumber, "7", F::None},
        Written{"ATextAtItsWidthInFourByteLetters", &kName, QByteArray("\xf0\x9f\x98\x80").repeated(5), F::None},
        Written{"ATextPastItsWidth", &kName, QStringLiteral("ابجدهو").toUtf8(), F::TooLong},
        Written{"ATextThatIsNoUtf8", &kName, QByteArray("\xd8\xff\x41"), F::NotUtf8},
        Written{"AnOverlongForm", &kName, QByteArray("\xc0\xaf"), F::NotUtf8},
        Written{"ASurrogate", &kName, QByteArray("\xed\xa0\x80"), F::NotUtf8},
        Written{"PastTheLastCharacter", &kName, QByteArray("\xf4\x90\x80\x80"), F::NotUtf8},
        Written{"ACutCharacter", &kName, QByteArray("\xd8"), F::NotUtf8},
        Written{"ANul", &kName, QByteArray("a\0b", 3), F::Nul},
        Written{"AGuid", &kGuid, "8F14E45F-CEEA-467F-A0E6-1A8C3C0D5F3B", F::None},
        Written{"AGuidInBraces", &kGuid, "{8f14e45f-ceea-467f-a0e6-1a8c3c0d5f3b}", F::None},
        Written{"NoGuid", &kGuid, "8f14e45f-ceea-467f-a0e6-1a8c3c0d5f3", F::NotIdentity},
        Written{"NullWhereAValueIsNeeded", &kRequired, std::nullopt, F::Missing},
        Written{"NullWhereNoneIs", &kInteger, std::nullopt, F::None}),
    [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

// A value as SQLite keeps it in the program's column, its affinity applied.
TEST(StoredValueTest, IsJudgedAsTheServerTakesIt) {
  const auto integer = [](qint64 v) { return StoredValue{StoredValue::Integer, v, 0, {}}; };
  const auto real = [](double v) { return StoredValue{StoredValue::Real, 0, v, {}}; };
  // The view does not own its bytes. The cases pass string literals, which last for the whole run;
  // a view of a temporary QByteArray would dangle by the time the loop reads it.
  const auto text = [](QByteArrayView v) { return StoredValue{StoredValue::Text, 0, 0, v}; };
  const StoredValue blob{StoredValue::Blob, 0, 0, {}};
  struct Case {
    const char* name;
    const ColumnDef* column;
    StoredValue value;
    ColumnValueFault fault;
  };
  // Reals arrive already rounded to a double: -99999999999999.999 is held as -100000000000000,
  // whose 15 digits still fit kAmount. 9223372036854775808.0 is one past the largest qint64, so it
  // has to be refused without a plain conversion to that type. The integer 123456 in a text column
  // is measured as written, six characters against a width of 5.
  const QList<Case> cases = {
      {"a whole number", &kInteger, integer(2147483647), F::None},
      {"past it", &kInteger, integer(2147483648LL), F::OutOfRange},
      {"a real past it", &kInteger, real(1e300), F::OutOfRange},
      {"a fraction", &kInteger, real(7.5), F::NotWhole},
      {"a text that read as no number", &kAmount, text("abc"), F::NotNumber},
      {"an amount rounded within its digits", &kAmount, real(-99999999999999.999), F::None},
      {"an amount past its digits", &kCounter, real(9223372036854775808.0), F::OutOfRange},
      {"a whole amount past its digits", &kCounter, integer(1000000000000000LL), F::OutOfRange},
      {"an infinity", &kReal, real(std::numeric_limits<double>::infinity()), F::OutOfRange},
      {"binary data", &kName, blob, F::Binary},
      {"a text that is no UTF-8", &kName, text("\xd8\xff\x41"), F::NotUtf8},
      {"a number in a text column", &kName, integer(123456), F::TooLong},
      {"a guid that is a number", &kGuid, integer(5), F::NotIdentity},
      {"a sale numbered two and a half", &kSaleNumber, real(2.5), F::NotWhole},
      {"a whole sale number", &kSaleNumber, integer(3), F::None},
      {"a deal numbered two and a half", &kDealNumber, real(2.5), F::NotWhole},
      {"a whole deal number as a real", &kDealNumber, real(3.0), F::None},
      {"nothing where a value is needed", &kRequired, StoredValue{}, F::Missing},
  };
  // EXPECT lets the loop go on after a failure, and the streamed name tells which case it was.
  for (const Case& c : cases)
    EXPECT_EQ(storedValueFault(columnBounds(*c.column), c.value), c.fault) << c.name;
}

}  // namespace
