// Projects on both engines: the save of a new project and of a rename with
// its day-book rows, the rename's rewrite of the project's name in the
// descriptions, the delete's refusals, and the partner key.

#include <gtest/gtest.h>

#include <atomic>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/projects.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Drives the project routines through a posting context and checks what reaches the tables. The
// tests that rename, delete or list work on the project the fixture has already planted, while the
// first one creates its own. Questions are answered by a ScriptedMessages object, and what was
// written is read back either through readProject or by plain SQL. The day book is the table
// sandoogh, where the row with the highest keylid is taken as the latest note, so a check on it
// has to follow the save or delete it belongs to. Rows that a test needs but does not examine the
// writing of are planted by raw SQL.
const QString kCaption = QStringLiteral("پروژه");

class ProjectsTest : public ConstructionTest {
 protected:
  // Gives the description of the newest day-book row, found by its highest keylid. Call it
  // straight after the step being checked, since a later row would take its place.
  QString lastNote() {
    return db().scalar(QStringLiteral("SELECT sharh FROM sandoogh WHERE keylid = (SELECT max(keylid) FROM sandoogh)"))
        .toString();
  }
};

TEST_P(ProjectsTest, ANewProjectAndItsRenameAreWrittenInTheDayBook) {
  ScriptedMessages messages;
  ProjectRecord p;
  p.pname = QStringLiteral("مجتمع یاس");
  p.prMo = QStringLiteral("Y1");
  const ProjectSaveResult saved = saveProject(ctx(), p, kCaption);
  // An ASSERT, because the rest of the test reads the row by the key this save returned.
  ASSERT_EQ(saved.outcome, ProjectSaveOutcome::Saved);
  const QString code = QString::number(saved.proId);
  QSqlQuery q = db().query(QStringLiteral("SELECT amal, sharh, Bestankar_bdehkar, nov, karkard FROM sandoogh "
                                          "WHERE keylid = (SELECT max(keylid) FROM sandoogh)"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), words::opAdd());
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("ایجاد پروژه  مجتمع یاس-كد ") + code);
  // Creating a project moves no money, so its row carries the amount 0 and the word for no
  // direction.
  EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("پروژه"));
  EXPECT_EQ(q.value(4).toString(), words::noDirection());
  const auto stored = readProject(db(), saved.proId);
  ASSERT_TRUE(stored);
  // The test never sets tarikh, yet the stored value has ten characters, the length of a date such
  // as 1403/03/01.
  EXPECT_EQ(stored->tarikh.size(), 10);

  // The same name asks; No saves nothing.
  messages.expect(ct::duplicateProjectName(), MR_NO);
  // The test does not copy the new key into p, so this is again a new project under a name that is
  // taken. The count below shows that still one row bears the name.
  EXPECT_EQ(saveProject(ctx(), p, kCaption).outcome, ProjectSaveOutcome::Declined);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM uprj WHERE Pname = ?"), {p.pname}).toInt(), 1);
  // An empty name is refused.
  ProjectRecord empty;
  EXPECT_EQ(saveProject(ctx(), empty, kCaption).outcome, ProjectSaveOutcome::Refused);
  EXPECT_TRUE(messages.wasShown(ct::projectNameMissing()));

  // Starting from the stored record gives the save the key and the values as they were read, which
  // makes it a change of that row and not a new project.
  ProjectRecord renamed = *stored;
  renamed.pname = QStringLiteral("مجتمع نرگس");
  ASSERT_EQ(saveProject(ctx(), renamed, kCaption).outcome, ProjectSaveOutcome::Saved);
  // A rename's note gives the old name, then the new one, then the code, so the day book alone
  // tells what the project was called before.
  EXPECT_EQ(lastNote(), QStringLiteral("تغییر پروژه  مجتمع یاس به مجتمع نرگس-كد ") + code);
  EXPECT_EQ(getProjectName(db(), saved.proId), renamed.pname);
  // A key with no project gives an empty name and not an error.
  EXPECT_EQ(getProjectName(db(), 99999), QString());

  // Without the right a change is refused.
  Session::instance().logIn(QStringLiteral("کاربر"), Rights());
  renamed.pname = QStringLiteral("دیگر");
  // The user logged in above has default rights. Refused, as opposed to Failed, tells a missing
  // right apart from a row that another user has changed.
  EXPECT_EQ(saveProject(ctx(), renamed, kCaption).outcome, ProjectSaveOutcome::Refused);
  EXPECT_TRUE(messages.wasShown(sessiontext::changeDeleteRefused()));
}

// Two computers rename one project from lists read alike: the first rename
// is saved with its note; the second is refused as changed by another user
// (the refusal alone) and writes nothing, whether they press one after the
// other or at once. A project another computer deleted is refused alike.
TEST_P(ProjectsTest, TwoRenamesFromOneReadSaveOnlyTheFirst) {
  ProjectRecord one = listProjects(db()).at(0);
  // A second read made before either save, so both records hold the same old values, as two open
  // lists would.
  ProjectRecord other = listProjects(db()).at(0);
  ScriptedMessages messages;
  one.pname = QStringLiteral("برج یکم");
  ASSERT_EQ(saveProject(ctx(), one, kCaption).outcome, ProjectSaveOutcome::Saved);
  // Counted after the first rename, so its own note is already included and an equal count later
  // means that the second rename wrote none.
  const qint64 notes = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  other.pname = QStringLiteral("برج دوم");
  // A field the first rename left alone is changed too. If any part of the refused save were
  // written, it would show here even with the name intact.
  other.tozihat = QStringLiteral("از خواندن پیشین");
  EXPECT_EQ(saveProject(ctx(), other, kCaption).outcome, ProjectSaveOutcome::Failed);
  EXPECT_EQ(messages.last(), dbtext::rowChangedOrDeleted());
  const ProjectRecord now = *readProject(db(), projectId_);
  EXPECT_EQ(now.pname, one.pname);
  EXPECT_EQ(now.tozihat, QString());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), notes);

  // Each round reads the project afresh, so both writers start from the row as the previous
  // round's winner left it.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const ProjectRecord read = *readProject(db(), projectId_);
    // The two writers may run at once, so the counter that keeps their names apart is atomic. In
    // round 2 the names end in 2-0 and 2-1.
    std::atomic<int> n{0};
    const PostingContext here = ctx();
    const RacedChange r = raceOnConnections(fresh().info(), 2, [&](Database& conn, BooksTransaction& tx) -> std::optional<QString> {
      ProjectRecord typed = read;
      typed.pname = QStringLiteral("برج %1-%2").arg(round).arg(n++);
      // The context is rebuilt on the racing connection and takes just the user from the fixture's
      // context, so that the write and its note go through the transaction handed to this writer.
      const PostingContext there{conn, here.user, QString()};
      writeProjectChange(there, tx.noteMoment(there), typed);
      return std::nullopt;
    });
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
    // One writer succeeds and the other is refused with the same text as in the
    // one-after-the-other case. A database error such as a lock failure would appear in errors
    // instead.
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.refusals, QStringList{dbtext::rowChangedOrDeleted()});
  }

  // Read while the row still exists; the delete that follows goes through another connection, so
  // this record is out of date when it is saved.
  const ProjectRecord gone = *readProject(db(), projectId_);
  onAnotherConnection([&](Database& other, BooksTransaction&) { other.exec(planted, QStringLiteral("DELETE FROM uprj WHERE ProID = ?"), {projectId_}); });
  ProjectRecord late = gone;
  late.pname = QStringLiteral("برج سوم");
  EXPECT_EQ(saveProject(ctx(), late, kCaption).outcome, ProjectSaveOutcome::Failed);
  EXPECT_EQ(messages.last(), dbtext::rowChangedOrDeleted());
  // The late save must not bring the deleted row back.
  EXPECT_FALSE(readProject(db(), projectId_).has_value());
}

// The old name is replaced only where it stands as the project's name.
TEST_P(ProjectsTest, ARenameRewritesTheProjectNameOnlyWhereItStands) {
  struct Case {
    QString before, after;
  };
  const QString o = projectName(), n = QStringLiteral("برج آسمان");
  // The name counts as the project's where it follows the word پروژه and ends there. In the second
  // case it occurs three times and just the middle one changes; in the last case the digit ۲
  // directly after it makes it a different name.
  const QList<Case> cases = {
      {QStringLiteral("خرید زمین-سند 7-پروژه ") + o, QStringLiteral("خرید زمین-سند 7-پروژه ") + n},
      // The old name inside a person's name stays.
      {o + QStringLiteral(" فروش-سند 1-پروژه ") + o + QStringLiteral("-") + o,
       o + QStringLiteral(" فروش-سند 1-پروژه ") + n + QStringLiteral("-") + o},
      {QStringLiteral("بابت سود پروژه ") + o + QStringLiteral(" سهم"), QStringLiteral("بابت سود پروژه ") + n +
                                                                          QStringLiteral(" سهم")},
      // A longer project name that begins with the old one is another project.
      {QStringLiteral("-پروژه ") + o + QStringLiteral("۲"), QStringLiteral("-پروژه ") + o + QStringLiteral("۲")},
  };
  for (const Case& c : cases) EXPECT_EQ(replaceProjectName(c.before, o, n), c.after) << c.before.toStdString();

  // In the tables: the ledger rows of the project, the cheques and
  // discounts of its deals, and the transfers' other side.
  const QString ledger = QStringLiteral("خرید زمین-سند 7-پروژه ") + o;
  // This row carries the project's key in PID, so the rename has to rewrite its description.
  db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
                           "VALUES (500, 'i', ?, '1403/02/10-10:00:00', ?, -5, ?, 'p', '1403/02/10')"),
            {person(), ledger, projectId_});
  // The same description under PID -1. It must stay as it is, which proves that matching text
  // alone does not make a row the project's.
  db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, PID, PK, st) "
                           "VALUES (501, 'i', ?, '1403/02/10-10:00:00', ?, -5, -1, 'o', '1403/02/10')"),
            {person(), ledger});
  // No project key is planted with the cheque. Its fakcode 500 equals the fchcode of the project's
  // ledger row above.
  db().exec(planted, QStringLiteral("INSERT INTO checkk (fakcode, faknum, sharh, status, mablaghch) VALUES (500, 0, ?, 'h', 5)"),
            {ledger});
  // Here the project is the receiving side, and its name is stored on its own in toname, without a
  // sentence around it.
  db().exec(planted, QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, tsize, tprice, rid) VALUES (77, ?, ?, "
                           "'x', 1, 1, 1)"),
            {projectId_, o});
  ScriptedMessages messages;
  ProjectRecord p = *readProject(db(), projectId_);
  p.pname = n;
  ASSERT_EQ(saveProject(ctx(), p, kCaption).outcome, ProjectSaveOutcome::Saved);
  const QString expected = QStringLiteral("خرید زمین-سند 7-پروژه ") + n;
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM ashkhas WHERE fchcode = 500")).toString(), expected);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM ashkhas WHERE fchcode = 501")).toString(), ledger);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT sharh FROM checkk WHERE fakcode = 500")).toString(), expected);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT toname FROM utrans WHERE topid = ?"), {projectId_}).toString(), n);
}

// Plants one row at a time that refers to the project, and expects the delete to give that row's
// own message, keep the project and add nothing to the day book. Once all such rows are gone, the
// answer to the question alone decides.
TEST_P(ProjectsTest, ADeleteIsRefusedWhileAnythingNamesTheProject) {
  struct Case {
    const char* name;
    QString insert;
    QString message;
  };
  // Each insert has a single placeholder for the project's key. A transfer gives a different
  // message by side: fPID leads to the transfers message, topid to the deals message.
  const QList<Case> cases = {
      {"a ledger row", QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, PID, PK) VALUES (1, 'u', 'x', ?, 's')"),
       ct::projectInLedger()},
      {"an archived ledger row",
       QStringLiteral("INSERT INTO bashkhas (fchcode, kind, esmcode, PID, PK) VALUES (1, 'u', 'x', ?, 's')"),
       ct::projectInLedger()},
      {"a transfer from it", QStringLiteral("INSERT INTO utrans (fPID, topid, rid) VALUES (?, 0, 1)"),
       ct::projectInTransfers()},
      {"a transfer to it", QStringLiteral("INSERT INTO utrans (fPID, topid, rid) VALUES (0, ?, 1)"),
       ct::projectInDeals()},
      {"a land deal", QStringLiteral("INSERT INTO uzamin (fakcode, pid, code) VALUES (1, ?, -1)"), ct::projectInDeals()},
      {"a materials deal", QStringLiteral("INSERT INTO umasaleh (fakcode, pid) VALUES (1, ?)"), ct::projectInDeals()},
      {"an expense", QStringLiteral("INSERT INTO uhazineh (scode, pid) VALUES (-1, ?)"), ct::projectInDeals()},
      {"a unit invoice", QStringLiteral("INSERT INTO uvhfak (fid, pid) VALUES (1, ?)"), ct::projectInDeals()},
      {"a unit", QStringLiteral("INSERT INTO uvaheds (PID, FID, KID) VALUES (?, 0, 0)"), ct::projectInDeals()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec(planted, c.insert, {projectId_});
    ScriptedMessages messages;
    // The coalesce gives 0 for an empty day book, so the comparison after the refusal also works
    // when no row exists yet.
    const qint64 journal = db().scalar(QStringLiteral("SELECT coalesce(max(keylid),0) FROM sandoogh")).toLongLong();
    EXPECT_FALSE(deleteProject(ctx(), projectId_, kCaption));
    EXPECT_EQ(messages.last(), c.message);
    EXPECT_TRUE(readProject(db(), projectId_).has_value());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(max(keylid),0) FROM sandoogh")).toLongLong(), journal);
    // The planted row must go before the next case. Left in place it would also block that delete,
    // perhaps with its own message, and the final delete would never succeed.
    for (const char* t : {"ashkhas", "bashkhas"})
      db().exec(planted, QStringLiteral("DELETE FROM ") + QLatin1String(t) + QStringLiteral(" WHERE PID = ?"), {projectId_});
    db().exec(planted, QStringLiteral("DELETE FROM utrans"));
    for (const char* t : {"uzamin", "umasaleh", "uhazineh", "uvhfak"})
      db().exec(planted, QStringLiteral("DELETE FROM ") + QLatin1String(t));
    db().exec(planted, QStringLiteral("DELETE FROM uvaheds"));
  }
  // No at the question leaves it and writes nothing.
  {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_NO);
    EXPECT_FALSE(deleteProject(ctx(), projectId_, kCaption));
    EXPECT_TRUE(readProject(db(), projectId_).has_value());
  }
  ScriptedMessages messages;
  messages.expect(ct::deleteQuestion(), MR_YES);
  ASSERT_TRUE(deleteProject(ctx(), projectId_, kCaption));
  EXPECT_FALSE(readProject(db(), projectId_).has_value());
  // The name and code go into the note because the project's row is no longer there to look them
  // up in.
  EXPECT_EQ(lastNote(), QStringLiteral("حذف پروژه  ") + projectName() + QStringLiteral("-كد ") +
                            QString::number(projectId_));
}

TEST_P(ProjectsTest, TheListOrdersAndLimitsByDate) {
  db().exec(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh) VALUES ('B', 'الف', '1403/03/01')"));
  db().exec(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh) VALUES ('C', 'ی', '1403/04/01')"));
  ProjectListOrder order;
  QStringList names;
  // The default order is by name: الف comes first although it was planted after the fixture's
  // project.
  for (const ProjectRecord& p : listProjects(db(), order)) names << p.pname;
  EXPECT_EQ(names, (QStringList{QStringLiteral("الف"), projectName(), QStringLiteral("ی")}));
  order.column = ProjectListOrder::Date;
  order.ascending = false;
  order.dateRange = true;
  order.from = QStringLiteral("1403/01/05");
  // The upper bound is inclusive. The project dated 1403/03/01 stays in the list, and the one
  // dated 1403/04/01 drops out.
  order.to = QStringLiteral("1403/03/01");
  names.clear();
  for (const ProjectRecord& p : listProjects(db(), order)) names << p.pname;
  EXPECT_EQ(names, (QStringList{QStringLiteral("الف"), projectName()}));
}

TEST_P(ProjectsTest, APersonIsAPartnerOfAProjectOnce) {
  db().exec(planted, QStringLiteral("INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, 1, 40)"), {projectId_});
  // The database itself must reject the second row, since the insert is raw SQL with no program
  // check before it. Comparing the error's kind keeps the test independent of each engine's
  // wording.
  try {
    db().exec(planted, QStringLiteral("INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, 1, 10)"), {projectId_});
    FAIL() << "a second row of the partner was taken";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
  }
  // The same darsad as in the rejected row, but another shid, so it was the repeated pair that was
  // rejected and not the value.
  db().exec(planted, QStringLiteral("INSERT INTO ushoraka (prjid, shid, darsad) VALUES (?, 2, 10)"), {projectId_});
}

INSTANTIATE_ENGINES(ProjectsTest);

}  // namespace
