/*
 * Turns a user's choice of line kind into a line of a Settlement and gives back the row it landed
 * on. The captions and defaults come from a SettlementContext, built once per document, while the
 * direction is read from the Settlement itself. Plain amounts are typed in an input box; the other
 * kinds open a dialog through WindowRegistry, and its answer is added as a part with its line
 * text. A change reuses the same input for amounts, but for parts it opens the dialog on the old
 * part and swaps the line only after an answer. A cancelled entry leaves the Settlement as it was
 * and gives -1.
 */
#include "invoicing/settlement_entry.h"

#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"

namespace {

// Compares the formatted text, not the typed one, so the test follows the way formatAmountText
// writes a zero.
bool isZero(const QString& answer) { return formatAmountText(answer) == QLatin1String("0"); }

// The input box of an amount line; nothing when cancelled.
std::optional<QString> askAmount(const QString& caption, const QString& prompt, const QString& current,
                                 const SettlementContext& c, double percentBase = 0) {
  InputBoxRequest r;
  r.caption = caption;
  r.prompt = prompt;
  r.defaultText = current;
  r.format = snum;
  r.maxDigits = 15;
  r.decimalsAllowed = c.decimalsAllowed;
  r.percentBase = percentBase;
  // An empty answer counts as cancelled, so emptying the box does not clear a line; a zero has to
  // be typed for that to reach the Settlement. Each form of zero is passed on as the plain "0".
  const QString answer = inputBox(r).trimmed();
  if (answer.isEmpty()) return std::nullopt;
  return isZero(answer) ? QStringLiteral("0") : answer;
}

// The starting text of the box: the amount of the line with this letter, or "0" when find gives a
// negative row because there is none yet.
QString currentAmount(const Settlement& s, QChar letter) {
  const int row = s.values().find(letter);
  return row >= 0 ? s.line(row).amount : QStringLiteral("0");
}

// Leaves current unset, which marks a new entry; changeLine fills it in afterwards for a line
// being changed.
SettlementDialogRequest dialogRequest(const Settlement& s, const SettlementContext& c, const QString& caption) {
  SettlementDialogRequest r;
  r.received = s.direction() == SettlementDirection::Received;
  r.forExpense = c.forExpense;
  r.caption = caption;
  r.person = c.person;
  r.sharh = c.sharh;
  r.date = c.today;
  return r;
}

// The part a line points at, for its change.
std::optional<formcheckh> partOf(const Settlement& s, const SettlementLine& l) {
  // Line numbers count from 1 within their letter and list positions from 0: a 'c' line with
  // number 2 is p.cheques at index 1. Another letter, or a number outside the list, gives nothing
  // instead of reading past its end.
  const SettlementParts& p = s.parts();
  const int i = l.number - 1;
  const arrformchh* list = l.letter == QLatin1Char('c')   ? &p.cheques
                           : l.letter == QLatin1Char('v') ? &p.transfers
                                                          : nullptr;
  if (!list || i < 0 || i >= list->size()) return std::nullopt;
  return list->at(i);
}

int addCheque(Settlement& s, const formcheckh& c) { return s.addCheque(c, chequeLineText(c)); }

// Takes the transfer by value, so formatting touches only this copy. The amount is formatted
// before the line text is built, so that the part and its text carry the same amount. Only a newly
// entered received transfer asks for formatting; a paid or changed one keeps the dialog's text.
int addTransfer(Settlement& s, formcheckh t, bool formatted) {
  if (formatted) t.mablagh = formatAmountText(t.mablagh);
  return s.addTransfer(t, transferLineText(s.direction(), t));
}

}  // namespace

SettlementContext invoiceSettlementContext(InvoiceKind kind, const QString& person, const QString& number,
                                           double total, bool decimalsAllowed, const QString& currencyWord,
                                           const QString& today) {
  const QString word = kindInfo(kind).word;
  const SettlementDirection direction = moneyIsPaid(kind) ? SettlementDirection::Paid : SettlementDirection::Received;
  SettlementContext c;
  // A reference into c, so filling t fills the context that is returned. The amount caption must
  // be set first, because the discount and side captions are built on it.
  SettlementCaptions& t = c.captions;
  t.amount = settletext::settleCaption() + word;
  t.discount = t.amount + settletext::discountCaptionTail();
  t.side = t.amount + QLatin1Char('-') + sideWord(direction) + QStringLiteral("ی");
  t.chequeReceived = settletext::chequeReceivedCaption() + word;
  t.chequePaid = settletext::chequePaidCaption() + word;
  t.transferReceived = settletext::transferReceivedCaption() + word;
  t.voucher = settletext::voucherCaption() + word;
  t.otherPerson = settletext::settleCaption() + directionWord(direction) + settletext::otherPersonCaptionTail();
  c.person = person;
  c.sharh = settletext::invoiceSharhLead() + word + number;
  c.today = today;
  c.total = total;
  c.decimalsAllowed = decimalsAllowed;
  c.currencyWord = currencyWord;
  return c;
}

QStringList lineKindItems(SettlementDirection direction, bool personDefined, bool allowSpentCheques) {
  QStringList items = {settletext::itemVoucher(),  settletext::itemOtherPerson(), settletext::itemDiscount(),
                       settletext::itemCheque(),   settletext::itemTransfer(),    settletext::itemNonCash(),
                       settletext::itemCash()};
  if (personDefined) items << sideWord(direction);
  if (direction == SettlementDirection::Paid && allowSpentCheques) items << settletext::itemSpendCheque();
  QStringList offered;
  // An item stays only if its text maps back to a kind and that kind can be opened in this
  // direction, so a text lineKindOfItem does not know silently drops out of the box.
  for (const QString& item : items)
    if (const auto kind = lineKindOfItem(item); kind && lineKindAvailable(*kind, direction)) offered << item;
  offered.sort();
  return offered;
}

std::optional<LineKind> lineKindOfItem(const QString& item) {
  if (item.size() < 2) return std::nullopt;
  // The first letter would not do: "بن", "به حساب...", "بدهكار" and "بستانكار" all begin with the
  // same one, while their second letters differ. A new or reworded item must keep its second
  // letter distinct from those of the other kinds, or it is taken for one of them.
  switch (item.at(1).unicode()) {
    case 0x0646: return LineKind::Voucher;  // "بن"
    case 0x0647: return LineKind::OtherPerson;  // "به حساب..."
    case 0x062E: return LineKind::Discount;  // "تخفیف"
    case 0x0643: return LineKind::Cheque;  // "چك"
    case 0x0648: return LineKind::Transfer;  // "حواله/کارت"
    case 0x06CC: return LineKind::NonCash;  // "غیر نقدی"
    case 0x0642: return LineKind::Cash;  // "نقد"
    case 0x062F:  // "بدهكار"
    case 0x0633: return LineKind::Side;  // "بستانكار"
    case 0x0631: return LineKind::SpendCheque;  // "خرج كردن چك"
  }
  return std::nullopt;
}

bool lineKindAvailable(LineKind kind, SettlementDirection direction) {
  switch (kind) {
    case LineKind::Cheque: return WindowRegistry::has(kSettlementChequeDialog);
    case LineKind::SpendCheque: return WindowRegistry::has(kSpentChequePicker);
    // The two directions use separate dialogs, so transfers can be on offer for money received and
    // missing for money paid, or the reverse.
    case LineKind::Transfer:
      return direction == SettlementDirection::Received ? WindowRegistry::has(kSettlementTransferInDialog)
                                                        : WindowRegistry::has(kSettlementTransferOutDialog);
    case LineKind::Voucher: return WindowRegistry::has(kSettlementVoucherDialog);
    case LineKind::OtherPerson: return WindowRegistry::has(kSettlementPersonDialog);
    default: return true;
  }
}

int enterLine(Settlement& s, LineKind kind, const SettlementContext& c) {
  const SettlementCaptions& t = c.captions;
  const bool received = s.direction() == SettlementDirection::Received;
  switch (kind) {
    case LineKind::Cash:
    case LineKind::NonCash: {
      const QChar letter = kind == LineKind::Cash ? QLatin1Char('n') : QLatin1Char('g');
      const auto answer = askAmount(t.amount, kind == LineKind::Cash ? settletext::cashPrompt() : settletext::nonCashPrompt(),
                                    currentAmount(s, letter), c);
      return answer ? s.setAmountLine(letter, *answer) : -1;
    }
    // Starts from the sum of the 't' lines, and is the one entry that hands the input box a
    // percent base; the other amounts leave it at 0.
    case LineKind::Discount: {
      const auto answer = askAmount(t.discount, settletext::discountPrompt(), formatAmount(s.sum(QLatin1Char('t'))), c,
                                    c.total);
      return answer ? s.setAmountLine(QLatin1Char('t'), *answer) : -1;
    }
    case LineKind::Side: {
      const QString side = sideWord(s.direction());
      const auto answer = askAmount(t.side, settletext::amountLead() + side + settletext::enterTail(),
                                    formatAmount(s.sum(QLatin1Char('k'))), c);
      return answer ? s.setSideLine(*answer) : -1;
    }
    case LineKind::Cheque: {
      // The registry wraps the dialog's own optional in a second one, so both must hold a value
      // before the cheque is read with **.
      const auto cheque = WindowRegistry::open(
          kSettlementChequeDialog, dialogRequest(s, c, received ? t.chequeReceived : t.chequePaid));
      return cheque && *cheque ? addCheque(s, **cheque) : -1;
    }
    case LineKind::SpendCheque: {
      const auto picked = WindowRegistry::open(kSpentChequePicker, dialogRequest(s, c, QString()));
      // Several cheques may be picked at once. One that addSpentCheque turns down with a negative
      // row is skipped, and the row given back is that of the last one added, or -1 if none was.
      int row = -1;
      if (picked && *picked)
        for (const formcheckh& cheque : **picked)
          if (const int added = s.addSpentCheque(cheque, spentChequeLineText(cheque)); added >= 0) row = added;
      return row;
    }
    case LineKind::Transfer: {
      const auto transfer =
          received ? WindowRegistry::open(kSettlementTransferInDialog, dialogRequest(s, c, t.transferReceived))
                   : WindowRegistry::open(kSettlementTransferOutDialog, dialogRequest(s, c, QString()));
      return transfer && *transfer ? addTransfer(s, **transfer, received) : -1;
    }
    case LineKind::Voucher: {
      VoucherDialogRequest r{received, t.voucher, c.person, c.today, std::nullopt};
      const auto voucher = WindowRegistry::open(kSettlementVoucherDialog, r);
      return voucher && *voucher
                 ? s.addVoucher((*voucher)->mablagh, (*voucher)->darsad, (*voucher)->chmablagh, c.currencyWord)
                 : -1;
    }
    case LineKind::OtherPerson: {
      OtherPersonRequest r{sideWord(s.direction()), t.otherPerson, std::nullopt, c.forExpense};
      const auto other = WindowRegistry::open(kSettlementPersonDialog, r);
      return other && *other ? s.setOtherAccount((*other)->esm, (*other)->mablagh) : -1;
    }
  }
  return -1;
}

// Amount letters go back through enterLine, which sets the line by its letter, so nothing is
// removed first. The part letters open their dialog on the old values, then remove and add again;
// the row returned is the new line's and may differ from the one passed in. A letter without a
// case gives -1 and changes nothing.
int changeLine(Settlement& s, int row, const SettlementContext& c) {
  if (row < 0 || row >= s.count()) return -1;
  // A copy, not a reference, so it does not depend on the Settlement's own list while the line is
  // being replaced.
  const SettlementLine line = s.line(row);
  const bool received = s.direction() == SettlementDirection::Received;
  const SettlementCaptions& t = c.captions;
  switch (line.letter.unicode()) {
    case 'n': return enterLine(s, LineKind::Cash, c);
    case 'g': return enterLine(s, LineKind::NonCash, c);
    case 't': return enterLine(s, LineKind::Discount, c);
    case 'k': return enterLine(s, LineKind::Side, c);
    case 'b': {
      VoucherDialogRequest r{received, t.voucher, c.person, c.today, s.parts().vouchers.value(line.number - 1)};
      const auto voucher = WindowRegistry::open(kSettlementVoucherDialog, r);
      if (!voucher || !*voucher) return -1;
      // Removed only once the dialog has answered; doing it earlier would lose the voucher on
      // cancel.
      s.removeLines({row});
      return s.addVoucher((*voucher)->mablagh, (*voucher)->darsad, (*voucher)->chmablagh, c.currencyWord);
    }
    case 'c': {
      SettlementDialogRequest r = dialogRequest(s, c, received ? t.chequeReceived : t.chequePaid);
      // The old part must be looked up before removeLines, since the line's number points into the
      // list as it stands now.
      r.current = partOf(s, line);
      const auto cheque = WindowRegistry::open(kSettlementChequeDialog, r);
      if (!cheque || !*cheque) return -1;
      s.removeLines({row});
      return addCheque(s, **cheque);
    }
    case 'v': {
      SettlementDialogRequest r = dialogRequest(s, c, received ? t.transferReceived : QString());
      r.current = partOf(s, line);
      const auto transfer = WindowRegistry::open(received ? kSettlementTransferInDialog : kSettlementTransferOutDialog, r);
      if (!transfer || !*transfer) return -1;
      s.removeLines({row});
      return addTransfer(s, **transfer, false);
    }
    case 's': {
      OtherPersonRequest r{sideWord(s.direction()), t.otherPerson, a_shkhas{line.name, line.amount}, c.forExpense};
      const auto other = WindowRegistry::open(kSettlementPersonDialog, r);
      if (!other || !*other) return -1;
      // The old line goes before the new one is set, so choosing a different person leaves no
      // amount behind under the former name.
      s.removeLines({row});
      return s.setOtherAccount((*other)->esm, (*other)->mablagh);
    }
  }
  return -1;
}

int changeChosenLine(Settlement& s, const QList<int>& chosen, const SettlementContext& c) {
  // Both checks come before first(), which needs a list that is not empty.
  if (chosen.isEmpty()) {
    warn(settletext::changeCaption(), settletext::noLineChosen(), {.fontSize = 12});
    return -1;
  }
  if (chosen.size() > 1) {
    warn(settletext::changeCaption(), settletext::oneLineOnly(), {.retry = true});
    return -1;
  }
  return changeLine(s, chosen.first(), c);
}

bool removeChosenLines(Settlement& s, const QList<int>& chosen) {
  if (chosen.isEmpty()) {
    warn(settletext::removeCaption(), settletext::noLineChosen());
    return false;
  }
  if (!confirm(settletext::removeCaption(), settletext::removeLinesQuestion())) return false;
  // The chosen rows are positions in the list as it was shown, so they are handed over in a single
  // call instead of being removed one at a time.
  s.removeLines(chosen);
  return true;
}
