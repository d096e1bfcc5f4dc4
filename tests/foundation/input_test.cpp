/*
 * Checks the way typed text takes from an edit to a stored value: digits are made Latin, the text
 * is cleaned, checked against the format asked for and turned into a result. Messages go to a
 * ScriptedMessages object, which records them and supplies the answers to questions. The digit
 * warning keeps its count in the program's ini file, so its tests need a data folder set first;
 * the fixture gives each test a new one. The last tests cover the names and the shared config file
 * that lead to that folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "support/scripted_messages.h"

namespace {

TEST(Digits, OnlyPersianDigitsBecomeLatin) {
  EXPECT_EQ(latinDigits(QStringLiteral("۱۴۰۲/۰۱/۰۵")), QStringLiteral("1402/01/05"));
  // These are the Arabic digits, separate characters from the Persian ones though some look alike.
  // latinDigits leaves them alone, while asciiDigits converts both kinds.
  EXPECT_EQ(latinDigits(QStringLiteral("١٢٣")), QStringLiteral("١٢٣"));
  EXPECT_EQ(asciiDigits(QStringLiteral("١٢٣ ۴۵۶")), QStringLiteral("123 456"));
  // The runs are cut out as typed: Persian digits count as digits but are not converted.
  EXPECT_EQ(splitDigitRuns(QStringLiteral("a12-۳۴b5")), QStringList({QStringLiteral("12"), QStringLiteral("۳۴"), QStringLiteral("5")}));
  EXPECT_TRUE(splitDigitRuns(QStringLiteral("--")).isEmpty());
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The data folder is set for the whole program, not for one object, so it has to point to the
    // new folder before a test reads or writes a setting.
    ASSERT_TRUE(setDataFolder(dir_.path()));
  }
  QTemporaryDir dir_;
};

class PersianDigitWarning : public DataFolderTest {
 protected:
  // Opens the file anew at each call and so sees what was really saved; -1 means the key is not
  // there.
  int counter() const {
    return IniFile(programIniPath()).readInt(QStringLiteral("gen"), QStringLiteral("oldCountFASNums"), -1);
  }
  // One window's pass over two edits that both hold Persian digits.
  void pass() {
    // One DigitPass stands for one window's pass. Both texts are converted, but the second adds
    // neither a message nor a count.
    DigitPass p;
    EXPECT_EQ(p.warnPersianDigits(QStringLiteral("۱۲")), QStringLiteral("12"));
    EXPECT_EQ(p.warnPersianDigits(QStringLiteral("a۳")), QStringLiteral("a3"));
  }
};

TEST_F(PersianDigitWarning, FirstThreeOfTenPassesWarnOncePerPass) {
  ScriptedMessages messages;
  DigitPass latinOnly;
  EXPECT_EQ(latinOnly.warnPersianDigits(QStringLiteral("12")), QStringLiteral("12"));
  EXPECT_EQ(counter(), -1);  // nothing counted, nothing written

  pass();
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(messages.shown().size(), 1);
  // Passes 2 and 3 still warn and 4 to 9 are silent, which gives a count of 9 with 3 messages.
  for (int i = 0; i < 8; ++i) pass();
  EXPECT_EQ(counter(), 9);
  EXPECT_EQ(messages.shown().size(), 3);
  pass();  // the tenth resets without a word
  EXPECT_EQ(counter(), 0);
  EXPECT_EQ(messages.shown().size(), 3);
  pass();
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(messages.shown().size(), 4);
  EXPECT_EQ(messages.last(), QStringLiteral("*** هشدار ***\r\nاعداد را یا با قسمت ماشین حساب کیبورد وارد نمایید، یا به جای کیبورد FAS از FA استفاده کنید\r\n******\r\n(اعداد با فرمت کیبورد FA ذخیره و جستجو خواهند شد)"));
}

// ---- the input box's rules ---------------------------------------------------------

TEST(InputCleaning, QuotesStayBracketsDigitsAndLength) {
  // The leading blanks go before the length is applied: "it's (a)" is exactly 8 characters, and a
  // cut made first would lose its end.
  EXPECT_EQ(sanitizeInputText(QStringLiteral("  it's [a] \"word\""), 8), QStringLiteral("it's (a)"));
  EXPECT_EQ(sanitizeInputText(QStringLiteral("  abc  "), 255), QStringLiteral("abc"));
  EXPECT_EQ(sanitizeInputText(QStringLiteral("کد ۱۲"), 255), QStringLiteral("کد 12"));
}

struct ConfirmCase {
  const char* name;
  int format;
  bool acceptEmpty;
  QString typed;
  QString shown;   // the edit's text after OK
  QString result;  // what the box gives
};

class InputConfirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(InputConfirm, CleansAndAnswers) {
  const ConfirmCase& c = GetParam();
  ScriptedMessages messages;
  InputBoxRequest r;
  r.format = c.format;
  r.acceptEmpty = c.acceptEmpty;
  // A copy, because confirmInputText rewrites the text it is given; the result is then worked out
  // from the cleaned text.
  QString text = c.typed;
  ASSERT_TRUE(confirmInputText(r, text));
  EXPECT_EQ(text, c.shown);
  EXPECT_EQ(inputBoxResult(r, text), c.result);
  EXPECT_TRUE(messages.shown().isEmpty());
}

// What is shown and what is returned can differ: "0.00" stays in the edit but gives "0", and an
// accepted empty text gives a single double quote. A password skips the cleaning, so its blanks,
// quotes, bracket and Persian digit stay. 1403 is a leap year, so its twelfth month has a day 30.
INSTANTIATE_TEST_SUITE_P(
    Formats, InputConfirm,
    ::testing::Values(
        ConfirmCase{"text_trimmed", stext, false, QStringLiteral("  abc  "), QStringLiteral("abc"), QStringLiteral("abc")},
        ConfirmCase{"quote_kept", stext, false, QStringLiteral("a\"b"), QStringLiteral("a\"b"), QStringLiteral("a\"b")},
        ConfirmCase{"number_zero", snum, false, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
        ConfirmCase{"number_zero_fraction", snum, false, QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0")},
        ConfirmCase{"amount", snum_sprator, false, QStringLiteral("۱,۲۰۰"), QStringLiteral("1,200"), QStringLiteral("1,200")},
        ConfirmCase{"accepted_empty", stext, true, QStringLiteral("   "), QString(), QStringLiteral("\"")},
        ConfirmCase{"password_kept_as_typed", spasswprdtext, false, QStringLiteral(" PaSs'\"[۱] "),
                    QStringLiteral(" PaSs'\"[۱] "), QStringLiteral(" PaSs'\"[۱] ")},
        ConfirmCase{"date", starikh, false, QStringLiteral("1403/12/30"), QStringLiteral("1403/12/30"),
                    QStringLiteral("1403/12/30")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputConfirmRefusals, EmptyTextAndBadDateKeepTheBoxOpen) {
  ScriptedMessages messages;
  InputBoxRequest r;
  // Blanks alone count as empty, since the text is trimmed before the check.
  QString text = QStringLiteral("  ");
  EXPECT_FALSE(confirmInputText(r, text));
  EXPECT_EQ(messages.last(), QStringLiteral(" هیچ اطلاعاتی وارد نشده"));
  r.format = starikh;
  // The same day was accepted for 1403, but 1404 is not a leap year and its last month ends at 29.
  text = QStringLiteral("1404/12/30");
  EXPECT_FALSE(confirmInputText(r, text));
  EXPECT_EQ(messages.last(), QStringLiteral("روز وارد شده درست نمی باشد"));
  r.format = spasswprdtext;
  text = QString();
  EXPECT_FALSE(confirmInputText(r, text));
}

TEST(PercentEntry, PercentOfTheBaseAmount) {
  ScriptedMessages messages;
  // 200000 * 15 / 100 = 30000, returned as text with thousands separators.
  EXPECT_EQ(percentEntry(200000, QStringLiteral("15"), QStringLiteral("c")), QStringLiteral("30,000"));
  EXPECT_EQ(percentEntry(1001, QStringLiteral("50"), QStringLiteral("c")), QStringLiteral("500"));  // 500.5 to even
  EXPECT_EQ(percentEntry(1003, QStringLiteral("50"), QStringLiteral("c")), QStringLiteral("502"));  // 501.5 to even
  // The answer must be scripted before the call that asks. Over 100 percent, No gives no value,
  // and Yes lets the amount through: 200000 * 150 / 100 = 300,000.
  messages.expect(QStringLiteral("درصد وارد شده بیشتر از 100 می باشد"), MR_NO);
  EXPECT_FALSE(percentEntry(200000, QStringLiteral("150"), QStringLiteral("c")).has_value());
  messages.expect(QStringLiteral("درصد وارد شده بیشتر از 100 می باشد"), MR_YES);
  EXPECT_EQ(percentEntry(200000, QStringLiteral("150"), QStringLiteral("c")), QStringLiteral("300,000"));
  messages.expect(QStringLiteral("درصد وارد شده كوچكتر از یا مساوی با 0 می باشد"), MR_CANCEL);
  EXPECT_FALSE(percentEntry(200000, QStringLiteral("0"), QStringLiteral("c")).has_value());
  // The result is an empty text here, not a missing value as after a refusal or for an entry that
  // is no number.
  EXPECT_EQ(percentEntry(1e16, QStringLiteral("90"), QStringLiteral("c")), QString());  // too long for an amount
  EXPECT_FALSE(percentEntry(100, QStringLiteral("x"), QStringLiteral("c")).has_value());
}

// ---- files of the data folder ----------------------------------------------------------

class ProgramFiles : public DataFolderTest {};

TEST_F(ProgramFiles, FoldersAndNames) {
  EXPECT_EQ(appFolder(), dataFolder() + QLatin1Char('/'));
  EXPECT_EQ(stripExtension(QStringLiteral("backg.sad")), QStringLiteral("backg"));
  // The dot in the folder's name is no extension: only the part after the last slash is looked at,
  // so "a.b/file" comes back whole.
  EXPECT_EQ(stripExtension(QStringLiteral("a.b/file.ab")), QStringLiteral("a.b/file"));
  EXPECT_EQ(stripExtension(QStringLiteral("a.b/file")), QStringLiteral("a.b/file"));
  EXPECT_EQ(stripExtension(QStringLiteral("photo.jpeg")), QStringLiteral("photo"));
}

TEST_F(ProgramFiles, SharedFolderFileNamesTheDataFolder) {
  ScriptedMessages messages;
  // Removes any file left from before, so the folder read back below can only come from this
  // write.
  QFile::remove(sharedConfigPath());
  ASSERT_TRUE(writeSharedAppFolder());
  EXPECT_EQ(IniFile(sharedConfigPath()).readString(QStringLiteral("gen"), QStringLiteral("app_folder")), appFolder());
  EXPECT_TRUE(messages.shown().isEmpty());
}

}  // namespace
