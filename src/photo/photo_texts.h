/*
 * Supplies the wording of the photo code: the receipt kinds in photowords, and in phototext the
 * messages, print leads, captions and buttons. The strings come from compile-time literals, so
 * nothing is shared and the calls need no order. Longer messages are put together by the caller: a
 * lead ends where a value follows, and a tag brings its own blanks. Arabic ي and ك stand beside
 * Persian ی and ک, so texts that look alike can differ under ==. checkMobileNumbers shows
 * badMobileNumber, and showNextNum puts processErrorLine in front of a failure.
 */
#pragma once
// Texts of the photo studio's code, as the program shows them.

#include <QString>

namespace photowords {
// Photo-studio receipt kinds (AFish.KHF), in the order of the kind box. Only
// the photo receipts store and compare them.
inline QString photoSale() { return QStringLiteral("فروش"); }
// These words are data as well as captions: with a letter changed they would no longer match the
// kinds already stored. Compare whole strings, since the return kinds contain the plain ones:
// photoPurchaseReturn contains "خرید". Counted from 0 the order is sale, purchase, sale return,
// purchase return.
inline QString photoPurchase() { return QStringLiteral("خرید"); }
inline QString photoSaleReturn() { return QStringLiteral("برگشت فروش"); }
inline QString photoPurchaseReturn() { return QStringLiteral("برگشت خرید"); }
}  // namespace photowords

namespace phototext {

// Default services and print kinds
inline QString unitCount() { return QStringLiteral("عدد"); }
inline QString unitSeries() { return QStringLiteral("سری"); }
inline QString photoPrint() { return QStringLiteral("چاپ عکس"); }
inline QString photoPrintOnBoard() { return QStringLiteral("چاپ برروی شاسی"); }
inline QString filming() { return QStringLiteral("فیلمبرداری"); }


// Receipt counters
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

// Receipt delete and shared routines
inline QString receiptAlreadyDeleted() { return QStringLiteral("اطلاعات مربوط به این قبض قبلا حذف شده"); }
inline QString deleteReceiptLead() { return QStringLiteral("حذف قبض "); }
inline QString lineGoodsMissing() { return QStringLiteral("كالای زیر در انبار یافت نشد\r\nكد كالا : "); }
inline QString discountWord() { return QStringLiteral("تخفیف"); }
inline QString discountArchived() { return QStringLiteral("تخفیف مربوط به این قبض بایگانی شده\r\nباید آنرا از حالت بایگانی خارج كنید"); }
inline QString chequePassedLead() { return QStringLiteral("چك زیر قبلا پاس شده است\r\nابتدا باید آنرا از حالت پاس شده خارج كنید\r\nشماره چك "); }
inline QString bankLead() { return QStringLiteral("بانک "); }
// This tag and numberTag have a blank at both ends and fit between two values, while bankLead and
// transferLead have one only at the end and open a phrase: transferLead, 12, dateTag and
// 1402/01/05 give "حواله 12 تاریخ 1402/01/05".
inline QString dateTag() { return QStringLiteral(" تاریخ "); }
inline QString numberTag() { return QStringLiteral(" شماره "); }
inline QString transferLead() { return QStringLiteral("حواله "); }
inline QString chequesArchived() { return QStringLiteral("چك ها یا حواله های مربوط به این قبض بایگانی شده\r\nابتدا باید آنها را ازحالت بایگانی خارج كنید"); }
// Says that the receipt can be neither changed nor deleted; ledgerArchivedChange below speaks of
// changing alone.
inline QString ledgerArchived() { return QStringLiteral("این قبض در حساب اشخاص بایگانی شده امکان تغییر/حذف آن وجود ندارد"); }
// A stored receipt of a closed year: only its delivery may be set in a later year.
inline QString closedYearChangeRefused() {
  // The three pieces are one literal once compiled: the line breaks come from the escapes alone,
  // so a piece added without them runs on in the same line.
  return QStringLiteral("تاریخ ورود قبض مربوط به سال های مالی قبل می باشد\r\n"
                        "در سال جاری فقط تاریخ و ساعت تحویل آن قابل تغییر است\r\n"
                        "امکان ثبت وجود ندارد");
}
inline QString ledgerArchivedChange() { return QStringLiteral("این قبض در حساب اشخاص بایگانی شده امکان تغییر آن وجود ندارد"); }
// The same two sentences as goodsGoneLead with a tag for the goods code added, so a change of
// wording belongs in both.
inline QString stockGoodsMissing() { return QStringLiteral("کالای مورد نظر در انبار موجود نمی باشد\r\nاین کالا حذف شده است\r\nكد كالا : "); }
inline QString badMobileNumber() { return QStringLiteral("شماره موبایل صحیح نمیباشد"); }
inline QString selectTwoRows() { return QStringLiteral("حداقل دو ردیف را انتخاب نمایید و \r\nمجددا سعی کنید"); }

// The consumables register
inline QString kindIncrease() { return QStringLiteral("افزایش"); }
inline QString kindReturn() { return QStringLiteral("برگشتی"); }
inline QString journalMiddle() { return QStringLiteral(" مواد مصرفی - "); }
inline QString receiptRow() { return QStringLiteral("این ردیف مربوط به قبض ها می باشد\r\nبرای حذف كردن آن از طریق قبض مربوطه اقدام كنید"); }
inline QString rowGone() { return QStringLiteral("ردیف مورد نظر حذف شده است"); }

// Saving a receipt
inline QString receiptRowLead() { return QStringLiteral("صدرو قبض "); }
inline QString receiptIssueLead() { return QStringLiteral("صدور قبض "); }
inline QString serviceDiscountLead() { return QStringLiteral("صدور فاكتور عکاسی "); }
inline QString ledgerMiddle() { return QStringLiteral(" قبض عکاسی "); }
inline QString personnelLead() { return QStringLiteral("خدمات پرسنلی-قبض "); }
// This is discountWord, a blank and personnelLead, so a search for personnelLead anywhere in a
// text also finds the discount rows; a test at the start of the text tells them apart. The
// receipt's number goes after the closing blank.
inline QString personnelDiscountLead() { return QStringLiteral("تخفیف خدمات پرسنلی-قبض "); }
// Ends by asking whether to go on, so it needs a dialog with a yes and a no; badTime and
// countNotPositive are plain statements and leave nothing to choose.
inline QString noLinesQuestion() { return QStringLiteral("هیچ کالا یا خدماتی در این قبض ثبت نشده\r\nآیا ادامه می دهید؟"); }
inline QString noNameQuestion() { return QStringLiteral("نام شخص وارد نشده است\r\nآیا ادامه می دهید؟"); }
inline QString noNumberQuestion() { return QStringLiteral("شماره قبض وارد نشده است\r\nآیا ادامه می دهید؟"); }
inline QString badTime() { return QStringLiteral("ساعت وارد شده صحیح نمی باشد"); }
inline QString negativeRemainderQuestion() { return QStringLiteral("باقی مانده قبض كوچكتر از صفر می باشد\r\nآیا ادامه می دهید؟"); }
// The question comes before the goods here: the text ends in a line break so that the goods can be
// named on the last line.
inline QString negativeStockLead() { return QStringLiteral("موجودی کالای زیر منفی خواهد شد\r\nآیا ادامه می دهید؟\r\n"); }
inline QString codeTag() { return QStringLiteral(" کد"); }
inline QString userCancelled() { return QStringLiteral("عملیات توسط کاربر قطع شد"); }
inline QString goodsGoneLead() { return QStringLiteral("کالای مورد نظر در انبار موجود نمی باشد\r\nاین کالا حذف شده است\r\n"); }
inline QString notEnteredTail() { return QStringLiteral(" وارد نشده است است"); }
// Worded for zero as well as for less: 0 and -1 fit it, 0.5 does not.
inline QString countNotPositive() { return QStringLiteral("تعداد وارد شده کوچکتر یا مساوی با صفر می باشد"); }
inline QString balanceBeforeLead() { return QStringLiteral("مانده حساب شما از قبل "); }
inline QString balanceTotalLead() { return QStringLiteral("مانده حساب کل شما "); }
inline QString goOnQuestion() { return QStringLiteral("آیا ادامه می دهید؟"); }
inline QString numberLabel() { return QStringLiteral("شماره قبض"); }
inline QString nameLabel() { return QStringLiteral("نام شخص"); }
inline QString typeLabel() { return QStringLiteral("نوع"); }
inline QString sizeLabel() { return QStringLiteral("اندازه"); }

// Receipt pictures and the viewer
inline QString pictureSaveError() { return QStringLiteral("خطایی هنگام ذخیره کردن عکس پیش آمد"); }
inline QString pictureLoadError() { return QStringLiteral("خطا در بازیابی تصویر"); }
inline QString pictureMissing() { return QStringLiteral("عکس مورد نظر یافت نشد\r\n"); }
inline QString pictureDialogCaption() { return QStringLiteral("آرشيو"); }
// In Qt the & makes the letter after it the Alt shortcut, here ع, and is not shown itself;
// removePictureButton takes ح. Two buttons of one window should not share a letter, or the
// shortcut no longer picks one of them.
inline QString choosePictureButton() { return QStringLiteral("انتخاب &عكس"); }
inline QString removePictureButton() { return QStringLiteral("&حذف عكس"); }
inline QString showPictureItem() { return QStringLiteral("نمايش عکس"); }
inline QString showPicturePathItem() { return QStringLiteral("مشاهده مسير عکس"); }
inline QString pictureFolderLabel() { return QStringLiteral("مسير آرشيو تصاوير/ضمائم"); }
inline QString openFolderHint() { return QStringLiteral("باز کردن پوشه"); }
inline QString pictureOkButton() { return QStringLiteral("تاييد"); }
inline QString noPictureFolder() { return QStringLiteral("مسیر تصاویر وارد نشده است"); }
inline QString noPictureOrFolder() { return QStringLiteral("تصویر انتخاب نشده است یا مسیر تصاویر وارد نشده است"); }
// A picture whose path the receipt cannot keep (afish.pic).
inline QString picturePathTooLong() { return QStringLiteral("مسیر فایل عکس طولانی تر از حد مجاز است\r\nعکس را در پوشه ای با مسیر کوتاه تر قرار دهید\r\n"); }
// A folder typed that is no folder of this computer.
inline QString pictureFolderMissing() { return QStringLiteral("پوشه مورد نظر یافت نشد"); }
// Qt's file dialogs read the patterns from the parentheses, split at the blanks; a second filter
// would need ;; before it. A further picture format has to be added here to be offered.
inline QString picturesFilter() { return QStringLiteral("عكس (*.jpg *.jpeg *.bmp *.png *.gif *.tif *.tiff)"); }
inline QString bitmapFilter() { return QStringLiteral("عكس (*.bmp)"); }
// Three blanks leave the title without words, yet the string is not empty: isEmpty() is false.
inline QString viewerCaption() { return QStringLiteral("   "); }
inline QString viewerSaveItem() { return QStringLiteral("ذخيره"); }
// Receipt prints
inline QString printNumberLead() { return QStringLiteral("شماره:"); }
// The blank after the colon varies from lead to lead: this one has it, printNumberLead has none.
// printDeliverLead and printDeliveryLead differ in that blank and in ي against ی, so swapping
// leads of like meaning changes the printed line.
inline QString printOrderDateLead() { return QStringLiteral("تاریخ سفارش: "); }
inline QString printPersonNameLead() { return QStringLiteral("نام شخص:"); }
inline QString printCountLead() { return QStringLiteral("تعداد:"); }
inline QString printTypeLead() { return QStringLiteral("نوع و اندازه:"); }
inline QString printDeliverLead() { return QStringLiteral("زمان تحويل:"); }
inline QString printTotalLead() { return QStringLiteral("مبلغ کل:"); }
inline QString printDiscountLead() { return QStringLiteral("تخفيف:"); }
inline QString printPrepaymentLead() { return QStringLiteral("پيش پرداخت:"); }
inline QString printRemainLead() { return QStringLiteral("مانده قبض:"); }
// Stands between a date and a time with its own blanks: 1402/01/05 and 17:30 give "1402/01/05 ساعت
// 17:30".
inline QString printHourWord() { return QStringLiteral(" ساعت "); }
inline QString printDescriptionLead() { return QStringLiteral("توضیحات: "); }
// Equals printDescriptionLead followed by a dash; it is the whole line, to be printed with nothing
// after it.
inline QString printNoDescription() { return QStringLiteral("توضیحات: -"); }
inline QString printEconomicCodeLead() { return QStringLiteral("كد اقتصادی:"); }
inline QString printTableLead() { return QStringLiteral("میز: "); }
inline QString printNameLead() { return QStringLiteral("نام شخص: "); }
// Begins with a blank, so it can follow a name on the same line; printNameLead and
// printAddressLead have none in front.
inline QString printMobileLead() { return QStringLiteral(" موبایل: "); }
inline QString printSubscriptionLead() { return QStringLiteral("اشتراک:"); }
inline QString printNotesLead() { return QStringLiteral("توضیحات:"); }
inline QString printAddressLead() { return QStringLiteral("آدرس:"); }
inline QString printActionLead() { return QStringLiteral("زمان انجام: "); }
inline QString printDeliveryLead() { return QStringLiteral("زمان تحویل: "); }
inline QString printSumLead() { return QStringLiteral("مجموع: "); }
inline QString printInvoiceDiscountLead() { return QStringLiteral("تخفیف: "); }
inline QString printPayableLead() { return QStringLiteral("مبلغ قابل پرداخت: "); }
inline QString printPaidLead() { return QStringLiteral("مجموع دریافتی: "); }
inline QString printReceiptRemainLead() { return QStringLiteral("مانده قبض: "); }
inline QString printFailed() { return QStringLiteral("خطا در چاپ\r\n"); }
// Four, two and two places parted by slashes, ten characters in all, the layout of a written date
// such as 1402/01/05, so a blank date and a full one take the same positions.
inline QString emptyDateMask() { return QStringLiteral("____/__/__"); }
// The columns of a receipt's lines as its window shows them.
inline QString columnCode() { return QStringLiteral("كد"); }
inline QString columnName() { return QStringLiteral("نام کالا/خدمات"); }
inline QString columnType() { return QStringLiteral("نوع"); }
inline QString columnSize() { return QStringLiteral("اندازه"); }
inline QString columnCount() { return QStringLiteral("تعداد"); }
inline QString columnUnit() { return QStringLiteral("واحد"); }
inline QString columnParts() { return QStringLiteral("جز"); }
inline QString columnPrice() { return QStringLiteral("قيمت"); }
inline QString columnVat() { return QStringLiteral("مالیات"); }
inline QString columnVatPercent() { return QStringLiteral("درصد ارزش افزوده"); }
inline QString columnLineTotal() { return QStringLiteral("مبلغ کل"); }
inline QString columnGroup() { return QStringLiteral("گروه"); }
// Captions of the columns that print as numbers.
inline QString columnAmount() { return QStringLiteral("مبلغ"); }
// Has the Persian ی where columnPrice has ي, so the text of columnPrice is not the beginning of
// this one, and each caption must be tested by itself.
inline QString columnTotalPrice() { return QStringLiteral("قیمت کل"); }

// Settlement and quick pay
inline QString settlementCaption() { return QStringLiteral("تسويه و ثبت"); }
inline QString kindCheque() { return QStringLiteral("چك"); }
inline QString kindCardTransfer() { return QStringLiteral("کارت/حواله"); }
// Cash has three forms here: "نقد" as a kind, "نقدي" in cashLabel and "نقدی" in payKindCash. No
// two are equal, so compare a kind only with the function it was made from.
inline QString kindCash() { return QStringLiteral("نقد"); }
inline QString kindDiscount() { return QStringLiteral("تخفیف"); }
inline QString kindNonCash() { return QStringLiteral("غیر نقدی"); }
inline QString cashLabel() { return QStringLiteral("نقدي"); }
inline QString discountLabel() { return QStringLiteral("تخفيف"); }
inline QString nonCashLabel() { return QStringLiteral("غير نقدي"); }
inline QString remainderLabel() { return QStringLiteral("باقي مانده"); }
inline QString addButton() { return QStringLiteral("اضافه كردن"); }
inline QString removeButton() { return QStringLiteral("حذف"); }
inline QString saveReceiptButton() { return QStringLiteral("ثبت قبض"); }
inline QString enterHint() { return QStringLiteral("(Enter براي وارد كردن مبلغ)"); }
inline QString cashPrompt() { return QStringLiteral("مبلغ نقدی را وارد كنید:"); }
inline QString discountPrompt() { return QStringLiteral("مبلغ تخفیف را وارد كنید:"); }
inline QString nonCashPrompt() { return QStringLiteral("مبلغ غیر نقدی را وارد كنید:"); }
inline QString chequePaidCaption() { return QStringLiteral("پرداخت چك"); }
inline QString chequeReceivedCaption() { return QStringLiteral("دریافت چك"); }
inline QString studioPerson() { return QStringLiteral("استودیو"); }
// Asks about a remainder on either side of zero: 5 and -5 both fit, whereas
// negativeRemainderQuestion fits only -5.
inline QString remainderNotZero() { return QStringLiteral("مانده قبض مخالف صفر می باشد\r\nآیا ادامه می دهید؟"); }
// A refusal with no way on, for a sum below the prepayment: 90 against 100 fits, 100 against 100
// does not. prepaymentNotPositive is a question and lets the user continue.
inline QString prepaymentNotCovered() {
  return QStringLiteral("مجموع مبالغ دریافتی یا پرداختی\r\nكمتر از مبلغ پیش پرداخت می باشد\r\nامكان ثبت اطلاعات وجود ندارد");
}
inline QString prepaymentNotPositive() {
  return QStringLiteral("پیش پرداخت كوچكتر یا مساوی با صفر می باشد\r\nآیا ادامه می دهید؟");
}
inline QString quickPayCaption() { return QStringLiteral("تسويه"); }
inline QString payKindLabel() { return QStringLiteral("نحوه تسويه"); }
inline QString payKindCash() { return QStringLiteral("نقدی"); }
inline QString bankNameLabel() { return QStringLiteral("نام بانک"); }
inline QString defineBankButton() { return QStringLiteral("تعريف بانک جديد"); }
inline QString showDetailBox() { return QStringLiteral("وارد کردن جزييات حواله"); }
inline QString transferDateLabel() { return QStringLiteral("تاريخ حواله"); }
inline QString transferNumberLabel() { return QStringLiteral("شماره حواله"); }
inline QString descriptionLabel() { return QStringLiteral("شرح"); }
inline QString confirmButton() { return QStringLiteral("تاييد"); }
inline QString backButton() { return QStringLiteral("بازگشت"); }
inline QString chooseBank() { return QStringLiteral("نام بانک را انتخاب نمایید"); }
inline QString columnNumber() { return QStringLiteral("شماره"); }
inline QString columnBank() { return QStringLiteral("بانک"); }
inline QString columnDate() { return QStringLiteral("تاريخ"); }
inline QString receiptNumberLead() { return QStringLiteral("قبض شماره "); }

// The consumables register window
inline QString registerCaption() { return QStringLiteral("اقلام مصرفي"); }
inline QString registerMenuItem() { return QStringLiteral("گزارش"); }
inline QString dateRangeButton() { return QStringLiteral("تعيين تاريخ"); }
inline QString refreshButton() { return QStringLiteral("ب&ه روز"); }
inline QString deleteButton() { return QStringLiteral("&حذف"); }
// The letters after & differ for refresh, delete, print and take, which gives each button an Alt
// shortcut of its own. The blank after the word is part of the caption.
inline QString printButton() { return QStringLiteral("&چاپ "); }
inline QString takeButton() { return QStringLiteral("&افزايش اقلام مصرفي"); }
inline QString helpButton() { return QStringLiteral("آموزش"); }
inline QString totalCountLabel() { return QStringLiteral("تعداد كل"); }
inline QString totalAmountLabel() { return QStringLiteral("مجموع مبالغ"); }
inline QString deleteRowQuestion() { return QStringLiteral("آیا ردیف انتخاب شده حذف شود؟"); }
inline QString registerPrintTitle() { return QStringLiteral("مواد مصرفی"); }
inline QString registerCountLead() { return QStringLiteral("تعداد كل : "); }
inline QString registerAmountLead() { return QStringLiteral("مجموع مبالغ : "); }
inline QString sumCountItem() { return QStringLiteral("مجموع تعداد"); }
inline QString sumAmountItem() { return QStringLiteral("مجموع مبلغ كل"); }
inline QString selectAllItem() { return QStringLiteral("انتخاب همه"); }
inline QString visibleColumnsItem() { return QStringLiteral("قابل رويت بودن ستون ها"); }
inline QString sumCountLead() { return QStringLiteral("مجموع تعداد:\r\n"); }
inline QString sumAmountLead() { return QStringLiteral("مجموع مبالغ:\r\n"); }
inline QString errorCaption() { return QStringLiteral("خطا"); }
// An identifier and not wording: it must keep its exact letters when the texts are translated or
// reworded.
inline QString registerHelpTopic() { return QStringLiteral("hlp_photoConsume"); }
inline QString colRow() { return QStringLiteral("رديف"); }
inline QString colKind() { return QStringLiteral("نوع"); }
inline QString colArticle() { return QStringLiteral("نام کالا"); }
inline QString colCount() { return QStringLiteral("تعداد"); }
inline QString colUnit() { return QStringLiteral("واحد"); }
inline QString colTotal() { return QStringLiteral("مبلغ كل"); }
inline QString colDescription() { return QStringLiteral("شرح"); }
inline QString colTime() { return QStringLiteral("ساعت"); }
inline QString colCode() { return QStringLiteral("کد کالا"); }
// The same word as columnParts. None of the col captions is a date; columnDate above has that
// word.
inline QString colFactor() { return QStringLiteral("جز"); }
inline QString colGroup() { return QStringLiteral("گروه"); }

// The article form
inline QString articleFormCaption() { return QStringLiteral("تعريف خدمات و کالا"); }
inline QString serviceNameHint() {
  // The first piece ends in a blank because the compiler joins the two with nothing between;
  // without it two words would run together. The hint asks for only the head of a service's name,
  // since size, type and price are set when a receipt is issued, while articleNameHint wants an
  // article's name in full.
  return QStringLiteral(
      "* فقط سر عنوان نام خدمات را وارد نماييد. به طور مثال، چاپ عکس. اندازه، نوع عکس و قيمت را در هنگام صدور قبض "
      "تعيين خواهيد کرد.");
}
inline QString articleNameHint() { return QStringLiteral("* نام کالا را به طور کامل وارد نماييد. به طور مثال، باتری قلمی."); }
inline QString manualCodeMenu() { return QStringLiteral("استفاده از کد دستي کالا"); }
}  // namespace phototext
