/*
 * Carries the filter choices from stored records to a select: they are loaded or given first-run
 * defaults, checked, saved back and turned into where-clause parts. Each function works on an
 * InvoiceFilterBasics that the caller owns. checkFilterBasics should pass before
 * appendFilterBasics, because it also completes a half-filled number range that the select then
 * uses.
 */
#include "invoicing/invoice_filter.h"

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "invoicing/invoice_list_texts.h"

namespace {

// These numbers are positions in the stored group, so renumbering one would make choices already
// saved load into the wrong field. The compared value's field sits at 12, apart from its operator
// and text at 7 and 8.
enum InvoiceFilterRecord {
  kSortField = 0,
  kSortDirection = 1,
  kAutoShow = kFilterAutoShowRecord,
  kArchive = 3,
  kAdvanced = 4,
  kLike = 5,
  kPattern = 6,
  kOperator = 7,
  kValue = 8,
  kRangeOn = 9,
  kFrom = 10,
  kTo = 11,
  kValueField = 12,
  kPurchases = 13,
  kSales = 14,
  kSalesReturns = 15,
  kPurchaseReturns = 16,
  kTemporary = 17,
  kNumbersOn = 18,
  kFromNumber = 19,
  kToNumber = 20,
  kTextField = 21,
};

}  // namespace

void loadFilterBasics(const PrefGroup& g, InvoiceFilterBasics& c, const QString& today) {
  // Only the kinds and dates are set here; the other members keep what the caller passed in.
  if (g.isEmpty()) {
    c.setEveryKind(true);
    prepareFilterDates(c, today);
    return;
  }
  c.sortField = g.index(kSortField);
  c.sortDirection = g.index(kSortDirection);
  c.autoShow = g.flag(kAutoShow);
  c.archive = g.flag(kArchive);
  c.advancedOpen = g.flag(kAdvanced);
  c.likeIndex = g.index(kLike);
  // The text depends on advancedOpen, so that flag has to be read first; numberRangeOn precedes
  // its two numbers below for the same reason.
  c.pattern = g.textIf(kPattern, c.advancedOpen);
  c.operatorIndex = g.index(kOperator);
  c.valueField = g.index(kValueField);
  c.valueText = g.textIf(kValue, c.advancedOpen);
  // comparesDate() looks at valueField, which must therefore be loaded by now. Texts compared with
  // other fields are left as stored.
  if (c.comparesDate()) c.valueText = resetIncompleteDate(c.valueText);
  c.dateRangeOn = g.flag(kRangeOn);
  c.fromDate = resetIncompleteDate(g.text(kFrom));
  c.toDate = resetIncompleteDate(g.text(kTo));
  c.purchases = g.flag(kPurchases);
  c.sales = g.flag(kSales);
  c.salesReturns = g.flag(kSalesReturns);
  c.purchaseReturns = g.flag(kPurchaseReturns);
  c.temporary = g.flag(kTemporary);
  c.numberRangeOn = g.flag(kNumbersOn);
  c.fromNumber = g.textIf(kFromNumber, c.numberRangeOn);
  c.toNumber = g.textIf(kToNumber, c.numberRangeOn);
  c.textField = g.index(kTextField);
}

// Texts are written even when their part is switched off; it is the load that drops them, so
// switching a part off loses its text at the next load.
void saveFilterBasics(PrefGroup& g, const InvoiceFilterBasics& c) {
  g.setIndex(kSortField, c.sortField);
  g.setIndex(kSortDirection, c.sortDirection);
  g.setFlag(kAutoShow, c.autoShow);
  g.setFlag(kArchive, c.archive);
  g.setFlag(kAdvanced, c.advancedOpen);
  g.setIndex(kLike, c.likeIndex);
  g.setText(kPattern, c.pattern);
  g.setIndex(kOperator, c.operatorIndex);
  g.setText(kValue, c.valueText);
  g.setFlag(kRangeOn, c.dateRangeOn);
  g.setText(kFrom, c.fromDate);
  g.setText(kTo, c.toDate);
  g.setIndex(kValueField, c.valueField);
  g.setFlag(kPurchases, c.purchases);
  g.setFlag(kSales, c.sales);
  g.setFlag(kSalesReturns, c.salesReturns);
  g.setFlag(kPurchaseReturns, c.purchaseReturns);
  g.setFlag(kTemporary, c.temporary);
  g.setFlag(kNumbersOn, c.numberRangeOn);
  g.setText(kFromNumber, c.fromNumber);
  g.setText(kToNumber, c.toNumber);
  g.setIndex(kTextField, c.textField);
}

void prepareFilterDates(InvoiceFilterBasics& c, const QString& today) {
  c.dateRangeOn = true;
  c.toDate = today;
  c.fromDate = shamsiMinusDays(today, 30);
}

FilterField checkFilterBasics(InvoiceFilterBasics& c, bool shown) {
  if (!c.anyKind()) {
    warn(listtext::sortMessageCaption(), listtext::noKindTicked());
    return FilterField::Kinds;
  }
  // With `shown` false the dates go unchecked, here and in the advanced value below; the kinds and
  // numbers are tested either way.
  if (shown && c.dateRangeOn) {
    if (!validateShamsiDate(c.fromDate, false)) return FilterField::FromDate;
    if (!validateShamsiDate(c.toDate, false)) return FilterField::ToDate;
  }
  if (c.numberRangeOn) {
    c.fromNumber = c.fromNumber.trimmed();
    c.toNumber = c.toNumber.trimmed();
    if (c.fromNumber.isEmpty() && c.toNumber.isEmpty()) {
      warn(listtext::sortMessageCaption(), listtext::noInvoiceNumber());
      return FilterField::FromNumber;
    }
    // One number alone means a single invoice: an empty start with 120 as the end becomes 120 to
    // 120. Both empty was refused above, so neither side stays empty.
    if (c.fromNumber.isEmpty()) c.fromNumber = c.toNumber;
    if (c.toNumber.isEmpty()) c.toNumber = c.fromNumber;
  }
  if (shown && c.advancedOpen && c.comparesDate() && hasFilterValue(c) && !validateShamsiDate(c.valueText, false))
    return FilterField::Value;
  return FilterField::None;
}

void appendFilterBasics(SqlFilter& f, const InvoiceFilterBasics& c) {
  const std::pair<bool, QString> kinds[] = {{c.purchases, words::invoicePurchase()},
                                            {c.sales, words::invoiceSale()},
                                            {c.salesReturns, words::invoiceSalesReturn()},
                                            {c.purchaseReturns, words::invoicePurchaseReturn()},
                                            {c.temporary, words::invoiceTemporary()}};
  for (const auto& [on, word] : kinds)
    if (on) f.appendInListItem(QStringLiteral("kind"), word);
  // The list is closed whether or not a kind was added, so at least one must be ticked, which
  // checkFilterBasics ensures.
  f.closeInList();
  if (c.dateRangeOn) appendDayRange(f, QStringLiteral("tarikh"), c.fromDate, c.toDate);
  if (c.numberRangeOn)
    f.appendWhereBetween(QStringLiteral("faknum"), filterNumber(c.fromNumber), filterNumber(c.toNumber));
}

