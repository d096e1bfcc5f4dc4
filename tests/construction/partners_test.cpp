// A project's partners and persons on both engines: shares kept within 100
// in hundredths, a partner added twice, shares from capital, a partner with
// partnership rows kept; the persons with their project balance; and the
// division of the profit into the partners' accounts, once, with its sheet
// read back from the PDF.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "books/keys.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/partners.h"
#include "construction/profit_sheet.h"
#include "construction/projects.h"
#include "foundation/db/db_texts.h"
#include "foundation/text/values.h"
#include "persons/person_picker.h"
#include "persons/person_texts.h"
#include "printing/report_render.h"
#include "support/child_test.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

const QString kPartners = QStringLiteral("لیست شرکا/کارفرما");
const char* kProfitProjectVar = "DAFTAR_PROFIT_PROJECT";

// Runs only as a child: one computer pressing "اضافه كردن سود در حساب شركا"
// on a profit of 1,000 at the parent's start; it posts, or is told the
// profit is posted already.
TEST(ProfitPoster, DISABLED_PressOnce) {
  auto db = childDatabase();
  ASSERT_TRUE(db);
  const qint64 project = qgetenv(kProfitProjectVar).toLongLong();
  ScriptedMessages m;
  waitAtStartLine();
  const bool posted = postProfitShares(PostingContext{*db, QStringLiteral("poster"), QString()}, project, 1'000,
                                       QStringLiteral("سود"));
  EXPECT_TRUE(posted || m.last() == ct::profitAlreadyPosted()) << m.last().toStdString();
}

class PartnersTest : public ConstructionTest {
 protected:
  qint64 partner(const QString& name, double share) {
    const qint64 code = definePerson(name);
    db().exec(planted, QStringLiteral("INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, ?, ?)"), {projectId_, code, share});
    return code;
  }
  // A partnership row of the project on the person (a contribution is negative).
  void partnershipRow(const QString& name, double amount, const QString& table = QStringLiteral("ashkhas"),
                      const QString& kind = QStringLiteral("s"), const QString& sharh = QStringLiteral("سرمایه")) {
    TestTransaction tx(db());
    const qint64 key = nextAshkhasKey(db()).toLongLong();
    db().exec(planted, QStringLiteral("INSERT INTO ") + table +
                  QStringLiteral(" (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
                                 "VALUES (?, ?, ?, '1403/01/10-10:00:00', ?, ?, ?, 's', '1403/01/10')"),
              {key, kind, name, sharh, amount, projectId_});
    tx.commit();
  }
  double balanceOf(const QString& name) {
    return scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {name});
  }
  double shareOf(qint64 code) {
    return scalar(QStringLiteral("SELECT darsad FROM ushoraka WHERE prjid = ? AND shid = ?"), {projectId_, code});
  }
};

TEST_P(PartnersTest, SharesStayWithin100ComparedInHundredthsAndAPersonIsAddedOnce) {
  const qint64 a = definePerson(QStringLiteral("شریک الف"));
  const qint64 b = definePerson(QStringLiteral("شریک ب"));
  const qint64 c = definePerson(QStringLiteral("شریک ج"));
  ScriptedMessages m;
  ASSERT_TRUE(addProjectPartner(db(), projectId_, a, QStringLiteral("46.66"), projectShareSum(db(), projectId_), kPartners));
  ASSERT_TRUE(addProjectPartner(db(), projectId_, b, QStringLiteral("24.32"), projectShareSum(db(), projectId_), kPartners));
  // 100.01 in all is refused, 100 accepted even where the sum of doubles is a hair above.
  EXPECT_FALSE(addProjectPartner(db(), projectId_, c, QStringLiteral("29.03"), projectShareSum(db(), projectId_), kPartners));
  EXPECT_EQ(m.last(), persontext::sharesAbove100());
  ASSERT_TRUE(addProjectPartner(db(), projectId_, c, QStringLiteral("29.02"), projectShareSum(db(), projectId_), kPartners));
  const QList<ProjectPartner> partners = listProjectPartners(db(), projectId_);
  ASSERT_EQ(partners.size(), 3);
  EXPECT_TRUE(sharesComplete(sharesTotal(partners)));
  // The same person again.
  db().exec(planted, QStringLiteral("UPDATE ushoraka SET darsad = 10 WHERE shid = ?"), {a});
  EXPECT_FALSE(addProjectPartner(db(), projectId_, a, QStringLiteral("5"), projectShareSum(db(), projectId_), kPartners));
  EXPECT_EQ(m.last(), persontext::partnerAlreadyAdded());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ushoraka WHERE shid = ?"), {a}), 1);

  // A change of share: within 100 it is kept, above refused; 0 asks first.
  EXPECT_FALSE(changePartnerShare(ctx(), projectId_, a, 46.67, kPartners));
  EXPECT_EQ(m.last(), persontext::sharesAbove100());
  EXPECT_DOUBLE_EQ(shareOf(a), 10);
  EXPECT_TRUE(changePartnerShare(ctx(), projectId_, a, 46.66, kPartners));
  m.expect(ct::shareNotPositiveQuestion(), MR_YES);
  EXPECT_TRUE(changePartnerShare(ctx(), projectId_, a, 0, kPartners));
  EXPECT_DOUBLE_EQ(shareOf(a), 0);
}

// Two computers add a partner of 40 beside one of 60 at the same moment,
// each from a window that read 60: the shares are counted again under the
// project's hold, so one partner is added and the other refused with the
// over-100 refusal, project after project.
TEST_P(PartnersTest, TwoComputersAddingPartnersAtOnceStayWithin100) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    db().exec(planted, QStringLiteral("DELETE FROM ushoraka"));
    partner(QStringLiteral("شریک %1").arg(round * 3), 60);
    const qint64 one = definePerson(QStringLiteral("شریک %1").arg(round * 3 + 1));
    const qint64 two = definePerson(QStringLiteral("شریک %1").arg(round * 3 + 2));
    std::atomic<int> next{0};
    const RacedChange r = raceOnConnections(fresh().info(), 2, [&](Database& conn, BooksTransaction&) -> std::optional<QString> {
      try {
        storeProjectPartner(conn, projectId_, next++ == 0 ? one : two, 40);
      } catch (const DataRuleRefusal& e) {
        return e.text();
      }
      return std::nullopt;
    });
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.refusals, QStringList{persontext::sharesAbove100()});
    EXPECT_TRUE(sharesComplete(sharesTotal(listProjectPartners(db(), projectId_))));
  }
}

// One computer raises a partner from 50 to 60 and, before it commits,
// another raises the second partner from 40 to 50: counted before the first
// committed, both would pass (110 in all). The second waits for the
// project's row the first holds, counts 60 + 50 and is refused; nothing of
// it is written. (A file's write transaction waits for the first as well.)
TEST_P(PartnersTest, ASharePassing100WithAnotherComputersUncommittedRaiseIsRefused) {
  const qint64 x = partner(QStringLiteral("شریک الف"), 50);
  const qint64 y = partner(QStringLiteral("شریک ب"), 40);
  std::atomic<bool> firstWrote{false}, secondStarted{false}, secondDone{false};
  std::atomic<qint64> secondPid{0};
  QString secondRefusal;
  const bool server = db().isPostgres();
  const QStringList errors = runOnConnections(fresh().info(), 2, [&](Database& conn, int index) {
    if (index == 0) {
      BooksTransaction tx(conn);
      storePartnerShare(conn, projectId_, x, 60);
      firstWrote = true;
      // As long as the second takes (or until it has ended).
      while (!secondStarted && !secondDone) QThread::msleep(5);
      // On the server: until the second waits for a lock, or has ended
      // without waiting.
      while (server && !secondDone &&
             conn.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"),
                         {secondPid.load()})
                     .toLongLong() == 0)
        QThread::msleep(5);
      tx.commit();
      return;
    }
    // Done on every way out, an error's too, so the first never waits for nothing.
    struct Done {
      std::atomic<bool>& flag;
      ~Done() { flag = true; }
    } done{secondDone};
    if (server) secondPid = conn.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    while (!firstWrote) QThread::msleep(5);
    secondStarted = true;
    try {
      BooksTransaction tx(conn);
      storePartnerShare(conn, projectId_, y, 50);
      tx.commit();
    } catch (const DataRuleRefusal& e) {
      secondRefusal = e.text();
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(secondRefusal, persontext::sharesAbove100());
  EXPECT_DOUBLE_EQ(shareOf(x), 60);
  EXPECT_DOUBLE_EQ(shareOf(y), 40);
}

TEST_P(PartnersTest, SharesFromCapitalAndPartnersWithPartnershipRowsStay) {
  const qint64 a = partner(QStringLiteral("شریک الف"), 10);
  const qint64 b = partner(QStringLiteral("شریک ب"), 10);
  ScriptedMessages m;
  // No capital: refused, nothing changed.
  EXPECT_FALSE(sharesFromCapital(ctx(), projectId_, kPartners));
  EXPECT_TRUE(m.last().contains(ct::capitalTotalZero()));
  EXPECT_DOUBLE_EQ(shareOf(a), 10);

  partnershipRow(QStringLiteral("شریک الف"), -300);
  partnershipRow(QStringLiteral("شریک ب"), -100);
  // A deal row of the project is no capital.
  db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
                           "VALUES (99, 'i', ?, '1403/01/10-10:00:00', 'زمین', -5000, ?, 'p', '1403/01/10')"),
            {QStringLiteral("شریک ب"), projectId_});
  const QList<ProjectPartner> partners = listProjectPartners(db(), projectId_);
  ASSERT_EQ(partners.size(), 2);
  EXPECT_DOUBLE_EQ(partners.at(0).capital, -300);
  EXPECT_DOUBLE_EQ(partners.at(1).capital, -100);
  EXPECT_TRUE(sharesFromCapital(ctx(), projectId_, kPartners));
  EXPECT_DOUBLE_EQ(shareOf(a), 75);
  EXPECT_DOUBLE_EQ(shareOf(b), 25);

  // The persons window: the project balance counts every row of the project.
  const QList<ProjectPerson> all = listProjectPersons(db(), projectId_, false);
  const QList<ProjectPerson> projectOnly = listProjectPersons(db(), projectId_, true);
  ASSERT_EQ(projectOnly.size(), 1);
  EXPECT_EQ(projectOnly.at(0).esm, QStringLiteral("شریک ب"));
  EXPECT_DOUBLE_EQ(*projectOnly.at(0).projectBalance, -5100);
  EXPECT_EQ(all.size(), count(QStringLiteral("SELECT count(*) FROM mashkhas")));
  for (const ProjectPerson& p : all) {
    if (p.esm == person()) {
      EXPECT_FALSE(p.projectBalance.has_value());
    }
  }

  // A partner with partnership rows, live or archived, stays.
  for (const QString& table : {QStringLiteral("ashkhas"), QStringLiteral("bashkhas")}) {
    const qint64 c = partner(QStringLiteral("شریک ") + table, 0);
    partnershipRow(QStringLiteral("شریک ") + table, -10, table);
    m.expect(ct::deleteQuestion(), MR_YES);
    EXPECT_FALSE(removePartner(ctx(), projectId_, c, kPartners));
    EXPECT_EQ(m.last(), ct::partnerHasRows());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ushoraka WHERE shid = ?"), {c}), 1);
  }
  const qint64 free = partner(QStringLiteral("بی سرمایه"), 0);
  m.expect(ct::deleteQuestion(), MR_YES);
  EXPECT_TRUE(removePartner(ctx(), projectId_, free, kPartners));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ushoraka WHERE shid = ?"), {free}), 0);

  // Without the right nothing of this runs.
  Session::instance().logIn(QStringLiteral("کاربر"), Rights{});
  EXPECT_FALSE(sharesFromCapital(ctx(), projectId_, kPartners));
  EXPECT_EQ(m.last(), sessiontext::changeDeleteRefused());
  EXPECT_FALSE(changePartnerShare(ctx(), projectId_, a, 1, kPartners));
  EXPECT_DOUBLE_EQ(shareOf(a), 75);
}

TEST_P(PartnersTest, TheProfitIsPostedOnceByShareAndALossDebitsThePartners) {
  struct Case {
    double profit;
    double shareA, shareB;
    double rowA, rowB;
  };
  for (const Case& c : {Case{1'000, 60, 40, -600, -400}, Case{-500, 50, 50, 250, 250}}) {
    SCOPED_TRACE(c.profit);
    db().exec(planted, QStringLiteral("DELETE FROM ushoraka"));
    db().exec(planted, QStringLiteral("DELETE FROM ashkhas"));
    db().exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE esm <> ?"), {person()});
    const QString a = QStringLiteral("شریک الف"), b = QStringLiteral("شریک ب");
    partner(a, c.shareA);
    partner(b, c.shareB);
    const qint64 journal = lastJournalKey();
    ScriptedMessages m;
    ASSERT_TRUE(postProfitShares(ctx(), projectId_, c.profit, QStringLiteral("سود")))
        << m.shown().join('\n').toStdString();
    QSqlQuery q = db().query(QStringLiteral("SELECT esmcode, kind, PK, PID, sharh, mondehf, st FROM ashkhas "
                                            "ORDER BY esmcode"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), a);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("u"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("s"));
    EXPECT_EQ(q.value(3).toLongLong(), projectId_);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("بابت سود پروژه ") + projectName());
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), c.rowA);
    EXPECT_EQ(q.value(6).toString().size(), 10);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), b);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), c.rowB);
    EXPECT_FALSE(q.next());
    EXPECT_DOUBLE_EQ(balanceOf(a), c.rowA);
    EXPECT_DOUBLE_EQ(balanceOf(b), c.rowB);
    EXPECT_EQ(lastJournalKey(), journal);

    // A second press, even with another profit, posts nothing.
    EXPECT_FALSE(postProfitShares(ctx(), projectId_, 7'000, QStringLiteral("سود")));
    EXPECT_EQ(m.last(), ct::profitAlreadyPosted());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), 2);
  }
}

TEST_P(PartnersTest, OnlyTheProfitsOwnRowsMarkItPosted) {
  // A capital entered as a "u" entry of the partner's statement, live or
  // archived, is not the profit; a profit row, even archived, is, and so is
  // one labelled with a name the project had before.
  struct Case {
    const char* table;
    QString sharh;
    bool blocks;
  };
  const QString profitText = QStringLiteral("بابت سود پروژه ") + projectName();
  const QString olderName = QStringLiteral("بابت سود پروژه ") + QStringLiteral("برج قدیم");
  for (const Case& c : {Case{"ashkhas", QStringLiteral("سرمایه"), false}, Case{"bashkhas", QStringLiteral("سرمایه"), false},
                        Case{"ashkhas", profitText, true}, Case{"bashkhas", profitText, true},
                        Case{"ashkhas", olderName, true}, Case{"bashkhas", olderName, true}}) {
    const QString table = QString::fromLatin1(c.table);
    const QString& sharh = c.sharh;
    SCOPED_TRACE(table.toStdString() + " " + sharh.toStdString());
    for (const char* t : {"ushoraka", "ashkhas", "bashkhas"}) db().exec(planted, QStringLiteral("DELETE FROM ") + QLatin1String(t));
    db().exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE esm <> ?"), {person()});
    const QString a = QStringLiteral("شریک الف"), b = QStringLiteral("شریک ب");
    partner(a, 50);
    partner(b, 50);
    partnershipRow(a, -3'000, table, QStringLiteral("u"), sharh);
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM ashkhas"));
    ScriptedMessages m;
    EXPECT_EQ(postProfitShares(ctx(), projectId_, 1'000, QStringLiteral("سود")), !c.blocks)
        << m.shown().join('\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), before + (c.blocks ? 0 : 2));
    if (c.blocks) {
      EXPECT_EQ(m.last(), ct::profitAlreadyPosted());
      continue;
    }
    EXPECT_DOUBLE_EQ(balanceOf(b), -500);
    // Once posted, the profit is not posted again.
    EXPECT_FALSE(postProfitShares(ctx(), projectId_, 1'000, QStringLiteral("سود")));
    EXPECT_EQ(m.last(), ct::profitAlreadyPosted());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), before + 2);
  }
}

// Another computer renamed the project while a profit window stood open on
// its old name: the profit posted under the old name is found by the
// project's key and not posted again, and a profit posted after a rename is
// labelled with the name the project has now, which the next rename
// rewrites in turn.
TEST_P(PartnersTest, AProjectRenamedMeanwhileKeepsItsProfitPostedOnce) {
  const QString a = QStringLiteral("شریک الف"), b = QStringLiteral("شریک ب");
  partner(a, 50);
  partner(b, 50);
  ScriptedMessages m;
  auto rename = [&](const QString& name) {
    ProjectRecord p = *readProject(db(), projectId_);
    p.pname = name;
    ASSERT_TRUE(saveProject(ctx(), p, QStringLiteral("پروژه")).proId);
  };
  auto labels = [&] {
    QStringList texts;
    QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT sharh FROM ashkhas WHERE PID = ?"), {projectId_});
    while (q.next()) texts << q.value(0).toString();
    return texts.join(QStringLiteral(" | ")).toStdString();
  };
  const QString lead = QStringLiteral("بابت سود پروژه ");
  const QString second = QStringLiteral("برج نگین غربی"), third = QStringLiteral("برج نگین شرقی");

  // Posted under the first name, then renamed on another computer.
  ASSERT_TRUE(postProfitShares(ctx(), projectId_, 9'876.536, QStringLiteral("سود")))
      << m.shown().join('\n').toStdString();
  rename(second);
  EXPECT_EQ(labels(), (lead + second).toStdString());
  // The window that still shows the first name presses again.
  EXPECT_FALSE(postProfitShares(ctx(), projectId_, 9'876.536, QStringLiteral("سود")));
  EXPECT_EQ(m.last(), ct::profitAlreadyPosted());
  EXPECT_DOUBLE_EQ(balanceOf(b), -4'938.268);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE PID = ?"), {projectId_}), 2);

  // A profit posted after a rename, from a window opened before it, carries the stored name.
  db().exec(planted, QStringLiteral("DELETE FROM ashkhas"));
  db().exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = 0"));
  rename(third);
  ASSERT_TRUE(postProfitShares(ctx(), projectId_, 1'000, QStringLiteral("سود")));
  EXPECT_EQ(labels(), (lead + third).toStdString());
  rename(second);
  EXPECT_EQ(labels(), (lead + second).toStdString());
  EXPECT_FALSE(postProfitShares(ctx(), projectId_, 1'000, QStringLiteral("سود")));
  EXPECT_DOUBLE_EQ(balanceOf(a), -500);
}

// Four computers press at the same moment, five times over: the profit is
// posted once, each partner's balance lowered by the share once.
TEST_P(PartnersTest, FourComputersPostingTheProfitAtOncePostItOnce) {
  const QString a = QStringLiteral("شریک الف"), b = QStringLiteral("شریک ب");
  partner(a, 50);
  partner(b, 50);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    db().exec(planted, QStringLiteral("DELETE FROM ashkhas"));
    db().exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = 0"));
    StartLine line;
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kProfitProjectVar), QString::number(projectId_));
    std::vector<std::unique_ptr<QProcess>> computers;
    for (int i = 0; i < 4; ++i)
      computers.push_back(startChildTest(QStringLiteral("ProfitPoster.DISABLED_PressOnce"), fresh().info().toString(),
                                         line.environment(env)));
    ASSERT_TRUE(line.go(computers));
    for (auto& c : computers) {
      ASSERT_TRUE(c->waitForFinished(-1));
      EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE PID = ?"), {projectId_}), 2);
    EXPECT_DOUBLE_EQ(balanceOf(a), -500);
    EXPECT_DOUBLE_EQ(balanceOf(b), -500);
  }
}

TEST_P(PartnersTest, SharesBesideOneHundredAreNotPosted) {
  for (double second : {39.99, 40.01}) {
    db().exec(planted, QStringLiteral("DELETE FROM ushoraka"));
    db().exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE esm <> ?"), {person()});
    partner(QStringLiteral("شریک الف"), 60);
    partner(QStringLiteral("شریک ب"), second);
    EXPECT_FALSE(profitSharesPostable(profitShares(db(), projectId_, 1'000)));
    ScriptedMessages m;
    EXPECT_FALSE(postProfitShares(ctx(), projectId_, 1'000, QStringLiteral("سود")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas")), 0);
  }
  db().exec(planted, QStringLiteral("DELETE FROM ushoraka"));
  EXPECT_FALSE(profitSharesPostable(profitShares(db(), projectId_, 1'000)));
}

TEST_P(PartnersTest, TheProfitSheetPdfReadsBack) {
  partner(QStringLiteral("شریک الف"), 60);
  partner(QStringLiteral("شریک ب"), 40);
  ProjectProfit p;
  p.landBought = 4'000;
  p.unitsSold = 5'000;
  const ReportSpec spec = profitSheetReport(QStringLiteral("شرکت ساختمانی"), QStringLiteral("سود حاصل از پروژه ") + projectName(),
                                            p, profitShares(db(), projectId_, p.profit()));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sood.pdf"));
  QString error;
  ASSERT_TRUE(writeReportPdf(spec, PageSetup{}, path, &error)) << error.toStdString();
  const QString text = pdfText(path);
  for (const QString& part : {QStringLiteral("سود حاصل از پروژه"), QStringLiteral("شریک الف"), QStringLiteral("600"),
                              QStringLiteral("400"), QStringLiteral("1,000"), QStringLiteral("فروش واحد"),
                              QStringLiteral("5,000"), QStringLiteral("4,000")})
    EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
}

INSTANTIATE_ENGINES(PartnersTest);

}  // namespace
