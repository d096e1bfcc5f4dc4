// The consumer prices window and the customers' price check, offscreen, typed
// into through the focused control as a keyboard does.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "books/menu_texts.h"
#include "foundation/list_routines.h"
#include "foundation/settings/data_folder.h"
#include "goods/consumer_prices.h"
#include "goods/goods_fixture.h"
#include "goods/price_texts.h"
#include "goods/ui/consumer_price_window.h"
#include "goods/ui/goods_installer.h"
#include "goods/ui/price_check_window.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Runs the price windows on a real database and steers them with synthetic keys, clicks and one
// mouse move, then reads back labels, table rows and stored prices. The fixture gives every test a
// temporary data folder and switches automatic list refresh on, so a test that wants it off says
// so before building its window. ScriptedMessages answers the price prompt, and its answer has to
// be queued before the key or click that opens the prompt.
class PricesWindowsTest : public GoodsTest {
 protected:
  void SetUp() override {
    GoodsTest::SetUp();
    // A failed ASSERT here keeps the test body from running, so no test goes on without its
    // temporary folder.
    ASSERT_TRUE(setDataFolder(dir.path()));
    setAutoRefreshLists(true);
  }
  // Lives as long as the fixture; its destructor removes the folder after the test.
  QTemporaryDir dir;
};

}  // namespace

TEST_P(PricesWindowsTest, TypedCodeFindsTheRowAndEnterSetsItsPrice) {
  addGoods(QStringLiteral("چای"), QStringLiteral("1"), 5, 100, 150);
  const qint64 sugar = addGoods(QStringLiteral("قند"), QStringLiteral("1"), 5, 100, 150);
  ConsumerPriceWindow window(db());
  QWidget* box = showActive(&window);
  ASSERT_EQ(box, window.edtSearch);
  // Both goods are listed before typing, so the single row further down is the work of the search.
  EXPECT_EQ(window.gConsumerPrice->model()->rowCount(), 2);
  // Persian digits show as Latin ones and find the code.
  typeText(box, QString::number(sugar).replace(QLatin1Char('2'), QChar(0x06F2)));
  // A code of 2, for example, is typed as U+06F2 and has to read back as a plain 2.
  EXPECT_EQ(window.edtSearch->text(), QString::number(sugar));
  ASSERT_EQ(window.gConsumerPrice->model()->rowCount(), 1);
  EXPECT_EQ(window.currentCode(), sugar);

  ScriptedMessages m;
  // The price is typed with its thousands separator: "2,500" is stored as the number 2500 and
  // displayed as "2,500" again.
  m.expectInput(pricetext::pricePrompt(), QStringLiteral("2,500"));
  pressKey(box, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(*consumerPriceOf(db(), sugar), 2500);
  // The automatic refresh shows it at once, on the same row.
  EXPECT_EQ(window.gConsumerPrice->model()->index(0, kCpPrice).data().toString(), QStringLiteral("2,500"));
  // The refresh reloads the list, yet the current row must still be the goods whose price was set.
  EXPECT_EQ(window.currentCode(), sugar);

  // A name with an apostrophe just matches.
  window.edtSearch->clear();
  addGoods(QStringLiteral("Earl's tea"), QStringLiteral("1"), 1, 1);
  // The new goods went straight into the database, so the open window must be refreshed before a
  // search can find it.
  window.refresh();
  typeText(QApplication::focusWidget(), QStringLiteral("l's"));
  ASSERT_EQ(window.gConsumerPrice->model()->rowCount(), 1);
  TRY_EXPECT_TRUE(window.btnClearSearch->isVisible());
  window.btnClearSearch->click();
  // Three rows are the two goods from the start plus the one added midway, so clearing the search
  // lifts the filter completely.
  EXPECT_EQ(window.gConsumerPrice->model()->rowCount(), 3);
}

TEST_P(PricesWindowsTest, WithoutTheAutomaticRefreshANoteAsksForIt) {
  const qint64 tea = addGoods(QStringLiteral("چای"), QStringLiteral("1"), 5, 100, 150);
  setAutoRefreshLists(false);
  ConsumerPriceWindow window(db());
  showActive(&window);
  ScriptedMessages m;
  m.expectInput(pricetext::pricePrompt(), QStringLiteral("90"));
  window.btnSetPrice->click();
  TRY_EXPECT_TRUE(window.lblRefreshNote->isVisible());
  // The cell stays empty although a price was entered, which is the stale state that the note
  // announces.
  EXPECT_EQ(window.gConsumerPrice->model()->index(0, kCpPrice).data().toString(), QString());
  window.btnRefresh->click();
  TRY_EXPECT_FALSE(window.lblRefreshNote->isVisible());
  EXPECT_EQ(window.gConsumerPrice->model()->index(0, kCpPrice).data().toString(), QStringLiteral("90"));
  EXPECT_EQ(window.currentCode(), tea);
  // Put back on so that the switched-off setting does not outlast this test.
  setAutoRefreshLists(true);
}

TEST_P(PricesWindowsTest, TheActionSitsInTheOtherOptionsMenu) {
  TestHost host(db(), nullptr);
  installGoods(host);
  QMenu* other = host.menu(menutext::otherOptionsMenu());
  // Guards the first() call below, which must not run on an empty list.
  ASSERT_EQ(other->actions().size(), 1);
  QMenu* sub = other->actions().first()->menu();
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->title(), menutext::consumerPriceSubmenu());
  // value(0) yields a null pointer for an empty submenu, where first() would be invalid.
  EXPECT_EQ(sub->actions().value(0), host.action(QStringLiteral("Action8")));
}

TEST_P(PricesWindowsTest, PriceCheckIsFullScreenFindsByScanAndOnlyItsCloseButtonEndsIt) {
  const qint64 tea = addGoods(QStringLiteral("چای"), QStringLiteral("1"), -2, 100, 25000);
  // Plants the barcode that the scan below types in Persian digits.
  db().exec(planted, QStringLiteral("UPDATE anbar SET barcode = '6260000000017' WHERE cod = ?"), {tea});
  PriceCheckWindow window(db(), QStringLiteral("12.64"));
  window.setWindowState(Qt::WindowFullScreen);
  QWidget* box = showActive(&window);
  EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
  EXPECT_EQ(window.lblVersion->text(), QStringLiteral("ویرایش: 12.64"));
  EXPECT_FALSE(window.btnClose->isVisible());
  ASSERT_EQ(box, window.edtSearch);

  // In place before the first Enter, because an empty box already brings up a message.
  ScriptedMessages m;
  pressKey(box, Qt::Key_Return);  // nothing typed
  EXPECT_TRUE(m.wasShown(pricetext::priceCheckEmpty()));
  typeText(QApplication::focusWidget(), QStringLiteral("۶۲۶۰۰۰۰۰۰۰۰۱۷"));
  pressKey(QApplication::focusWidget(), Qt::Key_Return);
  // The goods were added with -2, which the customer sees as a stock of 0, and 25000 appears
  // grouped as 25,000.
  EXPECT_EQ(window.lblInfo->text(), QStringLiteral("چای\r\nموجودی: 0\r\nقیمت: 25,000"));
  // The next scan replaces the text.
  TRY_EXPECT_EQ(QApplication::focusWidget(), window.edtSearch);
  typeText(QApplication::focusWidget(), QStringLiteral("قهوه"));
  pressKey(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(window.lblInfo->text(), QStringLiteral("موردی یافت نشد"));

  // Escape rejects a QDialog by default, so the window has to hold it back to stay open for
  // customers.
  pressKey(QApplication::focusWidget(), Qt::Key_Escape);
  TRY_EXPECT_TRUE(window.isVisible());
  // The mouse in the bottom-left corner shows the close button.
  const QPointF corner(10, window.height() - 10);
  // Sent directly to the window with no button pressed, at a point 10 pixels from the left and
  // bottom edges, so the test does not depend on a real pointer.
  QMouseEvent move(QEvent::MouseMove, corner, window.mapToGlobal(corner), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &move);
  TRY_EXPECT_TRUE(window.btnClose->isVisible());
  window.btnClose->click();
  TRY_EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

INSTANTIATE_ENGINES(PricesWindowsTest);
