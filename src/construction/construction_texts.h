/*
 * Builds the Persian messages, captions, prompts and description parts as inline functions that
 * keep no state. Some texts are complete; others are parts whose outer space, dash, equals sign or
 * opening quote joins them to what the caller adds, so their edges must be kept when the wording
 * changes. A message that ends in a question leaves the decision to the user, while one that only
 * states a condition gives the reason for a refusal or a warning. Line breaks inside a text are
 * written as CR LF.
 */
#pragma once
// Texts of the construction edition, as the program shows them.

#include <QString>
#include "foundation/text/bidi_text.h"

namespace constructiontext {

// ---- shared
inline QString processErrorCrLf() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString deleteQuestion() { return QStringLiteral("آیا عمل حذف انجام شود؟"); }
// deleteUnit shows this when the row is no longer there.
inline QString nothingToDelete() { return QStringLiteral("اطلاعاتی برای حذف كردن وجود ندارد"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString chooseProjectFirst() { return QStringLiteral("ابتدا پروژه مورد نظر را انتخاب كنید"); }

// ---- descriptions
inline QString landWord() { return QStringLiteral(" زمین"); }
// Begins with a space, like landWord, because it follows another word.
inline QString materialsWord() { return QStringLiteral(" مصالح"); }
// The lead texts end in a space so that a name or number can follow directly.
inline QString expenseLead() { return QStringLiteral("هزینه "); }
inline QString toAccountLead() { return QStringLiteral("به حساب "); }
// The dash joins this to a description already begun: followed by 12 it gives "-سند 12".
// projectLead works the same way.
inline QString documentLead() { return QStringLiteral("-سند "); }
inline QString projectLead() { return QStringLiteral("-پروژه "); }
inline QString profitLead() { return QStringLiteral("بابت سود پروژه "); }
// Closes a description, so it has the joining dash but no space at the end.
inline QString cashTail() { return QStringLiteral("-نقدی"); }
inline QString discountLead() { return QStringLiteral("تخفیف "); }
inline QString chequeLead() { return QStringLiteral("چك "); }
// Begins with the whole text of chequeLead, so a search for descriptions starting with chequeLead
// finds these as well.
inline QString spentChequeLead() { return QStringLiteral("چك خرجی "); }
inline QString transferLead() { return QStringLiteral("حواله "); }

// ---- settlement
inline QString wholeMustBeSettled() { return QStringLiteral("كل فاكتور باید تسویه شود"); }
// The second line stops after the equals sign and a space; the caller appends the debit or credit
// figure.
inline QString confirmSave() { return QStringLiteral("آیا نسبت به ثبت نهایی اطلاعات مطمئنید؟\r\nبدهكار /بستانكار = "); }
inline QString landSettlementCaption() { return QStringLiteral("تسويه - معامله زمين"); }
inline QString cashPrompt() { return QStringLiteral("مبلغ نقدی را وارد كنید:"); }
inline QString nonCashPrompt() { return QStringLiteral("مبلغ غیر نقدی را وارد كنید:"); }
inline QString discountPrompt() { return QStringLiteral("مبلغ تخفیف را وارد كنید:"); }
inline QString chequeReceivedCaption() { return QStringLiteral("دریافت چك"); }
inline QString chequePaidCaption() { return QStringLiteral("پرداخت چك"); }
inline QString numberSaveCaption() { return QStringLiteral("ذخیره كردن شماره سند"); }

// ---- reversal refusals
inline QString chequesArchived() {
  // Archived entries block both deleting and changing the invoice, and the text offers no way
  // round it.
  return QStringLiteral("چك (ها) یا حواله (های) مربوط به این فاكتور بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString chequesNotOpen() {
  // Unlike the archived case, this names a condition: the invoice's cheques must not have been
  // cashed.
  return QStringLiteral("برای حذف یا تغییر دادن فاكتور باید چك های \r\nمربوط به فاكتور پاس نشده باشند");
}
inline QString ledgerArchived() {
  return QStringLiteral("این فاكتور در حساب اشخاص بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString discountArchived() {
  return QStringLiteral("تخفیف مربوط به این فاكتور بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString expenseChequesArchived() {
  // This and the next three repeat the four invoice refusals with the expense named instead. A
  // change of wording in one set usually belongs in the other.
  return QStringLiteral("چك (ها) یا حواله (های) مربوط به این هزینه بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString expenseChequesNotOpen() {
  return QStringLiteral("برای حذف یا تغییر دادن هزینه باید چك های \r\nمربوط به هزینه پاس نشده باشند");
}
inline QString expenseLedgerArchived() {
  return QStringLiteral("این هزینه در حساب اشخاص بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString expenseDiscountArchived() {
  return QStringLiteral("تخفیف مربوط به این هزینه بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString toAccountArchived() {
  // Names neither invoice nor expense, so it fits the reversal of both.
  return QStringLiteral("مبالغ به حساب گذاشته شده در حساب اشخاص بایگانی شده اند\r\nامکان حذف یا تغییر دادن وجود ندارد");
}

// ---- materials transfers
inline QString transferCaption() { return QStringLiteral("انتقال مصالح"); }
inline QString transferKindMissing() { return QStringLiteral("نوع انتقال تعیین نشده است"); }
inline QString transferMaterialMissing() { return QStringLiteral("نام مصالح وارد نشده است"); }
inline QString transferUnitMissing() { return QStringLiteral("واحد اندازه گیری وارد نشده است"); }
// The wording includes 0, so it belongs to a test for 0 or less. totalNotPositive holds the same
// text for unit invoices.
inline QString transferTotalNotPositive() { return QStringLiteral("قیمت نهایی مساوی یا كمتر از صفر می باشد "); }
inline QString transferProjectMissing() { return QStringLiteral("پروژه ای برای انتقال مصالح تعیین نشده است"); }
inline QString transferSameProject() {
  // A question, unlike the plain statements around it: source and target may be the same project
  // if the user agrees.
  return QStringLiteral("پروژهای مبدا و مقصد یكی می باشند\r\nآیا ادامه می دهید؟");
}
// Our own: a transfer handed to the store without its kind, material, unit
// or other project (the window asks for each first).
inline QString transferIncomplete() { return QStringLiteral("اطلاعات انتقال مصالح كامل نیست"); }

// ---- materials deals and expenses
inline QString materialsCaption() { return QStringLiteral("معامله مصالح"); }
inline QString materialsSettlementCaption() { return QStringLiteral("تسويه - معامله مصالح"); }
inline QString expenseCaption() { return QStringLiteral("هزينه"); }
inline QString expenseSettlementCaption() { return QStringLiteral("تسويه هزينه"); }
inline QString materialNameMissing() { return QStringLiteral("نام مصالح وارد نشده"); }
inline QString unitMissing() { return QStringLiteral("واحد اندازه گیری وارد نشده"); }
inline QString dealPersonMissing() { return QStringLiteral("نام شخص وارد نشده"); }
inline QString expenseNameMissing() { return QStringLiteral("نام هزینه وارد نشده"); }
// Covers 0 as well as negative values, as do the price and invoice total texts below.
inline QString quantityNotPositive() { return QStringLiteral("مقدار وارد شده كوچكتر از یا مساوی با صفر می باشد"); }
inline QString priceNotPositive() { return QStringLiteral("قیمت وارد شده كوچكتر از یا مساوی با صفر می باشد"); }
inline QString invoiceTotalNotPositive() { return QStringLiteral("قیمت نهایی فاكتور كوچكتر یا مساوی با صفر می باشد"); }
inline QString changePriceCaption() { return QStringLiteral("تغییر دادن قیمت"); }
inline QString changePricePrompt() { return QStringLiteral("قیمت جدید را وارد كنید"); }
inline QString newListEntry(const QString& what, const QString& entry) {
  // `what` opens the sentence and `entry` stands quoted on the third line. The text after `what`
  // brings its own space, so pass a word without one, such as the four list words below.
  return what + QStringLiteral(" نوشته شده جدید می باشد \r\nآیا به لیست اضافه شود؟\r\n«") + entry + QStringLiteral("»");
}
// Has no space in front, unlike materialsWord, since it starts the sentence of newListEntry.
inline QString materialWordForList() { return QStringLiteral("مصالح"); }
inline QString unitWordForList() { return QStringLiteral("واحد"); }
inline QString sectionWordForList() { return QStringLiteral("بخش"); }
// Spelled with the Persian yeh, while expenseCaption has the Arabic one. The two look alike but
// are not equal as strings.
inline QString expenseWordForList() { return QStringLiteral("هزینه"); }
inline QString unknownBalance() { return QStringLiteral("نا مشخص"); }
inline QString newPersonCaption() { return QStringLiteral("شخص جدید"); }
inline QString newPersonQuestion(const QString& name) {
  // The name goes through typedOrder before it is quoted; newListEntry and toAccountCaption insert
  // their text unchanged.
  return QStringLiteral("شخص مورد نظر تعریف نشده\r\nآیا تعریف شود؟\r\n«") + typedOrder(name) + QStringLiteral("»");
}
inline QString bankTransferKind() { return QStringLiteral("حواله از بانک"); }
// The same words as toAccountLead without the space at the end, so the two do not compare equal.
inline QString toAccountKind() { return QStringLiteral("به حساب"); }
inline QString toAccountCaption(const QString& word) {
  // `word` stands between a space and a dash and needs neither of its own: "خرید" gives "تسویه
  // فاكتور خرید-به حساب . . .". landWord would leave two spaces before it.
  return QStringLiteral("تسویه فاكتور ") + word + QStringLiteral("-به حساب . . .");
}
inline QString bankTransferCaption() { return QStringLiteral("پرداخت حواله از بانک"); }

// ---- projects
inline QString projectCaption() { return QStringLiteral("پروژه"); }
inline QString projectNameMissing() { return QStringLiteral("نام پروژه وارد نشده"); }
inline QString duplicateProjectName() {
  // A repeated project name is put to the user as a question, so a name alone need not identify
  // one project.
  return QStringLiteral("پروژه ای با این نام در لسیت پروژه ها وجود دارد\r\nآیا ادامه می دهید؟");
}
// This and the next two end in two spaces, after which the project's name follows.
inline QString projectCreated() { return QStringLiteral("ایجاد پروژه  "); }
inline QString projectChanged() { return QStringLiteral("تغییر پروژه  "); }
inline QString projectDeleted() { return QStringLiteral("حذف پروژه  "); }
// Has a space on both sides, so it can stand between an old and a new name without further
// spacing.
inline QString projectTo() { return QStringLiteral(" به "); }
inline QString projectCodeLead() { return QStringLiteral("-كد "); }
inline QString projectInLedger() {
  // The three refusals from here on differ only in where the project is still used: the persons'
  // accounts, the material transfers or the deals.
  return QStringLiteral("اطلاعاتی از این پروژه در حساب اشخاص وجود دارد\r\nامكان حذف آن وجود ندارد");
}
inline QString projectInTransfers() {
  return QStringLiteral("اطلاعاتی از این پروژه در قسمت انتقال مصالح وجود دارد\r\nامكان حذف آن وجود ندارد");
}
// Our own, in the form of the two above: deals still name the project.
inline QString projectInDeals() {
  return QStringLiteral("اطلاعاتی از این پروژه در معاملات پروژه وجود دارد\r\nامكان حذف آن وجود ندارد");
}

// ---- hub filters
inline QString noDealKindChosen() { return QStringLiteral("حداقل یكی از گزینه های نوع معامله باید انتخاب شود"); }
inline QString noDocumentKindChosen() { return QStringLiteral("حداقل یكی از گزینه های نوع سند باید انتخاب شود"); }
inline QString profitForRangeQuestion() {
  // Warns that a list limited by dates gives the profit of that period alone, then lets the user
  // go on.
  return QStringLiteral(
      "اطلاعات در محدوده تاریخی خاصی لیست شده اند\r\nفقط سود همان محدوده زمانی حساب می شود\r\nآیا ادامه می دهید؟");
}

// ---- building units
inline QString unitsAboveLimit() { return QStringLiteral("تعداد واحدها از حد مجاز بیشتر خواهد شد"); }
// saveUnit passes this to `ask`, so the text has to stay a question that Yes answers with going
// on.
inline QString unitNameMissing() { return QStringLiteral("نام واحد وارد نشده است\r\nآیا ادامه می دهید؟"); }
// Carries no question of its own; saveUnit hands it to confirmNonPositive together with the size.
inline QString unitSizeNotPositive() { return QStringLiteral("اندازه وارد شده كوچكتر از یا مساوی با صفر می باشد"); }
inline QString unitMeasureMissing() { return QStringLiteral("واحد اندازه گیری وارد نشده"); }
// deleteUnit tests the sale first, so a unit both bought and sold gets this text and not the next
// one.
inline QString unitSold() { return QStringLiteral("این واحد فروخته شده\r\nامكان حذف آن وجود ندارد"); }
inline QString unitBought() {
  // The last line sends the user to the purchase invoice, because deleteUnit refuses while `KID`
  // is set.
  return QStringLiteral("این واحد خریده شده است\r\nامكان حذف آن وجود ندارد\r\nبرای حذف آن از طریق فاكتور مربوطه عمل كنید");
}
inline QString unitCountPrompt() { return QStringLiteral("تعداد جدید واحدها را وارد كنید"); }
inline QString unitCountBelowCurrent() {
  // Raised as an AppError inside the transaction of setPlannedUnitCount and shown by its catch.
  return QStringLiteral("تعداد كل واحدها از تعداد فعلی آنها كمتر خواهد شد\r\nامكان ذخیره اطلاعات وجود ندارد");
}
// Ends with the opening quote: the caller appends the measure and the closing one. newListEntry
// with unitWordForList gives the same message complete.
inline QString newMeasureQuestion() { return QStringLiteral("واحد نوشته شده جدید می باشد \r\nآیا به لیست اضافه شود؟\r\n«"); }
// This and the next two end in a space for the project's name; unitListTitle with the name makes
// the second title of unitListReport.
inline QString landDivisionCaption() { return QStringLiteral("تقسیم زمین - پروژه "); }
inline QString unitPickerCaption() { return QStringLiteral("انتخاب واحد - پروژه "); }
inline QString unitListTitle() { return QStringLiteral("لیست واحدهای پروژه "); }
inline QString finalPriceNotPositive() { return QStringLiteral("قیمت نهایی كوچكتر از یا مساوی با صفر می باشد"); }
inline QString unitAlreadySold() { return QStringLiteral("این واحد قبلا فروخته شده"); }
inline QString unitAlreadyBought() { return QStringLiteral("این واحد در فاكتورهای دیگری قبلا خریده شده"); }

// ---- unit invoices
inline QString unitWord() { return QStringLiteral(" واحد ساختمانی"); }
// The text of unitWord with the word for document added, ending in a space for the number.
inline QString unitChequeLead() { return QStringLiteral(" واحد ساختمانی سند "); }
inline QString unitSettlementCaption() { return QStringLiteral("تسويه خريد/فروش واحدها"); }
inline QString personMissing() { return QStringLiteral("نام شخص وارد نشده است"); }
// For a name that was entered but belongs to no defined person; personMissing is for an empty
// name.
inline QString personNotDefined() { return QStringLiteral("شخص تعریف نشده است"); }
inline QString totalNotPositive() { return QStringLiteral("قیمت نهایی مساوی یا كمتر از صفر می باشد "); }
inline QString priceChangeCaption() { return QStringLiteral("تغییر قیمت"); }
// The same wording as changePricePrompt, held separately, so a change to one does not reach the
// other.
inline QString priceChangePrompt() { return QStringLiteral("قیمت جدید را وارد كنید"); }
inline QString saveChangesQuestion() { return QStringLiteral("آیا تغییرات ذخیره شود؟"); }
inline QString chooseUnitFirst() { return QStringLiteral("لطفا ابتدا واحد را انتخاب نمایید"); }

// ---- partners and profit
inline QString shareNotPositiveQuestion() {
  // A share of 0 or less is questioned, not refused.
  return QStringLiteral("درصد شراكت مساوی یا كوچكتر از صفر می باشد\r\nآیا ادامه می دهید؟");
}
inline QString shareChangeCaption() { return QStringLiteral("تغییر دادن درصد شراكت"); }
inline QString shareChangePrompt() { return QStringLiteral("درصد شراكت جدید را وارد كنید"); }
// Our own, in the form of the texts around it: the capitals add up to 0.
inline QString capitalTotalZero() {
  // A share is a capital's part of the sum of capitals: 30 and 70 give 30 and 70 percent, but a
  // sum of 0 leaves nothing to divide by.
  return QStringLiteral("مجموع مبلغ شراكت صفر می باشد\r\nامكان محاسبه درصد شراكت وجود ندارد");
}
inline QString partnerHasRows() {
  return QStringLiteral("اطلاعاتی مربوط به شراكت در حساب این شخص وجود دارد\r\nامكان حذف آن وجود ندارد");
}
inline QString partnerAlreadyAdded() { return QStringLiteral("این شخص قبلا وارد شده"); }
// Reports success, unlike the refusals around it.
inline QString personDefined() { return QStringLiteral("شخص مورد نظر با موفقیت تعریف شد"); }
inline QString emptyList() { return QStringLiteral("اطلاعاتی در لیست وجود ندارد"); }
inline QString profitAlreadyPosted() { return QStringLiteral("این عمل قبلا انجام شده"); }

}  // namespace constructiontext
