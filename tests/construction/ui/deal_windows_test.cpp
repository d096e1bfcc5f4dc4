// The materials, expense and transfer windows offscreen on both engines,
// typed through the focus widget: the materials lines merged, repriced and
// removed, settled with a bank transfer and an amount on another person's
// account; a lump-sum expense saved and reopened in its mode; a transfer
// within one project asked about first; the hub's buttons that open them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

#include "books/document_numbers.h"
#include "books/key_counter_texts.h"
#include "books/startup_settings.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/deal_windows.h"
#include "construction/doc_numbers.h"
#include "construction/item_lists.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/ui/construction_installer.h"
#include "construction/ui/deal_settlement_dialog.h"
#include "construction/ui/land_deal_window.h"
#include "construction/ui/materials_deal_window.h"
#include "construction/ui/materials_transfer_window.h"
#include "construction/ui/project_expense_window.h"
#include "construction/ui/project_hub_window.h"
#include "construction/ui/unit_invoice_window.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/bidi_text.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "invoicing/settlement_dialogs.h"
#include "persons/person_picker.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Types whole deals into the materials, expense, transfer and land windows, settles them and reads
// the stored rows back through the services. A deal window's OK button opens a modal settlement
// dialog, which a handler registered beforehand fills in; the dialogs beneath that one are
// replaced by providers in the window registry that return ready-made answers. The fixture sets
// the construction edition and a temporary data folder, and TearDown removes the settlement
// providers again. This name belongs to the second person, on whose account part of a settlement
// is placed.
QString dealWindowsOtherPerson() { return QStringLiteral("رضا مقدم"); }

class DealWindowsTest : public ConstructionTest {
 protected:
  // The edition is remembered before it is overwritten so that TearDown can restore it. The second
  // person is defined last, since that needs the database the base SetUp prepares.
  void SetUp() override {
    ConstructionTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(setDataFolder(dir.path()));
    edition_ = startupSettings().edition;
    startupSettings().edition = Edition::Construction;
    definePerson(dealWindowsOtherPerson());
  }
  // The registry outlives the test, so providers left in it would answer for the next one. The
  // transfer and cheque dialogs share one key type and fit in a loop; the person dialog returns
  // another type and is cleared separately.
  void TearDown() override {
    for (const auto* key : {&kSettlementTransferOutDialog, &kSettlementChequeDialog})
      WindowRegistry::provide(*key, nullptr);
    WindowRegistry::provide(kSettlementPersonDialog, nullptr);
    if (host) closeHost(host);
    startupSettings().edition = edition_;
    ConstructionTest::TearDown();
  }
  // One line typed into the materials window's entry boxes and added with
  // Enter on "اضافه كردن به ليست"; `newMaterial` and `newUnit` answer the
  // question about a new list entry.
  static void typeMaterialsLine(MaterialsDealWindow& w, ScriptedMessages& m, const QString& material,
                                const QString& size, const QString& unit, const QString& price, bool newEntries) {
    // The focus is set by hand only here; after that Enter must carry it from box to box, ending
    // again at the material box so that the next line can be typed at once.
    focusOn(w.dcmbmasaleh);
    typeText(material);
    // Scripted before Enter because the question about an unknown name comes up as the box is
    // left. Once answered Yes the name is in the list, so later lines with the same material and
    // unit pass false.
    if (newEntries) m.expect(QStringLiteral("مصالح نوشته شده جدید می باشد"), MR_YES);
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dedtsize);
    typeAndEnter(size);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dcmbvahed);
    typeText(unit);
    if (newEntries) m.expect(QStringLiteral("واحد نوشته شده جدید می باشد"), MR_YES);
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dedtprice);
    typeAndEnter(price);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.btnaddlist);
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dcmbmasaleh);
  }
  // An unsettled purchase without a person or lines; a test adds these through the window or
  // directly.
  MaterialsDeal newMaterialsDeal() {
    MaterialsDeal d;
    d.pid = projectId_;
    d.kind = words::invoicePurchase();
    d.faknum = 5;
    d.tarikh = QStringLiteral("1403/03/04");  // within the fixture's fiscal year
    d.tarikhv = QStringLiteral("1403/03/04-09:00:00");
    return d;
  }
  QTemporaryDir dir;
  std::unique_ptr<TestHost> host;
  Edition edition_ = Edition::General;
};

// Three typed lines become two, then one, and the 1,500 left is settled from the bank, on another
// account and on the person's own account. The end checks the deal, both balances it touched and
// the two list files.
TEST_P(DealWindowsTest, MaterialsLinesMergeAreRepricedRemovedAndSettledOnABankAndAnotherAccount) {
  ScriptedMessages m;
  MaterialsDealWindow w(db(), newMaterialsDeal(), projectName(), false);
  ASSERT_NE(showActive(&w), nullptr);
  focusOn(w.dcmbname);
  typeText(person());
  TRY_EXPECT_EQ(w.cmbmondeh->text(), QStringLiteral("0"));

  // The first line brings in both a new material and a new unit, so both questions are answered
  // Yes.
  typeMaterialsLine(w, m, QStringLiteral("سیمان"), QStringLiteral("10"), QStringLiteral("كیسه"), QStringLiteral("100"),
                    true);
  // Same material, unit and price as the line before, so it is added to that line: 10 and 5 make
  // 15.
  typeMaterialsLine(w, m, QStringLiteral("سیمان"), QStringLiteral("5"), QStringLiteral("كیسه"), QStringLiteral("100"),
                    false);
  // Only the price differs, and that is enough to keep a line of its own: 2 at 150 is 300.
  typeMaterialsLine(w, m, QStringLiteral("سیمان"), QStringLiteral("2"), QStringLiteral("كیسه"), QStringLiteral("150"),
                    false);
  ASSERT_EQ(w.DBGrid1->rowCount(), 2);
  EXPECT_EQ(w.DBGrid1->item(0, 1)->text(), QStringLiteral("15"));
  EXPECT_EQ(w.DBGrid1->item(1, 4)->text(), QStringLiteral("300"));
  // 15 at 100 and 2 at 150: 1,500 + 300 = 1,800.
  EXPECT_EQ(w.edtsum->text(), QStringLiteral("1,800"));

  // The second line's price becomes the first one's: still two lines.
  w.DBGrid1->setCurrentCell(1, 0);
  m.expectInput(ct::changePricePrompt(), QStringLiteral("100"));
  pressButton(w.btnchange);
  ASSERT_EQ(w.DBGrid1->rowCount(), 2);
  // Now 15 at 100 and 2 at 100, which is 1,700. Equal prices merge lines when one is added, not
  // when one is repriced.
  EXPECT_EQ(w.edtsum->text(), QStringLiteral("1,700"));
  // The row is chosen again before the delete, so the test does not depend on where repricing
  // leaves the current cell.
  w.DBGrid1->setCurrentCell(1, 0);
  pressButton(w.btndelline);
  ASSERT_EQ(w.DBGrid1->rowCount(), 1);
  EXPECT_EQ(w.edtsum->text(), QStringLiteral("1,500"));

  // The settlement: 1,000 from the bank, 300 on another account, 200 left.
  WindowRegistry::provide(kSettlementTransferOutDialog,
                          [](const SettlementDialogRequest& r) -> std::optional<formcheckh> {
                            EXPECT_FALSE(r.received);
                            // The bank is the fixture's own, so the 1,000 lands on the balance
                            // checked at the end.
                            return formcheckh{QStringLiteral("1403/03/04"), books::bankName(), QStringLiteral("77"),
                                              r.sharh, QStringLiteral("1-2"), QStringLiteral("1000")};
                          });
  WindowRegistry::provide(kSettlementPersonDialog, [](const OtherPersonRequest& r) -> std::optional<a_shkhas> {
    // The materials are bought, so the other person is credited, and both the side and the caption
    // passed to the dialog must say so.
    EXPECT_EQ(r.side, QStringLiteral("بستانكار"));
    EXPECT_EQ(r.caption, QStringLiteral("تسویه فاكتور پرداختی-به حساب . . ."));
    return a_shkhas{dealWindowsOtherPerson(), QStringLiteral("300")};
  });
  // Registered before OK is pressed on the deal window, since that press returns only after the
  // settlement dialog has closed. The guard inside closes the dialog if an ASSERT leaves the
  // handler early; otherwise the test would hang.
  onNextModal([&m](QWidget* shown) {
    auto* dialog = qobject_cast<DealSettlementDialog*>(shown);
    ASSERT_NE(dialog, nullptr);
    const auto closeDialog = qScopeGuard([dialog] {
      if (dialog->isVisible()) dialog->reject();
    });
    EXPECT_EQ(dialog->windowTitle(), ct::materialsSettlementCaption());
    EXPECT_EQ(dialog->DBEdit4->text(), QStringLiteral("1,500"));
    dialog->cmbkt->setCurrentIndex(DealSettlementDialog::Transfer);
    pressButton(dialog->btnadd);
    dialog->cmbkt->setCurrentIndex(DealSettlementDialog::ToAccount);
    pressButton(dialog->btnadd);
    ASSERT_EQ(dialog->DBGrid2->rowCount(), 2);
    // Rows keep the order in which they were added: the transfer is row 0 and the amount on the
    // account row 1, named after the person.
    EXPECT_EQ(dialog->DBGrid2->item(1, 1)->text(), QStringLiteral("به حساب ") + dealWindowsOtherPerson());
    // 1,500 less 1,000 from the bank less 300 on the other account leaves 200. It may stay open:
    // the deal is saved with it as the remainder.
    EXPECT_EQ(dialog->DBEdit4->text(), QStringLiteral("200"));
    m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    pressButton(dialog->btnok);
  });
  pressButton(w.btnok);
  TRY_EXPECT_EQ(w.outcome(), -3);
  EXPECT_FALSE(w.isVisible());
  // This is the only materials deal in the database, so its key can be read without a condition.
  const qint64 key = db().scalar(QStringLiteral("SELECT fakcode FROM umasaleh")).toLongLong();
  const auto stored = readMaterialsDeal(db(), key);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->esm, person());
  EXPECT_DOUBLE_EQ(stored->ghymatkoly, 1'500);
  EXPECT_DOUBLE_EQ(stored->mondeh, 200);
  ASSERT_EQ(stored->lines.size(), 1);
  // One line of 15 proves that the merged line was stored, not the two that were typed.
  EXPECT_EQ(stored->lines.at(0), (MaterialsLine{QStringLiteral("سیمان"), 15, 100, QStringLiteral("كیسه")}));
  EXPECT_DOUBLE_EQ(bankBalance(), -1'000);
  // Money owed to a person is negative in this balance, and the person had none before, so the 300
  // credited reads -300.
  EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {dealWindowsOtherPerson()}), -300);
  // The material was typed three times but must be in the list once.
  EXPECT_EQ(readItemList(materialsListFile()), QStringList{QStringLiteral("سیمان")});
  EXPECT_EQ(readItemList(unitListFile()), QStringList{QStringLiteral("كیسه")});
}

// A lump-sum expense has no quantity or unit of its own. The test checks how it is stored and that
// the window finds its way back to the same mode from the stored values.
TEST_P(DealWindowsTest, ALumpSumExpenseIsSavedAndReopensInItsMode) {
  ScriptedMessages m;
  ProjectExpense fresh;
  fresh.pid = projectId_;
  fresh.pardar = words::paid();
  fresh.num = 1;
  fresh.tarikh = QStringLiteral("1403/04/01");
  fresh.tarikhv = QStringLiteral("1403/04/01-08:00:00");
  {
    ProjectExpenseWindow w(db(), fresh, projectName(), false);
    ASSERT_NE(showActive(&w), nullptr);
    EXPECT_TRUE(w.radvahed->isChecked());
    focusOn(w.dcmbhname);
    typeText(QStringLiteral("دستمزد"));
    // The expense name is new, so leaving its box asks whether to add it to the list; the file is
    // read back after the save.
    m.expect(QStringLiteral("هزینه نوشته شده جدید می باشد"), MR_YES);
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dcmbpardar);
    focusOn(w.dcmbname);
    typeText(person());
    pressButton(w.radnovahed);
    // Choosing the lump-sum mode moves the focus to the total, so the amount below can be typed
    // without focusing the box first.
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dedtfinall2);
    EXPECT_FALSE(w.dedtsize->isEnabled());
    typeText(QStringLiteral("2000"));
    EXPECT_EQ(w.edtsum->text(), QStringLiteral("2,000"));
    onNextModal([&m](QWidget* shown) {
      auto* dialog = qobject_cast<DealSettlementDialog*>(shown);
      ASSERT_NE(dialog, nullptr);
      const auto closeDialog = qScopeGuard([dialog] {
        if (dialog->isVisible()) dialog->reject();
      });
      EXPECT_EQ(dialog->windowTitle(), ct::expenseSettlementCaption());
      dialog->cmbkt->setCurrentIndex(DealSettlementDialog::Cash);
      m.expectInput(ct::cashPrompt(), QStringLiteral("2000"));
      pressButton(dialog->btnadd);
      // The 2,000 in cash covers the whole expense, so nothing is left for the person's account.
      EXPECT_EQ(dialog->DBEdit4->text(), QStringLiteral("0"));
      m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
      pressButton(dialog->btnok);
    });
    pressButton(w.btnok);
    TRY_EXPECT_EQ(w.outcome(), -3);
  }
  const qint64 key = db().scalar(QStringLiteral("SELECT scode FROM uhazineh")).toLongLong();
  // The expense is stored under a negative key, and it must be read back with the sign kept.
  EXPECT_LT(key, 0);
  const auto stored = readProjectExpense(db(), key);
  ASSERT_TRUE(stored);
  // The lump sum is stored as 1 at a price of 2,000 with an empty unit, so size times price still
  // gives the total.
  EXPECT_DOUBLE_EQ(stored->s_ize, 1);
  // QString treats null and empty as equal in a comparison, so the check holds whichever of the
  // two an engine returns.
  EXPECT_EQ(stored->vahed, QString());
  EXPECT_DOUBLE_EQ(stored->price, 2'000);
  EXPECT_EQ(readItemList(expenseNameListFile()), QStringList{QStringLiteral("دستمزد")});

  // Reopened for change: the lump-sum mode with the same total; switching
  // to the unit mode empties the amounts.
  ProjectExpenseWindow w(db(), *stored, projectName(), true);
  ASSERT_NE(showActive(&w), nullptr);
  EXPECT_TRUE(w.radnovahed->isChecked());
  EXPECT_FALSE(w.dcmbvahed->isEnabled());
  EXPECT_EQ(w.edtsum->text(), QStringLiteral("2,000"));
  // The total is also asked of the window's own data, not only of its label, since that data is
  // what a save would use.
  EXPECT_EQ(w.typedExpense().total(), 2'000);
  pressButton(w.radvahed);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.dcmbvahed);
  // A lump sum cannot be split into a size and a price, so the switch starts again from nothing
  // instead of carrying the 2,000 over.
  EXPECT_EQ(w.edtsum->text(), QStringLiteral("0"));
  EXPECT_TRUE(w.dedtfinall2->text().isEmpty());
  w.reject();
}

// The OK button is pressed four times with one more condition met or answered each time: no kind,
// no other project, the same project refused, the same project accepted. Only the last press may
// write.
TEST_P(DealWindowsTest, ATransferAsksForItsKindAndWithinOneProjectAsksBeforeItIsStored) {
  ScriptedMessages m;
  MaterialsTransferWindow w(db(), projectId_, projectName());
  ASSERT_NE(showActive(&w), nullptr);
  focusOn(w.dcmbmasaleh);
  typeText(QStringLiteral("میلگرد"));
  focusOn(w.dedtsize);
  typeText(QStringLiteral("10"));
  focusOn(w.dcmbvahed);
  typeText(QStringLiteral("شاخه"));
  focusOn(w.dedtprice);
  typeText(QStringLiteral("50000"));
  // 10 at 50,000 is 500,000, worked out while typing and before anything is saved.
  EXPECT_EQ(w.edtsum->text(), QStringLiteral("500,000"));
  m.expect(ct::transferKindMissing(), MR_OK);
  pressButton(w.btnok);
  EXPECT_TRUE(m.wasShown(ct::transferKindMissing()));
  // With the kind chosen the next refusal is about the missing project, which shows the order of
  // the checks.
  pressButton(w.radafzayesh);
  m.expect(ct::transferProjectMissing(), MR_OK);
  pressButton(w.btnok);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.btnprjsel);

  // Sets the project directly, so the picker window need not be opened. It is the source project
  // itself, which brings up the question.
  w.setOtherProject(projectId_, projectName());
  m.expect(QStringLiteral("پروژهای مبدا و مقصد یكی می باشند"), MR_NO);
  pressButton(w.btnok);
  // No must leave the table empty and put the user back on the project button, where another
  // project can be chosen.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM utrans")).toInt(), 0);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.btnprjsel);
  m.expect(QStringLiteral("پروژهای مبدا و مقصد یكی می باشند"), MR_YES);
  pressButton(w.btnok);
  TRY_EXPECT_EQ(w.outcome(), -3);
  // One transfer is stored as two rows, an increase with rid 1 and then a decrease with rid -1.
  // Sorting by TID gives them in the order they were written.
  QSqlQuery q = db().query(QStringLiteral("SELECT fPID, topid, kind, tsize, tprice, rid FROM utrans ORDER BY TID"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("افزایش"));
  EXPECT_EQ(q.value(5).toInt(), 1);
  ASSERT_TRUE(q.next());
  // Both ends are the same project here, so from and to hold the same id.
  EXPECT_EQ(q.value(0).toLongLong(), projectId_);
  EXPECT_EQ(q.value(1).toLongLong(), projectId_);
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("كاهش"));
  EXPECT_DOUBLE_EQ(q.value(3).toDouble() * q.value(4).toDouble(), 500'000);
  EXPECT_EQ(q.value(5).toInt(), -1);
  // A third row would mean that the press answered No had been stored after all.
  EXPECT_FALSE(q.next());
}

// The deal is stored through the service, not the window, so that the hub starts with one row.
// Every window opened from the hub is then closed without saving, and the count at the end must
// still be one.
TEST_P(DealWindowsTest, TheHubOpensTheNewDealWindowsAndAStoredDealForChange) {
  // A stored materials deal, settled in full.
  ScriptedMessages m;
  m.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
  MaterialsDeal d = newMaterialsDeal();
  d.esm = person();
  d.tarikh = QStringLiteral("1403/03/04");
  // 4 at 250 is 1,000, which the cash below pays in full; it is also the total the hub and the
  // reopened window must show.
  addMaterialsLine(d.lines, {QStringLiteral("گچ"), 4, 250, QStringLiteral("كیسه")});
  DealPayment pay;
  pay.naghd = 1'000;
  ASSERT_EQ(settleMaterialsDeal(ctx(), MaterialsDealSave{d, pay, projectName(), false}, QString()).outcome,
            DealSaveOutcome::Saved);

  ProjectHubWindow hub(db(), projectId_, projectName());
  ASSERT_NE(showActive(&hub), nullptr);
  for (QPushButton* b : {hub.BitBtn9, hub.BitBtn2, hub.BitBtn4}) EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  ASSERT_EQ(hub.dbgsood->rowCount(), 1);
  EXPECT_EQ(hub.dbgsood->item(0, 4)->text(), QStringLiteral("1,000"));
  for (const auto& [button, name] : {std::pair{hub.BitBtn9, "TBfrmMasaleh"}, std::pair{hub.BitBtn4, "TBFrmHazineh"},
                                     std::pair{hub.BitBtn2, "TBFrmTransfer"}}) {
    // The handler serves one modal window, so each button gets a new one. The name is copied with
    // an explicit initialiser because a structured binding cannot be captured by its bare name
    // before C++20.
    onNextModal([name = name](QWidget* shown) {
      EXPECT_EQ(shown->objectName(), QLatin1String(name));
      // Closing the window is what lets the button press return; without it the loop would stop at
      // the first button.
      static_cast<QDialog*>(shown)->reject();
    });
    pressButton(button);
  }
  // "مشاهده يا تغيير" on the deal's row: its lines in the window.
  hub.dbgsood->setCurrentCell(0, 0);
  onNextModal([](QWidget* shown) {
    auto* w = qobject_cast<MaterialsDealWindow*>(shown);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(w->edtsum->text(), QStringLiteral("1,000"));
    // The person comes from the stored deal, so the window was filled from the row and not opened
    // as a new deal.
    EXPECT_EQ(w->dcmbname->currentText(), person());
    w->reject();
  });
  pressButton(hub.BitBtn10);
  // Looking at a stored deal and leaving it must neither remove it nor add a second one.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM umasaleh")).toInt(), 1);

  // The windows are provided for the other lists.
  host = std::make_unique<TestHost>(db(), nullptr);
  installConstruction(*host);
  EXPECT_TRUE(WindowRegistry::has(kMaterialsDealWindow));
  EXPECT_TRUE(WindowRegistry::has(kProjectExpenseWindow));
  EXPECT_TRUE(WindowRegistry::has(kMaterialsTransferWindow));
}

// The materials and the land window: leaving the person box with a name that
// is no person offers the new-person window.
TEST_P(DealWindowsTest, LeavingAnUnknownNameOffersTheNewPersonWindow) {
  QStringList opened;
  // Takes the place of the new-person window: it notes the name it was given and defines that
  // person, as a user who fills in the window would.
  WindowRegistry::provide(kNewPersonWindow, [this, &opened](const QString& name) {
    opened << name;
    definePerson(name);
  });
  // The provider holds a reference to the local list, and TearDown does not clear this key, so it
  // has to be removed before the list goes. Being declared after the list, the guard runs first.
  const auto forget = qScopeGuard([] { WindowRegistry::provide(kNewPersonWindow, nullptr); });
  // A generic lambda, because the two windows are separate types that merely share the names of
  // the boxes used here.
  auto check = [&](auto& w, const QString& stranger) {
    SCOPED_TRACE(w.windowTitle().toStdString());
    ScriptedMessages m;
    opened.clear();
    ASSERT_NE(showActive(&w), nullptr);
    // No keeps the name as typed.
    focusOn(w.dcmbname);
    typeText(stranger);
    m.expect(QStringLiteral("شخص مورد نظر تعریف نشده"), MR_NO);
    pressKey(Qt::Key_Return);
    // After No the focus still moves on to the date, so an unknown name does not hold the user in
    // the box.
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.edttarikh);
    EXPECT_EQ(w.dcmbname->currentText(), stranger);
    EXPECT_TRUE(opened.isEmpty());
    // Yes opens the window with the name; the box is emptied and offers him.
    focusOn(w.dcmbname);
    m.expect(QStringLiteral("شخص مورد نظر تعریف نشده"), MR_YES);
    // The unknown name is still in the box, so leaving it a second time asks again; this time the
    // answer is Yes.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{stranger});
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.dcmbname);
    EXPECT_TRUE(w.dcmbname->currentText().isEmpty());
    // The person was defined only during the callback, so finding the name means the box reloaded
    // its list afterwards.
    EXPECT_GE(w.dcmbname->findText(stranger), 0);
    // A defined name asks nothing.
    typeText(person());
    // No answer is scripted for this Enter: the name is known, and the focus goes straight to the
    // date.
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), w.edttarikh);
    w.reject();
  };
  {
    MaterialsDealWindow w(db(), newMaterialsDeal(), projectName(), false);
    check(w, QStringLiteral("نادر صالحی"));
  }
  LandDeal land;
  land.pid = projectId_;
  land.kind = words::invoicePurchase();
  LandDealWindow w(db(), land, projectName(), false);
  check(w, QStringLiteral("ناهید کریمی"));
}

// The number box of every construction document takes digits alone: a sign
// or a blank is refused as it is typed, in Persian, saying what may be
// typed. A land deal whose box holds 0 is refused in Persian when it is
// settled, its box focused, and nothing is saved.
TEST_P(DealWindowsTest, ANumberBoxTakesDigitsAloneAndALandDealNumberedZeroIsRefused) {
  ScriptedMessages m;
  // Shared by all four windows. It leaves 51 in the box and the window open, so the caller closes
  // it or goes on from there.
  auto typeInto = [&](QDialog& w, QLineEdit* box, DocCounter counter) {
    ASSERT_NE(showActive(&w), nullptr);
    focusOn(box);
    // Selects the number already in the box, so the typed text replaces it instead of being added
    // to it.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    m.clear();
    typeText(QStringLiteral("-5 1"));
    // Of the four characters typed, the minus sign and the blank are refused with one message
    // each, so the same text must appear exactly twice. The digits 5 and 1 go through and give 51.
    EXPECT_EQ(m.shown(), QStringList(2, documentNumberForm(docNumbersOf(counter))));
    EXPECT_EQ(box->text(), QStringLiteral("51"));
  };
  {
    MaterialsDealWindow w(db(), newMaterialsDeal(), projectName(), false);
    SCOPED_TRACE("materials");
    typeInto(w, w.dedtnum, DocCounter::Materials);
    w.reject();
  }
  {
    ProjectExpense expense;
    expense.pid = projectId_;
    expense.pardar = words::paid();
    expense.num = 1;
    expense.tarikh = QStringLiteral("1403/04/01");
    ProjectExpenseWindow w(db(), expense, projectName(), false);
    SCOPED_TRACE("expense");
    typeInto(w, w.dedtnum, DocCounter::Expense);
    w.reject();
  }
  {
    UnitInvoice unit;
    unit.pid = projectId_;
    unit.kind = words::invoiceSale();
    unit.fnum = 1;
    UnitInvoiceWindow w(db(), unit, projectName(), false);
    SCOPED_TRACE("unit");
    typeInto(w, w.dedtnum, DocCounter::Unit);
    w.reject();
  }
  // Everything but the number is filled in properly, so when the deal is refused below the zero is
  // the only cause.
  LandDeal land;
  land.pid = projectId_;
  land.kind = words::invoicePurchase();
  land.faknum = 1;
  land.esmcode = person();
  land.tarikh = QStringLiteral("1403/03/04");
  land.price = 1000;
  land.sizew = 2;
  land.vahed = QStringLiteral("متر");
  LandDealWindow w(db(), land, projectName(), false);
  SCOPED_TRACE("land");
  typeInto(w, w.dedtnum, DocCounter::Land);
  // The box still holds 51 from the typing check; selecting it makes the next key replace it,
  // giving 0 and not 510.
  pressKey(Qt::Key_A, Qt::ControlModifier);
  typeText(QStringLiteral("0"));
  // Drops the two messages from the typing check, so the list compared below holds only what the
  // OK button brings up.
  m.clear();
  pressButton(w.btnok);
  TRY_EXPECT_EQ(QApplication::focusWidget(), w.dedtnum);
  // Zero is made of digits and passes the box as it is typed, so it is caught only on settling.
  // The number is wrapped as left-to-right text inside the Persian sentence, and the comparison
  // includes that wrapping.
  EXPECT_EQ(m.shown(), QStringList{keytext::typedNumberMalformed(docNumbersOf(DocCounter::Land).kindName,
                                                                  ltrIsolate(QStringLiteral("0")),
                                                                  documentNumberForm(docNumbersOf(DocCounter::Land)))});
  // The window stays open with the number box focused, so the user can correct it without entering
  // the deal again.
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM uzamin")), 0);
  w.reject();
}

INSTANTIATE_ENGINES(DealWindowsTest);

}  // namespace
