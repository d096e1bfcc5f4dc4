/*
 * Spreads one discount over invoice rows in three steps: the question yields a number, the old row
 * discounts are undone, and the computed shares are taken off the amounts. The share calculation
 * works on plain vectors whose indexes are the row numbers, so rows must not move between the two
 * passes over the invoice.
 */
#include "invoicing/distribution_discount.h"

#include <cmath>

#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoice_texts.h"

namespace {
constexpr double kShareStep = 500;
}

std::vector<double> distributionShares(const std::vector<double>& amounts, std::vector<bool> excluded,
                                       double discount) {
  const size_t n = amounts.size();
  std::vector<double> shares(n, 0);
  int left = 0;
  for (size_t i = 0; i < n; ++i)
    if (!excluded[i]) ++left;
  double share = 0;
  // Each pass that drops a row raises the share of the rest, so the test repeats until nobody
  // drops out. With 10000 over 20000, 3000 and 15000 the share is 3334, rounded to 3500; the 3000
  // row drops out, and the next pass gives 5000 to each of the other two.
  for (bool excludedSome = true; excludedSome;) {
    if (left == 0) throw AppError(itext::cannotDistribute());
    if (discount >= kShareStep) {
      share = std::ceil(discount / left);
      if (std::fmod(share, kShareStep) != 0) share = std::ceil(share / kShareStep) * kShareStep;
      // Rounding can pass the whole discount: 700 for one row becomes 1000 and is cut back to 700.
      if (share > discount) share = discount;
    } else {
      share = discount;
    }
    excludedSome = false;
    for (size_t i = 0; i < n; ++i)
      if (!excluded[i] && amounts[i] <= share) {
        excluded[i] = true;
        --left;
        excludedSome = true;
      }
  }
  double given = 0;
  for (size_t i = 0; i < n; ++i) {
    if (excluded[i]) continue;
    shares[i] = share;
    given += share;
    // Another full share would pass the discount: the next row that takes a
    // share gets what is left.
    if (discount - given <= share && i + 1 < n) {
      // With 10000 over three rows of 20000, two take 3500 and the third takes the remaining 3000.
      for (size_t j = i + 1; j < n; ++j)
        if (!excluded[j]) {
          shares[j] = discount - given;
          break;
        }
      break;
    }
  }
  return shares;
}

void applyDistributionDiscount(InvoiceRows& rows, double discount) {
  std::vector<double> amounts;
  std::vector<bool> excluded;
  for (int i = 0; i < rows.count(); ++i) {
    InvoiceLine l = rows.line(i);
    // Undoing the old discount first keeps repeated use from stacking: amount 9000 with discount
    // 1000 is shared out as 10000.
    l.amount += l.discount;
    l.discount = 0;
    rows.replace(i, l);
    amounts.push_back(l.amount);
    excluded.push_back(l.name == words::articleVat());
  }
  const std::vector<double> shares = distributionShares(amounts, excluded, discount);
  for (int i = 0; i < rows.count(); ++i) {
    const double s = shares[static_cast<size_t>(i)];
    if (s == 0) continue;
    InvoiceLine l = rows.line(i);
    l.discount = s;
    l.amount -= s;
    rows.replace(i, l);
  }
}

void askDistributionDiscount(InvoiceRows& rows, InvoiceKind kind) {
  InputBoxRequest r;
  r.caption = kindInfo(kind).word;
  r.prompt = itext::discountPrompt();
  r.maxDigits = 15;
  r.decimalsAllowed = true;
  r.format = snum;
  r.defaultText = QStringLiteral("0");
  r.percentBase = rows.total();
  const QString answer = inputBox(r);
  if (answer.isEmpty()) throw AppError(itext::discountCancelled());
  double discount = 0;
  try {
    discount = toFloat(answer);
  } catch (const ConversionError&) {
    throw AppError(itext::discountCancelled());
  }
  // Without rows the share calculation would raise "cannot distribute", so an empty invoice ends
  // quietly here.
  if (rows.isEmpty()) return;
  applyDistributionDiscount(rows, discount);
}
