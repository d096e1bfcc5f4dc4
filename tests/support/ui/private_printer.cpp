/*
 * Starts a print server in a temporary folder, makes one queue on it and points this process's
 * CUPS client at its socket. The constructor goes step by step, each step needing the one before:
 * programs found, folders and settings written, server listening, queue made, client redirected. A
 * step that fails puts its reason in failure_ and returns, which leaves ready() false and the
 * client not yet redirected. The destructor turns the client away from the socket before it stops
 * the server.
 */
#include "support/ui/private_printer.h"

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include "support/child_test.h"

namespace {

// The PATH is searched first, then the system folders, as a user's PATH often lacks /usr/sbin.
// Empty when neither has the program.
QString serverProgram(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  if (!found.isEmpty()) return found;
  return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

bool writePrinterFile(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

}  // namespace

QString PrivatePrinter::queueName() { return QStringLiteral("TestPrinter"); }

PrivatePrinter::PrivatePrinter() {
  const QString daemon = serverProgram(QStringLiteral("cupsd"));
  const QString admin = serverProgram(QStringLiteral("lpadmin"));
  if (daemon.isEmpty() || admin.isEmpty()) {
    failure_ = QStringLiteral("no print server here: run scripts/setup.sh");
    return;
  }
  const QDir d(folder_.path());
  // The folders that the settings below name through %1, so they exist before the server starts.
  for (const char* sub : {"etc", "state", "cache", "spool", "tmp", "log"}) d.mkpath(QString::fromLatin1(sub));
  socket_ = d.filePath(QStringLiteral("cups.sock"));
  const QString config = d.filePath(QStringLiteral("cupsd.conf"));
  const QString files = d.filePath(QStringLiteral("cups-files.conf"));
  const bool written =
      writePrinterFile(config, QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                              "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n")
                                   .arg(socket_)) &&
      writePrinterFile(files, QStringLiteral("ServerRoot %1/etc\nStateDir %1/state\nCacheDir %1/cache\n"
                                             "RequestRoot %1/spool\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                                             "DataDir /usr/share/cups\nFileDevice Yes\nErrorLog %1/log/error_log\n"
                                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                                  .arg(d.path()));
  if (!written) {
    failure_ = QStringLiteral("the print server's settings cannot be written");
    return;
  }
  server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server_.setStandardOutputFile(QProcess::nullDevice());
  // With -f the server stays in the foreground, so server_ is the server itself and the
  // destructor's terminate() reaches it.
  server_.start(daemon, {QStringLiteral("-f"), QStringLiteral("-c"), config, QStringLiteral("-s"), files});
  // A started process does not listen yet: the socket's file has to appear before lpadmin can
  // connect to it.
  if (!server_.waitForStarted(-1) ||
      !waitWhileHelperRuns([this] { return QFileInfo(socket_).exists(); }, server_)) {
    failure_ = QStringLiteral("the print server did not start");
    return;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("CUPS_SERVER"), socket_);
  // The first run makes the queue, enabled and accepting jobs (-E after -p); the second makes it
  // the default, so it needs the first.
  for (const QStringList& args :
       {QStringList{QStringLiteral("-p"), queueName(), QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")},
        QStringList{QStringLiteral("-d"), queueName()}}) {
    QProcess lpadmin;
    lpadmin.setProcessEnvironment(env);
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    lpadmin.start(admin, args);
    if (!lpadmin.waitForFinished(-1) || lpadmin.exitCode() != 0) {
      failure_ = QStringLiteral("the printer's queue was not made: ") + QString::fromLocal8Bit(lpadmin.readAll());
      return;
    }
  }
  // The client library keeps the server it first asked (and its connection)
  // for the process: it is told the new one, as the environment tells a
  // program started now.
  qputenv("CUPS_SERVER", QFile::encodeName(socket_));
  cupsSetServer(QFile::encodeName(socket_).constData());
}

// Runs also when the constructor gave up early and no server was started, hence the check of its
// state.
PrivatePrinter::~PrivatePrinter() {
  qunsetenv("CUPS_SERVER");
  // Null sends the client library back to its default server.
  cupsSetServer(nullptr);
  if (server_.state() != QProcess::NotRunning) {
    server_.terminate();
    if (!server_.waitForFinished(-1)) server_.kill();
  }
}

int PrivatePrinter::jobCount() const {
  if (!ready()) return -1;
  cups_job_t* jobs = nullptr;
  // The 0 asks for the jobs of all users, not just the caller's.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueName().toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  return count;
}
