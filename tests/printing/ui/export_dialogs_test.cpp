// Excel export read back by an independent reader, and the column chooser.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "foundation/settings/data_folder.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/bidi_text.h"
#include "foundation/ui/file_dialog_texts.h"
#include "printing/excel_export.h"
#include "printing/print_texts.h"
#include "printing/ui/column_chooser_dialog.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/report_print.h"
#include "support/full_disk.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/widget_test_helper.h"

namespace {

// The sheet as CSV rows through xlsx2csv, numbers written without formatting.
QList<QStringList> readXlsx(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("xlsx2csv"), {path});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return {};
  QList<QStringList> rows;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    rows << line.trimmed().split(QLatin1Char(','));
  return rows;
}

TEST(ExcelExport, ReaderSeesTheSameRowsWithNumbersAsNumbers) {
  QTemporaryDir dir;
  ExcelTable t;
  t.sheetName = QStringLiteral("اشخاص");
  t.headers = {QStringLiteral("نام"), QStringLiteral("مانده"), QStringLiteral("تلفن")};
  t.numeric = {false, true, false};
  for (int i = 1; i <= 250; ++i)
    t.rows << QStringList{QStringLiteral("شخص %1").arg(i), QStringLiteral("%L1").arg(i * 1000.5, 0, 'f', 1),
                          QStringLiteral("0912%1").arg(i, 7, 10, QLatin1Char('0'))};
  t.rows << QStringList{QStringLiteral("بدهکار"), QStringLiteral("۱٬۲۳۴"), QString()};
  const QString path = excelFileName(dir.filePath(QStringLiteral("Report")));
  EXPECT_TRUE(path.endsWith(QLatin1String("Report.xlsx")));
  QString error;
  ASSERT_TRUE(writeExcelWorkbook(path, t, &error)) << error.toStdString();
  EXPECT_FALSE(QFile::exists(path + QLatin1String(".part")));

  const QList<QStringList> rows = readXlsx(path);
  ASSERT_EQ(rows.size(), t.rows.size() + 1);
  EXPECT_EQ(rows[0], t.headers);
  for (int i = 0; i < 250; ++i) {
    EXPECT_EQ(rows[i + 1][0], t.rows[i][0]);
    // A number cell reads back as the plain number, without separators.
    EXPECT_DOUBLE_EQ(rows[i + 1][1].toDouble(), (i + 1) * 1000.5) << rows[i + 1][1].toStdString();
    EXPECT_EQ(rows[i + 1][2], t.rows[i][2]);  // a phone number stays a text with its leading 0
  }
  EXPECT_EQ(rows.last()[1], QStringLiteral("1234"));
}

// Codes in a numeric column that a number would change keep their leading
// zeros: they are written as text cells; true numbers stay numbers.
TEST(ExcelExport, CodesKeepTheirLeadingZeros) {
  QTemporaryDir dir;
  ExcelTable t;
  t.headers = {QStringLiteral("کد"), QStringLiteral("مبلغ")};
  t.numeric = {true, true};
  t.rows = {{QStringLiteral("007"), QStringLiteral("0")},
            {QStringLiteral("۰۱۲۳"), QStringLiteral("0.5")},
            {QStringLiteral("-012"), QStringLiteral("1,200")},
            {QStringLiteral("120"), QStringLiteral("-0.25")}};
  const QString path = dir.filePath(QStringLiteral("codes.xlsx"));
  ASSERT_TRUE(writeExcelWorkbook(path, t));
  const QList<QStringList> rows = readXlsx(path);
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[1], (QStringList{QStringLiteral("007"), QStringLiteral("0")}));
  EXPECT_EQ(rows[2], (QStringList{QStringLiteral("۰۱۲۳"), QStringLiteral("0.5")}));
  EXPECT_EQ(rows[3], (QStringList{QStringLiteral("-012"), QStringLiteral("1200")}));
  EXPECT_EQ(rows[4], (QStringList{QStringLiteral("120"), QStringLiteral("-0.25")}));
  double v = 0;
  EXPECT_FALSE(excelCellNumber(QStringLiteral("0042"), &v));
  EXPECT_TRUE(excelCellNumber(QStringLiteral("42"), &v));
  EXPECT_EQ(v, 42);
}

struct NameCase {
  const char* name;
  QString chosen;
  QString written;
};

class ExcelName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExcelName, EndsInXlsx) { EXPECT_EQ(excelFileName(GetParam().chosen), GetParam().written); }

INSTANTIATE_TEST_SUITE_P(Cases, ExcelName,
                         ::testing::Values(NameCase{"Plain", QStringLiteral("/t/Report"), QStringLiteral("/t/Report.xlsx")},
                                           NameCase{"OldSuffix", QStringLiteral("/t/a.XLS"), QStringLiteral("/t/a.xlsx")},
                                           NameCase{"NewSuffix", QStringLiteral("/t/a.XLSX"), QStringLiteral("/t/a.xlsx")}),
                         [](const auto& info) { return std::string(info.param.name); });

class ExportDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(setDataFolder(dir_.path())); }
  QTemporaryDir dir_;
  ScriptedMessages messages_;
};

TEST_F(ExportDialogs, ListExportsSelectedRowsWithoutTheCaptionAndNarrowColumns) {
  QTreeWidget lv;
  lv.setColumnCount(4);
  lv.setHeaderLabels({QStringLiteral("a"), QStringLiteral("پنهان"), QStringLiteral("نام"), QStringLiteral("مبلغ")});
  lv.setSelectionMode(QAbstractItemView::MultiSelection);
  for (int i = 0; i < 10; ++i)
    lv.addTopLevelItem(new QTreeWidgetItem({QStringLiteral("x"), QStringLiteral("h"), QStringLiteral("ردیف %1").arg(i),
                                            QString::number(i * 100)}));
  lv.header()->setMinimumSectionSize(0);
  lv.header()->resizeSection(1, 0);
  lv.topLevelItem(3)->setSelected(true);
  lv.topLevelItem(7)->setSelected(true);

  ExcelExportDialog dialog(&lv);
  const QString target = dir_.filePath(QStringLiteral("list"));
  dialog.askFileName = [&] { return target; };
  dialog.radSelected->setChecked(true);
  const QString written = dialog.exportNow();
  ASSERT_EQ(written, target + QLatin1String(".xlsx"));
  const QList<QStringList> rows = readXlsx(written);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], (QStringList{QStringLiteral("نام"), QStringLiteral("مبلغ")}));
  EXPECT_EQ(rows[1], (QStringList{QStringLiteral("ردیف 3"), QStringLiteral("300")}));
  EXPECT_EQ(rows[2], (QStringList{QStringLiteral("ردیف 7"), QStringLiteral("700")}));

  // Writing again over the file asks first; No leaves it alone.
  messages_.expect(ptext::kOverwriteQuestion(), MR_NO);
  dialog.radAll->setChecked(true);
  EXPECT_TRUE(dialog.exportNow().isEmpty());
  EXPECT_EQ(readXlsx(written).size(), 3);
}

// «rep» typed where «rep.pdf» is there writes «rep.pdf»: the save dialog
// asks about that file first, in the words the Excel export asks them, with
// the file named; No keeps the dialog open and the earlier file, Yes writes
// over it. A name whose file with the extension is not there is taken at once.
TEST_F(ExportDialogs, APdfNameTypedWithoutItsExtensionAsksAboutTheFileItWrites) {
  QTemporaryDir dir;
  const QString rep = dir.filePath(QStringLiteral("rep.pdf"));
  ASSERT_TRUE(writeTestFile(rep, "%PDF an earlier report"));
  ReportSpec spec;
  spec.columns = {{QStringLiteral("اسم کالا"), 200}};
  spec.rows << QStringList{QStringLiteral("ماست")};
  const QString question = filetext::overwriteQuestion() + QStringLiteral("\r\n") + ltrIsolate(rep);
  messages_.expect(question, MR_NO);
  messages_.expect(question, MR_YES);

  bool openAfterNo = false;
  QByteArray afterNo;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(dir.filePath(QStringLiteral("rep")));
    openAfterNo = dialog->isVisible();
    afterNo = wholeFile(rep);
    if (!openAfterNo) return;
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(dir.filePath(QStringLiteral("rep")));
  });
  EXPECT_TRUE(saveReportPdf(spec, PrintSettings{}));
  EXPECT_TRUE(openAfterNo) << "No closed the dialog";
  EXPECT_EQ(afterNo, QByteArray("%PDF an earlier report"));
  const ScriptedMessages::ShownBox asked{QLatin1Char('w'), ptext::kPdfCaption(), question, 10};
  EXPECT_EQ(messages_.boxes(), std::vector<ScriptedMessages::ShownBox>(2, asked));
  EXPECT_TRUE(wholeFile(rep).startsWith("%PDF-1.")) << "the report was not written over the earlier file";
  EXPECT_EQ(namesInFolder(dir.path()), QStringList{QStringLiteral("rep.pdf")});

  messages_.clear();
  onNextModal([&](QWidget*) { typeAndEnter(dir.filePath(QStringLiteral("fresh"))); });
  EXPECT_TRUE(saveReportPdf(spec, PrintSettings{}));
  EXPECT_TRUE(messages_.boxes().empty());
  EXPECT_TRUE(wholeFile(dir.filePath(QStringLiteral("fresh.pdf"))).startsWith("%PDF-1."));

  // The name typed whole is asked of in the same words, its path on a line
  // of its own (Qt's own question began its line with the Latin name, which
  // set the Persian of it left to right).
  const QByteArray before = wholeFile(rep);
  messages_.clear();
  messages_.expect(question, MR_NO);
  bool openAfterWholeNo = false;
  onNextModal([&](QWidget* dialog) {
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(rep);
    openAfterWholeNo = dialog->isVisible();
    // Cancelled, as its button does.
    qobject_cast<QDialog*>(dialog)->reject();
  });
  EXPECT_FALSE(saveReportPdf(spec, PrintSettings{}));
  EXPECT_TRUE(openAfterWholeNo) << "No closed the dialog";
  EXPECT_EQ(messages_.boxes(), std::vector<ScriptedMessages::ShownBox>(1, asked));
  EXPECT_EQ(wholeFile(rep), before);
}

// The export offers its file under the caption of the list it exports, in
// the documents folder: not under the main window's title (whose date's
// slashes made folders of it) nor in the working folder, which a window may
// have left in the data folder.
TEST_F(ExportDialogs, OffersTheListsCaptionInTheDocumentsFolder) {
  const TempWorkingFolder movedTo(dataFolder());
  ASSERT_TRUE(movedTo.isSet());
  QMainWindow main;
  main.setWindowTitle(QStringLiteral("حسابداری دفتر-1405/09/26 - مدیر سیستم"));
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  auto* list = new QTreeWidget;
  list->setWindowTitle(QStringLiteral("صورتحساب 1405/09/01 تا 1405/09/26"));
  list->setHeaderLabels({QStringLiteral("a"), QStringLiteral("نام")});
  list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("x"), QStringLiteral("علی")}));
  area->addSubWindow(list);
  main.show();

  ExcelExportDialog dialog(list, &main);
  QString startedIn;
  QString offered;
  onNextModal([&](QWidget* w) {
    auto* files = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(files, nullptr);
    startedIn = files->directory().absolutePath();
    offered = files->selectedFiles().value(0);
    pressKey(Qt::Key_Escape);
  });
  EXPECT_TRUE(dialog.exportNow().isEmpty());
  EXPECT_EQ(startedIn.toStdString(), QDir(documentsFolder()).absolutePath().toStdString());
  EXPECT_EQ(offered.toStdString(),
            QDir(documentsFolder()).filePath(QStringLiteral("صورتحساب 1405-09-01 تا 1405-09-26")).toStdString());
  // The sheet takes the list's caption too.
  EXPECT_EQ(listCaption(list).toStdString(), std::string("صورتحساب 1405/09/01 تا 1405/09/26"));
}

TEST_F(ExportDialogs, ColumnChoicePersistsPerList) {
  QStandardItemModel model(2, 3);
  model.setHorizontalHeaderLabels({QStringLiteral("کد"), QStringLiteral("نام"), QStringLiteral("مانده")});
  QTableView grid;
  grid.setModel(&model);
  grid.setColumnHidden(2, true);

  ColumnChooserDialog chooser(&grid);
  ASSERT_EQ(chooser.CheckListBox1->count(), 3);
  EXPECT_EQ(chooser.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
  chooser.CheckListBox1->item(2)->setCheckState(Qt::Checked);
  chooser.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
  chooser.applyChoice();
  EXPECT_FALSE(grid.isColumnHidden(2));
  EXPECT_EQ(grid.columnWidth(2), 100);
  EXPECT_TRUE(grid.isColumnHidden(0));

  // chooseGridColumns stores the choice; here it is driven by closing the
  // dialog with OK as soon as it shows.
  onNextModal([](QWidget* window) {
    auto* d = qobject_cast<ColumnChooserDialog*>(window);
    ASSERT_NE(d, nullptr);
    d->accept();
  });
  ASSERT_TRUE(chooseGridColumns(&grid, QStringLiteral("persons")));

  QTableView reopened;
  reopened.setModel(&model);
  restoreGridColumns(&reopened, QStringLiteral("persons"));
  EXPECT_TRUE(reopened.isColumnHidden(0));
  EXPECT_FALSE(reopened.isColumnHidden(2));
  EXPECT_EQ(reopened.columnWidth(2), 100);
  QTableView other;
  other.setModel(&model);
  restoreGridColumns(&other, QStringLiteral("goods"));  // another list keeps its own columns
  EXPECT_FALSE(other.isColumnHidden(0));
}

}  // namespace
