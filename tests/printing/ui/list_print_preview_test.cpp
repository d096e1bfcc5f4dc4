// A list printed on a machine without a printer: the preview opens (its print
// button says that there is no printer), and its PDF button saves the list
// through the file dialog, typed into as a user does; the PDF is read back.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "foundation/settings/program_folders.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"
#include "printing/report_render.h"
#include "printing/ui/report_print.h"
#include "printing/ui/list_window.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

class SampleList : public ListWindow {
 public:
  SampleList() : ListWindow({QStringLiteral("anbar")}, Remember::Nothing) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchBox());
    layout->addWidget(view());
    model_.setHorizontalHeaderLabels({QStringLiteral("اسم كالا"), QStringLiteral("تعداد")});
    model_.appendRow({new QStandardItem(QStringLiteral("ماست")), new QStandardItem(QStringLiteral("12"))});
    model_.appendRow({new QStandardItem(QStringLiteral("پنیر")), new QStandardItem(QStringLiteral("7"))});
    view()->setModel(&model_);
  }

 protected:
  void reload() override {}

 private:
  QStandardItemModel model_;
};

class NoPrinter : public DataFolderFixture {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    overridePrinterInstalled(false);
  }
  void TearDown() override { overridePrinterInstalled(std::nullopt); }
};

TEST_F(NoPrinter, ListReachesThePreviewAndSavesAPdf) {
  ScriptedMessages messages;
  messages.expect(ptext::kAskAllRows(), MR_YES);
  SampleList list;
  list.show();
  // A folder of its own: a run of the same test on the other engine, at the
  // same time, would be asked whether to replace the file.
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("daftar-list-test.pdf"));
  QFile::remove(pdf);

  bool previewSeen = false;
  bool dialogSeen = false;
  QString startFolder;
  onNextModal([&](QWidget* w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
    ASSERT_NE(preview, nullptr);
    previewSeen = true;
    QAction* pdfAction = preview->findChild<QAction*>(QStringLiteral("actPdf"));
    ASSERT_NE(pdfAction, nullptr);
    ASSERT_NE(preview->findChild<QAction*>(QStringLiteral("actExcel")), nullptr);
    // Its print button: there is no printer to print on.
    for (QAction* a : preview->findChildren<QAction*>())
      if (a->toolTip() == ptext::kNoPrinter()) a->trigger();
    EXPECT_TRUE(messages.wasShown(ptext::kNoPrinter()));
    TRY_EXPECT_TRUE(preview->isVisible());
    onNextModal([&](QWidget* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(dialog, nullptr);
      dialogSeen = true;
      startFolder = dialog->directory().absolutePath();
      typeText(pdf);
      pressKey(Qt::Key_Return);
    });
    pdfAction->trigger();
  });
  list.printRows(QStringLiteral("انبار"), QStringLiteral("مجموع"), GridPrintOptions{}, PrintSettings{});
  EXPECT_TRUE(previewSeen);
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(startFolder, QDir(documentsFolder()).absolutePath());  // never the working folder
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("ماست"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("پنیر")));
  QFile::remove(pdf);
}

// A footer that sums rows is made from the rows that print: the selected
// ones after No, every row after Yes.
TEST_F(NoPrinter, FooterSumsTheRowsThatPrint) {
  SampleList list;
  list.show();
  struct Case {
    int answer;
    QList<int> printed;
  };
  for (const Case& c : {Case{MR_NO, {1}}, Case{MR_YES, {0, 1}}}) {
    ScriptedMessages messages;
    messages.expect(ptext::kAskAllRows(), c.answer);
    list.selectRows({1});
    QList<int> given;
    onNextModal([](QWidget* w) {
      ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(w), nullptr);
      static_cast<QDialog*>(w)->reject();
    });
    list.printRows(
        QStringLiteral("انبار"),
        [&](const QList<int>& printed) {
          given = printed;
          int sum = 0;
          for (int r : printed) sum += list.view()->model()->index(r, 1).data().toInt();
          return QString::number(sum);
        },
        GridPrintOptions{}, PrintSettings{});
    EXPECT_EQ(given, c.printed);
  }
}

// The printer's own dialog may print to a PDF file: that file is searched for
// a name as the program's own PDFs are, in the letters typed.
class WithPrinter : public DataFolderFixture {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    overridePrinterInstalled(true);
  }
  void TearDown() override { overridePrinterInstalled(std::nullopt); }
};

TEST_F(WithPrinter, APdfPrintedThroughThePrintersDialogExtractsAsTyped) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("printed.pdf"));
  ReportSpec spec;
  spec.header << ReportText::centred(QStringLiteral("فروشگاه لاله زار"), 4, true);
  spec.columns = {{QStringLiteral("اسم کالا"), 200}, {QStringLiteral("مبلغ"), 80, true}};
  spec.rows << QStringList{QStringLiteral("سالاد گلپایگانی"), QStringLiteral("1,500")};
  bool previewSeen = false;
  onNextModal([&](QWidget* w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
    ASSERT_NE(preview, nullptr);
    previewSeen = true;
    // What the printer's dialog does when "print to file" is chosen in it.
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(path);
    preview->findChild<QPrintPreviewWidget*>()->print();
    preview->accept();
  });
  EXPECT_TRUE(runReport(spec, PrintSettings{}, 1));
  EXPECT_TRUE(previewSeen);
  const QString text = pdfTypedText(path);
  for (const QString& name : {QStringLiteral("فروشگاه لاله زار"), QStringLiteral("اسم کالا"), QStringLiteral("سالاد گلپایگانی")})
    EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
}

}  // namespace
