// The reports' windows offscreen on real databases: the profit-and-loss
// window and its printout, the day book's report page with its printout and
// its chart command, the chart window and the reports hub, reached through
// the main window's actions.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "books/menu_texts.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "expenses/ui/day_book_window.h"
#include "expenses/ui/expenses_installer.h"
#include "foundation/exported_files.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/ui/date_edit.h"
#include "printing/print_texts.h"
#include "printing/ui/report_print.h"
#include "reports/report_books.h"
#include "books/owner_info.h"
#include "reports/reports_texts.h"
#include "reports/ui/chart_window.h"
#include "reports/ui/profit_loss_window.h"
#include "reports/ui/report_page.h"
#include "reports/ui/reports_hub.h"
#include "reports/ui/reports_installer.h"
#include "support/books_file_locks.h"
#include "support/full_disk.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/typed_markup.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

using namespace reportbooks;

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

class ReportsWindowsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    setWorkingDate(QStringLiteral("1403/05/06"));
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    Session::instance().logIn(QStringLiteral("ali"), fullRights());
    overridePrinterInstalled(false);
    host = std::make_unique<TestHost>(db(), prefs.get());
    installExpenses(*host);
    installReports(*host);
    host->show();
  }
  void TearDown() override {
    WindowRegistry::provide(kDayBookReportPage, nullptr);
    WindowRegistry::provide(kOwnerInfoWindow, nullptr);
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    overridePrinterInstalled(std::nullopt);
    Session::instance().reset();
    setWorkingDate(QString());
    prefs.reset();
    EngineTest::TearDown();
  }

  template <typename W>
  W* child() {
    for (QMdiSubWindow* sub : host->mdiArea()->subWindowList())
      if (auto* w = qobject_cast<W*>(sub->widget())) return w;
    return nullptr;
  }

  // Saves the report that the next preview shows as a PDF through its PDF
  // button and the file dialog; gives the PDF's text as a user searching the
  // file meets it (no letter forms folded).
  QString nextPreviewAsPdf(const std::function<void()>& print) {
    // A folder of its own: runs side by side never meet one file.
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("printout.pdf"));
    bool previewSeen = false;
    onNextModal([&](QWidget* w) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
      ASSERT_NE(preview, nullptr);
      previewSeen = true;
      QAction* pdfAction = preview->findChild<QAction*>(QStringLiteral("actPdf"));
      ASSERT_NE(pdfAction, nullptr);
      onNextModal([&](QWidget* d) {
        ASSERT_NE(qobject_cast<QFileDialog*>(d), nullptr);
        typeText(pdf);
        pressKey(Qt::Key_Return);
      });
      pdfAction->trigger();
    });
    print();
    EXPECT_TRUE(previewSeen);
    return QFile::exists(pdf) ? pdfTypedText(pdf) : QString();
  }

  DayBookWindow* trigger(const char* action) {
    host->action(QString::fromLatin1(action))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DayBookWindow::instance();
  }

  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

TEST_P(ReportsWindowsTest, ActionsSitInTheReportsMenuAndOnTheToolbar) {
  QMenu* reports = nullptr;
  for (QAction* a : host->menu(menutext::accountingMenu())->actions())
    if (a->menu() && a->menu()->title() == reptext::reportsMenu()) reports = a->menu();
  ASSERT_NE(reports, nullptr);
  const QList<QAction*> items = reports->actions();
  ASSERT_EQ(items.size(), 6);
  EXPECT_EQ(items[0], host->action("actProfitLoss"));
  EXPECT_EQ(items[1]->text(), reptext::hubMonthly());
  EXPECT_EQ(items[2]->text(), reptext::grossProfitItem());
  EXPECT_EQ(items[3]->text(), reptext::netProfitItem());
  EXPECT_EQ(items[5]->text(), reptext::hubCaption());
}

TEST_P(ReportsWindowsTest, ProfitLossStatementOfAChosenYear) {
  const QString year = addYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), true);
  addRow(db(), {words::invoiceSale(), QStringLiteral("pen"), QStringLiteral("g"), 2, 800, 1500,
                QStringLiteral("1403/02/10-10:00:00")});
  addExpense(db(), QStringLiteral("اجاره"), words::paid(), 400, QStringLiteral("1403/02/11-10:00:00"));
  addBank(db(), QStringLiteral("ملت"), QStringLiteral("1"), -10);
  db().exec(planted, QStringLiteral("INSERT INTO yourInfo (companyName, moadyName, taxPayerType, nationalCode, address, "
                           "postalCode, telCode, telNo) VALUES ('x', 'علی رضایی', '2', '0012345678', 'شیراز', "
                           "'7134567890', '071', '3333')"));

  host->action("actProfitLoss")->trigger();
  auto* w = child<ProfitLossWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), reptext::profitLossCaption());
  EXPECT_FALSE(w->btnPrint->isEnabled());
  EXPECT_FALSE(w->btnOwner->isEnabled());

  ScriptedMessages messages;
  // No year chosen.
  QTest::mouseClick(w->btnMake, Qt::LeftButton);
  EXPECT_EQ(messages.last(), reptext::chooseYear());
  EXPECT_FALSE(w->statement());

  // The last year with a negative bank: refused, nothing shown.
  focusOn(w->DBLookupComboBox1);
  pressKey(Qt::Key_Down);
  QTRY_COMPARE(w->DBLookupComboBox1->currentIndex(), 0);
  QTest::mouseClick(w->btnMake, Qt::LeftButton);
  EXPECT_EQ(messages.last(), QStringLiteral("موجودی بانک ها منفی می باشند.\r\nلطفا ابتدا این مشکل را رفع نمایید."));
  EXPECT_FALSE(w->statement());
  EXPECT_FALSE(w->btnPrint->isEnabled());
  EXPECT_TRUE(w->edit(reptext::sell())->text().isEmpty());

  db().exec(planted, QStringLiteral("UPDATE bank SET moojodi = 10"));
  QTest::mouseClick(w->btnMake, Qt::LeftButton);
  ASSERT_TRUE(w->statement());
  EXPECT_EQ(w->lblProfitLoss->text(), QStringLiteral("صورت سود و زیان و عملکرد سال مالی 1403"));
  EXPECT_EQ(w->edit(reptext::sell())->text(), QStringLiteral("3,000"));
  EXPECT_EQ(w->edit(reptext::expenses())->text(), QStringLiteral("400"));
  EXPECT_EQ(w->edit(reptext::profit())->text(), QStringLiteral("2,600"));
  EXPECT_EQ(w->edit(reptext::bankEnd())->text(), QStringLiteral("10"));
  EXPECT_TRUE(w->btnPrint->isEnabled());
  // Nobody provides the owner's window in this test: the button stays off.
  EXPECT_FALSE(w->btnOwner->isEnabled());
  int ownerShown = 0;
  WindowRegistry::provide(kOwnerInfoWindow, [&] { return ++ownerShown > 0; });
  QTest::mouseClick(w->btnMake, Qt::LeftButton);
  ASSERT_TRUE(w->btnOwner->isEnabled());
  QTest::mouseClick(w->btnOwner, Qt::LeftButton);
  EXPECT_EQ(ownerShown, 1);

  // The printout through the preview, read back.
  const QString text = nextPreviewAsPdf([&] { QTest::mouseClick(w->btnPrint, Qt::LeftButton); });
  EXPECT_TRUE(text.contains(QStringLiteral("صورت سود و زیان و عملکرد سال مالی 1403"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("فروش کالا:")));
  EXPECT_TRUE(text.contains(QStringLiteral("3,000")));
  EXPECT_TRUE(text.contains(QStringLiteral("2,600")));
  EXPECT_TRUE(text.contains(QStringLiteral("علی رضایی")));
  EXPECT_TRUE(text.contains(QStringLiteral("0012345678")));
  EXPECT_TRUE(text.contains(QStringLiteral("7134567890")));
  EXPECT_TRUE(text.contains(QStringLiteral("0713333")));
  (void)year;
}

TEST_P(ReportsWindowsTest, ReportPageOpensOnItsReportPrintsAndRefusesABadDate) {
  addBank(db(), QStringLiteral("ملت"), QStringLiteral("11"), 1000);
  addExpense(db(), QStringLiteral("اجاره"), words::paid(), 100, QStringLiteral("1403/01/20-10:00:00"));
  addExpense(db(), QStringLiteral("سود"), words::received(), 30, QStringLiteral("1403/02/21-10:00:00"));

  DayBookWindow* book = trigger("actGrossProfitMonthly");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->mode(), kDayBookReports);
  auto* page = qobject_cast<ReportPage*>(book->reportPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->currentKind(), ReportKind::GrossProfit);
  // The range: today's year to its real last day; the report ran at once.
  EXPECT_EQ(page->edttarikh0->text(), QStringLiteral("1403/01/01"));
  EXPECT_EQ(page->edttarikh1->text(), QStringLiteral("1403/12/30"));
  EXPECT_EQ(page->ListView2->count(), 12);
  EXPECT_EQ(page->ListView3->item(1)->text(), QStringLiteral("30"));
  EXPECT_EQ(page->Label7->text(), QStringLiteral("\r30"));

  // The monthly expenses, chosen through the keyboard.
  focusOn(page->cmbreport);
  page->chooseReport(ReportKind::MonthlyExpenses);
  QTest::mouseClick(page->btnreport, Qt::LeftButton);
  EXPECT_EQ(page->Label5->text(), reptext::reportMonthlyExpenses());
  EXPECT_EQ(page->ListView3->item(0)->text(), QStringLiteral("100"));

  // The printout: the balance sheet's word, the title and every row.
  const QString text = nextPreviewAsPdf([&] { QTest::mouseClick(page->btnprinttraz, Qt::LeftButton); });
  EXPECT_TRUE(text.contains(reptext::balanceSheet())) << text.toStdString();
  EXPECT_TRUE(text.contains(reptext::reportMonthlyExpenses()));
  EXPECT_TRUE(text.contains(QStringLiteral("اسفند")));

  // The preview's print button without a printer.
  ScriptedMessages messages;
  onNextModal([&](QWidget* w) {
    for (QAction* a : w->findChildren<QAction*>())
      if (a->toolTip() == ptext::kNoPrinter()) a->trigger();
    w->close();
  });
  QTest::mouseClick(page->btnprinttraz, Qt::LeftButton);
  EXPECT_TRUE(messages.wasShown(ptext::kNoPrinter()));

  // A month that does not exist: the date takes the focus, nothing runs, the
  // chart command stops.
  focusOn(page->edttarikh1);
  typeText(QStringLiteral("14031340"));
  page->chooseReport(ReportKind::Banks);
  messages.clear();
  QTest::mouseClick(page->btnchart, Qt::LeftButton);
  EXPECT_TRUE(page->chartRefused());
  EXPECT_FALSE(messages.shown().isEmpty());
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->edttarikh1));
  EXPECT_EQ(page->Label5->text(), reptext::reportMonthlyExpenses());  // the banks did not run

  // Without the range the banks run; a report without rows draws nothing.
  page->edttarikh1->setDate(QStringLiteral("1403/12/30"));
  db().exec(planted, QStringLiteral("DELETE FROM bank"));
  messages.clear();
  QTest::mouseClick(page->btnchart, Qt::LeftButton);
  EXPECT_EQ(messages.last(), reptext::noChartData());

  // The first entry opens the profit-and-loss window.
  page->chooseReport(ReportKind::ProfitLoss);
  QTest::mouseClick(page->btnreport, Qt::LeftButton);
  EXPECT_NE(child<ProfitLossWindow>(), nullptr);
}

TEST_P(ReportsWindowsTest, ChartOfThePersonsInTwoPartsAndAComparisonOfTwoYears) {
  addPerson(db(), QStringLiteral("a"), QStringLiteral("G1"), 300);
  addPerson(db(), QStringLiteral("b"), QStringLiteral("G2"), -120);
  addPerson(db(), QStringLiteral("c"), QStringLiteral("G3"), 50);
  const MonthlyReport persons = personsReport(db());

  ChartWindow chart(persons, reptext::reportPersons(), true, false);
  chart.show();
  EXPECT_TRUE(chart.cmbpart->isEnabled());
  chart.btnchartClick();
  EXPECT_EQ(chart.pointCounts(), QList<int>{2});  // debtors and creditors, up to the separator
  EXPECT_EQ(chart.chartTitle(), QStringLiteral("نمودار اشخاص"));
  chart.cmbpart->setCurrentIndex(1);
  QTest::mouseClick(chart.btnchart, Qt::LeftButton);
  const int groups = persons.rows.size() - persons.separatorRows;
  EXPECT_EQ(chart.pointCounts(), QList<int>{groups});
  // Every type of the list draws; the comparison is refused for persons.
  for (int type = 0; type < 7; ++type) {
    chart.cmbcharts->setCurrentIndex(type);
    chart.btnchartClick();
    EXPECT_EQ(chart.drawnType(), type);
    EXPECT_EQ(chart.seriesCount(), 1) << type;
  }
  ScriptedMessages messages;
  chart.cmbcharts->setCurrentIndex(int(ChartType::Comparison));
  chart.btnchartClick();
  EXPECT_EQ(messages.last(), reptext::noComparison());

  // A picture of the chart.
  QTemporaryDir pictures;
  const QString png = pictures.filePath(QStringLiteral("chart.png"));
  ASSERT_TRUE(chart.savePicture(png));
  EXPECT_FALSE(QImage(png).isNull());

  // 24 monthly rows compare as two years of 12.
  MonthlyReport months;
  months.title = reptext::reportMonthlyExpenses();
  for (const QString& m : reportMonths(ReportRange{true, QStringLiteral("1402/01/01"), QStringLiteral("1403/12/29")},
                                       QString()))
    months.rows << ReportRow{monthLabel(m), 100};
  ASSERT_EQ(months.rows.size(), 24);
  ChartWindow comparison(months, reptext::reportMonthlyExpenses(), false, true);
  comparison.show();
  EXPECT_FALSE(comparison.cmbpart->isEnabled());
  comparison.cmbcharts->setCurrentIndex(int(ChartType::Comparison));
  comparison.btnchartClick();
  EXPECT_EQ(comparison.pointCounts(), (QList<int>{12, 12}));
  EXPECT_EQ(comparison.seriesTitles(), (QStringList{"سال02", "سال03"}));
  EXPECT_EQ(comparison.chartTitle(), QStringLiteral("نمودار مقایسه ای هزینه های ماهانه"));
  // Below 13 rows the groups are of 6.
  months.rows = months.rows.mid(0, 12);
  EXPECT_EQ(comparisonGroups(months).size(), 2);
  EXPECT_EQ(comparisonGroups(months).first().values.size(), 6);
  months.rows = months.rows.mid(0, 1);
  EXPECT_TRUE(comparisonGroups(months).isEmpty());

  // Printed through the preview.
  bool previewSeen = false;
  onNextModal([&](QWidget* w) {
    previewSeen = qobject_cast<QPrintPreviewDialog*>(w) != nullptr;
    w->close();
  });
  comparison.printChart();
  EXPECT_TRUE(previewSeen);
}

// Enter on the focused "تهيه گزارش" makes the statement, as Space does;
// Escape closes the whole window, frame and all.
TEST_P(ReportsWindowsTest, ProfitLossWindowTakesEnterOnItsButtonAndEscapeClosesItsFrame) {
  addYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), true);
  ScriptedMessages messages;
  host->action("actProfitLoss")->trigger();
  auto* w = child<ProfitLossWindow>();
  ASSERT_NE(w, nullptr);
  QMdiSubWindow* frame = host->mdiArea()->subWindowList().last();
  ASSERT_EQ(frame->widget(), w);
  focusOn(w->DBLookupComboBox1);
  pressKey(Qt::Key_Down);
  QTRY_COMPARE(w->DBLookupComboBox1->currentIndex(), 0);
  focusOn(w->btnMake);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w->btnMake);
  pressKey(Qt::Key_Return);
  TRY_EXPECT_TRUE(w->statement().has_value());
  EXPECT_TRUE(w->btnPrint->isEnabled());

  QPointer<QMdiSubWindow> kept = frame;
  pressKey(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TRY_EXPECT_TRUE(kept.isNull() || !kept->isVisible());
  EXPECT_EQ(child<ProfitLossWindow>(), nullptr);
  EXPECT_TRUE(host->mdiArea()->subWindowList().isEmpty());
}

namespace {

// The month names as the chart draws them under its bars: for each name the
// text item Qt Charts laid out for it, when shown and whole inside the view.
// Qt hides the label of the first or last bar (it stays in the scene,
// invisible) when its box, as slanted, is wider than the bar.
QStringList drawnMonthNames(const ChartWindow& chart, const QStringList& names) {
  QStringList drawn;
  const QRectF shown = chart.chartView->mapToScene(chart.chartView->viewport()->rect()).boundingRect();
  for (QGraphicsItem* item : chart.chartView->scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    // The label is HTML, whose text keeps no double space.
    if (!text || !text->isVisible() || !names.contains(text->toPlainText().simplified())) continue;
    const QRectF box = text->sceneBoundingRect();
    if (box.width() > 0 && shown.contains(box)) drawn << text->toPlainText().simplified();
  }
  return drawn;
}

struct ChartNamesCase {
  const char* name;
  int months;
  QSize size;  // empty: the size the window opens with
  ChartType type;
  int steepest;  // the names' slant in degrees goes no further
};
void PrintTo(const ChartNamesCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class ChartMonthNames : public ::testing::TestWithParam<ChartNamesCase> {};

// Every month name under the bars is drawn whole, the first and the last too,
// at the size the chart opens with and at others.
TEST_P(ChartMonthNames, EveryNameIsDrawnWholeInsideTheView) {
  const ChartNamesCase& c = GetParam();
  MonthlyReport months;
  months.title = reptext::reportGrossProfit();
  QString month = QStringLiteral("1405/01");
  for (int i = 0; i < c.months; ++i, month = nextMonth(month)) months.rows << ReportRow{monthLabel(month), 1000.0 * (i + 1)};
  QStringList names;
  for (const ReportRow& r : months.rows) names << r.label.simplified();
  ChartWindow chart(months, reptext::reportGrossProfit(), false, false);
  // Drawn before it shows, as the report page draws it.
  chart.cmbcharts->setCurrentIndex(int(c.type));
  chart.btnchartClick();
  if (!c.size.isEmpty()) chart.resize(c.size);
  if (c.size.isEmpty()) {
    EXPECT_EQ(chart.size(), QSize(900, 620));
  }
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  TRY_ASSERT_TRUE(chart.chartView->chart()->plotArea().width() > 0);
  QBarCategoryAxis* axis = nullptr;
  for (QAbstractAxis* a : chart.chartView->chart()->axes())
    if (auto* found = qobject_cast<QBarCategoryAxis*>(a)) axis = found;
  ASSERT_NE(axis, nullptr);
  ASSERT_EQ(axis->categories().size(), names.size());
  TRY_EXPECT_EQ(drawnMonthNames(chart, names).size(), names.size());
  const QStringList drawn = drawnMonthNames(chart, names);
  for (const QString& name : names) EXPECT_TRUE(drawn.contains(name)) << name.toStdString();
  // The names stand apart, each under its own bar, in the months' order.
  QList<QRectF> boxes;
  for (QGraphicsItem* item : chart.chartView->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        text && text->isVisible() && names.contains(text->toPlainText().simplified()))
      boxes << text->sceneBoundingRect();
  std::sort(boxes.begin(), boxes.end(), [](const QRectF& a, const QRectF& b) { return a.center().x() < b.center().x(); });
  ASSERT_EQ(boxes.size(), names.size());
  const QRectF plot = chart.chartView->chart()->plotArea();
  for (int i = 0; i < boxes.size(); ++i) {
    const double centre = plot.left() + plot.width() * (i + 0.5) / boxes.size();
    EXPECT_NEAR(boxes[i].center().x(), centre, plot.width() / boxes.size() / 2) << i;
  }
  // Slanted no further than the bars' width asks.
  EXPECT_LE(std::abs(axis->labelsAngle()), c.steepest);
  EXPECT_FALSE(chart.chartView->grab().isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartMonthNames,
    ::testing::Values(ChartNamesCase{"TwelveMonthsAtTheOpeningSize", 12, QSize(), ChartType::VerticalBars, 90},
                      ChartNamesCase{"TwelveMonthsOnALine", 12, QSize(), ChartType::Line, 90},
                      ChartNamesCase{"TwelveMonthsAtTheSmallestSize", 12, QSize(680, 520), ChartType::VerticalBars, 90},
                      ChartNamesCase{"TwelveMonthsOnAWideScreen", 12, QSize(1340, 700), ChartType::VerticalBars, 45},
                      ChartNamesCase{"SixMonthsOnASmallChart", 6, QSize(660, 460), ChartType::VerticalBars, 90}),
    [](const ::testing::TestParamInfo<ChartNamesCase>& info) { return std::string(info.param.name); });

namespace {

// Every text the chart shows: its axes' labels, its bars' and points' marks.
QStringList chartTexts(const ChartWindow& chart) {
  QStringList texts;
  for (QGraphicsItem* item : chart.chartView->scene()->items()) {
    if (!item->isVisible()) continue;
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) texts << text->toPlainText();
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) texts << text->text();
  }
  return texts;
}

}  // namespace

// Amounts of millions read on the chart as a shop writes them: "," every
// three digits on the value axis and on the marks of bars, lines and points,
// never in scientific notation.
TEST(ChartLabels, AmountsShowWithThousandsSeparators) {
  MonthlyReport report;
  report.rows << ReportRow{QStringLiteral("فروردين 03"), 32450000} << ReportRow{QStringLiteral("ارديبهشت 03"), 12000000}
              << ReportRow{QStringLiteral("خرداد 03"), 7500000};
  ChartWindow chart(report, reptext::reportMonthlyExpenses(), false, false);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  QAction* marks = nullptr;
  for (QAction* a : chart.findChildren<QAction*>())
    if (a->text() == reptext::marksButton()) marks = a;
  ASSERT_NE(marks, nullptr);
  marks->setChecked(true);
  const auto scientific = [](const QStringList& texts) {
    for (const QString& t : texts)
      if (t.contains(QStringLiteral("e+"), Qt::CaseInsensitive)) return true;
    return false;
  };
  for (ChartType type : {ChartType::VerticalBars, ChartType::HorizontalBars, ChartType::Line, ChartType::Area,
                         ChartType::Points}) {
    chart.cmbcharts->setCurrentIndex(int(type));
    chart.btnchartClick();
    // The value axis's labels step by millions; the marks read as typed.
    TRY_EXPECT_TRUE(chartTexts(chart).contains(QStringLiteral("10,000,000"))) << int(type);
    const QStringList texts = chartTexts(chart);
    for (const QString& mark : {QStringLiteral("32,450,000"), QStringLiteral("12,000,000"), QStringLiteral("7,500,000")})
      EXPECT_TRUE(texts.contains(mark)) << int(type) << texts.join(u'|').toStdString();
    EXPECT_FALSE(scientific(texts)) << int(type) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("40000000"))) << int(type);
    EXPECT_FALSE(texts.contains(QStringLiteral("10000000"))) << int(type);
  }
  // Marks off: no amount is written over the points.
  marks->setChecked(false);
  TRY_EXPECT_FALSE(chartTexts(chart).contains(QStringLiteral("32,450,000")));
}

namespace {

// The texts Qt Charts laid out for the names that hold "VIP": one that read
// the markup holds it without its tags.
QStringList namesDrawn(const ChartWindow& chart) {
  QStringList drawn;
  for (QGraphicsItem* item : chart.chartView->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        text && text->isVisible() && text->toPlainText().contains(QStringLiteral("VIP")))
      drawn << text->toPlainText();
  return drawn;
}

QAction* chartTool(const ChartWindow& chart, const QString& caption) {
  for (QAction* a : chart.findChildren<QAction*>())
    if (a->text() == caption) return a;
  return nullptr;
}

}  // namespace

// A group's name typed as markup is drawn as typed under its bar or point, in
// the legend (a colour for each bar) and on its slice; the pictures it names
// (the books' own file, a FIFO) are never opened: the connection keeps its
// locks, and a save made afterwards is seen by the next connection.
TEST(ChartLabels, NamesFromTheBooksAreDrawnAsTyped) {
  FreshDatabase fresh(Engine::SQLite);
  const QString books = fresh.info().path;
  TypedMarkup markup(books);
  ASSERT_TRUE(markup.ready());
  addPerson(fresh.db(), QStringLiteral("a"), markup.text(), 300);
  addPerson(fresh.db(), QStringLiteral("b"), QStringLiteral("G2"), -120);
  ChartWindow chart(personsReport(fresh.db()), reptext::reportPersons(), true, false);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  QAction* marks = chartTool(chart, reptext::marksButton());
  QAction* colours = chartTool(chart, reptext::coloursButton());
  ASSERT_TRUE(marks && colours);
  marks->setChecked(true);
  // The second part: the persons' groups.
  chart.cmbpart->setCurrentIndex(1);
  struct Drawing {
    ChartType type;
    bool colourEach;
  };
  for (const Drawing d : {Drawing{ChartType::VerticalBars, false}, Drawing{ChartType::VerticalBars, true},
                          Drawing{ChartType::HorizontalBars, false}, Drawing{ChartType::Pie, false},
                          Drawing{ChartType::Line, false}}) {
    SCOPED_TRACE(int(d.type) * 10 + int(d.colourEach));
    colours->setChecked(d.colourEach);
    chart.cmbcharts->setCurrentIndex(int(d.type));
    chart.btnchartClick();
    TRY_EXPECT_FALSE(namesDrawn(chart).isEmpty());
    for (const QString& drawn : namesDrawn(chart))
      EXPECT_TRUE(drawn.contains(markup.text())) << drawn.toStdString();
  }
  EXPECT_FALSE(markup.fifoOpened()) << "the FIFO named as a picture was opened";
  const int persons = fresh.db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas")).toInt();
  expectBooksHeldAndLaterSaveSeen(books, QStringLiteral("mashkhas"), persons,
                                  [&] { addPerson(fresh.db(), QStringLiteral("c"), QStringLiteral("G3"), 50); });
}

// The chart's picture is exported as every file the program exports: on a
// disk that fills, the save is told under the window's caption with the file
// and the system's reason, the earlier picture stays byte for byte and no
// work file is left beside it; a FIFO in the picture's place is refused at
// once and nothing is written into it. With room, the picture takes the
// earlier one's place.
TEST(ChartPicture, AFullDiskOrAFifoLeavesWhatWasThere) {
  MonthlyReport report;
  report.rows << ReportRow{QStringLiteral("فروردين 03"), 32450000} << ReportRow{QStringLiteral("ارديبهشت 03"), 12000000};
  ChartWindow chart(report, reptext::reportMonthlyExpenses(), false, false);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.btnchartClick();
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("chart.png"));
  const QByteArray earlier = QByteArray("an earlier picture of the chart\n").repeated(400);
  ASSERT_TRUE(writeTestFile(png, earlier));
  ScriptedMessages messages;

  bool saved = true;
  {
    const FileSizeLimit fullDisk(1024);
    ASSERT_TRUE(fullDisk.isSet());
    saved = chart.savePicture(png);
  }
  EXPECT_FALSE(saved);
  const ScriptedMessages::ShownBox diskFull{QLatin1Char('e'), chart.windowTitle(),
                                            reptext::chartError() + fileErrorText(png, fileTooLargeReason()), 10};
  EXPECT_EQ(messages.boxes(), std::vector<ScriptedMessages::ShownBox>{diskFull});
  EXPECT_TRUE(wholeFile(png) == earlier) << "the earlier picture was spoiled";
  EXPECT_EQ(namesInFolder(dir.path()), QStringList{QStringLiteral("chart.png")});

  const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
  const HeldFifo held(fifo);
  ASSERT_TRUE(held.isHeld());
  messages.clear();
  EXPECT_FALSE(chart.savePicture(fifo));
  const ScriptedMessages::ShownBox refused{
      QLatin1Char('e'), chart.windowTitle(),
      reptext::chartError() + pickedtext::notPlainFileToWrite() + QStringLiteral("\r\n") + ltrIsolate(fifo), 10};
  EXPECT_EQ(messages.boxes(), std::vector<ScriptedMessages::ShownBox>{refused});
  EXPECT_EQ(held.waiting(), 0) << "the picture was written into the FIFO";

  ASSERT_TRUE(chart.savePicture(png));
  EXPECT_FALSE(QImage(png).isNull());
  EXPECT_EQ(namesInFolder(dir.path()), (QStringList{QStringLiteral("chart.png"), QStringLiteral("pipe.png")}));
}

TEST_P(ReportsWindowsTest, ChartCommandOfThePageShowsTheChartWindow) {
  addPerson(db(), QStringLiteral("a"), QStringLiteral("G1"), 300);
  DayBookWindow* book = trigger("actMonthlyReports");
  ASSERT_NE(book, nullptr);
  auto* page = qobject_cast<ReportPage*>(book->reportPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->currentKind(), ReportKind::SellInvoices);
  page->chooseReport(ReportKind::Persons);
  bool shown = false;
  onNextModal([&](QWidget* w) {
    auto* chart = qobject_cast<ChartWindow*>(w);
    ASSERT_NE(chart, nullptr);
    shown = true;
    EXPECT_TRUE(chart->cmbpart->isEnabled());
    EXPECT_EQ(chart->seriesCount(), 1);
    pressKey(Qt::Key_Escape);
  });
  QTest::mouseClick(page->btnchart, Qt::LeftButton);
  EXPECT_TRUE(shown);
}

// Every text of the hub shows whole: the cheques' note is not cut at an edge.
TEST_P(ReportsWindowsTest, TheHubShowsItsNoteWhole) {
  // The photo studio's hub, without its invoices' button, is the narrowest.
  const bool studio = startupSettings().photoStudioMode;
  startupSettings().photoStudioMode = true;
  // In the font the program draws Persian with, where there is one.
  const QFont before = QApplication::font();
  const int face = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"));
  if (face >= 0) QApplication::setFont(QFont(QFontDatabase::applicationFontFamilies(face).value(0), 10));
  host->action("actReportsHub")->trigger();
  startupSettings().photoStudioMode = studio;
  const auto restore = qScopeGuard([&] {
    QApplication::setFont(before);
    if (face >= 0) QFontDatabase::removeApplicationFont(face);
  });
  auto* hub = host->findChild<ReportsHub*>();
  ASSERT_NE(hub, nullptr);
  TRY_ASSERT_TRUE(hub->isVisible());
  const QList<QLabel*> labels = hub->findChildren<QLabel*>();
  const auto note = std::find_if(labels.begin(), labels.end(),
                                 [](const QLabel* l) { return l->text() == reptext::hubChequesNote(); });
  ASSERT_NE(note, labels.end());
  // No letter is drawn up to the label's edges, where it would be cut.
  const QImage drawn = (*note)->grab().toImage();
  const QColor ink = (*note)->palette().color(QPalette::WindowText);
  auto inked = [&](int x) {
    for (int y = 0; y < drawn.height(); ++y) {
      const QColor c = drawn.pixelColor(x, y);
      if (std::abs(c.lightness() - ink.lightness()) < 60) return true;
    }
    return false;
  };
  EXPECT_FALSE(inked(0));
  EXPECT_FALSE(inked(drawn.width() - 1));
  // Inside the hub.
  const QRect inHub((*note)->mapTo(hub, QPoint(0, 0)), (*note)->size());
  EXPECT_TRUE(hub->rect().contains(inHub));
  hub->close();
}

TEST_P(ReportsWindowsTest, HubButtonsCloseItAndOpenTheirWindows) {
  QStringList ran;
  for (const char* name : {hubactions::invoices(), hubactions::expenses(), hubactions::incomes(), hubactions::monthly()}) {
    const QString action = QLatin1String(name);
    host->bindAction(action, [&ran, action] { ran << action; });
  }
  host->action("actReportsHub")->trigger();
  auto* hub = host->findChild<ReportsHub*>();
  ASSERT_NE(hub, nullptr);
  QTRY_VERIFY(hub->isVisible());
  EXPECT_EQ(hub->windowTitle(), reptext::hubCaption());
  for (QPushButton* b : {hub->btnInvoice, hub->btnExpense, hub->btnIncome, hub->btnRep_profit}) {
    host->action("actReportsHub")->trigger();
    QTRY_VERIFY(hub->isVisible());
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(hub->isVisible());
  }
  EXPECT_EQ(ran, (QStringList{hubactions::invoices(), hubactions::expenses(), hubactions::incomes(),
                              hubactions::monthly()}));
  // The cheques' menu opens beside its button, the hub staying open.
  host->action("actReportsHub")->trigger();
  QTRY_VERIFY(hub->isVisible());
  int items = 0;
  onNextModal([&](QWidget* w) {
    items = static_cast<int>(w->actions().size());
    w->close();
  });
  QTest::mouseClick(hub->btnChecks, Qt::LeftButton);
  QTRY_COMPARE(items, 6);
  EXPECT_TRUE(hub->isVisible());
  hub->close();

  // Without the right to see profits the monthly reports are off.
  Rights rights = fullRights();
  rights[QStringLiteral("profitInInvoice")] = false;
  Session::instance().logIn(QStringLiteral("ali"), rights);
  host->action("actReportsHub")->trigger();
  QTRY_VERIFY(hub->isVisible());
  EXPECT_FALSE(hub->btnRep_profit->isEnabled());
  EXPECT_TRUE(hub->btnExpense->isEnabled());
  hub->close();
}

INSTANTIATE_ENGINES(ReportsWindowsTest);

}  // namespace
