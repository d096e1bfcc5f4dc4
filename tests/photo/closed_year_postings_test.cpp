// Every posting the program offers, after the year was switched to start
// tomorrow: dated today, in the year just closed, each is refused with the
// fiscal year's message alone (no "error in the program's course" before it)
// and writes nothing. The books are set up before the switch with what each
// posting works on (open and passed cheques, goods in two warehouses, a
// kitchen row, a consumables row, a photo receipt with a remainder); every
// table a posting may write is compared whole before and after it. A sale, a
// voucher and a cash entry on a person's account, refused before as well,
// stand beside them as the control. The table lives with the photo studio's
// tests because the later settlement and the consumables are its postings,
// and it reaches every subsystem to its left.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/cheque_actions.h"
#include "banking/cheque_entry.h"
#include "banking/cheque_postings.h"
#include "banking/cheque_texts.h"
#include "banking/fund_transfers.h"
#include "banking/vouchers.h"
#include "books/opening_balances.h"
#include "fiscal/new_year.h"
#include "foundation/entry_guard.h"
#include "goods/goods_transfer.h"
#include "goods/kitchen.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "persons/account_entry.h"
#include "persons/statement_lines.h"
#include "photo/consumables.h"
#include "photo/consumables_register.h"
#include "photo/later_settlement.h"
#include "photo/receipt_list.h"
#include "postings_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"
#include "support/test_db.h"

namespace {

// The start of the new year is one day after the working day, so entries dated saveDay() fall just
// before it. The kitchen change case below uses 1403/02/12 as a date of the new year, so this
// moment must stay on or before that day.
const QString kSwitchedTomorrow = QStringLiteral("1403/02/11-00:00:00");
// SetUp stores an article under this warehouse name and the warehouse transfer case sends goods to
// it, so both must use the same text.
const QString kOtherWarehouse = QStringLiteral("انبار دوم");
// The test looks for this text as a whole entry in the list of shown messages, so even the order
// of the line-end characters has to match.
const QString kClosedYearInsertRefusal = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان ثبت وجود ندارد");
const QString kClosedYearDeleteRefusal = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");
const QString kProgramErrorHead = QStringLiteral("خطایی در روند برنامه پیش آمد");

// The tables a posting may write.
const char* const kPostingTables[] = {"sandoogh", "ashkhas",  "ashkhas2", "mashkhas", "mashkhas2", "asandooghs",
                                    "bank",     "anbar",    "checkk",   "hazineh",  "BankBalanceChg",
                                    "RTrans",   "RZaye",    "AMasraf",  "AFish",    "faktor01", "faktorl",
                                    "bon",      "WDeletedRecords"};

// The name labels a failure and `post` runs one posting. The function returns nothing on purpose:
// the loop judges each case by the tables and the messages, not by the posting's own result.
struct ClosedYearPostingCase {
  const char* name;
  std::function<void(ScriptedMessages& m)> post;
};

// Builds the books while today is still open, then moves the year's start past today. Each posting
// that needs something to work on finds it through the fields below, filled before the switch, so
// a refusal comes from the date and not from a missing row.
class ClosedYearPostingsTest : public PostingsTest {
 protected:
  // The order matters: every posting here is dated saveDay(), so the switch has to come last or
  // the setup itself would be refused.
  void SetUp() override {
    PostingsTest::SetUp();
    GoodsItem other;
    other.kala = QStringLiteral("قاب عکس");
    other.ghymat = 90000;
    other.ghymatf = 120000;
    other.vahed1 = QStringLiteral("عدد");
    other.anbarnum = kOtherWarehouse;
    other.gooroh = QStringLiteral("لوازم");
    {
      // The block ends this transaction before the loops below, where postCheque opens one of its
      // own for each cheque.
      TestTransaction tx(db());
      insertGoodsItem(db(), other);
      tx.commit();
    }
    // The cheques are entered at nine in the morning of the working day, in the date-time form
    // that testMoment() reads.
    const QString entered = saveDay() + QStringLiteral("-09:00:00");
    // Each cheque action gets a cheque of its own, so a case that wrongly changed its cheque would
    // not spoil the starting state of the next one.
    for (qint64* code : {&receivedOpen, &receivedForDeposit, &receivedForPass, &receivedForHandOver,
                         &receivedCashPassed, &receivedToDelete})
      *code = postCheque(false, entered);
    for (qint64* code : {&paidOpen, &paidForVoid, &paidPassed}) *code = postCheque(true, entered);
    // The passed state is planted straight into the row. Only the status and the account change;
    // no cash or bank entry is posted for the pass.
    db().exec(planted, QStringLiteral("UPDATE checkk SET status = ?, bankhesab = ? WHERE code = ?"),
              {words::chequeCashPassed(), words::bookCash(), receivedCashPassed});
    // The paid cheque was passed at a bank, so it carries the bank's name where the cash-passed
    // one above carries the cash book's word.
    db().exec(planted, QStringLiteral("UPDATE checkk SET status = ?, bankhesab = ? WHERE code = ?"),
              {words::chequePassed(), saveMellat(), paidPassed});
    ScriptedMessages m;
    // Two transfers of 3 and 2 give the change case and the delete case a stored row each.
    EXPECT_TRUE(saveKitchenEntry(ctx(), kitchenEntry(KitchenBook::Transfers, 3, 1)));
    EXPECT_TRUE(saveKitchenEntry(ctx(), kitchenEntry(KitchenBook::Transfers, 2, 1)));
    // Either row suits either case, so their order does not matter. QList::value gives a default
    // row instead of failing when the list is too short.
    const QList<KitchenRow> kitchen = loadKitchenRows(db(), KitchenBook::Transfers);
    kitchenRowToChange = kitchen.value(0);
    kitchenRowToDelete = kitchen.value(1);
    EXPECT_TRUE(moveConsumables(ctx(), consumableMove()));
    // The movement just made has the highest key, so the maximum is its row. The delete case needs
    // that key.
    consumableRow = db().scalar(QStringLiteral("SELECT max(MID) FROM AMasraf")).toLongLong();
    // The receipt is saved and read back before the switch, because its later settlement is one of
    // the postings tried afterwards.
    receipt = saveWithRemainder();
    // The year switched by another computer to start tomorrow: today lies
    // in the year just closed.
    switchFiscalYear(db(), QStringLiteral("1404"), kSwitchedTomorrow);
  }

  // A cheque of the customer, posted as the cheque dialog posts it.
  qint64 postCheque(bool paid, const QString& entered) {
    // Only the side, the number and the moment of entry differ between the cheques; person, due
    // day, bank and amount are the same for all.
    ChequeEntry e;
    e.paid = paid;
    e.person = saveCustomer();
    e.due = saveDay();
    e.bank = saveMellat();
    // The number is raised before use, so the nine cheques of SetUp get 101 to 109, the six
    // received ones first.
    e.number = QString::number(++chequeNumber);
    e.sharh = QStringLiteral("شرح");
    e.account = QStringLiteral("1-1");
    e.amount = 1000;
    // postChequeEntry runs inside the caller's transaction here, and the cheque stays only because
    // of the commit below.
    TestTransaction tx(db());
    const qint64 code = postChequeEntry(ctx(), e, words::opAdd(), testMoment(entered), testMoment(entered));
    tx.commit();
    return code;
  }
  // Direction 1 sends goods to the kitchen or to waste, and -1 brings them back. The quantity
  // stays positive in both cases.
  KitchenEntry kitchenEntry(KitchenBook book, double quantity, int direction) {
    KitchenEntry e;
    e.book = book;
    e.kid = goods;
    e.tarikh = saveDay();
    e.quantity = quantity;
    e.direction = direction;
    e.price = 90000;
    e.sharh = QStringLiteral("آشپزخانه");
    return e;
  }
  // SetUp makes this same move successfully before the switch and a case repeats it afterwards, so
  // the year is what differs between the two. Direction and factor keep their defaults.
  ConsumableMove consumableMove() {
    ConsumableMove c;
    c.date = saveDay();
    c.cod = goods;
    c.quantity = 2;
    c.unit = QStringLiteral("عدد");
    c.price = QStringLiteral("90000");
    c.description = QStringLiteral("مصرف");
    return c;
  }
  // A sale receipt of 300 with 200 paid in cash, as the list reads it.
  PhotoReceiptHeader saveWithRemainder() {
    PhotoReceiptToSave r = newReceipt(photoKindSigns(PhotoKind::Sale).word);
    r.receipt.lines << line(service, 1, 300, 0);
    total(r);
    // 200 of the 300 is paid, which leaves a remainder of 100 for the later settlement case to
    // work on.
    r.receipt.header.naghd = 200;
    r.personHasAccount = true;
    const std::optional<SavedPhotoReceipt> saved = savePhotoReceipt(ctx(), PhotoFamily::Service, r, QStringLiteral("قبض"));
    EXPECT_TRUE(saved);
    // The settlement takes the header as the receipt list holds it, so the receipt is looked up in
    // a filled list rather than built by hand.
    ReceiptListModel model;
    fillReceiptList(db(), model, ReceiptSearchChoices{});
    // After a failed save the lookup uses key 0; the expectation above has already recorded the
    // failure.
    return model.row(model.rowOfFid(saved ? saved->fid : 0));
  }

  // Queues a Yes for the action's question, then runs the action on one cheque. The answer has to
  // be queued first, because the question comes up while the action runs. Leaving out `bank` means
  // that no bank was chosen from the menu.
  ChequeActionResult chequeAction(ScriptedMessages& m, ChequeAction action, qint64 code, const QString& bank = {}) {
    m.expect(QStringLiteral("آیا"), MR_YES);
    ChequeActionRequest r;
    r.action = action;
    r.bankFromMenu = !bank.isEmpty();
    r.bank = bank;
    // The cheque is read at the moment of the case, so the action sees the status stored in SetUp.
    // The result is dereferenced at once, so `code` must belong to a row of checkk.
    return runChequeAction(ctx(), r, {{*readCheque(db(), QStringLiteral("checkk"), code), 2}});
  }
  // Fills only the code and the name; the remaining fields keep their defaults.
  BankAccount mellat() {
    BankAccount a;
    a.code = bankCode(saveMellat());
    a.name = saveMellat();
    return a;
  }

  // Every row of the tables a posting may write, in one text.
  QString books() { return tablesText(kPostingTables); }

  int chequeNumber = 100;
  // Keys of the cheques, each named after its state or the action tried on it. They are 0 until
  // SetUp posts the cheques; receivedCashPassed and paidPassed are then given their passed status.
  qint64 receivedOpen = 0, receivedForDeposit = 0, receivedForPass = 0, receivedForHandOver = 0,
         receivedCashPassed = 0, receivedToDelete = 0, paidOpen = 0, paidForVoid = 0, paidPassed = 0;
  KitchenRow kitchenRowToChange, kitchenRowToDelete;
  qint64 consumableRow = 0;
  PhotoReceiptHeader receipt;
};

}  // namespace

// The cases share one set of books with no reset between them. That works because a refused
// posting leaves the books as they were.
TEST_P(ClosedYearPostingsTest, EveryPostingDatedInTheClosedYearIsRefusedAndWritesNothing) {
  const QList<ClosedYearPostingCase> cases = {
      // Refused before as well: the control.
      {"a cash sale",
       [&](ScriptedMessages&) { saveFrameSale(); }},
      {"a voucher",
       [&](ScriptedMessages&) { saveVoucher(ctx(), customerVoucher(), QStringLiteral("بن")); }},
      {"a cash entry on the person's account",
       [&](ScriptedMessages&) { saveAccountEntry(ctx(), customerCashEntry(), QStringLiteral("نقد")); }},
      // Received cheques.
      {"a cheque's cash pass", [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::CashPass, receivedOpen); }},
      {"a cheque's deposit",
       [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::Deposit, receivedForDeposit, saveMellat()); }},
      {"a cheque's pass", [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::Pass, receivedForPass, saveMellat()); }},
      {"a cash-passed cheque back to open",
       [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::ReceivedBackToOpen, receivedCashPassed); }},
      {"a received cheque's delete",
       [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::DeleteCheque, receivedToDelete); }},
      {"a cheque handed over on the statement",
       [&](ScriptedMessages&) { handOverCheques(ctx(), customerBook(), {receivedForHandOver}, QStringLiteral("خرج")); }},
      // Paid cheques.
      {"a paid cheque's pass", [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::PaidPass, paidOpen); }},
      {"a paid cheque's void", [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::Void, paidForVoid); }},
      {"a passed paid cheque back to open",
       [&](ScriptedMessages& m) { chequeAction(m, ChequeAction::PaidBackToOpen, paidPassed); }},
      {"a new cheque",
       [&](ScriptedMessages&) { saveNewCheque(ctx(), customerCheque()); }},
      // Banks and the cash box.
      {"a fund transfer from the cash box to the bank",
       [&](ScriptedMessages&) { runFundTransfer(ctx(), cashBoxToMellat(), QStringLiteral("انتقال وجه")); }},
      {"a fund transfer between two banks",
       [&](ScriptedMessages&) {
         // With otherIsCashBox off, otherId is read as a bank code, so the transfer is between
         // Mellat and Tejarat and the cash box takes no part.
         FundTransfer t;
         t.direction = BankOut;
         t.otherIsCashBox = false;
         t.otherId = bankCode(saveTejarat());
         t.bankCode = mellat().code;
         t.amount = 300;
         t.docNum = QStringLiteral("2");
         runFundTransfer(ctx(), t, QStringLiteral("انتقال وجه"));
       }},
      {"a bank charge",
       [&](ScriptedMessages& m) {
         // Both prompts are answered, the amount and then the description, so the charge does not
         // end early for want of input.
         m.expectInput(banktext::chargeAmountPrompt(banktext::chargeWord()), QStringLiteral("40"));
         m.expectInput(banktext::chargeDescriptionPrompt(banktext::chargeWord()), QStringLiteral("کارمزد"));
         bankChargeCommand(ctx(), mellat(), false);
       }},
      {"the opening cash", [&](ScriptedMessages&) { guard(QStringLiteral("صندوق"), [&] { postInitialCash(ctx(), 5000); }); }},
      // Goods.
      {"a transfer between warehouses",
       [&](ScriptedMessages&) {
         // The stock is read when the case runs, so the request carries the current figure and not
         // one from before the kitchen and consumables moves of SetUp.
         TransferRequest r;
         r.sourceCode = goods;
         r.kala = QStringLiteral("قاب عکس");
         r.sourceWarehouse = books::warehouse();
         r.destination = kOtherWarehouse;
         r.quantity = QStringLiteral("5");
         r.sourceStock = stockOf(goods);
         r.sourcePrice = 90000;
         transferBetweenWarehouses(ctx(), r);
       }},
      {"a transfer to the kitchen",
       [&](ScriptedMessages&) { saveKitchenEntry(ctx(), kitchenEntry(KitchenBook::Transfers, 7, 1)); }},
      {"a return from the kitchen",
       [&](ScriptedMessages&) { saveKitchenEntry(ctx(), kitchenEntry(KitchenBook::Transfers, 1, -1)); }},
      {"a waste", [&](ScriptedMessages&) { saveKitchenEntry(ctx(), kitchenEntry(KitchenBook::Waste, 2, 1)); }},
      {"a kitchen row's change",
       [&](ScriptedMessages&) {
         KitchenEntry e = kitchenEntry(KitchenBook::Transfers, 4, 1);
         e.tarikh = QStringLiteral("1403/02/12");  // a date of the new year: the stored row still decides
         // The key of the stored row turns this entry from a new transfer into a change of that
         // row.
         e.replaces = kitchenRowToChange.tid;
         saveKitchenEntry(ctx(), e);
       }},
      {"a kitchen row's delete",
       [&](ScriptedMessages&) { deleteKitchenRow(ctx(), KitchenBook::Transfers, kitchenRowToDelete); }},
      // The photo studio.
      {"a later settlement of a receipt's remainder",
       [&](ScriptedMessages&) {
         // Asks for the remainder of 100 in cash, using the header read in SetUp.
         QuickPayChoice c;
         c.kind = QuickPayKind::Cash;
         settleRemainderLater(ctx(), receipt, c, QStringLiteral("ليست قبض ها"));
       }},
      {"consumables taken", [&](ScriptedMessages&) { moveConsumables(ctx(), consumableMove()); }},
      {"a consumables row's delete",
       [&](ScriptedMessages&) { guard(QStringLiteral("مصرفی"), [&] { deleteConsumableRow(ctx(), consumableRow); }); }},
  };
  for (const ClosedYearPostingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The snapshot is taken anew for each case, so one that did write fails alone and does not
    // make the following ones fail too.
    const QString before = books();
    ScriptedMessages m;
    c.post(m);
    // Whole rows are compared and not their number, so a changed value, or a row replaced by
    // another, is noticed as well.
    EXPECT_EQ(books(), before) << "written into the closed year";
    // List membership needs an equal entry, so a refusal with other text before or after it does
    // not count. Postings that remove something may answer with the delete wording, so either
    // message is accepted.
    EXPECT_TRUE(m.shown().contains(kClosedYearInsertRefusal) || m.shown().contains(kClosedYearDeleteRefusal))
        << "not refused with the closed year's message alone: " << qPrintable(m.shown().join(QStringLiteral(" / ")));
    // Catches the error head also when it is shown in a message of its own beside the correct
    // refusal.
    EXPECT_FALSE(m.wasShown(kProgramErrorHead)) << qPrintable(m.shown().join(QStringLiteral(" / ")));
  }
}

INSTANTIATE_ENGINES(ClosedYearPostingsTest);
