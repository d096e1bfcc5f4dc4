// The settlement lines as the line-kind box, the change and the delete
// buttons make them: amount lines replaced and removed by "0", vouchers
// merged by their signed percent, parts renumbered after a delete, the items
// offered by the dialogs provided, a line changed through its dialog, and the
// quick roads' one line.

#include <gtest/gtest.h>

#include "foundation/window_registry.h"
#include "invoicing/quick_settlement.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_entry.h"
#include "invoicing/settlement_texts.h"
#include "support/scripted_messages.h"

namespace {

// The number also serves as the last digit of the due date, so it has to be a single digit: "7"
// gives 1402/06/07, and "0" gives 1402/06/00, a day the card road test expects to see in its line
// text. The description and the account number stay empty.
formcheckh part(const QString& number, const QString& amount) {
  formcheckh c;
  c.tarikhcheck = QStringLiteral("1402/06/0") + number;
  c.bank = QStringLiteral("ملت");
  c.shoomarehch = number;
  c.mablagh = amount;
  return c;
}

// Joins order and numbering in one comparison: a caption carries the line's letter plus its place
// among the lines of that letter, or the person's name, as in "c1" or "sreza".
QStringList captions(const Settlement& s) {
  QStringList c;
  for (const SettlementLine& l : s.lines()) c << l.caption();
  return c;
}

// The name, the invoice number 12 and the date are fixed because the dialog test compares the
// caption and description built from them.
SettlementContext saleContext(double total = 1000) {
  return invoiceSettlementContext(InvoiceKind::Sale, QStringLiteral("ali"), QStringLiteral("12"), total, true,
                                  QStringLiteral("ریال"), QStringLiteral("1402/05/10"));
}

// Removes every dialog a test provided.
struct Dialogs {
  // The registry outlives a single test, so a dialog left in it would change the items offered to
  // the next one. Doing this in a destructor also covers a test that an ASSERT ends early.
  // Providing nullptr withdraws the dialog.
  ~Dialogs() {
    WindowRegistry::provide(kSettlementChequeDialog, nullptr);
    WindowRegistry::provide(kSettlementVoucherDialog, nullptr);
    WindowRegistry::provide(kSettlementTransferInDialog, nullptr);
    WindowRegistry::provide(kSettlementPersonDialog, nullptr);
    WindowRegistry::provide(kInvoiceCardTransferDialog, nullptr);
  }
};

// Each kind is entered twice, cancelled once and finally set to zero, while the lines of the kinds
// before it stay in place. A replacement that touched a neighbour would therefore show in the
// captions or in the remainder.
TEST(SettlementLines, AmountLinesAreReplacedAndZeroRemovesThem) {
  Settlement s(SettlementDirection::Received);
  const SettlementContext c = saleContext();
  ScriptedMessages msgs;
  struct Entry {
    LineKind kind;
    QString prompt;
    QChar letter;
  };
  // The order matters: the captions and the index of the side line checked after the loop follow
  // it.
  const QList<Entry> entries = {{LineKind::Cash, settletext::cashPrompt(), QLatin1Char('n')},
                                {LineKind::NonCash, settletext::nonCashPrompt(), QLatin1Char('g')},
                                {LineKind::Discount, settletext::discountPrompt(), QLatin1Char('t')},
                                {LineKind::Side, QStringLiteral("مبلغ بدهكاری را وارد كنید"), QLatin1Char('k')}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(QString(e.letter).toStdString());
    msgs.expectInput(e.prompt, QStringLiteral("100"));
    enterLine(s, e.kind, c);
    msgs.expectInput(e.prompt, QStringLiteral("250"));
    enterLine(s, e.kind, c);
    // The first line with this letter is also the last line of all, so the second entry left no
    // duplicate. For "g" the lines are n, g: found at 1, count 2.
    EXPECT_EQ(s.values().find(e.letter), s.count() - 1);
    // 250 and not 350: the second amount takes the place of the first instead of being added to
    // it.
    EXPECT_DOUBLE_EQ(s.sum(e.letter), 250);
    msgs.expectInput(e.prompt, QString());  // cancelled: nothing changes
    enterLine(s, e.kind, c);
    EXPECT_DOUBLE_EQ(s.sum(e.letter), 250);
  }
  EXPECT_EQ(captions(s), (QStringList{"n", "g", "t", "k"}));
  EXPECT_EQ(s.line(3).description, settletext::debtor());
  // Four lines of 250 cover the 1000 in full, so the discount and the side line count towards the
  // settlement just as cash does.
  EXPECT_DOUBLE_EQ(s.remainder(1000), 0);
  for (const Entry& e : entries) {
    msgs.expectInput(e.prompt, QStringLiteral("0"));
    enterLine(s, e.kind, c);
  }
  EXPECT_EQ(s.count(), 0);
}

// The percent is entered without a sign. The sign comes from comparing the face amount with the
// value: 90,000 for 100,000 is minus 10, 110,000 for 100,000 is plus 10. Only vouchers that agree
// in sign as well share a line.
TEST(SettlementLines, VouchersOfOneSignedPercentMerge) {
  Settlement s(SettlementDirection::Received);
  s.addVoucher(QStringLiteral("100,000"), QStringLiteral("10"), QStringLiteral("90,000"), QStringLiteral("ریال"));
  s.addVoucher(QStringLiteral("50,000"), QStringLiteral("10"), QStringLiteral("45,000"), QStringLiteral("ریال"));
  s.addVoucher(QStringLiteral("100,000"), QStringLiteral("10"), QStringLiteral("110,000"), QStringLiteral("ریال"));
  EXPECT_EQ(captions(s), (QStringList{"b1", "b2"}));
  // Face amounts and values are added separately: 100,000 + 50,000 and 90,000 + 45,000. The sums
  // are written without thousands separators, while the unmerged voucher below keeps its text as
  // entered.
  EXPECT_EQ(s.parts().vouchers.at(0), (bons{QStringLiteral("150000"), QStringLiteral("-10"), QStringLiteral("135000")}));
  EXPECT_EQ(s.line(0).amount, QStringLiteral("135000"));
  EXPECT_EQ(s.line(0).description, QStringLiteral("بن-150000ریال بن منهای10درصد"));
  EXPECT_EQ(s.line(1).description, QStringLiteral("بن-100,000ریال بن به علاوه10درصد"));
  // The values are summed, not the face amounts: 135,000 + 110,000.
  EXPECT_DOUBLE_EQ(s.sum(QLatin1Char('b')), 245000);
}

// A line and its part are tied together by the number in the caption, so a removal has to shift
// both in step. Otherwise a caption such as "c1" would point at another cheque's data.
TEST(SettlementLines, RemovingALinePartRenumbersTheLaterLines) {
  Settlement s(SettlementDirection::Paid);
  for (const char* n : {"1", "2", "3"}) s.addCheque(part(QLatin1String(n), QStringLiteral("100")), QLatin1String(n));
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("50"));
  s.addTransfer(part(QStringLiteral("7"), QStringLiteral("20")), QStringLiteral("v"));
  // The lines are c1, c2, c3, n, v1 here. Without the first, the old c2 and c3 move up to c1 and
  // c2, while n and v1 keep their captions because numbering runs per letter.
  s.removeLines({0});
  EXPECT_EQ(captions(s), (QStringList{"c1", "c2", "n", "v1"}));
  EXPECT_EQ(s.parts().cheques.at(0).shoomarehch, QStringLiteral("2"));
  EXPECT_EQ(s.parts().cheques.at(1).shoomarehch, QStringLiteral("3"));
  // Several chosen lines at once: the lines between keep their parts.
  s.addCheque(part(QStringLiteral("4"), QStringLiteral("100")), QStringLiteral("4"));
  ScriptedMessages msgs;
  msgs.expect(settletext::removeLinesQuestion(), MR_YES);
  // The indexes mean the positions before the removal. The lines hold cheque 2, cheque 3, n, the
  // transfer and cheque 4, so 0, 3 and 4 leave cheque 3 and the cash. Taking them out one by one
  // from the front without adjusting the indexes would hit the wrong lines.
  EXPECT_TRUE(removeChosenLines(s, {0, 3, 4}));
  EXPECT_EQ(captions(s), (QStringList{"c1", "n"}));
  EXPECT_EQ(s.parts().cheques.size(), 1);
  EXPECT_EQ(s.parts().cheques.at(0).shoomarehch, QStringLiteral("3"));
  EXPECT_TRUE(s.parts().transfers.isEmpty());
  // An empty choice ends with a message and no question, so no answer is scripted for it.
  EXPECT_FALSE(removeChosenLines(s, {}));
  EXPECT_EQ(msgs.last(), settletext::noLineChosen());
}

TEST(SettlementLines, ItemsFollowTheDialogsProvided) {
  Dialogs dialogs;
  EXPECT_EQ(lineKindItems(SettlementDirection::Received, true).size(), 4);  // the amount lines and the side
  EXPECT_FALSE(lineKindItems(SettlementDirection::Received, true).contains(settletext::itemCheque()));
  EXPECT_TRUE(lineKindItems(SettlementDirection::Received, true).contains(settletext::debtor()));
  EXPECT_FALSE(lineKindItems(SettlementDirection::Paid, false).contains(settletext::creditor()));
  // This dialog returns nothing and is not opened here; its being provided is enough for the
  // cheque item to appear.
  WindowRegistry::provide(kSettlementChequeDialog, [](const SettlementDialogRequest&) { return std::optional<formcheckh>(); });
  EXPECT_TRUE(lineKindItems(SettlementDirection::Paid, false).contains(settletext::itemCheque()));
  // Recognising an item's text does not depend on it being offered: only the cheque dialog is
  // provided at this point, yet the voucher, transfer and other person items still map to a kind.
  for (const QString& item : {settletext::itemVoucher(), settletext::itemOtherPerson(), settletext::itemDiscount(),
                              settletext::itemCheque(), settletext::itemTransfer(), settletext::itemNonCash(),
                              settletext::itemCash(), settletext::debtor(), settletext::creditor(),
                              settletext::itemSpendCheque()})
    EXPECT_TRUE(lineKindOfItem(item).has_value()) << item.toStdString();
  EXPECT_EQ(lineKindOfItem(settletext::itemCash()), LineKind::Cash);
  EXPECT_EQ(lineKindOfItem(settletext::creditor()), LineKind::Side);
}

TEST(SettlementLines, ChequeAndPersonLinesComeFromTheirDialogsAndChange) {
  Dialogs dialogs;
  SettlementDialogRequest seen;
  // The request's current part is empty for a new line and holds the stored cheque for a change.
  // The amount tells the two apart: 400 when entered, 450 when changed. The request is copied out
  // so that the test can look at what the dialog was given.
  WindowRegistry::provide(kSettlementChequeDialog, [&](const SettlementDialogRequest& r) {
    seen = r;
    formcheckh c = r.current.value_or(part(QStringLiteral("1"), QStringLiteral("400")));
    if (r.current) c.mablagh = QStringLiteral("450");
    return std::optional<formcheckh>(c);
  });
  // The name stays the same in both cases, so the second entry meets an existing line; 90 can only
  // come from a change.
  WindowRegistry::provide(kSettlementPersonDialog, [](const OtherPersonRequest& r) {
    return std::optional<a_shkhas>(a_shkhas{QStringLiteral("reza"), r.current ? QStringLiteral("90") : QStringLiteral("60")});
  });
  Settlement s(SettlementDirection::Received);
  const SettlementContext c = saleContext();
  enterLine(s, LineKind::Cheque, c);
  EXPECT_TRUE(seen.received);
  EXPECT_EQ(seen.caption, QStringLiteral("فرم دریافت چك-تسویه فاكتور فروش"));
  EXPECT_EQ(seen.sharh, QStringLiteral("فاكتور فروش12"));
  EXPECT_EQ(s.line(0).description, QStringLiteral("چك-بانك ملت1-1402/06/01"));
  enterLine(s, LineKind::OtherPerson, c);
  enterLine(s, LineKind::OtherPerson, c);  // the same person: its amount replaced
  EXPECT_EQ(captions(s), (QStringList{"c1", "sreza"}));
  EXPECT_EQ(s.line(1).description, QStringLiteral("به حساب reza"));
  ScriptedMessages msgs;
  msgs.expect(settletext::oneLineOnly(), MR_RETRY);
  // Two chosen lines are refused with -1 and both stay as they were, which the next change relies
  // on.
  EXPECT_EQ(changeChosenLine(s, {0, 1}, c), -1);
  EXPECT_EQ(msgs.last(), settletext::oneLineOnly());
  changeChosenLine(s, {0}, c);
  EXPECT_EQ(seen.current->shoomarehch, QStringLiteral("1"));
  // A changed line moves to the end: the cheque was first and now follows the person. It is c1
  // still, being the only cheque, and the single part below shows that the old one was dropped.
  EXPECT_EQ(captions(s), (QStringList{"sreza", "c1"}));
  EXPECT_EQ(s.parts().cheques.size(), 1);
  EXPECT_DOUBLE_EQ(s.sum(QLatin1Char('c')), 450);
  // The person's line is first now and moves to the end in its turn, so its new amount is looked
  // for in the last line.
  changeLine(s, 0, c);
  EXPECT_EQ(s.line(s.count() - 1).amount, QStringLiteral("90"));
  EXPECT_EQ(s.count(), 2);
}

// One request passes through all the blocks, so the road, the discount choice and the person flag
// set in one carry over into the next. Each attempt that needs a fresh start gets its own
// settlement.
TEST(SettlementLines, QuickRoadsPutInOneLine) {
  Dialogs dialogs;
  SettlementRequest r;
  r.kind = InvoiceKind::Sale;
  r.person = QStringLiteral("ali");
  r.personDefined = true;
  r.total = 1000;
  r.number = QStringLiteral("12");
  ScriptedMessages msgs;
  {
    Settlement s(SettlementDirection::Received);
    r.road = SettlementRoad::Cash;
    r.choices.askDiscount = true;
    msgs.expectInput(settletext::discountPrompt(), QStringLiteral("100"));
    ASSERT_TRUE(quickSettlementLines(r, s, QStringLiteral("c")));
    EXPECT_EQ(captions(s), (QStringList{"t", "n"}));
    // The discount is taken off first and cash covers the rest: 1000 - 100 = 900.
    EXPECT_DOUBLE_EQ(s.sum(QLatin1Char('n')), 900);
    // An empty answer to the discount question cancels the whole road, not just the discount.
    msgs.expectInput(settletext::discountPrompt(), QString());
    Settlement cancelled(SettlementDirection::Received);
    EXPECT_FALSE(quickSettlementLines(r, cancelled, QStringLiteral("c")));
    // Left on, the later roads could ask for a discount that no scripted answer covers.
    r.choices.askDiscount = false;
  }
  {
    Settlement s(SettlementDirection::Received);
    r.road = SettlementRoad::Credit;
    ASSERT_TRUE(quickSettlementLines(r, s, QStringLiteral("c")));
    EXPECT_EQ(s.line(0).caption(), QStringLiteral("k"));
    EXPECT_EQ(s.line(0).description, settletext::debtor());
    // A remainder can't go to the account of an undefined person, so the credit road refuses and
    // adds no line. The flag stays false for the card block, whose road works without a defined
    // person.
    r.personDefined = false;
    Settlement none(SettlementDirection::Received);
    EXPECT_FALSE(quickSettlementLines(r, none, QStringLiteral("c")));
    EXPECT_EQ(msgs.last(), settletext::mustBeSettled());
    EXPECT_EQ(none.count(), 0);
  }
  {
    Settlement s(SettlementDirection::Received);
    r.road = SettlementRoad::Card;
    EXPECT_FALSE(quickSettlementLines(r, s, QStringLiteral("c")));  // no details dialog
    // The dialog leaves the amount empty, so the 1,000 in the resulting line comes from the
    // request's total.
    WindowRegistry::provide(kInvoiceCardTransferDialog, [](const CardTransferRequest& c) {
      formcheckh t = part(QStringLiteral("0"), QString());
      t.sharh = QStringLiteral("فاكتور ") + c.invoiceCaption + c.invoiceNumber;
      return std::optional<formcheckh>(t);
    });
    ASSERT_TRUE(quickSettlementLines(r, s, QStringLiteral("c")));
    EXPECT_EQ(captions(s), (QStringList{"v1"}));
    EXPECT_EQ(s.line(0).amount, QStringLiteral("1,000"));
    EXPECT_EQ(s.line(0).description, QStringLiteral("حواله ملت-0-1402/06/00"));
    EXPECT_EQ(s.parts().transfers.at(0).sharh, QStringLiteral("فاكتور فروش12"));
  }
}

}  // namespace
