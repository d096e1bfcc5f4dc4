// The land division and the unit invoice offscreen on both engines: a new
// unit refused at the planned count and accepted after raising it, a unit
// picked, priced and described in the invoice and the window cancelled
// (nothing written), and a sale settled through the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "books/schema/schema.h"
#include "construction/building_units.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/ui/land_division_window.h"
#include "construction/ui/deal_settlement_dialog.h"
#include "construction/ui/project_hub_window.h"
#include "construction/ui/unit_invoice_window.h"
#include "foundation/settings/data_folder.h"
#include "foundation/ui/amount_edit.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Gives each window test its own temporary data folder and helpers that plant units and build a
// blank sale, so a test starts with nothing linked and can tell afterwards what the windows wrote.
class UnitWindowsTest : public ConstructionTest {
 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so the windows never run against a
    // data folder that was not set.
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(setDataFolder(dir.path()));
  }
  // Plants a unit straight into the table, past the planned count that a save through the window
  // checks, and returns its VID. FID and KID are 0, so the unit starts neither sold nor bought.
  qint64 unitRow(const QString& name, double size) {
    return db().insertReturningKey(planted, QStringLiteral("INSERT INTO uvaheds (FID, KID, PID, Vname, Vmo, Vsize, V_Vahed, "
                                                  "VTozihat, Price, kprice) VALUES (0, 0, ?, ?, '', ?, ?, '', 0, 0)"),
                                   {projectId_, name, size, QStringLiteral("مترمربع")}, QStringLiteral("VID"));
  }
  // Puts the links, prices and description of each unit on one text line, ordered by VID. Two
  // snapshots are equal as long as no unit was added, removed or changed in these columns; name
  // and size are not covered.
  QString unitsSnapshot() {
    QSqlQuery q = db().query(QStringLiteral("SELECT VID, FID, KID, Price, kprice, VTozihat FROM uvaheds ORDER BY VID"));
    QStringList rows;
    while (q.next())
      rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                  .join(QLatin1Char('|'));
    return rows.join(QLatin1Char('\n'));
  }
  // A sale with its number and entry time but no person and no invoice date; a test that needs
  // these types them in the window or sets them itself.
  UnitInvoice newSale() {
    UnitInvoice i;
    i.pid = projectId_;
    i.kind = words::invoiceSale();
    i.fnum = 1;
    i.tarikhv = QStringLiteral("1403/03/01-10:00:00");
    return i;
  }
  QTemporaryDir dir;
};

TEST_P(UnitWindowsTest, NewUnitIsRefusedAtThePlannedCountAndAcceptedAfterRaisingIt) {
  ScriptedMessages m;
  LandDivisionWindow window(db(), projectId_, projectName());
  ASSERT_NE(showActive(&window), nullptr);
  EXPECT_EQ(window.edtkol->text(), QStringLiteral("0"));
  // Planned count 0 with no units: one more would already be above the limit, so the refusal comes
  // instead of the unit dialog.
  pressButton(window.BitBtn1);
  EXPECT_EQ(m.last(), ct::unitsAboveLimit());

  // The answer is queued before the press because the prompt opens and closes inside the button's
  // click.
  m.expectInput(ct::unitCountPrompt(), QStringLiteral("1"));
  pressButton(window.BitBtn4);
  EXPECT_EQ(window.edtkol->text(), QStringLiteral("1"));

  // Registered before the button is pressed: the dialog is modal, so the press does not return
  // until this callback has closed it.
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<UnitDialog*>(w);
    ASSERT_NE(d, nullptr);
    // The typing below goes to whichever box has the focus, and Enter moves to the next. Starting
    // in dedtmo, the texts land in vmo, vname and vsize in that order; another starting box would
    // shift all three.
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->dedtmo);
    typeAndEnter(QStringLiteral("ط۳"));
    typeAndEnter(QStringLiteral("آپارتمان"));
    typeText(QStringLiteral("95"));
    pressButton(d->btnok);
  });
  pressButton(window.BitBtn1);
  ASSERT_EQ(window.units().size(), 1);
  EXPECT_EQ(window.units().at(0).vname, QStringLiteral("آپارتمان"));
  // The digit was typed as Persian ۳ and is kept as Latin 3.
  EXPECT_EQ(window.units().at(0).vmo, QStringLiteral("ط3"));
  EXPECT_DOUBLE_EQ(window.units().at(0).vsize, 95);
  EXPECT_EQ(window.edtfeli->text(), QStringLiteral("1"));
  EXPECT_EQ(window.dtch(), -3);

  // A count below the units is refused.
  m.expectInput(ct::unitCountPrompt(), QStringLiteral("0"));
  pressButton(window.BitBtn4);
  EXPECT_EQ(m.last(), ct::unitCountBelowCurrent());
  // The refused 0 must not stay in the box: one unit exists, so the planned count is still 1.
  EXPECT_EQ(window.edtkol->text(), QStringLiteral("1"));
}

TEST_P(UnitWindowsTest, UnitsPickedPricedAndDescribedAreForgottenOnCancel) {
  const qint64 a = unitRow(QStringLiteral("الف"), 100);
  unitRow(QStringLiteral("ب"), 120);
  const QString before = unitsSnapshot();
  ScriptedMessages m;
  UnitInvoiceWindow window(db(), newSale(), projectName(), false);
  ASSERT_NE(showActive(&window), nullptr);
  // The picker is opened afresh for each unit. The first pick lives only in the draft, so the
  // second unit is still found at row 1.
  for (int pick = 0; pick < 2; ++pick) {
    onNextModal([pick](QWidget* w) {
      auto* picker = qobject_cast<LandDivisionWindow*>(w);
      ASSERT_NE(picker, nullptr);
      EXPECT_TRUE(picker->chkfilter->isChecked());
      picker->DBGrid1->setCurrentCell(pick, 0);
      focusOn(picker->edtprice);
      typeText(QStringLiteral("10"));
      pressButton(picker->btnsav);
    });
    pressButton(window.btnpick);
  }
  ASSERT_EQ(window.draft().lines().size(), 2);
  // 100 × 10 + 120 × 10 = 2,200: the typed price is per unit of size.
  EXPECT_EQ(window.edtsum->text(), QStringLiteral("2,200"));

  // The same unit again is refused by the picker, which stays open.
  onNextModal([&m](QWidget* w) {
    auto* picker = qobject_cast<LandDivisionWindow*>(w);
    ASSERT_NE(picker, nullptr);
    picker->DBGrid1->setCurrentCell(0, 0);
    focusOn(picker->edtprice);
    typeText(QStringLiteral("10"));
    pressButton(picker->btnsav);
    // Checked inside the callback, while the picker is still open; after the press on btnpick
    // returns there is no picker left to look at.
    EXPECT_EQ(m.last(), ct::unitAlreadySold());
    EXPECT_TRUE(picker->isVisible());
    // The refusal leaves the picker open, so the callback has to close it or the press on btnpick
    // would not return.
    pressButton(picker->BitBtn6);
  });
  pressButton(window.btnpick);
  EXPECT_EQ(window.draft().lines().size(), 2);

  window.DBGrid1->setCurrentCell(0, 0);
  m.expectInput(ct::priceChangePrompt(), QStringLiteral("20"));
  pressButton(window.btnprice);
  // Only the first line takes the new price: 100 × 20 + 120 × 10 = 3,200.
  EXPECT_EQ(window.edtsum->text(), QStringLiteral("3,200"));
  pressButton(window.btndesc);
  TRY_EXPECT_EQ(QApplication::focusWidget(), window.DBMemo1);
  typeText(QStringLiteral("نما سنگ"));
  // Leaving the memo raises the save question, so the Yes has to be queued before the focus moves
  // to edttozihat.
  m.expect(ct::saveChangesQuestion(), MR_YES);
  focusOn(window.edttozihat);
  EXPECT_EQ(window.draft().description(window.draft().lines().at(0).unit), QStringLiteral("نما سنگ"));

  pressButton(window.btncan);
  EXPECT_EQ(window.outcome(), 0);
  // The changed price and the description were accepted by the draft, yet the table must read
  // exactly as it did before the window opened.
  EXPECT_EQ(unitsSnapshot(), before);
  EXPECT_EQ(readUnit(db(), a)->fid, 0);
}

// A description pasted past what the unit's memo column holds is cut at the
// column's length in both boxes that write it: the unit dialog's and the
// unit invoice's.
TEST_P(UnitWindowsTest, TheDescriptionBoxesHoldWhatTheMemoColumnDoes) {
  // Each line is 99 letters and a line break, 100 characters. Dividing the limit by 100 and adding
  // one always passes it: a limit of 250 would give 3 lines, 300 characters. The letter takes two
  // bytes in UTF-8, so a cut counted in bytes would come too early and fail the comparison.
  QString line(99, QChar(0x628));
  line += QLatin1Char('\n');
  const QString pasted = line.repeated(kLongestMemo / line.size() + 1);
  ASSERT_GT(pasted.size(), kLongestMemo);
  UnitDialog dialog(db(), BuildingUnit{});
  UnitInvoiceWindow window(db(), newSale(), projectName(), false);
  // No unit is picked in this window, so the test itself makes the memo editable.
  window.DBMemo1->setReadOnly(false);
  for (QPlainTextEdit* memo : {dialog.DBMemo1, window.DBMemo1}) {
    memo->insertPlainText(pasted);
    // The start of the text is kept and the tail dropped; the insert as a whole is not refused.
    EXPECT_EQ(memo->toPlainText(), pasted.left(kLongestMemo));
  }
}

TEST_P(UnitWindowsTest, ASaleIsSettledThroughTheWindow) {
  const qint64 a = unitRow(QStringLiteral("الف"), 100);
  ScriptedMessages m;
  UnitInvoiceWindow window(db(), newSale(), projectName(), false);
  ASSERT_NE(showActive(&window), nullptr);
  onNextModal([](QWidget* w) {
    auto* picker = qobject_cast<LandDivisionWindow*>(w);
    ASSERT_NE(picker, nullptr);
    // No row is chosen here: with a single unit in the list, the picker has to start on it.
    focusOn(picker->edtprice);
    typeText(QStringLiteral("10"));
    pressButton(picker->btnsav);
  });
  pressButton(window.btnpick);
  // newSale carries no person, so the name is typed before the settlement is opened.
  focusOn(window.dcmbname);
  typeText(person());
  onNextModal([&m](QWidget* w) {
    auto* d = qobject_cast<DealSettlementDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("تسويه خريد/فروش واحدها"));
    // The total carried over from the invoice: 100 × 10 = 1,000.
    EXPECT_EQ(d->DBEdit4->text(), QStringLiteral("1,000"));
    // The choice comes before btnadd because it decides which prompt follows; index 2 leads to the
    // cash prompt.
    d->cmbkt->setCurrentIndex(2);
    m.expectInput(ct::cashPrompt(), QStringLiteral("1000"));
    pressButton(d->btnadd);
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    pressButton(d->btnok);
  });
  pressButton(window.btnok);
  // -3 tells a saved invoice from the 0 of a cancelled one. The messages shown are printed on
  // failure, as they may hold the refusal.
  EXPECT_EQ(window.outcome(), -3) << m.shown().join('\n').toStdString();
  // The sold unit's FID is the key of the new invoice, which is the way to find it from here.
  const qint64 fid = readUnit(db(), a)->fid;
  EXPECT_NE(fid, 0);
  EXPECT_DOUBLE_EQ(readUnitInvoice(db(), fid)->naghd, 1'000);
}

TEST_P(UnitWindowsTest, TheHubOpensAStoredInvoiceWithItsUnitsForAChange) {
  const qint64 a = unitRow(QStringLiteral("الف"), 100);
  unitRow(QStringLiteral("ب"), 50);
  UnitInvoiceDraft units(true);
  // pick returns the refusal text, or nothing when the unit is accepted, so false means success.
  ASSERT_FALSE(units.pick(*readUnit(db(), a), 10, 0));
  // The sale is settled without the invoice window, so the person and date are filled in by hand.
  UnitInvoice sale = newSale();
  sale.esm = person();
  sale.tarikh = QStringLiteral("1403/03/01");
  {
    // The scripted answers end with this block; the hub part below expects no question.
    ScriptedMessages m;
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    ASSERT_EQ(settleUnitInvoice(ctx(), UnitInvoiceSave{sale, units, DealPayment{1'000, 0, 0, {}, {}}, projectName(), false},
                                ct::unitSettlementCaption())
                  .outcome,
              DealSaveOutcome::Saved);
  }
  ProjectHubWindow hub(db(), projectId_, projectName());
  ASSERT_NE(showActive(&hub), nullptr);
  ASSERT_EQ(hub.dealRows().size(), 1);
  EXPECT_EQ(hub.dealRows().at(0).sharh, QStringLiteral("فروش واحد-") + person());
  EXPECT_DOUBLE_EQ(hub.dealRows().at(0).kol, 1'000);
  hub.dbgsood->setCurrentCell(0, 0);
  onNextModal([](QWidget* w) {
    auto* window = qobject_cast<UnitInvoiceWindow*>(w);
    ASSERT_NE(window, nullptr);
    // The unit "ب" was planted but not sold, so reopening the invoice must bring back one line,
    // not two.
    ASSERT_EQ(window->draft().lines().size(), 1);
    EXPECT_EQ(window->edtsum->text(), QStringLiteral("1,000"));
    EXPECT_EQ(window->dcmbname->currentText(), person());
    pressButton(window->btncan);
  });
  pressButton(hub.BitBtn10);
  // The hub row's key is the invoice key stored in the unit's FID, and cancelling the reopened
  // window leaves that link in place.
  EXPECT_EQ(readUnit(db(), a)->fid, hub.dealRows().at(0).key);
}

INSTANTIATE_ENGINES(UnitWindowsTest);

}  // namespace
