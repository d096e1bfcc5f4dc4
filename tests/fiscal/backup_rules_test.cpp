// The backup window's rules without the window: the proposed name, the
// refused names, the folder it starts in and how it is remembered, and the
// backup password.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "fiscal/backup_rules.h"
#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"
#include "support/scripted_messages.h"

namespace {

// The separators go and the seconds are cut off, not rounded: 23:59:59 gives 2359 on the same day,
// not midnight of the next.
TEST(BackupRules, TheProposedNameIsTheDateAndTheMinute) {
  EXPECT_EQ(proposedBackupName(QStringLiteral("1403/01/05"), QStringLiteral("09:30:12")), QStringLiteral("14030105_0930"));
  EXPECT_EQ(proposedBackupName(QStringLiteral("1405/12/29"), QStringLiteral("23:59:59")), QStringLiteral("14051229_2359"));
}

TEST(BackupRules, ReservedAndPathLikeNamesAreRefused) {
  const QString database = QStringLiteral("/data/daftar.db");
  // Refused are "db" and the database file's name without its extension, both in any letter case,
  // and whatever is not a single folder name.
  for (const char* name : {"db", "DB", "Db", "daftar", "DAFTAR", "a/b", "/x", ".", ".."})
    EXPECT_TRUE(backupNameRefused(QString::fromLatin1(name), database)) << name;
  // Only the whole name counts: one that merely begins with a reserved word passes.
  for (const char* name : {"db1", "db_x", "daftar2", "14030105_0930", "a.b"})
    EXPECT_FALSE(backupNameRefused(QString::fromLatin1(name), database)) << name;
  for (const char* name : {"", ".", "..", "a/b", "/a", "a/"}) EXPECT_FALSE(isOneFolderName(QString::fromLatin1(name))) << name;
  // Only one and two dots have a special meaning in a path, so three dots are an ordinary name.
  for (const char* name : {"a", "...", "a b", "a.b"}) EXPECT_TRUE(isOneFolderName(QString::fromLatin1(name))) << name;
}

TEST(BackupRules, TheWindowStartsInTheLastFolderThenTheOneBeforeThenHome) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("program.ini"));
  const QString last = dir.filePath(QStringLiteral("last")) + QLatin1Char('/');
  const QString before = dir.filePath(QStringLiteral("before")) + QLatin1Char('/');
  const QString home = QDir::homePath() + QLatin1Char('/');
  // The ini file does not exist yet, so nothing is remembered and home is the answer.
  EXPECT_EQ(backupStartFolder(ini), home);
  // The folders must really exist, since a remembered folder that is gone is passed over.
  QDir().mkpath(last);
  QDir().mkpath(before);
  // Each new folder pushes the one before it into path_previous. If the repeated third call pushed
  // too, path_previous would become last and the earlier folder would be lost.
  rememberBackupFolder(ini, before);
  rememberBackupFolder(ini, last);
  rememberBackupFolder(ini, last);  // the same folder again changes nothing
  IniFile stored(ini);
  EXPECT_EQ(stored.readString(QStringLiteral("explorerNew2"), QStringLiteral("path")), last);
  EXPECT_EQ(stored.readString(QStringLiteral("explorerNew2"), QStringLiteral("path_previous")), before);
  EXPECT_EQ(backupStartFolder(ini), last);
  // Removing the folders one by one walks through the fallbacks: last, then before, then home.
  QDir(last).removeRecursively();
  EXPECT_EQ(backupStartFolder(ini), before);
  QDir(before).removeRecursively();
  EXPECT_EQ(backupStartFolder(ini), home);
}

TEST(BackupRules, ThePasswordIsAskedOnlyWhenOneIsSet) {
  QTemporaryDir dir;
  auto prefs = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  ScriptedMessages m;
  // With no password set the answer is Right at once, and the empty list of messages proves that
  // nothing was asked.
  EXPECT_EQ(askBackupPassword(prefs.get(), false), BackupPasswordAnswer::Right);
  EXPECT_EQ(m.shown(), QStringList());
  setBackupPassword(*prefs, QStringLiteral("Ramz"));
  struct Case {
    bool atClosing;
    QString typed;
    BackupPasswordAnswer answer;
  };
  // The third case differs from the password only in its first letter's case, which must count. A
  // null QString stands for the input box being cancelled.
  const Case cases[] = {{false, QStringLiteral("Ramz"), BackupPasswordAnswer::Right},
                        {true, QStringLiteral("Ramz"), BackupPasswordAnswer::Right},
                        {false, QStringLiteral("ramz"), BackupPasswordAnswer::Wrong},
                        {true, QString(), BackupPasswordAnswer::Cancelled}};
  for (const Case& c : cases) {
    // Forgets the messages of the previous case, or a wrong-password notice shown earlier would
    // count for this one.
    m.clear();
    m.expectInput(c.atClosing ? fiscaltext::exitPasswordPrompt() : fiscaltext::passwordPrompt(), c.typed);
    EXPECT_EQ(askBackupPassword(prefs.get(), c.atClosing), c.answer) << c.typed.toStdString();
    // The notice must appear for a wrong password and for nothing else; a cancel stays silent.
    EXPECT_EQ(m.wasShown(fiscaltext::wrongPassword()), c.answer == BackupPasswordAnswer::Wrong);
  }
}

}  // namespace
