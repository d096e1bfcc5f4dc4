#pragma once
// The filter and sort choices of the expense and income list: what they
// select from `hazineh` (or its archive `bhazineh`), as a statement with
// placeholders and bound values only, and their stored form in the settings
// group "hazineh", records 0 to 17.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "foundation/filter_parts.h"

class Database;

// What the filter fills: the expense list, or the archive window's list from
// `bhazineh`.
enum class ExpenseFilterTarget { List, Archive };

// The direction of a document: index 0 "پرداختی" (an expense), 1 "دریافتی"
// (an income), as the list and its dialog number them.
enum ExpenseDirectionIndex : int { kExpenseIndex = 0, kIncomeIndex = 1 };
QString directionWordOfIndex(int index);

// The advanced part: text fields شرح, نام هزینه; value fields تاریخ, مبلغ.
struct ExpenseFilterChoices : FilterAdvancedChoices {
  int sortField = 0;  // تاریخ, ترتیب ورود, مبلغ, نام هزینه, نوع
  int sortDirection = 0;  // صعودی, نزولی
  bool directionOn = false;
  int directionIndex = 0;  // پرداختی, دریافتی
  bool dateRangeOn = false;
  QString fromDate;  // "1403/01/05"
  QString toDate;
  bool typeOn = false;
  QString typeName;
  bool autoShow = false;  // show the dialog when the list opens
  bool archive = false;  // list the archived rows too
  bool operator==(const ExpenseFilterChoices&) const = default;
};

constexpr int kExpenseValueDate = 0;
constexpr int kExpenseValueAmount = 1;
constexpr int kExpenseSortEntry = 1;

// The fixed lists of the dialog.
QStringList expenseSortFieldCaptions();
QStringList expenseDirectionCaptions();
QStringList expenseTextFieldCaptions();
QStringList expenseValueFieldCaptions();

// The settings group of the dialog.
QString expenseFilterGroup();
// Reads the stored choices. Dates that are not whole become the empty date
// mask; a stored date bound too.
void loadExpenseFilter(Database& prefDb, ExpenseFilterChoices& c);
void saveExpenseFilter(Database& prefDb, const ExpenseFilterChoices& c);
// Record 9: the list shows the dialog when it opens.
bool expenseFilterAutoShow(Database& prefDb);

// What opening the list and showing the dialog make of the choices: the date
// range on, from 30 days before `today` to `today`, and the direction of the
// window on.
void prepareExpenseFilter(ExpenseFilterChoices& c, int directionIndex, const QString& today);

// Checks the dates the shown dialog will use (checkFilterDates).
using ExpenseDateField = FilterDateField;
ExpenseDateField checkExpenseDates(ExpenseFilterChoices& c);

struct ExpenseQuery {
  QString sql;
  QVariantList values;
};
// The expense rows the choices select, ordered (never the archive marker
// row). The archive option joins the archived rows to the live ones; the
// archive target reads `bhazineh` alone. A bound that is no number raises
// AppError with the system's text about unreadable digits.
ExpenseQuery buildExpenseQuery(const ExpenseFilterChoices& c, ExpenseFilterTarget target);
// The columns every select of expense rows reads, in this order.
QString expenseColumns();
