/*
 * Hands out the wording of two reports, one small function for each caption, button, message or
 * print line. The strings come from compile-time literals, so there is no shared state and no
 * order of calls. Texts that end in a blank or a line break are leads: the caller joins the value
 * straight on. Spelling is part of the value: some texts use the Arabic letters ي and ك, others
 * the Persian ی and ک, so two captions that look alike may differ under ==.
 */
#pragma once
// Texts of the photo studio's receipt lines report and studio performance
// report, as the program shows them.

#include <QString>
#include <QStringList>

namespace photoreporttext {

// ---- The receipt lines report
inline QString linesCaption() { return QStringLiteral("جزييات قبض ها"); }
inline QString linesActionHint() { return QStringLiteral("فروش و سود روزانه"); }
inline QString linesSortCaption() { return QStringLiteral("مرتب سازي"); }
inline QString linesPrintTitle() { return QStringLiteral("ریز فروش"); }
// The columns in the order of the list.
inline QStringList linesColumns() {
  // 23 captions, at positions 0 to 22. "نوع" stands at 4 and again at 8, so a search by caption
  // such as indexOf finds the one at 4; tell columns apart by position. A caption put in the
  // middle moves those after it: the delivery date and time are at 21 and 22.
  return {QStringLiteral("رديف"),         QStringLiteral("تاريخ"),       QStringLiteral("شماره"),
          QStringLiteral("پرسنلي"),       QStringLiteral("نوع"),         QStringLiteral("نام شخص"),
          QStringLiteral("كد كالا"),      QStringLiteral("نام كالا/خدمات"), QStringLiteral("نوع"),
          QStringLiteral("اندازه"),       QStringLiteral("تعداد"),       QStringLiteral("واحد"),
          QStringLiteral("جز"),           QStringLiteral("قيمت خريد"),    QStringLiteral("قيمت فروش"),
          QStringLiteral("سود آني"),      QStringLiteral("مالیات"),      QStringLiteral("درصد مالیات"),
          QStringLiteral("گروه"),         QStringLiteral("تاريخ انجام"), QStringLiteral("ساعت انجام"),
          QStringLiteral("تاريخ تحويل"),  QStringLiteral("ساعت تحويل")};
}
inline QString searchButton() { return QStringLiteral("جستجوي پيشرفته"); }
inline QString vatSumButton() { return QStringLiteral("مجموع ارزش افزوده"); }
inline QString outLabel() { return QStringLiteral("خروجي"); }
inline QString inLabel() { return QStringLiteral("ورودي"); }
inline QString netLabel() { return QStringLiteral("تعداد كل"); }
inline QString profitLabel() { return QStringLiteral("مجموع سود"); }
inline QString actionDateLabel() { return QStringLiteral("تاريخ انجام"); }
inline QString actionTimeLabel() { return QStringLiteral("ساعت انجام"); }
inline QString deliverDateLabel() { return QStringLiteral("تاريخ تحويل"); }
inline QString deliverTimeLabel() { return QStringLiteral("ساعت تحويل"); }
inline QString profitOfSelectedItem() { return QStringLiteral("مجموع سود رديف هاي انتخاب شده"); }
inline QString vatOfSelectedItem() { return QStringLiteral("مجموع مالیات بر ارزش افزوده ردیف های انتخاب شده"); }
inline QString excelItem() { return QStringLiteral("خروجی اکسل"); }
// Ends in a line break, so the sum joined to it begins a new line; the VAT leads below end in a
// colon and a blank and keep their amount on the same line.
inline QString profitSumLead() { return QStringLiteral("مجموع سود:\r\n"); }
inline QString vatSaleLead() { return QStringLiteral("ارزش افزوده فروش: "); }
inline QString vatSaleReturnLead() { return QStringLiteral("ارزش افزوده برگشت فروش: "); }
inline QString vatRule() { return QStringLiteral("--------------------"); }
inline QString vatPurchaseLead() { return QStringLiteral("ارزش افزوده خرید: "); }
inline QString vatPurchaseReturnLead() { return QStringLiteral("ارزش افزوده برگشت خرید: "); }
inline QString printOutLead() { return QStringLiteral("خروجی: "); }
inline QString printInLead() { return QStringLiteral("ورودی: "); }
inline QString printNetLead() { return QStringLiteral("تعداد کل: "); }
inline QString printProfitLead() { return QStringLiteral("مجموع سود: "); }

// The search dialog
inline QStringList sortItems() {
  // Positions 0, 1 and 2 are the entry, action and delivery date, in the order of the three date
  // boxes below. The words have the Persian ی while actionDateLabel and deliverDateLabel have ي,
  // so match a choice by position, not by text.
  return {QStringLiteral("تاریخ ورود"), QStringLiteral("تاریخ انجام"), QStringLiteral("تاریخ تحویل")};
}
inline QString sortLabel() { return QStringLiteral("مرتب سازي براساس"); }
inline QString enterDatesBox() { return QStringLiteral("تاريخ ورود از"); }
inline QString actionDatesBox() { return QStringLiteral("تاريخ انجام از"); }
inline QString deliverDatesBox() { return QStringLiteral("تاريخ تحويل از"); }
inline QString toLabel() { return QStringLiteral("تا"); }
// A caption only: it has the Arabic ي where photowords::photoPurchase, the kind a receipt stores,
// has the Persian ی, so comparing the two gives false, although sellBox and photoSale are equal.
inline QString buyBox() { return QStringLiteral("خريد"); }
inline QString sellBox() { return QStringLiteral("فروش"); }
inline QString buyReturnBox() { return QStringLiteral("برگشت خريد"); }
inline QString sellReturnBox() { return QStringLiteral("برگشت فروش"); }
inline QString articleBox() { return QStringLiteral("نام خدمات/کالا"); }
inline QString typeBox() { return QStringLiteral("نوع خدمات"); }
inline QString sizeBox() { return QStringLiteral("اندازه"); }
inline QString groupBox() { return QStringLiteral("گروه"); }
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString cancelButton() { return QStringLiteral("بازگشت"); }
// The keys are named in the text itself: Space to choose a date, Q for today. photoDateKey gives Q
// the same meaning, so a change of keys must reach this wording too.
inline QString dateHint() { return QStringLiteral("انتخاب تاريخ Space * تاريخ امروز Q"); }
inline QString noArticle() { return QStringLiteral("خدمات/کالا را وارد نمایید"); }
inline QString noType() { return QStringLiteral("نوع خدمات را انتخاب نمایید"); }
inline QString noSize() { return QStringLiteral("اندازه را انتخاب نمایید"); }
inline QString noKind() { return QStringLiteral("خرید، فروش یا برگشتی بودن قبض را تعیین نمایید"); }

// ---- The studio performance report
inline QString studioCaption() { return QStringLiteral("گزارش عملكرد استوديو"); }
inline QString studioAllTitle() { return QStringLiteral("گزارش عملکرد استودیو"); }
// Joined as lead, first date, studioRangeMiddle, second date. The blanks are in the pieces, so
// 1402/01/01 and 1402/01/31 give "عملکرد استودیو از 1402/01/01 تا 1402/01/31".
inline QString studioRangeLead() { return QStringLiteral("عملکرد استودیو از "); }
inline QString studioRangeMiddle() { return QStringLiteral(" تا "); }
inline QString costsHeading() { return QStringLiteral("خريد و هزينه ها"); }
inline QString salesHeading() { return QStringLiteral("فروش و درآمدها"); }
inline QString totalLabel() { return QStringLiteral("مجموع:"); }
inline QString profitOnlyLabel() { return QStringLiteral("سود:"); }
// The lines of the two sides, in their order.
inline QString personnelPurchase() { return QStringLiteral("خرید عکس پرسنلی"); }
inline QString otherServicesPurchase() { return QStringLiteral("خرید سایر خدمات"); }
inline QString consumablesAndGifts() { return QStringLiteral("اقلام مصرفی و اشانتیون"); }
inline QString expenses() { return QStringLiteral("هزینه ها"); }
inline QString personnelSale() { return QStringLiteral("فروش قبض پرسنلی"); }
inline QString otherServicesSale() { return QStringLiteral("فروش سایر خدمات"); }
// Names a profit where the two lines above name sales. A profit already has the purchase price
// taken off, which fits a cost side that has no line for buying goods.
inline QString goodsSaleProfit() { return QStringLiteral("سود فروش کالاها"); }
inline QString otherIncome() { return QStringLiteral("درآمدهای متفرقه"); }

}  // namespace photoreporttext
