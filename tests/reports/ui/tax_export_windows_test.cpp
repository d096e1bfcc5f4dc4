// The seasonal and the older tax export windows and the season's summary,
// offscreen on real databases: reached through the old tax reports' menu, the
// year's rates and threshold shown, a file saved through the save dialog, the
// choices of the older export and its summary in light red when negative.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "books/menu_texts.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "persons/ui/owner_info_dialog.h"
#include "persons/ui/persons_installer.h"
#include "printing/table_import.h"
#include "reports/tax_export_books.h"
#include "reports/tax_export_texts.h"
#include "reports/ui/older_tax_export_window.h"
#include "reports/ui/reports_installer.h"
#include "reports/ui/tax_export_window.h"
#include "reports/vat_texts.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Finds an open window by its type, since the tests have no pointer to what an action opens.
// Hidden windows are passed over and null means none is open, which lets a test use the call as
// its condition.
template <typename W>
W* openTaxWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* found = dynamic_cast<W*>(w); found && found->isVisible()) return found;
  return nullptr;
}

// Works on the databases of the base fixture, with a second tax year added and the reports
// installed in a host. The tests open their windows through the host's actions, as a user would.
class TaxExportWindowsTest : public TaxExportBooksTest {
 protected:
  void SetUp() override {
    TaxExportBooksTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    setWorkingDate(QStringLiteral("1403/05/06"));
    // Adds 1402 beside 1403 as a year whose threshold is zero, the case in which the export window
    // turns its buttons off.
    VatRateTable(db(), -1, QStringLiteral("1402"), 9, 0, 0, 1).insertRow();
    // The row went straight into the table, so rates remembered from before have to be dropped
    // before a window asks for them.
    forgetVATInfoCache();
    host = std::make_unique<TestHost>(db(), nullptr);
    installReports(*host);
    host->show();
  }
  void TearDown() override {
    // The export windows are top-level ones of their own. They are closed before the host and
    // before the base takes the databases away.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TaxExportWindow*>(w) || dynamic_cast<OlderTaxExportWindow*>(w)) w->close();
    closeHost(host);
    setWorkingDate(QString());
    TaxExportBooksTest::TearDown();
  }
  void trigger(const char* action) { host->action(QString::fromLatin1(action))->trigger(); }
  // One sale and one purchase in month 02, which is spring. Both 2,000,000 and 5,000,000 are above
  // the 1,000,000 threshold of 1403, so the seasonal export lists both. The summary test passes
  // true for vatRow and counts on the tax of the two invoices.
  void salesOfSpring(bool vatRow) {
    const qint64 g = good(QStringLiteral("کالای مشمول"), 2, QStringLiteral("12345"));
    person(QStringLiteral("ali"), QStringLiteral("آدرس علی"));
    person(QStringLiteral("s"), QStringLiteral("آدرس س"));
    invoice(words::invoiceSale(), QStringLiteral("ali"), QStringLiteral("1403/02/10-10:00:00"), 2000000,
            {taxbooks::InvoiceRow{g, QStringLiteral("کالای مشمول"), 10000}}, vatRow);
    invoice(words::invoicePurchase(), QStringLiteral("s"), QStringLiteral("1403/02/20-10:00:00"), 5000000,
            {taxbooks::InvoiceRow{g, QStringLiteral("کالای مشمول"), 100000}}, vatRow);
    // The owner's own details are stored as well, so that the exports find them filled in.
    writeOwnerInfo(db(), owner());
  }

  QTemporaryDir dir;
  std::unique_ptr<TestHost> host;
};

}  // namespace

TEST_P(TaxExportWindowsTest, TheExportsStandInTheOldTaxReportsMenuAndOpenOnceEach) {
  QMenu* old = nullptr;
  for (QAction* a : host->menu(menutext::accountingMenu())->actions())
    if (a->menu() && a->menu()->title() == vattext::oldTaxMenu()) old = a->menu();
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->actions().contains(host->action("actFinDep_TTMS")));
  EXPECT_TRUE(old->actions().contains(host->action("actTTMS")));
  EXPECT_EQ(host->action("actFinDep_TTMS")->text(), taxtext::exportAction());
  EXPECT_EQ(host->action("actTTMS")->text(), taxtext::olderAction());

  trigger("actFinDep_TTMS");
  TaxExportWindow* w = nullptr;
  // The assignment is part of the condition, so w points to the window as soon as the condition
  // holds.
  TRY_EXPECT_TRUE((w = openTaxWindow<TaxExportWindow>()) != nullptr);
  // A second trigger while the window is open must bring up the same one; the count below would be
  // 2 otherwise.
  trigger("actFinDep_TTMS");
  int shown = 0;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (dynamic_cast<TaxExportWindow*>(top) && top->isVisible()) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(w->windowTitle(), taxtext::exportCaption());
  EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblWorkbookNote"))->text(), taxtext::workbookNote());

  trigger("actTTMS");
  OlderTaxExportWindow* older = nullptr;
  TRY_EXPECT_TRUE((older = openTaxWindow<OlderTaxExportWindow>()) != nullptr);
  EXPECT_EQ(older->windowTitle(), taxtext::olderCaption());
}

// The export window stays in front of the other windows; «مشخصات شما»
// opens over it, its own dialog, in front with the keyboard, and the export
// window has the keyboard again once it closes.
TEST_P(TaxExportWindowsTest, YourInfoOpensOverTheExportWindow) {
  // The dialog behind the two buttons belongs to the persons part, which SetUp() does not install.
  installPersons(*host);
  trigger("actFinDep_TTMS");
  TaxExportWindow* w = nullptr;
  TRY_ASSERT_TRUE((w = openTaxWindow<TaxExportWindow>()) != nullptr);
  ASSERT_TRUE(activate(w));
  // Both buttons lead to the same dialog and go through the same checks; the trace names the one
  // that failed.
  for (QPushButton* button : {w->btnYourInfo1, w->btnYourInfo2}) {
    SCOPED_TRACE(button->objectName().toStdString());
    QWidget* over = nullptr;
    onNextModal([&](QWidget* modal) {
      ASSERT_NE(qobject_cast<OwnerInfoDialog*>(modal), nullptr);
      // Noted while the dialog is open, because it may be gone once the press returns. Over stays
      // null if the dialog has no parent or never opened, and the comparison below fails in both
      // cases.
      over = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
      EXPECT_EQ(QApplication::activeModalWidget(), modal);
      EXPECT_EQ(QApplication::activeWindow(), modal);
      // Closes the dialog; pressButton() would not return while it is open. The checks of the
      // active window therefore have to come before this key.
      pressKey(Qt::Key_Escape);
    });
    pressButton(button);
    EXPECT_EQ(over, w);
    TRY_EXPECT_EQ(QApplication::activeWindow(), w);
  }
}

TEST_P(TaxExportWindowsTest, TheYearShowsItsRatesAndASeasonIsSavedThroughTheSaveDialog) {
  salesOfSpring(false);
  ScriptedMessages m;
  trigger("actFinDep_TTMS");
  TaxExportWindow* w = nullptr;
  TRY_ASSERT_TRUE((w = openTaxWindow<TaxExportWindow>()) != nullptr);
  EXPECT_EQ(w->cmbYear->currentText(), QStringLiteral("1403"));
  // The total is the sum of the two rates, 6 + 3 = 9, and both year fields follow the year box.
  EXPECT_EQ(QStringList({w->edtVATPercent->text(), w->edtMuniPercent->text(), w->edtTotalPercent->text(),
                         w->edtLimit->text(), w->edtYear->text(), w->edtYearRef->text()}),
            QStringList({"6", "3", "9", "1,000,000", "1403", "1403"}));
  // The working date is in month 5, and summer is months 4 to 6. The month box stands on month 4,
  // not on the working month itself.
  EXPECT_EQ(w->cmbSeason->currentText(), QStringLiteral("تابستان"));
  EXPECT_EQ(w->cmbMonth->currentText(), QStringLiteral("تیر"));
  EXPECT_TRUE(w->btnSeason->isEnabled());

  // A year without threshold: both buttons off, and the user is told.
  activate(w);
  focusOn(w->cmbYear);
  // The years are listed from the newest down, so one step down from 1403 is 1402.
  pressKey(Qt::Key_Down);
  TRY_EXPECT_EQ(w->cmbYear->currentText(), QStringLiteral("1402"));
  EXPECT_EQ(m.last(), taxtext::limitZero(QStringLiteral("1402")));
  EXPECT_FALSE(w->btnSeason->isEnabled());
  EXPECT_FALSE(w->btnRef->isEnabled());
  EXPECT_EQ(w->edtYear->text(), QStringLiteral("1402"));
  // Going back to a year with a threshold has to turn the buttons on again, not just leave them
  // off.
  pressKey(Qt::Key_Up);
  TRY_EXPECT_TRUE(w->btnSeason->isEnabled());
  EXPECT_TRUE(w->btnRef->isEnabled());

  // Spring, saved where the dialog is told.
  focusOn(w->cmbSeason);
  // One step up from summer, at index 1, to spring at index 0.
  pressKey(Qt::Key_Up);
  TRY_EXPECT_EQ(w->cmbSeason->currentIndex(), 0);
  QTemporaryDir out;
  // Typed without an ending; the workbook is read back below as spring.xlsx, so the ending is
  // added on saving.
  const QString path = out.filePath(QStringLiteral("spring"));
  bool offered = false;
  onNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<QFileDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    offered = true;
    // The offered name is made of the year and the season chosen in the window.
    EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral("1403_Bahar.xlsx")))
        << dialog->selectedFiles().value(0).toStdString();
    typeText(path);
    pressKey(Qt::Key_Return);
  });
  // Question and save dialog both come up during the press, so both answers are prepared before
  // it.
  m.expect(QStringLiteral("گزارش از: *معاملات فصلی*"), MR_YES);
  pressButton(w->btnSeason);
  TRY_EXPECT_EQ(m.last(), taxtext::copyDone());
  EXPECT_TRUE(offered);
  const QList<ImportedTable> sheets = readWorkbook(path + QStringLiteral(".xlsx"));
  // Fatal, since sheets 4 and 5 are read by index next.
  ASSERT_EQ(sheets.size(), 7);
  EXPECT_EQ(sheets[4].rows.size(), 2);  // the header and the listed sale
  EXPECT_EQ(sheets[5].rows.size(), 2);
  // After the export the window is ready for another one: the waiting label is gone and the button
  // works again.
  EXPECT_FALSE(w->lblWait->isVisible());
  EXPECT_TRUE(w->btnSeason->isEnabled());
}

TEST_P(TaxExportWindowsTest, TheOlderExportsChoicesAndItsSummary) {
  salesOfSpring(true);
  ScriptedMessages m;
  trigger("actTTMS");
  OlderTaxExportWindow* w = nullptr;
  TRY_ASSERT_TRUE((w = openTaxWindow<OlderTaxExportWindow>()) != nullptr);
  EXPECT_EQ(w->edtYear->text(), QStringLiteral("1403"));
  // The window opens without a choice, which is what the message checked next depends on.
  EXPECT_FALSE(w->radSeasonRefuse->isChecked() || w->radSeason->isChecked() || w->radRefuse->isChecked());

  // No choice: told before anything else.
  pressButton(w->BitBtn1);
  // Compares the whole list of messages, so a second one after the first would fail too.
  EXPECT_EQ(m.shown(), QStringList({taxtext::chooseOutput()}));

  struct Case {
    QRadioButton* radio;
    bool season, month, summary;
  };
  // The cases run one after another on the same window, so each starts from the state the last one
  // left: the month box goes from on to off and on again, and the season box from off to on.
  for (const Case& c : {Case{w->radRefuse, false, true, false}, Case{w->radSeason, true, false, true},
                        Case{w->radSeasonRefuse, true, true, true}}) {
    SCOPED_TRACE(c.radio->objectName().toStdString());
    activate(w);
    focusOn(c.radio);
    pressKey(Qt::Key_Space);
    TRY_EXPECT_TRUE(c.radio->isChecked());
    EXPECT_EQ(w->cmbSeason->isEnabled(), c.season);
    EXPECT_EQ(w->cmbMonth->isEnabled(), c.month);
    EXPECT_EQ(w->btnSummary->isEnabled(), c.summary);
  }

  // Spring's summary: the purchase's tax is more than the sale's.
  focusOn(w->radSeason);
  pressKey(Qt::Key_Space);
  focusOn(w->cmbSeason);
  pressKey(Qt::Key_Up);
  TRY_EXPECT_EQ(w->cmbSeason->currentIndex(), 0);
  bool seen = false;
  onNextModal([&](QWidget* d) {
    auto* summary = dynamic_cast<TaxSummaryDialog*>(d);
    ASSERT_NE(summary, nullptr);
    seen = true;
    EXPECT_EQ(summary->windowTitle(), taxtext::summaryTitle(QStringLiteral("بهار")));
    EXPECT_EQ(summary->qSummSell->rowCount(), 1);
    EXPECT_EQ(summary->qSummSell->item(0, 0)->text(), words::invoiceSale());
    EXPECT_EQ(summary->qSummBuy->item(0, 1)->text(), QStringLiteral("100,000"));
    // Tax on the sale less tax on the purchase: 800 - 8000 = -7200. Below zero the amount is
    // followed by the words for a negative balance, and the field turns light red.
    EXPECT_EQ(summary->edtPayable->text(),
              formatAmount(800 - 8000) + QStringLiteral(" ") + taxtext::payableNegative());
    EXPECT_EQ(summary->edtPayable->palette().color(QPalette::Base), QColor(255, 175, 174));
    // Ends the modal dialog so that the press on the summary button can return.
    summary->reject();
  });
  // The handler above runs inside this press, so the references it captured are still alive.
  pressButton(w->btnSummary);
  TRY_EXPECT_TRUE(seen);
}

// Stands outside the unnamed namespace, after the last test, and runs each test above on the
// database engines.
INSTANTIATE_ENGINES(TaxExportWindowsTest);
