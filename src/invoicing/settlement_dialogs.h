#pragma once
// The dialogs a settlement line is entered in, opened through the window
// registry: each gives the values of one part (nothing when cancelled) and
// posts nothing. Their owners' installers provide them; while a dialog is not
// provided, its line kind is not offered. Invoices and expenses open the same
// keys.

#include <QString>
#include <optional>

#include "banking/settlement_types.h"
#include "foundation/window_registry.h"
#include "invoicing/card_terminal_reply.h"

struct SettlementDialogRequest {
  bool received = true;  // money received from the person, else paid to them
  bool forExpense = false;  // an expense's or income's settlement, else an invoice's
  QString caption;
  QString person;  // the document's person (an expense: "هزینه")
  QString sharh;  // the description the dialog starts with
  QString date;  // the entry date: today
  std::optional<formcheckh> current;  // a line being changed: its part
};

// A cheque received or paid.
inline const WindowKey<std::optional<formcheckh>(const SettlementDialogRequest&)> kSettlementChequeDialog{
    "settlement.cheque"};
// A transfer received into a bank account.
inline const WindowKey<std::optional<formcheckh>(const SettlementDialogRequest&)> kSettlementTransferInDialog{
    "settlement.transferIn"};
// A transfer paid from a bank account (or the cash box, with no bank).
inline const WindowKey<std::optional<formcheckh>(const SettlementDialogRequest&)> kSettlementTransferOutDialog{
    "settlement.transferOut"};
// Received cheques spent on the document: the cheque register as a picker;
// each picked cheque carries its `checkk.code` in `shoomarehhesab`.
inline const WindowKey<std::optional<arrformchh>(const SettlementDialogRequest&)> kSpentChequePicker{
    "settlement.spentCheques"};

// A voucher: face amount, percent without sign, final amount; the sign comes
// from the two amounts.
struct VoucherDialogRequest {
  bool received = true;
  QString caption;
  QString person;
  QString date;
  std::optional<bons> current;  // `darsad` signed, as the part holds it
};
inline const WindowKey<std::optional<bons>(const VoucherDialogRequest&)> kSettlementVoucherDialog{
    "settlement.voucher"};

// An amount put on another person's account (after the dialog's own amount
// check).
struct OtherPersonRequest {
  QString side;  // "بدهكار" or "بستانكار", preset and locked
  QString caption;
  std::optional<a_shkhas> current;
  bool forExpense = false;  // an expense's or income's settlement, else an invoice's
};
inline const WindowKey<std::optional<a_shkhas>(const OtherPersonRequest&)> kSettlementPersonDialog{
    "settlement.otherPerson"};

// The card or transfer details of an invoice settled in one step (F10): the
// dialog, or the remembered account when the dialog was told not to show
// itself. The amount is the caller's.
struct CardTransferRequest {
  QString invoiceCaption;
  QString invoiceNumber;
};
inline const WindowKey<std::optional<formcheckh>(const CardTransferRequest&)> kInvoiceCardTransferDialog{
    "settlement.cardTransfer"};

// The card terminal's payment of the amount of a quick card settlement (F10)
// received with the terminal item ticked: paid or not, with the reference
// number and the masked card of a paid reply that gives them. A payment
// dialog that cannot be made raises its message.
struct CardPaymentRequest {
  QString amount;  // as the program holds it, in the unit of the terminal's settings
  QString saleId;  // the invoice number
};
inline const WindowKey<CardPaymentResult(const CardPaymentRequest&)> kCardTerminalPayment{"settlement.cardTerminal"};

// The amount-weighted average due date of cheques ("due date", amount).
inline const WindowKey<std::optional<QString>(const arrformchh&)> kChequeAverage{"settlement.chequeAverage"};
