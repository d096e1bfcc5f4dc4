/*
 * Supplies the wording of the setup wizard as small functions that each return a fixed Persian
 * text, or a list of them, and hold no state. The functions are inline so that several source
 * files can include the header without clashing at link time. Where a photography studio needs
 * other words, a second function with the prefix photo stands beside the general one, and the
 * caller picks between them.
 */
#pragma once
// Texts of the setup wizard, as the program shows them.

#include <QString>
#include <QStringList>

namespace wiztext {

inline QString caption() { return QStringLiteral("تنظيمات سريع و آسان"); }
inline QString photoCaption() { return QStringLiteral("تنظيم سريع و آسان (عکاسي)"); }
// Spelled with the Persian Yeh, while caption() above uses the Arabic one. The two look alike but
// compare as different strings, so a lookup by text needs the exact function.
inline QString tabCaption() { return QStringLiteral("تنظیم سریع و آسان"); }
inline QString welcomeTitle() { return QStringLiteral("تنظيم سريع و آسان نرم افزار"); }
inline QString welcomeText() {
  return QStringLiteral(
      "کاربر گرامي، به حسابداري دفتر خوش آمديد!\n\n"
      "در چند مرحله، چند سوال ساده از شما پرسيده مي شود تا نرم افزار مطابق نياز شما تنظيم گردد.\n"
      "در اين قسمت فقط تنظيمات اصلي انجام مي شود؛ تنظيمات بيشتر و جزيي تر از طريق منوی «تنظيمات» قابل انجام مي باشد.");
}
inline QString startButton() { return QStringLiteral("شروع"); }
inline QString laterButton() { return QStringLiteral("تنظيمات را بعدا انجام مي دهم"); }
// The label promises that going on saves the page, and backButton() that going back discards it; a
// change to either behaviour needs new wording here.
inline QString nextButton() { return QStringLiteral("ذخيره و بعدي"); }
inline QString backButton() { return QStringLiteral("لغو و قبلي"); }
inline QString finishButton() { return QStringLiteral("ذخيره و پايان"); }

inline QString jobTypeLabel() { return QStringLiteral("نوع شغل"); }
// Positions run from 0, small trades, to 4, other trades. Code that keeps an index rather than the
// text depends on this order.
inline QStringList jobTypes() {
  return {QStringLiteral("مشاغل کوچک"), QStringLiteral("سوپري"), QStringLiteral("خرده فروشي"),
          QStringLiteral("عمده فروشي"), QStringLiteral("ساير مشاغل")};
}
inline QString shopNameLabel() { return QStringLiteral("نام فروشگاه/عنوان گزارشات"); }
inline QString photoShopNameLabel() { return QStringLiteral("نام آتليه/عنوان گزارشات"); }
inline QString noJobType() { return QStringLiteral("نوع شغل را انتخاب نمایید"); }

inline QString inventoryTab() { return QStringLiteral("تنظيمات انبار"); }
inline QString photoInventoryTab() { return QStringLiteral("تنظيمات انبار (اجناس و خدمات)"); }
inline QString barcodeCheck() { return QStringLiteral("براي اجناس انبار از بارکد يا شماره فني استفاده مي نمايم"); }
inline QString multipleInventoryCheck() {
  return QStringLiteral("از چند انبار استفاده مي نمايم (انبار مرکزي، انبار شهرک صنعتي و ...)");
}
inline QString multiPriceCheck() {
  return QStringLiteral("از تيپ قيمت استفاده مي نمايم (چند قيمت فروش پيش فرض براي کالاها)");
}
// The text speaks of a minimum stock level, with a warning once the quantity falls to it.
inline QString saghfCheck() {
  return QStringLiteral("از حداقل موجودي استفاده مي نمايم (هشدار هنگام رسيدن به تعداد حداقل)");
}
inline QString userCodeCheck() { return QStringLiteral("استفاده از کد دستي براي کالاهاي انبار"); }

inline QString vatTab() { return QStringLiteral("ارزش افزوده و سامانه مودیان"); }
inline QString vatCheck() { return QStringLiteral("ارزش افزوده و امکانات سامانه مودیان فعال باشند"); }
inline QString vatNotice() {
  return QStringLiteral(
      "*** توجه: رفع مسئولیت از توسعه دهنده ***\n"
      "لطفا دقت نمایید که صحت اطلاعات وارد شده و همچنین بررسی \n"
      "صحت گزارشات مورد نظر جهت ارائه و ارسال به اشخاص ثالث و \n"
      "سامانه مودیان به عهده کاربر می باشد.");
}

inline QString invoiceTab() { return QStringLiteral("تنظيمات فاکتور"); }
inline QString printBalanceCheck() { return QStringLiteral("چاپ شدن «مانده حساب شخص» در زير فاکتور ايشان"); }
inline QString installmentsCheck() { return QStringLiteral("استفاده از خريد و فروش قسطي"); }

inline QString printTab() { return QStringLiteral("تنظيمات چا پ فاکتور"); }
// The photo variants say receipt where the general texts say invoice.
inline QString photoPrintTab() { return QStringLiteral("تنظيمات چا پ قبض"); }
inline QString headerLabel() { return QStringLiteral("سربرگ فاکتور را وارد نماييد"); }
inline QString footerLabel() { return QStringLiteral("ته برگ فاکتور را وارد نماييد"); }
inline QString photoHeaderLabel() { return QStringLiteral("سربرگ قبض را وارد نماييد"); }
inline QString photoFooterLabel() { return QStringLiteral("ته برگ قبض را وارد نماييد"); }
inline QString printHint() {
  return QStringLiteral("اندازه کاغذ و ساير تنظيمات چاپ از طريق منوی «تنظيمات» قابل انجام مي باشد.");
}

// Directs the user to the menu item whose label is menuCaption(), so renaming the item means
// changing this text too. The line breaks here are \r\n, unlike the plain \n of welcomeText() and
// vatNotice().
inline QString cancelledInfo() {
  return QStringLiteral(
      "از طریق منوی «تنظیمات» می توانید تنظیمات را اعمال نمایید.\r\nدر ضمن، این پنجره از طریق منوی «آموزش» سپس "
      "\r\n«تنظیم آسان نرم افزار» قابل دسترس می باشد.");
}
inline QString menuCaption() { return QStringLiteral("تنظيم آسان نرم افزار"); }

}  // namespace wiztext
