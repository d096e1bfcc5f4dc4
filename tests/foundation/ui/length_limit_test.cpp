// The limit of a line edit in characters as a text column counts them:
// typing, typing into a full edit, pasting and setting a text, with
// characters outside the basic plane (two UTF-16 units, one character), and
// an edit that has a validator of its own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "foundation/ui/length_limit.h"
#include "support/ui/widget_test_helper.h"

namespace {

const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// One key that gives a character outside the basic plane, as the window
// system sends it: one event with both halves.
void typeWide(const QString& character) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
  QApplication::sendEvent(QApplication::focusWidget(), &press);
}

void paste(const QString& text) {
  QApplication::clipboard()->setText(text);
  pressKey(Qt::Key_V, Qt::ControlModifier);
}

class LengthLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    limitLength(&edit, 5);
    showActive(&edit);
    focusOn(&edit);
    TRY_ASSERT_EQ(QApplication::focusWidget(), &edit);
  }
  QLineEdit edit;
};

TEST_F(LengthLimitTest, TypingStopsAtTheLimit) {
  EXPECT_EQ(lengthLimit(&edit), 5);
  typeText(QStringLiteral("abcdefg"));
  EXPECT_EQ(edit.text(), QStringLiteral("abcde"));
  // A key typed inside a full edit changes nothing, the caret stays.
  edit.setCursorPosition(2);
  typeChar(QLatin1Char('X'));
  EXPECT_EQ(edit.text(), QStringLiteral("abcde"));
  EXPECT_EQ(edit.cursorPosition(), 2);
  // Room made, room taken.
  pressKey(Qt::Key_Backspace);
  typeChar(QLatin1Char('X'));
  EXPECT_EQ(edit.text(), QStringLiteral("aXcde"));
}

TEST_F(LengthLimitTest, ACharacterOutsideTheBasicPlaneCountsOne) {
  // Five such characters are ten UTF-16 units: setMaxLength(5) would keep two
  // and a half of them.
  for (int i = 0; i < 6; ++i) typeWide(kEmoji);
  EXPECT_EQ(edit.text(), kEmoji.repeated(5));
  pressKey(Qt::Key_Backspace);
  typeChar(QLatin1Char('a'));
  EXPECT_EQ(edit.text(), kEmoji.repeated(4) + QLatin1Char('a'));
}

TEST_F(LengthLimitTest, APasteIsCutInWholeCharactersAtTheCaret) {
  typeText(QStringLiteral("ab"));
  edit.setCursorPosition(1);
  paste(QStringLiteral("x") + kEmoji.repeated(3));
  // Room for three: the first three characters of the paste, whole.
  EXPECT_EQ(edit.text(), QStringLiteral("ax") + kEmoji.repeated(2) + QStringLiteral("b"));
  EXPECT_EQ(edit.cursorPosition(), 6);
  edit.clear();
  paste(QStringLiteral("1234") + kEmoji + QStringLiteral("678"));
  EXPECT_EQ(edit.text(), QStringLiteral("1234") + kEmoji);
  // A text set from elsewhere is cut at its end.
  edit.setText(QStringLiteral("abcd") + kEmoji + QStringLiteral("xyz"));
  EXPECT_EQ(edit.text(), QStringLiteral("abcd") + kEmoji);
}

TEST_F(LengthLimitTest, TheEditsOwnValidatorStillDecides) {
  QLineEdit digits;
  digits.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &digits));
  digits.setText(QStringLiteral("12345"));
  limitLength(&digits, 3);
  EXPECT_EQ(digits.text(), QStringLiteral("123"));
  digits.clear();
  showActive(&digits);
  focusOn(&digits);
  typeText(QStringLiteral("1a2b3c4"));
  EXPECT_EQ(digits.text(), QStringLiteral("123"));
  // A second limit replaces the first and keeps the edit's validator.
  limitLength(&digits, 4);
  EXPECT_EQ(lengthLimit(&digits), 4);
  typeText(QStringLiteral("x45"));
  EXPECT_EQ(digits.text(), QStringLiteral("1234"));
}

}  // namespace
