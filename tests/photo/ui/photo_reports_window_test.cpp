// The photo reports offscreen: the receipt lines report through its action
// (its search dialog, the article picked from the goods search, the refusal,
// the counts and profit, the title sort, the sums of the popup, the print read
// back, the refresh on a change and the one window of the run), and the studio
// performance report through its action and the day book's report list.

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
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/change_notifier.h"
#include "foundation/text/dates.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/window_registry.h"
#include "goods/ui/goods_search_dialog.h"
#include "photo/photo_report_texts.h"
#include "photo/receipt_lines_fixture.h"
#include "photo/ui/photo_installer.h"
#include "photo/ui/receipt_lines_window.h"
#include "photo/ui/studio_report_window.h"
#include "printing/print_texts.h"
#include "printing/ui/report_print.h"
#include "reports/report_windows.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

class PhotoReportsWindowTest : public PhotoReportTest {
 protected:
  void SetUp() override {
    PhotoReportTest::SetUp();
    ASSERT_TRUE(Session::instance().setWorkingDate(saveDay()));
    studioBefore = startupSettings().photoStudioMode;
    startupSettings().photoStudioMode = true;
    using namespace photowords;
    addReportReceipt(photoSale(), QStringLiteral("1403/02/08"), {{goods, 1, 100, 150, {}, {}, 10}, {service, 2, 0, 500}});
    addReportReceipt(photoSale(), QStringLiteral("1403/02/09"), {{goods, 1, 100, 150, {}, {}, 20}});
    addReportReceipt(photoSale(), QStringLiteral("1403/02/10"), {{goods, 1, 100, 150}});
    // A return as its save lays it: the price given back first, the cost second.
    addReportReceipt(photoSaleReturn(), QStringLiteral("1403/02/10"), {{goods, 1, 150, 100, {}, {}, 5}});
    addReportReceipt(photoPurchase(), QStringLiteral("1403/02/10"), {{gift, 3, 100, 0}});
    host = std::make_unique<TestHost>(db(), nullptr);
    installPhoto(*host);
    host->show();
    activate(host.get());
  }
  void TearDown() override {
    closeHost(host);
    startupSettings().photoStudioMode = studioBefore;
    Session::instance().clearWorkingDate();
    PhotoReportTest::TearDown();
  }

  // The report through its action, the search dialog driven by `step`.
  ReceiptLinesWindow* openLines(const std::function<void(ReceiptLineSearchDialog*)>& step) {
    onNextModal([step](QWidget* modal) {
      auto* dialog = qobject_cast<ReceiptLineSearchDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      step(dialog);
    });
    host->action(QStringLiteral("actrepriz"))->trigger();
    ReceiptLinesWindow* w = ReceiptLinesWindow::instance();
    EXPECT_NE(w, nullptr);
    if (w) {
      EXPECT_TRUE(waitUntil([w] { return w->isVisible(); }));
    }
    return w;
  }
  QStringList column(ReceiptLinesWindow* w, int c) {
    QStringList out;
    for (int r = 0; r < w->view()->model()->rowCount(); ++r)
      out << w->view()->model()->index(r, c).data().toString();
    return out;
  }

  bool studioBefore = false;
  std::unique_ptr<TestHost> host;
};

}  // namespace

TEST_P(PhotoReportsWindowTest, LinesReportSearchesCountsSortsSumsAndPrints) {
  ScriptedMessages msgs;
  // The preset entry range; the article from the goods search, sales and
  // their returns only. No kind at all is refused first.
  ReceiptLinesWindow* w = openLines([&](ReceiptLineSearchDialog* d) {
    EXPECT_TRUE(d->enter.box->isChecked());
    EXPECT_EQ(d->enter.from->text(), QStringLiteral("1402/11/07"));
    EXPECT_EQ(d->enter.to->text(), QStringLiteral("1403/04/10"));
    EXPECT_FALSE(d->action.from->isEnabled());
    for (QCheckBox* b : {d->chkBuy, d->chkSell, d->chkRetBuy, d->chkRetSell}) pressButton(b);
    msgs.expect(photoreporttext::noKind(), MR_OK);
    pressButton(d->btnOK);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(msgs.wasShown(photoreporttext::noKind()));
    pressButton(d->chkSell);
    pressButton(d->chkRetSell);
    pressButton(d->chkArticle);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edtArticle);
    onNextModal([](QWidget* modal) {
      ASSERT_NE(qobject_cast<GoodsSearchDialog*>(modal), nullptr);
      pressKey(Qt::Key_Return);
    });
    typeQueued(QStringLiteral("قاب عکس"));
    TRY_ASSERT_EQ(d->edtArticle->text(), QStringLiteral("قاب عکس"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->chkType);
    pressButton(d->btnOK);
  });
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_EQ(w->shownCount(), 4);
  EXPECT_EQ(w->edtsumsell->text(), QStringLiteral("3"));
  EXPECT_EQ(w->edtsumbuy->text(), QStringLiteral("1"));
  EXPECT_EQ(w->edttedadkol->text(), QStringLiteral("-2"));
  // Three frames sold at a margin of 50, one returned as its save lays it.
  EXPECT_EQ(w->edtsood->text(), QStringLiteral("100"));
  EXPECT_TRUE(w->choices().articleOn);

  // Every line of the preset search; the loss is tinted.
  w->search(defaultReceiptLineChoices(saveDay()));
  ASSERT_EQ(w->shownCount(), 6);
  EXPECT_EQ(w->edtsood->text(), QStringLiteral("800"));
  // A title click sorts by its column; the row numbers' title sorts nothing.
  QHeaderView* header = w->view()->horizontalHeader();
  emit header->sectionClicked(kRlColProfit);
  EXPECT_EQ(column(w, kRlColProfit).first(), QChar(0x200E) + QStringLiteral("-300"));
  EXPECT_EQ(column(w, kRlColProfit).last(), QStringLiteral("1,000"));
  const QStringList sorted = column(w, kRlColArticle);
  emit header->sectionClicked(kRlColRow);
  EXPECT_EQ(column(w, kRlColArticle), sorted);
  EXPECT_TRUE(msgs.shown().size() == 1);

  // The popup's sums over the selected lines, the VAT over every line.
  w->selectRows({0, 1});
  w->showSelectedProfit();
  EXPECT_EQ(msgs.last(), QStringLiteral("مجموع سود:\r\n-350"));  // the gifts bought and the return
  pressButton(w->btnSumVat);
  EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("ارزش افزوده فروش: 30\r\nارزش افزوده برگشت فروش: 5\r\n")));

  // Print the two selected lines: the footer counts them.
  overridePrinterInstalled(false);
  msgs.expect(ptext::kAskAllRows(), MR_NO);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("lines.pdf"));
  onNextModal([&](QWidget* modal) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
    ASSERT_NE(preview, nullptr);
    QAction* pdfAction = preview->findChild<QAction*>(QStringLiteral("actPdf"));
    ASSERT_NE(pdfAction, nullptr);
    onNextModal([&](QWidget* d) {
      ASSERT_NE(qobject_cast<QFileDialog*>(d), nullptr);
      typeText(pdf);
      pressKey(Qt::Key_Return);
    });
    pdfAction->trigger();
  });
  pressButton(w->btnprnlst);
  overridePrinterInstalled(std::nullopt);
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("ریز فروش"))) << text.toStdString();
  // The footer's figures of the two lines (pdftotext gives the line's
  // runs in their visual order).
  for (const char* part : {"خروجی 0", "ورودی 4", "مجموع سود", "350-"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

TEST_P(PhotoReportsWindowTest, LinesReportIsOneWindowRefreshedByChanges) {
  ReceiptLinesWindow* w = openLines([](ReceiptLineSearchDialog* d) { pressButton(d->btnOK); });
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_EQ(w->shownCount(), 6);
  activate(w);
  // A receipt saved meanwhile: the active report reads it at once.
  addReportReceipt(photowords::photoSale(), saveDay(), {{goods, 2, 100, 150}});
  ChangeNotifier::announce({{QStringLiteral("AFish"), QStringLiteral("AFishDet")}, true});
  TRY_EXPECT_EQ(w->shownCount(), 7);
  // Closed, it is hidden; the action shows the same window, and a cancelled
  // search leaves the report as it was.
  w->close();
  TRY_ASSERT_FALSE(w->isVisible());
  EXPECT_EQ(ReceiptLinesWindow::instance(), w);
  EXPECT_EQ(openLines([](ReceiptLineSearchDialog* d) { pressButton(d->btnCan); }), w);
  EXPECT_EQ(w->shownCount(), 7);
}

TEST_P(PhotoReportsWindowTest, StudioReportFromItsActionAndTheReportList) {
  addExpenseOrIncome(words::pardarExpense(), QStringLiteral("1403/02/10-23:59:59"), 400);
  // Through the action, for a range.
  onNextModal([](QWidget* modal) {
    auto* d = qobject_cast<DateRangeDialog*>(modal);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->CheckBox1->isChecked());
    pressButton(d->BitBtn1);
  });
  host->action(QStringLiteral("actrepstdio"))->trigger();
  QPointer<StudioReportWindow> report = host->findChild<StudioReportWindow*>();
  ASSERT_TRUE(report);
  const QString from = shamsiMinusDays(saveDay(), 40);
  EXPECT_EQ(report->Label1->text(), QStringLiteral("عملکرد استودیو از ") + from + QStringLiteral(" تا ") + saveDay());
  ASSERT_EQ(report->DBGrid1->rowCount(), 4);
  ASSERT_EQ(report->DBGrid2->rowCount(), 4);
  EXPECT_EQ(report->DBGrid1->item(3, 0)->text(), photoreporttext::expenses());
  EXPECT_EQ(report->DBGrid1->item(3, 1)->text(), QStringLiteral("400"));
  EXPECT_EQ(report->DBGrid2->item(1, 1)->text(), QStringLiteral("1,000"));  // the prints of the service
  EXPECT_EQ(report->lblz->text(), QStringLiteral("   400"));
  // The prints and the goods' profit: three sales of 50 less the returned one.
  EXPECT_EQ(report->lbls->text(), QStringLiteral("   1,100"));
  EXPECT_EQ(report->Label4->text(), QStringLiteral("   700"));
  // Escape closes and frees it.
  activate(report);
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_TRUE(report.isNull());

  // The day book's report list opens it through its key; no range is every date.
  ASSERT_TRUE(WindowRegistry::has(kStudioReportWindow));
  onNextModal([](QWidget* modal) {
    auto* d = qobject_cast<DateRangeDialog*>(modal);
    ASSERT_NE(d, nullptr);
    pressButton(d->CheckBox1);
    pressButton(d->BitBtn1);
  });
  WindowRegistry::open(kStudioReportWindow);
  report = host->findChild<StudioReportWindow*>();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->Label1->text(), photoreporttext::studioAllTitle());
  report->close();
  TRY_EXPECT_TRUE(report.isNull());
}

INSTANTIATE_ENGINES(PhotoReportsWindowTest);
