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

// ---- compaction of earlier years
inline QString compactionCaption() { return QStringLiteral("بايگاني اطلاعات"); }
inline QString compactionOnlyMainComputer() { return QStringLiteral("این عمل فقط برروی کامپیوتر مرکزی/اصلی امکان پییر می باشد"); }
inline QString compactionAloneQuestion() {
  return QStringLiteral("هنگام فشرده سازی نبایستی با نرم افزار حسابداری کار کنید\r\nدر صورتی که هیچ کاربری در حال استفاده از نرم افزار نمی باشد\r\nدکمه بلی را انتخاب کنید");
}
inline QString compactionNetworkQuestion() {
  return QStringLiteral("حتی برروی شبکه هم کاربری نمی تواند از نرم افزار استفاده کند\r\nدر صورتی که هیچ کاربری در حال استفاده از نرم افزار نمی باشد\r\nدکمه بلی را انتخاب کنید");
}
inline QString compactionLimitLabel(const QString& limit) {
  return QStringLiteral("فقط امکان بایگانی کردن اطلاعات قبل از ") + limit + QStringLiteral(" وجود دارد.");
}
inline QString compactionDateBefore() { return QStringLiteral("کليه اطلاعات تا پايان تاريخ"); }
inline QString compactionDateAfter() { return QStringLiteral("بايگاني شوند"); }
inline QString compactionChequesBefore() { return QStringLiteral("کليه چک هايي که تاريخ سررسيد آنها قبل از"); }
inline QString compactionInstallmentsBefore() { return QStringLiteral("کليه قسط هايي که تاريخ سررسيد آنها قبل از"); }
inline QString compactionLimitAfter() { return QStringLiteral("مي باشند بايگاني شوند"); }
inline QString compactionRunButton() { return QStringLiteral("انجام عمليات بايگاني"); }
inline QString compactionShrinkButton() { return QStringLiteral("کمينه کردن حجم اطلاعات"); }
inline QString compactionPleaseWait() { return QStringLiteral("لطفا تا اتمام کامل عمليات صبر کنيد ...."); }
inline QString compactionBadDate() { return QStringLiteral("تاریخ وارد شده صحیح نمی باشد"); }
inline QString compactionInsideActiveYear(const QString& yearName, const QString& start) {
  return QStringLiteral("تاریخ وارد شده بایستی قبل از شروع سال مالی جاری باشد\r\nسال مالی جاری: ") + yearName +
         QStringLiteral("\r\n") + QStringLiteral("تاریخ شروع: ") + start.left(10);
}
inline QString compactionTooRecent(const QString& limit) {
  return QStringLiteral("تاریخ وارد شده بایستی قبل از\r\n") + limit + QStringLiteral("\r\n") + QStringLiteral("باشد");
}
inline QString compactionFileExists() { return QStringLiteral("فایل مورد نظر در این مسیر وجود دارد\r\nآیا حذف شود؟"); }
// A backup that failed: its reason follows; then whether to go on without one.
inline QString compactionBackupFailed() { return QStringLiteral("خطا در ذخیره سازی\r\nکد خطا 1005\r\n"); }
inline QString continueWithoutBackup() { return QStringLiteral("\r\nآیا بدون نسخه پشتیبان ادامه می دهید؟"); }
// An error inside the work: everything rolled back; the error follows.
inline QString compactionErrorPrefix() { return QStringLiteral("***\r\n"); }
inline QString compactionShrinkFailed() { return QStringLiteral("خطایی در فشرده سازی پیش آمد\r\nکد خطا 2000"); }
inline QString compactionDone() { return QStringLiteral("اتمام عملیات"); }
inline QString shrinkDone() { return QStringLiteral("پایان"); }
// The summary rows.
inline QString compactionWord() { return QStringLiteral("فشرده سازی"); }
inline QString compactionInvoiceDescription() { return QStringLiteral("فشرده سازی اطلاعات"); }
// The stages.
inline QString stagePersons() { return QStringLiteral("در حال بایگانی اشخاص"); }
inline QString stageInvoices() { return QStringLiteral("در حال بایگانی فاکتورها"); }
inline QString stageInvoiceRows() { return QStringLiteral("در حال بایگانی کالا ها"); }
inline QString stageExpenses() { return QStringLiteral("در حال بایگانی هزینه ها"); }
inline QString stageBankNames() { return QStringLiteral("--- --- ---"); }
inline QString stageDayBook() { return QStringLiteral("در حال بایگانی دفتر روزنامه"); }
inline QString stageKeys() { return QStringLiteral("در حال بایگانی اطلاعات مربوط به شبکه"); }
inline QString stageTransfers() { return QStringLiteral("در حال بایگانی حواله ها"); }
inline QString stageCheques() { return QStringLiteral("در حال بایگانی چک ها"); }
inline QString stageInstallments() { return QStringLiteral("در حال بایگانی اقساط"); }
inline QString stageDayBookSums() { return QStringLiteral("تنظیم دفتر روزنامه"); }
inline QString stageBankSums() { return QStringLiteral("تنظیم صورتحساب بانک ها"); }
inline QString stageInvoiceRowSums() { return QStringLiteral("تنظیم لیست کالاها"); }
inline QString stageInvoiceSums() { return QStringLiteral("تنظیم لیست فاکتورها"); }
inline QString stageExpenseSums() { return QStringLiteral("تنظیم لیست هزینه ها"); }

}  // namespace fiscaltext
