// The restaurant's windows offscreen on real databases: the menu of the
// restaurant mode, a transfer and its return typed into the kitchen window,
// the waste window, the transfers report by month with its printout, and the
// profit report with the restaurant's database out of reach.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "books/menu_texts.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/db_texts.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_range_dialog.h"
#include "goods/kitchen_texts.h"
#include "goods/ui/kitchen_window.h"
#include "printing/ui/report_print.h"
#include "reports/restaurant_books.h"
#include "reports/restaurant_texts.h"
#include "reports/ui/reports_installer.h"
#include "reports/ui/restaurant_installer.h"
#include "reports/ui/restaurant_windows.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// A click in the middle of the column's title, wherever the right-to-left
// header draws it.
void clickColumnTitle(QHeaderView* titles, int column) {
  // Minus one marks a title not yet met. The scan keeps the outermost pixels that belong to the
  // column, so a title drawn from x = 40 to x = 139 is clicked at 89. A column scrolled out of the
  // viewport is not found.
  int first = -1;
  int last = -1;
  for (int x = 0; x < titles->viewport()->width(); ++x)
    if (titles->logicalIndexAt(x) == column) {
      if (first < 0) first = x;
      last = x;
    }
  // A fatal assertion leaves this helper alone, and the calling test runs on with the failure
  // recorded. Without it a title that was not found would be clicked at x = -1.
  ASSERT_GE(first, 0) << "no title of column " << column;
  // The header is a scroll area, so the click has to go to its viewport, whose coordinates are
  // also the ones logicalIndexAt() takes.
  QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint((first + last) / 2, titles->height() / 2));
}

// Sets the process-wide state the windows read (data folder, working date, logged-in user, printer
// override, restaurant mode) on top of the databases of the base fixture. What a new test changes
// globally has to be put back in TearDown(), because the next test runs in the same process.
class RestaurantWindowsTest : public RestaurantBooksTest {
 protected:
  void SetUp() override {
    // The base goes first, because db() is handed to the host further down.
    RestaurantBooksTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    // A fixed date keeps the results free of the clock: the transfer test accepts the date it is
    // offered and looks for 1403/05/06 in the table.
    setWorkingDate(QStringLiteral("1403/05/06"));
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    Session::instance().logIn(QStringLiteral("ali"), fullRights());
    // The answer is forced, so that the tests do not depend on the printers of the machine;
    // TearDown() passes nullopt to end the override.
    overridePrinterInstalled(false);
    // The mode is on before the host is built and the reports are installed, and it goes off again
    // after the host has closed.
    startupSettings().restaurantMode = true;
    host = std::make_unique<TestHost>(db(), prefs.get());
    installReports(*host);
    host->show();
  }
  void TearDown() override {
    // The host holds a plain pointer to prefs and works on db(), so it has to close before either
    // of them goes away; the base, with the databases, comes last.
    closeHost(host);
    startupSettings().restaurantMode = false;
    overridePrinterInstalled(std::nullopt);
    Session::instance().reset();
    setWorkingDate(QString());
    prefs.reset();
    RestaurantBooksTest::TearDown();
  }
  // The next date-range dialog answered with a range, or none.
  void answerRange(const QString& from, const QString& to) {
    // To be called before the action that opens the dialog, since that action does not return
    // until the dialog is closed. The texts are captured by value because the answer runs after
    // this method has returned.
    onNextModal([from, to](QWidget* w) {
      auto* range = qobject_cast<DateRangeDialog*>(w);
      ASSERT_NE(range, nullptr);
      // An empty start alone means no range: the box is cleared and the end is not looked at.
      if (from.isEmpty()) {
        range->CheckBox1->setChecked(false);
      } else {
        range->setRange(from, to);
      }
      pressButton(range->BitBtn1);
    });
  }
  // Read from the table at each call, so the tests compare what was stored and not what a window
  // shows.
  double stock(qint64 cod) { return db().scalar("SELECT tedad FROM anbar WHERE cod = ?", {cod}).toDouble(); }

  // Declared first and so destroyed last: the folder holds pref.db and must outlast the database
  // opened from it.
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

// The order of the menu is part of the check. Comparing pointers shows that the menu holds the
// very actions the host finds by name, and since a separator counts as an action too, adding one
// would break the count of 7.
TEST_P(RestaurantWindowsTest, TheMenuOfTheRestaurantMode) {
  QMenu* menu = host->menu(menutext::restaurantMenu());
  const QList<QAction*> items = menu->actions();
  // Fatal, because the loop below reads seven items without looking at the size again.
  ASSERT_EQ(items.size(), 7);
  const char* names[] = {"RActTrans", "RActRepRiz", "RActRepKol", "RActSood", "RacNewZ", "RActRepRizz", "RActRepZ"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i], host->action(QString::fromLatin1(names[i])));
}

// A transfer of 2 cartons and a return of 5 units typed into the window, then
// the return deleted.
TEST_P(RestaurantWindowsTest, ATransferAndItsReturnTypedIntoTheKitchenWindow) {
  const qint64 rice = article("rice", 12);
  // Makes the carton the second unit, 12 to a carton, and sets a price of 100 for one unit.
  db().exec(planted, "UPDATE anbar SET ghymat = 100, vahed2 = 'carton' WHERE cod = ?", {rice});
  article("bread", 1);
  ScriptedMessages m;
  // Opening the window asks for a range first, so the answer has to be waiting before the action
  // is triggered.
  answerRange(QString(), QString());
  host->action("RActTrans")->trigger();
  KitchenWindow* w = restaurantKitchenWindow(false);
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), ktext::transferEntryCaption());
  EXPECT_FALSE(w->pnlsearch->isVisible());
  // QApplication::focusWidget() gives nothing while no window of the program is active, so the
  // focus checks below would fail without this.
  ASSERT_TRUE(activate(w));
  focusOn(w->edtsearchkala);
  typeAndEnter("rice");
  TRY_EXPECT_EQ(QApplication::focusWidget(), w->DBGrid2);
  EXPECT_EQ(w->currentArticle(), rice);

  // A return before any transfer is refused.
  pressButton(w->btnfromkitchen);
  // Rice has no transfer yet, so the button ends in a message that names the article and the entry
  // panel stays shut.
  EXPECT_TRUE(m.wasShown(ktext::noTransferBefore("rice")));
  EXPECT_FALSE(w->pnlTrans->isVisible());

  // Enter on the article opens the panel of a transfer to the kitchen.
  focusOn(w->DBGrid2);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->DBGrid2);
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  EXPECT_EQ(w->Label2->text(), ktext::toKitchenButton());
  typeAndEnter("2");
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->cmbvahed);
  // One step down from the first unit to the carton, which turns the 2 typed above into 2 x 12
  // units.
  pressKey(Qt::Key_Down);
  EXPECT_EQ(w->cmbvahed->currentIndex(), 1);
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtghymat);
  // The price is typed for the chosen unit, here for a whole carton.
  typeAndEnter("1200");
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttarikh);
  // The date is left as offered, which is the working date set in SetUp().
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtsharh);
  typeAndEnter("lunch");
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->BitBtn6);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_FALSE(w->pnlTrans->isVisible());
  // Amount and price are stored by the single unit: 2 cartons x 12 = 24, and 1200 / 12 = 100, so
  // the value stays 2,400. The time in the row is the fixed 23:59:59.
  EXPECT_EQ(count("SELECT count(*) FROM RTrans WHERE tedad = 24 AND ghymat = 100 AND sharh = 'lunch' AND "
                  "tarikh = '1403/05/06' AND saat = '23:59:59'"),
            1);
  // Stock starts at 0 here and may fall below it: 0 - 24 = -24.
  EXPECT_DOUBLE_EQ(stock(rice), -24);
  ASSERT_EQ(w->model()->rowCount(), 1);

  // Tab from the article list reaches the return button.
  focusOn(w->DBGrid2);
  pressKey(Qt::Key_Tab);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->btntokitchen);
  pressKey(Qt::Key_Tab);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->btnfromkitchen);
  pressKey(Qt::Key_Space);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  EXPECT_EQ(w->Label2->text(), ktext::fromKitchenButton());
  // This time the unit box is passed without a step down, so the 5 are single units and not
  // cartons.
  typeAndEnter("5");
  // The list is in the order in which Enter walks the fields. Each one keeps what it offers, and
  // the focus is checked before each key so that a wrong stop shows at its own field.
  for (QWidget* next : std::initializer_list<QWidget*>{w->cmbvahed, w->edtghymat, w->edttarikh, w->edtsharh}) {
    TRY_ASSERT_EQ(QApplication::focusWidget(), next);
    pressKey(Qt::Key_Return);
  }
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->BitBtn6);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_FALSE(w->pnlTrans->isVisible());
  // The return gives the goods back: -24 + 5 = -19.
  EXPECT_DOUBLE_EQ(stock(rice), -19);
  ASSERT_EQ(w->model()->rowCount(), 2);
  EXPECT_EQ(w->model()->row(1).nov, words::kitchenReturn());
  // The amount in the row has no minus sign; the word in nov and the green of the direction column
  // tell a return from a transfer.
  EXPECT_DOUBLE_EQ(w->model()->row(1).t1, 5);
  EXPECT_EQ(w->model()->data(w->model()->index(1, kKcDirection), Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::darkGreen));
  pressButton(w->BitBtn8);
  // Transfers less returns: 24 x 100 - 5 x 100 = 2,400 - 500 = 1,900.
  EXPECT_TRUE(m.wasShown("1,900"));

  // The selected return deleted after the question.
  w->dgkitchen->setCurrentIndex(w->dgkitchen->model()->index(1, kKcName));
  // The answer is set before the press, because the question is asked and answered while the
  // button is being pressed.
  m.expect(ktext::deleteQuestion(), MR_YES);
  pressButton(w->btndel);
  // Deleting takes the stock effect of the row back as well: -19 - 5 = -24, the figure from before
  // the return.
  EXPECT_DOUBLE_EQ(stock(rice), -24);
  EXPECT_EQ(w->model()->rowCount(), 1);
  // The deletion leaves a trace of its own, filed under the table's name in lower case.
  EXPECT_EQ(count("SELECT count(*) FROM WDeletedRecords WHERE tblName = 'rtrans'"), 1);
}

TEST_P(RestaurantWindowsTest, TheWasteWindowTypesItsDateAndChangesAnyRow) {
  // Ten units to a carton here, which the stored figures at the end depend on.
  const qint64 flour = article("flour", 10);
  ScriptedMessages m;
  answerRange("1403/05/01", "1403/05/31");
  host->action("RacNewZ")->trigger();
  KitchenWindow* w = restaurantKitchenWindow(true);
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), ktext::wasteEntryCaption());
  // Waste goes one way, so this window has neither the return button nor the column for the
  // direction.
  EXPECT_FALSE(w->btnfromkitchen->isVisible());
  EXPECT_TRUE(w->dgkitchen->isColumnHidden(kKcDirection));
  ASSERT_TRUE(w->locateArticle(flour));
  pressButton(w->btntokitchen);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttedad);
  EXPECT_FALSE(w->edttarikh->isReadOnly());
  typeAndEnter("3");
  // Picks the second unit, so that 3 stands for 3 x 10 units.
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtghymat);
  typeAndEnter("500");
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edttarikh);
  // Eight digits are enough: the row checked below holds them with the slashes, as 1403/05/20.
  typeAndEnter("14030520");
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->edtsharh);
  // The first Enter leaves the description empty, the second presses the button that stores the
  // row.
  pressKey(Qt::Key_Return);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_FALSE(w->pnlTrans->isVisible());
  // Turned into single units as in the transfer: 3 x 10 = 30 and 500 / 10 = 50.
  EXPECT_EQ(count("SELECT count(*) FROM RZaye WHERE tedad = 30 AND ghymat = 50 AND tarikh = '1403/05/20'"), 1);
  EXPECT_DOUBLE_EQ(stock(flour), -30);
}

// The transfers by month beside the daily sales; the month box runs the
// report again; a negative row is red; the printout as a PDF; with the
// restaurant's database out of reach the transfers stay and the error shows.
TEST_P(RestaurantWindowsTest, TransfersReportByMonthPrintedAndTheRestaurantOutOfReach) {
  const qint64 rice = article("rice", 1);
  const qint64 salt = article("salt", 1);
  // Three rows on two days, one of them negative: 2 x 100 + 3 x 100 - 4 x 10 = 460, the sum
  // expected below. Without months each of them has its own line.
  kitchenRow("RTrans", rice, "1403/05/03", 2, 100);
  kitchenRow("RTrans", rice, "1403/05/25", 3, 100);
  kitchenRow("RTrans", salt, "1403/05/25", -4, 10);
  sale(1, "kebab", 2, 400, "1403/05/03");
  ScriptedMessages m;
  answerRange("1403/05/01", "1403/05/31");
  host->action("RActRepKol")->trigger();
  RestaurantReportWindow* w = restaurantReportWindow(false);
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->summary()->rowCount(), 3);
  EXPECT_EQ(w->edtt1->text(), "1403/05/01");
  EXPECT_EQ(w->edtsumtrans->text(), "460");
  EXPECT_EQ(w->edtsumsell->text(), "400");
  EXPECT_EQ(w->daily()->rowCount(), 1);

  // Ticking the month box runs the report at once and asks for the range again, so the answer
  // comes first.
  answerRange("1403/05/01", "1403/05/31");
  w->chkmonth->setChecked(true);
  // Both rice rows fall into 1403/05 and become one line, while salt keeps its own: three lines
  // shrink to two.
  ASSERT_EQ(w->summary()->rowCount(), 2);
  EXPECT_EQ(w->summary()->rows()[0].tkh, "1403/05");
  const QModelIndex negative = w->summary()->index(1, 0);
  EXPECT_EQ(w->summary()->rows()[1].kala, "salt");
  EXPECT_EQ(w->summary()->data(negative, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

  QTemporaryDir out;
  const QString pdf = out.filePath("month.pdf");
  // An assertion inside the handler leaves the handler alone, and a preview that never opens would
  // not call it. The flag makes both cases visible to the test.
  bool previewSeen = false;
  m.expect(resttext::printAllQuestion(), MR_YES);
  onNextModal([&](QWidget* p) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(p);
    ASSERT_NE(preview, nullptr);
    previewSeen = true;
    QAction* pdfAction = preview->findChild<QAction*>(QStringLiteral("actPdf"));
    ASSERT_NE(pdfAction, nullptr);
    // The handler for the file dialog is set from inside the preview's handler, just before the
    // action that opens it. The captures by reference hold, because the click on the print button
    // returns after both dialogs are done.
    onNextModal([&](QWidget* d) {
      ASSERT_NE(qobject_cast<QFileDialog*>(d), nullptr);
      typeText(pdf);
      pressKey(Qt::Key_Return);
    });
    pdfAction->trigger();
  });
  QTest::mouseClick(w->btnprint, Qt::LeftButton);
  EXPECT_TRUE(previewSeen);
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(resttext::transfersPrintTitle())) << text.toStdString();
  EXPECT_TRUE(text.contains("rice"));
  EXPECT_TRUE(text.contains("1403/05"));

  // From here on the restaurant's database cannot be had, while the main one goes on answering.
  reachable_ = false;
  answerRange("1403/05/01", "1403/05/31");
  pressButton(w->btnok);
  EXPECT_TRUE(m.wasShown(resttext::noRestaurantDatabase()));
  // The transfers are in the main database, so they are filled all the same; the month box is
  // still ticked, hence two lines.
  EXPECT_EQ(w->summary()->rowCount(), 2);
}

// A click on a column title sorts the report's grid by that column, as
// numbers where the column holds numbers; the grids' column widths and the
// daily grid's height come back as the window was closed.
TEST_P(RestaurantWindowsTest, ReportGridsSortByTheirTitlesAndKeepTheirLayoutsAndHeight) {
  const qint64 rice = article("rice", 1);
  const qint64 salt = article("salt", 1);
  // The sums are chosen to tell numbers from text: rice 2 x 100 = 200, salt 4 x 10 = 40. As text
  // "200" would sort before "40" and rice would come first.
  kitchenRow("RTrans", rice, "1403/05/03", 2, 100);
  kitchenRow("RTrans", salt, "1403/05/03", 4, 10);
  sale(1, "kebab", 2, 400, "1403/05/03");
  // Written before the window opens, so the height checked below can come from nowhere but the
  // settings.
  IniFile::write(programIniPath(), resttext::heightSection(), resttext::dailyGridHeightKey(), QStringLiteral("150"));
  ScriptedMessages m;
  answerRange("1403/05/01", "1403/05/31");
  host->action("RActRepKol")->trigger();
  RestaurantReportWindow* w = restaurantReportWindow(false);
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  TRY_EXPECT_EQ(w->DBGrid1->height(), 150);

  QHeaderView* titles = w->dgkitchen->horizontalHeader();
  const auto clickTitle = [titles](int column) { clickColumnTitle(titles, column); };
  const auto firstName = [w] {
    // Asks the grid's own model, whose first row is the one drawn on top after sorting.
    return w->dgkitchen->model()->index(0, KitchenSummaryModel::Kala).data().toString();
  };
  clickTitle(KitchenSummaryModel::Sk);  // 40 before 200
  TRY_EXPECT_EQ(firstName(), QStringLiteral("salt"));
  clickTitle(KitchenSummaryModel::Sk);  // the other way round
  TRY_EXPECT_EQ(firstName(), QStringLiteral("rice"));
  EXPECT_EQ(w->summary()->rowCount(), 2);

  w->dgkitchen->setColumnWidth(KitchenSummaryModel::Kala, 177);
  w->DBGrid1->setColumnWidth(DailySalesModel::Esm, 133);
  w->close();
  TRY_ASSERT_FALSE(w->isVisible());
  // Each of the two grids has a layout file of its own, written when the window closes.
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("GSize/rdgrepkoly0"))));
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("GSize/rdgrepkoly"))));
  // Compared with the height the grid really has at closing, not with the 150 written above, as
  // the layout may have moved it.
  EXPECT_EQ(IniFile::read(programIniPath(), resttext::heightSection(), resttext::dailyGridHeightKey()),
            QString::number(w->DBGrid1->height()));

  // The closed window lives on and is shown again, so it would keep its widths by itself. Spoiling
  // them first makes 177 and 133 prove that the files were read.
  w->dgkitchen->setColumnWidth(KitchenSummaryModel::Kala, 50);
  w->DBGrid1->setColumnWidth(DailySalesModel::Esm, 50);
  answerRange("1403/05/01", "1403/05/31");
  host->action("RActRepKol")->trigger();
  TRY_ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->dgkitchen->columnWidth(KitchenSummaryModel::Kala), 177);
  EXPECT_EQ(w->DBGrid1->columnWidth(DailySalesModel::Esm), 133);
  w->close();

  // The waste report keeps its own grid's layout.
  answerRange("1403/05/01", "1403/05/31");
  host->action("RActRepZ")->trigger();
  RestaurantReportWindow* waste = restaurantReportWindow(true);
  ASSERT_NE(waste, nullptr);
  TRY_ASSERT_TRUE(waste->isVisible());
  // The waste report has no daily sales grid, so any code shared by the two reports has to allow
  // for a null pointer here.
  EXPECT_EQ(waste->DBGrid1, nullptr);
  waste->close();
  TRY_ASSERT_FALSE(waste->isVisible());
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("GSize/rdgrepkoly10"))));
}

// The kitchen window's grids likewise: sorted at a click on a title (stock
// as numbers), their layouts and the goods grid's height kept.
TEST_P(RestaurantWindowsTest, KitchenGridsSortByTheirTitlesAndKeepTheirLayoutsAndHeight) {
  const qint64 rice = article("rice", 1);
  const qint64 bread = article("bread", 1);
  // Stocks of 10 and 9 tell the two orders apart: as text "10" comes before "9" and rice would be
  // on top, as numbers bread is.
  db().exec(planted, "UPDATE anbar SET tedad = 10 WHERE cod = ?", {rice});
  db().exec(planted, "UPDATE anbar SET tedad = 9 WHERE cod = ?", {bread});
  // The flag runs opposite to the one of restaurantKitchenWindow(): the key for true belongs to
  // the window fetched with false.
  IniFile::write(programIniPath(), ktext::heightSection(), ktext::goodsGridHeightKey(true), QStringLiteral("160"));
  ScriptedMessages m;
  answerRange(QString(), QString());
  host->action("RActTrans")->trigger();
  KitchenWindow* w = restaurantKitchenWindow(false);
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  TRY_EXPECT_EQ(w->DBGrid2->height(), 160);

  constexpr int kName = 1;
  constexpr int kStock = 2;
  QHeaderView* titles = w->DBGrid2->horizontalHeader();
  const auto clickTitle = [titles](int column) { clickColumnTitle(titles, column); };
  const auto firstName = [w] { return w->DBGrid2->model()->index(0, kName).data().toString(); };
  clickTitle(kStock);  // 9 before 10
  TRY_EXPECT_EQ(firstName(), QStringLiteral("bread"));
  clickTitle(kStock);
  TRY_EXPECT_EQ(firstName(), QStringLiteral("rice"));

  w->DBGrid2->setColumnWidth(kName, 171);
  w->close();
  TRY_ASSERT_FALSE(w->isVisible());
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("GSize/rdganbar"))));
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("GSize/rdgtrans"))));
  EXPECT_EQ(IniFile::read(programIniPath(), ktext::heightSection(), ktext::goodsGridHeightKey(true)),
            QString::number(w->DBGrid2->height()));
  // Spoiled on purpose, as the same window is shown again: 171 must come back from the saved
  // layout.
  w->DBGrid2->setColumnWidth(kName, 60);
  answerRange(QString(), QString());
  host->action("RActTrans")->trigger();
  TRY_ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->DBGrid2->columnWidth(kName), 171);
  w->close();
}

// The dialog is built directly on the database, without the menu, and filled twice: first with
// both databases at hand, then with the restaurant's one gone.
TEST_P(RestaurantWindowsTest, ProfitReportKeepsWhatItFilledWhenTheRestaurantIsOutOfReach) {
  restaurant().exec(planted, "INSERT INTO rfakitM (tedad, ghymat) VALUES (2, 1000)");
  // A negative amount counts on the income side with its sign dropped: it shows as 500 and adds to
  // the 2 x 1000 of the sale, giving 2,500.
  restaurant().exec(planted, "INSERT INTO RHazinehDaramad (MABLAGH, tarikh) VALUES (-500, '1403/05/04')");
  const qint64 rice = article("rice", 1);
  kitchenRow("RTrans", rice, "1403/05/02", 3, 100);
  ScriptedMessages m;
  RestaurantProfitDialog dialog(db());
  // An empty range means no limit by date, and the title then names no dates.
  dialog.loadProfit({});
  EXPECT_EQ(dialog.Label5->text(), resttext::profitTitle());
  ASSERT_EQ(dialog.ListView2->topLevelItemCount(), 3);
  ASSERT_EQ(dialog.ListView3->topLevelItemCount(), 3);
  EXPECT_EQ(dialog.ListView2->topLevelItem(0)->text(0), "2,000");
  EXPECT_EQ(dialog.ListView2->topLevelItem(2)->text(0), "500");
  EXPECT_EQ(dialog.Label6->text(), "2,500");
  EXPECT_EQ(dialog.Label7->text(), "300");
  // Income less the goods sent to the kitchen: 2,500 - 3 x 100 = 2,200.
  EXPECT_EQ(dialog.Label1->text(), "2,200");

  reachable_ = false;
  answerRange("1403/05/01", "1403/05/31");
  pressButton(dialog.BtnSearch);
  EXPECT_TRUE(m.wasShown(resttext::noRestaurantDatabase()));
  // The title already carries the new range although the income could not be read.
  EXPECT_EQ(dialog.Label5->text(), resttext::profitTitleRange("1403/05/01", "1403/05/31"));
  EXPECT_EQ(dialog.ListView2->topLevelItemCount(), 0);
  // The old 2,200 must not stay under the new title, so the result is blank and not a zero.
  EXPECT_TRUE(dialog.Label1->text().isEmpty());
}

}  // namespace

// A TEST_P body does not run until its suite is instantiated; this line gives the tests above
// their database engines.
INSTANTIATE_ENGINES(RestaurantWindowsTest);
