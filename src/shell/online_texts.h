/*
 * Supplies the wording of the online windows as functions without arguments that return fixed
 * text, so the header keeps no state and needs no order of calls. Many texts are only a beginning:
 * one that ends in a colon and space, or in a line break, expects the caller to append the detail.
 * Persian and Arabic forms of Yeh are mixed between texts, so two that look alike may differ as
 * strings; compare against the function's result, not against a retyped copy.
 */
#pragma once
// Persian texts of the online services: the update check, download and
// install, the feedback, the news and the sales upload. Kept in one place and
// never retyped.

#include <QString>
#include <QStringList>

namespace onlinetext {

// ---- connectivity
inline QString noInternet() { return QStringLiteral("اتصال به اینترنت وجود ندارد"); }

// ---- update check
inline QString updateCaption() { return QStringLiteral("به روز رسانی"); }
// A statement and a question in one message, split by the line break, so it belongs in a box with
// yes and no answers.
inline QString newerVersionAsk() {
  return QStringLiteral("ویرایش جدیدتری  از نرم افزار برروی اینترنت وجود دارد \r\nآیا تمایل به دریافت ویرایش جدید دارید؟");
}
inline QString latestInUse() {
  return QStringLiteral("شما از آخرین نسخه نرم افزار استفاده می نمایید\r\nنسخه جدیدتری برروی اینترنت وجود ندارد ");
}
inline QString updateError() { return QStringLiteral("خطا در به روز رسانی\r\n"); }
// The server's reply goes after the colon, so the user sees what came instead of a number.
inline QString notAVersion() { return QStringLiteral("پاسخ سرور شماره ویرایش نیست: "); }

// ---- download window
inline QString downloadCaption() { return QStringLiteral("دانلود آپديت"); }
inline QString downloading() { return QStringLiteral("در حال دانلود آپديت، لطفا صبر نماييد ..."); }
// Complete as it stands, whereas progressPrefix needs the number and the percent sign added. The
// two spell their words with different Yeh letters, so this text does not start with that prefix.
inline QString progressZero() { return QStringLiteral("ميزان پيشرفت: 0%"); }
inline QString progressPrefix() { return QStringLiteral("میزان پیشرفت: "); }
inline QString downloadDone() { return QStringLiteral("- دانلود ويرايش جديد با موفقيت پايان يافت."); }
// Tells the user to leave the program and start it again; the backup line after it speaks of what
// to do before that exit, so the two belong together.
inline QString restartToInstall() {
  return QStringLiteral("- براي نصب آپديت جديد از نرم افزار حسابداري خارج شويد و مجددا آنرا اجرا نماييد.");
}
inline QString backupBeforeInstall() {
  return QStringLiteral("- پيش از خروج، اطلاعات خود را ذخيره نموده و از آن پشتيبان تهيه نماييد.");
}
// Promises that the download is tried again by itself, so show it only where a retry really
// follows.
inline QString downloadFailed() {
  return QStringLiteral("- خطايي در دانلود پيش آمد، عمليات دانلود به طور خودکار مجددا انجام خواهد شد.");
}
// Ends with a line break, which puts the error's own text on the next line.
inline QString errorMessagePrefix() { return QStringLiteral("- پیام خطا:\r\n"); }
inline QString incompleteDownload() { return QStringLiteral("فایل کامل دانلود نشده است"); }
inline QString unzipError() { return QStringLiteral("خطا در بازگشایی فایل فشرده\r\n"); }
inline QString folderError() { return QStringLiteral("خطا در ایجاد پوشه\r\n"); }
inline QString fileDeleteError() { return QStringLiteral("خطا در حذف فایل\r\n"); }
// The archive's signature (the program's own check).
inline QString badSignature() { return QStringLiteral("امضای دیجیتال فایل آپدیت معتبر نیست"); }
// Takes the refused file name after the colon; badEntryName does the same for a path inside the
// archive.
inline QString badArchiveName() { return QStringLiteral("نام فایل آپدیت معتبر نیست: "); }
inline QString badEntryName() { return QStringLiteral("مسیر نامعتبر در فایل فشرده: "); }

// ---- install window
inline QString installCaption() { return QStringLiteral("نصب آپديت"); }
// Ends with a comma: installLine2 finishes the sentence with the question, and the two choices
// below answer it with yes and no.
inline QString installLine1() { return QStringLiteral("آپديت جديدي از نرم افزار دانلود شده و آماده نصب ميباشد،"); }
inline QString installLine2() { return QStringLiteral("آيا مي خواهيد هم اکنون نرم افزار خود را به روز نماييد؟"); }
inline QString installNow() { return QStringLiteral("بله، هم اکنون آپديت نصب شود"); }
inline QString installLater() { return QStringLiteral("خير، بعدا آپديت نصب شود"); }
// The version number follows on the same line.
inline QString newVersionLine() { return QStringLiteral("ویرایش جدید: "); }
inline QString dashesLine() { return QStringLiteral("---------------------------"); }
inline QString latestChanges() { return QStringLiteral("آخرین تغییرات ایجاد شده:"); }
// Goes in front of a single note, under the heading of latestChanges.
inline QString notePrefix() { return QStringLiteral("* "); }

// ---- the updater
inline QString updaterCaption() { return QStringLiteral("نصب آپديت"); }
inline QString updaterNotInstalled() { return QStringLiteral("آپدیت نصب نشد.\r\n"); }
// Breaks the line on both sides, so it can follow a reason that has no line end of its own. After
// updaterNotInstalled and a reason, it gives four lines: not installed, the reason, this lead and
// the folder.
inline QString updateLiesIn() { return QStringLiteral("\r\nفایلهای آپدیت در این پوشه قرار دارند:\r\n"); }
inline QString nothingToInstall() { return QStringLiteral("آپدیتی برای نصب وجود ندارد"); }
inline QString fileChanged() { return QStringLiteral("فایل آپدیت پس از دانلود تغییر کرده است: "); }
// Two adjacent literals form one sentence; the space that closes the first keeps the words apart.
// It sends the user to the system's package manager, because the program's folder cannot be
// written.
inline QString systemWideInstall() {
  return QStringLiteral("نرم افزار برای همه کاربران سیستم نصب شده و پوشه آن قابل نوشتن نیست؛ "
                        "آن را با مدیر بسته های سیستم به روز نمایید.");
}
inline QString copyFailed() { return QStringLiteral("خطا در کپی فایل: "); }
// Ends with the word for version and a space, ready for the number.
inline QString updateInstalled() { return QStringLiteral("آپدیت با موفقیت نصب شد: ویرایش "); }

// ---- feedback
inline QString commentCaption() { return QStringLiteral("ثبت نظر"); }
inline QString commentRequest() {
  return QStringLiteral("(لطفا نظر خود را براي ما ارسال نماييد تا بتوانيم خدمات بهتري را به شما و ساير کاربران ارائه دهيم)");
}
// The entry for no choice yet, set between dashes to stand apart from the ratings, which run from
// very poor (1) to excellent (5).
inline QString starsNone() { return QStringLiteral("- انتخاب امتياز -"); }
inline QString stars1() { return QStringLiteral("خيلي ضعيف"); }
inline QString stars2() { return QStringLiteral("ضعيف"); }
inline QString stars3() { return QStringLiteral("متوسط"); }
inline QString stars4() { return QStringLiteral("خوب"); }
inline QString stars5() { return QStringLiteral("عالي"); }
inline QString nameLabel() { return QStringLiteral("نام کاربر"); }
inline QString jobLabel() { return QStringLiteral("شغل"); }
inline QString commentLabel() { return QStringLiteral("نظر"); }
inline QString mobileLabel() { return QStringLiteral("موبايل"); }
inline QString emailLabel() { return QStringLiteral("ايميل"); }
inline QString optionalLabel() { return QStringLiteral("(اختياري ...)"); }
inline QString sendComment() { return QStringLiteral("ارسال نظر"); }
inline QString otherComments() { return QStringLiteral("مشاهده ساير نظرات"); }
inline QString pleaseWait() { return QStringLiteral("لطفا منتظر بماييد..."); }
inline QString emailInfo() {
  return QStringLiteral("در صورتی که پاسخی برای نظر شما در سایت ثبت شود، پاسخ مذکور برای شما ایمیل نیز خواهد شد");
}
inline QString chooseRating() { return QStringLiteral("لطفا امتیاز را تعیین نمایید"); }
inline QString enterName() { return QStringLiteral("لطفا نام کاربری را وارد نمایید."); }
inline QString enterJob() { return QStringLiteral("لطفا شغل خود را ثبت نمایید."); }
inline QString enterComment() { return QStringLiteral("لطفا نظر خود را ثبت نمایید."); }
// Asks for a fuller comment, while enterComment is for one left out.
inline QString commentTooShort() { return QStringLiteral("لطفا نظر خود را کاملتر نمایید."); }
inline QString enterMobile() { return QStringLiteral("لطفا شماره موبایل را وارد نمایید."); }
// For a number that is present but malformed; enterMobile covers a missing one. E-mail has only
// the malformed case.
inline QString badMobile() { return QStringLiteral("شماره موبایل صحیح نمی باشد."); }
inline QString badEmail() { return QStringLiteral("ایمیل وارد شده صحیح نمی باشد."); }
// Complete in itself, unlike commentSendError, whose closing line break leaves room for the
// error's detail.
inline QString commentRefused() { return QStringLiteral("خطا در ثبت نظر\r\nمتاسفانه نظر ثبت نشد"); }
// Says that the comment appears only after it has been checked, so the sender does not look for it
// at once.
inline QString commentThanks() {
  return QStringLiteral("تشکر از ارسال نظر\r\nنظر شما با موفقیت ارسال شد و پس از بازبینی منتشر خواهد شد");
}
inline QString commentSendError() {
  return QStringLiteral("خطایی در ثبت نظر پیش آمد\r\nامکان دارد سرعت اینترنت در حد مطلوب نباشد\r\n");
}

// ---- news
inline QString newsCaption() { return QStringLiteral("اخبار و پیشنهادها"); }

// ---- sales upload
inline QString uploadCaption() { return QStringLiteral("اطلاعات حساب و کتاب"); }
inline QString uploadButton() { return QStringLiteral("ایجاد گزارش و ارسال اطلاعات"); }
inline QString shopData() { return QStringLiteral("اطلاعات حسابداری فروشگاهی"); }
inline QString insuranceData() { return QStringLiteral("اطلاعات حسابداری بیمه"); }
inline QString ledgerMenuTitle() { return QStringLiteral("--- حساب و کتاب ---"); }
inline QString showUploadWindow() { return QStringLiteral("نمایش فرم ارسال اطلاعات"); }
// Names the two kinds, shop and insurance, that shopData and insuranceData label.
inline QString chooseDataKind() {
  return QStringLiteral("نوع اطلاعات (فروشگاهی یا بیمه) برای ارسال اطلاعات حساب و کتاب را تعیین نمایید");
}
// This and the next two texts name successive stages: making the report, turning it into JSON,
// sending it.
inline QString makingReport() { return QStringLiteral("در حال ایجاد گزارش..."); }
inline QString makingJson() { return QStringLiteral("در حال تبدیل به آرایه جیسون..."); }
inline QString sendingToServer() { return QStringLiteral("در حال ارسال به سرور..."); }
inline QString sendError() { return QStringLiteral("خطا در ارسال"); }
inline QString sendFinished() { return QStringLiteral("اتمام ارسال"); }
inline QString errorColon() { return QStringLiteral("خطا: "); }
// Differs from errorColon only in the line break, for a detail that should start on its own line.
inline QString errorColonLine() { return QStringLiteral("خطا: \r\n"); }
// The goods item without a percentage is named after the colon.
inline QString missingPercent() { return QStringLiteral("درصد برای کالای ذیل تعریف نشده است: "); }
// Sixteen headings, read row by row from the invoice code to the commission amount. The position
// is the column number, so moving or inserting one means changing whatever fills the columns by
// index.
inline QStringList uploadColumns() {
  return {QStringLiteral("کد فاکتور"),     QStringLiteral("شماره فاکتور"), QStringLiteral("تاریخ"),
          QStringLiteral("نوع"),           QStringLiteral("شخص"),         QStringLiteral("توضیحات"),
          QStringLiteral("کد کالا"),       QStringLiteral("کالا"),        QStringLiteral("تعداد"),
          QStringLiteral("قیمت"),          QStringLiteral("تخفیف ردیف"),  QStringLiteral("تخفیف فاکتور"),
          QStringLiteral("بازاریاب"),      QStringLiteral("دستمزد ردیف"), QStringLiteral("درصد"),
          QStringLiteral("مبلغ کمیسیون")};
}
inline QString softwareGroup() { return QStringLiteral("نرم افزار"); }

}  // namespace onlinetext
