#pragma once
// What the statement's sum, print, receipt, weighted due date and account
// review compute from its rows and the cheque register, apart from the
// window: the figures and the texts the window shows or prints.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "persons/statement.h"

class Database;

// ---- sums
struct DebitCredit {
  double debit = 0;
  double credit = 0;  // shown positive
};
// "" when both are equal, "بدهكار" when the debit is larger, else "بستانكار".
QString sideWordOf(const DebitCredit& sums);
// The sum box: the debit, the credit, a rule and their difference with its side.
QString statementSumText(const DebitCredit& sums);

// ---- print and receipt
// The balance as printed: its amount without sign and its side ("بدهكار"
// from 0 up).
QString balanceWithSide(double balance);
QString statementPrintFooter(const QString& debitTotal, const QString& creditTotal, double balance);
QString statementPrintTitle(bool fullView, const QString& namePrefix, const QString& person);
// What a receipt of the rows acknowledges ("چک", "نقد", or both): cash rows
// ("n") and cheque rows ("c", "j") only; nothing when another row is among
// them.
std::optional<QString> receiptContents(const QList<StatementRow>& rows);
QString receiptTitle(const QString& contents, const QString& person);
QString receiptFooter(double balance);

// ---- weighted due date
// A row's due date and amount: a cheque, transfer or bank-payment row ("c",
// "h", "j", "l") takes its cheque's due date from the live cheque table, any
// other row its own date; the amount is the row's amount without sign. A
// cheque row whose cheque is gone raises AppError "چک یافت نشد" with the
// row's description.
QList<QPair<QString, double>> dueDatesOfRows(Database& db, const QList<StatementRow>& rows);
QString weightedDueDateText(const QString& date, double total);

// ---- account review
// The date documents count from: `days` days before today.
QString reviewFromDate(const QString& today, int days);
// The received sum's box, the paid and passed-on sum's box, and both with
// their difference.
QString reviewReceivedText(const OpenChequeSums& sums, const QString& currencyWord);
QString reviewPaidText(const OpenChequeSums& sums, const QString& currencyWord);
QString reviewBothText(const OpenChequeSums& sums, const QString& currencyWord);
