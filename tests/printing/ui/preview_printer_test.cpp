// The preview's print button on a machine with a printer (a print server of
// the test's own): the dialog it opens offers the machine's printers and
// nothing that names, lists or writes a file, so no file of the books is
// opened while the user picks a printer. The books lie in the user's home
// folder and the program was started there, the case in which Qt's own print
// dialog listed them by content as soon as it was made and offered to print
// into a file there. The print reaches the printer; the connection's locks
// stay held as another program sees them, and a save made afterwards is read
// by the next connection.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractPrintDialog>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "foundation/db/database.h"
#include "foundation/db/books_files.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"
#include "printing/report_model.h"
#include "printing/ui/report_print.h"
#include "support/books_file_locks.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/ui/private_printer.h"
#include "support/ui/widget_test_helper.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

// The user's home folder for one test, as the environment tells it to every
// part of the program (Qt's dialogs start there).
class TempHomeFolder {
 public:
  explicit TempHomeFolder(const QString& folder) : previous_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(folder)); }
  ~TempHomeFolder() { qputenv("HOME", previous_); }
  TempHomeFolder(const TempHomeFolder&) = delete;
  TempHomeFolder& operator=(const TempHomeFolder&) = delete;

 private:
  const QByteArray previous_;
};

// The preview's own print button, by its caption in Qt's words.
QAction* previewPrintButton(QWidget* preview) {
  const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* a : preview->findChildren<QAction*>())
    if (a->text() == print) return a;
  return nullptr;
}

class PreviewPrinter : public DataFolderFixture {
 protected:
  void TearDown() override { overridePrinterInstalled(std::nullopt); }
};

TEST_F(PreviewPrinter, PrintButtonOffersPrintersOnlyAndLeavesTheBooksFilesAlone) {
  PrivatePrinter printer;
  ASSERT_TRUE(printer.ready()) << printer.failure().toStdString();
  ASSERT_TRUE(printerInstalled());
  // Books of the test's own, live in WAL mode.
  FreshDatabase fresh(Engine::SQLite);
  Database& books = fresh.db();
  plantKeptRow(books);
  const QString path = fresh.info().path;
  const QString folder = QFileInfo(path).absolutePath();
  ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
  OtherProgramSaw saw = otherProgramOnTheBooks(path, QStringLiteral("kept"));
  ASSERT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock is not seen at all";
  ASSERT_EQ(saw.shmLockHolder, ::getpid()) << "the connection's lock on its index is not seen at all";
  const QStringList filesBefore = QDir(folder).entryList(QDir::Files | QDir::Hidden);

  TempHomeFolder home(folder);
  TempWorkingFolder working(folder);
  ASSERT_TRUE(working.isSet());
  const int jobsBefore = printer.jobCount();
  ASSERT_GE(jobsBefore, 0);

  ReportSpec spec;
  spec.header << ReportText::centred(QStringLiteral("فروشگاه لاله زار"), 4, true);
  spec.columns = {{QStringLiteral("اسم کالا"), 200}, {QStringLiteral("مبلغ"), 80, true}};
  spec.rows << QStringList{QStringLiteral("سالاد گلپایگانی"), QStringLiteral("1,500")};
  bool dialogSeen = false;
  onNextModal([&](QWidget* w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
    ASSERT_NE(preview, nullptr);
    QAction* print = previewPrintButton(preview);
    ASSERT_NE(print, nullptr);
    onNextModal([&](QWidget* dialog) {
      dialogSeen = true;
      // A model of files in the dialog lists its folder as soon as it is
      // made, reading the kind of each file: the test lets it finish.
      const QList<QFileSystemModel*> fileModels = dialog->findChildren<QFileSystemModel*>();
      for (QFileSystemModel* model : fileModels) {
        const qsizetype entries = QDir(model->rootPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
        EXPECT_TRUE(waitUntil([&] { return model->rowCount(model->index(model->rootPath())) >= entries; }));
      }
      EXPECT_EQ(qobject_cast<QAbstractPrintDialog*>(dialog), nullptr) << "Qt's print dialog, which prints to files";
      EXPECT_TRUE(fileModels.isEmpty()) << "a model of files lists " << fileModels.first()->rootPath().toStdString();
      EXPECT_TRUE(dialog->findChildren<QCompleter*>().isEmpty());
      EXPECT_TRUE(dialog->findChildren<QFileDialog*>().isEmpty());
      for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->text().contains(QLatin1Char('/'))) << "a file offered: " << edit->text().toStdString();
      if (qobject_cast<QAbstractPrintDialog*>(dialog)) {
        pressKey(Qt::Key_Escape);
        return;
      }
      // The machine's printers, its default chosen.
      auto* printers = dialog->findChild<QComboBox*>();
      ASSERT_NE(printers, nullptr);
      QStringList offered;
      for (int i = 0; i < printers->count(); ++i) offered << printers->itemText(i);
      EXPECT_EQ(offered, QPrinterInfo::availablePrinterNames());
      EXPECT_EQ(printers->currentText(), PrivatePrinter::queueName());
      // Enter along the dialog to its print button, which prints.
      for (int i = 0; i < 4 && dialog->isVisible(); ++i) pressKey(Qt::Key_Return);
      EXPECT_FALSE(dialog->isVisible());
    });
    print->trigger();
    if (preview->isVisible()) preview->reject();
  });
  EXPECT_TRUE(runReport(spec, PrintSettings{}, 1)) << "the preview did not print";
  EXPECT_TRUE(dialogSeen);
  EXPECT_TRUE(waitUntil([&] { return printer.jobCount() == jobsBefore + 1; })) << "no job reached the printer";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), filesBefore) << "a file was written beside the books";

  // Another program looks, reads and closes its connection: the program's
  // locks are still there for it to see, so it leaves the WAL and its index
  // alone.
  expectBooksHeldAndLaterSaveSeen(path, QStringLiteral("kept"), 1, [&] {
    books.exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
  });
}

// A printer given a file to print into, whoever gave it (nothing in the
// program does), has the file judged before the pages are painted: the books'
// file, or a link onto it, is refused in Persian and left as it was.
TEST_F(PreviewPrinter, APrinterGivenTheBooksAsItsFileIsRefused) {
  overridePrinterInstalled(true);
  FreshDatabase fresh(Engine::SQLite);
  Database& books = fresh.db();
  plantKeptRow(books);
  const QString path = fresh.info().path;
  QTemporaryDir elsewhere;
  const QString link = elsewhere.filePath(QStringLiteral("printed.pdf"));
  ASSERT_TRUE(QFile::link(path, link));
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
  ReportSpec spec;
  spec.columns = {{QStringLiteral("اسم کالا"), 200}};
  spec.rows << QStringList{QStringLiteral("ماست")};
  for (const QString& file : {path, link}) {
    SCOPED_TRACE(file.toStdString());
    ScriptedMessages messages;
    onNextModal([&](QWidget* w) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
      ASSERT_NE(preview, nullptr);
      preview->printer()->setOutputFormat(QPrinter::PdfFormat);
      preview->printer()->setOutputFileName(file);
      preview->findChild<QPrintPreviewWidget*>()->print();
      preview->reject();
    });
    runReport(spec, PrintSettings{}, 1);
    EXPECT_TRUE(messages.wasShown(booksFileWriteRefusal(file))) << messages.shown().join(u'\n').toStdString();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size) << "the books' file was written into";
    const OtherProgramSaw saw = otherProgramOnTheBooks(path, QStringLiteral("kept"));
    EXPECT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock was dropped";
    EXPECT_EQ(saw.rows, 1);
  }
}

}  // namespace
