// The per-year VAT settings, the VAT type of goods and the tax report switch,
// offscreen on real databases, reached through the main window's actions and
// typed into through the focused control.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/first_year_fixture.h"
#include "books/menu_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/db_texts.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "reports/ui/reports_installer.h"
#include "reports/ui/tax_report_switch_dialog.h"
#include "reports/ui/vat_goods_window.h"
#include "reports/ui/vat_settings_dialog.h"
#include "reports/vat_texts.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Exercises the yearly VAT settings, the VAT type of goods and the tax report switch by keyboard
// and mouse, then checks the stored rows and flags. SetUp leaves the year without rates and the
// report switch off, so a test first sees the refusals; vatReady() then supplies what the windows
// require. Dialogs opened by an action are modal and are worked from drivers registered
// beforehand, while windows built directly in a test are shown without blocking it. The VAT cache,
// the switch and the working date are shared by the whole process and are reset around each test.
class VatWindowsTest : public FirstYearTest {
 protected:
  void SetUp() override {
    FirstYearTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    setWorkingDate(QStringLiteral("1403/05/06"));
    forgetVATInfoCache();
    setTTMSRepEnabled(false);
    host = std::make_unique<TestHost>(db(), nullptr);
    installReports(*host);
    host->show();
  }
  void TearDown() override {
    closeHost(host);
    forgetVATInfoCache();
    setTTMSRepEnabled(false);
    setWorkingDate(QString());
    FirstYearTest::TearDown();
  }
  // Plants an article in the given group and returns its key. The type is 0 for none, 1 for tax
  // contained in the price and 2 for tax added to it.
  qint64 good(const QString& kala, int type, const QString& group = QStringLiteral("g1")) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala, anbarnum, gooroh, VATType, tedad, ghymat) VALUES (?, '1', ?, ?, 0, 0)"),
        {kala, group, type}, QStringLiteral("cod"));
  }
  // Uses count() to read a single number, which here is the stored type itself and not a number of
  // rows.
  int typeOf(qint64 cod) { return count(QStringLiteral("SELECT VATType FROM anbar WHERE cod = ?"), {cod}); }
  // Stores 9 and 3 for 1403 with a threshold of 0 and switches VAT on. The cache is dropped last,
  // so the next reader sees the new state and not the earlier answer that the year has no rates.
  void vatReady() {
    VatRateTable(db(), -1, QStringLiteral("1403"), 9, 3, 0, 1).insertRow();
    enableOldStyleVAT(db());
    forgetVATInfoCache();
  }
  void trigger(const char* action) { host->action(QString::fromLatin1(action))->trigger(); }

  QTemporaryDir dir;
  std::unique_ptr<TestHost> host;
};

}  // namespace

TEST_P(VatWindowsTest, TheActionsStandInTheOldTaxReportsMenu) {
  QMenu* old = nullptr;
  for (QAction* a : host->menu(menutext::accountingMenu())->actions())
    if (a->menu() && a->menu()->title() == vattext::oldTaxMenu()) old = a->menu();
  ASSERT_NE(old, nullptr);
  // Only the first three entries and their order are checked, because further report actions
  // follow them in the same menu.
  EXPECT_EQ(old->actions().mid(0, 3), QList<QAction*>({host->action("actFinDep_actvVAT"), host->action("actVATMonitor"),
                                             host->action("actFinDep_actvTTMS")}));
  EXPECT_EQ(host->action("actFinDep_actvVAT")->text(), vattext::settingsCaption());
  EXPECT_EQ(host->action("actFinDep_actvTTMS")->text(), vattext::switchAction());
}

// Follows the settings from refusal to deletion: a clerk is turned away, the administrator
// declines and then accepts the terms, types the rates and the threshold, and saves. A second
// dialog then reads the stored year back and deletes it.
TEST_P(VatWindowsTest, SettingsAreTypedConfirmedAndOpenTheGoodsReview) {
  const qint64 pen = good(QStringLiteral("pen"), 0);
  ScriptedMessages m;
  logInClerk(true);
  bool opened = false;
  onNextModal([&](QWidget*) { opened = true; });
  trigger("actFinDep_actvVAT");
  EXPECT_EQ(m.last(), QStringLiteral("این عمل فقط توسط کاربر \"مدیر سیستم\" قابل انجام می باشد"));
  EXPECT_FALSE(opened);
  // The clerk's attempt opened no dialog, so its driver is still waiting and would otherwise take
  // the administrator's settings dialog.
  dropPendingModalDrivers();
  logInAdministrator();

  bool goodsShown = false;
  onNextModal([&](QWidget* w) {
    auto* d = qobject_cast<VatSettingsDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->radDisbale->isChecked());
    EXPECT_FALSE(d->pnlVATConfig->isVisible());
    // The terms refused: the radio goes back.
    onNextModal([](QWidget* terms) { qobject_cast<VatTermsDialog*>(terms)->btnRefuse->click(); });
    focusOn(d->radEnable3State);
    pressKey(Qt::Key_Space);
    TRY_EXPECT_TRUE(d->radDisbale->isChecked());
    EXPECT_FALSE(d->pnlVATConfig->isVisible());
    onNextModal([](QWidget* terms) { qobject_cast<VatTermsDialog*>(terms)->btnAccept->click(); });
    focusOn(d->radEnable3State);
    pressKey(Qt::Key_Space);
    TRY_ASSERT_TRUE(d->pnlVATConfig->isVisible());
    EXPECT_EQ(d->edtVAT->text(), QStringLiteral("0"));

    // The terms dialog has taken the activation; it is brought back here so that the typed keys
    // reach the settings dialog.
    activate(d);
    focusOn(d->cmbYear);
    typeText(QStringLiteral("۱۴۰۳"));
    // Persian digits become Latin as they are typed; the year is later looked up in VATInfo as the
    // text 1403.
    EXPECT_EQ(d->cmbYear->currentText(), QStringLiteral("1403"));
    pressKey(Qt::Key_Return);
    // Enter moves on field by field: year, first rate, second rate, report box, then the
    // threshold. Waiting for the focus at every step matters because typeText() writes to
    // whichever control has it.
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edtVAT);
    typeText(QStringLiteral("9"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edtMUT);
    typeText(QStringLiteral("3"));
    // The total is kept up to date while typing: 9 + 3 = 12.
    EXPECT_EQ(d->edtTotalVAT->text(), QStringLiteral("12"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->chkTTMS);
    EXPECT_FALSE(d->edtLimit->isVisible());
    // Space ticks the box, which brings up the threshold field; while hidden, that field could not
    // take the focus.
    pressKey(Qt::Key_Space);
    TRY_ASSERT_TRUE(d->edtLimit->isVisible());
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edtLimit);
    typeText(QStringLiteral("1000"));
    EXPECT_EQ(d->edtLimit->text(), QStringLiteral("1,000"));
    // A threshold of 1000 is refused and the window stays, the threshold focused.
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
    EXPECT_EQ(m.last(), vattext::limitWrong());
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->edtLimit);
    EXPECT_TRUE(d->isVisible());
    // The refusal leaves the field ready to be overwritten: typing gives 2,000,000 and not digits
    // added to the old 1,000.
    typeText(QStringLiteral("2000000"));
    EXPECT_EQ(d->edtLimit->text(), QStringLiteral("2,000,000"));
    m.expect(vattext::confirmStart(), MR_YES);
    // The saved settings open the VAT type window: the goods are to be reviewed.
    onNextModal([&](QWidget* g) {
      goodsShown = qobject_cast<VatGoodsWindow*>(g) != nullptr;
      g->close();
    });
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
  });
  trigger("actFinDep_actvVAT");
  EXPECT_TRUE(goodsShown);
  EXPECT_TRUE(m.wasShown(vattext::checkGoodsTypes()));
  // The threshold is stored as a plain number although the field shows it with separators, and the
  // year is marked as confirmed.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VATInfo WHERE vYear = '1403' AND vVAT = 9 AND vMuni = 3 AND "
                                 "vLimit = 2000000 AND vConfirmed = 1")),
            1);
  EXPECT_TRUE(getTTMSRepEnabled());
  // Saving only opens the review; the types of goods stay as they were until somebody sets them
  // there.
  EXPECT_EQ(typeOf(pen), 0);

  // Opened again: the year's values, the enabled radio; the year's row deleted through the pop-up item.
  VatSettingsDialog again(db());
  showActive(&again);
  EXPECT_TRUE(again.radEnable3State->isChecked());
  EXPECT_EQ(again.cmbYear->currentText(), QStringLiteral("1403"));
  EXPECT_EQ(again.edtLimit->text(), QStringLiteral("2,000,000"));
  EXPECT_TRUE(again.chkTTMS->isChecked());
  // The pattern requires the year in the question, so the yes is given to the deletion of 1403 and
  // to no other.
  m.expect(QStringLiteral("*سال شمسی 1403*"), MR_YES);
  again.deleteYear();
  EXPECT_EQ(m.last(), vattext::deleteDone());
  // 1403 was the one year stored, so its deletion empties the year list and the fields fall back
  // to their defaults.
  EXPECT_EQ(again.cmbYear->count(), 0);
  EXPECT_EQ(again.edtVAT->text(), QStringLiteral("0"));
  EXPECT_FALSE(again.chkTTMS->isChecked());
}

// The window holds the year's row as it read it: another computer's change
// of the rates since is not overwritten by its save, nor undone by its
// delete; each is refused as changed by another user, the window staying.
TEST_P(VatWindowsTest, RatesAnotherComputerChangedSinceTheWindowReadThemAreKept) {
  // The order is essential: the dialog reads 9 and 3 first and the other connection changes them
  // afterwards. Opened after the change, the dialog would hold the current row and its save would
  // be legitimate.
  vatReady();
  VatSettingsDialog d(db());
  showActive(&d);
  ASSERT_EQ(d.edtVAT->text(), QStringLiteral("9"));
  onAnotherConnection([](Database& other, BooksTransaction&) {
    other.exec(planted, QStringLiteral("UPDATE VATInfo SET vVAT = 8, vMuni = 2 WHERE vYear = '1403'"));
  });
  ScriptedMessages m;
  focusOn(d.edtVAT);
  // Selecting the old text first makes the typed 10 replace the 9 instead of being added to it.
  pressKey(Qt::Key_A, Qt::ControlModifier);
  typeText(QStringLiteral("10"));
  EXPECT_EQ(d.edtVAT->text(), QStringLiteral("10"));
  m.expect(vattext::confirmStart(), MR_YES);
  QTest::mouseClick(d.btnSave, Qt::LeftButton);
  EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
  EXPECT_TRUE(d.isVisible());
  // The refused save did not quietly refresh the row the window holds, so the deletion is measured
  // against the old values too and is refused in turn.
  m.expect(QStringLiteral("*سال شمسی 1403*"), MR_YES);
  d.deleteYear();
  EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VATInfo WHERE vYear = '1403' AND vVAT = 8 AND vMuni = 2")), 1);
}

// Three goods, two teas and a pen, are enough to tell the type filter, the search by code, the
// search by name, the single save and the save of the whole list apart. The action is tried once
// before the year has rates, to see its refusal.
TEST_P(VatWindowsTest, GoodsAreFilteredSearchedAndTheirTypeSet) {
  ScriptedMessages m;
  good(QStringLiteral("چای سبز"), 0);
  const qint64 black = good(QStringLiteral("چای سیاه"), 1);
  const qint64 pen = good(QStringLiteral("pen"), 0, QStringLiteral("g2"));
  trigger("actVATMonitor");
  EXPECT_EQ(m.last(), vattext::notReady());
  vatReady();

  VatGoodsWindow w(db());
  QWidget* box = showActive(&w);
  ASSERT_EQ(box, w.edtSearch);
  EXPECT_EQ(w.listedCodes().size(), 3);  // the pseudo-article is not listed
  // The type filter's second item: the goods whose tax is in the price.
  focusOn(w.cmbRep);
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down);
  TRY_ASSERT_EQ(w.cmbRep->currentIndex(), 2);
  EXPECT_EQ(w.listedCodes(), QList<qint64>({black}));
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w.edtSearch);
  focusOn(w.cmbRep);
  // Back to the first entry, which does not filter by type; otherwise the search for the pen,
  // whose type is 0, would find nothing.
  pressKey(Qt::Key_Up);
  pressKey(Qt::Key_Up);
  TRY_ASSERT_EQ(w.cmbRep->currentIndex(), 0);

  // Digits find the code; Enter goes to the type box and its explanation.
  focusOn(w.edtSearch);
  typeText(QString::number(pen));
  ASSERT_EQ(w.listedCodes(), QList<qint64>({pen}));
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w.cmbVAT);
  // The explanation belongs to the type box: it appears when the box gets the focus and disappears
  // when the focus moves on to the save button.
  TRY_EXPECT_TRUE(w.memDesc->isVisible());
  EXPECT_EQ(w.memDesc->text(), vattext::explainNone());
  // Without a type: its message, and the type box keeps the focus.
  w.btnSave->click();
  EXPECT_EQ(m.last(), vattext::chooseType());
  EXPECT_EQ(typeOf(pen), 0);
  focusOn(w.cmbVAT);
  // The box starts with nothing chosen, at index -1, so three presses lead to 0, 1 and 2. The
  // index is also the stored type, as the 2 read back below shows.
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down);
  pressKey(Qt::Key_Down);
  TRY_ASSERT_EQ(w.cmbVAT->currentIndex(), 2);
  EXPECT_EQ(w.memDesc->text(), vattext::explainAdded());
  pressKey(Qt::Key_Return);
  TRY_ASSERT_EQ(QApplication::focusWidget(), w.btnSave);
  TRY_EXPECT_FALSE(w.memDesc->isVisible());
  pressKey(Qt::Key_Space);
  TRY_EXPECT_EQ(typeOf(pen), 2);
  // The focus returns to the search box after a save, so the next article can be looked up without
  // the mouse.
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.edtSearch);
  EXPECT_EQ(w.model()->index(w.model()->rowOfCode(pen), kVgTypeText).data().toString(), vattext::typeAdded());

  // Every listed row: the two teas the search leaves, after the two questions.
  w.edtSearch->selectAll();
  typeText(QStringLiteral("چای"));
  ASSERT_EQ(w.listedCodes().size(), 2);
  // The type box still stands on 2 from the single save, and that is the type both questions name
  // and the whole list receives. The answers are scripted in the order in which the questions
  // come.
  m.expect(vattext::bulkFirstQuestion(vatTypeBoxText(2)), MR_YES);
  m.expect(vattext::bulkSecondQuestion(vatTypeBoxText(2)), MR_YES);
  w.btnAll->click();
  // Three rows in total: the pen saved on its own before, and the two teas changed now.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM anbar WHERE VATType = 2")), 3);
  EXPECT_EQ(typeOf(black), 2);
  // The VAT pseudo-article keeps type 0, since the bulk change goes by the listed rows and it is
  // not among them.
  EXPECT_EQ(count(QStringLiteral("SELECT VATType FROM anbar WHERE kala = ?"), {words::articleVat()}), 0);
}

// Checks the conditions in the order the action applies them: first the administrator, then a year
// with VAT rates. After that the switch is turned on with an amount, and a second visit tries to
// turn it off but cancels.
TEST_P(VatWindowsTest, TheReportSwitchWantsAnAmountAndCancelKeepsTheFlag) {
  ScriptedMessages m;
  logInClerk(true);
  trigger("actFinDep_actvTTMS");
  EXPECT_EQ(m.last(), QStringLiteral("این عمل فقط توسط کاربر \"مدیر سیستم\" قابل انجام می باشد"));
  logInAdministrator();
  trigger("actFinDep_actvTTMS");
  EXPECT_EQ(m.last(), vattext::vatFirst());
  vatReady();  // the year's threshold is 0

  onNextModal([&](QWidget* w) {
    auto* d = qobject_cast<TaxReportSwitchDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->radDisbale->isChecked());
    EXPECT_FALSE(d->pnlTTMSConfig->isVisible());
    focusOn(d->radEnable);
    pressKey(Qt::Key_Space);
    TRY_ASSERT_TRUE(d->pnlTTMSConfig->isVisible());
    EXPECT_EQ(d->edtLimit->text(), QStringLiteral("0"));
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    // The field starts at 0, the year's threshold, and turning the report on with 0 is refused;
    // the dialog stays open with the amount focused.
    EXPECT_EQ(m.last(), vattext::amountWrong());
    EXPECT_TRUE(d->isVisible());
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edtLimit);
    typeText(QStringLiteral("۵۰۰"));
    EXPECT_EQ(d->edtLimit->text(), QStringLiteral("500"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->BitBtn1);
    pressKey(Qt::Key_Space);
  });
  trigger("actFinDep_actvTTMS");
  EXPECT_TRUE(getTTMSRepEnabled());
  // The 500 typed in the dialog does not go into the year's VAT row: its threshold is still the 0
  // that vatReady() stored.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VATInfo WHERE vYear = '1403' AND vLimit = 0")), 1);

  onNextModal([&](QWidget* w) {
    auto* d = qobject_cast<TaxReportSwitchDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->radEnable->isChecked());
    // Picking the other radio hides the panel at once, but the stored flag changes only on
    // confirmation, so it is still on after Cancel.
    focusOn(d->radDisbale);
    pressKey(Qt::Key_Space);
    TRY_EXPECT_FALSE(d->pnlTTMSConfig->isVisible());
    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
  });
  trigger("actFinDep_actvTTMS");
  EXPECT_TRUE(getTTMSRepEnabled());
}

// Runs the tests above for the database engines it lists; a parameterized test without an
// instantiation is not executed.
INSTANTIATE_ENGINES(VatWindowsTest);
