/*
 * Checks the masked date box, its shortcut keys, its hint and the spinner that steps it. A date
 * text is ten characters, year/month/day, with an underscore for each open place, and the table
 * cases put the caret at a known position before one key is sent. Shortcuts, and steps from an
 * empty mask, use the working date, which is held outside the edit, so tests that need it set it
 * for their own scope. Dates follow the Persian calendar, where 1403 is a leap year with a 30th
 * day in its last month.
 */
#include <gtest/gtest.h>

#include <QToolButton>
#include <QtTest/QTest>

#include "foundation/text/dates.h"
#include "foundation/ui/date_edit.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Sets the working date for one scope. The destructor puts an empty one back even when an
// assertion leaves the test early, so that no later test inherits the date.
class WorkingDate {
 public:
  explicit WorkingDate(const QString& d) { setWorkingDate(d); }
  ~WorkingDate() { setWorkingDate(QString()); }
};

// The edit has the keyboard focus (entering it selects the date), then the
// text and caret of the case.
void place(DateEdit& edit, const QString& text, int caret, int selection = 0) {
  // Focus comes first, as the selection made on entry would otherwise undo the caret set below.
  focusOn(&edit);
  edit.setText(text);
  if (selection > 0) edit.setSelection(caret, selection);
  else edit.setCursorPosition(caret);
}

TEST(DateEdit, TypedInWrittenOrderYearMonthDay) {
  DateEdit edit;
  EXPECT_EQ(edit.text(), emptyDateMask());
  focusOn(&edit);
  typeText(QStringLiteral("14050925"));
  EXPECT_EQ(edit.text(), QStringLiteral("1405/09/25"));
  EXPECT_EQ(edit.cursorPosition(), 10);
  typeChar(QLatin1Char('9'));  // a whole date ends the typing
  EXPECT_EQ(edit.text(), QStringLiteral("1405/09/25"));
  // A date selected whole is typed anew; Persian and Arabic-Indic digits land as Latin ones.
  edit.selectAll();
  typeText(QStringLiteral("۱۴۰۲۱٢۰۱"));
  EXPECT_EQ(edit.text(), QStringLiteral("1402/12/01"));
  // Backspace walks back over the slashes as the date was typed.
  for (int i = 0; i < 3; ++i) pressKey(Qt::Key_Backspace);
  // Two presses open the day's places; the third passes the slash and opens the month's second
  // digit, with the caret left on it.
  EXPECT_EQ(edit.text(), QStringLiteral("1402/1_/__"));
  typeText(QStringLiteral("101"));
  EXPECT_EQ(edit.text(), QStringLiteral("1402/11/01"));
}

// One key on a prepared mask. The places are 0 to 3 for the year, 5 and 6 for the month, 8 and 9
// for the day; 4 and 7 are the slashes.
struct MaskCase {
  const char* name;
  QString text;
  int caret;
  int selection;
  int key;   // Qt::Key_Backspace, Qt::Key_Delete, or 0 for the digit below
  QChar digit;
  QString expected;
  int expectedCaret;
};

class DateMaskTyping : public ::testing::TestWithParam<MaskCase> {};

TEST_P(DateMaskTyping, KeyAtCaret) {
  const MaskCase& c = GetParam();
  DateEdit edit;
  place(edit, c.text, c.caret, c.selection);
  if (c.key) pressKey(c.key);
  else typeChar(c.digit);
  EXPECT_EQ(edit.text(), c.expected);
  EXPECT_EQ(edit.cursorPosition(), c.expectedCaret);
}

const QString kFull = QStringLiteral("1403/07/15");

// Keys change places and don't shift the rest of the text. Backspace opens the place left of the
// caret, so from 8 it passes the slash at 7, opens 6 and stops there. Delete opens the place at
// the caret without moving on; from the slash at 4 it opens 5. A digit overwrites: a 1 at 2 turns
// 1403 into 1413. Over a selection the selected places open first, so a 2 over day 15 gives 2_.
INSTANTIATE_TEST_SUITE_P(
    Positions, DateMaskTyping,
    ::testing::Values(
        MaskCase{"backspace_at_start", kFull, 0, 0, Qt::Key_Backspace, {}, kFull, 0},
        MaskCase{"backspace_at_end", kFull, 10, 0, Qt::Key_Backspace, {}, QStringLiteral("1403/07/1_"), 9},
        MaskCase{"backspace_after_second_slash", kFull, 8, 0, Qt::Key_Backspace, {}, QStringLiteral("1403/0_/15"), 6},
        MaskCase{"backspace_after_first_slash", kFull, 5, 0, Qt::Key_Backspace, {}, QStringLiteral("140_/07/15"), 3},
        MaskCase{"backspace_in_year", kFull, 3, 0, Qt::Key_Backspace, {}, QStringLiteral("14_3/07/15"), 2},
        MaskCase{"backspace_on_selection", kFull, 5, 2, Qt::Key_Backspace, {}, QStringLiteral("1403/__/15"), 5},
        MaskCase{"backspace_on_whole_text", kFull, 0, 10, Qt::Key_Backspace, {}, emptyDateMask(), 0},
        MaskCase{"delete_at_end", kFull, 10, 0, Qt::Key_Delete, {}, kFull, 10},
        MaskCase{"delete_at_start", kFull, 0, 0, Qt::Key_Delete, {}, QStringLiteral("_403/07/15"), 0},
        MaskCase{"delete_before_first_slash", kFull, 4, 0, Qt::Key_Delete, {}, QStringLiteral("1403/_7/15"), 5},
        MaskCase{"delete_before_second_slash", kFull, 7, 0, Qt::Key_Delete, {}, QStringLiteral("1403/07/_5"), 8},
        MaskCase{"delete_on_selection", kFull, 8, 2, Qt::Key_Delete, {}, QStringLiteral("1403/07/__"), 8},
        MaskCase{"delete_on_whole_text", kFull, 0, 10, Qt::Key_Delete, {}, emptyDateMask(), 0},
        MaskCase{"digit_on_whole_text_starts_the_year", kFull, 0, 10, 0, QLatin1Char('1'),
                 QStringLiteral("1___/__/__"), 1},
        MaskCase{"digit_before_first_slash_goes_to_month", QStringLiteral("1405/__/__"), 4, 0, 0, QLatin1Char('0'),
                 QStringLiteral("1405/0_/__"), 6},
        MaskCase{"fourth_year_digit_jumps_the_slash", QStringLiteral("140_/__/__"), 3, 0, 0, QLatin1Char('5'),
                 QStringLiteral("1405/__/__"), 5},
        MaskCase{"second_month_digit_jumps_the_slash", QStringLiteral("1405/0_/__"), 6, 0, 0, QLatin1Char('9'),
                 QStringLiteral("1405/09/__"), 8},
        MaskCase{"digit_at_end_refused", kFull, 10, 0, 0, QLatin1Char('9'), kFull, 10},
        MaskCase{"digit_takes_the_place_at_the_caret", kFull, 2, 0, 0, QLatin1Char('1'), QStringLiteral("1413/07/15"), 3},
        MaskCase{"digit_replaces_selection", kFull, 8, 2, 0, QLatin1Char('2'), QStringLiteral("1403/07/2_"), 9},
        MaskCase{"persian_digit", QStringLiteral("1403/07/__"), 8, 0, 0, QChar(0x06F5), QStringLiteral("1403/07/5_"), 9},
        MaskCase{"letter_ignored", QStringLiteral("1403/07/__"), 8, 0, 0, QLatin1Char('x'), QStringLiteral("1403/07/__"), 8}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortcutCase {
  const char* name;
  // The way the letters count: back from the working date when false, ahead when true.
  bool future;
  QString start;
  QChar letter;  // or 0 with `key`
  int key;
  QString expected;
};

class DateShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(DateShortcuts, SetTheDateAndSelectIt) {
  const ShortcutCase& c = GetParam();
  WorkingDate today(QStringLiteral("1403/12/25"));
  DateEdit edit(nullptr, c.future);
  // The caret is put in the middle with nothing selected, so the selection checked below comes
  // from the key itself.
  place(edit, c.start, 3);
  if (c.key) pressKey(c.key);
  else typeChar(c.letter);
  EXPECT_EQ(edit.text(), c.expected);
  EXPECT_EQ(edit.selectedText(), c.expected);
}

const QString kMask = QStringLiteral("____/__/__");

// The letter q gives the working date and w, e, a, s, d, f count 5, 10, 15, 20, 25 and 30 days
// from it. From 1403/12/25, d goes back to 1403/11/30 and f ahead to 1404/01/25, five days to the
// year's end and 25 more. The arrows step the box's own date by a day, but give the working date
// on an empty mask, and Up resets a broken date to the mask.
INSTANTIATE_TEST_SUITE_P(
    Keys, DateShortcuts,
    ::testing::Values(ShortcutCase{"q_today", false, kMask, QLatin1Char('q'), 0, QStringLiteral("1403/12/25")},
                      ShortcutCase{"w_back", false, kMask, QLatin1Char('w'), 0, QStringLiteral("1403/12/20")},
                      ShortcutCase{"e_back", false, kMask, QLatin1Char('e'), 0, QStringLiteral("1403/12/15")},
                      ShortcutCase{"a_back", false, kMask, QLatin1Char('a'), 0, QStringLiteral("1403/12/10")},
                      ShortcutCase{"s_back", false, kMask, QLatin1Char('s'), 0, QStringLiteral("1403/12/05")},
                      ShortcutCase{"d_back", false, kMask, QLatin1Char('d'), 0, QStringLiteral("1403/11/30")},
                      ShortcutCase{"f_back", false, kMask, QLatin1Char('F'), 0, QStringLiteral("1403/11/25")},
                      ShortcutCase{"w_ahead_into_leap_day", true, kMask, QLatin1Char('w'), 0, QStringLiteral("1403/12/30")},
                      ShortcutCase{"f_ahead_over_year_end", true, kMask, QLatin1Char('f'), 0, QStringLiteral("1404/01/25")},
                      ShortcutCase{"persian_layout_q", false, kFull, QChar(0x0636), 0, QStringLiteral("1403/12/25")},
                      ShortcutCase{"up_on_mask", false, kMask, {}, Qt::Key_Up, QStringLiteral("1403/12/25")},
                      ShortcutCase{"up_over_leap_day", false, QStringLiteral("1403/12/30"), {}, Qt::Key_Up,
                                   QStringLiteral("1404/01/01")},
                      ShortcutCase{"down_over_year_start", true, QStringLiteral("1404/01/01"), {}, Qt::Key_Down,
                                   QStringLiteral("1403/12/30")},
                      ShortcutCase{"down_on_mask", true, kMask, {}, Qt::Key_Down, QStringLiteral("1403/12/25")},
                      ShortcutCase{"up_on_broken_date", false, QStringLiteral("1403/0_/15"), {}, Qt::Key_Up, kMask},
                      ShortcutCase{"space_selects", false, kFull, {}, Qt::Key_Space, kFull}),
    [](const auto& info) { return std::string(info.param.name); });

// The working date differs from the text, so a q that got through would show. One check at the end
// is enough, as none of the four keys may change anything.
TEST(DateEdit, ModifiedLettersAndPasteChangeNothing) {
  WorkingDate today(QStringLiteral("1403/12/25"));
  DateEdit edit;
  place(edit, kFull, 3);
  typeChar(QLatin1Char('Q'), Qt::ShiftModifier);
  typeChar(QLatin1Char('q'), Qt::ControlModifier);
  pressKey(Qt::Key_V, Qt::ControlModifier);
  typeChar(QLatin1Char('/'));
  EXPECT_EQ(edit.text(), kFull);
}

TEST(DateEdit, HintFollowsTheText) {
  DateEdit past(nullptr, false);
  DateEdit future(nullptr, true);
  EXPECT_EQ(past.toolTip(), dateHint(emptyDateMask(), false));
  EXPECT_EQ(future.toolTip(), dateHint(emptyDateMask(), true));
  EXPECT_NE(past.toolTip(), future.toolTip());
  past.setText(kFull);
  EXPECT_EQ(past.toolTip(), dateHint(kFull, false));
  EXPECT_NE(past.toolTip(), future.toolTip());
}

TEST(DateSpinner, StepsTheAttachedEdit) {
  WorkingDate today(QStringLiteral("1403/12/29"));
  DateEdit edit;
  DateSpinner spinner;
  attachDateSpinner(&spinner, &edit);
  QTest::mouseClick(spinner.upButton(), Qt::LeftButton);
  EXPECT_EQ(edit.text(), QStringLiteral("1403/12/29"));  // the mask got today
  QTest::mouseClick(spinner.upButton(), Qt::LeftButton);
  QTest::mouseClick(spinner.upButton(), Qt::LeftButton);
  // Two clicks from the 29th pass the leap day, 1403/12/30, and reach the new year.
  EXPECT_EQ(edit.text(), QStringLiteral("1404/01/01"));
  QTest::mouseClick(spinner.downButton(), Qt::LeftButton);
  EXPECT_EQ(edit.text(), QStringLiteral("1403/12/30"));
  // With an open place the date can't be stepped. The spinner leaves it, where the Up key resets
  // it to the mask.
  edit.setText(QStringLiteral("1403/1_/30"));
  QTest::mouseClick(spinner.downButton(), Qt::LeftButton);
  EXPECT_EQ(edit.text(), QStringLiteral("1403/1_/30"));  // errors leave the text
}

}  // namespace
