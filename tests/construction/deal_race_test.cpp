// Construction deals changed and deleted from several computers on both
// engines: a change or delete locks the stored deal and compares it with the
// deal as its window read it, so of two at once one goes through, the other
// is refused as changed by another user, and the person's balance, the
// ledger, the cash box and the deals still agree.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "books/cash_box.h"
#include "construction/building_units.h"
#include "construction/construction_fixture.h"
#include "construction/deal_reversal.h"
#include "construction/land_deals.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/unit_invoices.h"
#include "foundation/db/changed_by_others.h"
#include "support/scripted_messages.h"

namespace {

using namespace construction_test;

class DealRaceTest : public ConstructionTest {
 protected:
  // A land sale of 400,000: 100,000 in cash, the rest on the person.
  qint64 landSale() {
    DealPayment pay;
    pay.naghd = 100'000;
    Transaction tx(db());
    const qint64 key = writeLandDeal(ctx(), saveOf(landDeal(words::invoiceSale(), 400'000), pay));
    tx.commit();
    return key;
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
      std::atomic<int> ready{0};
      std::mutex guard;
      int done = 0;
      QStringList refusals;
      const QStringList errors = runOnConnections(info, 2, [&](Database& conn, int index) {
        const Act act = index == 0 ? pair.first : pair.second;
        const PostingContext other{conn, user, QString()};
        std::optional<QString> refused;
        // Both press at the same moment (a connection that never comes is not waited for long).
        ++ready;
        for (int i = 0; i < 1000 && ready.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        try {
          Transaction tx(conn);
          if (act == Act::Change) {
            DealPayment pay;
            pay.naghd = index == 0 ? 250'000 : 30'000;
            writeLandDeal(other, saveOf(read, pay, true));
          } else {
            reverseDealOf(other, DealMember::Land, projectName(), key, true, read.asStored);
          }
          tx.commit();
        } catch (const std::exception& e) {
          refused = isChangedByOthers(e) ? changedByOthersText(e) : QStringLiteral("error: ") + exceptionText(e);
        }
        const std::lock_guard<std::mutex> lock(guard);
        if (refused)
          refusals << *refused;
        else
          ++done;
      });
      EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
      // Read as one line: how many saved, and what the others were told.
      EXPECT_EQ(QStringLiteral("%1 saved; %2").arg(done).arg(refusals.join(QStringLiteral(" | "))).toStdString(),
                QStringLiteral("1 saved; %1").arg(dbtext::rowChangedOrDeleted()).toStdString());
    }
  }
  books::expectBooksBalanced(db());
  EXPECT_DOUBLE_EQ(personBalance(), dealsRemainder());
  EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, dealsCash());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas WHERE kind = 'i'")),
            count(QStringLiteral("SELECT count(*) FROM uzamin")));
}

// Every kind of deal: a second window's change or delete from the deal as it
// was before the first window's change is refused, and writes nothing.
TEST_P(DealRaceTest, AChangeOrDeleteOfAStaleReadIsRefusedForEveryDealKind) {
  db().exec(QStringLiteral("UPDATE uprj SET vaheds = 1 WHERE ProID = ?"), {projectId_});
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

  // Per kind: the new deal's save, and a change written from a read.
  struct Kind {
    const char* name;
    DealMember member;
    std::function<qint64()> save;
    // Reads the deal now and gives the change to write from that read later.
    std::function<std::function<void(double naghd)>(qint64 key)> read;
  };
  auto pay = [](double naghd) {
    DealPayment p;
    p.naghd = naghd;
    return p;
  };
  const QList<Kind> kinds{
      {"land", DealMember::Land,
       [&] { return writeLandDeal(ctx(), saveOf(landDeal(words::invoiceSale(), 1'000), pay(100))); },
       [&](qint64 key) {
         const LandDeal d = *readLandDeal(db(), key);
         return std::function<void(double)>([this, d, pay](double naghd) { writeLandDeal(ctx(), saveOf(d, pay(naghd), true)); });
       }},
      {"materials", DealMember::Materials,
       [&] {
         MaterialsDeal d = materialsPurchase();
         addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 10, 100, QStringLiteral("كیسه")});
         return writeMaterialsDeal(ctx(), MaterialsDealSave{d, pay(100), projectName(), false});
       },
       [&](qint64 key) {
         const MaterialsDeal d = *readMaterialsDeal(db(), key);
         return std::function<void(double)>([this, d, pay](double naghd) {
           writeMaterialsDeal(ctx(), MaterialsDealSave{d, pay(naghd), projectName(), true});
         });
       }},
      {"expense", DealMember::Expense,
       [&] {
         return writeProjectExpense(ctx(), ProjectExpenseSave{lumpSumExpense(words::paid()), pay(100), projectName(),
                                                             false});
       },
       [&](qint64 key) {
         const ProjectExpense e = *readProjectExpense(db(), key);
         return std::function<void(double)>([this, e, pay](double naghd) {
           writeProjectExpense(ctx(), ProjectExpenseSave{e, pay(naghd), projectName(), true});
         });
       }},
      {"unit invoice", DealMember::Unit,
       [&] {
         UnitInvoiceDraft units(true);
         EXPECT_FALSE(units.pick(*readUnit(db(), *vid), 1'000, 0));
         return writeUnitInvoice(ctx(), UnitInvoiceSave{unitSale(), units, pay(100), projectName(), false});
       },
       [&](qint64 key) {
         const UnitInvoice i = *readUnitInvoice(db(), key);
         const UnitInvoiceDraft units = UnitInvoiceDraft::ofInvoice(db(), i);
         return std::function<void(double)>([this, i, units, pay](double naghd) {
           writeUnitInvoice(ctx(), UnitInvoiceSave{i, units, pay(naghd), projectName(), true});
         });
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    qint64 key = 0;
    {
      Transaction tx(db());
      key = kind.save();
      tx.commit();
    }
    const auto first = kind.read(key);
    const auto second = kind.read(key);
    const QVariantList secondRead = *storedDealState(db(), kind.member, key);
    {
      Transaction tx(db());
      first(300);
      tx.commit();
    }
    const QVariantList afterFirst = *storedDealState(db(), kind.member, key);
    const double cash = readCashBalance(db());
    const double balance = personBalance();
    const qint64 journal = lastJournalKey();
    auto refused = [&](const std::function<void()>& write) {
      Transaction tx(db());
      try {
        write();
      } catch (const ChangedByOthers& e) {
        EXPECT_EQ(e.text(), dbtext::rowChangedOrDeleted());
        return true;
      }
      return false;
    };
    EXPECT_TRUE(refused([&] { second(50); })) << "the stale change went through";
    EXPECT_TRUE(refused([&] { reverseDealOf(ctx(), kind.member, projectName(), key, true, secondRead); }))
        << "the stale delete went through";
    EXPECT_EQ(*storedDealState(db(), kind.member, key), afterFirst);
    EXPECT_DOUBLE_EQ(readCashBalance(db()), cash);
    EXPECT_DOUBLE_EQ(personBalance(), balance);
    EXPECT_EQ(lastJournalKey(), journal);
    // A deal gone meanwhile is refused as such, before any archive test.
    {
      Transaction tx(db());
      reverseDealOf(ctx(), kind.member, projectName(), key, true, afterFirst);
      tx.commit();
    }
    EXPECT_TRUE(refused([&] { reverseDealOf(ctx(), kind.member, projectName(), key, true); }));
  }
  books::expectBooksBalanced(db());
}

}  // namespace

INSTANTIATE_ENGINES(DealRaceTest);
