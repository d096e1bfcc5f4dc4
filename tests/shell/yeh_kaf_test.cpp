// The Yeh/Kaf conversion of the database and the item-list files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <tuple>

#include "books/schema_test_support.h"
#include "books/stored_words.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/maintenance.h"
#include "shell/maintenance_texts.h"
#include "shell/yeh_kaf.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kA = QString(QChar(0x064A));  // Arabic Yeh
const QString kP = QString(QChar(0x06CC));  // Persian Yeh
const QString kK = QString(QChar(0x0643));  // Arabic Kaf

QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeTextFile(const QString& path, const QString& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text.toUtf8());
}

class YehKafTest : public EngineTest {
 protected:
  int arabicYehRows(const QString& table, const QString& column) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 LIKE ?").arg(table, column),
                       {"%" + kA + "%"}).toInt();
  }
  QTemporaryDir folder_;
};

TEST_P(YehKafTest, ConvertsOnceAndMergesAccountsWithoutLosingBalances) {
  ScriptedMessages messages;
  const QString capital = words::personCapital();
  const QString capitalArabic = QString(capital).replace(kP, kA);
  ASSERT_NE(capital, capitalArabic);
  db().exec(planted, "INSERT INTO mashkhas2 (code, esm, mondeh) VALUES (10, ?, 100)", {capital});
  db().exec(planted, "INSERT INTO mashkhas2 (code, esm, mondeh) VALUES (11, ?, -30)", {capitalArabic});
  db().exec(planted, "INSERT INTO ashkhas2 (fchcode, kind, esmcode, mondehf) VALUES (1, 'a', ?, 100)", {capital});
  db().exec(planted, "INSERT INTO ashkhas2 (fchcode, kind, esmcode, mondehf) VALUES (2, 'a', ?, -30)", {capitalArabic});
  db().exec(planted, "INSERT INTO WSHNames (shname) VALUES (?)", {capital});
  db().exec(planted, "INSERT INTO WSHNames (shname) VALUES (?)", {capitalArabic});
  const QString marketerArabic = QString(words::expenseMarketer()).replace(kP, kA);
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, ?)", {words::groupExpense(), marketerArabic});
  // An article with both Arabic letters: the Kaf stays in the database.
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')", {kK + kA + kK});
  writeTextFile(folder_.filePath("BU/Khadamat.itm"), kK + kA + "\n");
  writeTextFile(folder_.filePath("lstAnbars.lst"), "0\n" + kA);

  const YehKafResult r = convertYehKaf(db(), folder_.path());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_TRUE(r.filesConverted);
  EXPECT_TRUE(r.databaseConverted);

  EXPECT_EQ(db().scalar("SELECT count(*) FROM mashkhas2 WHERE esm = ?", {capital}).toInt(), 1);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT mondeh FROM mashkhas2 WHERE esm = ?", {capital}).toDouble(), 70.0);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT sum(mondehf) FROM ashkhas2 WHERE esmcode = ?", {capital}).toDouble(), 70.0);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM WSHNames WHERE shname = ?", {capital}).toInt(), 1);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM gooroh WHERE esm = ?", {words::expenseMarketer()}).toInt(), 1);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM anbar WHERE kala = ?", {kK + kP + kK}).toInt(), 1);
  for (const auto& [t, c] : {std::pair{"mashkhas2", "esm"}, {"ashkhas2", "esmcode"}, {"gooroh", "esm"}, {"anbar", "kala"}})
    EXPECT_EQ(arabicYehRows(t, c), 0) << t;
  EXPECT_EQ(readFile(folder_.filePath("BU/Khadamat.itm")), QString(QChar(0x06A9)) + kP + "\n");
  EXPECT_EQ(readFile(folder_.filePath("lstAnbars.lst")), "0\n" + kP);
  EXPECT_TRUE(PrefMngStore(db()).readBoolean("YUpdated", false));

  // Once done, a second run leaves new Arabic letters alone; the menu's
  // repeated run converts them.
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')", {"x" + kA});
  writeTextFile(folder_.filePath("lstAnbars.lst"), kA);
  const YehKafResult again = convertYehKaf(db(), folder_.path());
  EXPECT_TRUE(again.ok);
  EXPECT_FALSE(again.databaseConverted);
  EXPECT_EQ(arabicYehRows("anbar", "kala"), 1);
  EXPECT_EQ(readFile(folder_.filePath("lstAnbars.lst")), kA);
  const YehKafResult forced = convertYehKaf(db(), folder_.path(), YehKafOptions{true, {}});
  EXPECT_TRUE(forced.databaseConverted);
  EXPECT_EQ(arabicYehRows("anbar", "kala"), 0);
  EXPECT_EQ(readFile(folder_.filePath("lstAnbars.lst")), kP);
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.shown().join('\n').toStdString();
}

// Both spellings of one person were partners of one project: the merged
// partner holds the two shares in one row (a partner is single per project).
TEST_P(YehKafTest, MergedPartnersKeepTheirSharesInOneRow) {
  ScriptedMessages messages;
  const QString name = QStringLiteral("علی") + kP;
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh) VALUES (5, ?, 0)", {name});
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh) VALUES (6, ?, 0)", {QStringLiteral("علی") + kA});
  for (const auto& [prjid, shid, share] : {std::tuple{1, 5, 30.0}, std::tuple{1, 6, 20.0}, std::tuple{2, 6, 10.0}})
    db().exec(planted, "INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, ?, ?)", {prjid, shid, share});
  const YehKafResult r = convertYehKaf(db(), folder_.path());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(db().scalar("SELECT count(*) FROM ushoraka").toInt(), 2);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT darsad FROM ushoraka WHERE prjid = 1 AND shid = 5").toDouble(), 50);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT darsad FROM ushoraka WHERE prjid = 2 AND shid = 5").toDouble(), 10);
}

// Two goods of one warehouse that differ only by the Yeh cannot both take the
// Persian letter. The menu's run leaves the two as they are and says which,
// in Persian, with what to do; everything else is converted. Once the user
// renames one, the next run goes through.
TEST_P(YehKafTest, TwoGoodsThatDifferOnlyByTheYehAreLeftAndToldWhileTheRestIsConverted) {
  const QString teaArabic = QStringLiteral("چا") + kA;
  const QString teaPersian = QStringLiteral("چا") + kP;
  const auto addGoods = [this](const QString& name) {
    return db().insertReturningKey(planted, "INSERT INTO anbar (kala, anbarnum) VALUES (?, '1')", {name}, QStringLiteral("cod"));
  };
  const qint64 arabic = addGoods(teaArabic);
  const qint64 persian = addGoods(teaPersian);
  const qint64 pot = addGoods(QStringLiteral("قور") + kA);  // no twin: converted
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh) VALUES (50, ?, 0)", {QStringLiteral("عل") + kA});
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, ?)", {words::groupGoods(), QStringLiteral("خانگ") + kA});
  db().exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, sharh, mondehf) VALUES (1, 'a', ?, ?, 0)",
            {QStringLiteral("عل") + kA, QStringLiteral("خرید ") + teaArabic});
  MaintenanceContext ctx(db(), mtext::administrator(), folder_.path());
  {
    ScriptedMessages messages;
    messages.expect(mtext::yehTakesLong(), MR_YES);
    EXPECT_TRUE(runYehKafCommand(ctx));
    const QString told = mtext::yehLeftGoods().arg(teaArabic).arg(arabic) + mtext::yehLeftAnd() +
                         mtext::yehLeftGoods().arg(teaPersian).arg(persian) + mtext::yehLeftWarehouse().arg("1");
    ASSERT_TRUE(messages.wasShown(told)) << messages.shown().join('\n').toStdString();
    EXPECT_TRUE(messages.wasShown(mtext::yehLeftTail()));
    EXPECT_EQ(messages.last(), mtext::yehFinished());
    for (const QString& shown : messages.shown())
      EXPECT_FALSE(shown.contains(QRegularExpression("[A-Za-z]"))) << shown.toStdString();  // no engine's text
  }
  // The two goods as they were; everything else converted.
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {arabic}).toString(), teaArabic);
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {persian}).toString(), teaPersian);
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {pot}).toString(), QStringLiteral("قور") + kP);
  for (const auto& [t, c] : {std::pair{"mashkhas", "esm"}, {"gooroh", "esm"}, {"ashkhas", "esmcode"}, {"ashkhas", "sharh"}})
    EXPECT_EQ(arabicYehRows(t, c), 0) << t << "." << c;
  EXPECT_FALSE(PrefMngStore(db()).readBoolean("YUpdated", false));
  EXPECT_TRUE(readFile(folder_.filePath("_logK.txt")).contains(teaArabic));

  // The user renames the first; the next run converts it, and says nothing more.
  db().exec(planted, "UPDATE anbar SET kala = ? WHERE cod = ?", {teaArabic + QStringLiteral(" سبز"), arabic});
  ScriptedMessages messages;
  messages.expect(mtext::yehTakesLong(), MR_YES);
  EXPECT_TRUE(runYehKafCommand(ctx));
  EXPECT_EQ(messages.shown(), (QStringList{mtext::yehTakesLong(), mtext::yehFinished()}));
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = ?", {arabic}).toString(), teaPersian + QStringLiteral(" سبز"));
  EXPECT_EQ(arabicYehRows("anbar", "kala"), 0);
  EXPECT_TRUE(PrefMngStore(db()).readBoolean("YUpdated", false));
}

// A conversion that fails in the middle (here the database gives out once
// the goods are converted) rolls everything back, leaves the data version
// unrecorded and is logged: the start-up offers the update again, and it
// converts once the cause is gone. (A trigger of another's on a table of the
// books is refused before anything is written: own_objects_maintenance_test.)
TEST_P(YehKafTest, FailedConversionRollsBackAndLeavesTheDataVersionUnrecorded) {
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum) VALUES (?, '0')", {"a" + kA});
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh) VALUES (50, ?, 0)", {"b" + kA});
  bool givesOut = true;
  MaintenanceContext ctx(db(), mtext::administrator(), folder_.path());
  ctx.runYehKaf = [&](const YehKafOptions& options) {
    YehKafOptions watched = options;
    watched.progress = [&](const QString& status, int, int) {
      if (givesOut && status == mtext::yehTableDone() + QStringLiteral("anbar"))
        throw DbError(QStringLiteral("disk I/O error"));
    };
    return convertYehKaf(db(), folder_.path(), watched);
  };
  const int before = readDataVersion(db());
  ASSERT_LT(before, programVersionNumber());
  {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("تماس"), MR_OK);
    EXPECT_FALSE(runStructureUpdate(ctx));
  }
  EXPECT_EQ(readDataVersion(db()), before);
  EXPECT_TRUE(structureUpdateDue(db()));
  EXPECT_FALSE(PrefMngStore(db()).readBoolean("YUpdated", false));
  EXPECT_EQ(arabicYehRows("anbar", "kala"), 1);
  EXPECT_EQ(arabicYehRows("mashkhas", "esm"), 1);
  EXPECT_TRUE(readFile(folder_.filePath("_logK.txt")).contains("anbar", Qt::CaseInsensitive));

  givesOut = false;
  ScriptedMessages messages;
  EXPECT_TRUE(runStructureUpdate(ctx));
  EXPECT_EQ(readDataVersion(db()), programVersionNumber());
  EXPECT_TRUE(PrefMngStore(db()).readBoolean("YUpdated", false));
  EXPECT_EQ(arabicYehRows("anbar", "kala"), 0);
  EXPECT_EQ(arabicYehRows("mashkhas", "esm"), 0);
}

INSTANTIATE_ENGINES(YehKafTest);

}  // namespace
