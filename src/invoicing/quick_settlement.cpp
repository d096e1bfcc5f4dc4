/*
 * Settles an invoice on a quick road, from the single settlement line to the finished save.
 * settleOnQuickRoad lets quickSettlementLines change the caller's Settlement in place, has the
 * result checked, charges the card terminal when one is due and only then calls the save it was
 * given. The order matters because a charge cannot be taken back here: whatever can refuse or ask
 * comes before it. Lines already put into the Settlement stay there when a later step returns
 * false.
 */
#include "invoicing/quick_settlement.h"

#include <QDebug>

#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "invoicing/card_terminal_texts.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/stored_invoice.h"

QString settlementWindowCaption(const SettlementRequest& r) {
  return settletext::windowCaption() + QLatin1Char('-') + r.person + QLatin1Char('-') + kindInfo(r.kind).word;
}

SettlementDirection requestDirection(const SettlementRequest& r) { return kindDirection(r.kind); }

// Empty values come back in two cases: the invoice is new, or no stored header is found under its
// code.
SettlementValues storedSettlementOf(Database& db, const SettlementRequest& r, const QString& currencyWord) {
  if (r.newInvoice) return {};
  const auto header = readStoredHeader(db, r.choices.fakCode.toLongLong());
  if (!header) return {};
  return readStoredSettlement(db, *header, currencyWord).values;
}

namespace {

// The amount received on the card terminal; every other outcome is told and
// cancels the settlement (nothing).
std::optional<CardPaymentResult> paidOnCardTerminal(const QString& amount, const QString& saleId,
                                                    const QString& caption) {
  std::optional<CardPaymentResult> result;
  try {
    result = WindowRegistry::open(kCardTerminalPayment, CardPaymentRequest{amount, saleId});
  } catch (const std::exception& e) {
    failWith(caption, cardtext::createFailedLead(), e);
    return std::nullopt;
  }
  // No answer from the window and an answer without payment are treated alike: both are told and
  // stop the sale before it is saved.
  if (result && result->paid) return result;
  fail(caption, cardtext::paymentFailed());
  return std::nullopt;
}

// A card charged for a sale that was then not saved: what the shop refunds
// by, on the screen and in the program's log.
void tellChargedNotSaved(const QString& amount, const QString& number, const CardPaymentResult& paid,
                         const QString& caption) {
  const QString unknown = cardtext::notGiven();
  const QString card = paid.maskedCard.isEmpty() ? unknown : paid.maskedCard;
  const QString reference = paid.reference.isEmpty() ? unknown : paid.reference;
  // Logged before the message opens, so the record does not depend on anyone reading or closing
  // the message.
  qCritical().noquote() << "card charged, invoice not saved: invoice" << number << "amount" << amount << "card" << card
                        << "reference" << reference;
  // The card and reference are isolated as left-to-right text; otherwise the surrounding Persian
  // could reorder their digits and mask characters.
  fail(caption, cardtext::chargedNotSavedLead() + cardtext::chargedAmount() + amount + cardtext::chargedCard() +
                    ltrIsolate(card) + cardtext::chargedReference() + ltrIsolate(reference));
}

}  // namespace

bool quickSettlementLines(const SettlementRequest& r, Settlement& s, const QString& caption) {
  double discount = 0;
  if (r.choices.askDiscount) {
    InputBoxRequest box;
    box.caption = settletext::quickDiscountCaption();
    box.prompt = settletext::discountPrompt();
    box.percentBase = r.total;
    // The box starts from the discount already held in the t lines.
    box.defaultText = formatAmount(s.sum(QLatin1Char('t')));
    box.format = snum;
    box.maxDigits = 15;
    box.decimalsAllowed = r.choices.decimalsAllowed;
    const QString answer = inputBox(box).trimmed();
    // Cancelling returns before any line has been changed.
    if (answer.isEmpty()) return false;
    discount = toFloat(answer);
    if (discount != 0) s.setAmountLine(QLatin1Char('t'), formatAmount(discount));
  }
  const double rest = r.total - discount;
  switch (r.road) {
    case SettlementRoad::Cash:
      s.setAmountLine(QLatin1Char('n'), formatAmount(rest));
      return true;
    case SettlementRoad::Credit:
      if (!r.personDefined) {
        inform(caption, settletext::mustBeSettled());
        return false;
      }
      s.setSideLine(formatAmount(rest));
      return true;
    case SettlementRoad::Card: {
      const auto details = WindowRegistry::open(kInvoiceCardTransferDialog,
                                                CardTransferRequest{kindInfo(r.kind).word, r.number});
      // Two levels can be empty, the window registry's result and the dialog's own answer; either
      // one cancels.
      if (!details || !*details) return false;
      formcheckh t = **details;
      // The amount is set here, after the dialog, so the transfer covers exactly the rest.
      t.mablagh = formatAmount(rest);
      s.addTransfer(t, transferLineText(s.direction(), t));
      return true;
    }
    case SettlementRoad::Advanced:
      // This road has no quick line and ends in the false below.
      break;
  }
  return false;
}

bool settleOnQuickRoad(Database& db, const InvoiceToSave& invoice, Settlement& s, const QString& caption,
                       const std::function<bool(const CheckedInvoice&)>& save) {
  const SettlementRequest& r = invoice.request;
  if (!quickSettlementLines(r, s, caption)) return false;
  // Nothing goes to the terminal for a sale the save would refuse.
  const std::optional<CheckedInvoice> checked = checkBeforeSave(db, invoice, s, caption);
  if (!checked) return false;
  // The terminal only takes money in: on the card road a settlement that pays out, or one without
  // the terminal item, goes straight to the save.
  const bool toTerminal = r.road == SettlementRoad::Card && s.direction() == SettlementDirection::Received &&
                          r.choices.cardTerminal;
  if (!toTerminal) return save(*checked);
  const QString amount = formatAmount(r.total - s.sum(QLatin1Char('t')));
  const std::optional<CardPaymentResult> paid = paidOnCardTerminal(amount, r.number, caption);
  if (!paid) return false;
  if (save(*checked)) return true;
  // The currency word is added for the message and log only; the terminal was given the bare
  // amount.
  tellChargedNotSaved(amount + QLatin1Char(' ') + invoice.currencyWord, r.number, *paid, caption);
  return false;
}
