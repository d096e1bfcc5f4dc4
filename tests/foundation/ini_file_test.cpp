/*
 * Checks how IniFile reads, changes and saves settings, by comparing the values it returns and the
 * exact text it leaves on disk. Each test works in its own TempDataFolder, which supplies the raw
 * file or leaves it absent. Changes made on an object are put on disk by save(), while the static
 * read and write do their work in one call on a path. The parameterized part runs one stored text
 * after another through the integer and Boolean rules.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "support/temp_data_folder.h"

TEST(IniFile, KeysAndSectionsMatchWithoutRegardToCase) {
  TempDataFolder folder;
  folder.writeFile(QStringLiteral("a.ini"), QStringLiteral("; kept\n[ExtPref]\nAutoUpdate=0\nFirstHL = 12 \n\n[other]\nx=1\n"));
  IniFile ini(folder.path(QStringLiteral("a.ini")));
  EXPECT_FALSE(ini.readBool(QStringLiteral("extpref"), QStringLiteral("AUTOUPDATE"), true));
  EXPECT_EQ(ini.readInt(QStringLiteral("EXTPREF"), QStringLiteral("firsthl"), 8), 12);

  // Section and key are both spelled unlike the file, and still the existing line is changed in
  // place instead of a second one being added.
  ini.writeBool(QStringLiteral("EXTPREF"), QStringLiteral("autoupdate"), true);
  // A new key goes after the last key of its section, before the blank line that parts it from the
  // next one.
  ini.writeString(QStringLiteral("extpref"), QStringLiteral("NewKey"), QStringLiteral("متن"));
  ini.save();

  // One line per key, in the case first written; comments and other sections stay.
  EXPECT_EQ(folder.readFile(QStringLiteral("a.ini")),
            QStringLiteral("; kept\n[ExtPref]\nAutoUpdate=1\nFirstHL=12\nNewKey=متن\n\n[other]\nx=1\n"));
  EXPECT_EQ(IniFile::read(folder.path(QStringLiteral("a.ini")), QStringLiteral("EXTpref"), QStringLiteral("newkey")),
            QStringLiteral("متن"));
}

TEST(IniFile, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  TempDataFolder folder;
  const QString path = folder.path(QStringLiteral("new.ini"));
  IniFile ini(path);
  EXPECT_FALSE(ini.existed());
  EXPECT_EQ(ini.readString(QStringLiteral("gen"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_DOUBLE_EQ(ini.readFloat(QStringLiteral("gen"), QStringLiteral("f"), 2.5), 2.5);

  // The section does not exist either, so the write creates the file, the header and the key
  // together.
  IniFile::write(path, QStringLiteral("gen"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(folder.readFile(QStringLiteral("new.ini")), QStringLiteral("[gen]\nk=v\n"));
  // Written through a temporary file: nothing else is left in the folder.
  EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("new.ini")});
}

TEST(IniFile, RefusedWriteRaisesTheError) {
  TempDataFolder folder;
  IniFile ini(folder.path(QStringLiteral("no-such-folder/x.ini")));
  // Setting the value does not touch the missing folder; the failure comes out at save(), as an
  // exception.
  ini.writeInt(QStringLiteral("gen"), QStringLiteral("k"), 1);
  EXPECT_THROW(ini.save(), AppError);
}

struct IntCase {
  const char* name;
  const char* stored;  // nullptr: no key
  int expected;  // with default 7
};

class IniIntRules : public ::testing::TestWithParam<IntCase> {};

TEST_P(IniIntRules, ReadsByThePlatformRules) {
  TempDataFolder folder;
  const IntCase& c = GetParam();
  const QString path = folder.path(QStringLiteral("r.ini"));
  // With no stored text the file is not made at all, so the "missing" case reads from an absent
  // file.
  if (c.stored) folder.writeFile(QStringLiteral("r.ini"), QStringLiteral("[gen]\nk=") + QString::fromUtf8(c.stored) + '\n');
  const IniFile ini(path);
  EXPECT_EQ(ini.readInt(QStringLiteral("gen"), QStringLiteral("k"), 7), c.expected);
  // A Boolean is the integer read with the default 1 or 0, true when not 0.
  EXPECT_EQ(ini.readBool(QStringLiteral("gen"), QStringLiteral("k"), false), ini.readInt(QStringLiteral("gen"), QStringLiteral("k"), 0) != 0);
}

// "$1F" is hexadecimal, 1 * 16 + 15 = 31. Text that is no whole number gives the default, and so
// does 99999999999, which does not fit an int and is not clamped. Read as a Boolean, "-1" is true,
// while "1.5" falls back to the default 0 and is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntRules,
    ::testing::Values(IntCase{"missing", nullptr, 7}, IntCase{"one", "1", 1}, IntCase{"zero", "0", 0},
                      IntCase{"minusOne", "-1", -1}, IntCase{"blanks", " 42 ", 42}, IntCase{"hexDollar", "$1F", 31},
                      IntCase{"hex0x", "0x10", 16}, IntCase{"word", "True", 7}, IntCase{"empty", "", 7},
                      IntCase{"decimal", "1.5", 7}, IntCase{"tooLarge", "99999999999", 7}),
    [](const ::testing::TestParamInfo<IntCase>& i) { return std::string(i.param.name); });
