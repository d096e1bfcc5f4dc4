#pragma once
// The Persian texts of the fiscal years' backup and restore.

#include <QString>

namespace fiscaltext {

inline QString othersUsing() { return QStringLiteral("کاربران دیگر در حال استفاده از برنامه می باشند"); }
// A backup that could not be written.
inline QString copySaveFailed() { return QStringLiteral("خطا در کپی کردن اطلاعات"); }
// A backup that could not be put in place.
inline QString copyLoadFailed() { return QStringLiteral("خطا در کپی اطلاعات"); }
// The safety copy before a restore failed: nothing changed.
inline QString safetyCopyFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد ، مجددا سعی كنید"); }
// A failed restore: the database is as it was before; the error follows.
inline QString previousRestored() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\nاطلاعات قبلی ، برگردانده شدند\r\n"); }
// The name of backup files in a file dialog's filter.
inline QString databaseFilterWord() { return QStringLiteral("بانک اطلاعاتی"); }
// The backup window.
inline QString windowCaption() { return QStringLiteral("ذخيره و بازيابي اطلاعات"); }
inline QString folderPrompt() { return QStringLiteral("مسير مورد نظر جهت بازيابي يا ذخيره اطلاعات را تعيين كنيد"); }
inline QString previousFolder() { return QStringLiteral("پوشه قبلي"); }
inline QString newFolder() { return QStringLiteral("پوشه جديد"); }
inline QString saveButton() { return QStringLiteral("ذخيره"); }
inline QString restoreButton() { return QStringLiteral("بازيابي"); }
inline QString backButton() { return QStringLiteral("بازگشت"); }
inline QString exitButton() { return QStringLiteral("خروج"); }
inline QString newFolderCaption() { return QStringLiteral("ايجاد پوشه"); }
inline QString newFolderPrompt() { return QStringLiteral("نام پوشه را وارد کنيد"); }
inline QString newFolderDefault() { return QStringLiteral("Daftar_BakUp"); }
inline QString onlyOnMainComputer() { return QStringLiteral("اين عمل فقط از طريق کامپيوتر اصلي امکان پذير مي باشد"); }
inline QString fileNamePrompt() { return QStringLiteral("نام فايل را جهت ذخيره كردن اطلاعات وارد كنيد"); }
inline QString fileNameRefused() { return QStringLiteral("نام فايل مجاز نمي باشد"); }
inline QString overwriteQuestion() { return QStringLiteral("فايلي با اين نام در اين مسير وجود دارد آيا ادامه مي دهيد؟"); }
inline QString saved() { return QStringLiteral("اطلاعات با موفقيت ذخيره شدند"); }
inline QString restored() { return QStringLiteral("اطلاعات با موفقيت بازيابي شدند"); }
// The first line of the window's error; the error's text follows.
inline QString windowError() { return QStringLiteral("خطايي در روند برنامه پيش آمد\r\n"); }
inline QString restoreQuestion() { return QStringLiteral("در صورت ادامه دادن کليه اطلاعات حذف خواهند شد\r\nو با اطلاعات جديد جايگزين مي شوند\r\nآيا ادامه مي دهيد؟"); }
inline QString restoreSecondQuestion() { return QStringLiteral("اطلاعات فعلي ديگر قابل دسترس نخواهند بود.\r\nبا اين وجود آيا ادامه مي دهيد؟"); }
inline QString noFileSelected() { return QStringLiteral("هيچ فايلي انتخاب نشده است"); }
inline QString oneFileOnly() { return QStringLiteral("فقط يک فايل را انتخاب کنيد"); }
// Also the check of a file that is no backup of the program's database.
inline QString wrongFileSelected() { return QStringLiteral("فايل انتخاب شده صحيح نمي باشد"); }
inline QString transactionLeftOpen() { return QStringLiteral("خطايي در روند برنامه پيش آمد\rIn Transaction 11011"); }


// A new folder's name that is no single folder name.
inline QString folderNameRefused() { return QStringLiteral("نام پوشه مجاز نمي باشد"); }
// The backup password, asked before the window opens.
inline QString passwordCaption() { return QStringLiteral("ذخیره و بازیابی"); }
inline QString passwordPrompt() { return QStringLiteral("كلمه عبور را وارد كنید"); }
inline QString exitPasswordPrompt() { return QStringLiteral("كلمه عبور را وارد كنید، برای خروج دکمه انصراف را بزنید"); }
inline QString wrongPassword() { return QStringLiteral("كلمه عبور اشتباه است"); }

// A server program this computer lacks, or one older than the server.
inline QString programMissing(const QString& program) {
  return QStringLiteral("برنامه %1 روی این کامپیوتر پیدا نشد").arg(program);
}
inline QString programTooOld(const QString& program, const QString& version, const QString& serverVersion) {
  return QStringLiteral("نسخه برنامه %1 این کامپیوتر (%2) از نسخه سرور پایگاه داده (%3) قدیمی تر است؛\r\n"
                        "نسخه جدیدتر آن را نصب کنید").arg(program, version, serverVersion);
}

}  // namespace fiscaltext
