// Delete-all, the default-row rebuild, photo-studio defaults and tax locations.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "books/schema_test_support.h"
#include "books/schema/default_rows.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/settings/data_folder.h"
#include "persons/tax_locations.h"
#include "photo/photo_defaults.h"
#include "printing/table_import.h"
#include "shell/maintenance.h"
#include "shell/maintenance_texts.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/workbook_files.h"
#include "support/test_transactions.h"

namespace {

// Points the process-wide data folder at a new temporary directory. QTemporaryDir deletes the
// directory with the object, so the object must outlive the code that reads or writes the folder.
class DataFolderScope {
 public:
  DataFolderScope() { setDataFolder(dir_.path()); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// The table name is joined into the SQL as text because a table name cannot be a bound parameter;
// pass only literal names.
int count(Database& db, const QString& table) { return db.scalar("SELECT count(*) FROM " + table).toInt(); }

// ------------------------------------------------------------ delete-all

// Every way the command stops before it deletes anything.
struct Refusal {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as googletest requires.
  std::string name;
  QString user = mtext::administrator();
  bool windowsOpen = false;
  // Queues the replies, in the order in which the command asks, before the command runs. An empty
  // function means that the command should stop before its first question.
  std::function<void(ScriptedMessages&)> answers;
  // An empty text means that the row checks only the refusal and the untouched data, not a
  // message.
  QString shown;  // a text that must have been shown
};

// The rows follow the order of the command's checks: the user, open windows, the first question,
// the password, the later questions. Each row passes the checks before its own and fails there, so
// a new check needs a row at its place, and the rows after it need the answer that passes it.
const std::vector<Refusal> kRefusals = {
    {"not_administrator", "ali", false, [](ScriptedMessages&) {}, mtext::adminOnly()},
    {"windows_open", mtext::administrator(), true, [](ScriptedMessages&) {}, mtext::closeAllWindows()},
    {"no_at_first", mtext::administrator(), false,
     [](ScriptedMessages& m) { m.expect(mtext::continueQuestion(), MR_NO); }, QString()},
    {"empty_password", mtext::administrator(), false,
     [](ScriptedMessages& m) {
       m.expect(mtext::continueQuestion(), MR_YES);
       m.expectInput(mtext::typePassword(), QString());
     },
     QString()},
    {"wrong_password", mtext::administrator(), false,
     [](ScriptedMessages& m) {
       m.expect(mtext::continueQuestion(), MR_YES);
       // Differs only in the last digit from the password that the next row gets past, so a
       // comparison of a part of the text would show up here.
       m.expectInput(mtext::typePassword(), "590726461598");
     },
     mtext::wrongPassword()},
    {"no_at_third", mtext::administrator(), false,
     [](ScriptedMessages& m) {
       m.expect(mtext::continueQuestion(), MR_YES);
       m.expectInput(mtext::typePassword(), "590726461597");
       m.expect(mtext::continueQuestion(), MR_YES);
       // Two agreements and the right password are still not enough: the last question can stop
       // the command while the data is whole.
       m.expect(mtext::continueQuestion(), MR_NO);
     },
     QString()},
};

class DeleteAllRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(DeleteAllRefusalTest, ChangesNothing) {
  FreshDatabase fresh(Engine::SQLite);
  DataFolderScope folder;
  // The planted row is the evidence: a count of 1 afterwards shows that the refusal came before
  // the first delete.
  fresh.db().exec(planted, "INSERT INTO anbar (kala, anbarnum) VALUES ('a', '0')");
  ScriptedMessages messages;
  GetParam().answers(messages);
  const MaintenanceContext ctx{fresh.db(), GetParam().user, folder.path(), GetParam().windowsOpen};
  EXPECT_FALSE(runDeleteAllCommand(ctx));
  EXPECT_EQ(count(fresh.db(), "anbar"), 1);
  if (!GetParam().shown.isEmpty()) {
    EXPECT_TRUE(messages.wasShown(GetParam().shown));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteAllRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

class MaintenanceTest : public EngineTest {
 protected:
  DataFolderScope folder_;
};

TEST_P(MaintenanceTest, DeleteAllEmptiesRestartsKeysAndKeepsThePassword) {
  db().exec(planted, "INSERT INTO anbar (kala, anbarnum) VALUES ('a', '0')");
  // Two inserts move the key counter to 2. Deleting the rows alone would make the next key 3, so
  // the key 1 expected further down proves that the counter itself was restarted.
  db().exec(planted, "INSERT INTO WNextFakID DEFAULT VALUES");
  db().exec(planted, "INSERT INTO WNextFakID DEFAULT VALUES");
  db().exec(planted, "INSERT INTO faktor01 (fakcode, kind) VALUES (2, ?)", {words::invoiceSale()});
  // A password other than the default is set so that the test can tell a kept password from one
  // reset with the rest of the data. The next check makes sure that the default has stopped
  // working.
  setDeleteAllPassword(db(), "secret");
  EXPECT_FALSE(checkDeleteAllPassword(db(), defaultDeleteAllPassword()));

  // The shared goods search set and every open list read the emptied data.
  int goodsReloads = 0, anyReloads = 0;
  // The callbacks capture the counters by reference, so the counters are declared first and
  // outlive the subscriptions.
  ChangeSubscription goodsSet(QStringList{QStringLiteral("anbar")}, [&](const Change&) { ++goodsReloads; });
  // Two tables are listed but one call is expected: the delete must reach a subscriber once, not
  // once for each table it emptied.
  ChangeSubscription everyList(QStringList{QStringLiteral("mashkhas"), QStringLiteral("checkk")},
                               [&](const Change&) { ++anyReloads; });
  ScriptedMessages messages;
  messages.expect(mtext::continueQuestion(), MR_YES);
  messages.expectInput(mtext::typePassword(), "secret");
  messages.expect(mtext::continueQuestion(), MR_YES);
  messages.expect(mtext::continueQuestion(), MR_YES);
  // The open-windows member is left out of the context and so does not stop the command. ASSERT is
  // used because the checks below mean nothing if the delete did not run.
  ASSERT_TRUE(runDeleteAllCommand({db(), mtext::administrator(), folder_.path()}));
  EXPECT_TRUE(messages.wasShown(mtext::allDeleted()));
  EXPECT_EQ(goodsReloads, 1);
  EXPECT_EQ(anyReloads, 1);

  EXPECT_EQ(count(db(), "anbar"), 0);
  EXPECT_EQ(count(db(), "faktor01"), 0);
  // The default rows are back, once each.
  EXPECT_EQ(count(db(), "gooroh"), 9);  // with the goods group "کالا"
  EXPECT_EQ(db().scalar("SELECT esm FROM mashkhas WHERE code = 1").toString(), words::personDefault());
  EXPECT_EQ(count(db(), "asandooghs"), 1);
  // Keys start again from the beginning.
  EXPECT_EQ(db().insertReturningKey(planted, "INSERT INTO WNextFakID DEFAULT VALUES", {}, "AKey"), 1);
  EXPECT_EQ(db().insertReturningKey(planted, "INSERT INTO anbar (kala, anbarnum) VALUES ('b', '0')", {}, "cod"), 1);
  EXPECT_TRUE(checkDeleteAllPassword(db(), "secret"));
  // Only the case of the first letter differs, so the comparison must be case-sensitive.
  EXPECT_FALSE(checkDeleteAllPassword(db(), "Secret"));
}

TEST_P(MaintenanceTest, RebuildOfDefaultRowsIsForTheAdministrator) {
  // The default cash box is removed first, which makes both outcomes visible: the table stays at 0
  // rows after the refusal, and row 1 is back after the administrator's run.
  db().exec(planted, "DELETE FROM asandooghs WHERE akey = 1");
  ScriptedMessages messages;
  EXPECT_FALSE(runRebuildRowsCommand({db(), "ali", folder_.path()}));
  EXPECT_TRUE(messages.wasShown(mtext::adminOnly()));
  EXPECT_EQ(count(db(), "asandooghs"), 0);

  EXPECT_TRUE(runRebuildRowsCommand({db(), mtext::administrator(), folder_.path()}));
  EXPECT_EQ(db().scalar("SELECT sanname FROM asandooghs WHERE akey = 1").toString(), words::defaultCashBoxName());
}

// ------------------------------------------------------------ photo studio

TEST_P(MaintenanceTest, PhotoDefaultsGoIntoAnEmptyWarehouseOnce) {
  // The three runs trace how the warehouse decides the outcome. With 0 goods 4 are added; with 4
  // goods the function does not run; with only code 1 left, the 3 absent goods are added again.
  const PhotoDefaultsResult first = ensurePhotoStudioDefaults(db());
  EXPECT_TRUE(first.ran);
  EXPECT_EQ(first.articlesAdded, 4);
  EXPECT_EQ(first.printKindsAdded, 7);
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = 1").toString(), words::articlePersonnelService());
  EXPECT_EQ(db().scalar("SELECT joz FROM anbar WHERE cod = 1").toInt(), 6);

  const PhotoDefaultsResult second = ensurePhotoStudioDefaults(db());
  EXPECT_FALSE(second.ran);  // four goods now
  db().exec(planted, "DELETE FROM anbar WHERE cod <> 1");
  const PhotoDefaultsResult third = ensurePhotoStudioDefaults(db());
  EXPECT_EQ(third.articlesAdded, 3);
  // The print kinds are filled apart from the goods: the 7 of the first run are still there, so
  // the third run adds none while it does add goods.
  EXPECT_EQ(third.printKindsAdded, 0);
  EXPECT_EQ(count(db(), "ANovAn"), 7);
}

TEST_P(MaintenanceTest, PhotoDefaultsNeverTakeAUsersArticle) {
  db().exec(planted, "INSERT INTO anbar (cod, kala, anbarnum, tedad) VALUES (1, ?, '0', 12)", {QStringLiteral("قند")});
  // After a row with an explicit key, an engine may need a statement that moves its key counter
  // past that key; an empty text means that it needs none. Without this step a later automatic key
  // could collide with code 1.
  const QString after = db().dialect().afterExplicitKey("anbar", "cod");
  if (!after.isEmpty()) db().execRaw(after);
  ScriptedMessages messages;
  const PhotoDefaultsResult r = ensurePhotoStudioDefaults(db());
  // Code 1 is wanted for a default article but belongs to the user here. The function must report
  // this and show the name of the user's article, and leave both name and quantity as they were.
  EXPECT_TRUE(r.codeOneTaken);
  EXPECT_TRUE(messages.wasShown(photoCodeOneTakenText(QStringLiteral("قند"))));
  EXPECT_EQ(db().scalar("SELECT kala FROM anbar WHERE cod = 1").toString(), QStringLiteral("قند"));
  EXPECT_EQ(db().scalar("SELECT tedad FROM anbar WHERE cod = 1").toInt(), 12);
  // The default article that wanted code 1 is skipped, not added under another code. The total of
  // 4 below is therefore the user's row and the 3 other defaults.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM anbar WHERE kala = ?", {words::articlePersonnelService()}).toInt(), 0);
  EXPECT_EQ(count(db(), "anbar"), 4);
}

// ------------------------------------------------------------ tax locations

TEST_P(MaintenanceTest, RebuildGivesTheDefaultLocationAndEveryPersonItsTaxIdentity) {
  // The shipped list is the default location alone, already in a new database.
  EXPECT_EQ(count(db(), "Province"), 1);
  EXPECT_EQ(db().scalar("SELECT proviceName FROM Province WHERE provinceId = ?", {kDefaultProvinceId}).toString(),
            words::defaultProvinceName());
  EXPECT_EQ(db().scalar("SELECT CityName FROM City WHERE CityId = ?", {kDefaultCityId}).toString(),
            words::defaultCityName());
  EXPECT_EQ(count(db(), "mainOffices"), 1);
  // The office row is removed so that a count of 1 after the rebuild can come only from the
  // rebuild.
  db().exec(planted, "DELETE FROM mainOffices");
  // This person starts without tax data and with a 255-character address; the long address must
  // not keep the rebuild from creating the identity row.
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh, address) VALUES (5, 'p', 0, ?)", {QString(255, 'a')});
  ScriptedMessages messages;
  rebuildDefaultRows(db(), standardDefaultRowsOptions(false, false));
  EXPECT_EQ(count(db(), "mainOffices"), 1);
  EXPECT_EQ(db().scalar("SELECT cityId FROM PersonExtraInfo WHERE personId = 5").toInt(), kDefaultCityId);
  EXPECT_EQ(db().scalar("SELECT buyerKind FROM PersonExtraInfo WHERE personId = 5").toInt(), 1);
  // The fill returns how many it changed. Zero shows that the rebuild left nothing to fill and
  // that a repeat has no effect.
  EXPECT_EQ(fillDefaultTaxLocation(db()), 0);
}

TEST_P(MaintenanceTest, TaxLocationImportIsTheAdministratorsAndTellsItsCounts) {
  const QString csv = folder_.path() + QStringLiteral("/zone.csv");
  // One good row and one whose codes are not numbers, which gives the counts 1 and 1 expected
  // below. In the literal each hexadecimal escape is followed by a backslash or a comma, since a
  // hexadecimal digit there would be read as part of the escape.
  ASSERT_TRUE(writeTestFile(csv, "ostanCode,ostan,ShahrCode,Shahr\n7,\xd9\x81\xd8\xa7\xd8\xb1\xd8\xb3,701000,\xd8\xb4\xdb\x8c\xd8\xb1\xd8\xa7\xd8\xb2\nx,y,z,w\n"));
  ScriptedMessages messages;
  EXPECT_FALSE(runTaxLocationImportCommand({db(), "ali", folder_.path()}, csv));
  EXPECT_TRUE(messages.wasShown(mtext::adminOnly()));
  EXPECT_EQ(db().scalar("SELECT count(*) FROM Province WHERE provinceId = 7").toInt(), 0);

  EXPECT_TRUE(runTaxLocationImportCommand({db(), mtext::administrator(), folder_.path()}, csv));
  EXPECT_TRUE(messages.wasShown(QStringLiteral("1 ردیف وارد شد، 1 ردیف پذیرفته نشد")));
  EXPECT_EQ(db().scalar("SELECT provinceId FROM City WHERE CityId = 701000").toInt(), 7);

  EXPECT_FALSE(runTaxLocationImportCommand({db(), mtext::administrator(), folder_.path()}, csv + ".missing"));
  // The one city is the imported 701000. The refused files below must keep this count at 1, and
  // each of them holds a valid city row of its own, so a partial import would change it.
  EXPECT_EQ(db().scalar("SELECT count(*) FROM City").toInt(), 1);

  // A workbook of a header row and then rows with a value in the last column
  // (under a kilobyte) is refused as too large: said, and nothing written.
  QByteArray xml = "<worksheet><sheetData><row>";
  for (const char* h : {"ostanCode", "ostan", "ShahrCode", "Shahr"})
    xml += QByteArray("<c t=\"inlineStr\"><is><t>") + h + "</t></is></c>";
  xml += "</row><row><c><v>8</v></c><c t=\"inlineStr\"><is><t>y</t></is></c><c><v>801000</v></c>"
         "<c t=\"inlineStr\"><is><t>z</t></is></c></row>";
  // XFD is the 16384th and last column of an .xlsx sheet. Each row holds one cell, yet a full grid
  // over 4000 such rows would be 65,536,000 cells, so the size has to be judged by position and
  // not by the bytes of the file.
  for (int r = 0; r < 4000; ++r) xml += "<row><c r=\"XFD1\"><v>1</v></c></row>";
  const QString book = folder_.path() + QStringLiteral("/zone.xlsx");
  ASSERT_TRUE(writeRawXlsx(book, xml + "</sheetData></worksheet>"));
  // A new recorder starts with no messages, so the count of 1 below belongs to this file alone.
  ScriptedMessages refused;
  EXPECT_FALSE(runTaxLocationImportCommand({db(), mtext::administrator(), folder_.path()}, book));
  ASSERT_EQ(refused.shown().size(), 1);
  EXPECT_TRUE(refused.last().contains(sheetTooLarge())) << refused.last().toStdString();
  EXPECT_EQ(db().scalar("SELECT count(*) FROM City").toInt(), 1);

  // An .xls of kilobytes whose sheet declares all its rows and columns (the
  // reading library would set every cell aside) is refused as well, and so
  // is a CSV of millions of empty fields.
  QList<QList<QVariant>> rows(65536);
  rows[0] = {QString("ostanCode"), QString("ostan"), QString("ShahrCode"), QString("Shahr")};
  rows[1] = {9.0, QString("y"), 901000.0, QString("z")};
  // Row 65536 and column 256 are the last of an .xls sheet. This single far cell stretches the
  // used area to 16,777,216 cells although only nine cells hold a value.
  rows[65535] = QList<QVariant>(256);
  rows[65535][255] = QString("x");
  const QString xls = folder_.path() + QStringLiteral("/zone.xls");
  ASSERT_TRUE(writeTestXls(xls, {{"s", rows}}));
  const QString commas = folder_.path() + QStringLiteral("/commas.csv");
  // Five million commas make 5,000,001 empty fields on one line. The valid row stands before them,
  // so writing rows while reading would already have stored city 901000.
  ASSERT_TRUE(writeTestFile(commas, "ostanCode,ostan,ShahrCode,Shahr\n9,y,901000,z\n" + QByteArray(5'000'000, ',') + "\n"));
  for (const QString& file : {xls, commas}) {
    ScriptedMessages again;
    EXPECT_FALSE(runTaxLocationImportCommand({db(), mtext::administrator(), folder_.path()}, file));
    ASSERT_EQ(again.shown().size(), 1);
    EXPECT_TRUE(again.last().contains(sheetTooLarge())) << again.last().toStdString();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM City").toInt(), 1);
  }
}

INSTANTIATE_ENGINES(MaintenanceTest);

}  // namespace
