// The tax exports as the windows run them, on real databases: the checks that
// stop them before anything is built, the file written where the user chose
// and read back cell by cell through the workbook reader, its names and the
// folder kept for the next time; the older export and its summary.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/settings/ini_file.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/values.h"
#include "printing/table_import.h"
#include "reports/tax_export.h"
#include "reports/tax_export_books.h"
#include "reports/tax_export_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using taxbooks::Identity;
using TaxR = taxbooks::InvoiceRow;

// Runs the exports with the two things a user would do replaced: ScriptedMessages answers the
// questions and chooser stands in for the save dialog. What was suggested goes to offered and
// which windows were opened to the base's list, so a test can also show that a dialog did not
// appear.
class TaxExportFlowTest : public TaxExportBooksTest {
 protected:
  void SetUp() override {
    TaxExportBooksTest::SetUp();
    // Clears the folder kept from an earlier save, since the first file is expected to be offered
    // in the documents folder.
    IniFile::write(programIniPath(), QStringLiteral("ExtPref"), QStringLiteral("TTMSInitDlgPath"), QString());
    added = good(QStringLiteral("کالای مشمول"), 2, QStringLiteral("12345"));
    // Has a code but no names, so both name columns show ali; the quotes in the address are looked
    // for in the written file.
    person(QStringLiteral("ali"), QStringLiteral("شیراز \"زند\""), Identity{});
    Identity seller;
    seller.lastName = QStringLiteral("فروشگاه س");
    person(QStringLiteral("s"), QStringLiteral("آدرس س"), seller);
    // The export functions take no owner and read this stored record, while the build functions
    // are handed one directly.
    writeOwnerInfo(db(), owner());
  }
  // Answers the save dialog with `path` (a name in the output folder when
  // relative) and records what it was offered.
  TaxFileChooser chooser(const QString& path) {
    // The suggestion is recorded before the answer, so a cancelled dialog leaves its trace too. An
    // empty path is the cancel, and an absolute one passes unchanged, which lets a test aim at a
    // folder that does not exist. The returned function uses this fixture and cannot outlive it.
    return [this, path](const QString& suggested) {
      offered << suggested;
      return path.isEmpty() || QDir::isAbsolutePath(path) ? path : out.filePath(path);
    };
  }
  // Against the threshold of 1000000 the first sale is listed, the second, with a total of 5000,
  // is summed, and the purchase is listed. The tests of the older export pass true to get the VAT
  // row on each invoice.
  void saleAndPurchase(bool vatRow = false) {
    invoice(words::invoiceSale(), QStringLiteral("ali"), QStringLiteral("1403/02/10-10:00:00"), 2000000,
            {TaxR{added, QStringLiteral("کالای مشمول"), 10000}}, vatRow);
    invoice(words::invoiceSale(), QStringLiteral("ali"), QStringLiteral("1403/02/11-10:00:00"), 5000,
            {TaxR{added, QStringLiteral("کالای مشمول"), 5000}}, vatRow);
    invoice(words::invoicePurchase(), QStringLiteral("s"), QStringLiteral("1403/02/20-10:00:00"), 5000000,
            {TaxR{added, QStringLiteral("کالای مشمول"), 100000}}, vatRow);
  }

  QTemporaryDir out;
  QStringList offered;
  qint64 added = 0;
};

// A cell of the written sheet as the workbook reader shows it.
QString taxWrittenText(const QVariant& v) {
  // The reader's cells are compared as text, so a number is brought to its shortest form and a
  // missing value to empty text.
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QString) return v.toString();
  return shortestDecimal(v.toDouble());
}

}  // namespace

// Follows the rows from the build through the workbook and back: each is inserted into the sheet
// of its table, the file is saved, and the reader's sheets are compared with what the workbook
// holds in memory.
TEST_P(TaxExportFlowTest, TheWorkbookHoldsEveryTableAndReadsBackCellByCell) {
  saleAndPurchase();
  const TaxExportBuild b = buildSeasonalExport(db(), owner(), QStringLiteral("1403"), 0);
  ASSERT_EQ(b.stop, TaxExportBuild::Stop::None);
  TaxWorkbookFile file;
  for (const TaxRow& r : b.rows) file.insert(r);
  const QString path = out.filePath(QStringLiteral("back.xlsx"));
  file.save(path);
  // The data is written under the .part name first; a finished save leaves none behind.
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

  const QList<ImportedTable> sheets = readWorkbook(path);
  // Stops here on a wrong count, because the loop uses the same index for the sheets read, the
  // sheets written and the table names.
  ASSERT_EQ(sheets.size(), 7);
  int compared = 0;
  for (int s = 0; s < sheets.size(); ++s) {
    SCOPED_TRACE(sheets[s].name.toStdString());
    const TaxWorkbookFile::Sheet& written = file.sheets()[s];
    EXPECT_EQ(sheets[s].name, taxExportTables()[s]);
    EXPECT_EQ(sheets[s].rows.value(0), taxExportColumns(written.name));
    // One more than the data rows, for the headings in row 0; that is why the cells below are read
    // at r + 1.
    ASSERT_EQ(sheets[s].rows.size(), written.rows.size() + 1);
    for (int r = 0; r < written.rows.size(); ++r)
      for (int c = 0; c < written.columns.size(); ++c, ++compared)
        EXPECT_EQ(sheets[s].cell(r + 1, c), taxWrittenText(written.rows[r][c])) << written.columns[c].toStdString();
  }
  // Guards against loops that pass by comparing nothing. The two sales rows and the purchase row
  // have 20 cells each, 60 together, so the taxpayer and header rows have to be compared as well.
  EXPECT_GT(compared, 60);
  // The taxpayer's name and address keep their double quotes.
  EXPECT_EQ(sheets[0].cell(1, 0), owner().companyName);
  EXPECT_EQ(sheets[0].cell(1, 8), owner().address);
  // Sheet 4 is the sales list, and column 10 counted from 0 is the buyer's address.
  EXPECT_EQ(sheets[4].cell(1, 10), QStringLiteral("شیراز \"زند\""));
  // The empty lists still stand with their columns.
  EXPECT_EQ(sheets[3].rows.size(), 1);
  // Like sheet 3, this one has its heading row and no data, since the seasonal build adds nothing
  // to the refusal tables.
  EXPECT_EQ(sheets[6].rows.size(), 1);
}

// Goes through the whole run, from question to save dialog to file to closing message, and then
// starts a second export to see the folder remembered.
TEST_P(TaxExportFlowTest, TheSeasonalFileIsSavedUnderItsNameAndTheFolderIsKept) {
  saleAndPurchase();
  ScriptedMessages m;
  m.expect(QStringLiteral("گزارش از: *معاملات فصلی*"), MR_YES);
  // The year is typed in Persian digits, yet the question and the file name below have 1403. The
  // chosen name has no ending, and .xlsx is added to it.
  const TaxExportResult r = exportSeasonal(db(), QStringLiteral("۱۴۰۳"), 0, chooser(QStringLiteral("bahar")));
  ASSERT_TRUE(r.saved) << m.shown().join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(m.shown().first(), taxtext::seasonalQuestion(QStringLiteral("1403"), QStringLiteral("بهار")));
  EXPECT_EQ(offered, QStringList({QDir(documentsFolder()).filePath(QStringLiteral("1403_Bahar.xlsx"))}));
  EXPECT_EQ(r.path, out.filePath(QStringLiteral("bahar.xlsx")));
  EXPECT_TRUE(m.wasShown(taxtext::fileReady()));
  EXPECT_EQ(m.last(), taxtext::copyDone());
  EXPECT_EQ(readWorkbook(r.path).value(4).rows.size(), 3);  // header, the listed sale, the summed one

  // The next file is offered in the same folder; a cancelled dialog keeps it.
  offered.clear();
  m.expect(QStringLiteral("گزارش از: *لیست امتناع*"), MR_YES);
  // The empty path cancels the dialog, so nothing is saved, but the suggestion has been recorded
  // by then.
  EXPECT_FALSE(exportRefusals(db(), QStringLiteral("1403"), 4, chooser(QString())).saved);
  // The month given to exportRefusals is a position counted from 0, so 4 becomes 05 in the name;
  // buildRefusalExport takes the calendar number instead. The year is shortened from 1403 to 03.
  EXPECT_EQ(offered, QStringList({QDir(out.path()).filePath(QStringLiteral("03_emtena_05.xlsx"))}));
  EXPECT_EQ(taxExportFolder(), out.path());
}

// Each case plants one obstacle in otherwise good books and expects its message, the window that
// helps to mend it, and neither a save dialog nor a file.
TEST_P(TaxExportFlowTest, ChecksStopTheExportBeforeAnythingIsBuiltOrOffered) {
  struct Case {
    const char* name;
    std::function<void()> obstacle;
    bool asks;  // the question comes before the check
    QString message;
    QStringList opened;
  };
  // A missing taxpayer is found before the question, so this case alone scripts no answer. The
  // other obstacles show up after the user has said yes.
  const QList<Case> cases = {
      {"no taxpayer row", [this] { db().exec(planted, QStringLiteral("DELETE FROM yourInfo")); }, false, taxtext::ownerFirst(), {}},
      {"archived rows in the season",
       [this] {
         // One archived invoice is enough, and it lies on the last day of the season, 1403/03/31,
         // so the end of the period is tested too.
         db().exec(planted, QStringLiteral("INSERT INTO bfaktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, "
                                  "mondehfkh, gn) VALUES (90, ?, 1, 'ali', '1403/03/31-12:00:00', 10, 0, 0, 0)"),
                   {words::invoiceSale()});
       },
       true, taxtext::periodArchived(), {}},
      {"a seller without national code",
       [this] {
         Identity noCode;
         noCode.nationalCode.clear();
         person(QStringLiteral("z"), QStringLiteral("آدرس ز"), noCode);
         // A purchase return counts as dealing with a seller, and its total is exactly the
         // threshold. A missing code stops the export on this side, whereas a buyer without one
         // goes to the refusal list.
         invoice(words::invoicePurchaseReturn(), QStringLiteral("z"), QStringLiteral("1403/01/05-10:00:00"), 1000000,
                 {TaxR{added, QStringLiteral("کالای مشمول"), 100}});
       },
       true, taxtext::codesRequired(), {QStringLiteral("mandatory")}},
      {"a party without address",
       [this] {
         // The name also has to reach the opened window as its search text, so that the party to
         // mend is already looked up.
         person(QStringLiteral("بی نشان"), QString(), Identity{});
         invoice(words::invoiceSale(), QStringLiteral("بی نشان"), QStringLiteral("1403/01/05-10:00:00"), 1000000,
                 {TaxR{added, QStringLiteral("کالای مشمول"), 100}});
       },
       true, taxtext::failedLine() + taxtext::addressMissing(QStringLiteral("بی نشان")),
       {QStringLiteral("parties:بی نشان")}},
      {"a taxpayer without city",
       [this] {
         OwnerInfoRecord o = owner();
         o.cityCode = -1;
         // Replaces the stored record, as the export would not see a change made to the local copy
         // alone.
         writeOwnerInfo(db(), o);
       },
       true, taxtext::ownerMissing(), {}},
  };
  // Planted outside the transactions of the loop, so the good books remain for every case.
  saleAndPurchase();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undone at the end of each round; otherwise an earlier obstacle would still stand and could
    // stop the next export first. The number counters in the fixture are not turned back, so the
    // keys of later rows still differ.
    TestTransaction tx(db());
    c.obstacle();
    // Cleared after planting and just before the run, so that the lists hold what this one export
    // did.
    opened.clear();
    offered.clear();
    ScriptedMessages m;
    if (c.asks) m.expect(QStringLiteral("گزارش از:"), MR_YES);
    EXPECT_FALSE(exportSeasonal(db(), QStringLiteral("1403"), 0, chooser(QStringLiteral("x"))).saved);
    EXPECT_EQ(m.last(), c.message);
    EXPECT_EQ(opened, c.opened);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("x.xlsx"))));
    tx.rollback();
  }
  // Nothing chosen or a wrong year: the field to mend.
  ScriptedMessages m;
  // The value -1 means nothing chosen. These checks come before any question, so no answer is
  // scripted, and focus names the field to return to.
  EXPECT_EQ(exportSeasonal(db(), QStringLiteral("1403"), -1, chooser(QStringLiteral("x"))).focus, TaxExportField::Season);
  EXPECT_EQ(m.last(), taxtext::chooseSeason());
  EXPECT_EQ(exportSeasonal(db(), QStringLiteral("403"), 1, chooser(QStringLiteral("x"))).focus, TaxExportField::Year);
  EXPECT_EQ(m.last(), taxtext::yearWrong());
  EXPECT_EQ(exportRefusals(db(), QStringLiteral("1403"), -1, chooser(QStringLiteral("x"))).focus, TaxExportField::Month);
  EXPECT_EQ(m.last(), taxtext::chooseMonth());
}

// Two ways for the write to fail: a folder that does not exist, and a target name already taken by
// a folder. Neither may report success or leave a .part file.
TEST_P(TaxExportFlowTest, AFailedWriteLeavesNoFile) {
  saleAndPurchase();
  const QString path = out.filePath(QStringLiteral("missing/folder/x.xlsx"));
  ScriptedMessages m;
  m.expect(QStringLiteral("گزارش از:"), MR_YES);
  EXPECT_FALSE(exportSeasonal(db(), QStringLiteral("1403"), 0, chooser(path)).saved);
  // The message has to name the path, so the user can see which file could not be written.
  EXPECT_TRUE(m.last().contains(QStringLiteral("missing/folder/x.xlsx"))) << m.last().toStdString();
  EXPECT_FALSE(m.wasShown(taxtext::copyDone()));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

  // A folder of the chosen name is left as it was.
  ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("taken.xlsx")));
  // A second question needs a second scripted answer, as each export asks again.
  m.expect(QStringLiteral("گزارش از:"), MR_YES);
  EXPECT_FALSE(exportSeasonal(db(), QStringLiteral("1403"), 0, chooser(QStringLiteral("taken.xlsx"))).saved);
  EXPECT_FALSE(m.wasShown(taxtext::copyDone()));
  EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("taken.xlsx"))).isDir());
  EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("taken.xlsx.part"))));
}

// Covers the three outputs with their rows, tables and file names, then the values of a listed and
// a summed row, and last the seller check that stops the export.
TEST_P(TaxExportFlowTest, TheOlderExportReadsTheOlderViews) {
  saleAndPurchase(true);
  {
    ScriptedMessages m;
    // With no output chosen the export stops at once, and the exact list of one message shows that
    // the question was not asked.
    EXPECT_EQ(exportOlder(db(), OlderTaxRequest{QStringLiteral("1403"), 0, 1, OlderTaxOutput::None}, chooser("x")).focus,
              TaxExportField::Output);
    EXPECT_EQ(m.shown(), QStringList({taxtext::chooseOutput()}));
    EXPECT_TRUE(offered.isEmpty());
  }
  struct Case {
    const char* name;
    OlderTaxOutput output;
    QString file;
    QStringList tables;
  };
  // With both outputs the refusal header stands between the listed sale and the summed one, so the
  // order is not simply one list after the other. The refusal list has a header but no detail
  // rows, because ali's code was on record before the sales.
  const QList<Case> cases = {
      {"season", OlderTaxOutput::Season, "1403_MoamelatFasle1.xlsx",
       {"Moshakhasat", "foroush", "Foroush_Detail", "Foroush_Detail", "kharid", "kharid_Detail"}},
      {"refusal list", OlderTaxOutput::Refusals, "1403_EmtenaeMahe2.xlsx", {"Moshakhasat", "emtenae"}},
      {"both", OlderTaxOutput::SeasonAndRefusals, "1403_MoamelatFasle1_EmtenaeMahe2.xlsx",
       {"Moshakhasat", "foroush", "Foroush_Detail", "emtenae", "Foroush_Detail", "kharid", "kharid_Detail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives season -1, not chosen, for the refusal list and season 0 for the other two. Season and
    // month count from 0, so 0 and 1 appear as Fasle1 and Mahe2 in the file names.
    const OlderTaxRequest request{QStringLiteral("1403"), -1 + (c.output == OlderTaxOutput::Refusals ? 0 : 1), 1,
                                  c.output};
    const TaxExportBuild b = buildOlderExport(db(), owner(), request);
    QStringList tables;
    for (const TaxRow& r : b.rows) tables << r.table;
    EXPECT_EQ(tables, c.tables);
    offered.clear();
    ScriptedMessages m;
    m.expect(taxtext::olderQuestionStart(QStringLiteral("1403")), MR_YES);
    EXPECT_TRUE(exportOlder(db(), request, chooser(QStringLiteral("old"))).saved) << m.last().toStdString();
    ASSERT_EQ(offered.size(), 1);
    // The name is compared without its folder, which may have changed with the save of the round
    // before.
    EXPECT_TRUE(offered[0].endsWith(QLatin1Char('/') + c.file)) << offered[0].toStdString();
  }
  const TaxExportBuild b =
      buildOlderExport(db(), owner(), OlderTaxRequest{QStringLiteral("1403"), 0, 1, OlderTaxOutput::Season});
  QStringList sale;
  // Row 2 follows the taxpayer and the sales header, so it is the listed sale, and row 3 is the
  // summed one.
  for (const TaxCell& cell : b.rows[2].cells) sale << cell.column + QLatin1Char('=') + taxWrittenText(cell.value);
  // Differs from the seasonal file in three ways: the article code is 0 although the barcode is
  // 12345, there is no takhfif column, and 10000 gives a levy of 200, that is 2 %, where the
  // planted rate of 3 would give 300.
  EXPECT_EQ(sale, QStringList({"KalaKhadamatName=کالای مشمول", "KalaCode=0", "BargashtType=0", "Price=10000",
                               "MaliatArzeshAfzoodeh=600", "AvarezArzeshAfzoodeh=200", "HCKharidarTypeCode=1",
                               "KharidarPostCode=", "KharidarPerCityCode=", "KharidarTell=",
                               "KharidarAddress=شیراز \"زند\"", "KharidarName=ali", "KharidarLastNameSherkatName=ali",
                               "KharidarEconomicNO=", "KharidarNationalCode=0012345678", "HCKharidarType1Code=2",
                               "StateCode=17", "CityCode=1701000", "Sarjam=0"}));
  const TaxRow& sum = b.rows[3];
  EXPECT_EQ(sum.value(QStringLiteral("Price")).toDouble(), 5000);
  EXPECT_EQ(sum.value(QStringLiteral("KharidarLastNameSherkatName")).toString(), taxtext::summedName());
  EXPECT_EQ(sum.value(QStringLiteral("CityCode")).toDouble(), 1001000);
  EXPECT_EQ(sum.value(QStringLiteral("Sarjam")).toDouble(), 1);

  // A seller of any date without a national code stops it.
  Identity noCode;
  noCode.nationalCode.clear();
  person(QStringLiteral("z"), QStringLiteral("آدرس ز"), noCode);
  // Dated 1402, outside the requested season, and it still stops the export.
  invoice(words::invoicePurchase(), QStringLiteral("z"), QStringLiteral("1402/05/05-10:00:00"), 1000000,
          {TaxR{added, QStringLiteral("کالای مشمول"), 100}}, true);
  offered.clear();
  opened.clear();
  ScriptedMessages m;
  m.expect(taxtext::olderQuestionStart(QStringLiteral("1403")), MR_YES);
  EXPECT_FALSE(exportOlder(db(), OlderTaxRequest{QStringLiteral("1403"), 0, 1, OlderTaxOutput::Season},
                           chooser(QStringLiteral("old")))
                   .saved);
  EXPECT_EQ(opened, QStringList({QStringLiteral("mandatory")}));
  EXPECT_TRUE(m.wasShown(taxtext::codesRequired()));
  // Two messages in a row: first that codes are required, then, as the last word, that the export
  // was stopped.
  EXPECT_EQ(m.last(), taxtext::codesStopped());
  EXPECT_TRUE(offered.isEmpty());
}

// The summary adds up whole document kinds for the period, without splitting at the threshold, and
// takes the purchases' tax from the sales' tax.
TEST_P(TaxExportFlowTest, TheSummaryGivesThePayableTax) {
  saleAndPurchase(true);
  const TaxSummary s = loadTaxSummary(db(), seasonPeriod(QStringLiteral("1403"), 0));
  ASSERT_EQ(s.sales.size(), 1);
  EXPECT_EQ(s.sales[0].docType, words::invoiceSale());
  // The listed 10000 and the summed 5000 together; 6 % of that is 900 and 2 % is 300.
  EXPECT_DOUBLE_EQ(s.sales[0].amount, 15000);
  EXPECT_DOUBLE_EQ(s.sales[0].vat, 900);
  EXPECT_DOUBLE_EQ(s.sales[0].muni, 300);
  ASSERT_EQ(s.purchases.size(), 1);
  EXPECT_EQ(s.purchases[0].docType, words::invoicePurchase());
  // Sales bring 900 + 300 = 1200, and the purchase of 100000 brings 6000 + 2000 = 8000, so the
  // result is -6800: it may go below zero and is not cut off there.
  EXPECT_DOUBLE_EQ(s.payable, 1200 - 8000);

  ScriptedMessages m;
  // The refusal list alone has no season to sum up, so the answer is empty and the user is asked
  // to choose a report.
  EXPECT_FALSE(olderSummaryPeriod(db(), OlderTaxRequest{QStringLiteral("1403"), 0, 1, OlderTaxOutput::Refusals}));
  EXPECT_EQ(m.last(), taxtext::chooseReport());
  // The month may stay unchosen, since the season output does not use it.
  const std::optional<TaxPeriod> p =
      olderSummaryPeriod(db(), OlderTaxRequest{QStringLiteral("1403"), 1, -1, OlderTaxOutput::Season});
  ASSERT_TRUE(p);
  // The bounds take in the first second of month 04 and the last of 06/31, written in the same
  // form as the invoice dates.
  EXPECT_EQ(p->t1, QStringLiteral("1403/04/01-00:00:00"));
  EXPECT_EQ(p->t2, QStringLiteral("1403/06/31-23:59:59"));
}

INSTANTIATE_ENGINES(TaxExportFlowTest);
