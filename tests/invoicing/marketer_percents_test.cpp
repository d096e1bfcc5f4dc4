// The commission percents on both engines: one row per key whatever is
// written twice or at once, the questions and refusals before a write, the
// delete of every row, a goods group's percent, the right "b8", and the
// invoice's commission reading what was written.

#include <gtest/gtest.h>

#include <atomic>

#include "books/session_texts.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/db_texts.h"
#include "foundation/settings/settings_pref_mng.h"
#include "invoicing/marketer.h"
#include "invoicing/marketer_percents.h"
#include "invoicing/marketer_texts.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

const QString kPercentsCaption = QStringLiteral("percents");
constexpr qint64 kSeller = 31;
constexpr qint64 kOtherSeller = 32;

class MarketerPercentsTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(kSeller, QStringLiteral("فروشنده یک"));
    books().addPerson(kOtherSeller, QStringLiteral("فروشنده دو"));
    for (const char* name : {"پیچ", "مهره", "واشر"}) tools_ << books().addArticle(ArticleSpec{QString::fromUtf8(name)});
    ArticleSpec tea{QStringLiteral("چای")};
    tea.group = QStringLiteral("خوراکی");
    tea_ = books().addArticle(tea);
  }
  int rows(const QString& where = QStringLiteral("1=1")) {
    return books().count(QStringLiteral("SELECT count(*) FROM M_Marketer_Percent WHERE ") + where);
  }
  double percentOf(const QString& where) {
    return books().number(QStringLiteral("SELECT percent FROM M_Marketer_Percent WHERE ") + where);
  }
  bool set(int kind, qint64 marketer, qint64 article, double percent) {
    return setMarketerPercent(db(), PercentKey{kind, marketer, article}, percent, kPercentsCaption);
  }
  QList<qint64> tools_;
  qint64 tea_ = 0;
};

// Each kind's key written twice keeps one row with the second percent, and
// the keys of the kinds stay apart.
TEST_P(MarketerPercentsTest, AKeyWrittenTwiceKeepsOneRowWithTheSecondPercent) {
  ScriptedMessages msgs;
  struct Case {
    int kind;
    qint64 marketer;
    qint64 article;
    QString where;
  };
  const QString goods = QString::number(tools_[0]);
  const Case cases[] = {
      {2, -1, -1, QStringLiteral("articleId IS NULL AND marketerId IS NULL")},
      {3, kSeller, -1, QStringLiteral("articleId IS NULL AND marketerId = 31")},
      {4, -1, tools_[0], QStringLiteral("marketerId IS NULL AND articleId = ") + goods},
      {5, kSeller, tools_[0], QStringLiteral("marketerId = 31 AND articleId = ") + goods},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(set(c.kind, c.marketer, c.article, 5)) << msgs.last().toStdString();
    ASSERT_TRUE(set(c.kind, c.marketer, c.article, 7.5));
    EXPECT_EQ(rows(c.where), 1);
    EXPECT_DOUBLE_EQ(percentOf(c.where), 7.5);
  }
  EXPECT_EQ(rows(), 4);
  // Kind 2 takes neither chosen key, whatever the boxes held.
  ASSERT_TRUE(set(2, kSeller, tools_[1], 9));
  EXPECT_EQ(rows(), 4);
  EXPECT_DOUBLE_EQ(percentOf(cases[0].where), 9);
  // The grid of each kind shows its own rows only.
  EXPECT_EQ(marketerPercentRows(db(), 2).size(), 1);
  const QList<MarketerPercentRow> sellers = marketerPercentRows(db(), 5);
  ASSERT_EQ(sellers.size(), 1);
  EXPECT_EQ(sellers[0].personName, QStringLiteral("فروشنده یک"));
  EXPECT_EQ(sellers[0].goodsName, QStringLiteral("پیچ"));
  EXPECT_EQ(sellers[0].articleId, tools_[0]);
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join(" | ").toStdString();
}

// The database itself keeps a key single: an empty goods or marketer counts
// as one value, also when several computers write the default at once.
TEST_P(MarketerPercentsTest, SeveralComputersWritingTheDefaultAtOnceLeaveOneRow) {
  const RacedChange raced = raceOnConnections(books().fresh().info(), 4, [](Database& other, BooksTransaction&) {
    storeMarketerPercent(other, -1, -1, 4);
    return std::optional<QString>();
  });
  EXPECT_EQ(raced.done, 4) << raced.refusals.join(" | ").toStdString() << raced.errors.join(" | ").toStdString();
  EXPECT_EQ(rows(), 1);
  for (const QString& insert : {QStringLiteral("INSERT INTO M_Marketer_Percent (percent) VALUES (1)"),
                                QStringLiteral("INSERT INTO M_Marketer_Percent (articleId, percent) VALUES (5, 1)")}) {
    if (insert.contains(QLatin1String("articleId"))) db().exec(planted, insert);
    EXPECT_THROW(db().exec(planted, insert), DbError) << insert.toStdString();
  }
}

// A percent of 0 or less, or of 90 or more, is asked about; No writes nothing.
TEST_P(MarketerPercentsTest, ADoubtfulPercentAsksAndNoWritesNothing) {
  struct Case {
    double percent;
    bool asked;
    int answer;
    int rowsAfter;
  };
  const Case cases[] = {{95, true, MR_NO, 0}, {0, true, MR_NO, 0},   {-3, true, MR_NO, 0},
                        {90, true, MR_NO, 0}, {95, true, MR_YES, 1}, {89.5, false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    db().exec(planted, QStringLiteral("DELETE FROM M_Marketer_Percent WHERE aKey > 0"));
    ScriptedMessages msgs;
    if (c.asked) msgs.expect(mktext::percentDoubtful(), c.answer);
    EXPECT_EQ(set(3, kSeller, -1, c.percent), c.rowsAfter == 1);
    EXPECT_EQ(rows(), c.rowsAfter);
    EXPECT_EQ(msgs.wasShown(mktext::percentDoubtful()), c.asked);
  }
  // A percent typed into the grid is asked about alike.
  MarketerPercentRow row = marketerPercentRows(db(), 3).at(0);
  ScriptedMessages msgs;
  msgs.expect(mktext::percentDoubtful(), MR_NO);
  EXPECT_FALSE(changeMarketerPercent(db(), row, 120, kPercentsCaption));
  EXPECT_TRUE(changeMarketerPercent(db(), row, 12, kPercentsCaption));
  EXPECT_DOUBLE_EQ(percentOf(QStringLiteral("1=1")), 12);
  // The grid's row now holds what it wrote: it changes again.
  EXPECT_DOUBLE_EQ(row.percent, 12);
  EXPECT_TRUE(changeMarketerPercent(db(), row, 14, kPercentsCaption));
  EXPECT_DOUBLE_EQ(percentOf(QStringLiteral("1=1")), 14);
  db().exec(planted, QStringLiteral("DELETE FROM M_Marketer_Percent WHERE aKey = ?"), {row.key});
  EXPECT_THROW(changeMarketerPercent(db(), row, 13, kPercentsCaption), ChangedByOthers);
}

// Two computers change one percent from grids read alike: the first is
// written, the second refused as changed by another user (its own text,
// nothing written), whether they press one after the other or at once.
TEST_P(MarketerPercentsTest, TwoChangesOfOnePercentFromOneReadWriteOnlyTheFirst) {
  storeMarketerPercent(db(), -1, kSeller, 5);
  MarketerPercentRow one = marketerPercentRows(db(), 3).at(0);
  MarketerPercentRow other = marketerPercentRows(db(), 3).at(0);
  ScriptedMessages msgs;
  ASSERT_TRUE(changeMarketerPercent(db(), one, 6, kPercentsCaption));
  try {
    changeMarketerPercent(db(), other, 7, kPercentsCaption);
    ADD_FAILURE() << "a change from a stale read was written";
  } catch (const ChangedByOthers& e) {
    EXPECT_EQ(e.text(), dbtext::rowChangedOrDeleted());
  }
  EXPECT_DOUBLE_EQ(percentOf(QStringLiteral("1=1")), 6);

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const MarketerPercentRow read = marketerPercentRows(db(), 3).at(0);
    std::atomic<int> percent{10 + round * 2};
    const RacedChange raced = raceOnConnections(books().fresh().info(), 2, [&](Database& conn, BooksTransaction&) {
      writeMarketerPercentChange(conn, read, percent++);
      return std::optional<QString>();
    });
    EXPECT_TRUE(raced.errors.isEmpty()) << raced.errors.join(" | ").toStdString();
    EXPECT_EQ(raced.done, 1);
    EXPECT_EQ(raced.refusals, QStringList{dbtext::rowChangedOrDeleted()});
  }
  EXPECT_EQ(rows(), 1);
}

// The marketer and the goods a kind keys by must be chosen: the system's
// error, and nothing written.
TEST_P(MarketerPercentsTest, AKeyWithoutItsMarketerOrGoodsIsRefused) {
  struct Case {
    int kind;
    qint64 marketer;
    qint64 article;
    QString error;
  };
  const Case cases[] = {{3, -1, tools_[0], mktext::chooseMarketer()},
                        {4, kSeller, -1, mktext::chooseGoods()},
                        {5, kSeller, -1, mktext::chooseGoods()},
                        {5, -1, tools_[0], mktext::chooseMarketer()},
                        {1, kSeller, tools_[0], mktext::chooseKind()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ScriptedMessages msgs;
    EXPECT_FALSE(set(c.kind, c.marketer, c.article, 95));
    EXPECT_EQ(msgs.last(), c.error);
    EXPECT_FALSE(msgs.wasShown(mktext::percentDoubtful()));
  }
  EXPECT_EQ(rows(), 0);
}

// "حذف تمامي رديف ها" while kind 3 is shown removes the rows of every kind
// after two Yes answers; an empty grid, or one No, removes nothing.
TEST_P(MarketerPercentsTest, DeleteAllWhileOneKindIsShownRemovesEveryKind) {
  ScriptedMessages msgs;
  storeMarketerPercent(db(), -1, -1, 2);
  storeMarketerPercent(db(), -1, kSeller, 3);
  storeMarketerPercent(db(), tools_[0], -1, 4);
  storeMarketerPercent(db(), tools_[0], kSeller, 5);
  const int shown = static_cast<int>(marketerPercentRows(db(), 3).size());
  ASSERT_EQ(shown, 1);
  struct Case {
    int first;
    int second;
    int shownRows;
    int left;
  };
  for (const Case& c : {Case{MR_NO, 0, shown, 4}, Case{MR_YES, MR_NO, shown, 4}, Case{MR_YES, MR_YES, 0, 4},
                        Case{MR_YES, MR_YES, shown, 0}}) {
    msgs.expect(mktext::deleteAllQuestion(), c.first);
    if (c.second) msgs.expect(mktext::deleteAllAgain(), c.second);
    EXPECT_EQ(deleteAllMarketerPercents(db(), c.shownRows, kPercentsCaption), c.left == 0);
    EXPECT_EQ(rows(), c.left);
  }
  // One row: asked, then only that row.
  storeMarketerPercent(db(), -1, -1, 2);
  storeMarketerPercent(db(), -1, kSeller, 3);
  const qint64 key = marketerPercentRows(db(), 3).at(0).key;
  msgs.expect(mktext::deleteRowQuestion(), MR_NO);
  EXPECT_FALSE(deleteMarketerPercent(db(), key, kPercentsCaption));
  msgs.expect(mktext::deleteRowQuestion(), MR_YES);
  EXPECT_TRUE(deleteMarketerPercent(db(), key, kPercentsCaption));
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(rows(QStringLiteral("marketerId IS NULL")), 1);
}

// A goods group's percent writes one row per goods item of the group, for
// every marketer or for one; a second run edits them; the invoice's
// commission then finds the percents.
TEST_P(MarketerPercentsTest, GroupPercentWritesOneRowPerGoodsOfTheGroup) {
  ScriptedMessages msgs;
  const QString group = QStringLiteral("لوازم");
  ASSERT_EQ(setGroupPercent(db(), group, false, -1, 6, kPercentsCaption), 3);
  EXPECT_EQ(rows(QStringLiteral("marketerId IS NULL AND articleId IS NOT NULL")), 3);
  ASSERT_EQ(setGroupPercent(db(), group, true, kSeller, 8, kPercentsCaption), 3);
  ASSERT_EQ(setGroupPercent(db(), group, true, kSeller, 9, kPercentsCaption), 3);
  EXPECT_EQ(rows(QStringLiteral("marketerId = 31")), 3);
  EXPECT_EQ(rows(), 6);
  EXPECT_EQ(rows(QStringLiteral("articleId = ") + QString::number(tea_)), 0);
  for (qint64 article : tools_) {
    EXPECT_EQ(rows(QStringLiteral("articleId = ") + QString::number(article)), 2);
    // The invoice's commission by goods (kind 4) and by goods and marketer (5).
    EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{kSeller, QString(), 4, 0}, article, 1000, 0).amount, 60);
    EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{kSeller, QString(), 5, 0}, article, 1000, 0).amount, 90);
  }
  // The other marketer has no percent of his own: the goods' one only with
  // the fallback switch.
  EXPECT_THROW(rowWage(db(), MarketerChoice{kOtherSeller, QString(), 5, 0}, tools_[0], 1000, 0), AppError);
  setUseMarketerDefaultPercent(db(), true);
  EXPECT_TRUE(useMarketerDefaultPercent(db()));
  EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{kOtherSeller, QString(), 5, 0}, tools_[0], 1000, 0).percent, 6);
  // The default and the marketer's own percent (kinds 2 and 3).
  ASSERT_TRUE(set(2, -1, -1, 2));
  ASSERT_TRUE(set(3, kOtherSeller, -1, 4));
  EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{kSeller, QString(), 2, 0}, tea_, 1000, 0).amount, 20);
  EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{kOtherSeller, QString(), 3, 0}, tea_, 1000, 0).amount, 40);
  EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{kSeller, QString(), 3, 0}, tea_, 1000, 0).amount, 20);

  // Missing choices and a doubtful percent.
  struct Case {
    QString group;
    bool forOne;
    qint64 marketer;
    double percent;
    QString shown;
    int answer;
  };
  const Case refused[] = {{QString(), false, -1, 5, mktext::chooseGoodsGroup(), 0},
                          {group, true, -1, 5, mktext::chooseMarketerName(), 0},
                          {QString(), true, -1, 5, mktext::chooseMarketerName(), 0},
                          {group, false, -1, 90, mktext::groupPercentDoubtful(QStringLiteral("90")), MR_NO}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.shown.toStdString());
    msgs.clear();
    if (c.answer) msgs.expect(c.shown, c.answer);
    EXPECT_FALSE(setGroupPercent(db(), c.group, c.forOne, c.marketer, c.percent, kPercentsCaption).has_value());
    EXPECT_EQ(msgs.last(), c.shown);
  }
  EXPECT_DOUBLE_EQ(percentOf(QStringLiteral("marketerId IS NULL AND articleId = ") + QString::number(tools_[0])), 6);
}

// Without the right "b8" nothing is written, whatever window or tool calls.
TEST_P(MarketerPercentsTest, TheServicesCheckTheRight) {
  storeMarketerPercent(db(), -1, -1, 2);
  Rights rights = fullRights();
  rights[QStringLiteral("b8")] = false;
  Session::instance().logIn(QStringLiteral("clerk"), rights);
  ScriptedMessages msgs;
  MarketerPercentRow row = marketerPercentRows(db(), 2).at(0);
  const qint64 key = row.key;
  const std::function<void()> calls[] = {
      [&] { set(2, -1, -1, 3); },
      [&] { changeMarketerPercent(db(), row, 3, kPercentsCaption); },
      [&] { setGroupPercent(db(), QStringLiteral("لوازم"), false, -1, 3, kPercentsCaption); },
      [&] { deleteMarketerPercent(db(), key, kPercentsCaption); },
      [&] { deleteAllMarketerPercents(db(), 1, kPercentsCaption); },
      [&] { setUseMarketerDefaultPercent(db(), true); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "not refused";
    } catch (const AppError& e) {
      EXPECT_EQ(e.text(), sessiontext::settingsRefused());
    }
  }
  EXPECT_TRUE(msgs.shown().isEmpty());
  EXPECT_EQ(rows(), 1);
  EXPECT_DOUBLE_EQ(percentOf(QStringLiteral("1=1")), 2);
  EXPECT_FALSE(PrefMngStore(db()).readBoolean(QStringLiteral("CUseMarketerDefVal"), false));
}

INSTANTIATE_ENGINES(MarketerPercentsTest);

}  // namespace
