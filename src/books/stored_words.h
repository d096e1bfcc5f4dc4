#pragma once
// Words the database stores: kinds, statuses, book and group names, reserved
// names and the default rows. They are compared as they stand, Arabic and
// Persian letters included (some words carry the Arabic Kaf on purpose), so
// every piece of code takes them from here and nothing retypes them.

#include <QString>
#include <QStringList>

namespace words {

// Invoice kinds (faktor01.kind, faktorl.kind)
inline QString invoicePurchase() { return QStringLiteral("خرید"); }
inline QString invoiceSale() { return QStringLiteral("فروش"); }
inline QString invoiceSalesReturn() { return QStringLiteral("مرجوعی از"); }
inline QString invoicePurchaseReturn() { return QStringLiteral("مرجوعی به"); }
inline QString invoiceTemporary() { return QStringLiteral("موقت"); }  // marks a temporary invoice

// Journal operations (sandoogh.amal)
inline QString opAdd() { return QStringLiteral("اضافه"); }
inline QString opChange() { return QStringLiteral("تغییر"); }
inline QString opDelete() { return QStringLiteral("حذف"); }

// Journal books (sandoogh.nov)
inline QString bookCash() { return QStringLiteral("صندوق"); }
inline QString bookMisc() { return QStringLiteral("متفرقه"); }
inline QString bookReceipt() { return QStringLiteral("قبض"); }
inline QString bookProject() { return QStringLiteral("پروژه"); }
inline QString bookNonCash() { return QStringLiteral("غیر نقدی"); }
inline QString bookVoucher() { return QStringLiteral("بن"); }
inline QString bookBank() { return QStringLiteral("بانك"); }
inline QString bookCheque() { return QStringLiteral("چك"); }
inline QString bookPersons() { return QStringLiteral("اشخاص"); }
inline QString bookCapital() { return QStringLiteral("سرمایه"); }
inline QString bookGoods() { return QStringLiteral("انبار"); }
inline QString bookInvoice() { return QStringLiteral("فاكتور"); }
inline QString bookExpense() { return QStringLiteral("هزینه"); }
inline QString bookGroup() { return QStringLiteral("گروه"); }

// Directions: sandoogh.karkard, checkk.kind, hazineh.pardar, bon direction
inline QString received() { return QStringLiteral("دریافتی"); }
inline QString paid() { return QStringLiteral("پرداختی"); }
inline QString noDirection() { return QStringLiteral("ـــ"); }  // karkard of rows without a direction

// Cheque and transfer statuses (checkk.status)
inline QString chequeNotPassed() { return QStringLiteral("پاس نشده"); }
inline QString chequeDeposited() { return QStringLiteral("به حساب"); }
inline QString chequePassed() { return QStringLiteral("پاس شده"); }
inline QString chequeCashPassed() { return QStringLiteral("پاس نقدی"); }
inline QString chequeSpent() { return QStringLiteral("خرج كرده"); }
inline QString chequeVoid() { return QStringLiteral("باطل كرده"); }
inline QString chequeTransfer() { return QStringLiteral("h"); }
inline QString chequeDealTransfer() { return QStringLiteral("v"); }  // a transfer of a project expense or materials deal
inline QString chequeArchivePlaceholder() { return QStringLiteral("بایگانی"); }  // the archive placeholder row (code -1)

// checkk.bankhesab after a cash pass or when spent on an expense
inline QString bankhesabCashBox() { return QStringLiteral("صندوق"); }
inline QString bankhesabExpense() { return QStringLiteral("هزینه"); }

// Ledger table of the person side (checkk.ashkhas_table)
inline QString ledgerPersons() { return QStringLiteral("ashkhas"); }
inline QString ledgerCapital() { return QStringLiteral("ashkhas2"); }

// Group kinds (gooroh.kind)
inline QString groupGoods() { return QStringLiteral("گروه كالا"); }
inline QString groupPersons() { return QStringLiteral("گروه اشخاص"); }
inline QString groupExpense() { return QStringLiteral("هزینه"); }

// Default and protected group names (gooroh.esm)
inline QString groupAll() { return QStringLiteral("ــ همه ــ"); }  // the catch-all group of goods and persons
inline QString goodsServices() { return QStringLiteral("خدمات"); }  // non-stock goods group of services
inline QString goodsDeductions() { return QStringLiteral("کسورات"); }  // non-stock goods group
inline QString goodsIncome() { return QStringLiteral("درآمد"); }  // non-stock goods group
inline QString goodsFirstGroup() { return QStringLiteral("کالا"); }  // the goods group with stock a new database holds

// Built-in expense kinds (hazineh.kind)
inline QString expenseDiscount() { return QStringLiteral("تخفیف"); }
inline QString expenseBank() { return QStringLiteral("بانكی"); }
inline QString expenseRowDiscount() { return QStringLiteral("تخفیف ردیفی"); }
inline QString expenseMarketer() { return QStringLiteral("بازاریابی"); }

// Installment kinds (tghest.nov)
inline QString installmentReceive() { return QStringLiteral("دریافت قسط"); }
inline QString installmentPay() { return QStringLiteral("پرداخت قسط"); }

// Persons
inline QString personDefault() { return QStringLiteral("0"); }  // the default person (code 1): invoices without a name are booked on it
inline QString personDefaultAddress() { return QStringLiteral("فاکتور بدون نام، ثبت شده در حساب شخص پیش فرض سیستم"); }  // its address
inline QString personCapital() { return QStringLiteral("سرمایه"); }  // the capital account of mashkhas2
inline QString personStudio() { return QStringLiteral("استودیو"); }  // the party of photo receipts
inline QString personOpeningStock() { return QStringLiteral("موجودی اولیه_"); }  // pseudo-person of opening-stock invoice rows
inline QString personNewFiscalYear() { return QStringLiteral("سال مالی جدید_"); }  // pseudo-person of stock carried into a new fiscal year
inline QString openingBalanceLedgerMark() { return QStringLiteral("_مانده از قبل_"); }  // sharh of a person's carried-forward ledger row
inline QString emptyNameFill() { return QStringLiteral(" _"); }  // stands in for an empty esmcode

// Reserved articles (anbar.kala)
inline QString articleVat() { return QStringLiteral("مالیات ارزش افزوده"); }  // the VAT pseudo-article row of an invoice
inline QString articlePersonnelService() { return QStringLiteral("خدمات پرسنلی"); }  // the personnel service of the photo studio, code 1

// Entry kinds of person ledger rows (ashkhas.kind, ashkhas2.kind): what made the row
inline QString entryInvoice() { return QStringLiteral("k"); }  // an invoice's total on the person
inline QString entryMarketerWage() { return QStringLiteral("d"); }
inline QString entryCash() { return QStringLiteral("n"); }  // cash received or paid; opening stock and cash
inline QString entryNonCash() { return QStringLiteral("g"); }
inline QString entryMisc() { return QStringLiteral("u"); }  // miscellaneous; opening balances of persons and banks
inline QString entryVoucher() { return QStringLiteral("b"); }
inline QString entryCheque() { return QStringLiteral("c"); }
inline QString entrySpentCheque() { return QStringLiteral("j"); }
inline QString entryTransfer() { return QStringLiteral("h"); }  // a transfer or card payment received or paid
inline QString entryTransferFromCash() { return QStringLiteral("v"); }
inline QString entryTransferFromBank() { return QStringLiteral("l"); }
inline QString entryPersonToPerson() { return QStringLiteral("s"); }
inline QString entryExpense() { return QStringLiteral("t"); }
inline QString entryExpenseFromMainWindow() { return QStringLiteral("z"); }
inline QString entryDescription() { return QStringLiteral("a"); }
inline QString entryArchiveBalance() { return QStringLiteral("y"); }
inline QString entryPhotoReceipt() { return QStringLiteral("w"); }
// The part of a project expense, and of a materials deal, put on a person's account.
inline QString entryProjectExpenseOnAccount() { return QStringLiteral("m"); }
inline QString entryMaterialsOnAccount() { return QStringLiteral("x"); }
// Construction deals and their settlement.
inline QStringList entriesOfConstruction() {
  return {QStringLiteral("i"), QStringLiteral("m"), QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r"),
          QStringLiteral("x")};
}

// Kinds of the documents that came from the mobile-order converter (ConvertorDocs.Kind)
inline QString converterInvoice() { return QStringLiteral("k"); }

// Source kinds of ledger rows (ashkhas.PK)
inline QString sourceDocument() { return QStringLiteral("o"); }  // invoice or receipt
inline QString sourceProjectDeal() { return QStringLiteral("p"); }
inline QString sourcePartnership() { return QStringLiteral("s"); }

// Reminders (mes.su)
inline QString reminderUser() { return QStringLiteral("u"); }

// Dates
inline QString dateTimeUnset() { return QStringLiteral("0000/00/00-00:00:00"); }
inline QString dateMask() { return QStringLiteral("____/__/__"); }
inline QString archiveCarryDateTime() { return QStringLiteral("____/__/__-00:00:00"); }  // date-time of the archive's carry-forward journal rows
inline QString defaultPersonDateTime() { return QStringLiteral("1380/01/01-00:00:00"); }

// Default rows
inline QString defaultCashBoxName() { return QStringLiteral("san1"); }
inline QString defaultProvinceName() { return QStringLiteral("فارس"); }
inline QString defaultCityName() { return QStringLiteral("شیراز"); }

// Photo-studio receipts (AFish.perother)
inline QString receiptPersonnel() { return QStringLiteral("پرسنلی"); }
inline QString receiptGeneral() { return QStringLiteral("قبض"); }

// Restaurant kitchen direction (RVTRans.nov)
inline QString kitchenReturn() { return QStringLiteral("برگشتی"); }
inline QString toKitchen() { return QStringLiteral("به آشپزخانه"); }

// Source tags of RVSood1.tbl
inline QString soodWaste() { return QStringLiteral("rz"); }
inline QString soodKitchen() { return QStringLiteral("rtra"); }
inline QString soodExpense() { return QStringLiteral("hp"); }
inline QString soodExpenseArchived() { return QStringLiteral("bhp"); }
inline QString soodIncome() { return QStringLiteral("hd"); }
inline QString soodIncomeArchived() { return QStringLiteral("bhd"); }

// Expense and income direction (hazineh.pardar).
inline QString pardarExpense() { return paid(); }
inline QString pardarIncome() { return received(); }

// Bank names offered to every person (obank rows of person "0"), in this order.
inline QStringList defaultBankNames() {
  return {QStringLiteral("ملی"), QStringLiteral("ملت"), QStringLiteral("تجارت"), QStringLiteral("پارسیان"), QStringLiteral("رفاه کارگران"), QStringLiteral("سپه"), QStringLiteral("صادرات"), QStringLiteral("کشاورزی"), QStringLiteral("مسکن"), QStringLiteral("شهر"), QStringLiteral("سامان"), QStringLiteral("پاسارگاد"), QStringLiteral("اقتصاد نوین"), QStringLiteral("سینا"), QStringLiteral("سرمایه"), QStringLiteral("دی"), QStringLiteral("انصار"), QStringLiteral("کارآفرین"), QStringLiteral("آینده"), QStringLiteral("گردشگری")};
}

}  // namespace words
