/*
 * Supplies the Persian texts of the tax exports as inline functions in one namespace; each call
 * builds its text anew and nothing is stored. Most of them give a fixed text, while the questions
 * and some messages set their arguments between fixed parts in reading order, so the caller passes
 * years, names and dates already formatted. A few texts are made from others: both confirmation
 * questions of the seasonal export end with rightQuestion, and ownerMissing ends with ownerFirst.
 * The question of the older export is put together by the caller from a start and optional season
 * and month parts.
 */
#pragma once
// Texts of the seasonal tax export, the older tax export and its summary, as
// the user sees them. Letters are copied as they stand: some carry the Arabic
// Kaf and Yeh on purpose, their neighbours the Persian ones.

#include <QString>
#include <QStringList>
#include "foundation/text/bidi_text.h"

namespace taxtext {

// ---- the seasonal export window
inline QString exportCaption() { return QStringLiteral("گزارش الکترونيک"); }
inline QString exportAction() { return QStringLiteral("الکترونيک TTMS خروجي"); }
inline QString seasonButton() { return QStringLiteral("دريافت فايل معلاملات فصلي"); }
inline QString refusalButton() { return QStringLiteral("دريافت فايل امتناع"); }
inline QString yourInfoButton() { return QStringLiteral("مشخصات شما"); }
inline QString yearBox() { return QStringLiteral("سال"); }
inline QString vatPercent() { return QStringLiteral("ارزش افزوده"); }
inline QString muniPercent() { return QStringLiteral("عوارض"); }
inline QString totalPercent() { return QStringLiteral("جمع کل ماليات ارزش افزوده"); }
// The 10 is typed into the caption and not worked out, so another percentage needs a new text
// here.
inline QString limitLabel() { return QStringLiteral("10 درصد حد نصاب معاملات بزرگ"); }
inline QString rial() { return QStringLiteral("ريال"); }
inline QString percentSign() { return QStringLiteral("%"); }
// Ends in the Arabic Yeh, while seasonalQuestion writes the same words with the Persian one. The
// two look alike but do not compare equal, so texts from here should not be matched against each
// other.
inline QString seasonalGroup() { return QStringLiteral("معاملات فصلي"); }
inline QString refusalGroup() { return QStringLiteral("ليست امتناع"); }
inline QString reportYear() { return QStringLiteral("سال گزارش"); }
inline QString seasonLabel() { return QStringLiteral("فصل"); }
inline QString monthLabel() { return QStringLiteral("ماه"); }
inline QString pleaseWait() { return QStringLiteral("لطفا صبر نمایید ..."); }
// What the program writes in place of the tax administration's file.
inline QString workbookNote() {
  // The compiler joins the adjacent pieces into one string with nothing between them; the space at
  // the end of a piece is what keeps two words apart.
  return QStringLiteral(
      "* این برنامه نمی تواند فایل اکسس (mdb) مخصوص نرم افزار سازمان امور مالیاتی را بسازد. فایل خروجی یک فایل اکسل "
      "(xlsx) است که همان جدول ها و همان ردیف ها را دارد (هر جدول در یک برگه) تا آنها را در جای دیگر وارد یا منتقل "
      "نمایید.");
}
// Qt's file dialogs read the pattern from the parentheses, so the (*.xlsx) must stay in that form
// when the words before it change.
inline QString workbookFilter() { return QStringLiteral("فايل هاي اکسل (*.xlsx)"); }

// In calendar order from index 0, so season 1 is at index 0 and season 4 at index 3. A month m
// from 1 to 12 falls in index (m - 1) / 3: month 7 gives 2, the autumn.
inline QStringList seasonNames() {
  return {QStringLiteral("بهار"), QStringLiteral("تابستان"), QStringLiteral("پاییز"), QStringLiteral("زمستان")};
}
// Twelve names in calendar order from index 0: month m is at index m - 1, so month 7 is read from
// index 6. The order has to stay in step with seasonNames, three months to a season.
inline QStringList monthNames() {
  return {QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"), QStringLiteral("تیر"),
          QStringLiteral("مرداد"),   QStringLiteral("شهریور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
          QStringLiteral("آذر"),     QStringLiteral("دی"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند")};
}

// ---- messages of the exports
inline QString failedLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
// The sentence quotes the button by its words, the same as in yourInfoButton. A new caption there
// has to be carried over here by hand.
inline QString ownerFirst() { return QStringLiteral("ابتدا با استفاده از دکمه «مشخصات شما» مشخصات خود را وارد نمایید."); }
// Says what is absent, then on a second line which button cures it.
inline QString ownerMissing() {
  return QStringLiteral("مشخصات مودی مالیاتی وارد نشده است.\r\n") + ownerFirst();
}
inline QString chooseSeason() { return QStringLiteral("لطفا فصل گزارشگیری را تعیین نمایید."); }
inline QString chooseMonth() { return QStringLiteral("لطفا ماه گزارشگیری را تعیین نمایید."); }
inline QString yearWrong() { return QStringLiteral("سال وارد شده صحیح نمی باشد."); }
inline QString rightQuestion() { return QStringLiteral("آیا اطلاعات فوق صحیح می باشند؟"); }
// Gives four lines: the kind of report, the year, the season and the closing question. With 1402
// and بهار the second line ends in 1402 and the third in بهار; both are set in as passed.
inline QString seasonalQuestion(const QString& year, const QString& season) {
  return QStringLiteral("گزارش از: *معاملات فصلی*\r\nسال گزارش: ") + year + QStringLiteral("\r\n") +
         QStringLiteral("فصل گزارش: ") + season + QStringLiteral("\r\n") + rightQuestion();
}
// Same four lines as seasonalQuestion, with the refusal list as the report and a month in place of
// the season.
inline QString refusalQuestion(const QString& year, const QString& month) {
  return QStringLiteral("گزارش از: *لیست امتناع*\r\nسال گزارش: ") + year + QStringLiteral("\r\n") +
         QStringLiteral("ماه گزارش: ") + month + QStringLiteral("\r\n") + rightQuestion();
}
// Wording for a season or a month alike; seasonArchived and monthArchived say the same for one of
// them. A change to the advice in the last line belongs in all three.
inline QString periodArchived() {
  return QStringLiteral(
      "*فصل/ماه انتخاب شده صحیح نمی باشد*\r\nاطلاعاتی از فاکتور ها یا کالاهای مربوط به فصل/ماه انتخاب شده بایگانی شده "
      "اند\r\nوارد لیست کالاها و فاکتورها شوید و آنها را از بایگانی خارج نمایید");
}
inline QString seasonArchived() {
  return QStringLiteral(
      "*فصل انتخاب شده صحیح نمی باشد*\r\nاطلاعاتی از فاکتور ها یا کالاهای مربوط به فصل انتخاب شده بایگانی شده اند\r\n"
      "وارد لیست کالاها و فاکتورها شوید و آنها را از بایگانی خارج نمایید");
}
inline QString monthArchived() {
  return QStringLiteral(
      "*ماه انتخاب شده صحیح نمی باشد*\r\nاطلاعاتی از فاکتور ها یا کالاهای مربوط به ماه انتخاب شده بایگانی شده اند\r\n"
      "وارد لیست کالاها و فاکتورها شوید و آنها را از بایگانی خارج نمایید");
}
inline QString codesRequired() { return QStringLiteral("وارد کردن کد ملی برای لیست ارائه شده الزامی می باشد."); }
inline QString codesStopped() {
  return QStringLiteral("عملیات بدلیل تکمیل نبودن کد ملی اشخاص قطع شد.\r\nکد ملی اشخاص را وارد نمایید، مجددا سعی نمایید.");
}
// The name passes through typedOrder before it goes between the quotation marks, on a line of its
// own below the advice.
inline QString addressMissing(const QString& name) {
  return QStringLiteral("آدرس شخص را وارد نمایید، مجددا سعی کنید\r\n«") + typedOrder(name) + QStringLiteral("»");
}
inline QString fileReady() {
  return QStringLiteral("فایل خروجی با موفقیت ایجاد شد.\r\nمحل ذخیره سازی را انتخاب نمایید.");
}
inline QString copyDone() { return QStringLiteral("عملیات کپی پایان یافت"); }
// The parts around the year carry their own spaces, so the year is passed without any.
inline QString limitZero(const QString& year) {
  return QStringLiteral("مبلغ حد نصاب سال ") + year +
         QStringLiteral(" صفر میباشد. از طریق منوی «فعالسازی مالیات بر ارزش افزوده» آنرا اصلاح نمایید.");
}
// Purchases at or above the threshold that no list of the file holds: their
// seller's national code was recorded after the month of the purchase, or the
// seller has no tax identity.
inline QString purchasesLeftOut() {
  // Ends in a colon because it heads a list; purchaseLine gives the text of one entry.
  return QStringLiteral(
      "خریدهای زیر به مبلغ حد نصاب یا بیشتر در فایل قرار نگرفتند، زیرا کد ملی فروشنده پس از ماه خرید ثبت شده است یا "
      "فروشنده مشخصات مالیاتی ندارد:");
}
// One invoice without a line break at its end, so whoever lists several has to part them.
inline QString purchaseLine(const QString& seller, const QString& number, const QString& date) {
  return QStringLiteral("«") + seller + QStringLiteral("» فاکتور شماره ") + number + QStringLiteral(" تاریخ ") + date;
}

// ---- the steps of the seasonal export
inline QString stepCodes() { return QStringLiteral("بررسی کدهای ملی"); }
inline QString stepOwner() { return QStringLiteral("انتقال اطلاعات صاحب بنگاه"); }
// Sales and purchases have four steps each: the rows, their returns, and the summed form of both.
inline QString stepSales() { return QStringLiteral("انتقال فروش"); }
inline QString stepSalesReturns() { return QStringLiteral("انتقال برگشت فروش"); }
inline QString stepSalesSummed() { return QStringLiteral("انتقال فروش تجمیعی"); }
inline QString stepSalesReturnsSummed() { return QStringLiteral("انتقال برگشت فروش تجمیعی"); }
inline QString stepPurchases() { return QStringLiteral("انتقال خرید"); }
inline QString stepPurchaseReturns() { return QStringLiteral("انتقال برگشت خرید"); }
inline QString stepPurchasesSummed() { return QStringLiteral("انتقال خرید تجمیعی"); }
inline QString stepPurchaseReturnsSummed() { return QStringLiteral("انتقال برگشت خرید تجمیعی"); }
inline QString stepFinishing() { return QStringLiteral("در حال تکمیل عملیات"); }
inline QString stepDone() { return QStringLiteral("عملیات پایان یافت"); }

// ---- the older export
inline QString olderCaption() { return QStringLiteral("TTMS"); }
inline QString olderAction() { return QStringLiteral("TTMS_ghadimi"); }
// The three choices are both outputs, the seasonal file alone, or the refusal list alone.
inline QString bothChoice() { return QStringLiteral("ايجاد فايل معاملات فصلي و ليست امتناع"); }
inline QString seasonChoice() { return QStringLiteral("فقط ايجاد فايل معاملات فصلي"); }
inline QString refusalChoice() { return QStringLiteral("فقط ايجاد ليست امتناع"); }
inline QString makeFile() { return QStringLiteral("ايجاد فايل"); }
inline QString summaryButton() { return QStringLiteral("مشاهده مجموع"); }
inline QString chooseOutput() { return QStringLiteral("لطفا نوع خروجی را تعیین نمایید."); }
inline QString chooseReport() { return QStringLiteral("لطفا نوع گزارش را تعیین نمایید."); }
// Ends without a line break. The season and month parts each begin with their own, so either, both
// or neither can follow and no blank line is left.
inline QString olderQuestionStart(const QString& year) {
  return QStringLiteral("فایل خروجی از اطلاعات ییل تهیه خواهد شد.\r\nسال گزارش: ") + year;
}
inline QString olderQuestionSeason(const QString& season) {
  return QStringLiteral("\r\n") + QStringLiteral("فصل گزارش: ") + season;
}
// The word for month follows the argument, so the bare name is passed: مهر gives a line ending in
// مهر ماه.
inline QString olderQuestionMonth(const QString& month) {
  return QStringLiteral("\r\n") + QStringLiteral("لیست امتناع: ") + month + QStringLiteral(" ماه");
}

// ---- the summary
inline QString summaryTitle(const QString& season) { return QStringLiteral("خلاصه معاملات ") + season; }
inline QString summarySales() { return QStringLiteral("فروش و مرجوعي از (برگشت از فروش)"); }
inline QString summaryPurchases() { return QStringLiteral("خريد و مرجوعي به (برگشت از خريد)"); }
inline QString summaryPayable() { return QStringLiteral("ماليات بر ارزش افزوده قابل پرداخت"); }
// A full statement for a negative result, where summaryPayable is only the caption of the amount.
inline QString payableNegative() { return QStringLiteral("مالیات بر ارزش افزوده قابل پرداخت منفی میباشد"); }
inline QString colDocType() { return QStringLiteral("نوع"); }
inline QString colAmount() { return QStringLiteral("مبلغ"); }
// Same words as vatPercent, but a function of its own, so the column heading can change without
// the label in the export window.
inline QString colVat() { return QStringLiteral("ارزش افزوده"); }
inline QString colMuni() { return QStringLiteral("عوارض"); }
inline QString closeButton() { return QStringLiteral("بستن"); }

// ---- the summed rows
inline QString summedName() { return QStringLiteral("سر جمع"); }

}  // namespace taxtext
