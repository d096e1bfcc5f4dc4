// The upgrade merges the rows an older program stored twice before a new
// unique index is made, each kind of them at once: the work grows with the
// rows, not with the rows times the repeated keys. On SQLite the work is
// counted as the virtual machine's steps of every statement the upgrade
// runs; on both engines each key ends single.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSqlDriver>
#include <functional>

#include "books/schema/schema_upgrade.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// The steps of SQLite's virtual machine, summed over the statements a
// connection finishes while the counter lives.
class VmStepCounter {
 public:
  explicit VmStepCounter(Database& db) : handle_(*static_cast<sqlite3* const*>(db.sql().driver()->handle().data())) {
    sqlite3_trace_v2(handle_, SQLITE_TRACE_PROFILE, &VmStepCounter::finished, this);
  }
  ~VmStepCounter() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
  qint64 steps() const { return steps_; }

 private:
  static int finished(unsigned, void* self, void* statement, void*) {
    static_cast<VmStepCounter*>(self)->steps_ +=
        sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
  }
  sqlite3* handle_;
  qint64 steps_ = 0;
};

// One kind of rows stored twice: the index that keeps them single, how `n`
// keys are stored twice each, and the rows of the kind after the upgrade.
struct RepeatedRowsCase {
  const char* name;
  const char* index;
  std::function<void(Database& db, int n)> storeTwice;
  const char* countSql;
  bool oneLeft = false;  // every row merges into one; else one row a key
};

// n rows of `sql` each inserted twice, in one statement.
void insertPairs(Database& db, int n, const QString& select, const QVariantList& values = {}) {
  db.exec(planted, QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1), "
                         "twice(j) AS (SELECT 1 UNION ALL SELECT 2) %2")
              .arg(QString::number(n), select),
          values);
}

const QList<RepeatedRowsCase>& repeatedRowsCases() {
  static const QList<RepeatedRowsCase> cases = {
      {"customer names", "ix_AAshkhas_esm",
       [](Database& db, int n) {
         insertPairs(db, n, QStringLiteral("INSERT INTO AAshkhas (esm) SELECT 'name ' || i FROM k, twice"));
       },
       "SELECT count(*) FROM AAshkhas"},
      {"price list", "ix_ANovAn_key",
       [](Database& db, int n) {
         insertPairs(db, n,
                     QStringLiteral("INSERT INTO ANovAn (kalaid, nov, andazeh, ghymat, ghk) "
                                    "SELECT i, 'color', '10*15', 10 * i + j, j FROM k, twice"));
       },
       "SELECT count(*) FROM ANovAn"},
      {"partners of a project", "ix_ushoraka_prjid_shid",
       [](Database& db, int n) {
         insertPairs(db, n, QStringLiteral("INSERT INTO ushoraka (prjid, shid, darsad) SELECT i, 7, 10 FROM k, twice"));
       },
       "SELECT count(*) FROM ushoraka"},
      {"row-discount months", "ix_hazineh_row_discount_month",
       [](Database& db, int n) {
         insertPairs(
             db, n,
             QStringLiteral("INSERT INTO hazineh (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) "
                            "SELECT -(2 * i + j), ?, 0, 0, 5, 'month ' || i, 'x', 0, 'p' FROM k, twice"),
             {words::expenseRowDiscount()});
       },
       "SELECT count(*) FROM hazineh"},
      {"opening-stock invoices", "ix_faktor01_opening_stock",
       [](Database& db, int n) {
         insertPairs(
             db, n,
             QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd) "
                            "SELECT 2 * i + j, 'x', 1, ?, '1402/01/01-10:00:00', 1, 1 FROM k, twice"),
             {words::personOpeningStock()});
       },
       "SELECT count(*) FROM faktor01", true},
  };
  return cases;
}

class UpgradeMergeTest : public EngineTest {
 protected:
  // Upgrades a new database whose `c` rows of n keys are each stored twice;
  // the work it took on SQLite (0 on the server).
  qint64 upgradeWithRepeated(const RepeatedRowsCase& c, int n) {
    FreshDatabase fresh(GetParam());
    Database& d = fresh.db();
    d.execRaw(QStringLiteral("DROP INDEX ") + QString::fromLatin1(c.index));
    c.storeTwice(d, n);
    qint64 steps = 0;
    {
      std::unique_ptr<VmStepCounter> counter;
      if (d.isSQLite()) counter = std::make_unique<VmStepCounter>(d);
      const SchemaUpgradeResult r = upgradeSchema(d);
      EXPECT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.error.toStdString();
      if (counter) steps = counter->steps();
    }
    EXPECT_EQ(d.scalar(QString::fromLatin1(c.countSql)).toInt(), c.oneLeft ? 1 : n);
    return steps;
  }
};

TEST_P(UpgradeMergeTest, RowsStoredTwiceAreMergedInWorkThatGrowsWithTheRows) {
  for (const RepeatedRowsCase& c : repeatedRowsCases()) {
    SCOPED_TRACE(c.name);
    const qint64 few = upgradeWithRepeated(c, 250);
    if (GetParam() != Engine::SQLite) continue;
    const qint64 many = upgradeWithRepeated(c, 1000);
    // Four times the rows: about four times the work (a sort adds a little),
    // where merging key by key, each with a scan of the table, takes sixteen.
    EXPECT_LT(many, 6 * few) << few << " steps for 250 keys, " << many << " for 1000";
  }
}

INSTANTIATE_ENGINES(UpgradeMergeTest);

}  // namespace
