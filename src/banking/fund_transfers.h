#pragma once
// Postings of money besides the journal and the ledgers: the cash-box total,
// the links between bank documents and the day book, fund transfers between a
// bank account and the cash box or another account, removal of a transfer
// paid to a person, installments, row discounts, converter documents,
// construction materials rows and the VAT of an invoice row.
//
// Only postFundTransfer opens a transaction of its own; every other writer
// runs inside its caller's and raises its errors to it.

#include <QString>

#include "books/postings.h"

class Database;

// Adds a signed amount to the total of the cash box (asandooghs row 1). The
// row must exist, else the "changed by another user" error is raised.
void addCashBalance(Database& db, double signedAmount);
// The cash box's total.
double readCashBalance(Database& db);

// Direction of a bank document: money came into the document's bank account,
// or went out of it.
enum BankDirection : int { BankIn = 1, BankOut = 2 };

// One BankBalanceChg row linking day-book row `sandooghId` to a bank
// document; the document number is cut to 250 characters.
void insertBankBalanceChange(Database& db, qint64 sandooghId, qint64 originId, qint64 otherId, int direction,
                             const QString& docNum);

struct FundTransfer {
  int direction = BankIn;  // BankIn: into the bank account from the other side
  bool otherIsCashBox = true;
  qint64 otherId = -1;  // the other bank account's code, -1 the cash box
  qint64 bankCode = 0;
  double amount = 0;
  QString dateTime;
  QString docNum;
  QString amal;  // operation word of the day-book rows
};
// Moves the amount between the bank account and the other side, both found by
// their code, with two day-book rows and their BankBalanceChg links, in a
// transaction of its own. The day-book rows name the accounts as stored.
void postFundTransfer(const PostingContext& ctx, const FundTransfer& transfer);

// Removes a bank transfer paid to a person (checkk code `code`): gives the
// money back to the bank, reverses the person's balance and ledger row, and
// writes two day-book rows. Refuses a transfer whose ledger row or cheque row
// was archived. `personBook` is the day-book book of the person side
// ("اشخاص" or "سرمایه"); `amal` "حذف" or "تغییر".
void deleteTransfer(const PostingContext& ctx, qint64 code, const QString& ledgerTable, const QString& personBook,
                    const QString& amal);

// One installment of an invoice. `settledText` is the settled flag as the
// installment grid gives it ("True"/"False"): only "false" (any case) is open.
void insertInstallment(Database& db, qint64 fakid, qint64 shid, const QString& dueDate, double amount,
                       const QString& settledText, const QString& kind);

// Remembers the last row discount of a good (percent with amount 0, or amount
// with percent 0). Nothing is written when it is unchanged. A failure does not
// stop the invoice: it is rolled back to a savepoint and false is returned with
// the text to show after the save ("خطا در ثبت تخفیف ردیفی\r\n" + error).
bool saveRowDiscount(Database& db, qint64 goodsCode, double percent, const QString& res1, const QString& res2,
                     double amount, double res4, double res5, QString* errorText = nullptr);

struct RowDiscountPosting {
  QString pardar;  // direction: "دریافتی" or "پرداختی"
  int factor = 1;  // 1 to post, -1 to reverse
  QString dateTime;  // of the day-book rows
  QString invoiceDate;  // the invoice's own date: its month holds the total
  double total = 0;
  QString amal;
  QString invoiceKind;
  QString invoiceNumber;
  QString person;
  QString personCode;
  int expenseSign = 1;  // sign of the expense side's day-book row
  int invoiceSign = -1;  // sign of the invoice side's day-book row
};
// Adds factor x total to the row-discount total of the invoice's month and
// direction (creating the month row on its first posting) and writes the two
// day-book rows. Purchases and purchase returns post only when row discounts
// of purchases count as income.
void postRowDiscounts(const PostingContext& ctx, const RowDiscountPosting& posting);

// The month key of a date: year/month/01 at midnight.
QString rowDiscountMonthKey(const QString& date);

void insertConvertorDoc(Database& db, qint64 docId, const QString& kind);

// The VAT of one invoice row: 0 at 0 percent or for a VAT-inclusive price,
// else amount x percent / 100, unrounded.
double vatAmount(bool vatIncluded, double percent, double amount);

struct UMsListRow {
  qint64 fcode = 0;
  qint64 pid = 0;
  qint64 faknun = 0;
  QString kind;
  QString mname;
  double size = 0;
  double price = 0;
  QString vahed;
  QString tarikh;
  QString tarikhv;
};
// One materials row of a construction deal.
void insertUMsListRow(Database& db, const UMsListRow& row);
