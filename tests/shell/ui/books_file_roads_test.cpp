// Every road by which a file the user picks or a setting stores reaches the
// program, tried with one of the books' own files: a file dialog refuses it
// in Persian naming it and stays open, a stored path naming one is refused
// and cleared, and nothing in the process opens it. The connection's locks
// stay held as another program sees them, so that program's close leaves the
// WAL alone and a save made afterwards is read by the next connection.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <vector>

#include "books/postings.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "goods/ui/goods_import_dialog.h"
#include "persons/ui/person_import_dialog.h"
#include "photo/receipt_pictures.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/query_window.h"
#include "shell/ui/sms_send_window.h"
#include "shell/ui/users_tab.h"
#include "support/books_file_locks.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

// What a road is given: the books, the path it is to take (one of the books'
// files), the users and settings databases, and a main window on the books.
struct RoadPlace {
  Database& books;
  QString typed;
  UsersStore& users;
  Database& settings;
  std::function<MainWindow&()> mainWindow;
};

// Types `path` into the file dialog that opens next and presses Enter, as a
// user does; `stayedOpen` tells whether the dialog was still there after it,
// which Escape then closes. A save dialog that took the file would ask first
// whether to replace it (Qt's own question): it is answered No. The caller
// drops that driver when no question came (dropPendingModalDrivers).
void typeIntoNextFileDialog(const QString& path, bool& stayedOpen) {
  stayedOpen = false;
  onNextModal([path, &stayedOpen](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    typeText(path);
    if (dialog->acceptMode() == QFileDialog::AcceptSave)
      onNextModalWhen([](QWidget* question) { return qobject_cast<QMessageBox*>(question) != nullptr; },
                      [](QWidget*) { pressKey(Qt::Key_Escape); });
    pressKey(Qt::Key_Return);
    stayedOpen = dialog->isVisible();
    // The name box's list of completions may lie over it: the first Escape
    // closes that, the next the dialog.
    for (int i = 0; i < 3 && dialog->isVisible(); ++i) pressKey(Qt::Key_Escape);
  });
}

struct Road {
  const char* name;
  // The books' file the road is given: the database, or one beside it.
  const char* companion;
  // Runs the road; gives whether the file dialog it opened stayed open after
  // the path was typed (true for a road without a dialog).
  std::function<bool(const RoadPlace&)> run;
};

// A dialog road: `open` shows the window and sets what its command needs,
// `command` asks for the file.
template <typename Window>
Road dialogRoad(const char* name, const char* companion, std::function<Window*(const RoadPlace&)> open,
                std::function<void(Window&)> command) {
  return {name, companion, [open, command](const RoadPlace& place) {
            std::unique_ptr<Window> window(open(place));
            showActive(window.get());
            bool stayed = false;
            typeIntoNextFileDialog(place.typed, stayed);
            command(*window);
            dropPendingModalDrivers();
            return stayed;
          }};
}

std::vector<Road> roads() {
  return {
      dialogRoad<GoodsImportDialog>(
          "goods_import", "",
          [](const RoadPlace& p) {
            auto* d = new GoodsImportDialog(PostingContext{p.books, Session::instance().currentUser(), QString()});
            d->cmbArticleName->setCurrentIndex(1);
            return d;
          },
          [](GoodsImportDialog& d) { pressButton(d.btnOK); }),
      dialogRoad<PersonImportDialog>(
          "persons_import", "",
          [](const RoadPlace& p) {
            auto* d = new PersonImportDialog(PostingContext{p.books, Session::instance().currentUser(), QString()});
            d->cmbPersonName->setCurrentIndex(1);
            return d;
          },
          [](PersonImportDialog& d) { pressButton(d.btnOK); }),
      {"tax_locations_import", "",
       [](const RoadPlace& p) {
         MainWindow& main = p.mainWindow();
         bool stayed = false;
         typeIntoNextFileDialog(p.typed, stayed);
         main.action(QStringLiteral("actImportTaxLocations"))->trigger();
         return stayed;
       }},
      dialogRoad<QueryWindow>(
          "saved_query_open", "", [](const RoadPlace& p) { return new QueryWindow(p.books, false); },
          [](QueryWindow& w) { w.actopen(); }),
      {"user_picture", "-shm",
       [](const RoadPlace& p) {
         QWidget holder;
         auto* tab = new UsersRightsTab(p.users, nullptr, {}, &holder);
         showActive(&holder);
         bool stayed = false;
         typeIntoNextFileDialog(p.typed, stayed);
         tab->choosePictureClicked();
         return stayed;
       }},
      dialogRoad<ReceiptPictureDialog>(
          "receipt_picture", "",
          [](const RoadPlace& p) { return new ReceiptPictureDialog(p.books, ReceiptPicture{}); },
          [](ReceiptPictureDialog& d) { d.choosePicture(); }),
      dialogRoad<SmsSendWindow>(
          "sms_text_save", "-wal", [](const RoadPlace&) { return new SmsSendWindow; },
          [](SmsSendWindow& w) { w.saveText(); }),
      // The settings' load of every start, before the login: `backg.sad`
      // names the file as the background picture.
      {"stored_background", "",
       [](const RoadPlace& p) {
         QFile sad(dataPath(QStringLiteral("backg.sad")));
         EXPECT_TRUE(sad.open(QIODevice::WriteOnly));
         sad.write(p.typed.toUtf8() + "\r\n");
         sad.close();
         StartupSettings s;
         set_const(s, p.books, p.settings);
         EXPECT_TRUE(s.backgroundPicture.isEmpty());
         // The message says the background is removed, and so it is.
         EXPECT_TRUE(sad.open(QIODevice::ReadOnly));
         EXPECT_TRUE(sad.readAll().trimmed().isEmpty());
         return true;
       }},
  };
}

class BooksFileRoads : public MainWindowFixture {};

TEST_P(BooksFileRoads, RefuseTheBooksFileAndLeaveTheLocksAndTheLaterSaves) {
  logInAs(sessiontext::administrator());
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    // Books of the road's own, live in WAL mode.
    FreshDatabase fresh(Engine::SQLite);
    Database& books = fresh.db();
    plantKeptRow(books);
    const QString path = fresh.info().path;
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-shm")));
    OtherProgramSaw saw = otherProgramOnTheBooks(path, QStringLiteral("kept"));
    ASSERT_EQ(saw.lockHolder, ::getpid()) << "the connection's lock is not seen at all";
    ASSERT_EQ(saw.shmLockHolder, ::getpid()) << "the connection's lock on its index is not seen at all";

    const QString typed = path + QLatin1String(road.companion);
    const RoadPlace place{books, typed, *users, *connections.adc_pref, [&]() -> MainWindow& {
                            form.reset();
                            connections.adc = Database::open(fresh.info());
                            setMainDatabase(connections.adc.get());
                            PrefMngStore::setMainConnection(connections.adc.get());
                            return mainWindow();
                          }};
    {
      ScriptedMessages messages;
      EXPECT_TRUE(road.run(place)) << "the dialog took the books' file";
      EXPECT_TRUE(messages.wasShown(dbtext::booksFileRefused())) << messages.shown().join(u'\n').toStdString();
      EXPECT_TRUE(messages.wasShown(ltrIsolate(typed))) << "the refusal does not name the file";
    }
    form.reset();
    connections.adc = openAnother();
    setMainDatabase(connections.adc.get());
    PrefMngStore::setMainConnection(connections.adc.get());

    // Another program looks, reads and closes its connection: the program's
    // locks are still there for it to see, so it leaves the WAL and its index
    // alone.
    expectBooksHeldAndLaterSaveSeen(path, QStringLiteral("kept"), 1, [&] {
      books.exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2});
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BooksFileRoads, ::testing::Values(Engine::SQLite), engineParamName);

}  // namespace
