// Every road by which the program reads a file that a setting stores or a
// reader is handed, given what is no plain file: a FIFO, whose open would
// wait for a writer for ever, and a link to /dev/zero, which reads without
// end. Each is refused at once in Persian naming it, and a stored one is
// cleared, never opened. A file larger than its reader can use is refused
// naming the bound, before it is read.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "photo/receipt_pictures.h"
#include "photo/ui/photo_field.h"
#include "printing/table_import.h"
#include "shell/preference_texts.h"
#include "shell/query_tool.h"
#include "shell/shell_action_texts.h"
#include "shell/shell_commands.h"
#include "shell/sms.h"
#include "shell/ui/main_background.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/preferences_window.h"
#include "shell/ui/query_window.h"
#include "shell/ui/sms_send_window.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/ui/widget_test_helper.h"

namespace {

// What a road was given and what it runs on.
struct NoPlainPlace {
  QString path;  // a FIFO, or a link to /dev/zero, with the road's extension
  Database& books;
  Database& settings;
  std::function<MainWindow&()> mainWindow;
};

struct NoPlainRoad {
  const char* name;
  const char* extension;
  // Runs the road; the refusal is expected among the texts shown, unless
  // the road checks for itself (`toldItself`).
  std::function<void(const NoPlainPlace&)> run;
  bool toldItself = false;
};

QString notPlainNaming(const QString& path) { return pickedtext::notPlainFile() + QStringLiteral("\r\n") + ltrIsolate(path); }

// The importers' reading of a workbook or a text file (goods, persons, tax
// locations), its refusal shown as theirs is.
void importThrough(const QString& path) {
  try {
    readImportFile(path);
    ADD_FAILURE() << "read";
  } catch (const AppError& e) {
    fail(QString(), e.text());
  }
}

std::vector<NoPlainRoad> noPlainRoads() {
  return {
      // The settings' load of every start: `backg.sad` names the picture.
      {"stored_background", ".jpg",
       [](const NoPlainPlace& p) {
         ASSERT_TRUE(writeTestFile(dataPath(QStringLiteral("backg.sad")), p.path.toUtf8() + "\r\n"));
         StartupSettings s;
         set_const(s, p.books, p.settings);
         EXPECT_TRUE(s.backgroundPicture.isEmpty());
         QFile sad(dataPath(QStringLiteral("backg.sad")));
         ASSERT_TRUE(sad.open(QIODevice::ReadOnly));
         EXPECT_TRUE(sad.readAll().trimmed().isEmpty()) << "the setting was not cleared";
       }},
      // The main window's background, shown from the setting.
      {"main_background", ".png",
       [](const NoPlainPlace& p) {
         QMdiArea area;
         MainBackground background(&area);
         background.show(p.path);
         EXPECT_FALSE(background.showsPicture());
       },
       true},
      // The logo the start reads from the data folder.
      {"logo_at_start", "",
       [](const NoPlainPlace& p) {
         QFile::remove(dataPath(QStringLiteral("logo1.bmp")));
         ASSERT_TRUE(QFile::link(p.path, dataPath(QStringLiteral("logo1.bmp"))));
         StartupSettings s;
         set_const(s, p.books, p.settings);
         EXPECT_FALSE(s.printLogo);
         QFile::remove(dataPath(QStringLiteral("logo1.bmp")));
       },
       true},
      {"stored_contract", ".pdf",
       [](const NoPlainPlace& p) {
         setContractFile(p.path);
         p.mainWindow().action(QStringLiteral("Action4"))->trigger();
         EXPECT_FALSE(contractFileChosen(contractFile())) << "the setting was not cleared";
       }},
      {"saved_query_open", ".dlq",
       [](const NoPlainPlace& p) {
         QueryWindow window(p.books, false);
         window.askOpenFile = [&] { return p.path; };
         window.actopen();
       }},
      {"workbook_import", ".xlsx", [](const NoPlainPlace& p) { importThrough(p.path); }},
      {"text_import", ".csv", [](const NoPlainPlace& p) { importThrough(p.path); }},
      // A photo receipt's stored picture, shown with the receipt.
      {"stored_receipt_picture", ".jpg",
       [](const NoPlainPlace& p) {
         QLabel picture;
         loadPhotoFromField(p.path, &picture, false, true);
         EXPECT_TRUE(picture.pixmap().isNull());
         EXPECT_TRUE(readPicture(p.path).isNull());
       }},
  };
}

class NoPlainFileRoads : public MainWindowFixture {};

TEST_P(NoPlainFileRoads, RefuseAFifoAndADeviceAtOnceNamingThem) {
  logInAs(sessiontext::administrator());
  QTemporaryDir files;
  for (const NoPlainRoad& road : noPlainRoads()) {
    for (const bool fifo : {true, false}) {
      const QString path =
          files.filePath(QString::fromLatin1(road.name) + (fifo ? QStringLiteral("-pipe") : QStringLiteral("-zero")) +
                         QString::fromLatin1(road.extension));
      SCOPED_TRACE(path.toStdString());
      if (fifo)
        ASSERT_TRUE(makeTestFifo(path));
      else
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
      const NoPlainPlace place{path, db(), *connections.adc_pref, [&]() -> MainWindow& { return mainWindow(); }};
      ScriptedMessages messages;
      QElapsedTimer clock;
      clock.start();
      road.run(place);
      EXPECT_LT(clock.elapsed(), 10000) << "the road waited on the file";
      const QString shown = messages.shown().join(u'\n');
      // The logo's link is judged under its own name in the data folder.
      const QString named = QString::fromLatin1(road.name) == QLatin1String("logo_at_start")
                                ? dataPath(QStringLiteral("logo1.bmp"))
                                : path;
      if (!road.toldItself || !shown.isEmpty()) {
        EXPECT_TRUE(shown.contains(notPlainNaming(named))) << shown.toStdString();
      }
      form.reset();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, NoPlainFileRoads, ::testing::Values(Engine::SQLite), engineParamName);

// Types `path` into the file dialog that opens next and presses Enter.
void chooseInNextDialog(const QString& path) {
  onNextModal([path](QWidget* w) {
    ASSERT_NE(qobject_cast<QFileDialog*>(w), nullptr);
    typeAndEnter(path);
  });
}

class TooLargeFileRoads : public MainWindowFixture {};

// A reader that holds the whole file in memory refuses one larger than it
// can use, naming its bound, before reading it: the saved query, the SMS
// text and the logo, each chosen as the user chooses it.
TEST_P(TooLargeFileRoads, AreRefusedNamingTheBoundBeforeTheyAreRead) {
  logInAs(sessiontext::administrator());
  QTemporaryDir files;
  // Sparse: as large as their size says, without the bytes on disk.
  const auto sized = [&](const QString& name, qint64 bytes) {
    const QString path = files.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(bytes));
    return path;
  };
  {
    const QString path = sized(QStringLiteral("long.dlq"), kSavedQueryBytes + 1);
    QueryWindow window(db(), false);
    window.askOpenFile = [&] { return path; };
    ScriptedMessages m;
    window.actopen();
    EXPECT_TRUE(m.last().contains(pickedtext::tooLarge(pickedtext::megabytes(1)) + QStringLiteral("\r\n") +
                                  ltrIsolate(path)))
        << m.last().toStdString();
    // One at the bound is read.
    QFile::resize(path, kSavedQueryBytes);
    m.clear();
    window.actopen();
    EXPECT_TRUE(m.shown().isEmpty() || !m.last().contains(pickedtext::tooLarge(pickedtext::megabytes(1))))
        << m.last().toStdString();
  }
  {
    const QString path = sized(QStringLiteral("long.txt"), kSmsTextFileBytes + 1);
    SmsSendWindow window;
    showActive(&window);
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    const QString before = memo->toPlainText();
    ScriptedMessages m;
    chooseInNextDialog(path);
    window.loadText();
    EXPECT_TRUE(m.last().contains(pickedtext::tooLarge(pickedtext::kilobytes(64)) + QStringLiteral("\r\n") +
                                  ltrIsolate(path)))
        << m.last().toStdString();
    EXPECT_EQ(memo->toPlainText(), before);
  }
  {
    const QString path = sized(QStringLiteral("large.bmp"), kLogoFileBytes + 1);
    PreferencesWindow window(db(), *connections.adc_pref, *users, false);
    showActive(&window);
    QPushButton* choose = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
      if (b->text().remove(QLatin1Char('&')) == preftext::chooseLogoButton()) choose = b;
    ASSERT_NE(choose, nullptr);
    ScriptedMessages m;
    chooseInNextDialog(path);
    choose->click();
    EXPECT_TRUE(m.last().startsWith(preftext::logoCopyFailed())) << m.last().toStdString();
    EXPECT_TRUE(m.last().contains(pickedtext::tooLarge(pickedtext::megabytes(32)) + QStringLiteral("\r\n") +
                                  ltrIsolate(path)))
        << m.last().toStdString();
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("logo1.bmp"))));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, TooLargeFileRoads, ::testing::Values(Engine::SQLite), engineParamName);

}  // namespace
