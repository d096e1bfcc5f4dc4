// The main window's own commands without their windows: the cash box text,
// the old-style VAT switch, the consumer-price and contract settings, the
// balance alarm's check, and how programs are started.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "shell/balance_alarm.h"
#include "shell/program_launch.h"
#include "shell/shell_action_texts.h"
#include "shell/shell_commands.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Runs the main window's commands as plain functions and checks their return value, the messages
// they show and what they leave in the database or the ini file. The tests on this fixture work on
// a database and are repeated for each engine; the program launch tests further down use a fixture
// without one. Messages go to a ScriptedMessages object, which must be alive before the command is
// called and which also supplies the answers to questions. Programs and documents are never really
// opened, because the starter and the opener are replaced by functions that record the call.
class ShellCommandsTest : public EngineTest {
 protected:
  // Updates the existing row with akey 1 and does not insert one, so the new database must already
  // hold that cash box.
  void setCash(double amount) {
    db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = ? WHERE akey = 1"), {amount});
  }
  // Returns a count instead of a yes or no, so that an article registered twice is noticed.
  int articles() {
    return db().scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala = ?"), {words::articleVat()}).toInt();
  }
  // Every registration row of each of the four tables, as text.
  QList<QStringList> registrations() {
    // The outer list has one entry for each table in the order of the loop, an empty one where the
    // table has no rows. The queries have no ORDER BY, so comparing is dependable only while a
    // table holds at most one row.
    QList<QStringList> all;
    for (const char* table : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"}) {
      QStringList rows;
      // A table name cannot be a bound value, so it is put into the text; it comes only from the
      // fixed list above.
      QSqlQuery q = db().query(
          QStringLiteral("SELECT Kalakey, tedad, AutoPrice, AutoPercent, res1 FROM %1").arg(QLatin1String(table)));
      // The last number is formatted with 'f' and no decimals because the default format would
      // turn 1000000 into 1e+06 and the comparison would fail.
      while (q.next())
        rows << QStringLiteral("%1,%2,%3,%4,%5")
                    .arg(q.value(0).toLongLong())
                    .arg(q.value(1).toDouble())
                    .arg(q.value(2).toDouble())
                    .arg(q.value(3).toDouble())
                    .arg(q.value(4).toDouble(), 0, 'f', 0);
      all << rows;
    }
    return all;
  }
  TempDataFolder folder;
};

TEST_P(ShellCommandsTest, TheCashBoxBalanceWithItsSeparators) {
  setCash(1250000);
  EXPECT_EQ(cashBalanceText(db()), QStringLiteral("موجودی صندوق\r\n1,250,000"));
  // A negative balance keeps its sign.
  setCash(-1);
  EXPECT_EQ(cashBalanceText(db()), QStringLiteral("موجودی صندوق\r\n-1"));
}

TEST_P(ShellCommandsTest, OldStyleVatOnTwiceRegistersTheArticleOnceAndOffKeepsIt) {
  ScriptedMessages m;
  // Both calls must succeed and both must show the message, though the second finds the article
  // and its registrations already there.
  ASSERT_TRUE(switchOldStyleVat(db(), true));
  ASSERT_TRUE(switchOldStyleVat(db(), true));
  EXPECT_EQ(m.shown(), QStringList({acttext::oldStyleVatOn(), acttext::oldStyleVatOn()}));
  ASSERT_EQ(articles(), 1);
  QSqlQuery a = db().query(QStringLiteral("SELECT cod, tedad, ghymat, vahed1, vahed2, joz, kharab, saghf, gooroh, "
                                          "ghymatf, anbarnum, barcode, p2, p3, p4 FROM anbar WHERE kala = ?"),
                           {words::articleVat()});
  ASSERT_TRUE(a.next());
  // The article's code is given by the program, so it is read here and then expected as the
  // Kalakey of the registrations.
  const qint64 cod = a.value(0).toLongLong();
  QStringList columns;
  // Starts at 1 to leave out the code, which has no fixed value. Trimmed text makes padded and
  // numeric columns comparable across engines, and a null reads as an empty text.
  for (int c = 1; c < 15; ++c) columns << a.value(c).toString().trimmed();
  EXPECT_EQ(columns, QStringList({"0", "0", QStringLiteral("عدد"), "", "1", "0", "0", words::goodsIncome(), "0", "0", "",
                                  "0", "0", "0"}));
  // Code, quantity 1, price 0, percent 0 and res1 1000000; after two switches each of the four
  // tables must hold this one row and no second.
  const QStringList one = {QStringLiteral("%1,1,0,0,1000000").arg(cod)};
  EXPECT_EQ(registrations(), QList<QStringList>({one, one, one, one}));

  // Turned on beforehand, so that the check after switching off shows the command really turned it
  // off.
  setTTMSRepEnabled(true);
  m.clear();
  ASSERT_TRUE(switchOldStyleVat(db(), false));
  EXPECT_EQ(m.shown(), QStringList({oldStyleVatOffText()}));
  // Switching off empties the four tables but keeps the article itself, so rows that refer to its
  // code still find it.
  EXPECT_EQ(registrations(), QList<QStringList>({{}, {}, {}, {}}));
  EXPECT_EQ(articles(), 1);
  EXPECT_FALSE(getTTMSRepEnabled());
  // Off again: nothing was registered, nothing is said.
  m.clear();
  ASSERT_TRUE(switchOldStyleVat(db(), false));
  EXPECT_TRUE(m.shown().isEmpty());
}

TEST_P(ShellCommandsTest, OldStyleVatOffWithoutTheArticleSaysNothing) {
  ScriptedMessages m;
  // Having nothing to switch off counts as success, and the article must not be created on the
  // way.
  ASSERT_TRUE(switchOldStyleVat(db(), false));
  EXPECT_TRUE(m.shown().isEmpty());
  EXPECT_EQ(articles(), 0);
}

TEST_P(ShellCommandsTest, OldStyleVatFailingInTheLastTableChangesNothing) {
  // A registration table the switch cannot write: the fourth one is gone.
  db().execRaw(QStringLiteral("DROP TABLE NAutoRowRevSell"));
  ScriptedMessages m;
  // The article and the rows of the other tables belong to one unit of work: when one table fails,
  // none of them may remain.
  EXPECT_FALSE(switchOldStyleVat(db(), true));
  EXPECT_TRUE(m.last().startsWith(acttext::processErrorCrLf())) << m.last().toStdString();
  EXPECT_EQ(articles(), 0);
  // Counts the three remaining tables directly, since registrations() would itself fail on the
  // dropped one.
  for (const char* table : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy"})
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
}

TEST_P(ShellCommandsTest, TheBalanceAlarmFindsWhatTheSettingsAskFor) {
  // The balances 0, -5 and 10 lie on, below and above the limit, so "<" must find one bank, "<="
  // two, and the third must never appear.
  db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi) VALUES (?, '11-2', 0)"), {QStringLiteral("ملت")});
  db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi) VALUES (?, '7', -5)"), {QStringLiteral("تجارت")});
  db().exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi) VALUES (?, '9', 10)"), {QStringLiteral("سپه")});
  struct Case {
    const char* name;
    double cash;
    bool cashOn;
    QString cashOp;
    bool bankOn;
    QString bankOp;
    bool cashShown;
    bool cashZero;
    QStringList banks;
  };
  // The order is part of the expectation and is not the order of insertion: the bank with -5 was
  // inserted second but comes first.
  const QStringList both = {QStringLiteral("تجارت"), QStringLiteral("ملت")};
  // With cash 0, "<" finds nothing, while "<=" shows the alarm and marks it as zero; cash -1 shows
  // it without that mark. A comparison that is not recognised falls back to "<=". The text "< 0 OR
  // 1=1 --" therefore finds the two banks at 0 and -5; if it became part of the query, the bank
  // with 10 would be listed too.
  const QList<Case> cases = {
      {"cash 0 below", 0, true, "<", false, "", false, false, {}},
      {"cash 0 at or below", 0, true, "<=", false, "", true, true, {}},
      {"cash -1", -1, true, "<", false, "", true, false, {}},
      {"cash positive", 5, true, "<=", false, "", false, false, {}},
      {"an unknown comparison is at or below", 0, true, "0) OR (1=1", false, "", true, true, {}},
      {"banks at or below", 5, false, "<=", true, "<=", false, false, both},
      {"banks below", 5, false, "<=", true, "<", false, false, {QStringLiteral("تجارت")}},
      {"a stored text never reaches the query", 5, false, "", true, "< 0 OR 1=1 --", false, false, both},
      {"both off", -1, false, "<=", false, "<=", false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCash(c.cash);
    // The settings are filled in memory and not loaded, so each case depends only on its own row
    // of the table.
    StartupSettings s;
    s.cashWarningOn = c.cashOn;
    s.cashWarningOperator = c.cashOp;
    s.bankWarningOn = c.bankOn;
    s.bankWarningOperator = c.bankOp;
    const BalanceAlarmFindings found = checkBalances(db(), s);
    EXPECT_EQ(found.cashShown, c.cashShown);
    EXPECT_EQ(found.cashZero, c.cashZero);
    QStringList names;
    for (const AlarmBank& b : found.banks) names << b.name;
    EXPECT_EQ(names, c.banks);
    // Either finding alone is enough for the alarm.
    EXPECT_EQ(found.any(), c.cashShown || !c.banks.isEmpty());
    // Whether a check is wanted depends on the two switches alone: the case with cash 5 wants one
    // although it finds nothing.
    EXPECT_EQ(balanceAlarmWanted(s), c.cashOn || c.bankOn);
  }
}

TEST_P(ShellCommandsTest, TheConsumerPriceSwitchAndTheContractFileAreThisComputersSettings) {
  StartupSettings s;
  // One call has to change both the settings in memory and the ini file, or the running program
  // and its next start would disagree.
  setConsumerPriceShown(s, true);
  EXPECT_TRUE(s.showConsumerPrice);
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("other"), QStringLiteral("ConsumerPriceShow")), "1");
  setConsumerPriceShown(s, false);
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("other"), QStringLiteral("ConsumerPriceShow")), "0");

  // With nothing stored the setting reads as two backslashes (four in the source because of
  // escaping), and that value means that no file was chosen.
  EXPECT_EQ(contractFile(), QStringLiteral("\\\\"));
  EXPECT_FALSE(contractFileChosen(contractFile()));
  setContractFile(QStringLiteral("/home/u/قرارداد.odt"));
  EXPECT_EQ(IniFile::read(programIniPath(), QStringLiteral("worddoc"), QStringLiteral("fname")),
            QStringLiteral("/home/u/قرارداد.odt"));
  // Any real path counts as chosen; the file itself is not created here, so its existence is not
  // part of this check.
  EXPECT_TRUE(contractFileChosen(contractFile()));
}

// Needed only for the database fixture; the launch tests below are TEST_F and run once.
INSTANTIATE_ENGINES(ShellCommandsTest);

// ---------------------------------------------------------------- programs

// An executable script in `dir` (or a plain file when `executable` is false).
QString makeProgram(const QTemporaryDir& dir, const QString& name, bool executable = true) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write("#!/bin/sh\nexit 0\n");
  f.close();
  // setPermissions replaces the whole set, so the plain file ends up without any execute
  // permission, which is what the launch check must notice.
  f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                              : QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

// Replaces the program starter with one that records the command and reports success. The
// replacement refers to this fixture, so it must be taken away in TearDown before the fixture is
// gone. A test may put in another starter midway; TearDown removes that one as well.
class ProgramLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    overrideProgramStarter([this](const ProgramCommand& c, QString*) {
      started << c;
      return true;
    });
  }
  void TearDown() override { overrideProgramStarter(nullptr); }
  TempDataFolder folder;
  QTemporaryDir dir;
  QList<ProgramCommand> started;
};

TEST_F(ProgramLaunchTest, OnlyAnExistingExecutableFileStartsAndANewPathIsAskedAboutFirst) {
  const QString tool = makeProgram(dir, QStringLiteral("tool"));
  const QString other = makeProgram(dir, QStringLiteral("other"));
  const QString plain = makeProgram(dir, QStringLiteral("plain"), false);
  ScriptedMessages m;
  struct Refused {
    const char* name;
    QString path;
  };
  // No answer is scripted for these four, because the path must be refused before the question is
  // asked. The folder is the subtle case: it exists and normally carries execute permission, yet
  // it is not a file.
  for (const Refused& r : {Refused{"missing", dir.filePath(QStringLiteral("none"))}, Refused{"not executable", plain},
                           Refused{"a folder", dir.path()}, Refused{"empty", QString()}}) {
    SCOPED_TRACE(r.name);
    m.clear();
    EXPECT_EQ(launchProgram(QStringLiteral("TAX_PATH"), {r.path, {}}), LaunchResult::Missing);
    EXPECT_TRUE(m.last().startsWith(acttext::programMissing()));
  }
  // A new path: asked first; No starts nothing.
  m.expect(acttext::startNewProgramQuestion(), MR_NO);
  EXPECT_EQ(launchProgram(QStringLiteral("TAX_PATH"), {tool, {}}), LaunchResult::Declined);
  // The refusal must also leave nothing remembered, as the next launch of the same path expects
  // the question again.
  EXPECT_TRUE(started.isEmpty());
  m.expect(acttext::startNewProgramQuestion(), MR_YES);
  EXPECT_EQ(launchProgram(QStringLiteral("TAX_PATH"), {tool, {QStringLiteral("a b"), QStringLiteral("; rm -rf ~")}}),
            LaunchResult::Started);
  // The same path again starts without a question; the arguments stay apart.
  EXPECT_EQ(launchProgram(QStringLiteral("TAX_PATH"), {tool, {}}), LaunchResult::Started);
  // An ASSERT, since the next line reads the first element.
  ASSERT_EQ(started.size(), 2);
  // "a b" must arrive as one argument and the text with the semicolon as another; joining them
  // into a shell command line would split the first and run the second.
  EXPECT_EQ(started[0], ProgramCommand({tool, {QStringLiteral("a b"), QStringLiteral("; rm -rf ~")}}));
  EXPECT_EQ(lastStartedProgram(QStringLiteral("TAX_PATH")), tool);
  // Another path for the same purpose is asked about again; other purposes keep their own.
  m.expect(acttext::startNewProgramQuestion(), MR_NO);
  // A declined path does not displace the remembered one: further down the first tool is launched
  // again for this purpose with no question scripted.
  EXPECT_EQ(launchProgram(QStringLiteral("TAX_PATH"), {other, {}}), LaunchResult::Declined);
  m.expect(acttext::startNewProgramQuestion(), MR_YES);
  // The tool was already accepted for TAX_PATH, but acceptance belongs to a purpose, so the
  // question comes again here.
  EXPECT_EQ(launchProgram(QStringLiteral("calculator"), {tool, {}}), LaunchResult::Started);
  // A start that fails is reported.
  overrideProgramStarter([](const ProgramCommand&, QString* error) {
    *error = QStringLiteral("denied");
    return false;
  });
  // Gets past the question and fails only in the starter, whose error text is then added to the
  // message.
  EXPECT_EQ(launchProgram(QStringLiteral("TAX_PATH"), {tool, {}}), LaunchResult::Failed);
  EXPECT_EQ(m.last(), acttext::processError() + QStringLiteral("denied"));
}

TEST_F(ProgramLaunchTest, TheCalculatorAndTheEditorComeFromTheSettingOrTheDesktopEntries) {
  const QString calc = makeProgram(dir, QStringLiteral("calc-tool"));
  const QString editor = makeProgram(dir, QStringLiteral("edit-tool"));
  QDir(dir.path()).mkpath(QStringLiteral("apps"));
  const QString apps = dir.filePath(QStringLiteral("apps"));
  const auto entry = [&](const QString& file, const QString& text) {
    writeTestFile(QDir(apps).filePath(file), text.toUtf8());
  };
  // The entries that must be passed over sort before the wanted ones by file name. This one points
  // to a program that exists, so only NoDisplay can rule it out; if it were taken, the calculator
  // would come back as the editor.
  entry(QStringLiteral("a-hidden.desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nNoDisplay=true\nCategories=Utility;Calculator;\nExec=") +
            editor + QStringLiteral("\n"));
  // Lists both categories, so it would be a wrong answer to either search if Terminal were
  // ignored.
  entry(QStringLiteral("b-terminal.desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nTerminal=true\nCategories=Calculator;TextEditor;\nExec=") +
            editor + QStringLiteral("\n"));
  // Has nothing against it except that its program does not exist.
  entry(QStringLiteral("b-missing.desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nCategories=Calculator;\nExec=/nowhere/calc %f\n"));
  // The arguments must become --mode and 100%: "%%" stands for one percent sign and the file
  // placeholder %U is dropped. The Exec in the later group must not replace the one in [Desktop
  // Entry].
  entry(QStringLiteral("c-calc.desktop"), QStringLiteral("[Desktop Entry]\nName=x\nType=Application\nCategories=Utility;"
                                                         "Calculator;\nExec=") +
                                              calc + QStringLiteral(" --mode 100%% %U\n[Other]\nExec=/bin/false\n"));
  // The quotes around the path are removed and %F is dropped, which leaves a command without
  // arguments.
  entry(QStringLiteral("d-edit.desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nCategories=TextEditor;\nExec=\"") + editor +
            QStringLiteral("\" %F\n"));
  EXPECT_EQ(desktopEntryCommand({apps}, QStringLiteral("Calculator")),
            ProgramCommand({calc, {QStringLiteral("--mode"), QStringLiteral("100%")}}));
  EXPECT_EQ(desktopEntryCommand({apps}, QStringLiteral("TextEditor")), ProgramCommand({editor, {}}));
  // No entry has this category, so the result is empty and not some default program.
  EXPECT_FALSE(desktopEntryCommand({apps}, QStringLiteral("WebBrowser")).has_value());

  // This computer's own command comes first.
  IniFile::write(programIniPath(), QStringLiteral("programs"), QStringLiteral("calculator"),
                 QStringLiteral("\"") + calc + QStringLiteral("\" -x"));
  // The stored line is split in the same way, quoted path first and then -x.
  EXPECT_EQ(desktopToolCommand(DesktopTool::Calculator), ProgramCommand({calc, {QStringLiteral("-x")}}));
}

TEST_F(ProgramLaunchTest, AMissingDocumentIsRefusedAndAnOpenOneGoesToTheDesktop) {
  QList<QUrl> opened;
  // The opener refers to the local list, so it has to be removed before the test ends.
  overrideDocumentOpener([&](const QUrl& u) {
    opened << u;
    return true;
  });
  ScriptedMessages m;
  EXPECT_FALSE(openDocument(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.odt")))));
  EXPECT_TRUE(m.last().contains(acttext::noSuchFile()));
  // A document needs no execute permission, unlike a program.
  const QString doc = makeProgram(dir, QStringLiteral("contract.odt"), false);
  EXPECT_TRUE(openDocument(QUrl::fromLocalFile(doc)));
  // Exactly one address also proves that the missing file never reached the opener.
  EXPECT_EQ(opened, QList<QUrl>({QUrl::fromLocalFile(doc)}));
  overrideDocumentOpener(nullptr);
}

}  // namespace
