/*
 * Holds the fixed Persian wording of the receipts list, its search dialog and the settlement, one
 * small inline function for each text. Nothing is looked up or translated at run time: a caller
 * gets the literal as it stands, spaces and ampersands included. The model takes its headings
 * here, and the print functions join the footer and title texts with amounts. Some texts use the
 * Arabic letters yeh and kaf and others the Persian ones, which look alike but compare as
 * different characters.
 */
#pragma once
// Texts of the photo receipts list, its search and the later settlement of a
// receipt, as the program shows and stores them.

#include <QString>

namespace receiptlisttext {

// The list
inline QString listCaption() { return QStringLiteral("ليست قبض ها"); }
inline QString upcomingTitle() { return QStringLiteral("ليست کارهاي آتي"); }
inline QString listActionHint() { return QStringLiteral("ليست قبض ها و تسويه آنها"); }
inline QString upcomingActionHint() { return QStringLiteral("مشاهده قبض هاي آتي براساس تاريخ انجام"); }
inline QString colRow() { return QStringLiteral("رديف"); }
inline QString colDate() { return QStringLiteral("تاريخ"); }
// Used for the entry, action and delivery times alike, so a change here alters three headings.
inline QString colTime() { return QStringLiteral("ساعت"); }
inline QString colKind() { return QStringLiteral("نوع قبض"); }
// The heading says "personnel", while the cells below it show the family word stored in perother.
inline QString colFamily() { return QStringLiteral("پرسنلي"); }
inline QString colNumber() { return QStringLiteral("شماره"); }
inline QString colPerson() { return QStringLiteral("نام شخص"); }
inline QString colPhone() { return QStringLiteral("موبايل/تلفن"); }
inline QString colAmount() { return QStringLiteral("مبلغ كل"); }
inline QString colRemainder() { return QStringLiteral("مانده"); }
inline QString colActionDate() { return QStringLiteral("تاريخ انجام"); }
inline QString colDeliveryDate() { return QStringLiteral("تاريخ تحويل"); }
inline QString colArchive() { return QStringLiteral("آرشيو"); }
inline QString colDescription() { return QStringLiteral("توضيحات"); }

inline QString buyTotal() { return QStringLiteral("مجموع خريد"); }
// The wording says purchases and purchase returns, but the returns are taken off: 900 bought and
// 200 returned make 700. The sales texts below work in the same way.
inline QString buyTotalHint() { return QStringLiteral("مجموع خريد و برگشت خريد"); }
inline QString buyRemainder() { return QStringLiteral("مانده خريد"); }
inline QString buyRemainderHint() { return QStringLiteral("سرجمع مانده خريدو برگشت خريد"); }
inline QString sellTotal() { return QStringLiteral("مجموع فروش"); }
inline QString sellTotalHint() { return QStringLiteral("مجموع فروش و برگشت فروش"); }
inline QString sellRemainder() { return QStringLiteral("مانده فروش"); }
inline QString sellRemainderHint() { return QStringLiteral("سر جمع مانده فروش و برگشت فروش"); }

inline QString prepaymentLabel() { return QStringLiteral("پيش پرداخت"); }
inline QString cashLabel() { return QStringLiteral("نقد"); }
inline QString cardChequeLabel() { return QStringLiteral("جمع کارت/چک"); }
inline QString discountLabel() { return QStringLiteral("تخفيف"); }
inline QString nonCashLabel() { return QStringLiteral("غير نقد"); }
inline QString folderLabel() { return QStringLiteral("مسير تصاوير/ضمائم"); }
inline QString descriptionLabel() { return QStringLiteral("توضيحات"); }

// In a Qt button's text the ampersand makes the next letter the Alt shortcut. The letters marked
// in this group all differ; a repeated one would make the shortcut ambiguous when both buttons are
// in one window.
inline QString openButton() { return QStringLiteral("&مشاهده/تغيير"); }
inline QString deleteButton() { return QStringLiteral("&حذف"); }
inline QString printButton() { return QStringLiteral("&چاپ "); }
inline QString searchButton() { return QStringLiteral("جستجوي پيشرفته"); }
inline QString settleButton() { return QStringLiteral("&تسويه باقي مانده"); }
inline QString takeButton() { return QStringLiteral("&افزايش اقلام مصرفي"); }
inline QString giveBackButton() { return QStringLiteral("برگشت اقلام مصرفي"); }
// The mark stands inside the word, so the shortcut is its second letter.
inline QString refreshButton() { return QStringLiteral("ب&ه روز"); }
inline QString helpButton() { return QStringLiteral("آموزش"); }
inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }
inline QString picturesButton() { return QStringLiteral("آرشيو &عکس/ضمائم"); }
// A key in Latin letters, not a caption, so it is not to be translated along with its neighbours.
inline QString helpTopic() { return QStringLiteral("hlp_photoFishRep"); }

inline QString selectAllItem() { return QStringLiteral("انتخاب همه"); }
inline QString visibleColumnsItem() { return QStringLiteral("قابل رويت بودن ستون ها"); }
inline QString autoPictureItem() { return QStringLiteral("نمايش اتوماتيک عکس"); }
inline QString showPictureItem() { return QStringLiteral("نمايش عکس"); }
inline QString picturePathItem() { return QStringLiteral("مشاهده مسير عکس"); }
inline QString openFolderItem() { return QStringLiteral("بازکردن پوشه تصاوير"); }

inline QString deleteQuestion() { return QStringLiteral("آیا ردیف انتخاب شده حذف شود؟"); }
inline QString listPrintTitle() { return QStringLiteral("گزارش قبض ها"); }
// Looks like upcomingTitle but is spelled with the Persian yeh, so the two strings are not equal.
inline QString upcomingPrintTitle() { return QStringLiteral("لیست کارهای آتی"); }
// The colon and the space at the end belong to the text: receiptListPrintFooter puts the amount
// directly after it. The same goes for the three texts that follow.
inline QString footerSell() { return QStringLiteral("مجموع فروش: "); }
inline QString footerSellRemainder() { return QStringLiteral("مانده فروش: "); }
inline QString footerBuy() { return QStringLiteral("مجموع خرید: "); }
inline QString footerBuyRemainder() { return QStringLiteral("مانده خرید: "); }

// The search dialog
inline QString searchCaption() { return QStringLiteral("مرتب سازي"); }
inline QString sortLabel() { return QStringLiteral("مرتب سازي براساس"); }
// The three orders match the sort values 0, 1 and 2 in the sequence written here, the sequence of
// kReceiptListOrders as well.
inline QString sortEntry() { return QStringLiteral("تاريخ ورود"); }
inline QString sortAction() { return QStringLiteral("تاريخ انجام"); }
inline QString sortDelivery() { return QStringLiteral("تاريخ تحويل"); }
inline QString entryBox() { return QStringLiteral("تاريخ ورود از"); }
inline QString actionBox() { return QStringLiteral("تاريخ انجام از"); }
inline QString deliveryBox() { return QStringLiteral("تاريخ تحويل از"); }
inline QString toLabel() { return QStringLiteral("تا"); }
inline QString familyBox() { return QStringLiteral("فقط قبوض"); }
// Personnel is family 0 and service is family 1 in the search choices; exchanging them would
// filter for the other family.
inline QString familyPersonnel() { return QStringLiteral("قبوض پرسنلي"); }
inline QString familyService() { return QStringLiteral("قبوض عکاسي"); }
inline QString kindBuy() { return QStringLiteral("خريد"); }
inline QString kindSell() { return QStringLiteral("فروش"); }
inline QString kindBuyReturn() { return QStringLiteral("برگشت خريد"); }
inline QString kindSellReturn() { return QStringLiteral("برگشت فروش"); }
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString cancelButton() { return QStringLiteral("بازگشت"); }
// Returned by receiptSearchRefusal when none of the four kinds is ticked.
inline QString noKind() { return QStringLiteral("خرید، فروش یا برگشتی بودن قبض را تعیین نمایید"); }

// The later settlement
inline QString nothingLeft() { return QStringLiteral("مانده قبض صفر میباشد"); }
// By its wording both ends are allowed: with 500 left, discounts of 0 and 500 fit and 501 does
// not.
inline QString discountOutOfRange() {
  return QStringLiteral("مبلغ تخفیف نمی تواند کمتر از صفر یا بیشتر از مانده قبض باشد");
}
// This lead and the two after it end in a space, so that what is joined to them stands apart.
inline QString settleLead() { return QStringLiteral("تسویه قبض "); }
inline QString serviceDiscountLead() { return QStringLiteral("صدور فاکتور عکاسی "); }
inline QString personnelDiscountLead() { return QStringLiteral("تخفیف خدمات پرسنلی-قبض "); }
inline QString changedByOthers() { return QStringLiteral("اطلاعات توسط كاربر دیگری تغییر كرده است"); }

}  // namespace receiptlisttext
