#include "invoicing/quick_settlement.h"

#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/db/database.h"
#include "invoicing/card_terminal_texts.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/stored_invoice.h"

QString settlementWindowCaption(const SettlementRequest& r) {
  return settletext::windowCaption() + QLatin1Char('-') + r.person + QLatin1Char('-') + kindInfo(r.kind).word;
}

SettlementDirection requestDirection(const SettlementRequest& r) { return kindDirection(r.kind); }

SettlementValues storedSettlementOf(Database& db, const SettlementRequest& r, const QString& currencyWord) {
  if (r.newInvoice) return {};
  const auto header = readStoredHeader(db, r.choices.fakCode.toLongLong());
  if (!header) return {};
  return readStoredSettlement(db, *header, currencyWord).values;
}

namespace {

// The amount received on the card terminal; every other outcome is told and
// cancels the settlement.
bool paidOnCardTerminal(const QString& amount, const QString& saleId, const QString& caption) {
  std::optional<int> result;
  try {
    result = WindowRegistry::open(kCardTerminalPayment, CardPaymentRequest{amount, saleId});
  } catch (const std::exception& e) {
    fail(caption, cardtext::createFailedLead() + userErrorText(e));
    return false;
  }
  if (result.value_or(2) == 1) return true;
  fail(caption, cardtext::paymentFailed());
  return false;
}

}  // namespace

bool quickSettlementLines(const SettlementRequest& r, Settlement& s, const QString& caption) {
  double discount = 0;
  if (r.choices.askDiscount) {
    InputBoxRequest box;
    box.caption = settletext::quickDiscountCaption();
    box.prompt = settletext::discountPrompt();
    box.percentBase = r.total;
    box.defaultText = formatAmount(s.sum(QLatin1Char('t')));
    box.format = snum;
    box.maxDigits = 15;
    box.decimalsFlag = r.choices.decimalsAllowed ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    const QString answer = inputBox(box).trimmed();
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
      if (!details || !*details) return false;
      if (s.direction() == SettlementDirection::Received && r.choices.cardTerminal &&
          !paidOnCardTerminal(formatAmount(rest), r.number, caption))
        return false;
      formcheckh t = **details;
      t.mablagh = formatAmount(rest);
      s.addTransfer(t, transferLineText(s.direction(), t));
      return true;
    }
    case SettlementRoad::Advanced:
      break;
  }
  return false;
}
