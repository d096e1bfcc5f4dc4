// The paper dialog offscreen, typed into through the focus widget: it opens
// with the size in whole millimetres, its presets fill both sides, 28 on
// either side is refused and 29 taken, cancel gives nothing; and a list
// printed after choosing "A5 P" comes out of the preview as a PDF page of
// 148 x 210 mm.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include "foundation/settings/program_folders.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"
#include "printing/ui/list_window.h"
#include "printing/ui/paper_size_dialog.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

QPushButton* preset(PaperSizeDialog* d, const QString& caption) {
  for (QPushButton* b : d->presets)
    if (b->text() == caption) return b;
  ADD_FAILURE() << "no preset " << caption.toStdString();
  return nullptr;
}

void retype(QLineEdit* edit, const QString& text) {
  focusOn(edit);
  edit->selectAll();
  typeText(text);
}

TEST(PaperSizeDialogTest, OpensInWholeMillimetresRefuses28AndTakes29) {
  ScriptedMessages messages;
  std::optional<PaperSize> chosen;
  onNextModal([&](QWidget* w) {
    auto* d = qobject_cast<PaperSizeDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), ptext::kPaperCaption());
    EXPECT_EQ(d->edtWidth->text(), "210");  // 210.5 mm, halves to even
    EXPECT_EQ(d->edtHeight->text(), "148");
    QTest::mouseClick(preset(d, "A4 L"), Qt::LeftButton);
    EXPECT_EQ(d->edtWidth->text(), "297");
    EXPECT_EQ(d->edtHeight->text(), "210");

    // 28 on either side is refused and the dialog stays.
    for (QLineEdit* side : {d->edtWidth, d->edtHeight}) {
      retype(side, "28");
      QTest::mouseClick(d->btnOK, Qt::LeftButton);
      EXPECT_EQ(messages.last(), ptext::kPaperSizeWrong());
      EXPECT_TRUE(d->isVisible());
      messages.clear();
      retype(side, "29");
    }
    // Letters do not go in; Enter goes from the width to the length, then takes the size.
    retype(d->edtWidth, "x۲۹");
    EXPECT_EQ(d->edtWidth->text(), "۲۹");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->edtHeight);
    pressKey(Qt::Key_Return);
  });
  chosen = choosePaperSize(PaperSize{2105, 1485});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, (PaperSize{290, 290}));
  EXPECT_TRUE(messages.shown().isEmpty());

  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<PaperSizeDialog*>(w);
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(preset(d, "A5 P"), Qt::LeftButton);
    QTest::mouseClick(d->btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(choosePaperSize(PaperSize{2100, 2970}));
}

class PaperSampleList : public ListWindow {
 public:
  PaperSampleList() : ListWindow({QStringLiteral("anbar")}, Remember::Nothing) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(searchBox());
    layout->addWidget(view());
    model_.setHorizontalHeaderLabels({QStringLiteral("اسم كالا"), QStringLiteral("تعداد")});
    model_.appendRow({new QStandardItem(QStringLiteral("ماست")), new QStandardItem(QStringLiteral("12"))});
    view()->setModel(&model_);
  }

 protected:
  void reload() override {}

 private:
  QStandardItemModel model_;
};

class PaperBeforeThePrint : public DataFolderFixture {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    overridePrinterInstalled(false);
    providePaperSizeDialog();
    WindowRegistry::provide(kKeepPaperSize, [this](PaperSize size) { kept << size; });
  }
  void TearDown() override {
    overridePrinterInstalled(std::nullopt);
    WindowRegistry::provide(kPaperSizeDialog, nullptr);
    WindowRegistry::provide(kKeepPaperSize, nullptr);
  }
  QList<PaperSize> kept;
};

TEST_F(PaperBeforeThePrint, AListPrintedOnA5PortraitGivesAPageOf148By210) {
  ScriptedMessages messages;
  messages.expect(ptext::kAskAllRows(), MR_YES);
  PaperSampleList list;
  list.show();
  // A folder of its own: a run of the same test on the other engine, at the
  // same time, would be asked whether to replace the file.
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("daftar-paper-test.pdf"));
  QFile::remove(pdf);
  PrintSettings settings;
  settings.askPaperEachPrint = true;

  bool previewSeen = false;
  onNextModal([&](QWidget* w) {
    auto* d = qobject_cast<PaperSizeDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edtWidth->text(), "210");
    EXPECT_EQ(d->edtHeight->text(), "297");
    QTest::mouseClick(preset(d, "A5 P"), Qt::LeftButton);
    onNextModal([&](QWidget* p) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(p);
      ASSERT_NE(preview, nullptr);
      previewSeen = true;
      onNextModal([&](QWidget* f) {
        ASSERT_NE(qobject_cast<QFileDialog*>(f), nullptr);
        typeText(pdf);
        pressKey(Qt::Key_Return);
      });
      preview->findChild<QAction*>(QStringLiteral("actPdf"))->trigger();
    });
    QTest::mouseClick(d->btnOK, Qt::LeftButton);
  });
  list.printRows(QStringLiteral("انبار"), QString(), GridPrintOptions{}, settings);
  EXPECT_TRUE(previewSeen);
  ASSERT_TRUE(QFile::exists(pdf));
  const QSizeF page = pdfPageSizeMm(pdf);
  EXPECT_NEAR(page.width(), 148, 0.5);
  EXPECT_NEAR(page.height(), 210, 0.5);
  EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("ماست")));
  // The size holds for the rest of the run.
  EXPECT_EQ(kept, QList<PaperSize>{(PaperSize{1480, 2100})});
  QFile::remove(pdf);
}

}  // namespace
