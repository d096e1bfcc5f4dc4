// Construction deals changed and deleted from several computers on both
// engines, through the saves and the delete the windows call: a change or
// delete locks the stored deal and compares it with the deal as its window
// read it, so of two at once one goes through, the other is refused as
// changed by another user, and the person's balance, the ledger, the cash box
// and the deals still agree.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "books/cash_box.h"
#include "construction/building_units.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/land_deals.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/unit_invoices.h"
#include "foundation/db/changed_by_others.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

const QString kDealRaceCaption = QStringLiteral("deal");

// The answers of the windows' questions, on every computer of a race: Yes to
// each (once all `parties` are asking, so that each read the deal before any
// writes), the other texts kept; `meanwhile` runs once, while the next
// question is open, as another computer's work would.
class DealRaceMessages : public MessageHandler {
 public:
  explicit DealRaceMessages(int parties = 1) : parties_(parties) { previous_ = messageHandler(); setMessageHandler(this); }
  ~DealRaceMessages() override { setMessageHandler(previous_); }
  DealRaceMessages(const DealRaceMessages&) = delete;
  DealRaceMessages& operator=(const DealRaceMessages&) = delete;

  std::function<void()> meanwhile;

  int msgBox(const MsgBoxRequest& r) override { return answer(r.text, r.buttons); }
  int dlg(const DlgRequest& r) override { return answer(r.text, r.buttons); }
  QString input(const InputBoxRequest& r) override { return r.defaultText; }
  QStringList told() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return told_;
  }
  void clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    told_.clear();
    asking_ = 0;
  }

 private:
  int answer(const QString& text, int buttons) {
    if (!(buttons & MB_YES)) {
      const std::lock_guard<std::mutex> lock(mutex_);
      told_ << text;
      return MR_OK;
    }
    if (meanwhile) {
      const std::function<void()> work = std::move(meanwhile);
      meanwhile = nullptr;
      work();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ++asking_;
    arrived_.notify_all();
    // A computer that never asks is not waited for long.
    arrived_.wait_for(lock, std::chrono::seconds(5), [this] { return asking_ >= parties_; });
    return MR_YES;
  }

  int parties_;
  int asking_ = 0;
  QStringList told_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  MessageHandler* previous_ = nullptr;
};

class DealRaceTest : public ConstructionTest {
 protected:
  // A land sale of 400,000: 100,000 in cash, the rest on the person.
  qint64 landSale() {
    DealPayment pay;
    pay.naghd = 100'000;
    DealRaceMessages answers;
    const DealSaveResult saved =
        settleLandDeal(ctx(), saveOf(landDeal(words::invoiceSale(), 400'000), pay), ct::landSettlementCaption());
    EXPECT_EQ(saved.outcome, DealSaveOutcome::Saved) << answers.told().join('\n').toStdString();
    return saved.key;
  }
  // What the land deals left on the person and in the cash box, as the deals say.
  double dealsRemainder() { return scalar(QStringLiteral("SELECT coalesce(sum(mondeh),0) FROM uzamin")); }
  double dealsCash() { return scalar(QStringLiteral("SELECT coalesce(sum(naghd),0) FROM uzamin")); }
};

enum class Act { Change, Delete };

// Two computers on one land deal, each from the deal as both read it before
// either pressed: of a change and a change, a change and a delete, a delete and
// a delete, one goes through and the other is refused, over five deals each,
// and the person's balance, ledger and cash box agree with the deals left.
TEST_P(DealRaceTest, OfTwoComputersOnOneLandDealOneWinsAndTheBooksHold) {
  const double cashBefore = readCashBalance(db());
  const QString user = ctx().user;
  const ConnectionInfo info = fresh().info();
  struct Pair {
    const char* name;
    Act first, second;
  };
  for (const Pair& pair : {Pair{"change+change", Act::Change, Act::Change}, Pair{"change+delete", Act::Change, Act::Delete},
                           Pair{"delete+delete", Act::Delete, Act::Delete}}) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(pair.name) + " round " + std::to_string(round));
      const qint64 key = landSale();
      const LandDeal read = *readLandDeal(db(), key);
      // Both windows have read the deal and wait on their last question;
      // then both press Yes at once.
      DealRaceMessages answers(2);
      std::mutex guard;
      int done = 0;
      const QStringList errors = runOnConnections(info, 2, [&](Database& conn, int index) {
        const Act act = index == 0 ? pair.first : pair.second;
        const PostingContext other{conn, user, QString()};
        bool saved = false;
        if (act == Act::Change) {
          DealPayment pay;
          pay.naghd = index == 0 ? 250'000 : 30'000;
          saved = settleLandDeal(other, saveOf(read, pay, true), kDealRaceCaption).outcome == DealSaveOutcome::Saved;
        } else {
          saved = deleteProjectDeal(other, landDealLetter(), key, projectName(), kDealRaceCaption);
        }
        const std::lock_guard<std::mutex> lock(guard);
        if (saved) ++done;
      });
      EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
      // Read as one line: how many saved, and what the others were told.
      EXPECT_EQ(QStringLiteral("%1 saved; %2").arg(done).arg(answers.told().join(QStringLiteral(" | "))).toStdString(),
                QStringLiteral("1 saved; %1").arg(dbtext::rowChangedOrDeleted()).toStdString());
    }
  }
  books::expectBooksBalanced(db());
  EXPECT_DOUBLE_EQ(personBalance(), dealsRemainder());
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, dealsCash());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'i'")),
            count(QStringLiteral("SELECT count(*) FROM uzamin")));
}

// Every kind of deal: a second window's change from the deal as it was before
// the first window's change is refused, and so is a delete whose deal another
// window changed while its question was open; neither writes anything.
TEST_P(DealRaceTest, AChangeOrDeleteOfAStaleReadIsRefusedForEveryDealKind) {
  db().exec(planted, QStringLiteral("UPDATE uprj SET vaheds = 1 WHERE ProID = ?"), {projectId_});
  BuildingUnit unit;
  unit.pid = projectId_;
  unit.vname = unit.vmo = QStringLiteral("A-1");
  unit.vsize = 100;
  unit.vVahed = QStringLiteral("متر");
  std::optional<qint64> vid;
  {
    ScriptedMessages m;
    vid = saveUnit(ctx(), unit, QString()).vid;
  }
  ASSERT_TRUE(vid);

  // Per kind: the new deal's save as its window runs it, and a change written
  // from a read, as the window that read it saves it.
  struct Kind {
    const char* name;
    DealMember member;
    QChar letter;
    std::function<DealSaveResult()> save;
    // Reads the deal now and gives the change to save from that read later.
    std::function<std::function<DealSaveResult(double naghd)>(qint64 key)> read;
  };
  auto pay = [](double naghd) {
    DealPayment p;
    p.naghd = naghd;
    return p;
  };
  const QList<Kind> kinds{
      {"land", DealMember::Land, landDealLetter(),
       [&] {
         return settleLandDeal(ctx(), saveOf(landDeal(words::invoiceSale(), 1'000), pay(100)), kDealRaceCaption);
       },
       [&](qint64 key) {
         const LandDeal d = *readLandDeal(db(), key);
         return std::function<DealSaveResult(double)>([this, d, pay](double naghd) {
           return settleLandDeal(ctx(), saveOf(d, pay(naghd), true), kDealRaceCaption);
         });
       }},
      {"materials", DealMember::Materials, materialsDealLetter(),
       [&] {
         MaterialsDeal d = materialsPurchase();
         addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 10, 100, QStringLiteral("كیسه")});
         return settleMaterialsDeal(ctx(), MaterialsDealSave{d, pay(100), projectName(), false}, kDealRaceCaption);
       },
       [&](qint64 key) {
         const MaterialsDeal d = *readMaterialsDeal(db(), key);
         return std::function<DealSaveResult(double)>([this, d, pay](double naghd) {
           return settleMaterialsDeal(ctx(), MaterialsDealSave{d, pay(naghd), projectName(), true}, kDealRaceCaption);
         });
       }},
      {"expense", DealMember::Expense, expenseDealLetter(),
       [&] {
         return settleProjectExpense(
             ctx(), ProjectExpenseSave{lumpSumExpense(words::paid()), pay(100), projectName(), false}, kDealRaceCaption);
       },
       [&](qint64 key) {
         const ProjectExpense e = *readProjectExpense(db(), key);
         return std::function<DealSaveResult(double)>([this, e, pay](double naghd) {
           return settleProjectExpense(ctx(), ProjectExpenseSave{e, pay(naghd), projectName(), true}, kDealRaceCaption);
         });
       }},
      {"unit invoice", DealMember::Unit, unitInvoiceLetter(),
       [&] {
         UnitInvoiceDraft units(true);
         EXPECT_FALSE(units.pick(*readUnit(db(), *vid), 1'000, 0));
         return settleUnitInvoice(ctx(), UnitInvoiceSave{unitSale(), units, pay(100), projectName(), false},
                                  kDealRaceCaption);
       },
       [&](qint64 key) {
         const UnitInvoice i = *readUnitInvoice(db(), key);
         const UnitInvoiceDraft units = UnitInvoiceDraft::ofInvoice(db(), i);
         return std::function<DealSaveResult(double)>([this, i, units, pay](double naghd) {
           return settleUnitInvoice(ctx(), UnitInvoiceSave{i, units, pay(naghd), projectName(), true},
                                    kDealRaceCaption);
         });
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    DealRaceMessages answers;
    const DealSaveResult saved = kind.save();
    ASSERT_EQ(saved.outcome, DealSaveOutcome::Saved) << answers.told().join('\n').toStdString();
    const qint64 key = saved.key;
    const auto first = kind.read(key);
    const auto second = kind.read(key);
    ASSERT_EQ(first(300).outcome, DealSaveOutcome::Saved) << answers.told().join('\n').toStdString();
    const QVariantList afterFirst = *storedDealState(db(), kind.member, key);
    const double cash = readCashBalance(db());
    const double balance = personBalance();
    const qint64 journal = lastJournalKey();
    // The stale change.
    answers.clear();
    EXPECT_EQ(second(50).outcome, DealSaveOutcome::Failed) << "the stale change went through";
    EXPECT_EQ(answers.told(), QStringList{dbtext::rowChangedOrDeleted()});
    EXPECT_EQ(*storedDealState(db(), kind.member, key), afterFirst);
    EXPECT_DOUBLE_EQ(readCashBalance(db()), cash);
    EXPECT_DOUBLE_EQ(personBalance(), balance);
    EXPECT_EQ(lastJournalKey(), journal);

    // The delete whose deal another window changed while its question was open.
    const auto meanwhile = kind.read(key);
    QVariantList afterMeanwhile;
    double cashMeanwhile = 0, balanceMeanwhile = 0;
    qint64 journalMeanwhile = 0;
    answers.meanwhile = [&] {
      ASSERT_EQ(meanwhile(70).outcome, DealSaveOutcome::Saved);
      afterMeanwhile = *storedDealState(db(), kind.member, key);
      cashMeanwhile = readCashBalance(db());
      balanceMeanwhile = personBalance();
      journalMeanwhile = lastJournalKey();
    };
    answers.clear();
    EXPECT_FALSE(deleteProjectDeal(ctx(), kind.letter, key, projectName(), kDealRaceCaption))
        << "the stale delete went through";
    EXPECT_EQ(answers.told(), QStringList{dbtext::rowChangedOrDeleted()});
    EXPECT_EQ(*storedDealState(db(), kind.member, key), afterMeanwhile);
    EXPECT_DOUBLE_EQ(readCashBalance(db()), cashMeanwhile);
    EXPECT_DOUBLE_EQ(personBalance(), balanceMeanwhile);
    EXPECT_EQ(lastJournalKey(), journalMeanwhile);

    // A deal gone meanwhile is refused as such, before any archive test.
    answers.clear();
    EXPECT_TRUE(deleteProjectDeal(ctx(), kind.letter, key, projectName(), kDealRaceCaption));
    EXPECT_FALSE(deleteProjectDeal(ctx(), kind.letter, key, projectName(), kDealRaceCaption));
    EXPECT_EQ(answers.told(), QStringList{dbtext::rowChangedOrDeleted()});
  }
  books::expectBooksBalanced(db());
}

}  // namespace

INSTANTIATE_ENGINES(DealRaceTest);
