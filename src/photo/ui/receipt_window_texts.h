/*
 * Supplies the wording of the service and personnel receipt windows, plus a few names for layouts
 * and help topics that are not captions. Each function builds and returns a QString and keeps no
 * state, so they can be called in any order. Most texts are fixed; the entry-line messages at the
 * end are put together from a name and a shared closing sentence. Being inline, the functions can
 * be included from several source files without duplicate definitions.
 */
#pragma once
// Texts of the photo receipt windows, as the program shows them.

#include <QString>
#include "foundation/text/bidi_text.h"

namespace receipttext {

// Captions
inline QString serviceCaption() { return QStringLiteral("قبض عکاسي"); }
inline QString personnelCaption() { return QStringLiteral("قبض پرسنلي"); }
// Header
inline QString personCasual() { return QStringLiteral("شخص متفرقه"); }
// Spellings here use both the Arabic and the Persian forms of yeh and kaf, which are different
// characters. Code that compares a text should call the function and not retype the words.
inline QString personAccount() { return QStringLiteral("دارای حساب"); }
inline QString pickPersonCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString saveNameToggle() { return QStringLiteral("ذخيره نام در ليست"); }
inline QString dateLabel() { return QStringLiteral("تاريخ"); }
inline QString numberLabel() { return QStringLiteral("شماره قبض"); }
inline QString archiveLabel() { return QStringLiteral("شماره آرشيو"); }
inline QString nameLabel() { return QStringLiteral("نام شخص"); }
inline QString mobileLabel() { return QStringLiteral("موبايل/تلفن"); }
inline QString typeLabel() { return QStringLiteral("نوع"); }
inline QString sizeLabel() { return QStringLiteral("اندازه"); }
inline QString countLabel() { return QStringLiteral("تعداد"); }
inline QString unitLabel() { return QStringLiteral("واحد"); }
inline QString priceLabel() { return QStringLiteral("قيمت"); }
inline QString totalLabel() { return QStringLiteral("قيمت كل"); }
inline QString vatLabel() { return QStringLiteral("ارزش افزوده"); }
inline QString prepaymentLabel() { return QStringLiteral("پيش پرداخت"); }
inline QString remainderLabel() { return QStringLiteral("باقي مانده"); }
inline QString deliveryDateLabel() { return QStringLiteral("تاريخ تحويل"); }
inline QString deliveryTimeLabel() { return QStringLiteral("ساعت تحويل"); }
inline QString notesLabel() { return QStringLiteral("توضيحات"); }
inline QString kindLabel() { return QStringLiteral("نوع قبض"); }
inline QString workDateLabel() { return QStringLiteral("تاريخ انجام کار"); }
inline QString workTimeLabel() { return QStringLiteral("ساعت انجام کار"); }
inline QString articleLabel() { return QStringLiteral("خدمات/کالا"); }
// Names two keys, Space to pick a date and Q for today's. The text only describes them, so it has
// to change along with the key handling of the date fields.
inline QString dateHint() { return QStringLiteral("انتخاب تاريخ Space * تاريخ امروز Q"); }
inline QString typeColour() { return QStringLiteral("رنگي"); }
inline QString typeBlackWhite() { return QStringLiteral("سياه و سفيد"); }
inline QString personnelServiceShown() { return QStringLiteral("خدمات پرسنلي/چاپ"); }
// Buttons
inline QString addLine() { return QStringLiteral("افزودن به قبض"); }
inline QString deleteLine() { return QStringLiteral("حذف"); }
// F5 here, and F7, F8 and F12 in the captions below, are plain text. Showing a key in a caption
// doesn't bind it, so the window has to handle the key itself.
inline QString settlePrepayment() { return QStringLiteral("تسويه پيش پرداخت و ثبت (نقد و کارت) F5"); }
// The ampersand makes the next letter the button's Alt shortcut and isn't shown. This caption
// therefore names two keys, the Alt letter and F7.
inline QString settleFull() { return QStringLiteral("&تسويه كامل و ثبت (نقد و کارت) F7"); }
inline QString settleAdvanced() { return QStringLiteral("تسويه پيشرفته (نقدي، کارت، چک و ...) F8"); }
inline QString saveReceipt() { return QStringLiteral("ثبت قبض F12"); }
inline QString printAfterSave() { return QStringLiteral("چاپ شود"); }
inline QString prepaymentAsCash() { return QStringLiteral("پيش پرداخت به صورت نقدي تسويه شود"); }
inline QString giftsButton() { return QStringLiteral("اشانتيون و اقلام مصرفي"); }
inline QString printButton() { return QStringLiteral("&چاپ "); }
inline QString picturesButton() { return QStringLiteral("آرشيو عکس/ضمائم"); }
inline QString profitButton() { return QStringLiteral("سود آني"); }
inline QString settingsButton() { return QStringLiteral("تنظيمات"); }
inline QString helpButton() { return QStringLiteral("آموزش"); }
inline QString giftsTitle() { return QStringLiteral("اشانتيون ها و اقلام مصرفي"); }
// The shortcut letters of this button and the delete button after it differ, so Alt reaches each
// directly. The receipt's own delete caption, deleteLine(), has no shortcut.
inline QString newGift() { return QStringLiteral("&جديد"); }
inline QString deleteGift() { return QStringLiteral("&حذف"); }
inline QString back() { return QStringLiteral("بازگشت"); }
inline QString priceRuleTitle() { return QStringLiteral("به روز شدن قيمت کالاهاي انبار"); }
// The three price rules mark different letters, the second and third inside a word because of
// that. A new wording should keep the letters distinct.
inline QString ruleAverage() { return QStringLiteral("&ميانگين"); }
inline QString ruleToday() { return QStringLiteral("في ب&ه روز"); }
inline QString ruleNoChange() { return QStringLiteral("ب&دون تغيير"); }
inline QString printRemain() { return QStringLiteral("چاپ شدن مانده حساب در انتهاي فاکتور"); }
inline QString saveSettings() { return QStringLiteral("ذخيره"); }
inline QString visibleColumns() { return QStringLiteral("قابل رويت بودن ستون ها"); }
// The grids' column layouts, in the data folder's "GSize/".
inline QString serviceLinesLayout() { return QStringLiteral("perg2_new"); }
// These layout names identify saved column settings and are not translated or shown as captions.
// Renaming one would leave the layout saved under the old name unused.
inline QString serviceGiftsLayout() { return QStringLiteral("perotherg3_2"); }
inline QString personnelGiftsLayout() { return QStringLiteral("masrafz_2"); }
// Columns
inline QString colCount() { return QStringLiteral("تعداد"); }
// The same word as priceLabel(), kept separately so that the grid heading and the field label can
// change independently.
inline QString colPrice() { return QStringLiteral("قيمت"); }
inline QString colAmount() { return QStringLiteral("مبلغ"); }
inline QString colVat() { return QStringLiteral("مالیات"); }
// The heading for the rate in percent; colVat() heads the tax itself. The two should not be
// swapped, as both columns hold plain numbers.
inline QString colVatPercent() { return QStringLiteral("درصد ارزش افزوده"); }
inline QString colTotal() { return QStringLiteral("مبلغ کل"); }
inline QString colJoz() { return QStringLiteral("جز"); }
inline QString colSize() { return QStringLiteral("اندازه"); }
inline QString colCode() { return QStringLiteral("کد"); }
inline QString colName() { return QStringLiteral("نام"); }
inline QString colType() { return QStringLiteral("نوع"); }
inline QString colUnit() { return QStringLiteral("واحد"); }
inline QString colGroup() { return QStringLiteral("گروه"); }
inline QString colDescription() { return QStringLiteral("شرح"); }
// Messages
inline QString noArticle() { return QStringLiteral("نام خدمات/کالا انتخاب نشده است"); }
inline QString countNotPositive() { return QStringLiteral("تعداد وارد شده کمتر یا مساوی با صفر می باشد"); }
// Ends by asking whether to continue, so it belongs in a yes/no question. The next message states
// that saving is impossible and leaves nothing to choose.
inline QString prepaymentNotPositive() { return QStringLiteral("پیش پرداخت كوچكتر یا مساوی با صفر می باشد\r\nآیا ادامه می دهید؟"); }
inline QString prepaymentNotCovered() { return QStringLiteral("مجموع مبالغ دریافتی یا پرداختی\r\nكمتر از مبلغ پیش پرداخت می باشد\r\nامكان ثبت اطلاعات وجود ندارد"); }
inline QString profitOnlyForSale() { return QStringLiteral("فقط برای فروش امکان محاسبه سود وجود دارد"); }
inline QString profitCaption() { return QStringLiteral("سود آنی"); }
// This text and the other profit leads end in a colon and a space, ready for an amount to be put
// straight after them.
inline QString profitLines() { return QStringLiteral("سود خدمات و کالاها: "); }
inline QString profitGifts() { return QStringLiteral("اشانتیون ها و اقلام مصرفی: "); }
inline QString profitDiscount() { return QStringLiteral("تخفیف: "); }
// A row of dashes, for setting the total apart from the items above it.
inline QString profitRule() { return QStringLiteral("---------"); }
// Same words as profitCaption() with the colon and space added; the caption stands alone and the
// lead is followed by a figure.
inline QString profitTotal() { return QStringLiteral("سود آنی: "); }
inline QString personnelProfit() { return QStringLiteral("سود قبض: "); }
inline QString settingsOnlyPurchaseSale() { return QStringLiteral("این تنظیمات فقط مربوط به فاکتورهای خرید و فروش میباشند"); }
// Ends in a space so that the number can follow directly. The two balance texts below do the same.
inline QString receiptNumberLead() { return QStringLiteral("قبض شماره "); }
inline QString balanceBefore() { return QStringLiteral("مانده حساب شما از قبل "); }
inline QString balanceTotal() { return QStringLiteral("مانده حساب کل شما "); }
// A topic key and not a text for the user; it must match the name under which the help is found.
inline QString serviceHelpTopic() { return QStringLiteral("hlp_photoFish"); }
inline QString personnelHelpTopic() { return QStringLiteral("hlp_newPersonFish"); }

// ---- a line left in the entry line when a settlement begins
inline QString entryLineTail() {
  // Tells the user to complete the line or clear the article box so that the receipt is saved
  // without it. It opens with a pronoun, so it makes sense only after a sentence naming the
  // article, as in the three messages below.
  return QStringLiteral("آن را کامل کنید، یا کادر کالا را پاک کنید تا قبض بدون آن ثبت شود.");
}
// For text in the article box that was never matched to a choice. Typing A4 gives a first sentence
// with «A4» in it, a line break, then the closing advice.
inline QString entryArticleNotChosen(const QString& typed) {
  return QStringLiteral("خدمات/کالای «") + typed + QStringLiteral("» هنوز انتخاب نشده و به قبض افزوده نشده است.\r") +
         entryLineTail();
}
// Here the article is known and only its count is missing. The name passes through typedOrder()
// before it is set between the quotation marks.
inline QString entryCountMissing(const QString& article) {
  return QStringLiteral("خدمات/کالای «") + typedOrder(article) + QStringLiteral("» به قبض افزوده نشده است: تعداد آن وارد نشده.\r") +
         entryLineTail();
}
// The counterpart for a missing price. Count and price have separate messages so that the user
// learns which field to fill in.
inline QString entryPriceMissing(const QString& article) {
  return QStringLiteral("خدمات/کالای «") + typedOrder(article) + QStringLiteral("» به قبض افزوده نشده است: قیمت آن وارد نشده.\r") +
         entryLineTail();
}
// Closing a new receipt that holds lines, or a changed stored one.
inline QString saveOnClose() { return QStringLiteral("آیا قبض وارد شده، ثبت شود؟"); }

}  // namespace receipttext
