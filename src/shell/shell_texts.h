/*
 * Supplies the wording for start-up, login, the menus and the users tab from inline functions
 * without state. Most return a complete text; others are pieces that the caller joins with a user
 * name, a date or an error, and their last character shows what may follow. An "&" in a button
 * text marks its shortcut letter, and "%1" marks where a number goes. The using lines let callers
 * reach session and menu texts under this one namespace.
 */
#pragma once
// Persian texts of the start-up, the main window, the login and the users
// tab, as the program shows them. Kept in one place and never retyped.

#include <QString>

#include "books/menu_texts.h"
#include "books/session_texts.h"

namespace shelltext {

// The session's texts, which the shell shows too.
using sessiontext::administrator;
using sessiontext::changeDeleteRefused;
using sessiontext::onlyAdminAction;
using sessiontext::onlyAdminDate;
using sessiontext::programCaption;
using sessiontext::userNameWrong;

// The start waiting while another computer holds the books.
inline QString heldBooksWait() {
  return QStringLiteral("کامپیوتر دیگری در شبکه در حال ثبت اطلاعات است.\r\n"
                        "برنامه به محض آزاد شدن اطلاعات، خود به خود ادامه می یابد؛ لطفا منتظر بمانید.");
}
// The number replaces %1 in Latin digits: 15 gives "15 ثانیه".
inline QString heldBooksWaited(int seconds) { return QStringLiteral("%1 ثانیه").arg(seconds); }
// The start has waited its bound and the books are still held: what to do,
// and whether to wait one bound more ("خیر" ends the program).
inline QString heldBooksStill(int seconds) {
  // The text holds a single %1, filled by the one arg call at the end. With 60 the first sentence
  // speaks of 60 seconds. A further number in the text needs its own marker and its own arg call.
  return QStringLiteral("کامپیوتر دیگری در شبکه پس از %1 ثانیه هنوز اطلاعات را در اختیار دارد و این برنامه تا آزاد "
                        "شدن آن نمی تواند اطلاعاتی ثبت کند.\r\n"
                        "اگر کار آن کامپیوتر (مانند پشتیبان گیری یا بایگانی) به زودی تمام می شود منتظر بمانید؛ اگر "
                        "برنامه روی آن کامپیوتر بی جواب مانده است، آن را ببندید.\r\n"
                        "آیا این برنامه باز هم منتظر بماند؟ با «خیر» برنامه بسته می شود.")
      .arg(seconds);
}
inline QString incompleteUpdate() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\nعملیات بروزرسانی را کامل انجام نداده اید"); }
// Ends in a carriage return, so an appended error text begins on a new line. The text above is
// complete and needs nothing after it.
inline QString updaterFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
inline QString usersRedefine() { return QStringLiteral("* کاربران بایستی مجددا  تعریف نمایید"); }
inline QString otherReports() { return QStringLiteral("سایر گزارشات\r\nو نمودار"); }
inline QString errorWord() { return QStringLiteral("خطا"); }
// The code at the end is part of the shown text; it tells this message apart from the others that
// begin with nearly the same words.
inline QString startupCheckError() { return QStringLiteral("خطایی درروند برنامه پیش آمد err 6000uf"); }
inline QString connectError() { return QStringLiteral("خطای اتصال به پایگاه داده"); }
// Followed by the path of `DataBase.txt`: missing, or its first line empty.
inline QString noConnectionString() { return QStringLiteral("رشته اتصال پایگاه داده در فایل زیر نیامده است:"); }
// The question comes first and ends in a line break, so details such as a path can be appended
// below it.
inline QString askConnectionRight() { return QStringLiteral("آیا مسیر اتصال صحیح می باشد؟\r\n"); }
inline QString connectCaption() { return QStringLiteral("اتصال به پایگاه داده"); }
inline QString connectPrompt() { return QStringLiteral("رشته اتصال به کامپیوتر سرور را وارد کنید:"); }
// The same word as errorWord with a line break added: this one opens a longer message, the other
// stands by itself.
inline QString errorLine() { return QStringLiteral("خطا\r\n"); }
inline QString oldSettingsCopied() { return QStringLiteral("تنظیمات قدیمی کپی شدند. سربرگ و ته برگ فاکتور را مجددا وارد نمایید."); }
// Ends in a line break, ready for the error's own text, while the success text above it is
// complete.
inline QString oldSettingsCopyError() { return QStringLiteral("خطا در کپی کردن تنظیمات قدیمی، تنظیمات برنامه را مجددا وارد نمایید\r\n"); }
inline QString firstYearError() { return QStringLiteral("خطا در ایجاد سال مالی\r\n"); }
inline QString editionWord() { return QStringLiteral("ویرایش "); }
// Has no blank around the dash, while captionPrefixDate has two on both sides. Code that compares
// or cuts captions must use the matching prefix.
inline QString captionPrefix() { return QStringLiteral("حسابداری دفتر-"); }
inline QString captionPrefixDate() { return QStringLiteral("حسابداری دفتر  -  "); }
inline QString actvirtualdateCaption() { return QStringLiteral("تاريخ جديد"); }
inline QString actRealDateCaption() { return QStringLiteral("تاريخ واقعي"); }
inline QString relatedPrograms() { return QStringLiteral("نرم افزارهاي مرتبط"); }
// The blank at the end parts the words from the user name that follows. The same holds for
// userLogoutPrefix.
inline QString userLoginPrefix() { return QStringLiteral("ورود کاربر "); }
inline QString transactionLeftOpen() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rIn Transaction 11011"); }
inline QString userLogoutPrefix() { return QStringLiteral("خروج کاربر "); }
inline QString dateCaption() { return QStringLiteral("تغییر دادن تاریخ"); }
inline QString datePrompt() { return QStringLiteral("تاریخ جدید را وارد كنید:"); }
// The date stands between this and softwareDateSuffix. This part ends in a blank but the suffix
// does not begin with one, so the caller has to add a blank after the date.
inline QString softwareDatePrefix() { return QStringLiteral("تاریخ نرم افزار "); }
inline QString softwareDateSuffix() { return QStringLiteral("می باشد"); }
// Shown by SmsSender both when a send is refused and when the credit is asked for by a user
// without the right.
inline QString smsRefused() { return QStringLiteral("ارسال پیامک برای کاربر فعلی غیر فعال می باشد"); }
inline QString actchguserCaption() { return QStringLiteral("تغيير كاربر"); }
// The letter after "&" is the shortcut key with Alt. The login texts use ك, ص, ش, خ and س, one
// letter apiece, so no two of them share a key; keep it so when rewording.
inline QString passwordLabel() { return QStringLiteral("&كلمه عبور"); }
inline QString loginCancel() { return QStringLiteral("ان&صراف"); }
inline QString loginEnter() { return QStringLiteral("وارد &شدن به برنامه"); }
// The carriage return splits the message into what is wrong and what to do next. wrongPassword is
// built the same way.
inline QString selectUser() { return QStringLiteral("كاربر مورد نظر را انتخاب كنید\rمجددا سعی كنید"); }
inline QString loginExit() { return QStringLiteral("&خروج"); }
inline QString lockOn() { return QStringLiteral("روشن"); }
inline QString lockOff() { return QStringLiteral("خاموش"); }
inline QString retryButton() { return QStringLiteral("&سعی مجدد"); }
inline QString wrongPassword() { return QStringLiteral("كلمه عبور وارد شده ، اشتباه است\rمجددا سعی كنید"); }
inline QString closedWindowsText() { return QStringLiteral("تمامی پنجره ها را بسته و مجددا سعی كنید"); }
inline QString fileMenu() { return QStringLiteral("فايل"); }
inline QString exitCaption() { return QStringLiteral("خروج"); }
inline QString settingsMenu() { return QStringLiteral("تنظيمات"); }
inline QString featuresMenu() { return QStringLiteral("تنظيم امکانات"); }
inline QString barcodeFormatMenu() { return QStringLiteral("فرمت بارکد"); }
inline QString vat3OnCaption() { return QStringLiteral("رفع مسئولیت از توسعه دهنده"); }
// Three starred lines parted by carriage return and line feed. The heading repeats the words of
// vat3OnCaption, so a change of wording belongs in both.
inline QString vat3OnText() {
  return QStringLiteral("*** توجه: رفع مسئولیت از توسعه دهنده ***\r\n* ارزش افزورده فعال شد.\r\n* لطفا دقت نمایید که صحت "
                        "اطلاعات وارد شده و همچنین بررسی صحت گزارشات مورد نظر جهت ارائه و ارسال به اشخاص ثالث و سامانه "
                        "مودیان به عهده کاربر می باشد.");
}
// Warns that switching off is not enough by itself: the VAT percentage of the goods has to be set
// to zero too.
inline QString vat3OffText() {
  return QStringLiteral("*** هشدار ***\r\nبرای غیرفعالسازی کامل ارزش افزوده بایستی درصد ارزش افزوده در انبار را برای "
                        "کالاها صفر نمایید.");
}
inline QString actprefCaption() { return QStringLiteral("تنظيمات برنامه،چاپ و کاربران"); }
inline QString settingsCaption() { return QStringLiteral("تنظیمات"); }
inline QString backToRealDate() { return QStringLiteral("بازگشت به تاريخ واقعي (امروز)"); }
inline QString changeDateAgain() { return QStringLiteral("تغيير مجدد تاريخ"); }
inline QString updateMenu() { return QStringLiteral("به روز رساني"); }
inline QString helpMenu() { return QStringLiteral("آموزش"); }
inline QString aboutCaption() { return QStringLiteral("تماس با ما/درباره"); }
// The same string as acttext::aboutTitle, so the two must be changed together. It ends in a blank,
// ready for the edition to follow.
inline QString aboutTitle() { return QStringLiteral("حسابداری دفتر - ویرایش "); }
inline QString structureUpdateCaption() { return QStringLiteral("سازگار کردن ساختار پايگاه داده"); }
inline QString rebuildDataCaption() { return QStringLiteral("بازسازي اطلاعات"); }
inline QString copyOldSettingsCaption() { return QStringLiteral("کپی کردن تنظیمات قدیمی"); }
inline QString arrangeWindowsCaption() { return QStringLiteral("مرتب كردن پنجره ها"); }


// ---- users and rights tab
inline QString usersTabCaption() { return QStringLiteral("تنظيمات كاربران"); }
// The buttons of this tab use the shortcut letters ج, ص, ت, غ, ذ, و and ح. They are all different,
// and a new button needs a letter outside this set to keep its shortcut unambiguous.
inline QString createUserButton() { return QStringLiteral("اي&جاد كاربر"); }
inline QString clearButton() { return QStringLiteral("ان&صراف"); }
// No font on the system draws Persian letters: the Persian lines cannot be
// read then, the command that installs the fonts can.
inline QString noPersianFont() {
  // Ends in a carriage return after the words announcing a command, so persianFontInstallCommand
  // can be appended on its own line.
  return QStringLiteral("هیچ قلمی که حروف فارسی را نشان دهد روی این سیستم نصب نیست و متن های برنامه خوانده نمی شوند.\r"
                        "یکی از قلم های فارسی را نصب کنید و برنامه را دوباره باز کنید، برای نمونه با این دستور:\r");
}
// Plain Latin text, readable even when no Persian font is installed. It uses apt, so it suits
// Debian-like systems.
inline QString persianFontInstallCommand() { return QStringLiteral("sudo apt install fonts-noto-core fonts-farsiweb"); }
// One line on the terminal, for whoever starts the program without a desktop.
inline QString noDesktopSession() {
  // English comes first and Persian second on the same line, since a terminal may not draw Persian
  // letters properly. There is no line break at the end.
  return QStringLiteral("daftar: no desktop session (DISPLAY is not set) / برنامه به محیط گرافیکی (دسکتاپ) نیاز دارد");
}
// Just the label, without any file patterns; the caller adds those.
inline QString picturesFilter() { return QStringLiteral("تصاویر"); }
inline QString choosePictureButton() { return QStringLiteral("ان&تخاب عكس براي كاربر"); }
inline QString changePasswordButton() { return QStringLiteral("ت&غيير دادن كلمه عبور"); }
inline QString deleteUserButton() { return QStringLiteral("ح&ذف كاربر انتخاب شده"); }
inline QString setRightsButton() { return QStringLiteral("تعيين محد&وديت"); }
inline QString fullRightsButton() { return QStringLiteral("حذف م&حدوديت"); }
inline QString createOnlyAdmin() { return QStringLiteral("امكان  ایجاد كاربر فقط زمانی ممكن است كه\rبا كاربر «مدیر سیستم» وارد برنامه شده باشید"); }
// Opens the quotation mark « before the user name. Neither userExistsMiddle nor userExistsSuffix
// closes it, so the caller adds » after the name, as well as any line breaks between the parts.
inline QString userExistsPrefix() { return QStringLiteral("كاربری با نام \r«"); }
inline QString userExistsMiddle() { return QStringLiteral("در لیست كاربران وجود دارد"); }
inline QString userExistsSuffix() { return QStringLiteral("امكان ایجاد مجدد آن وجود ندارد"); }
inline QString noUserName() { return QStringLiteral("نام كاربر وارد نشده"); }
// A missing password is a question that can be accepted, whereas a missing user name, in the text
// above, is a plain refusal.
inline QString noPasswordAsk() { return QStringLiteral("كلمه عبور وارد نشده\rآیا ادامه می دهید؟"); }
inline QString passwordsDiffer() { return QStringLiteral("كلمه عبور اول با كلمه عبور دوم مطابقت ندارد\rهر دو كلمه عبور باید مثل هم باشند"); }
// Ends in a colon without a blank, so a name appended directly touches the colon.
// deleteUserJournal has the same form.
inline QString createUserJournal() { return QStringLiteral("ایجاد كاربر:"); }
inline QString userCreated() { return QStringLiteral("كاربر مورد نظر با موفقیت تعریف شد"); }
inline QString userOpError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rمجددا سعی كنید\r"); }
// Label and pattern are parted by "|". That differs from acttext::contractFilter, where the
// patterns are read from the parentheses.
inline QString pictureFilter() { return QStringLiteral("عكس هاي نوع Bitmaps (*.bmp)|*.bmp"); }
inline QString changeOnlyAdmin() { return QStringLiteral("امكان  تغییر دادن كاربران فقط زمانی ممكن است كه\rبا كاربر «مدیر سیستم» وارد برنامه شده باشید"); }
// The middle part for a user who is not in the list. Like userExistsMiddle it carries no closing »
// for the name before it.
inline QString userMissingMiddle() { return QStringLiteral("در لیست كاربران وجود ندارد"); }
inline QString userMissingSuffix() { return QStringLiteral("نام كاربر باید در لیست كاربران وجود داشته باشد"); }
inline QString changeUserCaption() { return QStringLiteral("تغییر كاربر"); }
inline QString oldPasswordPrompt() { return QStringLiteral("كلمه عبور قبلی كاربر را وارد كنید"); }
// Shorter than wrongPassword: one line, with no request to try again.
inline QString backupWrongPassword() { return QStringLiteral("كلمه عبور اشتباه است"); }
inline QString changesDone() { return QStringLiteral("تغییرات با موفقیت انجام شد"); }
inline QString adminNotDeletable() { return QStringLiteral("امكان حذف كاربر «مدیر سیستم» وجود ندارد"); }
inline QString deleteOnlyAdmin() { return QStringLiteral("امكان حذف كاربران فقط زمانی ممكن است كه\rبا كاربر «مدیر سیستم» وارد برنامه شده باشید"); }
inline QString chooseUser() { return QStringLiteral("لطفا کاربر مورد نظر را انتخاب نمایید"); }
// Ends with an opening « on a new line. The user name and the closing » have to be appended, as
// with askSetRights and askFullRights.
inline QString askDeleteUser() { return QStringLiteral("آیا كاربر انتخاب شده حذف شود؟\r«"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString userNotFoundOnDelete() { return QStringLiteral("خطا در حذف کاربر: کاربر یافت نشد"); }
inline QString deleteUserJournal() { return QStringLiteral("حذف كاربر:"); }
inline QString userDeleted() { return QStringLiteral("كاربر مورد نظر با موفقیت حذف شد"); }
inline QString rightsOnlyAdmin() { return QStringLiteral("این قسمت فقط زمانی فعال است كه\rبا كاربر «مدیر سیستم» وارد برنامه شده باشید"); }
inline QString notForAdmin() { return QStringLiteral("امكان استفاده از این قسمت برای كاربر «مدیر سیستم» وجود ندارد"); }
inline QString askSetRights() { return QStringLiteral("آیا اختیارات تعیین شده برای کاربر ذیل اعمال شوند؟\r«"); }
inline QString rightsSet() { return QStringLiteral("تعیین محدودیت با موفقیت انجام شد"); }
inline QString askFullRights() { return QStringLiteral("آیا اختیارات کامل به کاربر زیر داده شود؟\r«"); }
inline QString fullRightsSet() { return QStringLiteral("حذف محدودیت با موفقیت انجام شد"); }

// The menus the subsystems put their actions in.
using menutext::otherOptionsMenu;
using menutext::personsMenu;
using menutext::warehouseMenu;

}  // namespace shelltext
