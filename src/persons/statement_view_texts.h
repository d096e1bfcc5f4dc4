/*
 * Supplies the statement's wording as inline functions that take no arguments and keep no state,
 * so including the header is enough and call order does not matter. Some texts are whole captions
 * or messages. Others are fragments whose leading and trailing spaces do the spacing when they are
 * joined to names, numbers or dates, so trimming one runs words together. An "&" inside a caption
 * marks the keyboard letter Qt underlines in menus and buttons, and "\r\n" breaks a message into
 * lines.
 */
#pragma once
// Texts of the statement's views, its full view with the documents' lines,
// its sums, printing and receipts, the weighted due date of rows and the
// account review of open documents, as the program shows them.

#include <QString>
#include <QStringList>

namespace stmttext {

// ---- the views
inline QString wholeAccountItem() { return QStringLiteral("&كل حساب "); }
inline QString wholeAccountHint() { return QStringLiteral("خلاصه حساب شخص"); }
inline QString fullViewItem() { return QStringLiteral("ريز حساب"); }
inline QString fullViewHint() { return QStringLiteral("حساب شخص بهمراه جزييات فاکتورها"); }
// Arabic forms of yeh and kaf are used here, while other texts have the Persian yeh. The two look
// alike but are different characters, so a text compare or search matches only the exact form.
inline QString viewsHint() { return QStringLiteral("براي مشاهده ريز يا كل حساب، دكمه چپ ماوس را بزنيد"); }
inline QString viewsMenuHint() { return QStringLiteral("ريز حساب/كل حساب"); }

// ---- the full view's columns and fixed cells
inline QStringList fullColumnCaptions() {
  // Ten captions by column position, 0 to 9, laid out for reading from the right: the row number
  // is last at 9, the description is at 6, debit at 3, credit at 2 and the balance at 1. Column 0
  // has no caption. Moving an entry shifts the captions after it against their cells.
  return {QString(),
          QStringLiteral("مانده كل"),
          QStringLiteral("بستانكار"),
          QStringLiteral("بدهكار"),
          QStringLiteral("فی "),
          QStringLiteral("تعداد"),
          QStringLiteral("شرح / كالا"),
          QStringLiteral("تاریخ سند"),
          QStringLiteral("تاریخ"),
          QStringLiteral("ردیف")};
}
// This is the Arabic stretching character, not the ASCII hyphen of headerDash(); the two do not
// compare equal.
inline QString blankCell() { return QStringLiteral("ـ"); }
inline QString headerDash() { return QStringLiteral("-"); }
inline QString headerTitle() { return QStringLiteral("ـــ ریز حساب ـــ"); }
// Ten characters in the shape of a date, four, two and two places between slashes, so it fills a
// date cell without being a date.
inline QString headerDate() { return QStringLiteral("____/__/__"); }

// ---- the full view's lines
inline QString payWord() { return QStringLiteral("پرداخت"); }
inline QString receiveWord() { return QStringLiteral("دریافت"); }
// A space on both sides lets it stand between two pieces of a line; the leads below have only the
// trailing one where a value follows.
inline QString transferWord() { return QStringLiteral(" حواله "); }
inline QString chequeWord() { return QStringLiteral(" چك "); }
inline QString spentChequeLead() { return QStringLiteral("چك خرجی "); }
inline QString invoiceNumberWord() { return QStringLiteral(" ف "); }
inline QString discountNoteLead() { return QStringLiteral(" تخ "); }
// A joined text holding this sign should not serve as a QString::arg pattern, since "%" before a
// digit is read there as a place marker.
inline QString percentSign() { return QStringLiteral("%"); }
inline QString taxWord() { return QStringLiteral("مالیات "); }
inline QString voucherLead() { return QStringLiteral("بن-"); }
inline QString voucherPlus() { return QStringLiteral(" بن به علاوه "); }
inline QString voucherMinus() { return QStringLiteral(" بن منهای "); }
// Has only a leading space, to close a number: voucherPlus(), "5" and this one join to " بن به
// علاوه 5 درصد".
inline QString voucherPercent() { return QStringLiteral(" درصد"); }
inline QString onAccountOf() { return QStringLiteral("به حساب "); }
inline QString cashLine() { return QStringLiteral("نقد"); }
inline QString nonCashLine() { return QStringLiteral("غیر نقد"); }
inline QString discountLine() { return QStringLiteral("تخفیف"); }
// Construction deals.
inline QString landDeal() { return QStringLiteral(" زمین-سند "); }
inline QString projectWord() { return QStringLiteral(" پروژه "); }
inline QString projectExpense() { return QStringLiteral("هزینه "); }
inline QString documentWord() { return QStringLiteral(" سند "); }
// Starts with a dash instead of the space of projectWord(), so it attaches directly to the text
// before it.
inline QString ofProject() { return QStringLiteral("-پروژه "); }
inline QString unitWord() { return QStringLiteral(" واحد "); }

inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }

// ---- sums, printing and receipts
inline QString sumCaption() { return QStringLiteral("مجموع---"); }
// The same text as the debit caption in fullColumnCaptions(), kept separately: a change to one
// does not reach the other. The same holds for creditWord().
inline QString debitWord() { return QStringLiteral("بدهكار"); }
inline QString creditWord() { return QStringLiteral("بستانكار"); }
// Stretching characters connect to each other, so 75 of them draw one unbroken rule.
inline QString sumRule() { return QString(75, QChar(0x0640)); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString footerDebit() { return QStringLiteral("بدهكار:"); }
// The five leading spaces set this part off from the debit amount when the footer is one line;
// footerBalance() does the same after the credit amount.
inline QString footerCredit() { return QStringLiteral("     بستانكار:"); }
inline QString footerBalance() { return QStringLiteral("     مانده:"); }
inline QString wholeListTitle() { return QStringLiteral("لیست حساب "); }
inline QString fullListTitle() { return QStringLiteral("ریز حساب "); }
inline QString receiptOnlyWholeAccount() { return QStringLiteral("بایستی در حالت کل حساب باشید"); }
inline QString receiptOnlyCashAndCheques() {
  return QStringLiteral("فقط برای چک و نقد امکان صادر کردن رسید وجود دارد");
}
inline QString receiptTitle() { return QStringLiteral("رسید "); }
inline QString receiptCheque() { return QStringLiteral("چک"); }
inline QString receiptCash() { return QStringLiteral("نقد"); }
// Joins the two kinds on a mixed receipt: receiptTitle(), receiptCheque(), this and receiptCash()
// give "رسید چک و نقد".
inline QString receiptAnd() { return QStringLiteral(" و "); }
inline QString receiptNameDash() { return QStringLiteral(" - "); }
inline QString receiptFooter() { return QStringLiteral("امضاء         مانده کل: "); }

// ---- the weighted due date
inline QString averageButton() { return QStringLiteral("راس گيري"); }
inline QString averageHint() { return QStringLiteral("راس گيري چک هاي انتخاب شده"); }
// The compiler joins the two adjacent literals into one, so the space ending the first is what
// separates the words there.
inline QString averageNotInFullView() {
  return QStringLiteral(
      "در حالت ریز حساب امکان راس گیری وجود ندارد\r\nبرای راس گیری چک ها توصیه می نماییم از گزارش «چک و حواله» "
      "استفاده نمایید");
}
inline QString twoRowsAtLeast() { return QStringLiteral("حداقل بایستی دو ردیف را انتخاب نمایید"); }
inline QString chequeNotFound() { return QStringLiteral("چک یافت نشد\r\n"); }
inline QString averageLead() { return QStringLiteral("تاریخ راس گیری:\r\n"); }
// Opens with a line break because the date after averageLead() has none, and closes with one so
// that the sum gets its own line.
inline QString averageSumLead() { return QStringLiteral("\r\nمجموع: \r\n"); }
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

// ---- the account review
inline QString reviewReceivedSum() { return QStringLiteral("مجموع اسناد &دريافتي پاس نشده از "); }
// The seven review captions each mark a different letter with "&", so that no two compete for one
// key; a reworded caption needs a letter the others leave free.
inline QString reviewPaidSum() { return QStringLiteral("م&جموع اسناد پرداختي پاس نشده و خرجي از "); }
inline QString reviewBothSums() { return QStringLiteral("&مجموع اسناد دريافتي و پرداختي پاس نشده و خرجي از "); }
inline QString reviewReceivedList() { return QStringLiteral("ليست اسناد دريا&فتي پاس نشده از "); }
inline QString reviewPaidList() { return QStringLiteral("ليست اسناد پرد&اختي پاس نشده از "); }
inline QString reviewSpentList() { return QStringLiteral("ليست اسناد &خرجي  از "); }
inline QString reviewAllList() { return QStringLiteral("&ليست اسناد دريافتي و پرداختي پاس نشده وخرجي از "); }
// Closes the review captions, which end in "از " (from): a date goes between the two, giving "from
// the date onwards".
inline QString reviewFromTail() { return QStringLiteral(" به بعد"); }
inline QString reviewReceivedDocuments() { return QStringLiteral(" اسناد دریافتی"); }
inline QString reviewPaidDocuments() { return QStringLiteral(" اسناد پرداختی"); }
inline QString reviewRule() { return QString(74, QChar(0x0640)); }
inline QString noRightForList() { return QStringLiteral("این گزینه برای كاربر فعلی غیر فعال است"); }

}  // namespace stmttext
