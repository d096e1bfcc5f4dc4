// The photo receipt's settlement dialogs offscreen: the full settlement (its
// amounts, lines, remove, the remainder question and the prepayment that the
// discount never covers) and the quick pay (its bank, its details and the
// choices it keeps), with the F5 and F7 roads that use it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "banking/ui/bank_combo.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "invoicing/settlement_dialogs.h"
#include "photo/photo_texts.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_settlement_dialog.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Checks how a photo receipt is settled, first through the full settlement dialog and then through
// the quick pay dialog and the two functions that open it. The tests fill a request, drive the
// dialog's public widgets and methods, and compare the settlement or choice it hands back. Answers
// to questions and prompts are queued in ScriptedMessages, and modal handlers are set, before the
// step that needs them. The quick pay tests also rely on preferences and bank rows in the test
// database, which outlive a single dialog.
class PhotoSettlementDialogTest : public EngineTest {
 protected:
  // The cheque test registers a provider that captures one of its local variables by reference. It
  // has to be removed before another test can call it, or it would write into a variable that no
  // longer exists.
  void TearDown() override {
    WindowRegistry::provide(kSettlementChequeDialog, nullptr);
    EngineTest::TearDown();
  }
  // Returns the generated key of the new row. The tests use it as the bank's data value in the
  // combo and as the stored PhotoBank preference.
  qint64 addBank(const QString& name, const QString& account) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi, initBalance) VALUES (?, ?, 0, 0)"),
        {name, account}, QStringLiteral("code"));
  }
};

TEST_P(PhotoSettlementDialogTest, ThePrepaymentMustBeCoveredByMoneyNotByTheDiscount) {
  ScriptedMessages messages;
  PhotoSettlementRequest r;
  r.prepayment = 500;
  r.total = 2000;
  r.current.takhfif = 500;  // a discount as large as the prepayment
  ReceiptSettlementDialog dialog(db(), r);
  showActive(&dialog);
  // The discount does lower the remainder, 2000 - 500 = 1500, although it does not count towards
  // the prepayment.
  EXPECT_EQ(dialog.edtmondeh->text(), QStringLiteral("1,500"));
  // The remainder question is answered Yes in advance, so it cannot be what stops the
  // confirmation; the refusal must come from the prepayment check.
  messages.expect(phototext::remainderNotZero(), MR_YES);
  dialog.confirmSettlement();
  EXPECT_TRUE(messages.wasShown(phototext::prepaymentNotCovered()));
  EXPECT_TRUE(dialog.isVisible());  // refused: the dialog stays

  // Enter in the cash edit chooses cash and asks its amount.
  messages.clear();
  messages.expectInput(phototext::cashPrompt(), QStringLiteral("500"));
  focusOn(dialog.edtnaghd);
  pressKey(Qt::Key_Return);
  EXPECT_EQ(dialog.cmbkt->currentText(), phototext::kindCash());
  EXPECT_EQ(dialog.edtnaghd->text(), QStringLiteral("500"));
  // 2000 less the discount of 500 and the cash of 500.
  EXPECT_EQ(dialog.remainder(), 1000);
  // Covered now; the remainder of 1000 only asks.
  messages.expect(phototext::remainderNotZero(), MR_YES);
  dialog.confirmSettlement();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(messages.wasShown(phototext::prepaymentNotCovered()));
  const PhotoSettlement s = dialog.settlement();
  EXPECT_EQ(s.naghd, 500);
  EXPECT_EQ(s.takhfif, 500);
  // Cash is carried in its own amount and makes no payment line.
  EXPECT_TRUE(s.payments.isEmpty());
}

TEST_P(PhotoSettlementDialogTest, ACancelledAmountKeepsItAndNoToTheQuestionStaysOnTheKind) {
  ScriptedMessages messages;
  PhotoSettlementRequest r;
  r.total = 1000;
  r.current.naghd = 300;
  ReceiptSettlementDialog dialog(db(), r);
  showActive(&dialog);
  dialog.cmbkt->setCurrentIndex(2);  // cash
  // An empty input stands for a cancelled prompt. The cash of 300 must survive it, which leaves
  // 1000 - 300 = 700 open.
  messages.expectInput(phototext::cashPrompt(), QString());  // cancelled
  dialog.addPayment();
  EXPECT_EQ(dialog.edtnaghd->text(), QStringLiteral("300"));
  EXPECT_EQ(dialog.remainder(), 700);
  messages.expect(phototext::remainderNotZero(), MR_NO);
  dialog.confirmSettlement();
  EXPECT_TRUE(dialog.isVisible());
  // The focus is waited for, not read once, because it may arrive only after events have been
  // processed.
  TRY_EXPECT_EQ(QApplication::focusWidget(), dialog.cmbkt);
}

TEST_P(PhotoSettlementDialogTest, ChequeLinesComeFromTheChequeDialogAndRemoveTakesTheChosenPart) {
  ScriptedMessages messages;
  SettlementDialogRequest asked;
  // Takes the place of the cheque dialog: it keeps the request for the checks below and answers at
  // once with a filled form. The description is passed back from the request, and the amount is
  // text with a thousands separator, so the dialog must parse "1,200" into 1200.
  WindowRegistry::provide(kSettlementChequeDialog, [&asked](const SettlementDialogRequest& r) {
    asked = r;
    return std::optional<formcheckh>(formcheckh{QStringLiteral("1403/06/01"), QStringLiteral("ملی"),
                                                QStringLiteral("445566"), r.sharh, QStringLiteral("77-1"),
                                                QStringLiteral("1,200")});
  });
  PhotoSettlementRequest r;
  r.paying = true;
  r.sharh = QStringLiteral("صدور قبض 5-رضا");
  r.total = 1200;
  r.current.naghd = 100;
  ReceiptSettlementDialog dialog(db(), r);
  showActive(&dialog);
  // What removePayment acts on depends on the selected part, and a new dialog starts on the lines.
  // That is why the first removal, with no lines there, must leave the cash of 100 alone.
  EXPECT_EQ(dialog.selected(), ReceiptSettlementDialog::Selected::Lines);
  // Remove with the lines chosen and none there: nothing goes.
  dialog.removePayment();
  EXPECT_EQ(dialog.edtnaghd->text(), QStringLiteral("100"));

  dialog.cmbkt->setCurrentIndex(0);  // cheque
  focusOn(dialog.cmbkt);
  pressKey(Qt::Key_Return);
  // The request was made with paying set, so the cheque is asked for as one given out, with the
  // matching caption.
  EXPECT_FALSE(asked.received);
  EXPECT_EQ(asked.caption, phototext::chequePaidCaption());
  EXPECT_EQ(asked.person, phototext::studioPerson());
  ASSERT_EQ(dialog.settlement().payments.size(), 1);
  const PhotoPaymentLine line = dialog.settlement().payments.first();
  EXPECT_EQ(line.sanadnum, QStringLiteral("445566"));
  EXPECT_EQ(line.bank, QStringLiteral("ملی"));
  EXPECT_EQ(line.tarikh, QStringLiteral("1403/06/01"));
  EXPECT_EQ(line.mablagh, 1200);
  EXPECT_EQ(line.type, QLatin1Char('c'));
  EXPECT_EQ(line.sharh, r.sharh);
  EXPECT_EQ(line.shhesab, QStringLiteral("77-1"));
  // 1200 - 100 in cash - 1200 by cheque = -100. An overpaid settlement is kept as a negative
  // remainder and drawn in red.
  EXPECT_EQ(dialog.remainder(), -100);
  EXPECT_EQ(dialog.edtmondeh->palette().color(QPalette::Text), QColor(Qt::red));

  // The cash edit entered: remove empties the cash.
  focusOn(dialog.edtnaghd);
  EXPECT_EQ(dialog.selected(), ReceiptSettlementDialog::Selected::Cash);
  dialog.removePayment();
  EXPECT_EQ(dialog.edtnaghd->text(), QStringLiteral("0"));
  // With the cash gone, the cheque of 1200 covers the total exactly.
  EXPECT_EQ(dialog.remainder(), 0);
  // The grid entered: remove takes the current line.
  focusOn(dialog.DBGrid2);
  // The removal takes the grid's current row, so a row is made current here and not left to the
  // focus change.
  dialog.DBGrid2->setCurrentIndex(dialog.DBGrid2->model()->index(0, 1));  // as a click on the line
  dialog.removePayment();
  EXPECT_TRUE(dialog.settlement().payments.isEmpty());
  // Cash and cheque are both gone by now, so the whole total is open again.
  EXPECT_EQ(dialog.remainder(), 1200);
}

// Each dialog lives in its own block and is destroyed before the next one opens, so whatever comes
// back can only have been kept outside the dialog.
TEST_P(PhotoSettlementDialogTest, TheQuickPayChoicesComeBackAtItsNextOpening) {
  ScriptedMessages messages;
  addBank(QStringLiteral("ملت"), QStringLiteral("1-1"));
  const qint64 tejarat = addBank(QStringLiteral("تجارت"), QStringLiteral("2-2"));
  {
    PhotoQuickPayDialog dialog(db(), QStringLiteral("قبض شماره 9"), 300);
    showActive(&dialog);
    EXPECT_EQ(dialog.cmbPayKind->currentIndex(), 0);
    EXPECT_FALSE(dialog.pnlBank->isVisible());
    EXPECT_EQ(dialog.edtDiscount->value(), 300);
    dialog.cmbPayKind->setCurrentIndex(1);
    EXPECT_TRUE(dialog.pnlBank->isVisible());
    // The transfer details have a switch of their own: choosing the transfer kind shows the bank
    // panel, but the details stay hidden until the box is ticked.
    EXPECT_FALSE(dialog.pnlTransferDetail->isVisible());
    dialog.confirmPay();  // no bank chosen
    EXPECT_TRUE(messages.wasShown(phototext::chooseBank()));
    EXPECT_TRUE(dialog.isVisible());
    // The bank added second is chosen, so a dialog that merely fell back to the first bank would
    // not pass the check at the next opening.
    dialog.lkBank->setCurrentIndex(dialog.lkBank->findData(tejarat));
    dialog.chkShowDetail->setChecked(true);
    EXPECT_TRUE(dialog.pnlTransferDetail->isVisible());
    dialog.shoomarehch->setText(QStringLiteral("۵۵"));
    dialog.confirmPay();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const QuickPayChoice c = dialog.choice();
    EXPECT_EQ(c.kind, QuickPayKind::CardTransfer);
    EXPECT_EQ(c.bankCode, tejarat);
    EXPECT_EQ(c.bankName, QStringLiteral("تجارت"));
    EXPECT_EQ(c.accountNumber, QStringLiteral("2-2"));
    EXPECT_EQ(c.number, QStringLiteral("55"));  // digits made Latin
    EXPECT_EQ(c.sharh, QStringLiteral("قبض شماره 9"));
  }
  {
    PhotoQuickPayDialog dialog(db(), QString(), 0);
    showActive(&dialog);
    EXPECT_EQ(dialog.cmbPayKind->currentIndex(), 1);
    EXPECT_TRUE(dialog.chkShowDetail->isChecked());
    EXPECT_EQ(dialog.lkBank->chosenId(), tejarat);
    EXPECT_TRUE(dialog.pnlTransferDetail->isVisible());
  }
  // The kept bank is gone: none is chosen, and OK asks for one.
  db().exec(planted, QStringLiteral("DELETE FROM bank WHERE code = ?"), {tejarat});
  {
    PhotoQuickPayDialog dialog(db(), QString(), 0);
    showActive(&dialog);
    // A stored key without a row must leave the choice empty. The kept kind is still the transfer,
    // which is why confirming asks for a bank.
    EXPECT_FALSE(dialog.lkBank->chosenId().has_value());
    messages.clear();
    dialog.confirmPay();
    EXPECT_TRUE(messages.wasShown(phototext::chooseBank()));
  }
}

TEST_P(PhotoSettlementDialogTest, PrepaymentAndFullRoadsOfTheQuickPay) {
  ScriptedMessages messages;
  const qint64 mellat = addBank(QStringLiteral("ملت"), QStringLiteral("1-1"));
  // With the transfer kind and a bank stored beforehand, the dialog opens ready to confirm, and
  // the handler below can press OK without choosing either.
  PrefMngStore(db()).writeInt(QStringLiteral("PCPhotoPayKind"), 1);
  PrefMngStore(db()).writeInt(QStringLiteral("PhotoBank"), static_cast<int>(mellat));

  // F5: the prepayment of 400 less the 100 in cash becomes one transfer line
  // with the hidden details: today, no number, the receipt's description.
  PhotoQuickPayRequest r;
  r.receiptNumber = QStringLiteral("17");
  r.prepayment = 400;
  r.total = 1000;
  r.current.naghd = 100;
  r.current.takhfif = 50;
  // The handler has to be set before the call, because settlePhotoPrepayment does not return until
  // its dialog has been answered.
  onNextModal([](QWidget* w) {
    auto* dialog = qobject_cast<PhotoQuickPayDialog*>(w);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->edtDiscount->value(), 50);
    dialog->edtDiscount->setValue(60);
    dialog->btnOK->click();
  });
  QuickPayResult f5 = settlePhotoPrepayment(db(), r);
  ASSERT_EQ(f5.outcome, QuickPayOutcome::Save);
  EXPECT_EQ(f5.settlement.takhfif, 60);
  ASSERT_EQ(f5.settlement.payments.size(), 1);
  // 400 - 100 = 300. The discount of 60 is not taken off, in keeping with the rule that only money
  // covers a prepayment.
  EXPECT_EQ(f5.settlement.payments.first().mablagh, 300);
  EXPECT_EQ(f5.settlement.payments.first().tarikh, todayShamsi());
  EXPECT_TRUE(f5.settlement.payments.first().sanadnum.isEmpty());
  EXPECT_EQ(f5.settlement.payments.first().sharh, QStringLiteral("قبض شماره 17"));

  // F5 with a prepayment of 0: asked; No stops, Yes saves without a dialog
  // and with no discount.
  r.prepayment = 0;
  messages.expect(phototext::prepaymentNotPositive(), MR_NO);
  EXPECT_EQ(settlePhotoPrepayment(db(), r).outcome, QuickPayOutcome::FocusPrepayment);
  messages.expect(phototext::prepaymentNotPositive(), MR_YES);
  f5 = settlePhotoPrepayment(db(), r);
  EXPECT_EQ(f5.outcome, QuickPayOutcome::Save);
  // The request still carries a discount of 50; this road drops it but keeps the cash of 100.
  EXPECT_EQ(f5.settlement.takhfif, 0);
  EXPECT_EQ(f5.settlement.naghd, 100);

  // F5 cancelled changes nothing.
  r.prepayment = 400;
  onNextModal([](QWidget* w) { qobject_cast<PhotoQuickPayDialog*>(w)->btnCan->click(); });
  EXPECT_EQ(settlePhotoPrepayment(db(), r).outcome, QuickPayOutcome::Cancelled);

  // F7 in cash: the discount first, the rest into the cash.
  onNextModal([](QWidget* w) {
    auto* dialog = qobject_cast<PhotoQuickPayDialog*>(w);
    dialog->cmbPayKind->setCurrentIndex(0);
    dialog->edtDiscount->setValue(100);
    dialog->btnOK->click();
  });
  // The earlier results were returned separately and left the request as it was, so this gives
  // 1000 - 100 - 50 = 850. The remainder is a field of its own and must be brought up to date by
  // the caller before settlePhotoInFull.
  r.remainder = r.current.remainder(r.total);
  const QuickPayResult f7 = settlePhotoInFull(db(), r);
  ASSERT_EQ(f7.outcome, QuickPayOutcome::Save);
  EXPECT_EQ(f7.settlement.takhfif, 100);
  // The discount entered replaces the old 50, and the cash becomes 1000 - 100 = 900: the 100
  // already there and 800 more.
  EXPECT_EQ(f7.settlement.naghd, 900);
  EXPECT_EQ(f7.settlement.remainder(r.total), 0);
  // Confirming stores the kind used, so cash now replaces the transfer kind written at the start
  // of the test.
  EXPECT_EQ(readQuickPaySettings(db()).kind, 0);

  // F7 with nothing left: no dialog, saved at once.
  r.current = f7.settlement;
  r.remainder = 0;
  // No modal handler is set here, since a remainder of 0 should return the current settlement
  // unchanged without opening the dialog.
  const QuickPayResult done = settlePhotoInFull(db(), r);
  EXPECT_EQ(done.outcome, QuickPayOutcome::Save);
  EXPECT_EQ(done.settlement, f7.settlement);
}

}  // namespace

// Names SQLite as the only engine for this suite; any engine added to the list would run every
// test of the suite once more.
INSTANTIATE_TEST_SUITE_P(Engines, PhotoSettlementDialogTest, ::testing::Values(Engine::SQLite), engineParamName);
