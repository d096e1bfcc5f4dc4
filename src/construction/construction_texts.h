#pragma once
// Texts of the construction edition, as the program shows them.

#include <QString>

namespace constructiontext {

// ---- shared
inline QString processErrorCrLf() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString deleteQuestion() { return QStringLiteral("آیا عمل حذف انجام شود؟"); }
inline QString nothingToDelete() { return QStringLiteral("اطلاعاتی برای حذف كردن وجود ندارد"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString chooseProjectFirst() { return QStringLiteral("ابتدا پروژه مورد نظر را انتخاب كنید"); }

// ---- descriptions
inline QString landWord() { return QStringLiteral(" زمین"); }
inline QString documentLead() { return QStringLiteral("-سند "); }
inline QString projectLead() { return QStringLiteral("-پروژه "); }
inline QString profitLead() { return QStringLiteral("بابت سود پروژه "); }
inline QString cashTail() { return QStringLiteral("-نقدی"); }
inline QString discountLead() { return QStringLiteral("تخفیف "); }
inline QString chequeLead() { return QStringLiteral("چك "); }
inline QString spentChequeLead() { return QStringLiteral("چك خرجی "); }
inline QString transferLead() { return QStringLiteral("حواله "); }

// ---- settlement
inline QString wholeMustBeSettled() { return QStringLiteral("كل فاكتور باید تسویه شود"); }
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
  return QStringLiteral("چك (ها) یا حواله (های) مربوط به این فاكتور بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString chequesNotOpen() {
  return QStringLiteral("برای حذف یا تغییر دادن فاكتور باید چك های \r\nمربوط به فاكتور پاس نشده باشند");
}
inline QString ledgerArchived() {
  return QStringLiteral("این فاكتور در حساب اشخاص بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}
inline QString discountArchived() {
  return QStringLiteral("تخفیف مربوط به این فاكتور بایگانی شده امكان حذف  یا تغییر دادن آن وجود ندارد");
}

// ---- projects
inline QString projectCaption() { return QStringLiteral("پروژه"); }
inline QString projectNameMissing() { return QStringLiteral("نام پروژه وارد نشده"); }
inline QString duplicateProjectName() {
  return QStringLiteral("پروژه ای با این نام در لسیت پروژه ها وجود دارد\r\nآیا ادامه می دهید؟");
}
inline QString projectCreated() { return QStringLiteral("ایجاد پروژه  "); }
inline QString projectChanged() { return QStringLiteral("تغییر پروژه  "); }
inline QString projectDeleted() { return QStringLiteral("حذف پروژه  "); }
inline QString projectTo() { return QStringLiteral(" به "); }
inline QString projectCodeLead() { return QStringLiteral("-كد "); }
inline QString projectInLedger() {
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
  return QStringLiteral(
      "اطلاعات در محدوده تاریخی خاصی لیست شده اند\r\nفقط سود همان محدوده زمانی حساب می شود\r\nآیا ادامه می دهید؟");
}

}  // namespace constructiontext
