#include <gtest/gtest.h>

#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "support/test_db.h"

class DatabaseTest : public EngineTest {};

TEST_P(DatabaseTest, TransactionRollsBackWhenNotCommitted) {
  {
    Transaction tx(db());
    db().exec(QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"), {QStringLiteral("k1"), QStringLiteral("v")});
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey=?"), {QStringLiteral("k1")}).toInt(), 0);
  {
    Transaction tx(db());
    db().exec(QStringLiteral("INSERT INTO Pref_Mng (akey,aValue) VALUES (?,?)"), {QStringLiteral("k1"), QStringLiteral("v")});
    tx.commit();
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Pref_Mng WHERE akey=?"), {QStringLiteral("k1")}).toInt(), 1);
}

INSTANTIATE_ENGINES(DatabaseTest);
