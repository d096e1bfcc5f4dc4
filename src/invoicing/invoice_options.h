#pragma once
// The settings the invoice logic follows, gathered by the window from the
// settings stores when it opens, so that the logic reads no global state and
// tests set exactly what they need.

#include <QString>

#include "invoicing/invoice_rows.h"

struct InvoiceOptions {
  bool decimalsAllowed = true;  // "pref" 0
  bool firstUnitPricing = false;  // "pref" 17
  int rowDiscountMode = 2;  // [form2] V_RowDiscount
  int buyPriceTolerance = 0;  // "pref" 6: purchases and sales returns
  int sellPriceTolerance = 0;  // "pref" 7: sales and purchase returns
  bool askSellBeyondStock = true;  // [ExtPref] chkSellMore
  bool rememberBuyRowDiscount = false;  // [form2] V_RowDiscoundBuy
  bool rowDescriptions = false;  // newPref.config: ask a description for each row
  bool printBothUnits = false;  // [form2] twov
  bool allowUnnamedInvoice = false;  // "pref" 5: sale or return to a supplier without a defined person
  bool duplicateNumberCheck = false;  // "pref" 1
  int duplicateNumberDays = 0;  // "pref" 2
  bool checkCreditLimit = false;  // [ExtPref] chkUpperLimit
  bool noInvoiceBeyondCredit = false;  // [ExtPref] chkNoCreditNoInvoice

  bool decimals() const { return decimalsAllowed; }
  RowDisplayOptions display() const {
    return RowDisplayOptions{rowDiscountMode, firstUnitPricing, decimals(), printBothUnits};
  }
};

// Where the window puts the focus after a refusal or a declined question.
enum class EntryFocus { None, Person, Number, Article, Quantity, Unit, Price };
