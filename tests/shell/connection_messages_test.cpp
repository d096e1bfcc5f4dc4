// What the start tells of a connection it cannot use, through the start's own
// routines on a data folder: the main database of `DataBase.txt` (read as the
// start reads it, connected as the start connects, its message the one the
// start ends with) and the restaurant's of `DataBase2.txt` (opened by the
// shared data module, its message the one shown). Every message is Persian;
// the file or the address it could not use stands in it as a left-to-right
// piece, the password left out; only the engine's or the server's own words
// may follow, as a left-to-right piece too.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/db/db_texts.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "shell/main_connection.h"
#include "shell/maintenance_texts.h"
#include "shell/shared_data.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

void writeConnectionFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// The message without its left-to-right pieces: what the program itself says.
QString ownWords(const QString& message) {
  static const QRegularExpression isolate(QStringLiteral("\u2066[^\u2069]*\u2069"));
  return QString(message).remove(isolate);
}

// The message is the program's own Persian with `lead` in it, and names
// `named` as a left-to-right piece.
void expectPersianNaming(const QString& message, const QString& lead, const QString& named) {
  EXPECT_TRUE(message.contains(lead)) << message.toStdString();
  EXPECT_TRUE(message.contains(ltrIsolate(named))) << message.toStdString();
  EXPECT_FALSE(ownWords(message).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
      << "English in: " << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("secret"))) << message.toStdString();
}

struct ConnectionCase {
  const char* what;
  QByteArray line;  // the connection file's first line; a path relative to the data folder after "@"
  QString lead;
  QString named;  // "" for the line itself; a path relative to the data folder after "@"
};

class ConnectionMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // A file that is no database, and a folder where a file should be.
    writeConnectionFile(dir_.filePath(QStringLiteral("garbage.db")), QByteArray(4096, 'x'));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("folder.db")));
    writeConnectionFile(dir_.filePath(QStringLiteral("blocker")), "a file where a folder should be");
  }
  QString inFolder(QString text) const {
    if (text.startsWith(QLatin1Char('@'))) return dir_.filePath(text.mid(1));
    return text;
  }
  QList<ConnectionCase> cases() const {
    return {
        {"a server address without its host", "postgresql://u:secret@/x", dbtext::serverAddressWrong(),
         QStringLiteral("postgresql://u@/x")},
        {"a server address without its database", "postgresql://u:secret@127.0.0.1:5432/", dbtext::databaseNameWrong(),
         QStringLiteral("postgresql://u@127.0.0.1:5432/")},
        {"no file after sqlite:", "sqlite:", dbtext::databaseFileMissing(), QStringLiteral("sqlite:")},
        {"a server that refuses", "postgresql://postgres:secret@127.0.0.1:1/books", dbtext::serverNotReached(),
         QStringLiteral("postgresql://postgres@127.0.0.1:1/books")},
        {"a file that is no database", "@garbage.db", dbtext::databaseFileNotOpened(), QStringLiteral("@garbage.db")},
        {"a folder where the file should be", "@folder.db", dbtext::databaseFileNotOpened(),
         QStringLiteral("@folder.db")},
    };
  }
  QTemporaryDir dir_;
};

TEST_F(ConnectionMessages, TheMainDatabaseOfDataBaseTxt) {
  QList<ConnectionCase> all = cases();
  all.append({"a folder that cannot be made", "@blocker/data/main.db", dbtext::folderNotMade(),
              QStringLiteral("@blocker/data")});
  for (const ConnectionCase& c : all) {
    SCOPED_TRACE(c.what);
    const QByteArray line = c.line.startsWith('@') ? inFolder(QString::fromUtf8(c.line)).toUtf8() : c.line;
    writeConnectionFile(startup::connectionFilePath(dir_.path()), line + "\n");
    ScriptedMessages messages;
    const QString text = startup::readConnectionString(dir_.path(), false);
    ASSERT_EQ(text, QString::fromUtf8(line));
    const MainConnectResult started = connectMainDatabase(text);
    ASSERT_FALSE(started.db);
    EXPECT_TRUE(started.error.startsWith(dbtext::connectError())) << started.error.toStdString();
    expectPersianNaming(started.error, c.lead, inFolder(c.named));
    EXPECT_TRUE(messages.shown().isEmpty());
  }
  // A network client's file without its line.
  writeConnectionFile(startup::connectionFilePath(dir_.path()), "\n");
  ScriptedMessages messages;
  EXPECT_TRUE(startup::readConnectionString(dir_.path(), true).isEmpty());
  expectPersianNaming(messages.last(), shelltext::noConnectionString(), startup::connectionFilePath(dir_.path()));
}

// A server the start cannot reach: the message says, in Persian, that the
// server was not reached, its address, and why: no computer of that name, the
// port refused, no answer. The host (and the port) stand in that line; the
// driver's own words come only last, on a line of their own after a Persian
// lead, as one left-to-right piece.
TEST_F(ConnectionMessages, AServerNotReachedIsToldWhyInPersian) {
  // A name the system's resolver refuses before it asks anyone (its labels
  // together are longer than a name may be): no such computer, and nothing
  // leaves this machine.
  QStringList labels;
  for (char16_t c : {u'a', u'b', u'c', u'd'}) labels << QString(63, QChar(c));
  const QString noSuchHost = labels.join(QLatin1Char('.')) + QStringLiteral(".invalid");
  // A port of the loopback that takes the connection and never answers.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(address);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(::listen(silent, 8), 0);
  ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int silentPort = ntohs(address.sin_port);
  struct Closed {
    int fd;
    ~Closed() { ::close(fd); }
  } closed{silent};

  struct Case {
    const char* what;
    QString line;
    QString reason;
  };
  const QList<Case> all = {
      {"no such host", QStringLiteral("postgresql://postgres:secret@%1:5432/books").arg(noSuchHost),
       dbtext::noSuchHost(ltrIsolate(noSuchHost))},
      {"a refused port", QStringLiteral("postgresql://postgres:secret@127.0.0.1:1/books"),
       dbtext::serverRefused(ltrIsolate(QStringLiteral("127.0.0.1")), 1)},
      {"no answer", QStringLiteral("postgresql://postgres:secret@127.0.0.1:%1/books?connect_timeout=2").arg(silentPort),
       dbtext::serverNoAnswer(ltrIsolate(QStringLiteral("127.0.0.1")), silentPort)},
  };
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    const MainConnectResult started = connectMainDatabase(c.line);
    ASSERT_FALSE(started.db);
    QStringList lines = started.error.split(QLatin1Char('\r'));
    for (QString& l : lines) l = l.trimmed();
    EXPECT_TRUE(started.error.startsWith(dbtext::connectError())) << started.error.toStdString();
    EXPECT_TRUE(lines.contains(dbtext::serverNotReached())) << started.error.toStdString();
    EXPECT_TRUE(lines.contains(c.reason)) << started.error.toStdString();
    EXPECT_FALSE(ownWords(started.error).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << "English in: " << started.error.toStdString();
    EXPECT_FALSE(started.error.contains(QStringLiteral("secret")));
    // The driver's words, if any, only as the last line's quoted detail.
    const QString last = lines.last();
    for (const QString& l : lines.mid(0, lines.size() - 1))
      EXPECT_FALSE(l.contains(QLatin1String("Connection refused")) || l.contains(QLatin1String("translate host name")) ||
                   l.contains(QLatin1String("timeout")))
          << l.toStdString();
    EXPECT_TRUE(last.startsWith(dbtext::originalErrorText() + QChar(0x2066))) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QChar(0x2069))) << last.toStdString();
  }
}

TEST_F(ConnectionMessages, TheRestaurantsDatabaseOfDataBase2Txt) {
  FreshDatabase main(Engine::SQLite);
  const QString file = QDir(dir_.path()).filePath(QStringLiteral("DataBase2.txt"));
  QList<ConnectionCase> all = cases();
  all.append({"a file that is not there", "@none.db", dbtext::databaseFileNotFound(), QStringLiteral("@none.db")});
  all.append({"an empty line", "", dbtext::connectionStringEmpty(), QStringLiteral("@DataBase2.txt")});
  for (const ConnectionCase& c : all) {
    SCOPED_TRACE(c.what);
    const QByteArray line = c.line.startsWith('@') ? inFolder(QString::fromUtf8(c.line)).toUtf8() : c.line;
    writeConnectionFile(file, line + "\n");
    ScriptedMessages messages;
    SharedData shared(main.db(), dir_.path(), true);
    EXPECT_EQ(shared.RAdc(), nullptr);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.last().startsWith(mtext::restaurantConnectError())) << messages.last().toStdString();
    expectPersianNaming(messages.last(), c.lead, inFolder(c.named));
    // A connection string it could not read names the file it was read from.
    if (c.lead == dbtext::serverAddressWrong() || c.lead == dbtext::databaseNameWrong() ||
        c.lead == dbtext::databaseFileMissing() || c.lead == dbtext::connectionStringEmpty()) {
      EXPECT_TRUE(messages.last().contains(ltrIsolate(file))) << messages.last().toStdString();
    }
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("none.db"))));
}

}  // namespace
