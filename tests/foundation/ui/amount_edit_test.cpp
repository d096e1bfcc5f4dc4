/*
 * Checks how an AmountEdit groups digits, places its caret and refuses keys. The first test types
 * whole amounts in three digit forms and sets a value from code. The table test then applies one
 * key to a prepared text and caret and compares both afterwards, which is where the limits on
 * digits, decimals and signs are pinned down. The last test covers pasting.
 */
#include <gtest/gtest.h>

#include "foundation/ui/amount_edit.h"
#include "support/ui/widget_test_helper.h"

namespace {

TEST(AmountEdit, SeparatorsFollowTheTypingInEveryDigitForm) {
  for (const QString& typed : {QStringLiteral("1234567"), QStringLiteral("۱۲۳۴۵۶۷"), QStringLiteral("١٢٣٤٥٦٧")}) {
    AmountEdit edit;
    typeText(&edit, typed);
    EXPECT_EQ(edit.text(), QStringLiteral("1,234,567"));
    // Seven digits and two separators make nine characters, so the caret has stayed at the end
    // while commas were added.
    EXPECT_EQ(edit.cursorPosition(), 9);
    EXPECT_DOUBLE_EQ(edit.value(), 1234567);
  }
  AmountEdit edit;
  edit.setValue(-1234.5);
  EXPECT_EQ(edit.text(), QStringLiteral("-1,234.5"));
  edit.clear();
  typeText(&edit, QStringLiteral("۱۲۳۴٫۵"));  // the Persian decimal separator
  EXPECT_EQ(edit.text(), QStringLiteral("1,234.5"));
}

struct KeyCase {
  const char* name;
  QString text;
  // Counted in the grouped text, commas included, and the start of the selection when there is
  // one.
  int caret;
  int selection;
  QChar typed;  // 0 for `key`
  int key;
  int maxDigits;
  bool decimalsAllowed;
  QString expected;
  int expectedCaret;
};

class AmountKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(AmountKeys, KeyAtCaret) {
  const KeyCase& c = GetParam();
  AmountEdit edit;
  edit.setMaxDigits(c.maxDigits);
  edit.setDecimalsAllowed(c.decimalsAllowed);
  // The caret is set after the text, because setText moves it to the end.
  edit.setText(c.text);
  // setSelection leaves the caret at the selection's end, so a key refused over the comma at 3 is
  // expected to leave it at 4.
  if (c.selection > 0) edit.setSelection(c.caret, c.selection);
  else edit.setCursorPosition(c.caret);
  if (c.key) pressKey(&edit, c.key);
  else typeChar(&edit, c.typed);
  EXPECT_EQ(edit.text(), c.expected);
  EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
}

const bool kT = true;
// Fifteen digits and four commas, 19 characters, so caret 19 is the end.
const QString kFifteen = QStringLiteral("123,456,789,012,345");

// The caret keeps its place among the digits, not the characters. Replacing the last three digits
// of kFifteen leaves 13 digits and 4 commas, hence caret 17; a 9 typed after the 2 of 1,234 gives
// 12,934 with the caret behind the 9, at 4. Backspace and Delete beside a comma take the digit
// beyond it. A point after the 1 of 12,345 would leave four decimals, one more than the edit
// takes, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, AmountKeys,
    ::testing::Values(
        KeyCase{"sixteenth_digit_refused", kFifteen, 19, 0, QLatin1Char('6'), 0, 15, kT, kFifteen, 19},
        KeyCase{"digit_over_selected_digits", kFifteen, 16, 3, QLatin1Char('6'), 0, 15, kT,
                QStringLiteral("1,234,567,890,126"), 17},
        KeyCase{"digit_over_selected_separator_refused", kFifteen, 3, 1, QLatin1Char('6'), 0, 15, kT, kFifteen, 4},
        KeyCase{"point_refused_without_decimals", QStringLiteral("12"), 2, 0, QLatin1Char('.'), 0, 15, false,
                QStringLiteral("12"), 2},
        KeyCase{"point_accepted", QStringLiteral("12"), 2, 0, QLatin1Char('.'), 0, 15, kT, QStringLiteral("12."), 3},
        KeyCase{"second_point_refused", QStringLiteral("1.2"), 3, 0, QLatin1Char('.'), 0, 15, kT, QStringLiteral("1.2"), 3},
        KeyCase{"point_too_far_left", QStringLiteral("12345"), 1, 0, QLatin1Char('.'), 0, 15, kT,
                QStringLiteral("12,345"), 1},
        KeyCase{"fourth_decimal_refused", QStringLiteral("1.234"), 5, 0, QLatin1Char('5'), 0, 15, kT,
                QStringLiteral("1.234"), 5},
        KeyCase{"digit_before_the_point_with_three_decimals", QStringLiteral("1.234"), 0, 0, QLatin1Char('5'), 0, 15,
                kT, QStringLiteral("51.234"), 1},
        KeyCase{"minus_in_the_middle_refused", QStringLiteral("1234"), 2, 0, QLatin1Char('-'), 0, 15, kT,
                QStringLiteral("1,234"), 2},
        KeyCase{"minus_in_front", QStringLiteral("1234"), 0, 0, QLatin1Char('-'), 0, 15, kT, QStringLiteral("-1,234"), 1},
        KeyCase{"second_minus_refused", QStringLiteral("-1234"), 0, 0, QLatin1Char('-'), 0, 15, kT,
                QStringLiteral("-1,234"), 0},
        KeyCase{"sign_over_selected_sign", QStringLiteral("-1234"), 0, 1, QLatin1Char('+'), 0, 15, kT,
                QStringLiteral("+1,234"), 1},
        KeyCase{"equals_refused", QStringLiteral("12"), 0, 0, QLatin1Char('='), 0, 15, kT, QStringLiteral("12"), 0},
        KeyCase{"digit_before_sign_refused", QStringLiteral("-5"), 0, 0, QLatin1Char('1'), 0, 15, kT,
                QStringLiteral("-5"), 0},
        KeyCase{"letter_refused", QStringLiteral("12"), 2, 0, QLatin1Char('a'), 0, 15, kT, QStringLiteral("12"), 2},
        KeyCase{"backspace_right_of_separator", QStringLiteral("1,234"), 2, 0, {}, Qt::Key_Backspace, 15, kT,
                QStringLiteral("234"), 0},
        KeyCase{"backspace_keeps_caret_among_digits", QStringLiteral("1,234,567"), 9, 0, {}, Qt::Key_Backspace, 15, kT,
                QStringLiteral("123,456"), 7},
        KeyCase{"delete_left_of_separator", QStringLiteral("1,234"), 1, 0, {}, Qt::Key_Delete, 15, kT,
                QStringLiteral("134"), 1},
        KeyCase{"backspace_on_empty", QString(), 0, 0, {}, Qt::Key_Backspace, 15, kT, QString(), 0},
        KeyCase{"digit_in_the_middle_keeps_caret", QStringLiteral("1,234"), 3, 0, QLatin1Char('9'), 0, 15, kT,
                QStringLiteral("12,934"), 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AmountEdit, PasteIsRefused) {
  AmountEdit edit;
  edit.setText(QStringLiteral("12"));
  // Paste is tried as a key press and as a typed v with Control held; neither may add to the text.
  pressKey(&edit, Qt::Key_V, Qt::ControlModifier);
  typeChar(&edit, QLatin1Char('v'), Qt::ControlModifier);
  EXPECT_EQ(edit.text(), QStringLiteral("12"));
}

}  // namespace
