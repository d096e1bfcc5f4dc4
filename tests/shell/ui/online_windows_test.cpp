// The online services' windows offscreen against a local HTTP server: the
// download window's panels, the install question, the update actions with
// the service down, the feedback window, the news window and the sales
// upload window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "books/startup_settings.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_mng.h"
#include "shell/feedback.h"
#include "shell/ledger_upload.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"
#include "shell/shell_texts.h"
#include "shell/ui/feedback_window.h"
#include "shell/ui/ledger_upload_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/news_window.h"
#include "shell/ui/online_services.h"
#include "shell/ui/update_windows.h"
#include "shell/update_check.h"
#include "support/books_file_locks.h"
#include "support/fake_http_server.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/typed_markup.h"
#include "support/ui/drawn_text.h"
#include "support/ui/widget_test_helper.h"
#include "support/update_signing.h"

using namespace onlinetext;

namespace {

// Points the program's online addresses at a local fake server, then works the online windows and
// checks panels, messages, files and the requests received. The address is written into the data
// folder and loaded from there, so the folder must exist first. Replies and the signing key are
// set before the action that fetches them, and handlers for modal windows before the call that
// blocks on them. Tests that need the main window use the fixture, while the others make their own
// folder and server. The signing key and the address opener are process-wide and are cleared at
// the end.
void serveFrom(const FakeHttpServer& server) {
  IniFile::write(dataPath(QStringLiteral("webService.ini")), QStringLiteral("general"), QStringLiteral("address"),
                 server.base());
  initializeOnlineAddresses(false);
}

// Adds a server to the main window fixture. The server is a member, so it is there before SetUp
// and goes only after TearDown, and requests of the window do not outlive it.
class OnlineWindowsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A skip inside the base set-up only returns from that function, so it has to be asked for
    // here before going on.
    if (IsSkipped()) return;
    serveFrom(server);
  }
  FakeHttpServer server;
};

}  // namespace

TEST(UpdateWindows, DownloadWindowShowsSuccessOrTheError) {
  // Comes before serveFrom, which writes its ini file into this folder.
  TempDataFolder folder;
  FakeHttpServer server;
  serveFrom(server);
  TestSigningKey key;
  // The download is checked against this key, so it has to be in place before the download starts.
  setUpdatePublicKeyForTests(key.publicKey());
  const QByteArray archive = makeZip({{QStringLiteral("a/b.txt"), QByteArray(20000, 'z')}});
  FakeRoute route;
  route.body = archive;
  // Small pieces make the body arrive in many steps, as a slow line would deliver it.
  route.chunkSize = 64;
  server.route(QStringLiteral("upd1265.zip"), route);
  // The signature covers the archive together with its version, so both must be the ones offered
  // here.
  UpdateOffer offer{QStringLiteral("12.65"), server.url(QStringLiteral("upd1265.zip")), {QStringLiteral("f1")},
                    key.signArchive(archive, QStringLiteral("12.65"))};

  // Made with new and not deleted by the test. After close(), current() turning null shows that
  // the window has gone.
  auto* window = new DownloadUpdateWindow();
  window->show();
  // Returns only when the download has ended, so the panels can be checked at once without
  // waiting.
  window->startingDownload(offer);
  EXPECT_TRUE(window->pnlSuccess->isVisible());
  EXPECT_FALSE(window->pnlError->isVisible());
  EXPECT_FALSE(window->pnlDownload->isVisible());
  EXPECT_EQ(window->lblProgress->text(), progressPrefix() + QStringLiteral("100%"));
  EXPECT_EQ(lastDownloadedVersion(), QStringLiteral("12.65"));
  window->close();
  TRY_EXPECT_TRUE(DownloadUpdateWindow::current() == nullptr);

  // Without a length the error panel tells why; nothing new is recorded.
  IniFile::write(dataPath(QStringLiteral("updateInfo.ini")), QStringLiteral("gen"),
                 QStringLiteral("lastDownloadedVersion"), QStringLiteral("0"));
  // The same bytes are served as before, but without a length the end of the body cannot be told
  // from a broken transfer, so the result counts as incomplete.
  route.contentLength = false;
  server.route(QStringLiteral("upd1265.zip"), route);
  window = new DownloadUpdateWindow();
  window->show();
  window->startingDownload(offer);
  EXPECT_TRUE(window->pnlError->isVisible());
  EXPECT_FALSE(window->pnlSuccess->isVisible());
  EXPECT_EQ(window->lblErrorMess->text(), QStringLiteral("- پیام خطا:\n") + incompleteDownload());
  // The 0 was planted after the first download had recorded 12.65, so finding it unchanged shows
  // that the failure recorded nothing.
  EXPECT_EQ(lastDownloadedVersion(), QStringLiteral("0"));
  window->close();
  // An empty key takes the test key away from the tests that follow.
  setUpdatePublicKeyForTests({});
}

TEST(UpdateWindows, InstallQuestionShowsTheNotesAndTheAnswer) {
  TempDataFolder folder;
  // The version and the notes are planted as files, because the question is built from what lies
  // in the data folder and no download runs here.
  IniFile::write(dataPath(QStringLiteral("updateInfo.ini")), QStringLiteral("gen"), QStringLiteral("lastDownloadedVersion"),
                 QStringLiteral("12.65"));
  QDir().mkpath(dataPath(QStringLiteral("updates")));
  // Each line becomes one starred entry in the window: f1 on its own line turns into "* f1".
  folder.writeFile(QStringLiteral("updates/latest_updates.txt"), QStringLiteral("f1\r\nf2\r\n"));
  for (bool now : {false, true}) {
    onNextModal([now](QWidget* w) {
      auto* window = qobject_cast<InstallUpdateWindow*>(w);
      ASSERT_TRUE(window);
      EXPECT_EQ(window->Memo1->toPlainText(),
                QStringLiteral("ویرایش جدید: 12.65\n---------------------------\nآخرین تغییرات ایجاد شده:\n* f1\n* f2"));
      EXPECT_TRUE(window->Memo1->isReadOnly());
      // The first button is the yes and the second the no, and askInstall returns that answer.
      pressButton(now ? window->BitBtn1 : window->BitBtn2);
    });
    EXPECT_EQ(InstallUpdateWindow::askInstall(), now);
  }
}

TEST_P(OnlineWindowsTest, UpdateActionsWithTheServiceDownSendNothing) {
  MainWindow& main = mainWindow();
  logInAs(shelltext::administrator());
  // Stopped only after the addresses were loaded, so the program holds a well-formed address at
  // which nobody answers.
  server.stop();
  ScriptedMessages messages;
  for (const char* name : {"Action11", "Action25"}) {
    // Cleared for each action, so the message read below cannot be left over from the one before.
    messages.clear();
    main.action(QLatin1String(name))->trigger();
    EXPECT_EQ(messages.last(), noInternet()) << name;
  }
  EXPECT_TRUE(server.requests().isEmpty());
  // The automatic check waits 800 s, once; the news 300 s after login.
  EXPECT_EQ(main.online()->updateTimer()->interval(), 800 * 1000);
  EXPECT_TRUE(main.online()->updateTimer()->isSingleShot());
  EXPECT_EQ(main.online()->newsTimer()->interval(), 300 * 1000);
  EXPECT_TRUE(main.online()->newsTimer()->isSingleShot());
}

// The automatic check that finds a newer version while a dialog is open
// (a voucher being typed) asks nothing over it: the dialog keeps the keys,
// and the question comes once it has closed.
TEST_P(OnlineWindowsTest, TheAutomaticUpdateQuestionWaitsUntilTheDialogTheUserTypesInHasClosed) {
  MainWindow& main = mainWindow();
  logInAs(shelltext::administrator());
  // Newer than the 12.64 that the program shows as its own version.
  server.route(QStringLiteral("updates/updatelists.htm"), "12.65");
  setAutoDLInstall(true);
  ScriptedMessages messages;  // a question while the voucher is open fails the test
  QDialog voucher(&main);
  voucher.setWindowModality(Qt::ApplicationModal);
  auto* amount = new QLineEdit(&voucher);
  focusOn(amount);
  // Called directly in place of the timer's long wait, while the dialog has the focus.
  main.online()->updateTick();
  typeText(QStringLiteral("12"));
  EXPECT_TRUE(messages.shown().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), amount);
  EXPECT_EQ(amount->text(), QStringLiteral("12"));
  // Expected only from here on. Queued any earlier, it would also accept a question asked over the
  // open dialog.
  messages.expect(newerVersionAsk(), MR_NO);
  // Escape closes the dialog. The question then comes through the event loop, so the next line
  // waits for it.
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_TRUE(messages.wasShown(newerVersionAsk()));
  setAutoDLInstall(false);
}

TEST_P(OnlineWindowsTest, ManualDownloadFromTheActionOpensTheDownloadWindow) {
  MainWindow& main = mainWindow();
  logInAs(shelltext::administrator());
  TestSigningKey key;
  setUpdatePublicKeyForTests(key.publicKey());
  const QByteArray archive = makeZip({{QStringLiteral("c.txt"), "sea"}});
  // The update is found in steps: the list gives the newest version, the details give the
  // archive's address and signature, and the archive comes last.
  server.route(QStringLiteral("updates/updatelists.htm"), "12.65");
  server.route(QStringLiteral("files/upd1265.zip"), archive);
  server.route(QStringLiteral("updates/last_ver_det.txt"),
               "[gen]\r\nfullDLPath=" + server.url(QStringLiteral("files/upd1265.zip")).toUtf8() +
                   "\r\nsignature=" + key.signArchive(archive, QStringLiteral("12.65")).toUtf8() +
                   "\r\n[features]\r\nf1=one\r\n");
  ScriptedMessages messages;
  main.action(QStringLiteral("Action25"))->trigger();
  ASSERT_TRUE(DownloadUpdateWindow::current());
  // The action returns with the window open but the download may still be running, so the panel is
  // waited for.
  TRY_EXPECT_TRUE(DownloadUpdateWindow::current()->pnlSuccess->isVisible());
  EXPECT_TRUE(messages.shown().isEmpty());
  // The archive is unpacked into a folder named after it without its ending: upd1265.zip gives
  // updates/upd1265.
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("updates/upd1265/c.txt"))));
  DownloadUpdateWindow::current()->close();
  setUpdatePublicKeyForTests({});
}

TEST_P(OnlineWindowsTest, FeedbackWindowChecksSendsAndHidesThePicture) {
  MainWindow& main = mainWindow();
  logInAs(shelltext::administrator());
  main.online()->placeCommentPicture();
  TRY_EXPECT_TRUE(main.online()->commentPicture()->isVisible());
  // The picture stands where it hides no window's data: off the window area.
  const auto overArea = [&main] {
    QWidget* picture = main.online()->commentPicture();
    QWidget* area = main.mdiArea();
    // The picture and the area may have different parents, so both boxes are brought to screen
    // coordinates before they are compared.
    const QRect pictureBox(picture->mapToGlobal(QPoint(0, 0)), picture->size());
    const QRect areaBox(area->mapToGlobal(QPoint(0, 0)), area->size());
    return pictureBox.intersects(areaBox);
  };
  // Waited for, because the layout settles only as events are handled.
  TRY_EXPECT_FALSE(overArea());
  const QString path = QStringLiteral("php-lib/insert-comment.php");
  ScriptedMessages messages;
  // Queued in the order the sends below bring them: first the server's refusal, then the thanks.
  messages.expect(commentRefused(), MR_OK);
  messages.expect(commentThanks(), MR_OK);
  onNextModal([&](QWidget* w) {
    auto* window = qobject_cast<FeedbackWindow*>(w);
    ASSERT_TRUE(window);
    // Sending without a rating must stop at the question for one.
    pressButton(window->BitBtn2);
    EXPECT_EQ(messages.last(), chooseRating());
    focusOn(window->cmbStars);
    // Two steps down from the empty choice give the rating 2, which is also what must reach the
    // server as stars.
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(window->shownRating(), 2);
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), window->edtName);
    typeAndEnter(QStringLiteral("علی"));
    typeAndEnter(QStringLiteral("فروشنده"));
    TRY_ASSERT_EQ(QApplication::focusWidget(), window->memComm);
    // One letter is too short a comment. The two typed later complete a word of three, which is
    // accepted.
    typeText(QStringLiteral("خ"));
    focusOn(window->edtMob);
    typeText(QStringLiteral("۹۱۲۱۲۳۴۵۶۷"));
    focusOn(window->edtEmail);
    // Leaving the field puts the missing 0 in front and keeps the Persian digits as typed. They
    // become Latin digits only in what is sent.
    EXPECT_EQ(window->edtMob->text(), QStringLiteral("0۹۱۲۱۲۳۴۵۶۷"));
    // Beside the e-mail, a link of the program's own markup: drawn as its
    // text alone, and a click on it tells what the address is for.
    EXPECT_EQ(drawnBy(window->Label8).joined(), optionalLabel());
    QTest::mouseClick(window->Label8, Qt::LeftButton, {}, window->Label8->rect().center());
    EXPECT_EQ(messages.last(), emailInfo());
    pressButton(window->BitBtn2);
    EXPECT_EQ(messages.last(), commentTooShort());
    focusOn(window->memComm);
    typeText(QStringLiteral("وب"));
    // FALSE is the server's refusal. The window stays open with its entries, so the user can send
    // again without typing them anew.
    server.route(path, "FALSE");
    pressButton(window->BitBtn2);
    EXPECT_EQ(messages.last(), commentRefused());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->edtName->text(), QStringLiteral("علی"));
    // A reply that is neither OK nor FALSE brings no message and leaves the window open.
    server.route(path, "<html>busy</html>");
    messages.clear();
    pressButton(window->BitBtn2);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(window->isVisible());
    server.route(path, "OK");
    pressButton(window->BitBtn2);
  });
  // Does not return until the window has closed, so the whole handler above runs inside this call.
  main.action(QStringLiteral("actComment"))->trigger();
  EXPECT_EQ(messages.last(), commentThanks());
  EXPECT_TRUE(getCommentGiven());
  EXPECT_FALSE(main.online()->commentPicture()->isVisible());
  // The first request is the one answered with FALSE. It already carries the full comment, so the
  // sends stopped by the window's own checks never reached the server.
  const FakeRequest sent = server.requestsTo(path).value(0);
  EXPECT_EQ(sent.field(QStringLiteral("stars")), QStringLiteral("2"));
  EXPECT_EQ(sent.field(QStringLiteral("pmob")), QStringLiteral("09121234567"));
  EXPECT_EQ(sent.field(QStringLiteral("comment")), QStringLiteral("خوب"));
  // Tells the server which kind of database the program runs on: a for an embedded one, s
  // otherwise.
  EXPECT_EQ(sent.field(QStringLiteral("appType")), main.isEmbeddedDatabase() ? QStringLiteral("a") : QStringLiteral("s"));
}

TEST(NewsWindows, ThePageShowsAndAClickOpensOnlyAWebAddress) {
  TempDataFolder folder;
  FakeHttpServer server;
  serveFrom(server);
  server.route(QStringLiteral("news.html"), QStringLiteral("<p>خبر تازه</p>").toUtf8());
  QStringList opened;
  // Collects the addresses in a list in place of opening them, so no browser starts during the
  // test.
  NewsWindow::setAddressOpener([&](const QString& a) { opened << a; });
  for (const char* target : {"https://example.com/offer", "file:///etc/passwd"}) {
    PromotionInfo info{QStringLiteral("NEWS"), server.url(QStringLiteral("news.html")), QStringLiteral("OPEN_URL"),
                       QLatin1String(target), QStringLiteral("1403/05/01")};
    auto* window = new NewsWindow(info);
    window->show();
    // The page comes over the network, so its text is waited for before the clicks.
    TRY_EXPECT_TRUE(window->WebBrowser1->toPlainText().contains(QStringLiteral("خبر تازه")));
    QWidget* page = window->WebBrowser1->viewport();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() / 2));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() - 5));  // the bottom edge
    window->close();
  }
  // Four clicks in all leave a single entry: the web address is opened once, and the file address
  // not at all.
  EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.com/offer")});
  // The opener holds a reference to the local list, so it must be taken out before the list goes.
  NewsWindow::setAddressOpener(nullptr);
}

// A page from the network reads nothing of this computer: pictures and a
// style sheet naming the books' own file and a FIFO, by a relative name, a
// path or a file address, are never opened. The connection keeps its locks,
// and a save made afterwards is seen by the next connection.
TEST(NewsWindows, APageReadsNothingOfThisComputer) {
  TempDataFolder folder;
  QTemporaryDir dir;
  const QString books = dir.filePath(QStringLiteral("main.db"));
  // Kept open to the end of the test, since it is this connection's locks that the page could
  // cost.
  std::unique_ptr<Database> db = Database::open(ConnectionInfo::sqliteFile(books));
  plantKeptRow(*db);
  TypedMarkup markup(books);
  ASSERT_TRUE(markup.ready());
  FakeHttpServer server;
  serveFrom(server);
  const QString fifo = dir.filePath(QStringLiteral("p"));
  // Names the same files in several forms: a plain path, a file address and a relative name in a
  // style, besides the prepared markup.
  server.route(QStringLiteral("news.html"),
               (QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"") + fifo +
                QStringLiteral("\"></head><body><p>خبر تازه</p>") + markup.text() + QStringLiteral("<img src=\"") + books +
                QStringLiteral("\"><img src=\"") + QUrl::fromLocalFile(fifo).toString() +
                QStringLiteral("\"><table style=\"background-image: url(main.db)\"><tr><td>x</td></tr></table></body></html>"))
                   .toUtf8());
  PromotionInfo info{QStringLiteral("NEWS"), server.url(QStringLiteral("news.html")), QString(), QString(),
                     QStringLiteral("1403/05/01")};
  auto* window = new NewsWindow(info);
  window->show();
  TRY_ASSERT_TRUE(window->WebBrowser1->toPlainText().contains(QStringLiteral("خبر تازه")));
  // Laid out and drawn, its pictures and all.
  EXPECT_EQ(window->WebBrowser1->toPlainText().count(QChar::ObjectReplacementCharacter), 4);
  // Drawing forces out what layout alone may put off, so a picture loaded only when painted is
  // caught too.
  drawnBy(window);
  window->close();
  EXPECT_FALSE(markup.fifoOpened()) << "the FIFO named by the page was opened";
  // On POSIX systems, closing any descriptor of a file drops the locks the process holds on it.
  // Merely reading the database as a picture would therefore unlock it under the open connection.
  // The one kept row is counted first, then a second is saved through that connection.
  expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("kept"), 1,
                                  [&] { db->exec(QStringLiteral("INSERT INTO kept (x) VALUES (?)"), {2}); });
}

TEST_P(OnlineWindowsTest, UploadWindowChoosesTheKindAndSends) {
  MainWindow& main = mainWindow();
  logInAs(shelltext::administrator());
  // Switched on before the right click, so the menu has the upload entry to offer.
  startupSettings().livreCompte = true;
  ScriptedMessages messages;
  onNextModal([&](QWidget* w) {
    auto* menu = qobject_cast<QMenu*>(w);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu, main.online()->ledgerPopup());
    menu->findChild<QAction*>(QStringLiteral("mnuShowLivreCompte"))->trigger();
    // Triggering an entry from code does not close the menu, so it is closed here to let the
    // blocked right click return.
    menu->close();
  });
  QWidget* background = main.mdiArea()->viewport();
  // Sent straight to the background with both its local and its screen position, since the menu is
  // placed by the latter.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), background->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(background, &click);
  TRY_ASSERT_TRUE(LedgerUploadWindow::existing() && LedgerUploadWindow::existing()->isVisible());
  LedgerUploadWindow* window = LedgerUploadWindow::existing();
  // The choice is stored in the database at once, and it unticks the other kind.
  window->mnuInsurance->trigger();
  EXPECT_EQ(ledgerDataKind(main.database()), LedgerDataKind::Insurance);
  EXPECT_TRUE(window->mnuInsurance->isChecked());
  EXPECT_FALSE(window->mnuVendreAcheter->isChecked());
  server.route(QStringLiteral("php-lib/livre-compte-ajouter.php"), R"({"status":"OK","mess":""})");
  pressButton(window->btnRapportEnvoyer);
  // The button is usable again when the sending has ended, so it serves as the sign that the
  // result can be read.
  TRY_EXPECT_TRUE(window->btnRapportEnvoyer->isEnabled());
  EXPECT_EQ(window->lblInfo->text(), sendFinished());
  const FakeRequest sent = server.requestsTo(QStringLiteral("php-lib/livre-compte-ajouter.php")).value(0);
  // With no rows to send, an empty list still goes out together with the chosen kind.
  EXPECT_EQ(sent.field(QStringLiteral("p")), QStringLiteral("[]"));
  EXPECT_EQ(sent.field(QStringLiteral("activeDB")), QStringLiteral("INSURANCE"));
  EXPECT_TRUE(messages.shown().isEmpty());
  window->close();
}

// Repeats only the fixture's tests for each engine. The plain ones above run once.
INSTANTIATE_ENGINES(OnlineWindowsTest);
