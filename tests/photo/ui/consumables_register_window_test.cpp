// The consumables register window offscreen: the date range it proposes, its
// rows, kinds and totals, its search, the delete of a movement entered
// directly (with the right, the question and the stock), and the sums of the
// selected rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "books/books_fixture.h"
#include "books/first_year_fixture.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/date_range_dialog.h"
#include "goods/goods_item.h"
#include "goods/ui/goods_search_dialog.h"
#include "photo/consumables.h"
#include "photo/consumables_register.h"
#include "photo/photo_texts.h"
#include "photo/ui/consumables_dialog.h"
#include "photo/ui/consumables_register_window.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

using RegCol = ConsumablesRegisterWindow::Column;

// Drives the consumables register window and its pick dialog against one article, film, of which
// 100 pieces are in stock and 10 go to a pack. Most tests plant rows straight into AMasraf with
// addMove, open the window through openRegister and then compare its cells, totals and messages
// with sums worked out by hand. The last test goes the other way: it fills in the dialog by
// keyboard, saves the movement it yields and reads the register back. Planted rows leave the stock
// alone, while a movement saved or deleted by the program changes it.
class ConsumablesRegisterWindowTest : public FirstYearTest {
 protected:
  // The base fixture goes first because both the host and the article need its database. film
  // keeps the code the insert returns, which addMove and stock() look up.
  void SetUp() override {
    FirstYearTest::SetUp();
    host = std::make_unique<TestHost>(db(), nullptr);
    GoodsItem g;
    g.kala = QStringLiteral("فیلم");
    g.tedad = 100;
    g.vahed1 = QStringLiteral("عدد");
    g.vahed2 = QStringLiteral("بسته");
    g.joz = 10;
    g.anbarnum = books::warehouse();
    g.gooroh = QStringLiteral("لوازم");
    {
      TestTransaction tx(db());
      film = insertGoodsItem(db(), g).toLongLong();
      tx.commit();
    }
  }
  // The host was built on db(), so it is closed before the base fixture is torn down.
  void TearDown() override {
    closeHost(host);
    FirstYearTest::TearDown();
  }
  // Writes the row alone, with no change to anbar. A positive tedad is consumption and a negative
  // one a return; joz is the pieces per unit, so tedad * joz is the movement in pieces. A nonzero
  // fid marks the row as belonging to a receipt. Returns the new row's MID.
  qint64 addMove(const QString& date, double tedad, double joz, double ghymat, qint64 fid = 0) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO AMasraf (Tarikh,Saat,KalaID,tedad,Vahed,joz,ghymat,sharh,FID) "
                       "VALUES (?,'10:00:00',?,?,'بسته',?,?,'',?)"),
        {date, film, tedad, joz, ghymat, fid}, QStringLiteral("MID"));
  }
  double stock() { return db().scalar(QStringLiteral("SELECT tedad FROM anbar WHERE cod=?"), {film}).toDouble(); }
  // The window through the menu's road: shown, then the range dialog, whose
  // dates are checked and confirmed.
  ConsumablesRegisterWindow& openRegister() {
    ConsumablesRegisterWindow& w = ConsumablesRegisterWindow::showFor(*host);
    // The answer has to be queued before chooseRange, since the modal dialog holds that call until
    // it is closed.
    onNextModal([](QWidget* modal) {
      auto* dialog = qobject_cast<DateRangeDialog*>(modal);
      ASSERT_TRUE(dialog);
      EXPECT_EQ(dialog->edtt1->text(), shamsiMinusDays(todayShamsi(), 40));
      EXPECT_EQ(dialog->edtt2->text(), todayShamsi());
      dialog->BitBtn1->click();
    });
    w.chooseRange();
    return w;
  }
  std::unique_ptr<TestHost> host;
  qint64 film = 0;
};

TEST_P(ConsumablesRegisterWindowTest, ListsTheRangeWithItsKindsTotalsAndSearch) {
  const QString today = todayShamsi();
  addMove(today, 5, 1, 20);
  addMove(today, -3, 10, 50);
  // The proposed range starts 40 days back, so a row 41 days old falls just outside it and two of
  // the three rows are listed.
  addMove(shamsiMinusDays(today, 41), 7, 1, 1);  // before the range
  ConsumablesRegisterWindow& w = openRegister();
  ASSERT_EQ(w.shownCount(), 2);
  QAbstractItemModel* m = w.view()->model();
  EXPECT_EQ(m->index(0, RegCol::Kind).data().toString(), phototext::kindIncrease());
  EXPECT_EQ(m->index(1, RegCol::Kind).data().toString(), phototext::kindReturn());
  // A return is shown without its sign: the stored -3 reads 3 and its total 3 * 50 = 150. The kind
  // and the row's colour tell the direction, and the sign comes back in the totals below.
  EXPECT_EQ(m->index(1, RegCol::Count).data().toString(), QStringLiteral("3"));
  EXPECT_EQ(m->index(1, RegCol::Total).data().toString(), QStringLiteral("150"));
  EXPECT_EQ(m->index(1, RegCol::Kind).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0x80, 0x80));
  EXPECT_FALSE(m->index(0, RegCol::Kind).data(Qt::BackgroundRole).isValid());
  // The count total is in pieces, 5 * 1 - 3 * 10, whereas the amount total multiplies the price by
  // tedad alone, 5 * 20 - 3 * 50.
  EXPECT_EQ(w.edttedadkol->text(), QStringLiteral("-25"));  // 5 - 30
  EXPECT_EQ(w.edtghymatkol->text(), QStringLiteral("-50"));  // 100 - 150
  EXPECT_TRUE(w.view()->isColumnHidden(RegCol::Code));

  focusOn(w.searchBox());
  typeText(QStringLiteral("ندارد"));
  TRY_EXPECT_EQ(w.shownCount(), 0);
  // Replaces the whole search text instead of adding to it; the first letters of the article's
  // name are enough to match.
  w.searchBox()->setEditText(QStringLiteral("فیل"));
  TRY_EXPECT_EQ(w.shownCount(), 2);

  // Closing hides the one window; the menu's road shows it again.
  w.close();
  EXPECT_FALSE(w.isVisible());
  // The same address shows that the window is reused, and openRegister checks the proposed dates a
  // second time.
  EXPECT_EQ(&openRegister(), &w);
  EXPECT_TRUE(w.isVisible());
}

TEST_P(ConsumablesRegisterWindowTest, DeletesOnlyADirectMovementAfterTheRightAndTheQuestion) {
  const QString today = todayShamsi();
  addMove(today, 1, 1, 5, 42);  // a receipt's gift
  const qint64 taken = addMove(today, 2, 10, 50);
  ConsumablesRegisterWindow& w = openRegister();
  ASSERT_EQ(w.shownCount(), 2);
  ScriptedMessages messages;

  w.selectRows({0});
  w.btndel->click();
  EXPECT_TRUE(messages.wasShown(phototext::receiptRow()));
  EXPECT_EQ(w.shownCount(), 2);

  logInClerk(false);
  // Row 1 is the direct movement, so this refusal comes from the clerk's missing right and not
  // from a receipt.
  w.selectRows({1});
  messages.clear();
  w.btndel->click();
  EXPECT_TRUE(messages.wasShown(sessiontext::changeDeleteRefused()));
  EXPECT_EQ(w.shownCount(), 2);

  logInAdministrator();
  messages.expect(phototext::deleteRowQuestion(), MR_NO);
  // Row 1 is still selected after the refusal, so the click goes on to the question; answering no
  // leaves both rows.
  w.btndel->click();
  EXPECT_EQ(w.shownCount(), 2);
  messages.expect(phototext::deleteRowQuestion(), MR_YES);
  w.btndel->click();
  ASSERT_EQ(w.shownCount(), 1);
  EXPECT_EQ(w.rowAt(0).fid, 42);
  // Planting the row never lowered the stock, so giving back 2 * 10 pieces lifts it from 100 to
  // 120.
  EXPECT_EQ(stock(), 120);  // the 2 packs of 10 it took are back
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM AMasraf WHERE MID=?"), {taken}).toInt(), 0);
  EXPECT_EQ(w.edttedadkol->text(), QStringLiteral("1"));
}

// Counts are summed in pieces, tedad * joz, and amounts as tedad * ghymat, returns being
// subtracted in both. A single selected row gets a message instead of a sum.
TEST_P(ConsumablesRegisterWindowTest, SumsNeedTwoSelectedRows) {
  const QString today = todayShamsi();
  addMove(today, 2, 10, 50);
  addMove(today, -1, 10, 30);
  addMove(today, 4, 1, 5);
  ConsumablesRegisterWindow& w = openRegister();
  ScriptedMessages messages;
  w.selectRows({0});
  messages.expect(phototext::selectTwoRows(), MR_RETRY);
  w.sumSelectedCounts();
  EXPECT_EQ(messages.last(), phototext::selectTwoRows());
  w.selectRows({0, 1});
  w.sumSelectedCounts();
  EXPECT_EQ(messages.last(), phototext::sumCountLead() + QStringLiteral("10"));  // 20 - 10
  w.selectRows({0, 1, 2});
  w.sumSelectedAmounts();
  EXPECT_EQ(messages.last(), phototext::sumAmountLead() + QStringLiteral("90"));  // 100 - 30 + 20
}

// Both dialogs are shown first because a child of a hidden window is never visible, and the check
// on the second would then pass whatever the band's state.
TEST_P(ConsumablesRegisterWindowTest, ThePickDialogShowsTheRedBandOnlyForAReturn) {
  ConsumablesDialog giveBack(db(), QLatin1Char('k'));
  showActive(&giveBack);
  EXPECT_TRUE(giveBack.shKahesh->isVisible());
  EXPECT_EQ(giveBack.shKahesh->palette().color(QPalette::Window), QColor(Qt::red));
  ConsumablesDialog take(db(), QLatin1Char('a'));
  showActive(&take);
  EXPECT_FALSE(take.shKahesh->isVisible());
}

// The pick dialog offers what the article cost, the buy price of one main
// unit, and for its second unit as many of them as that unit holds; the
// movement saved as offered values the register's rows and total so.
TEST_P(ConsumablesRegisterWindowTest, ThePickDialogOffersTheBuyPriceOfTheChosenUnit) {
  // Bought at 1,000 a piece, sold at nothing: a studio's own material.
  db().exec(planted, QStringLiteral("UPDATE anbar SET ghymat = 1000, ghymatf = 0 WHERE cod = ?"), {film});
  // The UPDATE bypasses the program's own saving, so the change to anbar is announced by hand
  // before the dialog is built.
  ChangeNotifier::announce({{QStringLiteral("anbar")}, false});
  ScriptedMessages messages;
  ConsumablesDialog take(db(), QLatin1Char('a'));
  take.edttarikh->setDate(todayShamsi());
  ASSERT_TRUE(showActive(&take));
  focusOn(take.edtkala);
  typeText(QStringLiteral("فیلم"));
  // Queued before the Enter that opens the goods search; the Enter inside it picks the article
  // found.
  onNextModal([](QWidget* modal) {
    ASSERT_NE(qobject_cast<GoodsSearchDialog*>(modal), nullptr);
    pressKey(Qt::Key_Return);
  });
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(take.edttedad));
  // ghymatf is 0, so 1,000 can only have come from the buy price.
  EXPECT_EQ(take.edtghymat->text(), QStringLiteral("1,000"));
  typeText(QStringLiteral("2"));
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(take.cmbvahed));
  ASSERT_EQ(take.cmbvahed->count(), 2);
  // Down to the pack of 10, up to the piece and down again.
  const std::pair<int, QString> steps[] = {{Qt::Key_Down, QStringLiteral("10,000")},
                                           {Qt::Key_Up, QStringLiteral("1,000")},
                                           {Qt::Key_Down, QStringLiteral("10,000")}};
  // Going back up must give 1,000 again, which shows that the price follows the chosen unit and
  // doesn't pile up: 1,000 * 10 for the pack, 1,000 for the piece.
  for (const auto& [key, price] : steps) {
    pressKey(key);
    EXPECT_EQ(take.edtghymat->text(), price) << take.cmbvahed->currentText().toStdString();
  }
  EXPECT_EQ(take.cmbvahed->currentText(), QStringLiteral("بسته"));
  // Along the dialog's chain to the description, and Enter there confirms.
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(take.edtghymat));
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(take.edtsharh));
  typeText(QStringLiteral("چاپ عکس"));
  pressKey(Qt::Key_Return);
  ASSERT_EQ(take.result(), QDialog::Accepted);
  const ConsumableMove move = take.move();
  // The quantity stays in packs, the factor carries the pieces per pack, and the price is the
  // field's text with its separator.
  EXPECT_DOUBLE_EQ(move.quantity, 2);
  EXPECT_DOUBLE_EQ(move.factor, 10);
  EXPECT_EQ(move.price, QStringLiteral("10,000"));

  // Unlike addMove, this also takes the goods out of stock, as the last check shows: 100 - 2 * 10
  // = 80.
  ASSERT_TRUE(moveConsumables(currentPostingContext(db()), move)) << messages.last().toStdString();
  const QList<ConsumableRegisterRow> rows = readConsumablesRegister(db(), ConsumablesRange{});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_DOUBLE_EQ(rows[0].ghymat, 10000);
  // The price is already that of a pack, so the total is 2 * 10,000; multiplying by the factor as
  // well would give 200,000.
  EXPECT_DOUBLE_EQ(rows[0].total(), 20000);
  const ConsumablesTotals totals = consumablesTotals(db(), ConsumablesRange{});
  EXPECT_DOUBLE_EQ(totals.count, 20);
  EXPECT_DOUBLE_EQ(totals.amount, 20000);
  EXPECT_EQ(stock(), 80);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, ConsumablesRegisterWindowTest, ::testing::Values(Engine::SQLite), engineParamName);
