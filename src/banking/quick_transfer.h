#pragma once
// The card and transfer details of a settlement paid in one step by card or
// bank transfer: the date, number, receiving account and description of the
// payment, handed to the caller as a transfer part (nothing is written). For
// invoices the last account chosen is remembered (`newPref.config`), and the
// details can be taken from it without asking.

#include <QString>
#include <optional>

#include "banking/bank_accounts.h"
#include "banking/settlement_types.h"

class Database;

// The description an invoice's details start with: "فاكتور " + the invoice
// window's caption + the invoice number.
QString invoiceQuickTransferSharh(const QString& invoiceCaption, const QString& invoiceNumber);
// The expense's: "هزینه " + the expense's description.
QString expenseQuickTransferSharh(const QString& expenseDescription);

// The transfer part of the details; its amount is the caller's.
formcheckh quickTransferPart(const QString& date, const QString& number, const BankAccount& bank,
                             const QString& sharh);

// Whether the invoice's details are asked in the dialog (else taken from the
// remembered account).
bool quickTransferAsked();
// What the dialog's OK remembers for invoices: the chosen account, and
// whether the dialog is shown next time.
void rememberQuickTransfer(const QString& bankName, bool dontShowAgain);
// The details from the remembered account with `date`, number "0" and
// `sharh`. When that account is gone (renamed or deleted) the warning is
// shown, the dialog is switched on again and nothing is given.
std::optional<formcheckh> rememberedQuickTransfer(Database& db, const QString& date, const QString& sharh);
