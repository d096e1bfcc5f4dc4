// The start-up steps against real files and real databases.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>

#include "books/fiscal_year.h"
#include "books/schema/schema_upgrade.h"
#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/connections.h"
#include "shell/main_connection.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

using namespace shelltext;

namespace {
void writeBytesFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}
QString firstLine(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readLine()).trimmed();
}
}  // namespace

TEST(Startup, WithoutAFontThatDrawsPersianLettersTheUserIsToldWhatToInstall) {
  // This system's families, told apart by the script fontconfig says they write.
  QStringList arabicScript, otherScripts;
  for (const QString& f : QFontDatabase::families())
    (QFontDatabase::writingSystems(f).contains(QFontDatabase::Arabic) ? arabicScript : otherScripts) << f;
  ASSERT_FALSE(otherScripts.isEmpty());
  const QString found = startup::familyWithPersianLetters(startup::fontFamiliesToCheck());
  ASSERT_FALSE(found.isEmpty()) << "a Persian font is installed for the program";
  EXPECT_TRUE(arabicScript.contains(found)) << found.toStdString();
  EXPECT_EQ(startup::familyWithPersianLetters(otherScripts), QString());
  // A name the system does not know is not taken for the font it falls back on.
  EXPECT_EQ(startup::familyWithPersianLetters({QStringLiteral("No Such Family 7")}), QString());

  ScriptedMessages messages;
  ASSERT_TRUE(getValidateFarsi());  // the setting's default
  EXPECT_TRUE(startup::checkPersianSupport(startup::fontFamiliesToCheck()));
  EXPECT_TRUE(messages.shown().isEmpty());

  EXPECT_FALSE(startup::checkPersianSupport(otherScripts));
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(noPersianFont()));
  EXPECT_TRUE(messages.last().contains(QStringLiteral("apt install fonts-noto-core")));

  // Once the user has said Persian reads well, nothing is checked.
  messages.clear();
  setValidateFarsi(false);
  EXPECT_TRUE(startup::checkPersianSupport(otherScripts));
  EXPECT_TRUE(messages.shown().isEmpty());
  setValidateFarsi(true);
}

TEST(Startup, UpdateIsOfferedOnlyWhenOneIsReallyWaiting) {
  QTemporaryDir data, program;
  const QString ini = data.filePath(QStringLiteral("updateInfo.ini"));
  auto record = [&](const QString& version) {
    IniFile f(ini);
    f.writeString(QStringLiteral("gen"), QStringLiteral("lastDownloadedVersion"), version);
    f.writeString(QStringLiteral("gen"), QStringLiteral("lastFolderName"), QStringLiteral("updates/u1"));
    f.save();
  };
  EXPECT_FALSE(startup::updateWaiting(data.path(), program.path()));  // nothing downloaded
  QDir().mkpath(data.filePath(QStringLiteral("updates/u1")));
  writeBytesFile(startup::updaterProgramPath(program.path()), "#!/bin/sh\n");
  QFile::setPermissions(startup::updaterProgramPath(program.path()), QFile::ReadOwner | QFile::ExeOwner);
  record(QStringLiteral("12.64"));
  EXPECT_FALSE(startup::updateWaiting(data.path(), program.path()));  // 126400 is not newer
  // No version: past the range of versions (as ten thousandths past an int,
  // one of them wrapping round to a number above this program's), no number.
  for (const char* none : {"429509.76", "300000", "1e20", "nan", "-12.65"}) {
    record(QString::fromLatin1(none));
    EXPECT_FALSE(startup::updateWaiting(data.path(), program.path())) << none;
  }
  record(QStringLiteral("12.65"));
  EXPECT_TRUE(startup::updateWaiting(data.path(), program.path()));
  QFile::remove(startup::updaterProgramPath(program.path()));
  EXPECT_FALSE(startup::updateWaiting(data.path(), program.path()));  // no updater to install it
}

TEST(Startup, MarkerAndPendingFiles) {
  QTemporaryDir dir;
  EXPECT_TRUE(startup::versionMarkerOk(dir.path()));  // an installation without markers
  writeBytesFile(dir.filePath(QStringLiteral("v12.63.sad")), "");
  EXPECT_FALSE(startup::versionMarkerOk(dir.path()));  // an update stopped half way
  writeBytesFile(dir.filePath(startup::versionMarkerName()), "");
  EXPECT_TRUE(startup::versionMarkerOk(dir.path()));

  writeBytesFile(dir.filePath(QStringLiteral("FHEADER_U_.SAD")), "new header");
  writeBytesFile(dir.filePath(QStringLiteral("FFOOTER_U.SAD")), "kept footer");
  writeBytesFile(dir.filePath(QStringLiteral("FFOOTER_U_.SAD")), "pending footer");
  startup::restoreHeaderFooterFiles(dir.path());
  EXPECT_EQ(firstLine(dir.filePath(QStringLiteral("FHEADER_U.SAD"))), QStringLiteral("new header"));
  EXPECT_EQ(firstLine(dir.filePath(QStringLiteral("FFOOTER_U.SAD"))), QStringLiteral("kept footer"));
}

TEST(Startup, ConnectionStringOfAClientIsConfirmedOrTyped) {
  QTemporaryDir dir;
  ScriptedMessages messages;
  // Missing file: the embedded database of the data folder, no question.
  EXPECT_EQ(startup::readConnectionString(dir.path(), false), startup::defaultConnectionString(dir.path()));
  writeBytesFile(startup::connectionFilePath(dir.path()), "postgresql://u@old/books\nsecond line\n");
  EXPECT_EQ(startup::readConnectionString(dir.path(), false), QStringLiteral("postgresql://u@old/books"));

  messages.expect(askConnectionRight(), MR_YES);
  EXPECT_EQ(startup::readConnectionString(dir.path(), true), QStringLiteral("postgresql://u@old/books"));

  messages.expect(askConnectionRight(), MR_NO);
  messages.expectInput(connectPrompt(), QStringLiteral("postgresql://u@server/books"));
  EXPECT_EQ(startup::readConnectionString(dir.path(), true), QStringLiteral("postgresql://u@server/books"));
  QFile f(startup::connectionFilePath(dir.path()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("postgresql://u@server/books\n"));
  f.close();

  messages.expect(askConnectionRight(), MR_NO);
  messages.expectInput(connectPrompt(), QString());  // cancelled: the program ends
  EXPECT_TRUE(startup::readConnectionString(dir.path(), true).isEmpty());
}

// A network client without its connection file, or with an empty one, has no
// books here: the connection error names the file, and no database is made.
TEST(Startup, NetworkClientWithoutItsConnectionFileIsTheConnectionError) {
  QTemporaryDir dir;
  ScriptedMessages messages;
  const QString path = startup::connectionFilePath(dir.path());
  EXPECT_TRUE(startup::readConnectionString(dir.path(), true).isEmpty());
  EXPECT_TRUE(messages.wasShown(connectError()));
  EXPECT_TRUE(messages.wasShown(path));
  writeBytesFile(path, "\n");
  ScriptedMessages empty;
  EXPECT_TRUE(startup::readConnectionString(dir.path(), true).isEmpty());
  EXPECT_TRUE(empty.wasShown(path));
  EXPECT_FALSE(QFile::exists(startup::defaultConnectionString(dir.path())));
}

// The data folder holds the server's password and the books: a new folder is
// this user's alone and so is every file the program makes in it, even when
// the program was started with a permissive umask.
TEST(Startup, ANewDataFolderAndItsFilesAreThisUsersOnly) {
  QTemporaryDir base;
  const QString previous = dataFolder();
  const mode_t started = ::umask(022);
  const QString folder = base.filePath(QStringLiteral("data"));
  ASSERT_TRUE(setDataFolder(folder));
  {
    auto prefDb = openSettingsDatabase(settingsDatabaseFile());
    auto usersDb = openLocalDatabase(usersDatabaseFile());
    ScriptedMessages messages;
    auto main = connectMainDatabase(startup::defaultConnectionString(folder));
    ASSERT_TRUE(main.db) << main.error.toStdString();
    main.db->exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES ('a', '0')"));
    writeBytesFile(startup::connectionFilePath(folder), "sqlite:old.db\n");
    messages.expect(askConnectionRight(), MR_NO);
    messages.expectInput(connectPrompt(), QStringLiteral("postgresql://u:password@server/books"));
    ASSERT_FALSE(startup::readConnectionString(folder, true).isEmpty());
    auto mode = [](const QString& path) {
      struct stat st {};
      return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(folder), 0700);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const char* name : {"DataBase.txt", "pref.db", "pref_u.db", "daftar.db", "daftar.db-wal", "daftar.db-shm"})
      EXPECT_TRUE(files.contains(QLatin1String(name))) << name;
    for (const QString& name : files) EXPECT_EQ(mode(QDir(folder).filePath(name)), 0600) << name.toStdString();
  }
  setDataFolder(previous);
  ::umask(started);
}

TEST(Startup, LegacySettingsRecordsAreCopiedIntoTheSettingsDatabase) {
  QTemporaryDir dir;
  auto pref = openSettingsDatabase(dir.filePath(QStringLiteral("pref.db")));
  ScriptedMessages messages;
  // A new installation has no legacy file: nothing happens, nothing is said.
  EXPECT_TRUE(startup::copyOldSettings(*pref, dir.path(), true, true));
  EXPECT_TRUE(messages.shown().isEmpty());

  for (const QString& g : startup::legacySettingsGroups()) {
    QByteArray data(27 * 2, '\0');
    data[0] = 4;
    data.replace(1, 4, "TRUE");
    data[27] = 2;
    data[28] = char(0xC8);  // "ب" in the Persian Windows code page
    data[29] = char(0xE1);  // "ل"
    writeBytesFile(dir.filePath(g + QStringLiteral(".sad")), data);
  }
  EXPECT_TRUE(startup::copyOldSettings(*pref, dir.path(), true));
  EXPECT_TRUE(messages.wasShown(oldSettingsCopied()));
  EXPECT_EQ(readPref(*pref, QStringLiteral("PREF"), 0), QStringLiteral("TRUE"));
  EXPECT_EQ(readPref(*pref, QStringLiteral("rooznameh"), 1), QString::fromUtf8("بل"));

  QFile::remove(dir.filePath(QStringLiteral("KOL.sad")));
  EXPECT_FALSE(startup::copyOldSettings(*pref, dir.path(), false));
  EXPECT_TRUE(messages.wasShown(oldSettingsCopyError()));
}

// ---------------------------------------------------------------- on both engines

class StartupDbTest : public EngineTest {};

TEST_P(StartupDbTest, VersionGatesKeepTheVersionInTheDatabaseAndNeverLowerACounter) {
  QTemporaryDir dir;
  writeBytesFile(dir.filePath(QStringLiteral("GSize/repfish")), "old layout");
  db().exec(planted, QStringLiteral("UPDATE anums SET ghabznum = '250', faknums = '7' WHERE akey = 1"));
  int offered = 0;
  auto r = startup::runVersionGates(db(), dir.path(), [&] { ++offered; });
  EXPECT_TRUE(r.taxLocationsOutdated);
  EXPECT_EQ(offered, 1);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("GSize/repfish"))));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT ghabznum FROM anums WHERE akey = 1")).toString(), QStringLiteral("250"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT faknums FROM anums WHERE akey = 1")).toString(), QStringLiteral("499"));

  // Once the data is at this version, a newly installed computer changes nothing shared.
  startup::recordDataVersion(db(), startup::programVersionNumber());
  startup::recordDataVersion(db(), 100);  // never goes down
  PrefMngStore(db()).writeInt(schemaVersionKey(), kSchemaVersion);
  EXPECT_EQ(startup::readDataVersion(db()), 126400);
  db().exec(planted, QStringLiteral("UPDATE anums SET faknums = '5' WHERE akey = 1"));
  auto other = openAnother();
  r = startup::runVersionGates(*other, dir.path(), [&] { ++offered; });
  EXPECT_FALSE(r.taxLocationsOutdated);
  EXPECT_EQ(offered, 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT faknums FROM anums WHERE akey = 1")).toString(), QStringLiteral("5"));
}

TEST_P(StartupDbTest, FirstYearIsCreatedOnceNamedAfterThisYear) {
  FiscalYearGuard::setClock([] { return QStringLiteral("1404/02/10"); }, [] { return QStringLiteral("10:00:00"); });
  db().exec(planted, QStringLiteral("DELETE FROM NYYearInfo"));
  startup::createFirstYear(db());
  startup::createFirstYear(db());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toInt(), 1);
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1404"));
  EXPECT_EQ(FiscalYearGuard::getCurrentYearStart(db()), QStringLiteral("0000/00/00-00:00:00"));
}

// Books without a year that several computers start on at once: the year is
// looked for inside the transaction that makes it, so one year is made and
// no computer is refused; a later look makes none, whatever its name.
TEST_P(StartupDbTest, FirstYearIsMadeOnceByComputersStartingAtOnce) {
  FiscalYearGuard::setClock([] { return QStringLiteral("1404/02/10"); }, [] { return QStringLiteral("10:00:00"); });
  db().exec(planted, QStringLiteral("DELETE FROM NYYearInfo"));
  db().exec(planted, QStringLiteral("DELETE FROM NYFirstLogIn"));
  const QStringList errors = runOnConnections(fresh().info(), 8, [](Database& conn, int) {
    FiscalYearGuard::createFirstYear(conn, QStringLiteral("1404"));
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
  for (const QString& name : {QStringLiteral("1404"), QStringLiteral("1405")})
    EXPECT_EQ(FiscalYearGuard::createFirstYear(db(), name), QStringLiteral("-1")) << name.toStdString();
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toInt(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM NYFirstLogIn")).toInt(), 1);
  EXPECT_EQ(FiscalYearGuard::getActiveYearName(db()), QStringLiteral("1404"));
}

TEST_P(StartupDbTest, TransactionLeftOpenAtClosingIsRolledBackNotCommitted) {
  ScriptedMessages messages;
  auto conn = openAnother();
  // A writer that never closed its guard (it stays in this buffer, never destroyed).
  alignas(TestTransaction) unsigned char buffer[sizeof(TestTransaction)];
  new (buffer) TestTransaction(*conn);
  conn->exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('LEFT_OPEN', '1')"));
  EXPECT_TRUE(startup::rollbackLeftOpenTransaction(conn));
  EXPECT_TRUE(messages.wasShown(transactionLeftOpen()));
  ASSERT_TRUE(conn);
  EXPECT_FALSE(conn->inTransaction());
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey = 'LEFT_OPEN'")).toInt(), 0);
  EXPECT_FALSE(startup::rollbackLeftOpenTransaction(conn));
}

INSTANTIATE_ENGINES(StartupDbTest);
