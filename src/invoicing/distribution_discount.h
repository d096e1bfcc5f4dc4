#pragma once
// The distribution discount: one discount for the whole invoice spread over
// its rows as row discounts, in equal shares rounded up to a multiple of 500;
// rows the share would swallow (amount not above it) and rows of the VAT
// pseudo-article get none, and the last share takes the remainder.

#include <QString>
#include <vector>

#include "invoicing/invoice_kind.h"

class InvoiceRows;

// The discount of each row for `discount` over rows of these amounts;
// `excluded` rows take none. Raises AppError "cannot distribute" when every
// row is excluded.
std::vector<double> distributionShares(const std::vector<double>& amounts, std::vector<bool> excluded,
                                       double discount);

// Replaces the rows' discounts by the shares of `discount`: the old row
// discounts are added back first, then each row's share is taken off its
// amount. VAT amounts stay as they are. Raises AppError when no row can take
// a share; the rows then hold no discount.
void applyDistributionDiscount(InvoiceRows& rows, double discount);

// The discount button: asks the amount (a percent of the total with D) and
// applies it. A cancelled question raises AppError "discount cancelled", which
// also stops a settlement that asked for it.
void askDistributionDiscount(InvoiceRows& rows, InvoiceKind kind);
