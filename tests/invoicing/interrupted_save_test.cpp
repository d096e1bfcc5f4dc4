// A process killed in the middle of a document's transaction leaves no part of
// that document. The test program runs itself as the child that saves
// documents in a loop, kills it with SIGKILL, reopens the database and checks
// that every document is whole and the books balance.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "sample_books.h"
#include "support/test_db.h"

namespace {

const char* kChildDbVar = "DAFTAR_POSTINGS_CHILD_DB";

// Runs only as the child: saves sale documents until it is killed (or stops
// by itself after a bounded time).
TEST(InterruptedSaveChild, DISABLED_SaveLoop) {
  const QString target = QString::fromLocal8Bit(qgetenv(kChildDbVar));
  ASSERT_FALSE(target.isEmpty());
  auto info = ConnectionInfo::parse(target);
  ASSERT_TRUE(info.has_value());
  auto db = Database::open(*info);
  PostingContext ctx{*db, QStringLiteral("child"), QStringLiteral("1403/02/10")};
  const qint64 personCode = db->scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm=?"), {QStringLiteral("مشتری")}).toLongLong();
  const qint64 bankCode = db->scalar(QStringLiteral("SELECT code FROM bank")).toLongLong();
  QList<QPair<QString, qint64>> goods;
  QSqlQuery q = db->query(QStringLiteral("SELECT kala,cod FROM anbar ORDER BY cod"));
  while (q.next()) goods << qMakePair(q.value(0).toString(), q.value(1).toLongLong());
  q.finish();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; clock.elapsed() < 60000 && i < 100000; ++i) {
    books::Sale s = books::makeSale(QStringLiteral("مشتری"), personCode, goods, bankCode, i);
    Transaction tx(*db);
    books::postSale(ctx, s);
    // Hold the written document open a moment, so that most kills land while
    // a transaction holds uncommitted rows.
    QThread::msleep(3);
    tx.commit();
  }
}

class InterruptedSaveTest : public EngineTest {};

TEST_P(InterruptedSaveTest, KilledMidDocumentLeavesNoPartOfIt) {
  {
    Transaction tx(db());
    books::addPerson(db(), QStringLiteral("مشتری"));
    for (int i = 0; i < 4; ++i) books::addGoods(db(), QStringLiteral("کالا %1").arg(i), 1000000, 1000 * (i + 1));
    books::addBank(db());
    tx.commit();
  }
  const QString target = fresh().info().toString();
  int lastCount = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildDbVar), target);
    // The child runs its one test whatever shard the parent belongs to.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InterruptedSaveChild.DISABLED_SaveLoop"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Let it commit a few documents, then kill it at a random moment.
    QElapsedTimer clock;
    clock.start();
    while (db().scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt() < lastCount + 3 && clock.elapsed() < 30000)
      QThread::msleep(5);
    ASSERT_EQ(child.state(), QProcess::Running) << "the child stopped before it was killed";
    QThread::msleep(QRandomGenerator::global()->bounded(1, 40));
    child.kill();  // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    auto reopened = Database::open(fresh().info());
    Database& d = *reopened;
    const int headers = d.scalar(QStringLiteral("SELECT count(*) FROM faktor01")).toInt();
    EXPECT_GT(headers, lastCount);
    lastCount = headers;
    // Every part of a document is there exactly when its header is.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM faktorl")).toInt(), headers * 10);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM ashkhas")).toInt(), headers * 3);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM checkk")).toInt(), headers);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM tghest")).toInt(), headers);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM TaxTable")).toInt(), headers);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), headers * 5);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM faktorl WHERE fakcode NOT IN (SELECT fakcode FROM faktor01)")).toInt(), 0);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT foorosh FROM WFakNums")).toInt(),
              d.scalar(QStringLiteral("SELECT max(faknum) FROM faktor01")).toInt());
    const double sold = d.scalar(QStringLiteral("SELECT sum(tedad) FROM faktorl")).toDouble();
    const double left = d.scalar(QStringLiteral("SELECT sum(tedad) FROM anbar")).toDouble();
    EXPECT_NEAR(left + sold, 4000000, 1e-6);
    books::expectBooksBalanced(d);
  }
}

INSTANTIATE_ENGINES(InterruptedSaveTest);

}  // namespace
