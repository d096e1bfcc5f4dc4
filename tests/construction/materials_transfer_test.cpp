// Materials transfers on both engines: the pair of mirrored rows written in
// one transaction with their shared pair key, the delete of either row that
// takes exactly its pair, a transfer within one project that nets to 0 in
// its profit, nothing posted to any book, and no refusal by the fiscal year.

#include <gtest/gtest.h>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/materials_transfers.h"
#include "construction/project_hub.h"
#include "fiscal/new_year.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

class MaterialsTransferTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    otherId_ = db().insertReturningKey(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
                                                      "VALUES ('B1', ?, '1403/01/06', '', 0)"),
                                       {otherName()}, QStringLiteral("ProID"));
  }
  static QString otherName() { return QStringLiteral("مجتمع یاس"); }
  MaterialsTransfer transfer(qint64 to, const QString& toName, const QString& kind = transferIncrease()) {
    MaterialsTransfer t;
    t.fpid = projectId_;
    t.projectName = projectName();
    t.topid = to;
    t.toname = toName;
    t.kind = kind;
    t.mname = QStringLiteral("میلگرد");
    t.tsize = 10;
    t.tvahed = QStringLiteral("شاخه");
    t.tprice = 50'000;
    t.tarikh = QStringLiteral("1403/05/05");
    t.tarikhv = QStringLiteral("1403/05/05-10:11:12");
    t.bakhsh = QStringLiteral("اسكلت");
    return t;
  }
  // Every row of utrans, whole, in key order.
  QList<QStringList> rows() {
    QList<QStringList> out;
    QSqlQuery q = db().query(QStringLiteral("SELECT fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, "
                                            "tarikhv, rid, bakhsh, pairid FROM utrans ORDER BY TID"));
    while (q.next()) {
      QStringList r;
      for (int i = 0; i < 13; ++i) r << q.value(i).toString();
      out << r;
    }
    return out;
  }
  bool deleteFromHub(qint64 tid) {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_YES);
    return deleteProjectDeal(ctx(), transferLetter(), tid, projectName(), QStringLiteral("hub"));
  }
  qint64 otherId_ = 0;
};

TEST_P(MaterialsTransferTest, AnIncreaseWritesItsMirrorAndEitherRowDeletesExactlyThePair) {
  const auto books = books::snapshot(db());
  const qint64 journal = lastJournalKey();
  // Another transfer first, so that a pair is not simply all rows.
  const qint64 keep = saveMaterialsTransfer(db(), transfer(otherId_, otherName(), transferDecrease()));
  const qint64 first = saveMaterialsTransfer(db(), transfer(otherId_, otherName()));
  const QString a = QString::number(projectId_), b = QString::number(otherId_);
  const QString pair = QString::number(first), kept = QString::number(keep);
  const QStringList common{QStringLiteral("میلگرد"), QStringLiteral("10"), QStringLiteral("شاخه"),
                           QStringLiteral("50000"), QStringLiteral("1403/05/05"), QStringLiteral("1403/05/05-10:11:12")};
  auto row = [&](const QString& from, const QString& to, const QString& toName, const QString& kind,
                 const QString& rid, const QString& pairKey) {
    return QStringList{from, to, toName, kind} + common + QStringList{rid, QStringLiteral("اسكلت"), pairKey};
  };
  EXPECT_EQ(rows(), (QList<QStringList>{row(a, b, otherName(), transferDecrease(), QStringLiteral("1"), kept),
                                        row(b, a, projectName(), transferIncrease(), QStringLiteral("-1"), kept),
                                        row(a, b, otherName(), transferIncrease(), QStringLiteral("1"), pair),
                                        row(b, a, projectName(), transferDecrease(), QStringLiteral("-1"), pair)}));
  // Nothing in any book.
  EXPECT_EQ(lastJournalKey(), journal);
  EXPECT_EQ(books::snapshot(db()), books);

  // The hub lists each row under its project, the value 500,000.
  const QList<DealListRow> listed = loadDealList(db(), otherId_, DealListFilter{});
  ASSERT_EQ(listed.size(), 2);
  EXPECT_DOUBLE_EQ(listed.at(1).kol, 500'000);
  EXPECT_EQ(listed.at(1).kind, transferDecrease());
  EXPECT_EQ(listed.at(1).sharh, transferDecrease() + QStringLiteral(" 10 شاخه میلگرد-") + projectName());

  // Deleting the mirror from the other project's hub takes both of its pair.
  const qint64 mirror = db().scalar(QStringLiteral("SELECT TID FROM utrans WHERE pairid = ? AND rid = -1"), {first})
                            .toLongLong();
  ASSERT_TRUE(deleteFromHub(mirror));
  EXPECT_EQ(rows(), (QList<QStringList>{row(a, b, otherName(), transferDecrease(), QStringLiteral("1"), kept),
                                        row(b, a, projectName(), transferIncrease(), QStringLiteral("-1"), kept)}));
  // And the first row of the other pair takes its mirror.
  ASSERT_TRUE(deleteFromHub(keep));
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(lastJournalKey(), journal);
}

TEST_P(MaterialsTransferTest, ATransferWithinOneProjectNetsToNothingInItsProfit) {
  saveMaterialsTransfer(db(), transfer(projectId_, projectName()));
  const QList<DealListRow> listed = loadDealList(db(), projectId_, DealListFilter{});
  ASSERT_EQ(listed.size(), 2);
  const ProjectProfit p = projectProfit(listed);
  EXPECT_DOUBLE_EQ(p.materialsIn, 500'000);
  EXPECT_DOUBLE_EQ(p.materialsOut, 500'000);
  EXPECT_DOUBLE_EQ(p.profit(), 0);
}

TEST_P(MaterialsTransferTest, AHalfPairOrAnIncompleteTransferChangesNothing) {
  const qint64 first = saveMaterialsTransfer(db(), transfer(otherId_, otherName()));
  // Another computer removed the mirror meanwhile: the delete refuses.
  db().exec(planted, QStringLiteral("DELETE FROM utrans WHERE rid = -1"));
  {
    ScriptedMessages messages;
    messages.expect(ct::deleteQuestion(), MR_YES);
    messages.expect(QStringLiteral("اطلاعات مورد نظر تغییر کرده اند"), MR_OK);
    EXPECT_FALSE(deleteProjectDeal(ctx(), transferLetter(), first, projectName(), QStringLiteral("hub")));
  }
  EXPECT_EQ(rows().size(), 1);
  MaterialsTransfer noProject = transfer(0, QString());
  EXPECT_THROW(saveMaterialsTransfer(db(), noProject), AppError);
  MaterialsTransfer noKind = transfer(otherId_, otherName(), QString());
  EXPECT_THROW(saveMaterialsTransfer(db(), noKind), AppError);
  EXPECT_EQ(rows().size(), 1);
}

TEST_P(MaterialsTransferTest, ARowOfTheOlderLayoutFindsItsMirrorByItsValues) {
  // Two older pairs of the same values but other quantities, without pair keys.
  for (double size : {10.0, 20.0}) {
    db().exec(planted, QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, "
                             "tarikhv, rid) VALUES (?, ?, ?, ?, 'آهن', ?, 'كیلو', 5, '1403/01/01', "
                             "'1403/01/01-08:00:00', 1)"),
              {projectId_, otherId_, otherName(), transferIncrease(), size});
    db().exec(planted, QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, "
                             "tarikhv, rid) VALUES (?, ?, ?, ?, 'آهن', ?, 'كیلو', 5, '1403/01/01', "
                             "'1403/01/01-08:00:00', -1)"),
              {otherId_, projectId_, projectName(), transferDecrease(), size});
  }
  const qint64 mirrorOf20 =
      db().scalar(QStringLiteral("SELECT TID FROM utrans WHERE tsize = 20 AND rid = -1")).toLongLong();
  ASSERT_TRUE(deleteFromHub(mirrorOf20));
  const QList<QStringList> left = rows();
  ASSERT_EQ(left.size(), 2);
  for (const QStringList& r : left) EXPECT_EQ(r.at(5), QStringLiteral("10"));
}

TEST_P(MaterialsTransferTest, ThePairIsFoundByItsKeyNotByTheNextRowsKey) {
  // Two transfers whose rows are not next to each other, as when two
  // computers add transfers at the same moment: the first pair's mirror is
  // moved past the second pair.
  const qint64 first = saveMaterialsTransfer(db(), transfer(otherId_, otherName()));
  const qint64 second = saveMaterialsTransfer(db(), transfer(otherId_, otherName(), transferDecrease()));
  db().exec(planted, QStringLiteral("UPDATE utrans SET TID = ? WHERE pairid = ? AND rid = -1"), {second + 100, first});
  db().exec(planted, QStringLiteral("UPDATE utrans SET TID = ? WHERE TID = ?"), {first + 1, second});
  // The first row's next key is now the second pair's first row.
  ASSERT_EQ(db().scalar(QStringLiteral("SELECT pairid FROM utrans WHERE TID = ?"), {first + 1}).toLongLong(), second);
  ASSERT_TRUE(deleteFromHub(first));
  const QList<QStringList> left = rows();
  ASSERT_EQ(left.size(), 2);
  for (const QStringList& r : left) EXPECT_EQ(r.at(12), QString::number(second));
}

TEST_P(MaterialsTransferTest, DeletingAPairNeedsTheRightToChangeAndDelete) {
  saveMaterialsTransfer(db(), transfer(otherId_, otherName()));
  const qint64 tid = db().scalar(QStringLiteral("SELECT min(TID) FROM utrans")).toLongLong();
  Session::instance().logIn(QStringLiteral("کاربر"), Rights{});
  ScriptedMessages messages;
  EXPECT_FALSE(deleteProjectDeal(ctx(), transferLetter(), tid, projectName(), QStringLiteral("hub")));
  EXPECT_TRUE(messages.wasShown(sessiontext::changeDeleteRefused()));
  EXPECT_EQ(rows().size(), 2);
}

// A transfer posts to no book and no figure of a year reads it, so the year
// refuses none. After a switch made on a day at that day's time (as the
// new-year window makes it), a transfer whose window was opened before the
// switch (its entry moment in the closed year), one dated in the closed year,
// and one stored before the switch are saved and deleted as ever, and no
// book moves.
TEST_P(MaterialsTransferTest, TransfersAcrossTheTurnOfTheYearAreSavedAndDeleted) {
  static QString clockTime;
  clockTime = QStringLiteral("09:20:00");
  FiscalYearGuard::setClock([] { return QStringLiteral("1404/01/15"); }, [] { return clockTime; });
  const auto now = [] { return FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime(); };
  // Stored before the switch, dated in the last days of the closing year.
  MaterialsTransfer stored = transfer(otherId_, otherName());
  stored.tarikh = QStringLiteral("1403/12/10");
  stored.tarikhv = now();
  const qint64 storedKey = saveMaterialsTransfer(db(), stored);
  // A window opened before the switch, saved after it.
  clockTime = QStringLiteral("09:30:00");
  MaterialsTransfer opened = transfer(otherId_, otherName(), transferDecrease());
  opened.tarikh = QStringLiteral("1404/01/15");
  opened.tarikhv = now();
  clockTime = QStringLiteral("10:00:00");
  switchFiscalYear(db(), QStringLiteral("1404"), now());
  ASSERT_EQ(FiscalYearGuard::getCurrentYearStart(db()), QStringLiteral("1404/01/15-10:00:00"));
  clockTime = QStringLiteral("10:05:00");
  // A transfer of the closing year's last days, entered now.
  MaterialsTransfer earlier = transfer(otherId_, otherName());
  earlier.tarikh = QStringLiteral("1403/12/20");
  earlier.tarikhv = now();
  const auto books = books::snapshot(db());
  const qint64 journal = lastJournalKey();

  qint64 openedKey = 0, earlierKey = 0;
  ASSERT_NO_THROW(openedKey = saveMaterialsTransfer(db(), opened));
  ASSERT_NO_THROW(earlierKey = saveMaterialsTransfer(db(), earlier));
  const auto datesOf = [this](qint64 pair) {
    QStringList out;
    QSqlQuery q = db().query(QStringLiteral("SELECT tarikh, tarikhv FROM utrans WHERE pairid = ? ORDER BY TID"), {pair});
    while (q.next()) out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return out;
  };
  EXPECT_EQ(datesOf(openedKey), QStringList(2, QStringLiteral("1404/01/15 1404/01/15-09:30:00")));
  EXPECT_EQ(datesOf(earlierKey), QStringList(2, QStringLiteral("1403/12/20 1404/01/15-10:05:00")));
  EXPECT_EQ(rows().size(), 6);

  for (const qint64 key : {storedKey, openedKey, earlierKey}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(deleteFromHub(key));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM utrans WHERE pairid = ?"), {key}), 0);
  }
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(lastJournalKey(), journal);
  EXPECT_EQ(books::snapshot(db()), books);
}

INSTANTIATE_ENGINES(MaterialsTransferTest);

}  // namespace
