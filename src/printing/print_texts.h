/*
 * Supplies the fixed Persian wording for prints, previews, Excel and PDF output and table imports.
 * Some texts are whole messages or captions; others are fragments that a caller joins with names,
 * numbers and amounts, so their spaces, colons and line breaks are part of the wording. Print
 * settings draw on them too, for the default name prefix and currency and for the copies question.
 * They are functions rather than global objects, so using one does not depend on the order in
 * which globals are initialised.
 */
#pragma once
// Texts of printing, previews and the Excel export, as the user sees them.
// Copied letter for letter: several carry the Arabic Kaf or Yeh on purpose.

#include <QString>
#include <QStringList>

namespace ptext {

inline QString kColumnChooserLabel() { return QStringLiteral("انتخاب قابل رويت بودن ستون ها"); }
// In a Qt button text the "&" makes the letter after it the Alt shortcut and is not shown. Moving
// it changes the key, and two buttons of one window should not share a letter.
inline QString kOkButton() { return QStringLiteral("&تاييد"); }
// The "&" stands inside the word, so the shortcut is its third letter, not its first.
inline QString kCancelButton() { return QStringLiteral("ان&صراف"); }
inline QString kExcelCaption() { return QStringLiteral("خروجي اکسل"); }
inline QString kExcelAllRows() { return QStringLiteral("ايجاد خروجي اکسل براي تمامي رديف ها"); }
inline QString kExcelSelectedRows() { return QStringLiteral("ايجاد خروجي اکسل براي رديف هاي انتخاب شده"); }
inline QString kExcelExportButton() { return QStringLiteral("ايجاد خروجي اکسل"); }
inline QString kExcelPleaseWait() { return QStringLiteral("در حال ايجاد خروجي اکسل، لطفا صبر نماييد ..."); }
// Words only, without a file pattern: a Qt file dialog filter built from them needs one added in
// brackets, such as "(*.xlsx)".
inline QString kExcelFilesWord() { return QStringLiteral("فايل هاي اکسل"); }
inline QString kOverwriteQuestion() { return QStringLiteral("فایلی با این نام وجود دارد، آیا رونویسی شود؟"); }
inline QString kPrintCaption() { return QStringLiteral("چاپ"); }
// Asked by askPrintCopies under kPrintCaption, with "1" filled in. One word here mixes the Arabic
// Kaf with the Persian Yeh, so searching the source for it as typed on a Persian keyboard can miss
// it.
inline QString kCopiesPrompt() { return QStringLiteral("تعداد دفعات چاپ را وارد كنید"); }
inline QString kNoPrinter() { return QStringLiteral("هیچ چاپگری نصب نشده"); }
inline QString kPrinterChoiceCaption() { return QStringLiteral("انتخاب چاپگر"); }
inline QString kPrinterLabel() { return QStringLiteral("چاپگر:"); }
inline QString kCopiesLabel() { return QStringLiteral("تعداد نسخه ها:"); }
inline QString kPrintButton() { return QStringLiteral("چ&اپ"); }
inline QString kPdfCaption() { return QStringLiteral("خروجي PDF"); }
inline QString kPdfFilesWord() { return QStringLiteral("فايل هاي PDF"); }
inline QString kPrinterNotStarted() { return QStringLiteral("چاپگر آماده چاپ نشد"); }
// Tells the user that the print margins leave no space to write on the paper.
inline QString kNoRoomOnPaper() { return QStringLiteral("حاشیه های چاپ جایی برای نوشتن روی کاغذ باقی نمی گذارند"); }
inline QString kNewPageRefused() { return QStringLiteral("چاپگر صفحه تازه را نپذیرفت"); }
// Spelt with the Persian Yeh. A plain QString comparison or search does not match the same word
// written with the Arabic Yeh.
inline QString kDateWord() { return QStringLiteral("تاریخ"); }
inline QString kAskDatePrompt() { return QStringLiteral("لطفا تاریخ مورد نظر را وارد نمایید"); }
inline QString kPrintCancelled() { return QStringLiteral("عملیات چاپ لغو شد"); }
inline QString kPaperCaption() { return QStringLiteral("تنظيم مشخصات چاپ"); }
inline QString kPaperWidth() { return QStringLiteral("پهنای کاغذ"); }
inline QString kPaperLength() { return QStringLiteral("درازای کاغذ"); }
inline QString kMillimetre() { return QStringLiteral("میلیمتر"); }
// Does not say which number was wrong, and paperSizeFromMillimetres cannot tell either: it gives
// nothing whether the width or the length fails.
inline QString kPaperSizeWrong() { return QStringLiteral("لطفا اندازه کاغذ را بررسی نمایید، اندازه ها صحیح نیستند."); }
inline QString kMarketerLead() { return QStringLiteral("بازاریاب: "); }
inline QString kDebtor() { return QStringLiteral("بدهكار"); }
inline QString kCreditor() { return QStringLiteral("بستانكار"); }
// The balance texts end in a space because the amount follows directly. This one speaks of the
// balance from before.
inline QString kBalanceBefore() { return QStringLiteral("مانده حساب شما از قبل "); }
inline QString kBalanceNow() { return QStringLiteral("مانده حساب شما "); }
// Closes the sentence that kBalanceNow opens, with the amount between them; its leading space
// keeps the verb off the amount.
inline QString kBalanceNowTail() { return QStringLiteral(" می باشد"); }
// The balance without this invoice counted; kBalanceWith is the one that includes it. The two
// differ by a single word, so they are easily swapped.
inline QString kBalanceWithout() { return QStringLiteral("مانده حساب شما بدون احتساب این فاكتور "); }
inline QString kBalanceWith() { return QStringLiteral("مانده حساب شما با احتساب این فاكتور "); }
inline QString kNumberLead() { return QStringLiteral("شماره : "); }
inline QString kEconomicCodeLead() { return QStringLiteral("كد اقتصادی فروشنده:"); }
// Ends in two spaces, unlike the leads around it; trimming it shifts the printed name.
inline QString kCustomerLead() { return QStringLiteral("نام مشتری:  "); }
// No space after the colon, here and in the next two leads: a value appended directly touches it.
inline QString kCodeLead() { return QStringLiteral("كد:"); }
inline QString kDescriptionLead() { return QStringLiteral("توضیحات:"); }
inline QString kAddressLead() { return QStringLiteral("آدرس:"); }
inline QString kTotalItemsLead() { return QStringLiteral("جمع اقلام: "); }
inline QString kSumLead() { return QStringLiteral("مجموع: "); }
inline QString kGrandTotal() { return QStringLiteral("مجموع کل"); }
inline QString kWithoutDiscount() { return QStringLiteral("(بدون تخفیف)"); }
inline QString kRowDiscountsLead() { return QStringLiteral("مجموع تخفیفات ردیفی: "); }
inline QString kDiscountLead() { return QStringLiteral("تخفیف: "); }
inline QString kPayableLead() { return QStringLiteral("قابل پرداخت: "); }
// Differs from kPayableLead only by the space before the colon, so the two are not equal as
// strings.
inline QString kPayableLeadSpaced() { return QStringLiteral("قابل پرداخت : "); }
inline QString kDiscountWord() { return QStringLiteral("تخفیف"); }
inline QString kCash() { return QStringLiteral("نقد"); }
inline QString kNonCash() { return QStringLiteral("غیر نقدی"); }
inline QString kChequeLead() { return QStringLiteral("چك-بانك "); }
inline QString kTransferLead() { return QStringLiteral("حواله "); }
// For a transfer without a bank name: a hyphen stands where kTransferLead has its space.
inline QString kTransferLeadNoBank() { return QStringLiteral("حواله-"); }
inline QString kOnAccountLead() { return QStringLiteral("به حساب "); }
// Printed when the settings' `namePrefix` is empty, through PrintSettings::namePrefixText; it is
// not written back to the settings.
inline QString kNamePrefixDefault() { return QStringLiteral("آقای/شرکت"); }
inline QString kCurrencyDefault() { return QStringLiteral("ریال"); }
inline QString kPageWord() { return QStringLiteral("صفحه "); }
// Spaces on both sides, since it stands between two numbers: after kPageWord, 2 and 5 read "صفحه 2
// از 5".
inline QString kOfWord() { return QStringLiteral(" از "); }
// Explains both answers within the question: yes prints all the rows, no only the selected ones.
// Swapping the buttons' meaning in a caller would contradict the text.
inline QString kAskAllRows() { return QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟\r\n\r\nبله: تمام ردیف ها چاپ می شوند\r\nخیر: فقط ردیف های انتخاب شده چاپ می شوند"); }
// Ends in a line break so that the reason appended to it starts on its own line.
inline QString kPrintError() { return QStringLiteral("خطایی هنگام چاپ پیش آمد\r\n"); }
inline QString kInstallmentsLead() { return QStringLiteral("سررسید قسط ها:\r\n"); }
// Holds the seller heading and the label of the first value in one text, so the name follows
// directly.
inline QString kOwnerLead() { return QStringLiteral("مشخصات فروشنده> نام شخص: "); }
inline QString kEconomicNoLead() { return QStringLiteral("شماره اقتصادی: "); }
inline QString kPostalCodeLead() { return QStringLiteral("کد پستی: "); }
inline QString kAddressLeadSpaced() { return QStringLiteral("آدرس: "); }
inline QString kPhoneLead() { return QStringLiteral("تلفن: "); }
inline QString kNationalNoLead() { return QStringLiteral("شماره ملی/ثبت: "); }
inline QString kPlaceSeparator() { return QStringLiteral("، "); }
inline QString kPersonNameLead() { return QStringLiteral("نام شخص: "); }
// The "Mid" leads begin with a space because they continue a line after another value; at the
// start of a line they would be indented.
inline QString kNationalCodeMidLead() { return QStringLiteral(" کد ملی: "); }
inline QString kEconomicNoMidLead() { return QStringLiteral(" شماره اقتصادی: "); }
inline QString kSellerCaption() { return QStringLiteral("مشخصات فروشنده"); }
inline QString kBuyerCaption() { return QStringLiteral("مشخصات خريدار"); }
inline QString kBillLead() { return QStringLiteral("صورتحساب "); }
// Opens a bracket that the text itself does not close; the closing one has to come after the
// amount.
inline QString kTaxBoxItemsLead() { return QStringLiteral("(جمع اقلام: "); }
inline QString kTaxBoxRowDiscount() { return QStringLiteral("تخفيف رديفي"); }
inline QString kTaxBoxAfterRowDiscount() { return QStringLiteral("جمع کل با کسر تخفيف"); }
inline QString kTaxBoxTax() { return QStringLiteral("ماليات"); }
inline QString kTaxBoxFinalDiscount() { return QStringLiteral("تخفيف نهايي"); }
inline QString kTaxBoxPayable() { return QStringLiteral("مبلغ قابل پرداخت"); }
inline QString kSpentChequeLead() { return QStringLiteral("چك خرجی "); }
inline QString kVoucherLead() { return QStringLiteral("بن-"); }
// Spaced on both sides to stand between other words, whereas kVoucherLead ends in a hyphen and
// starts a text.
inline QString kVoucherWord() { return QStringLiteral(" بن "); }
inline QString kVoucherMinus() { return QStringLiteral("منهای "); }
inline QString kVoucherPlus() { return QStringLiteral("به علاوه "); }
inline QString kPercentWord() { return QStringLiteral("درصد"); }
// The captions carry no keys, so position is the only tie to a column: 1 is the total price, 12
// the article's name, 14 the row number. Inserting one in the middle shifts those after it.
// Spellings with the Arabic and the Persian Yeh occur side by side, so look a column up by index
// rather than by a retyped caption. Each call builds a new list.
inline QStringList kInvoiceColumnCaptions() {
  return {QStringLiteral("a"), QStringLiteral("قيمت كل"), QStringLiteral("مالیات"), QStringLiteral("تخفيف"), QStringLiteral("قيمت"), QStringLiteral("انبار"), QStringLiteral("جز"), QStringLiteral("واحد"), QStringLiteral("تعداد"), QStringLiteral("توضيحات"), QStringLiteral("درصد پورسانت"), QStringLiteral("مبلغ پورسانت"), QStringLiteral("اسم كالا"), QStringLiteral("كد"), QStringLiteral("رديف"), QStringLiteral("ghymat2"), QStringLiteral("gooroh"), QStringLiteral("شامل مالیات"), QStringLiteral("درصد مالیات")};
}

// Refusals of a file an import cannot read (printing/table_import.h): the
// first line names the file, the next tells why in Persian; a library's or
// the system's own words follow such a line at most, set apart.
inline QString kImportUnreadable() { return QStringLiteral("فایل خوانده نشد: "); }
inline QString kImportNoSuchFile() { return QStringLiteral("چنین فایلی وجود ندارد"); }
inline QString kImportNotOpened() { return QStringLiteral("فایل باز نشد"); }
inline QString kImportReadBroken() { return QStringLiteral("خواندن فایل به پایان نرسید"); }
// Ends in a colon and a space so that the refused kind can follow; the supported kinds named in
// brackets must be kept in step with what the import reads.
inline QString kImportKindUnsupported() { return QStringLiteral("نوع فایل پشتیبانی نمی شود (فقط xlsx، xls و csv): "); }
inline QString kImportNotWorkbook() { return QStringLiteral("این فایل، فایل اکسل نیست"); }
inline QString kImportWorkbookNotOpened() { return QStringLiteral("فایل اکسل باز نشد"); }
inline QString kImportWorkbookDamaged() { return QStringLiteral("فایل اکسل آسیب دیده است"); }
inline QString kImportPartUnreadable() { return QStringLiteral("بخشی از فایل اکسل خوانده نشد"); }
inline QString kImportNoSheet() { return QStringLiteral("فایل اکسل هیچ برگه ای ندارد"); }
// The number replaces %1 as given, in ASCII digits: 2 gives "برگه 2 ...". Nothing is added to it,
// so a caller counting from 0 would name the sheet before.
inline QString kImportSheetUnreadable(unsigned int sheet) {
  return QStringLiteral("برگه %1 فایل اکسل خوانده نشد").arg(sheet);
}
inline QString kImportOutOfMemory() { return QStringLiteral("حافظه برای خواندن این فایل کافی نیست"); }
inline QString kImportUnexpected() { return QStringLiteral("خطای پیش بینی نشده در خواندن فایل"); }

}  // namespace ptext
