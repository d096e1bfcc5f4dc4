// Materials transfers on both engines: the pair of mirrored rows written in
// one transaction with their shared pair key, the delete of either row that
// takes exactly its pair, a transfer within one project that nets to 0 in
// its profit, and nothing posted to any book.

#include <gtest/gtest.h>

#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/materials_transfers.h"
#include "construction/project_hub.h"
#include "support/scripted_messages.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

class MaterialsTransferTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    otherId_ = db().insertReturningKey(QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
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
  db().exec(QStringLiteral("DELETE FROM utrans WHERE rid = -1"));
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
    db().exec(QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, "
                             "tarikhv, rid) VALUES (?, ?, ?, ?, 'آهن', ?, 'كیلو', 5, '1403/01/01', "
                             "'1403/01/01-08:00:00', 1)"),
              {projectId_, otherId_, otherName(), transferIncrease(), size});
    db().exec(QStringLiteral("INSERT INTO utrans (fPID, topid, toname, kind, mname, tsize, tvahed, tprice, tarikh, "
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
  db().exec(QStringLiteral("UPDATE utrans SET TID = ? WHERE pairid = ? AND rid = -1"), {second + 100, first});
  db().exec(QStringLiteral("UPDATE utrans SET TID = ? WHERE TID = ?"), {first + 1, second});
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

// A transfer dated in a year already closed is refused with the closed
// year's text, and neither row is written; one dated in the new year is saved.
TEST_P(MaterialsTransferTest, ATransferDatedInAClosedYearIsRefused) {
  db().exec(QStringLiteral("UPDATE NYYearInfo SET isActive = 0"));
  FiscalYearGuard::createYear(db(), QStringLiteral("1404"), QStringLiteral("1404/01/01-00:00:00"), QStringLiteral("1"));
  try {
    saveMaterialsTransfer(db(), transfer(otherId_, otherName()));
    ADD_FAILURE() << "a transfer of the closed year was saved";
  } catch (const ClosedYearRefusal& e) {
    EXPECT_EQ(e.text(), QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان ثبت وجود ندارد"));
  }
  EXPECT_TRUE(rows().isEmpty());
  MaterialsTransfer later = transfer(otherId_, otherName());
  later.tarikh = QStringLiteral("1404/01/05");
  later.tarikhv = QStringLiteral("1404/01/05-10:11:12");  // entered in the new year
  saveMaterialsTransfer(db(), later);
  EXPECT_EQ(rows().size(), 2);
}

INSTANTIATE_ENGINES(MaterialsTransferTest);

}  // namespace
