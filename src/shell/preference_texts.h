/*
 * Supplies the wording of the preferences window as small inline functions that take nothing and
 * keep no state. Each call builds its QString from a QStringLiteral, whose characters are laid out
 * at compile time, so there is no start-up order to respect and the header may be included from
 * several sources. The literals are Persian, so the source has to stay readable as UTF-8. A text
 * is only a label or a message: the stored keys and numbers live in the field table of
 * preferences.cpp. Where a choice is stored as an index, its place in the list carries the
 * meaning; where it is stored as text, the wording does.
 */
#pragma once
// Texts of the preferences window, as the program shows them.

#include <QString>

namespace preftext {

inline QString caption() { return QStringLiteral("تنظيمات برنامه"); }
inline QString photoCaption() { return QStringLiteral("تنظيمات (عکاسي)"); }
// Looks like the first word of caption() but is spelled with the Persian yeh instead of the Arabic
// one, so the two compare unequal. Compare or search these texts only through the functions, not
// by retyping them. The messages raised in preferences.cpp use this one as their title.
inline QString messageCaption() { return QStringLiteral("تنظیمات"); }
// savePrintTabs shows this after its writes, and because saveAll runs that save last, it also
// closes a save of everything.
inline QString saved() { return QStringLiteral("اطلاعات با موفقیت ذخیره شد"); }
// Shown by saveProgramTab when a picture is chosen as background but its path is blank; that save
// then stops before it has written anything.
inline QString noBackgroundPicture() { return QStringLiteral("هیچ عكسی برای زمینه تعیین نشده"); }
inline QString closeQuestion() { return QStringLiteral("آیا تغییرات به صورت دائمی ذخیره شوند؟"); }
// The carriage returns are part of the message: one divides its two sentences and one ends it.
inline QString pictureError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rمجددا سعی كنید\r"); }
inline QString logoChanged() { return QStringLiteral("آرم فاکتور با موفقیت تغییر یافت"); }
inline QString logoCopyFailed() { return QStringLiteral("خطا در کپی کردن آرم فاکتور"); }
inline QString logoDeleted() { return QStringLiteral("آرم فاکتور با موفقیت حذف شد"); }
inline QString noLogo() { return QStringLiteral("آرم فاکتور تعیین نشده است"); }
inline QString noPrinter() { return QStringLiteral("هیچ چاپگری نصب نشده"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noComputerName() { return QStringLiteral("نام کامپیوتر تعیین نشد"); }

// Tabs.
inline QString programTab() { return QStringLiteral("تنظيمات برنامه"); }
inline QString printTab() { return QStringLiteral("تنظيمات چاپ"); }
inline QString otherPrintTab() { return QStringLiteral("ساير تنظيمات چاپ"); }
inline QString usersTab() { return QStringLiteral("تنظيمات كاربران"); }
inline QString otherTab() { return QStringLiteral("ساير تنظيمات"); }
// The Photo group is still written by saveAll and still has its rows in the field table, so
// removing this text would not remove those settings.
inline QString photoTab() { return QStringLiteral("تنظيمات عکاسي"); }

// Buttons.
inline QString saveProgramButton() { return QStringLiteral("&ذخيره تنظيمات برنامه"); }
// In a Qt button caption the ampersand is not drawn; it makes the letter after it the keyboard
// shortcut. Such a text is meant for a widget that understands this, because a plain message would
// show the sign itself.
inline QString savePrintButton() { return QStringLiteral("&ذخيره تنظيمات چاپ"); }
inline QString saveButton() { return QStringLiteral("ذخيره"); }
inline QString saveAllButton() { return QStringLiteral("&ذخيره تنظيمات"); }
// The ampersand may stand inside a word, which moves the shortcut to a later letter without
// changing how the word reads.
inline QString closeButton() { return QStringLiteral("باز&گشت"); }
// Quotes the caption of saveAllButton() without its ampersand, so rewording that button means
// rewording this sentence too.
inline QString saveAllReminder() {
  return QStringLiteral("پس از انجام تغييرات، براي ذخيره دائمي آنها دکمه «ذخيره تنظيمات» را بزنيد");
}
inline QString listFontButton() { return QStringLiteral("تعيين خ&ط ليست ها"); }
inline QString formsFontButton() { return QStringLiteral("تعيين خ&ط اجزاي برنامه"); }
inline QString invoiceFontButton() { return QStringLiteral("نوع قلم فاکتور"); }
inline QString headerFontButton() { return QStringLiteral("نوع قلم سربرگ"); }
inline QString footerFontButton() { return QStringLiteral("نوع قلم ته برگ"); }
inline QString balanceFontButton() { return QStringLiteral("نوع قلم «مانده از قبل شخص» در ته برگ فاکتور"); }
inline QString chooseLogoButton() { return QStringLiteral("انتخاب آرم فاکتور"); }
// In a Qt file dialog the part in parentheses is the pattern and the part before it is the visible
// name. The words can be translated, but the parentheses and the pattern must stay as they are.
inline QString logoFilter() { return QStringLiteral("عكس (*.bmp)"); }
inline QString deleteLogoButton() { return QStringLiteral("حذف آرم فاکتور"); }
inline QString clientConnectionButton() { return QStringLiteral("مشخصات اتصال براي کامپيوتر هاي کلاينت"); }
inline QString choosePictureButton() { return QStringLiteral("تعيين عكس"); }

// Program tab.
inline QString decimals() { return QStringLiteral("استفاده از اعشار"); }
// An unfinished sentence: it ends in "in", a number of days follows, and daysBack() completes it,
// as in "in 30 past days". Translate the pieces together, or the order of words around the number
// breaks.
inline QString checkInvoiceNumbers() { return QStringLiteral("كنترل تكراري بودن شماره فاكتور در"); }
inline QString daysBack() { return QStringLiteral("روز گذشته"); }
// Ends in "in" as well, so it needs a number and daysBack() after it in the same way.
inline QString showPersonDocuments() { return QStringLiteral("نمايش اسناد دريافتي و پرداختي شخص هنگام صدور فاكتور در"); }
inline QString sellUnnamed() { return QStringLiteral("ا&مكان ايجاد فاكتور فروش و مرجوعي به بدون اسم"); }
inline QString buyTolerance() { return QStringLiteral("اختلاف مجاز قيمت در خريد"); }
inline QString sellTolerance() { return QStringLiteral("اختلاف مجاز قيمت در فروش"); }
inline QString checkDue() { return QStringLiteral("چك كردن &سررسيدها"); }
inline QString autosave() { return QStringLiteral("ذخيره كردن اطلاعات  هنگام خ&روج"); }
// In preferences.cpp an empty password field beside a ticked box means "keep the stored password".
// A text that told the user an empty field clears it would be wrong; unticking the box does that.
inline QString backupPassword() { return QStringLiteral("كلمه عبور براي ذخيره و بازيابي اطلاعات"); }
inline QString cashAlarm() { return QStringLiteral("هشدار موجودي صندوق"); }
inline QString bankAlarm() { return QStringLiteral("هشدار موجودي بانك ها"); }
inline QString zeroWord() { return QStringLiteral("صفر"); }
inline QString firstUnitOnly() { return QStringLiteral("وارد کردن مبلغ کالا ها در فاکتور فقط براساس واحد اول"); }
inline QString noBackground() { return QStringLiteral("بدون عكس زمينه"); }
// The opposite choice to noBackground(). It needs a picture path as well, since saveProgramTab
// refuses to save this choice without one.
inline QString pictureBackground() { return QStringLiteral("انتخاب عكس براي &زمينه برنامه"); }
inline QString pictureFilter() {
  // Several patterns share one entry, separated by spaces inside the single pair of parentheses. A
  // new picture type goes in there as another pattern.
  return QStringLiteral("عكس (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png)");
}
inline QString serverAddress() { return QStringLiteral("آدرس سرور"); }
inline QString computerName() { return QStringLiteral("نام کامپيوتر"); }
inline QString invoiceOptions() { return QStringLiteral("تنظيمات فاكتور"); }
inline QString backgroundBox() { return QStringLiteral("عكس زمينه برنامه"); }
inline QString fontsBox() { return QStringLiteral("خط برنامه"); }
inline QString alarmsBox() { return QStringLiteral("هشدارها"); }

// Print tab.
inline QString paperButton() { return QStringLiteral("ا&ندازه كاغذ"); }
inline QString rightMargin() { return QStringLiteral("حاشيه راست"); }
inline QString leftMargin() { return QStringLiteral("حاشيه چپ"); }
inline QString topMargin() { return QStringLiteral("حاشيه بالا"); }
inline QString bottomMargin() { return QStringLiteral("حاشيه پايين"); }
inline QString copies() { return QStringLiteral("تعداد نسخه"); }
inline QString fixedCopies() { return QStringLiteral("&ثابت"); }
// The variable choice has no record of its own: it is stored as -1 in the record that otherwise
// holds the fixed number of copies.
inline QString variableCopies() { return QStringLiteral("&متغيير"); }
inline QString sampleText() { return QStringLiteral("نمونه متن فاکتور"); }
inline QString logoLeft() { return QStringLiteral("فاصله آرم از چپ"); }
inline QString logoTop() { return QStringLiteral("فاصله آرم از بالا"); }
inline QString choosePaperEachPrint() { return QStringLiteral("انتخاب كاغذ در هر چاپ"); }
inline QString printPersonCode() { return QStringLiteral("چاپ كد شخص"); }
inline QString printTime() { return QStringLiteral("چاپ ساعت همراه با تاريخ"); }
inline QString printEconomicCode() { return QStringLiteral("چاپ كد اقتصادي"); }
// Tells the user that the first line of the header is the invoice title. firstLineLarger() speaks
// of that same line, so the two have to agree about which line is special.
inline QString header() { return QStringLiteral("سربرگ فاکتور (سطر اول عنوان فاکتور است)"); }
inline QString footer() { return QStringLiteral("ته برگ فاکتور"); }
inline QString preview() { return QStringLiteral("پيش نمايش، انتخاب چاپگر و خروجي اکسل"); }
inline QString headerFrame() { return QStringLiteral("کادر دور سربرگ"); }
inline QString colouredTitles() { return QStringLiteral("رنگي بودن عنوان ستون ها"); }
inline QString rollPaper() { return QStringLiteral("کاغذ پيوسته يا رول"); }
inline QString firstLineLarger() { return QStringLiteral("بزرگتر بودن سطر اول سربرگ"); }
inline QString footerAlign() { return QStringLiteral("تراز ته برگ"); }
// The alignment control cmbalign is stored as an index, so the three names may be reworded freely,
// while a change in the order of the list would change what saved numbers mean.
inline QString alignRight() { return QStringLiteral("راست چین"); }
inline QString alignLeft() { return QStringLiteral("چپ چین"); }
inline QString alignCentre() { return QStringLiteral("وسط چین"); }
// cmbPaymentStyle is likewise stored by index, so the styles listed under this title must keep
// their places.
inline QString paymentStyle() { return QStringLiteral("نحوه چاپ مبلغ"); }
inline QString paymentSimple() { return QStringLiteral("به صورت ساده"); }
inline QString paymentPayable() { return QStringLiteral("چاپ مبلغ قابل پرداخت"); }
inline QString totalItems() { return QStringLiteral("چاپ جمع تعداد اقلام فاکتور"); }
inline QString printPayment() { return QStringLiteral("چاپ نحوه تسويه فاکتور"); }
inline QString secondLayout() { return QStringLiteral("چاپ طبق فرمت 2 (با جزييات)"); }
inline QString articleCode() { return QStringLiteral("کد کالا در چاپ"); }
// The choices in the order of the stored index, as the invoice print reads it.
inline QString articleCodeSystem() { return QStringLiteral("کد سيستم"); }
// Index 1, between the system code at 0 and the user code at 2. A new choice belongs at the end:
// put before this one, it would make a stored 1 select something else.
inline QString articleCodeBarcode() { return QStringLiteral("بارکد"); }
inline QString articleCodeUser() { return QStringLiteral("کد کاربر"); }

// Other print tab.
inline QString economicCode() { return QStringLiteral("كد اقتصادي"); }
inline QString namePrefix() { return QStringLiteral("عنوان قبل از نام شخص"); }
inline QString reportTitle() { return QStringLiteral("عنوان گزارشات / نام فروشگاه"); }
inline QString currency() { return QStringLiteral("واحد پول"); }
// cmbcurr is stored as text and not as an index, so a currency word picked there becomes the saved
// value. Respelling a word leaves records saved earlier with the old spelling.
inline QString rial() { return QStringLiteral("ريال"); }
inline QString toman() { return QStringLiteral("تومان"); }
inline QString printInWords() { return QStringLiteral("چاپ مبلغ فاکتور به حروف"); }
inline QString vatSeparately() { return QStringLiteral("چاپ ارزش افزوده به صورت جداگانه"); }
inline QString ownerInfo() { return QStringLiteral("چاپ مشخصات فروشنده"); }
inline QString ownerButton() { return QStringLiteral("مشخصات بنگاه"); }
inline QString fullCustomerInfo() { return QStringLiteral("چاپ مشخصات کامل خريدار"); }
inline QString printMarketer() { return QStringLiteral("چاپ نام بازارياب"); }

// Other settings tab.
inline QString autoRefresh() { return QStringLiteral("به روز شدن خودکار ليست ها"); }
inline QString sellMore() { return QStringLiteral("سوال هنگام فروش بيشتر از موجودي"); }
inline QString upperLimit() { return QStringLiteral("کنترل سقف اعتبار اشخاص"); }
inline QString noCreditNoInvoice() { return QStringLiteral("عدم صدور فاکتور در صورت اتمام اعتبار"); }
inline QString secondMonitor() { return QStringLiteral("نمايش فاکتور در نمايشگر دوم"); }
inline QString distributionDiscount() { return QStringLiteral("تقسيم تخفيف فاکتور بر ردیف ها"); }
inline QString newYearHint() { return QStringLiteral("نمايش هشدار ايجاد سال مالي جديد"); }
inline QString autoDownload() { return QStringLiteral("دانلود و نصب خودکار به روز رساني ها"); }
inline QString onlyGrids() { return QStringLiteral("فقط بارگذاري جدول ها در ليست ها"); }

// Photo receipts tab (never shown).
inline QString photoWidth() { return QStringLiteral("عرض کاغذ"); }

}  // namespace preftext
