/*
 * Supplies the Persian labels, prompts, captions and messages of the article tools, one string per
 * call with no parameters or state. The functions are inline, so several source files can include
 * the header without duplicate definitions. Some strings are complete, while others are heads or
 * tails that a caller joins with a value. Spelling is part of the data: Arabic and Persian forms
 * of Kaf and Yeh both occur, so two words that look alike can differ in their code points.
 */
#pragma once
// Texts of the invoice window's article tools (barcodes, sale prices,
// consumer and installment prices, article history, instant profit) and of
// the review of the invoice's person, as the program shows them.

#include <QString>

namespace tooltext {

// ---- barcodes
inline QString barcodeLabel() { return QStringLiteral("بارکد"); }
inline QString scaleQuantityUnreadable() { return QStringLiteral("خطا در خواندن مقدار از بارکد ترازو"); }
// The text ends in CR LF, so whatever is appended starts on a new line.
inline QString barcodeNotFound() { return QStringLiteral("كالایی با باركد وارد شده یافت نشد\r\n"); }
// This spells the word with Kaf U+0643, while chooseArticleCaption spells it with U+06A9. A search
// or comparison using one form misses the other.
inline QString notInArticleList() { return QStringLiteral("كالای مورد نظر در لیست كالا ها وجود ندارد"); }
inline QString storeBarcodeItem() { return QStringLiteral("تعيين بارکد ثبت فاکتور"); }
inline QString storeBarcodePrompt() { return QStringLiteral("بارکد مورد نظر را وارد نمایید"); }
inline QString readByKiloItem() { return QStringLiteral("وزن بارکد ترازو به کيلو گرم خوانده شود"); }
inline QString chooseArticleCaption() { return QStringLiteral("انتخاب کالا"); }
inline QString codeColumn() { return QStringLiteral("كد"); }
// In Qt button and menu texts the ampersand makes the letter after it the Alt shortcut. The
// letters marked in this header all differ; two controls in one window sharing a letter would make
// the shortcut ambiguous.
inline QString chooseButton() { return QStringLiteral("ا&نتخاب"); }
inline QString cancelButton() { return QStringLiteral("انصراف"); }

// ---- sale-price panel
inline QString salePricesItem() { return QStringLiteral("تعيين قيمت فروش هنگام صدور فاکتور خريد"); }
inline QString salePanelHead() { return QStringLiteral("قيمت فروش جديد را وارد نماييد:"); }
inline QString salePanelNote() { return QStringLiteral("* براساس واحد اول(عدد) *"); }
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString wrongArticle() { return QStringLiteral("كالای انتخاب شده صحیح نمی باشد"); }

// ---- consumer price
inline QString consumerPriceButton() { return QStringLiteral("ق م&صرف"); }
inline QString consumerPriceTitle() { return QStringLiteral("قیمت مصرف کننده"); }
inline QString consumerPriceLead() { return QStringLiteral("قیمت مصرف کننده:\n\r"); }

// ---- installment price
inline QString installmentButton() { return QStringLiteral("قس&طي"); }
inline QString installmentItem() { return QStringLiteral("محاسبه قيمت قسطي و مدتي"); }
inline QString enterQuantity() { return QStringLiteral("تعداد را وارد کنید"); }
inline QString addRowFromCalculator() { return QStringLiteral("&ثبت ردیف در فاکتور"); }

// ---- article history
inline QString historyButton() { return QStringLiteral("&گردش کالا"); }
inline QString historyNeedsBoth() { return QStringLiteral("لطفا نام شخص و کالا را وارد نمایید"); }
inline QString closeHistory() { return QStringLiteral("بستن پنجره"); }
inline QString historyDate() { return QStringLiteral("تاريخ"); }
inline QString historyQuantity() { return QStringLiteral("تعداد"); }
inline QString historyUnit() { return QStringLiteral("واحد"); }
inline QString historyRatio() { return QStringLiteral("جز"); }
inline QString historyPrice() { return QStringLiteral("قيمت واحد"); }
inline QString historyDiscount() { return QStringLiteral("تخفيف رديفي"); }
inline QString historyKind() { return QStringLiteral("نوع"); }

// ---- instant profit
inline QString profitButton() { return QStringLiteral("سو&د آني"); }
inline QString profitSaleOnly() { return QStringLiteral("فقط برای فاکتور فروش امکان محاسبه سود وجود دارد"); }
// Ends in a colon and a space, so a figure can be appended directly.
inline QString profitLead() { return QStringLiteral("سود آنی: "); }
inline QString profitNote() {
  return QStringLiteral("توجه داشته باشید که قیمت خرید بایستی درست وارد شده باشد تا سود دقیق محاسبه شود");
}

// ---- the person's documents
inline QString reviewPersonButton() { return QStringLiteral("بر&رسي حساب شخص"); }
// The title opens with "from" and closes with summaryTitleTail(), "onwards". Neither piece has a
// space at its edge, so the joining code has to put one on each side of what goes between.
inline QString receivedSummaryTitle() { return QStringLiteral("مجموع اسناد دریافتی پاس نشده از"); }
inline QString paidSummaryTitle() { return QStringLiteral("مجموع اسناد پرداختی پاس نشده از"); }
inline QString summaryTitleTail() { return QStringLiteral("به بعد"); }

}  // namespace tooltext
