// The shared data module: the restaurant connection.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/maintenance_texts.h"
#include "shell/shared_data.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

TEST(RestaurantConnection, IsReadOnlyAndOnlyInRestaurantMode) {
  FreshDatabase main(Engine::SQLite);
  QTemporaryDir folder;
  const QString other = folder.filePath("restaurant.db");
  {
    auto r = Database::open(ConnectionInfo::sqliteFile(other));
    r->execRaw("CREATE TABLE sales (x INTEGER)");
    r->execRaw(planted, "INSERT INTO sales VALUES (3)");
  }
  QFile f(QDir(folder.path()).filePath("DataBase2.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(other.toUtf8() + "\n");
  f.close();

  ScriptedMessages messages;
  SharedData off(main.db(), folder.path(), false);
  EXPECT_EQ(off.RAdc(), nullptr);
  SharedData on(main.db(), folder.path(), true);
  ASSERT_NE(on.RAdc(), nullptr);
  EXPECT_EQ(on.RAdc()->scalar("SELECT x FROM sales").toInt(), 3);
  EXPECT_THROW(on.RAdc()->exec(planted, "INSERT INTO sales VALUES (4)"), DbError);
  EXPECT_TRUE(messages.shown().isEmpty());

  // A missing file: one message, and the program goes on without it.
  QFile::remove(f.fileName());
  SharedData missing(main.db(), folder.path(), true);
  EXPECT_EQ(missing.RAdc(), nullptr);
  EXPECT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.last().startsWith(mtext::restaurantConnectError()));
  // A file naming a database that is not there opens nothing and makes nothing.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(folder.filePath("none.db").toUtf8());
  f.close();
  SharedData none(main.db(), folder.path(), true);
  EXPECT_EQ(none.RAdc(), nullptr);
  EXPECT_FALSE(QFile::exists(folder.filePath("none.db")));
}

}  // namespace
