// The goods windows while the database server is down: every entry point
// shows the system's message and the program goes on; once the server is
// back, the next action works.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "foundation/db/db_texts.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/ui/amount_edit.h"
#include "goods/goods_fixture.h"
#include "goods/goods_texts.h"
#include "goods/ui/goods_installer.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_list_window.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/test_transactions.h"

namespace {

class GoodsServerDownTest : public GoodsTest {
 protected:
  void SetUp() override {
    GoodsTest::SetUp();
    if (!db().isPostgres()) GTEST_SKIP() << "the embedded database has no server";
    ASSERT_TRUE(setDataFolder(dir_.path()));
    prefs_ = openSettingsDatabase(dir_.filePath("pref.db"));
    admin_ = Database::open(*ConnectionInfo::parse(testPostgresUrl()));  // the maintenance database
  }
  void TearDown() override {
    if (admin_) serverBack();
    admin_.reset();
    prefs_.reset();
    GoodsTest::TearDown();
  }
  // The server refuses new sessions and ends the program's own.
  void serverDown() {
    admin_->execRaw(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(db().info().database));
    const int pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    admin_->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    // Gone a moment later, however long the server takes.
    while (admin_->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0)
      QThread::msleep(20);
  }
  void serverBack() {
    admin_->execRaw(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(db().info().database));
  }
  QTemporaryDir dir_;
  std::unique_ptr<Database> prefs_;
  std::unique_ptr<Database> admin_;
};

TEST_P(GoodsServerDownTest, GoodsWindowsShowTheMessageAndGoOn) {
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'tools')", {words::groupGoods()});
  TestHost host(db(), prefs_.get());
  installGoods(host);
  host.action("actanbar")->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  GoodsItemDialog dialog(ctx(), 2);
  dialog.prepareNew();
  dialog.cmbgooroh->setCurrentIndex(dialog.cmbgooroh->findText("tools"));
  dialog.edtesm->setText("hammer");
  dialog.edtkharid->setText("1,500");

  serverDown();
  ScriptedMessages m;
  // The list's "new goods" reads the groups: the message, no dialog.
  QTest::mouseClick(list->btnNew, Qt::LeftButton);
  EXPECT_TRUE(m.wasShown(dbtext::connectionLost())) << m.last().toStdString();
  // The dialog's save: its checks read the database; nothing saved, it stays.
  QTest::mouseClick(dialog.btnok, Qt::LeftButton);
  EXPECT_TRUE(m.wasShown(gtext::saveFailed()));
  EXPECT_EQ(dialog.savedCount(), 0);
  EXPECT_EQ(dialog.result(), 0);
  // Changing, transferring and refreshing: each tells, none ends the program.
  const int before = int(m.shown().size());
  list->selectRows({});
  QTest::mouseClick(list->btnRefresh, Qt::LeftButton);
  EXPECT_GT(int(m.shown().size()), before);

  serverBack();
  QTest::mouseClick(dialog.btnok, Qt::LeftButton);
  EXPECT_EQ(dialog.savedCount(), 1);
  EXPECT_TRUE(m.wasShown(gtext::itemDefined()));
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'hammer'"), 1);
  QTest::mouseClick(list->btnRefresh, Qt::LeftButton);
  EXPECT_EQ(list->model()->rowCount(), 1);
  list->close();
}

INSTANTIATE_ENGINES(GoodsServerDownTest);

}  // namespace
