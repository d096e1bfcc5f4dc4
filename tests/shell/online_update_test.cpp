// The update check, the signed download and unpack, the install window's
// text and the updater, against a local HTTP server.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/bidi_text.h"
#include "foundation/window_registry.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"
#include "shell/startup.h"
#include "shell/update_check.h"
#include "support/fake_http_server.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/update_signing.h"

using namespace onlinetext;

namespace {

// A data folder whose service is the test's server, a signing key the
// program trusts, and the download window replaced by a record of offers.
class UpdateTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one starts with its own data folder, server,
  // key and empty offer list. The steps here that reach beyond the fixture are the ones TearDown
  // has to undo.
  void SetUp() override {
    IniFile::write(folder.path(QStringLiteral("webService.ini")), QStringLiteral("general"), QStringLiteral("address"),
                   server.base());
    // Runs after the ini write above, so that the address of the test's server is already on disk
    // when the online addresses are set up.
    initializeOnlineAddresses(false);
    setUpdatePublicKeyForTests(key.publicKey());
    // The time-out case further down delays its reply by 6000 ms and counts on that being longer
    // than these limits. Raise them past it and the download would succeed.
    setUpdateReadTimeouts(3000, 3000);
    // The handler captures this fixture and appends to its list, so it must not stay registered
    // once the test is over.
    WindowRegistry::provide(kDownloadUpdateWindow, [this](const UpdateOffer& offer) { offers << offer; });
  }
  // The window handler, the trusted key and the read time-outs are set through free or static
  // functions and would outlive the fixture. Without this reset, a later test could call a handler
  // whose fixture has been destroyed.
  void TearDown() override {
    WindowRegistry::provide(kDownloadUpdateWindow, nullptr);
    setUpdatePublicKeyForTests({});
    setUpdateReadTimeouts(80000, 100000);
  }

  // Writes the same key that downloadUpdate fills after a successful download, so a test can pose
  // as a user who already fetched a given version.
  void recordDownloaded(const QString& version) {
    IniFile::write(folder.path(QStringLiteral("updateInfo.ini")), QStringLiteral("gen"),
                   QStringLiteral("lastDownloadedVersion"), version);
  }
  // The archive served at files/<name>, and the details that offer it.
  UpdateOffer publish(const QByteArray& archive, const QString& version = QStringLiteral("12.65"),
                      const QString& name = QStringLiteral("upd1265.zip")) {
    server.route(QStringLiteral("files/") + name, archive);
    UpdateOffer offer;
    offer.versionText = version;
    offer.archiveUrl = server.url(QStringLiteral("files/") + name);
    offer.notes = QStringList{QStringLiteral("f1"), QStringLiteral("f2")};
    // The signature covers the archive bytes and the version text together. Changing either one
    // after this point makes the offer invalid, which the refusal cases rely on.
    offer.signature = key.signArchive(archive, version);
    return offer;
  }
  // Turns a refusal into its text, so an empty result means no AppError was thrown. Exceptions of
  // other types pass through and fail the test.
  QString downloadError(const UpdateOffer& offer) {
    try {
      downloadUpdate(offer);
    } catch (const AppError& e) {
      return e.text();
    }
    return QString();
  }

  TempDataFolder folder;
  FakeHttpServer server;
  TestSigningKey key;
  QList<UpdateOffer> offers;
};

// f3 is left out on purpose: the notes are read in number order and stop at the gap, so f4 must
// not appear in an offer. The host is under the reserved .invalid domain, so the tests using this
// text look only at the offer and download nothing.
const QByteArray kDetails =
    "[gen]\r\nfullDLPath=http://example.invalid/files/upd1265.zip\r\nsignature=c2ln\r\n"
    "[features]\r\nf1=first\r\nf2=second\r\nf4=fourth\r\n";

}  // namespace

// Each row feeds the same served and recorded versions to both checks. The recorded version
// silences only the automatic one: with 12.70 served and 12.70 recorded it stays quiet, while the
// manual check still offers the download. The first two rows also depend on the program's own
// version, since 12.64 is not newer and 12.65 is.
TEST_F(UpdateTest, VersionGateOfTheAutomaticAndTheManualCheck) {
  server.route(QStringLiteral("updates/last_ver_det.txt"), kDetails);
  struct Case {
    const char* service;
    const char* downloaded;
    bool autoAsks;      // the automatic check asks
    bool manualOffers;  // the manual check opens the download
    bool unreadable = false;  // the manual check says the reply is no version
  };
  // The limit comes from holding versions as whole ten thousandths in an int: 214748.3647 becomes
  // 2147483647, the largest 32-bit value, and 214748.3648 is one past it. An unusable recorded
  // version does not block an offer, as the last two rows show.
  const Case cases[] = {
      {"12.64", "0", false, false},
      {"12.65", "0", true, true},
      {"12.70", "12.70", false, true},
      {"12.71", "12.70", true, true},
      {"abc", "0", false, false, true},
      // No version: past an int as ten thousandths, negative, not finite.
      {"300000", "0", false, false, true},
      {"1e10", "0", false, false, true},
      {"214748.3648", "0", false, false, true},
      {"-12.65", "0", false, false, true},
      {"nan", "0", false, false, true},
      {"1e400", "0", false, false, true},
      // The largest version there is; a recorded one past it is none.
      {"214748.3647", "0", true, true},
      {"12.65", "1e10", true, true},
      {"12.65", "300000", true, true},
  };
  // The route and the recorded version are replaced for every row, and the offers are cleared, so
  // no row sees the result of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    server.route(QStringLiteral("updates/updatelists.htm"), c.service);
    recordDownloaded(QString::fromLatin1(c.downloaded));
    offers.clear();
    {
      // Each check has its own ScriptedMessages in its own block, so the question asked by the
      // automatic check is not counted among the manual check's messages.
      ScriptedMessages messages;
      if (c.autoAsks) messages.expect(newerVersionAsk(), MR_NO);
      autoCheckUpdates();
      EXPECT_EQ(messages.shown().size(), c.autoAsks ? 1 : 0);
      EXPECT_TRUE(offers.isEmpty());  // No: nothing downloaded
    }
    {
      ScriptedMessages messages;
      manualCheckUpdates();
      EXPECT_EQ(offers.size(), c.manualOffers ? 1 : 0);
      if (c.unreadable) {
        // An assertion rather than an expectation, because the next line reads the last message
        // and needs one to be there.
        ASSERT_EQ(messages.shown().size(), 1);
        // The rejected reply is quoted inside a left-to-right isolate, which keeps its characters
        // in order within right-to-left text.
        EXPECT_EQ(messages.last(), updateError() + notAVersion() + ltrIsolate(QString::fromLatin1(c.service)));
      } else if (!c.manualOffers) {
        EXPECT_EQ(messages.last(), latestInUse());
      } else {
        EXPECT_TRUE(messages.shown().isEmpty());
      }
    }
  }
}

// The offer is put together from two replies: the version text comes from updatelists.htm, and the
// archive address, signature and notes come from last_ver_det.txt.
TEST_F(UpdateTest, YesFetchesTheDetailsAndTheirNotesUpToTheFirstGap) {
  server.route(QStringLiteral("updates/updatelists.htm"), "12.65");
  server.route(QStringLiteral("updates/last_ver_det.txt"), kDetails);
  ScriptedMessages messages;
  messages.expect(newerVersionAsk(), MR_YES);
  autoCheckUpdates();
  ASSERT_EQ(offers.size(), 1);
  EXPECT_EQ(offers[0].versionText, QStringLiteral("12.65"));
  EXPECT_EQ(offers[0].archiveUrl, QStringLiteral("http://example.invalid/files/upd1265.zip"));
  EXPECT_EQ(offers[0].notes, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
  EXPECT_EQ(offers[0].signature, QStringLiteral("c2ln"));
  EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("tmp_auto_up.txt"))));
}

TEST_F(UpdateTest, ServiceDownTheChecksSendNothingAndTheConnectivityTestFails) {
  EXPECT_TRUE(checkInternetConnectivity());  // a 404 is an answer: the way is open
  // The successful check before this line shows that the later failure comes from the stopped
  // server and not from the setup.
  server.stop();
  EXPECT_FALSE(checkInternetConnectivity());
  ScriptedMessages messages;
  autoCheckUpdates();
  EXPECT_TRUE(messages.shown().isEmpty());
  EXPECT_TRUE(offers.isEmpty());
}

TEST_F(UpdateTest, DownloadUnpacksRecordsAndEmptiesTheFolderTheSecondTime) {
  const QByteArray archive = makeZip({{QStringLiteral("a/"), {}}, {QStringLiteral("a/b.txt"), "bee"}, {QStringLiteral("c.txt"), "sea"}});
  const UpdateOffer offer = publish(archive);
  std::vector<std::pair<qint64, qint64>> steps;
  // The callback gets the bytes received so far and the bytes expected. Only the last step is
  // checked, where both must equal the archive size, because the number of steps depends on how
  // the data arrives.
  downloadUpdate(offer, [&](qint64 r, qint64 e) { steps.emplace_back(r, e); });
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), std::make_pair(qint64(archive.size()), qint64(archive.size())));

  const QString unpack = folder.path(QStringLiteral("updates/upd1265/"));
  EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("updates/upd1265.zip"))));
  EXPECT_EQ(folder.readFile(QStringLiteral("updates/upd1265/a/b.txt")), QStringLiteral("bee"));
  EXPECT_EQ(folder.readFile(QStringLiteral("updates/upd1265/c.txt")), QStringLiteral("sea"));
  // The two entries are the folder a and the file c.txt; b.txt lies one level down and is not
  // counted.
  EXPECT_EQ(QDir(unpack).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);  // "a" made no file
  // The notes of the offer are stored one to a line, each ended by CRLF, in the file that
  // installMemoLines later reads.
  EXPECT_EQ(folder.readFile(QStringLiteral("updates/latest_updates.txt")), QStringLiteral("f1\r\nf2\r\n"));
  const IniFile info(folder.path(QStringLiteral("updateInfo.ini")));
  EXPECT_EQ(info.readString(QStringLiteral("gen"), QStringLiteral("lastDownloadedVersion")), QStringLiteral("12.65"));
  EXPECT_EQ(info.readString(QStringLiteral("gen"), QStringLiteral("lastFolderName")), unpack);

  // A file left from an earlier download goes; the folders stay.
  folder.writeFile(QStringLiteral("updates/upd1265/a/old.txt"), QStringLiteral("old"));
  // The archive name is unchanged, so this unpacks into the same upd1265 folder. publish is called
  // again because the new bytes need a new signature.
  downloadUpdate(publish(makeZip({{QStringLiteral("c.txt"), "new"}})));
  EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("updates/upd1265/a/old.txt"))));
  EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("updates/upd1265/a/b.txt"))));
  EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("updates/upd1265/a"))).isDir());
  EXPECT_EQ(folder.readFile(QStringLiteral("updates/upd1265/c.txt")), QStringLiteral("new"));
}

TEST_F(UpdateTest, RefusedDownloadsRecordAndUnpackNothing) {
  const QByteArray archive = makeZip({{QStringLiteral("a/b.txt"), QByteArray(4000, 'x')}});
  TestSigningKey stranger;
  struct Case {
    const char* what;
    // Each change starts from a valid offer and a valid route and spoils one thing, so the error
    // can be traced to that cause.
    std::function<void(UpdateOffer&, FakeRoute&)> change;
    QString message;  // a part of the error; empty: any
  };
  const std::vector<Case> cases = {
      {"no length", [](UpdateOffer&, FakeRoute& r) { r.contentLength = false; }, incompleteDownload()},
      {"cut short", [](UpdateOffer&, FakeRoute& r) { r.cutAfter = r.body.size() / 2; }, incompleteDownload()},
      {"server error", [](UpdateOffer&, FakeRoute& r) { r.status = 500; }, QStringLiteral("500")},
      {"time-out", [](UpdateOffer&, FakeRoute& r) { r.delayMs = 6000; }, QString()},
      {"no signature", [](UpdateOffer& o, FakeRoute&) { o.signature.clear(); }, badSignature()},
      {"other key", [&](UpdateOffer& o, FakeRoute& r) { o.signature = stranger.signArchive(r.body, o.versionText); },
       badSignature()},
      {"other version", [&](UpdateOffer& o, FakeRoute& r) { o.signature = key.signArchive(r.body, QStringLiteral("12.66")); },
       badSignature()},
      {"parent entry", [&](UpdateOffer& o, FakeRoute& r) {
         // The harmless ok.txt comes first, yet the unpack folder must not exist afterwards. All
         // names therefore have to be checked before the first entry is written.
         r.body = makeZip({{QStringLiteral("ok.txt"), "1"}, {QStringLiteral("../x"), "2"}});
         // Signed again after the body changes; otherwise the signature would be refused first and
         // the entry name never reached.
         o.signature = key.signArchive(r.body, o.versionText);
       }, badEntryName()},
      {"root entry", [&](UpdateOffer& o, FakeRoute& r) {
         r.body = makeZip({{QStringLiteral("/x"), "2"}});
         o.signature = key.signArchive(r.body, o.versionText);
       }, badEntryName()},
      {"drive entry", [&](UpdateOffer& o, FakeRoute& r) {
         r.body = makeZip({{QStringLiteral("C:/x"), "2"}});
         o.signature = key.signArchive(r.body, o.versionText);
       }, badEntryName()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateOffer offer = publish(archive);
    FakeRoute route;
    // The body is set before the change runs, because the cut-short case works out its cut from
    // the body's size and others sign it.
    route.body = archive;
    c.change(offer, route);
    // Replaces the intact route that publish has just set up under the same name.
    server.route(QStringLiteral("files/upd1265.zip"), route);
    const QString error = downloadError(offer);
    EXPECT_FALSE(error.isEmpty());
    if (!c.message.isEmpty()) {
      EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }
    // All cases share one data folder, so anything a refused download left behind would also fail
    // the cases after it.
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("updateInfo.ini"))));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("updates/upd1265"))));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("x"))));
  }
}

// An empty result means the name is refused. Backslashes count as separators, so a\b.txt becomes
// a/b.txt and \x is refused as a root path. A trailing slash is kept, which leaves folder entries
// recognisable. In a/../../x the first step up cancels a and the second leaves the folder.
TEST(UpdateEntries, OnlyPathsInsideTheFolderPass) {
  const std::pair<const char*, const char*> cases[] = {
      {"a/b.txt", "a/b.txt"}, {"a/", "a/"}, {"a\\b.txt", "a/b.txt"}, {"./a//b", "a/b"},
      {"../x", ""},           {"a/../../x", ""}, {"/x", ""},  {"\\x", ""}, {"C:/x", ""}, {"c:x", ""}, {"", ""},
  };
  for (const auto& [name, path] : cases)
    EXPECT_EQ(safeEntryPath(QString::fromUtf8(name)), QString::fromUtf8(path)) << name;
}

// The change list appears only once latest_updates.txt exists. The CRLF that ends its last line
// must not add an empty bullet.
TEST_F(UpdateTest, InstallWindowText) {
  recordDownloaded(QStringLiteral("12.65"));
  EXPECT_EQ(installMemoLines(), (QStringList{QStringLiteral("ویرایش جدید: 12.65"), dashesLine()}));
  QDir().mkpath(folder.path(QStringLiteral("updates")));
  folder.writeFile(QStringLiteral("updates/latest_updates.txt"), QStringLiteral("f1\r\nf2\r\n"));
  EXPECT_EQ(installMemoLines(), (QStringList{QStringLiteral("ویرایش جدید: 12.65"), dashesLine(), latestChanges(),
                                             QStringLiteral("* f1"), QStringLiteral("* f2")}));
}

TEST_F(UpdateTest, UpdaterChecksAgainCopiesAndWritesTheMarkerLast) {
  // The updater is given only the data folder, so this download supplies what it works from: the
  // archive, the unpacked files and the recorded version and folder.
  downloadUpdate(publish(makeZip({{QStringLiteral("a/b.txt"), "bee"}, {QStringLiteral("c.txt"), "sea"}})));
  QTemporaryDir program;
  writeTestFile(program.filePath(QStringLiteral("c.txt")), "old");

  // A file changed after the download: nothing is copied.
  folder.writeFile(QStringLiteral("updates/upd1265/c.txt"), QStringLiteral("evil"));
  InstallOutcome out = installDownloadedUpdate(dataFolder(), program.path(), key.publicKey());
  EXPECT_FALSE(out.ok);
  EXPECT_TRUE(out.message.contains(fileChanged()));
  EXPECT_TRUE(out.message.contains(folder.path(QStringLiteral("updates/upd1265/"))));
  EXPECT_FALSE(QFile::exists(program.filePath(QStringLiteral("a/b.txt"))));
  // The one file is the old c.txt, so neither new files nor a version marker were added.
  EXPECT_EQ(QDir(program.path()).entryList(QDir::Files).size(), 1);

  // Another key, or a changed archive: refused as well.
  folder.writeFile(QStringLiteral("updates/upd1265/c.txt"), QStringLiteral("sea"));
  TestSigningKey stranger;
  EXPECT_FALSE(installDownloadedUpdate(dataFolder(), program.path(), stranger.publicKey()).ok);

  // A folder the user cannot write (a system-wide install).
  QTemporaryDir locked;
  QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
  // /proc takes no new files even from root, so this loop still tests one folder when the locked
  // one is skipped.
  for (const QString& where : {locked.path(), QStringLiteral("/proc")}) {
    if (where == locked.path() && geteuid() == 0) continue;  // root writes anyway
    out = installDownloadedUpdate(dataFolder(), where, key.publicKey());
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains(systemWideInstall()));
  }
  QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // The same call that was refused at first now succeeds, so the earlier refusals left nothing
  // behind that blocks a retry.
  out = installDownloadedUpdate(dataFolder(), program.path(), key.publicKey());
  ASSERT_TRUE(out.ok) << out.message.toStdString();
  QFile b(program.filePath(QStringLiteral("a/b.txt")));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(b.readAll(), "bee");
  QFile c(program.filePath(QStringLiteral("c.txt")));
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  EXPECT_EQ(c.readAll(), "sea");
  EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("v12.65.sad"))));
  // The marker is the one versionMarkerOk reads: this (older) program now
  // finds its folder holding another version's marker only.
  EXPECT_FALSE(startup::versionMarkerOk(program.path()));
  // No file with this suffix may remain beside the installed ones after a successful install.
  EXPECT_TRUE(QDir(program.path()).entryList({QStringLiteral("*.daftar-new")}, QDir::Files).isEmpty());
}
