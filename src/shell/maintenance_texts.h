#pragma once
// Texts of the maintenance commands, the update prompt, the Yeh/Kaf conversion,
// the tax locations, help, the shared data module and the groups window, as the
// program shows them.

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

// Tax locations and photo-studio defaults
inline QString taxImportNotice() { return QStringLiteral("لیست استان ها و شهرهای کشور به نرم افزار شما اضافه خواهند شد.\r\nاین عمل کمی طولانی خواهد بود، لطفا صبور باشید. ......"); }
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString unitCount() { return QStringLiteral("عدد"); }
inline QString unitSeries() { return QStringLiteral("سری"); }
inline QString photoPrint() { return QStringLiteral("چاپ عکس"); }
inline QString photoPrintOnBoard() { return QStringLiteral("چاپ برروی شاسی"); }
inline QString filming() { return QStringLiteral("فیلمبرداری"); }

// Help
inline QString helpCaption() { return QStringLiteral("آموزش"); }
inline QString helpAutoShow() { return QStringLiteral("آموزش به طور خودکار نشان داده شود"); }

// Shared data module
inline QString restaurantConnectError() { return QStringLiteral("امکان برقراری ارتباط با پایگاه داده رستوران وجود ندارد\r\n"); }

// Groups window
inline QString groupsCaption() { return QStringLiteral("گروه..."); }
inline QString newGroupButton() { return QStringLiteral("تعريف گروه &جديد"); }
inline QString renameGroupButton() { return QStringLiteral("ت&غيير گروه انتخاب شده"); }
inline QString deleteGroupsButton() { return QStringLiteral("&حذف گروه(هاي) انتخاب شده"); }
inline QString backButton() { return QStringLiteral("&بازگشت"); }
inline QString codeColumn() { return QStringLiteral("كد"); }
inline QString rowColumn() { return QStringLiteral("رديف"); }
inline QString newGroupCaption() { return QStringLiteral("گروه جدید"); }
inline QString groupNamePrompt() { return QStringLiteral("نام گروه را وارد كنید"); }
inline QString groupWord() { return QStringLiteral("گروه "); }
inline QString groupExistsTail() { return QStringLiteral(" در لیست گروهها وجود دارد"); }
inline QString cannotCreateAgain() { return QStringLiteral("امكان ایجاد مجدد آن وجود ندارد"); }
inline QString notSaved() { return QStringLiteral("اطلاعات ثبت نشد"); }
inline QString createWord() { return QStringLiteral("ایجاد "); }
inline QString processErrorNotSaved() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString noChangeRight() { return QStringLiteral("امكان حذف یا تغییر دادن اطلاعات\rبرای كاربر فعلی غیر فعال می باشد"); }
inline QString noGroupSelected() { return QStringLiteral("هیچ گروهی انتخاب نشده\rگروه مورد نظر را انتخاب كنید و مجدداسعی كنید"); }
inline QString manyGroupsSelected() { return QStringLiteral("بیش از یك گروه را انتخاب كرده اید\rلطفا یك گروه را انتخاب كنید و مجدداسعی كنید"); }
inline QString cannotRenameGroup() { return QStringLiteral("امكان تغییر دادن گروه انتخاب شده نمی باشد"); }
inline QString renameGroupCaption() { return QStringLiteral("تغییر گروه"); }
inline QString changeWord() { return QStringLiteral("تغییر "); }
inline QString toWord() { return QStringLiteral(" به "); }
inline QString deleteGroupsQuestion() { return QStringLiteral("آیا گروه(های) انتخاب شده حذف شود؟"); }
inline QString deleteGroupsCaption() { return QStringLiteral("حذف گروه(ها)"); }
inline QString cannotDeleteGroup() { return QStringLiteral("امكان حذف گروه انتخاب شده نمی باشد"); }
inline QString deleteWord() { return QStringLiteral("حذف "); }
inline QString processErrorCr() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }

inline QString adminOnly() { return QStringLiteral("این عمل فقط توسط کاربر \"مدیر سیستم\" قابل انجام می باشد"); }
// The question of the delete-all command, asked three times.
inline QString deleteAllQuestion() { return deleteAllWarning() + QStringLiteral("\r") + continueQuestion(); }

}  // namespace mtext
