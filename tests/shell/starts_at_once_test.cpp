// Several computers started at once on books that are not there yet (a new
// server database, a missing file): one makes the books, every start opens
// them, and no start removes what another made or ends another's session.
// The starts are this test program run again, one process each, let go at
// one moment (StartLine).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <optional>

#include "books/fiscal_year.h"
#include "books/main_database.h"
#include "books/postings.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "goods/goods_item.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "shell/main_connection.h"
#include "shell/maintenance.h"
#include "shell/startup.h"
#include "support/child_test.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

// The folder where the parent says "check" once every start has told how it
// went.
const char* kCheckFolderVar = "DAFTAR_STARTS_CHECK";

// A child's start: it waits at the start line, then opens the books as the
// program does (made when missing); a failure is said to the parent.
MainConnectResult startAtTheLine() {
  waitAtStartLine();
  MainConnectResult started = connectMainDatabase(QString::fromLocal8Bit(qgetenv(kChildDatabaseVar)), false);
  if (!started.db) {
    std::printf("failed: %s\n", started.error.toUtf8().constData());
    std::fflush(stdout);
  }
  return started;
}

// One start: it waits at the start line, starts as the program does, says
// how it went, and keeps its session until the parent has heard every start;
// then it says whether its session still works and its books are whole.
TEST(StartsAtOnce, DISABLED_StartsAndKeepsItsSession) {
  MainConnectResult started = startAtTheLine();
  if (!started.db) return;
  std::printf("started %s\n", started.created ? "made" : "opened");
  std::fflush(stdout);
  const QString check = QDir(QString::fromLocal8Bit(qgetenv(kCheckFolderVar))).filePath(QStringLiteral("check"));
  while (!QFile::exists(check) && parentRuns()) QThread::msleep(2);
  Database& db = *started.db;
  const bool alive = !db.connectionLost() && db.scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt() == 1;
  std::printf("%s\n", alive ? "alive" : "lost");
  std::fflush(stdout);
}

struct StartsOutcome {
  QStringList lines;  // what each start said, its lines joined by "|"
  int made = 0;
  int opened = 0;
  int alive = 0;
};

StartsOutcome startAtOnce(const QString& target, int count) {
  StartsOutcome outcome;
  StartLine line;
  QTemporaryDir checkFolder;
  QProcessEnvironment env;
  env.insert(QString::fromLatin1(kCheckFolderVar), checkFolder.path());
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < count; ++i)
    starts.push_back(startChildTest(QStringLiteral("StartsAtOnce.DISABLED_StartsAndKeepsItsSession"), target,
                                    line.environment(env)));
  EXPECT_TRUE(line.go(starts));
  // Every start tells how it went (or ends) before any is asked to check.
  std::vector<QByteArray> said(starts.size());
  for (size_t i = 0; i < starts.size(); ++i) {
    while (!said[i].contains("started") && !said[i].contains("failed")) {
      if (!starts[i]->waitForReadyRead(-1)) break;
      said[i] += starts[i]->readAll();
    }
  }
  QFile check(QDir(checkFolder.path()).filePath(QStringLiteral("check")));
  EXPECT_TRUE(check.open(QIODevice::WriteOnly));
  check.close();
  for (size_t i = 0; i < starts.size(); ++i) {
    EXPECT_TRUE(starts[i]->waitForFinished(-1));
    said[i] += starts[i]->readAll();
    // What the start said, without the test runner's own lines.
    QStringList own;
    for (const QString& l : QString::fromUtf8(said[i]).split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty() && !l.startsWith(QLatin1Char('[')) && !l.startsWith(QLatin1String("Note:"))) own << l;
    const QString text = own.join(QLatin1Char('\n'));
    outcome.lines << QString(text).replace(QLatin1Char('\n'), QLatin1Char('|'));
    outcome.made += text.contains(QStringLiteral("started made"));
    outcome.opened += text.contains(QStringLiteral("started opened"));
    outcome.alive += text.contains(QStringLiteral("alive"));
  }
  return outcome;
}

class StartsAtOnceTest : public ::testing::TestWithParam<Engine> {};

// After the starts: on SQLite nothing a start made for itself is left beside
// the file; a server's database is dropped.
void leaveNothingButTheBooks(const QString& folder, const ConnectionInfo& info) {
  if (info.engine == Engine::SQLite) {
    for (const QString& name : QDir(folder).entryList(QDir::Files))
      EXPECT_TRUE(name == QLatin1String("daftar.db") || name == QLatin1String("daftar.db-wal") ||
                  name == QLatin1String("daftar.db-shm"))
          << name.toStdString();
  } else {
    dropPostgresDatabase(info);
  }
}

TEST_P(StartsAtOnceTest, FourStartsOnNewBooksAllStartAndKeepTheBooksAndEachOthersSessions) {
  constexpr int kStarts = 4;
  QTemporaryDir folder;
  ConnectionInfo info;
  if (GetParam() == Engine::SQLite) {
    info = ConnectionInfo::sqliteFile(folder.filePath(QStringLiteral("daftar.db")));
  } else {
    info = *ConnectionInfo::parse(testPostgresUrl());
    info.database = QStringLiteral("starts_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  }
  const StartsOutcome outcome = startAtOnce(info.toString(), kStarts);
  const std::string said = outcome.lines.join(QStringLiteral(" / ")).toStdString();
  // Every start started, one made the books, and no session was cut.
  EXPECT_EQ(outcome.made, 1) << said;
  EXPECT_EQ(outcome.opened, kStarts - 1) << said;
  EXPECT_EQ(outcome.alive, kStarts) << said;
  // The books stay, whole, made once.
  auto books = Database::open(info);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM WFakNums")).toInt(), 1);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM asandooghs")).toInt(), 1);
  books.reset();
  leaveNothingButTheBooks(folder.path(), info);
}

// One start as the program makes it, up to a sale: the books opened (made
// when missing), the version gates with the structure update they offer, the
// first year; then an article of its own and a cash sale of it, as a user
// does once the main window shows. It says every box the start showed, each
// offer of the structure update, and its sale's number.
TEST(StartsAtOnce, DISABLED_StartsAsTheProgramDoesAndSells) {
  ScriptedMessages messages;
  MainConnectResult started = startAtTheLine();
  if (!started.db) return;
  Database& db = *started.db;
  QTemporaryDir dataFolder;
  startup::runVersionGates(db, dataFolder.path(), [] { std::printf("structure update offered\n"); });
  startup::createFirstYear(db);
  for (const QString& shown : messages.shown()) std::printf("shown at the start: %s\n", shown.toUtf8().constData());
  messages.clear();

  Session::instance().logIn(sessiontext::administrator(), Rights{});
  const PostingContext ctx{db, QStringLiteral("start"), QString()};
  GoodsItemForm form;
  form.name = QStringLiteral("کالای %1").arg(QCoreApplication::applicationPid());
  form.warehouse = QStringLiteral("1");
  form.group = words::groupGoods();
  form.buyPrice = QStringLiteral("100");
  form.salePrice = QStringLiteral("250");
  form.vatType = 0;
  const GoodsSaveResult article = saveNewGoodsItem(ctx, form);
  std::optional<SavedInvoice> sold;
  if (article.saved) {
    InvoiceLine line;
    line.name = form.name;
    line.warehouse = form.warehouse;
    line.group = form.group;
    line.code = article.code;
    line.number = 1;
    line.quantity = 1;
    line.price = 250;
    line.ratio = 1;
    line.unit = QStringLiteral("عدد");
    line.amount = 250;
    InvoiceToSave invoice;
    SettlementRequest& r = invoice.request;
    r.kind = InvoiceKind::Sale;
    r.number = QStringLiteral("1");
    r.date = FiscalYearGuard::today();
    r.person = words::personDefault();
    r.personCode = QStringLiteral("0");
    r.rows = {line};
    r.total = line.amount;
    r.choices.stockPriceRule = StockPriceRule::NoChange;
    Settlement cash(SettlementDirection::Received);
    cash.setAmountLine(QLatin1Char('n'), QStringLiteral("250"));
    sold = saveInvoice(ctx, invoice, cash, QStringLiteral("فروش"));
  }
  if (sold)
    std::printf("sold %lld\n", static_cast<long long>(sold->number));
  else
    std::printf("not sold: %s\n", messages.shown().join(QLatin1Char('|')).toUtf8().constData());
  std::fflush(stdout);
}

// Eight computers' first start at the same moment on books that are not
// there yet: one makes them whole (its version recorded, the first year
// made) before any other opens them, so no start is offered the structure
// update or shown a box; the books have one year and every start's sale.
// On SQLite the private files that killed first starts left beside the file
// are gone after these starts.
TEST_P(StartsAtOnceTest, EightFirstStartsShowNothingAndKeepOneYearAndEverySale) {
  constexpr int kStarts = 8;
  QTemporaryDir folder;
  ConnectionInfo info;
  if (GetParam() == Engine::SQLite) {
    info = ConnectionInfo::sqliteFile(folder.filePath(QStringLiteral("daftar.db")));
    // What two killed first starts left: the one's private file with its
    // journal, the other's companions alone.
    const QString left = QStringLiteral("daftar.db.new-%1-").arg(processNumberNoneHas());
    {
      auto half = Database::open(ConnectionInfo::sqliteFile(folder.filePath(left + QStringLiteral("0badf00d"))));
      half->execRaw(QStringLiteral("CREATE TABLE anbar (cod integer)"));
    }
    for (const QString& name : {left + QStringLiteral("0badf00d-journal"), left + QStringLiteral("1badf00d-wal"),
                                left + QStringLiteral("1badf00d-shm")}) {
      QFile f(folder.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("left");
    }
  } else {
    info = *ConnectionInfo::parse(testPostgresUrl());
    info.database = QStringLiteral("first_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
  }
  StartLine line;
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < kStarts; ++i)
    starts.push_back(startChildTest(QStringLiteral("StartsAtOnce.DISABLED_StartsAsTheProgramDoesAndSells"),
                                    info.toString(), line.environment()));
  EXPECT_TRUE(line.go(starts));
  QSet<QString> numbers;
  for (const auto& start : starts) {
    EXPECT_TRUE(start->waitForFinished(-1));
    const QString said = QString::fromUtf8(start->readAll());
    SCOPED_TRACE(said.toStdString());
    EXPECT_FALSE(said.contains(QStringLiteral("structure update offered")));
    EXPECT_FALSE(said.contains(QStringLiteral("shown at the start")));
    EXPECT_FALSE(said.contains(QStringLiteral("failed:")));
    const QRegularExpressionMatch sold = QRegularExpression(QStringLiteral("^sold (\\d+)$"), QRegularExpression::MultilineOption).match(said);
    EXPECT_TRUE(sold.hasMatch());
    numbers.insert(sold.captured(1));
  }
  EXPECT_EQ(numbers.size(), kStarts);

  auto books = Database::open(info);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM NYYearInfo")).toInt(), 1);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM NYFirstLogIn")).toInt(), 1);
  EXPECT_EQ(readDataVersion(*books), programVersionNumber());
  EXPECT_EQ(recordedSchemaVersion(*books), kSchemaVersion);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM faktor01 WHERE kind = ?"), {words::invoiceSale()}).toInt(),
            kStarts);
  EXPECT_EQ(books->scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE tedad = -1")).toInt(), kStarts);
  books.reset();
  leaveNothingButTheBooks(folder.path(), info);
}

INSTANTIATE_TEST_SUITE_P(Engines, StartsAtOnceTest, ::testing::ValuesIn(testEngines()), engineParamName);

}  // namespace
