/*
 * Supplies the Persian wording that the VAT windows and the services behind them show, through
 * inline functions that return a QString and hold no state, so several source files can include
 * the header. The save, delete and report switch services in vat_settings.cpp take their captions,
 * questions and refusals from here and decide themselves when to show them. Some texts are
 * fragments that the caller joins, so their leading spaces, trailing spaces and line breaks are
 * part of the result. Texts about a year or a VAT type take it as a parameter and place it between
 * fixed parts.
 */
#pragma once
// Texts of the per-year VAT settings, the VAT type of goods and the tax report
// switch, as the user sees them. Letters are copied as they stand: some carry
// the Arabic Kaf and Yeh on purpose, their neighbours the Persian ones.

#include <QString>

namespace vattext {

// ---- per-year VAT settings
inline QString settingsCaption() { return QStringLiteral("فعالسازي ماليات بر ارزش افزوده"); }
// Sends the user to the feature activation entry of the settings menu and says this older window
// remains for compatibility. The adjacent literals form one string, so the space before the break
// separates two words.
inline QString settingsNote() {
  return QStringLiteral(
      "* برای استفاده از ارزش افزوده از منوی «تنظیمات» سپس «فعالسازی امکانات» استفاده نمایید. این قسمت پیاده سازی "
      "قدیمی این قابلیت می باشد و فقط برای سازگاری با نسخه های قدیمی می باشد.");
}
inline QString settingsWarning() {
  return QStringLiteral("*** هشدار *** این قسمت در ویرایش های آتی حذف خواهد، بنابراین از آن استفاده ننمایید.");
}
inline QString vatOff() { return QStringLiteral("ماليات بر ارزش افزوده غير فعال باشد"); }
inline QString vatOn() { return QStringLiteral("ماليات بر ارزش افزوده فعال باشد"); }
inline QString yearLabel() { return QStringLiteral("سال شمسي"); }
inline QString yearHint() { return QStringLiteral("(به طور مثال 1394)"); }
inline QString deleteYearItem() { return QStringLiteral("حذف مشخصات مالياتي سال انتخاب شده"); }
inline QString vatLabel() { return QStringLiteral("ارزش افزوده"); }
inline QString muniLabel() { return QStringLiteral("عوارض"); }
inline QString percentSign() { return QStringLiteral("%"); }
inline QString totalLabel() { return QStringLiteral("جمع کل ماليات ارزش افزوده"); }
// While this box is off the save ignores the limit field and stores 0, and loadYearVATInfo reads a
// stored 0 back as the box being off.
inline QString ttmsBox() { return QStringLiteral("خروجي الکترونيک معاملات فصلي (TTMS) فعال باشد"); }
// The field asks for 10 percent of the large-transaction threshold, not the threshold itself; the
// save stores the typed number without scaling it.
inline QString limitLabel() { return QStringLiteral("10 درصد حد نصاب معاملات بزرگ"); }
inline QString rial() { return QStringLiteral("ريال"); }
inline QString saveAndClose() { return QStringLiteral("تاييد و ذخيره اطلاعات و بستن پنجره"); }
inline QString cancelAndClose() { return QStringLiteral("لغو تغييرات و بستن پنجره"); }

// Shown when the year, VAT or municipal field is blank after trimming, with the focus on the first
// blank one in that order. The limit is judged separately, by limitWrong.
inline QString fillEverything() { return QStringLiteral("لطفا تمامی اطلاعات را با دقت وارد نمایید"); }
// The year is checked at four digits, and the message says so.
inline QString yearFourDigits() { return QStringLiteral("سال وارد شده بایستی چهار رقمی باشد\r\nمثال: 1394"); }
// Reached only by a text of four characters: 13a4 gets this message, while 139 is already stopped
// by yearFourDigits.
inline QString yearNotDigits() { return QStringLiteral("سال وارد شده صحیح نمیباشد"); }
inline QString yearWrong() { return QStringLiteral("سال وارد شده صحیح نمی باشد"); }
// Asked when the typed year differs from the first four characters of today: 1394 typed on
// 1395/02/10 brings it up. No is the default answer and returns the user to the year field.
inline QString otherYear() {
  return QStringLiteral("سال شمسی وارد شده با سال کنونی یکسان نمیباشد.\r\nآیا ادامه می دهید؟");
}
// One message for several rules: VAT from 1 to 90, municipal rate from 0 to 90, their sum from 1
// to 90. Rates of 60 and 40 fail on the sum, and the focus then goes to the municipal field
// because 60 alone is in range.
inline QString percentsWrong() {
  return QStringLiteral("اعداد وارد شده صحیح نمی باشند\r\nلطفا تمامی اطلاعات را با دقت وارد نمایید");
}
// Applies only with the TTMS box on; the limit must exceed 1000, so exactly 1000 is refused.
inline QString limitWrong() { return QStringLiteral("مبلغ حد نصاب صحیح نمی باشد"); }
// First line of the confirmation, which saveVatSettings builds from the confirm texts: year, VAT,
// municipal rate, then the limit or confirmNoTtms. This one carries its own line break; the caller
// adds those between the later lines.
inline QString confirmStart() { return QStringLiteral("درستی اطلاعات وارد شده را تایید می نمایید؟\r\n"); }
inline QString confirmYear() { return QStringLiteral("سال شمسی: "); }
inline QString confirmVat() { return QStringLiteral("ارزش افزوده: "); }
inline QString confirmMuni() { return QStringLiteral("عوارض: "); }
// The leading space separates the word from the number joined before it, as in a typed 9 followed
// by this text; confirmRial does the same for the limit.
inline QString confirmPercent() { return QStringLiteral(" درصد"); }
inline QString confirmLimit() { return QStringLiteral("مبلغ حد نصاب: "); }
inline QString confirmRial() { return QStringLiteral(" ریال"); }
// Takes the place of the whole limit line when the TTMS box is off.
inline QString confirmNoTtms() { return QStringLiteral("*گزارش TTMS غیرفعال باشد*"); }
// Shown after the commit, so it holds even if the readiness check that follows fails with
// failedLine.
inline QString vatSwitchedOn() { return QStringLiteral("مالیات ارزش افزوده فعال شد."); }
inline QString failedLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
// Shown after a save when old-style VAT is ready and the goods table holds a row other than the
// VAT article; the result then also has reviewGoods set.
inline QString checkGoodsTypes() {
  return QStringLiteral("لطفا وضعیت کالاهای انبار را از لحاظ تعلق گرفتن مالیات بر ارزش افزوده بررسی نمایید.");
}
inline QString newYearFirst() {
  return QStringLiteral("لطفا ابتدا سال مالی جدید ایجاد نمایید\r\nیا تاریخ را به سال مالی قبل تغییر دهید");
}
inline QString enterYear() { return QStringLiteral("لطفا سال شمسی مورد نظر را وارد نمایید"); }
// The year arrives trimmed and with Latin digits, but it may be any non-empty text, since the
// delete asks this without requiring four digits.
inline QString deleteYearQuestion(const QString& year) {
  return QStringLiteral("درصدهای ارزش افزوده و عوارض و مبلغ حد نصاب برای سال ییل حذف خواهد شد\r\n*سال شمسی ") + year +
         QStringLiteral("*") + QStringLiteral("\r\n") + QStringLiteral("آیا عمل حذف انجام شود؟");
}
inline QString deleteDone() { return QStringLiteral("عملیات حذف با موفقیت پایان یافت"); }
// Covers any standard exception inside the delete's transaction, a refusal because the row has
// changed included.
inline QString deleteFailed() { return QStringLiteral("خطایی در روند حذف پیش آمد\r\n"); }

// ---- terms of use
inline QString termsCaption() { return QStringLiteral("شرايط استفاده از ماليات بر ارزش افزوده"); }
inline QString termsAccepted() { return QStringLiteral("شرايط فوق را مطالعه کردم و قبول دارم"); }
inline QString termsRefused() { return QStringLiteral("شرايط فوق را مطالعه کردم و قبول نمي کنم"); }

// ---- VAT type of goods
inline QString goodsCaption() { return QStringLiteral("تخصيص ماليات به کالاها"); }
// Quotes the option by the words of settingsCaption, spelt with the Persian Yeh, so a renamed
// caption needs this text changed too.
inline QString notReady() {
  return QStringLiteral("لطفا ابتدا گزینه «فعالسازی مالیات بر ارزش افزوده» را انتخاب نمایید.");
}
// The three type texts read the same as the three box texts below but use the Persian Yeh where
// those use the Arabic one, so comparing one set with the other as strings finds no match.
inline QString typeExempt() { return QStringLiteral("تعلق نمی گیرد"); }
inline QString typeIncluded() { return QStringLiteral("در قیمت کالا محاسبه شده"); }
inline QString typeAdded() { return QStringLiteral("بایستی محاسبه شود"); }
inline QString changeTypeLabel() { return QStringLiteral("تغيير دادن نوع ماليات رديف انتخاب شده به"); }
inline QString boxExempt() { return QStringLiteral("تعلق نمي گيرد"); }
inline QString boxIncluded() { return QStringLiteral("در قيمت کالا محاسبه شده"); }
inline QString boxAdded() { return QStringLiteral("بايستي محاسبه شود"); }
inline QString saveOne() { return QStringLiteral("ثبت تغييرات"); }
inline QString changeAll() { return QStringLiteral("تغيير دادن وضعيت تمامي کالا ها"); }
inline QString search() { return QStringLiteral("جستجو"); }
inline QString typeFilter() { return QStringLiteral("نوع ماليات"); }
inline QString filterAll() { return QStringLiteral("تمامي کالا ها"); }
inline QString filterExempt() { return QStringLiteral("کالاهايي که ماليات به آنها تعلق نمي گيرد"); }
inline QString filterIncluded() { return QStringLiteral("کالاهايي که ماليات در قيمت آنها محاسبه شده"); }
inline QString filterAdded() { return QStringLiteral("نمايش کالاهايي که ماليات بايستي براي آنها محاسبه شود"); }
inline QString groupFilter() { return QStringLiteral("گروه"); }
inline QString warehouseFilter() { return QStringLiteral("انبار"); }
inline QString allGroups() { return QStringLiteral("تمامی گروه ها"); }
inline QString allWarehouses() { return QStringLiteral("تمامی انبارها"); }
inline QString visibleColumns() { return QStringLiteral("قابل رويت بودن ستون ها"); }
inline QString explainExempt() {
  return QStringLiteral("* این کالا جزء کالاهای معاف از مالیات بر ارزش افزوده در نظر گرفته خواهد شد.");
}
// VAT applies but is already inside the price, unlike explainAdded, where the program calculates
// it and shows it on the invoice.
inline QString explainIncluded() {
  return QStringLiteral(
      "* مالیات بر ارزش افزوده به این کالا تعلق  میگیرد.  \r\n* در ضمن مالیات بر ارزش افزوده در قیمت کالا محاسبه شده "
      "است.");
}
inline QString explainAdded() {
  return QStringLiteral(
      "* مالیات بر ارزش افزوده به این کالا تعلق میگیرد.\r\n* اما مالیات بر ارزش افزوده در قیمت کالا محاسبه نشده "
      "است.\r\n* بنابراین مالیات توسط نرم افزار محاسبه خواهد شد و درفاکتور قید می گردد.");
}
inline QString explainNone() { return QStringLiteral("لطفا نوع مالیات بر ارزش افزوده را انتخاب نمایید."); }
inline QString chooseType() { return QStringLiteral("نوع مالیات بر ارزش افزوده را با دقت تعیین نمایید."); }
inline QString bulkWarning() {
  return QStringLiteral(
      "لطفا به سوالاتی که در ادامه پرسیده می شود بسیار دقت فرمایید زیرا این دکمه وضعیت تمامی کالا ها را تغییر می "
      "دهد.");
}
// First of two bulk questions; the new type stands between the quotation marks, so pass the bare
// name. The second question repeats it at its end.
inline QString bulkFirstQuestion(const QString& type) {
  return QStringLiteral("وضعیت تمامی کالاهای موجود در لیست به \r\n«") + type + QStringLiteral("»") +
         QStringLiteral("\r\n") + QStringLiteral("تغییر پیدا خواهد کرد، آیا ادامه می دهید؟");
}
inline QString bulkSecondQuestion(const QString& type) {
  return QStringLiteral(
             "وضعیت تمامی کالا های لیست تغییر خواهند کرد.\r\nآیا از انجام این عمل اطمینان دارید؟\r\nوضعیت جدید: «") +
         type + QStringLiteral("»");
}
// Column titles of the goods list.
inline QString colRow() { return QStringLiteral("رديف"); }
inline QString colCode() { return QStringLiteral("کد"); }
inline QString colName() { return QStringLiteral("نام کالا"); }
inline QString colType() { return QStringLiteral("نوع ماليات"); }
inline QString colStock() { return QStringLiteral("موجودي"); }
inline QString colBuyPrice() { return QStringLiteral("قيمت خريد"); }
inline QString colUnit1() { return QStringLiteral("واحد اول"); }
inline QString colUnit2() { return QStringLiteral("واحد دوم"); }
inline QString colJoz() { return QStringLiteral("تعداد در واحد دوم"); }
inline QString colDamaged() { return QStringLiteral("خراب"); }
inline QString colReorder() { return QStringLiteral("نقطه سفارش"); }
inline QString colGroup() { return QStringLiteral("گروه"); }
inline QString colSalePrice() { return QStringLiteral("قيمت فروش"); }
inline QString colWarehouse() { return QStringLiteral("انبار"); }
inline QString colBarcode() { return QStringLiteral("بارکد"); }
// The numbered prices start at two; colSalePrice carries the plain sale price title.
inline QString colP2() { return QStringLiteral("قيمت دوم"); }
inline QString colP3() { return QStringLiteral("قيمت سوم"); }
inline QString colP4() { return QStringLiteral("قيمت چهارم"); }
inline QString colUserCode() { return QStringLiteral("کد کاربر"); }
inline QString colTypeCode() { return QStringLiteral("کد نوع ماليات"); }

// ---- tax report switch
inline QString switchCaption() { return QStringLiteral("فعالسازي گزارش TTMS"); }
// Same words as switchCaption with TTMS moved to the front. Where direction follows the first
// strong letter, this one is laid out left to right, so the two are not interchangeable.
inline QString switchAction() { return QStringLiteral("TTMS فعالسازي گزارش"); }
inline QString reportOff() { return QStringLiteral("گزارش TTMS غير فعال باشد"); }
inline QString reportOn() { return QStringLiteral("گزارش TTMS فعال باشد"); }
inline QString switchSave() { return QStringLiteral("ذخيره اطلاعات و بستن پنجره"); }
inline QString switchCancel() { return QStringLiteral("لغو تغييرات و بستن پنجره"); }
// Shown only when enabling, for an amount that is no number or not above 0; the bound of 1000
// behind limitWrong does not apply here.
inline QString amountWrong() { return QStringLiteral("مبلغ وارد شده صحیح نمی باشد"); }
// Can appear on opening the switch window and again on saving, because saveTaxReportSwitch repeats
// the check of mayOpenTaxReportSwitch.
inline QString vatFirst() { return QStringLiteral("لطفا ابتدا مالیات ارزش افزوده را فعال نمایید"); }

// ---- menu
inline QString goodsAction() { return QStringLiteral("تخصيص ماليات به کالا ها"); }
inline QString oldTaxMenu() { return QStringLiteral("گزارشات دارايي - قدیمی"); }

}  // namespace vattext
