/*
 * Hands out the Persian wording of the report windows as small inline functions, grouped by the
 * window or printout that shows them. They keep no state and need no order of calls: nearly all
 * wrap a QStringLiteral, whose characters are built at compile time, so a call is cheap and can be
 * repeated freely. Several texts are fragments meant to be joined with others, so their blanks at
 * either end count as content. The same word may be spelt with different code points in two
 * groups, so compare a shown text only with the function it came from.
 */
#pragma once
// Texts of the profit-and-loss statement, the report page of the day book, its
// printout, the chart window and the reports hub, as the user sees them.
// Letters are copied as they stand: some texts carry the Arabic Kaf and Yeh on
// purpose, their neighbours the Persian ones.

#include <QString>

namespace reptext {

// ---- profit and loss
inline QString profitLossCaption() { return QStringLiteral("صورت سود و زيان"); }
// Quotes the wording of makeStatement() inside the sentence. The two are separate literals, so a
// new caption for that button has to be written here as well, or the hint names a button the user
// cannot find.
inline QString profitLossHint() {
  return QStringLiteral("راهنما: سال مالي مورد نظر را انتخاب نماييد سپس دکمه \"تهيه گزارش\" را کليک نماييد.");
}
// Ends in a blank after "سال مالی", so a year can be appended directly. Trimming it would glue the
// year to the word.
inline QString profitLossTitle() { return QStringLiteral("صورت سود و زیان و عملکرد سال مالی "); }
// Two sentences on two lines: what to choose, then to try again. The break is a \r\n inside the
// text.
inline QString chooseYear() { return QStringLiteral("لطفا سال مالی مورد نظر را انتخاب نمایید\r\nمجددا سعی نمایید"); }
inline QString makeStatement() { return QStringLiteral("تهيه گزارش"); }
// In Qt button and menu texts "&" is not shown; it makes the next letter the Alt shortcut, here
// "ا". Where a text is drawn as it stands, such as a title, the sign would be visible, which is
// why printCaption() has the same word without it.
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString ownerButton() { return QStringLiteral("مشخصات شما"); }
inline QString pleaseWait() { return QStringLiteral("لطفا منتظر بمانيد ..."); }
inline QString yearLabel() { return QStringLiteral("سال مالی"); }
// From here to incomes() and the tax pair stand the captions without a colon. The prn... functions
// below hold the wording of the printed statement with its own punctuation, so a renamed line has
// to be changed in both groups.
inline QString initInven() { return QStringLiteral("موجودي اول دوره انبار"); }
inline QString finalInven() { return QStringLiteral("موجودي پايان دوره انبار"); }
inline QString sell() { return QStringLiteral("فروش کالا"); }
inline QString sellReturn() { return QStringLiteral("برگشت فروش کالا"); }
inline QString buy() { return QStringLiteral("خريد کالا"); }
inline QString buyReturn() { return QStringLiteral("برگشت خريد کالا"); }
inline QString sellServices() { return QStringLiteral("فروش خدمات"); }
inline QString sellReturnServices() { return QStringLiteral("برگشت فروش خدمات"); }
inline QString buyServices() { return QStringLiteral("خريد خدمات"); }
inline QString buyReturnServices() { return QStringLiteral("برگشت خريد خدمات"); }
// "Give" and "get" are seen from the business: a discount given is one on sales, a discount got is
// one on purchases. The tax pair below follows the same view, with taxGet() for what was received
// and taxGive() for what was paid.
inline QString discountGive() { return QStringLiteral("تخفيف فروش"); }
inline QString discountGet() { return QStringLiteral("تخفيف خريد"); }
inline QString expenses() { return QStringLiteral("ساير هزينه ها"); }
inline QString incomes() { return QStringLiteral("ساير درآمدها"); }
inline QString taxGet() { return QStringLiteral("ارزش افزوده و عوارض دريافتي"); }
inline QString taxGive() { return QStringLiteral("ارزش افزوده و عوارض پرداختي"); }
// Carries a blank at its end, unlike the printed prnProfit(), which closes with a colon instead.
inline QString profit() { return QStringLiteral("سود "); }
// The texts down to creditEnd() come in pairs, the start of the period and then its end, for
// cheques received, cheques paid, cash, bank, debtors and creditors. Init and End in the names
// tell the two apart, and swapping them would reverse the sense of a balance without any error.
inline QString checkInInit() { return QStringLiteral("چک دريافتي اول دوره"); }
inline QString checkInEnd() { return QStringLiteral("چک دريافتي پايان دوره"); }
inline QString checkOutInit() { return QStringLiteral("چک پرداختي اول دوره"); }
inline QString checkOutEnd() { return QStringLiteral("چک پرداختي پايان دوره"); }
inline QString cashInit() { return QStringLiteral("صندوق اول دوره"); }
inline QString cashEnd() { return QStringLiteral("صندوق پايان دوره"); }
inline QString bankInit() { return QStringLiteral("بانک اول دوره"); }
inline QString bankEnd() { return QStringLiteral("بانک پايان دوره"); }
inline QString debitInit() { return QStringLiteral("بدهکاران اول دوره"); }
inline QString debitEnd() { return QStringLiteral("بدهکاران پايان دوره"); }
inline QString creditInit() { return QStringLiteral("بستانکاران اول دوره"); }
inline QString creditEnd() { return QStringLiteral("بستانکاران پايان دوره"); }

// The printed statement
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString ownerName() { return QStringLiteral("نام شخص:"); }
inline QString ownerNationalCode() { return QStringLiteral("کد ملي:"); }
inline QString ownerAddress() { return QStringLiteral("آدرس:"); }
// Has a blank on both sides because it stands in the middle of a line: the one in front parts it
// from the text before, the one behind from the code that follows the colon. phoneWord() has only
// the one behind, so it brings no gap of its own when it follows other text.
inline QString postalCodeWord() { return QStringLiteral(" کد پستی: "); }
inline QString phoneWord() { return QStringLiteral("تلفن: "); }
// The printed labels end in their own colon, so the printing code must not add another.
inline QString prnInitInven() { return QStringLiteral("موجودي اول دوره انبار:"); }
inline QString prnSellArticle() { return QStringLiteral("فروش کالا:"); }
inline QString prnSellService() { return QStringLiteral("فروش خدمات:"); }
// The blank in front belongs to this text alone; the other three labels of returned goods and
// services start with their first letter.
inline QString prnRetSellArticle() { return QStringLiteral(" برگشت فروش کالا:"); }
inline QString prnRetSellService() { return QStringLiteral("برگشت فروش خدمات:"); }
inline QString prnBuyArticle() { return QStringLiteral("خريد کالا:"); }
inline QString prnBuyService() { return QStringLiteral("خريد خدمات:"); }
inline QString prnRetBuyArticle() { return QStringLiteral("برگشت خريد کالا:"); }
inline QString prnRetBuyService() { return QStringLiteral("برگشت خريد خدمات:"); }
inline QString prnSellDiscount() { return QStringLiteral("تخفيف فروش:"); }
inline QString prnExpenses() { return QStringLiteral("ساير هزينه ها:"); }
inline QString prnBuyDiscount() { return QStringLiteral("تخفيف خريد:"); }
inline QString prnIncomes() { return QStringLiteral("ساير درآمدها:"); }
inline QString prnTaxIn() { return QStringLiteral("ارزش افزوده و عوارض دريافتي:"); }
inline QString prnTaxOut() { return QStringLiteral("ارزش افزوده و عوارض پرداختي:"); }
inline QString prnInvenFinal() { return QStringLiteral("موجودي پايان دوره انبار:"); }
inline QString prnProfit() { return QStringLiteral("سود:"); }
inline QString prnSeal() { return QStringLiteral("مهر و امضاء "); }

// ---- the report page
inline QString reportProfitLoss() { return QStringLiteral("صورت سود و زیان و عملکرد بنگاه (دقیق)"); }
inline QString reportNetProfit() { return QStringLiteral("سود خالص ماهانه (تخمینی)"); }
inline QString reportGrossProfit() { return QStringLiteral("سود ناخالص ماهانه (تخمینی)"); }
// Spelt with the Arabic Kaf and the Persian Yeh within one word. Typing it anew on a Persian
// keyboard gives a string that looks the same but compares unequal.
inline QString reportBuyInvoices() { return QStringLiteral("فاكتورهای خرید"); }
inline QString reportSellInvoices() { return QStringLiteral("فاكتورهای فروش"); }
// Ends in "از" (from), as its pair below ends in "به" (to): sold goods come back from somebody,
// bought goods go back to somebody. Neither has a blank at the end, so a name put after it needs
// one.
inline QString reportSellReturnInvoices() { return QStringLiteral("فاكتورهای مرجوعی از"); }
inline QString reportBuyReturnInvoices() { return QStringLiteral("فاكتورهای مرجوعی به"); }
// Two blanks between "چك" and "های".
inline QString reportChequesInMonthly() { return QStringLiteral("گزارش ماهانه چك  های دریافتی"); }
inline QString reportChequesOutMonthly() { return QStringLiteral("گزارش ماهانه چك  های پرداختی"); }
inline QString reportChequesOut() { return QStringLiteral("چك های پرداختی"); }
inline QString reportChequesIn() { return QStringLiteral("چك های دریافتی"); }
inline QString reportMonthlyExpenses() { return QStringLiteral("هزینه های ماهانه"); }
inline QString reportMonthlyIncomes() { return QStringLiteral("درآمد های ماهانه"); }
inline QString reportExpenseIncome() { return QStringLiteral("هزینه/درآمد"); }
inline QString reportPersons() { return QStringLiteral("اشخاص"); }
inline QString reportBanks() { return QStringLiteral("بانك"); }
// The photo-studio edition's list.
inline QString reportStudio() { return QStringLiteral("گزارش عملکرد استودیو"); }
// The studio's two monthly profits are worded like those of the general list but without the
// "تخمینی" mark, so the lists cannot share these texts.
inline QString reportNetProfitStudio() { return QStringLiteral("سود خالص ماهانه"); }
inline QString reportGrossProfitStudio() { return QStringLiteral("سود ناخالص ماهانه"); }

// The blank in front lets it follow a month's name directly.
inline QString monthWord() { return QStringLiteral(" ماه"); }
inline QString totalWord() { return QStringLiteral("مجموع"); }
// A title left open: the blank at its end takes the kind of invoices. chequesTitle() and
// chequesOfStatus() are open in the same way, while expenseTitle(), personsTitle() and
// banksTitle() are complete as they stand.
inline QString invoicesTitle() { return QStringLiteral("گزارش فاكتورهای "); }
inline QString withRowDiscounts() { return QStringLiteral("با احتساب تخفیف ردیفی"); }
inline QString chequesTitle() { return QStringLiteral("گزارش چك های "); }
inline QString chequesOfStatus() { return QStringLiteral("چك های "); }
inline QString expenseTitle() { return QStringLiteral("گزارش هزینه"); }
// Bracketed marks to set beside an entry, so that an expense and an income under the same name can
// be told apart in one list. personsMark() has the same form.
inline QString expenseMark() { return QStringLiteral("(هزینه)"); }
inline QString incomeMark() { return QStringLiteral("(درآمد)"); }
inline QString personsTitle() { return QStringLiteral("گزارش اشخاص"); }
inline QString debtors() { return QStringLiteral("بدهكاران اشخاص"); }
inline QString creditors() { return QStringLiteral("بستانكاران اشخاص"); }
// Twenty-six tatweels (U+0640), the stroke that lengthens joined Arabic letters. Side by side they
// join into one unbroken line, so this separator is plain text and fits in a list of strings.
// Unlike the literals around it, it is built anew at each call.
inline QString personsSeparator() { return QString(26, QChar(0x0640)); }
inline QString personGroup() { return QStringLiteral("گروه "); }
inline QString personsMark() { return QStringLiteral("(اشخاص)"); }
inline QString banksTitle() { return QStringLiteral("گزارش بانك"); }

// Controls of the page
inline QString fromDate() { return QStringLiteral("از تار&يخ"); }
inline QString toDate() { return QStringLiteral("&تا"); }
inline QString runReport() { return QStringLiteral("ت&هيه گزارش"); }
inline QString printReport() { return QStringLiteral("چ&اپ"); }
inline QString drawChart() { return QStringLiteral("رسم &نمودار"); }
// One label serves as the heading of two columns: debtor, a long run of blanks, creditor. The
// blanks alone set the distance, so it depends on the font, and an editor that squeezes repeated
// blanks would push the two words together.
inline QString reportLabelAtStart() {
  return QStringLiteral("  بدهكار                                      بستانكار");
}
inline QString noChartData() { return QStringLiteral("هیچ اطلاعاتی برای رسم نمودار وجود ندارد"); }

// The printed page
inline QString balanceSheet() { return QStringLiteral("ترازنامه"); }
// Mixes Persian letters, digits and Latin letters of both cases, so one short line shows how a
// font draws each of these kinds.
inline QString sampleText() { return QStringLiteral("گ آ با123abAB"); }

// ---- the chart window
inline QString chartCaption() { return QStringLiteral("نمودار"); }
inline QString chartVerticalBars() { return QStringLiteral("میله ای عمودی"); }
inline QString chartHorizontalBars() { return QStringLiteral("میله ای افقی"); }
inline QString chartPie() { return QStringLiteral("دایره ای"); }
inline QString chartLine1() { return QStringLiteral("خطی(1)"); }
inline QString chartLine2() { return QStringLiteral("خطی(2)"); }
inline QString chartArea() { return QStringLiteral("مساحتی"); }
inline QString chartPoints() { return QStringLiteral("نقطه ای"); }
inline QString chartComparison() { return QStringLiteral("مقایسه ای"); }
inline QString firstHalf() { return QStringLiteral("نیمه اول"); }
inline QString secondHalf() { return QStringLiteral("نیمه دوم"); }
inline QString halfLabel() { return QStringLiteral("نمودار ر&سم شود"); }
inline QString redraw() { return QStringLiteral("&ترسيم مجدد نمودار"); }
// Open titles, this one and comparisonTitle(): the blank at the end is for the subject of the
// chart. yearSeries() below has none, so a year put after it needs its own.
inline QString chartTitle() { return QStringLiteral("نمودار "); }
inline QString comparisonTitle() { return QStringLiteral("نمودار مقایسه ای "); }
inline QString yearSeries() { return QStringLiteral("سال"); }
inline QString otherSlice() { return QStringLiteral("سایر"); }
inline QString noComparison() { return QStringLiteral("امكان مقایسه برای این حالت وجود ندارد"); }
inline QString axesButton() { return QStringLiteral("محورها"); }
inline QString legendButton() { return QStringLiteral("راهنما"); }
inline QString marksButton() { return QStringLiteral("مقادير"); }
inline QString coloursButton() { return QStringLiteral("رنگ ها"); }
inline QString zoomButton() { return QStringLiteral("بزرگنمايي"); }
inline QString moveButton() { return QStringLiteral("جابجايي"); }
inline QString barWidthButton() { return QStringLiteral("پهناي ميله"); }
inline QString backgroundButton() { return QStringLiteral("زمينه"); }
inline QString pieButton() { return QStringLiteral("دايره"); }
inline QString saveButton() { return QStringLiteral("ذخيره"); }
inline QString printChartButton() { return QStringLiteral("چاپ"); }
inline QString backButton() { return QStringLiteral("بازگشت"); }
// The blank at the end is part of the caption; the shortcut is the "ج" that opens the sentence.
inline QString explodeSlice() { return QStringLiteral("&جدا كردن بزرگترين قسمت "); }
inline QString rotatePie() { return QStringLiteral("&چرخاندن نمودار"); }
// The prompt tells the user that the angle may be negative or positive, so the input that goes
// with it has to accept a minus sign.
inline QString rotatePrompt() { return QStringLiteral("زاویه چرخش را وارد كنید(عددی منفی یا مثبت):"); }
inline QString useGradient() { return QStringLiteral("&استفاده از رنگ تدريجي"); }
inline QString firstColour() { return QStringLiteral("رنگ &اول"); }
inline QString secondColour() { return QStringLiteral("رنگ &دوم"); }
// The seven directions down to gradientTopDown() have seven different shortcut letters (ا, ز, و,
// پ, چ, ر, ب). Most of them begin with the same word "از", so the shortcut had to move to a later
// letter or word.
inline QString gradientBottomUp() { return QStringLiteral("&از پايين به بالا"); }
inline QString gradientFromBottomLeft() { return QStringLiteral("ا&ز پايين چپ"); }
inline QString gradientFromCentre() { return QStringLiteral("از &وسط"); }
inline QString gradientFromTopLeft() { return QStringLiteral("از بالا چ&پ"); }
inline QString gradientLeftRight() { return QStringLiteral("از &چپ به راست"); }
inline QString gradientRightLeft() { return QStringLiteral("از &راست به چپ"); }
inline QString gradientTopDown() { return QStringLiteral("از &بالا به پايين"); }
inline QString backgroundPicture() { return QStringLiteral("تعيين &عكس براي زمينه"); }
inline QString removePicture() { return QStringLiteral("&حذف عكس زمينه"); }
inline QString pictureTiled() { return QStringLiteral("&كنار هم"); }
inline QString pictureCentred() { return QStringLiteral("&وسط"); }
inline QString pictureStretched() { return QStringLiteral("بزرگ شده"); }
// Both printer choices begin with the same word, so the sign sits before "ظ" here and before "ي"
// in the next one, which gives them different shortcuts.
inline QString monochromePrinter() { return QStringLiteral("تن&ظيم براي چاپگر سياه و سفيد"); }
inline QString colourPrinter() { return QStringLiteral("تنظ&يم براي چاپگر رنگي"); }
// A Qt file dialog filter: words for the user, then the patterns in brackets, parted by blanks.
// The words may be reworded freely, but Qt reads the bracketed part to choose the files, so its
// form must stay. The filter for saving offers PNG alone.
inline QString pictureFilter() { return QStringLiteral("عكس ها (*.jpg *.jpeg *.bmp *.png)"); }
inline QString savePictureFilter() { return QStringLiteral("عكس هاي نوع PNG (*.png)"); }
// Says that an error occurred and asks the user to try again. chartPrintError() is the first
// sentence alone. Both end in \r, which matters to code that appends details.
inline QString chartError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rمجددا سعی كنید\r"); }
inline QString chartPrintError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }

// ---- the reports hub
inline QString hubCaption() { return QStringLiteral("گزارشات و نمودار"); }
inline QString hubInvoices() { return QStringLiteral("ليست فاكتورها"); }
inline QString hubExpenses() { return QStringLiteral("هزينه ها"); }
inline QString hubExpensesHint() { return QStringLiteral("گزارش هزينه ها"); }
inline QString hubIncomes() { return QStringLiteral("درآمدها"); }
inline QString hubIncomesHint() { return QStringLiteral("گزارش درآمدها"); }
inline QString hubMonthly() { return QStringLiteral("گزارشات ماهانه و نمودار"); }
inline QString hubMonthlyHint() { return QStringLiteral("گزارشات و نمودارهاي ماهانه"); }
inline QString hubCheques() { return QStringLiteral("چک و حواله"); }
inline QString hubChequesHint() { return QStringLiteral("عمليات بانکي برروي چک ها و حواله ها"); }
// The long explanation, already in brackets, beside the short hubChequesHint().
inline QString hubChequesNote() { return QStringLiteral("(گزارش چک ها و حواله ها بهمراه عمليات بانکي برروي چک ها)"); }

// ---- the main window
inline QString reportsMenu() { return QStringLiteral("گزارشات و نمودار"); }
inline QString profitLossMenu() { return QStringLiteral("سود و زيان"); }
inline QString profitLossExact() { return QStringLiteral("صورت سود و زيان (دقيق)"); }
// Differs from reportGrossProfit() only in its Yeh, Arabic here and Persian there; netProfitItem()
// and reportNetProfit() differ likewise. A lookup of a report by its menu text would therefore not
// match.
inline QString grossProfitItem() { return QStringLiteral("سود ناخالص ماهانه (تخميني)"); }
inline QString netProfitItem() { return QStringLiteral("سود خالص ماهانه (تخميني)"); }
// Broken into two lines by \r\n, so the place that shows it needs the height for both.
inline QString otherReports() { return QStringLiteral("سایر گزارشات\r\nو نمودار"); }

}  // namespace reptext
