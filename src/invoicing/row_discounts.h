#pragma once
// Row discounts of invoices: the last discount given on each good
// (`NRowDiscount`) and the monthly totals of row discounts posted as expense
// or income rows with their day-book rows.

#include <QString>

#include "books/postings.h"

class BooksTransaction;
class Database;

// Remembers the last row discount of a good (percent with amount 0, or amount
// with percent 0). Nothing is written when it is unchanged. A failure does not
// stop the invoice: it is rolled back to a savepoint and false is returned with
// the text to show after the save ("خطا در ثبت تخفیف ردیفی\r\n" + error).
bool saveRowDiscount(Database& db, qint64 goodsCode, double percent, const QString& res1, const QString& res2,
                     double amount, double res4, double res5, QString* errorText = nullptr);

struct RowDiscountPosting {
  RowDiscountPosting(const PostingMoment& dateTime, const PostingMoment& invoiceDate)
      : dateTime(dateTime), invoiceDate(invoiceDate) {}
  PostingMoment dateTime;  // of the day-book rows
  PostingMoment invoiceDate;  // the invoice's own date: the total of its month
  QString pardar;  // direction: "دریافتی" or "پرداختی"
  int factor = 1;  // 1 to post, -1 to reverse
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
// direction in the active year (creating the month row on its first posting)
// and writes the two day-book rows, inside the caller's transaction `tx`.
// The month row is dated at the month's first moment, or at the active year's
// start when the year began later in that month: the part of the month that
// lies in a closed year keeps the row it was closed with, and every posting of
// the month in the active year, and its reversal, finds the active year's own
// row. `tx` checks that moment, as every moment a row carries. Purchases and
// purchase returns post only when row discounts of purchases count as income.
void postRowDiscounts(const PostingContext& ctx, BooksTransaction& tx, const RowDiscountPosting& posting);
