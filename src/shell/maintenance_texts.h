#pragma once
// Texts of the maintenance commands, the update prompt, the Yeh/Kaf conversion,
// help, the shared data module and the users tab, as the program shows them.

#include <QString>

namespace mtext {

// Schema upgrade and maintenance commands
inline QString structureCommand() { return QStringLiteral("سازگار کردن ساختار پايگاه داده"); }
inline QString deleteAllCommand() { return QStringLiteral("حذف کامل اطلاعات"); }
inline QString rebuildBracesCommand() { return QStringLiteral("بازسازی آکولاد"); }
inline QString rebuildRowsCommand() { return QStringLiteral("بازسازي اطلاعات"); }
inline QString deleteDataCaption() { return QStringLiteral("حذف اطلاعات"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString allDeleted() { return QStringLiteral("كلیه اطلاعات با موفقیت حذف شدند"); }
inline QString rowsWillBeRebuilt() { return QStringLiteral("اطلاعات بازسازی خواهند شد"); }
inline QString administrator() { return QStringLiteral("مدیر سیستم"); }
inline QString closeAllWindows() { return QStringLiteral("تمامی پنجره ها را بسته و مجددا سعی كنید"); }
inline QString deleteAllWarning() { return QStringLiteral("در صورت ادامه دادن كلیه اطلاعات حذف می شوند"); }
inline QString continueQuestion() { return QStringLiteral("آیا ادامه می دهید؟"); }
inline QString typePassword() { return QStringLiteral("كلمه عبور را وارد كنید"); }
inline QString wrongPassword() { return QStringLiteral("كلمه عبور اشتباه است"); }
inline QString operationDone() { return QStringLiteral("پایان عملیات"); }
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }

// Database-update prompt and Yeh/Kaf conversion
inline QString updateCaption() { return QStringLiteral("به روز رساني"); }
inline QString confirmMessagesHint() { return QStringLiteral("لطفا پيام هايي را که در حين به روز رساني مشاهده مي نماييد، تاييد کنيد."); }
inline QString runStructureButton() { return QStringLiteral("انجام دادن عمل سازگار کردن"); }
inline QString runNowOption() { return QStringLiteral("هم اکنون، عمل سازگار کردن انجام شود"); }
inline QString runLaterOption() { return QStringLiteral("بعدا، عمل سازگار کردن انجام شود"); }
inline QString laterButton() { return QStringLiteral("بعدا، اين عمل را انجام مي دهم"); }
inline QString runManuallyHint() { return QStringLiteral("لطفا به صورت دستي عمل به روز رساني پايگاه داده را انجام دهيد."); }
inline QString yehRebuildCommand() { return QStringLiteral("بازسازی حرف ی"); }
inline QString yehDescription() { return QStringLiteral("برنامه در حال بروزآوری حروف پایگاه داده می باشد. این عمل می تواند زمان بر باشد."); }
inline QString yehStarting() { return QStringLiteral("در حال پردازش اولیه ..."); }
inline QString yehCloseButton() { return QStringLiteral("بستن پنجره و ادامه دادن کار"); }
inline QString yehCallUs() { return QStringLiteral("* لطفا برای پیگیری مشکل با ما تماس تلفنی بگیرید"); }
inline QString yehTakesLong() { return QStringLiteral("این عملیات بسیار زمانبر خواهد بود، آیا اطمینان دارید؟"); }
inline QString yehFinished() { return QStringLiteral("عملیات پایان یافت"); }
inline QString yehFilesError() { return QStringLiteral("خطا در بروزآوری فایل ها\r\nپایگاه داده بروز خواهد شد\r\n"); }
inline QString yehAllDone() { return QStringLiteral("اتمام عملیات"); }
inline QString yehDbError() { return QStringLiteral("خطا: لطفا برای پیگیری مشکل به صورت تلفنی با ما تماس بگیرید\r\n"); }
inline QString yehConverting() { return QStringLiteral("در حال انتقال "); }
inline QString yehTableDone() { return QStringLiteral("اتمام انتقال "); }
inline QString yehLogError() { return QStringLiteral("خطا در ایجاد لاگ\r\n"); }
// The database part refused: objects of the user's own follow, one a line.
inline QString yehOwnObjectsLead() {
  return QStringLiteral("حروف ی پایگاه داده بروز نشد؛ این موارد با تغییر جداول دفاتر اجرا یا بررسی می شوند:");
}
// Rows the conversion leaves as they were: converted, each would be the same
// as another (two goods of one warehouse that differ only by the Yeh).
inline QString yehLeftLead() {
  return QStringLiteral("حرف ی این موارد تبدیل نشد، چون پس از تبدیل با مورد دیگری یکسان می شوند:");
}
inline QString yehLeftGoods() { return QStringLiteral("کالای «%1» با کد %2"); }
inline QString yehLeftAnd() { return QStringLiteral(" و "); }
inline QString yehLeftWarehouse() { return QStringLiteral(" در انبار «%1»"); }
inline QString yehLeftTail() {
  return QStringLiteral("نام یکی از آن ها را تغییر دهید و سپس «بازسازی حرف ی» را دوباره اجرا کنید. "
                        "بقیه اطلاعات تبدیل شد.");
}

// Shared by the rebuild steps
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

// Help
inline QString helpCaption() { return QStringLiteral("آموزش"); }
inline QString helpAutoShow() { return QStringLiteral("آموزش به طور خودکار نشان داده شود"); }

// Shared data module
inline QString restaurantConnectError() { return QStringLiteral("امکان برقراری ارتباط با پایگاه داده رستوران وجود ندارد\r\n"); }
// Followed by the path of `DataBase2.txt`, whose connection string is wrong.
inline QString restaurantConnectionFile() { return QStringLiteral("رشته اتصال از این فایل خوانده شد:"); }

// Users tab
inline QString backButton() { return QStringLiteral("&بازگشت"); }

inline QString adminOnly() { return QStringLiteral("این عمل فقط توسط کاربر \"مدیر سیستم\" قابل انجام می باشد"); }
// The question of the delete-all command, asked three times.
inline QString deleteAllQuestion() { return deleteAllWarning() + QStringLiteral("\r") + continueQuestion(); }

}  // namespace mtext
