#pragma once
// The Persian texts of the fiscal years' backup and restore.

#include <QString>
#include <QStringList>

#include "books/action_rules.h"
#include "foundation/text/bidi_text.h"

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
// A failed restore whose safety copy could not be put back: the copy stays
// in the data folder under its name.
inline QString previousNotRestored(const QString& safetyCopy) {
  return QStringLiteral("خطایی در روند برنامه پیش آمد\r\nاطلاعات قبلی برگردانده نشدند؛ نسخه آنها در پوشه اطلاعات "
                        "برنامه با نام %1 مانده است\r\n")
      .arg(safetyCopy);
}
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
// Said after a restore: the backup holds the database only, and these files of
// the data folder stay as they were on this computer: the invoice header and
// footer, the installment choices, the invoice logo, the edition with its
// switches, the preferences' invoice switches, the program's ini file, the
// settings and the users.
inline QStringList filesOutsideBackup() {
  return {QStringLiteral("fheader_U.sad"),      QStringLiteral("ffooter_U.sad"),  QStringLiteral("ghestinew.ini"),
          QStringLiteral("logo1.bmp"),          QStringLiteral("activationData.ini"), QStringLiteral("newPref.config"),
          QStringLiteral("daftar.ini"),         QStringLiteral("pref.db"),        QStringLiteral("pref_u.db")};
}
inline QString copyFilesByHand(const QString& folder) {
  return QStringLiteral("\r\nفايل پشتيبان فقط اطلاعات را دارد؛ سربرگ و پاورقي فاکتور، تنظيمات قسطي، آرم فاکتور، "
                        "نسخه و امکانات برنامه، تنظيمات و کاربران در فايل هاي زير هستند. "
                        "در صورت نياز اين فايل ها را پس از بستن برنامه از پوشه اطلاعات کامپيوتر قبلي دستي به پوشه زير کپي کنيد:\r\n") +
         filesOutsideBackup().join(QStringLiteral("، ")) + QStringLiteral("\r\n") + ltrIsolate(folder);
}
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
using ruletext::passwordCaption;
using ruletext::passwordPrompt;
using ruletext::exitPasswordPrompt;
using ruletext::wrongPassword;

// A backup that holds something the program's own schema does not make (the
// item as the file names it), or a layout newer than the program's.
inline QString foreignBackupItem(const QString& item) {
  return QStringLiteral("این فایل چیزی دارد که از اطلاعات برنامه نیست و بازیابی نمی شود:\r\n%1").arg(item);
}
inline QString backupLayoutTooNew(int fileLayout, int programLayout) {
  return QStringLiteral("ساختار اطلاعات این فایل (نسخه %1) از ساختار اطلاعات این برنامه (نسخه %2) جدیدتر است؛\r\n"
                        "ابتدا برنامه را به روز کنید").arg(fileLayout).arg(programLayout);
}
// A backup just written that does not read back whole.
inline QString backupNotWhole() { return QStringLiteral("فایل ذخیره شده کامل نیست"); }

// A server program this computer lacks, or one older than the server.
inline QString programMissing(const QString& program) {
  return QStringLiteral("برنامه %1 روی این کامپیوتر پیدا نشد").arg(program);
}
inline QString programTooOld(const QString& program, const QString& version, const QString& serverVersion) {
  return QStringLiteral("نسخه برنامه %1 این کامپیوتر (%2) از نسخه سرور پایگاه داده (%3) قدیمی تر است؛\r\n"
                        "نسخه جدیدتر آن را نصب کنید").arg(program, version, serverVersion);
}

// What a server backup brings that the program could not have written: more
// rows or bytes than a dump of its size can be, a table that took fewer rows
// than the file gave it (a key counter that would give no key the column can
// hold: keytext::counterPastColumn, books/key_counter_texts.h).
inline QString dumpTooManyRows(const QString& table, const QString& rows, const QString& fileMegabytes) {
  return QStringLiteral("این فایل پشتیبان با حجم %3 مگابایت بیش از %2 ردیف اطلاعات دارد (در جدول %1 از این حد "
                        "گذشت)؛ پشتیبانی که برنامه بسازد با این حجم چنین تعداد ردیفی ندارد")
      .arg(table, rows, fileMegabytes);
}
inline QString dumpTooManyBytes(const QString& table, const QString& megabytes, const QString& fileMegabytes) {
  return QStringLiteral("این فایل پشتیبان با حجم %3 مگابایت بیش از %2 مگابایت اطلاعات دارد (در جدول %1 از این حد "
                        "گذشت)؛ پشتیبانی که برنامه بسازد با این حجم چنین حجمی از اطلاعات ندارد")
      .arg(table, megabytes, fileMegabytes);
}
inline QString dumpRowsLost(const QString& table, const QString& inFile, const QString& restored) {
  return QStringLiteral("این فایل %2 ردیف برای جدول %1 داشت اما %3 ردیف بازیابی شد").arg(table, inFile, restored);
}
inline QString dumpDataLine(const QString& table, const QString& row, const QString& text) {
  return QStringLiteral("جدول %1، ردیف %2: %3").arg(table, row, text);
}
// A dump that holds the data of one table twice: pg_dump writes each table's
// data once.
inline QString dumpTableDataTwice(const QString& table) {
  return QStringLiteral("این فایل اطلاعات جدول %1 را دو بار دارد؛ پشتیبانی که برنامه بسازد اطلاعات هر جدول را یک "
                        "بار دارد")
      .arg(table);
}

// ---- compaction of earlier years
inline QString compactionCaption() { return QStringLiteral("بايگاني اطلاعات"); }
inline QString compactionCloseWindows() { return QStringLiteral("لطفا تمامی پنجره ها را ببندید، مجددا سعی کنید"); }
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


// ---- new fiscal year
inline QString newYearCaption() { return QStringLiteral("ايجاد سال مالي"); }
inline QString newYearCurrentYear() { return QStringLiteral("سال مالی جاری"); }
inline QString newYearCurrentStart() { return QStringLiteral("تاریخ شروع"); }
inline QString newYearName() { return QStringLiteral("نام سال مالی جدید"); }
inline QString newYearDate() { return QStringLiteral("تاریخ ایجاد سال مالی"); }
inline QString newYearButton() { return QStringLiteral(" بستن سال مالي جاري و ايجاد کردن سال مالي جديد"); }
inline QString newYearNote1() {
  return QStringLiteral("* توجه داشته باشيد که پس از بستن سال مالي جاري و ايجاد سال مالي جديد، امکان ثبت اطلاعات در سال بسته شده ميسر نمي باشد.");
}
inline QString newYearNote2() { return QStringLiteral("* و ثبت اطلاعات فقط در سال جديد امکان پذير خواهد بود."); }
inline QString newYearNote3() {
  return QStringLiteral("* البته اطلاعات سال مالي بسته شده براي گزارشگيري به طور کامل در اختيار شما خواهند بود.");
}
inline QString newYearOnlyAdministrator() { return QStringLiteral("فقط «مدیر سیستم» می تواند سال مالی ایجاد نماید"); }
inline QString newYearAfterStart(const QString& yearName, const QString& start) {
  return QStringLiteral("تاریخ ایجاد سال مالی بایستی بعد از شروع سال مالی جاری باشد\r\nسال مالی جاری: ") + yearName +
         QStringLiteral("\r\n") + QStringLiteral("تاریخ شروع: ") + start.left(10);
}
inline QString newYearUnderOneYear() {
  return QStringLiteral("از شروع سال مالی جاری کمتر از یکسال می گذرد.\r\nتوصیه نمی شود سال مالی ایجاد نمایید.\r\nبا این وجود آیا ادامه دهید؟");
}
inline QString newYearUnderSixMonths() {
  return QStringLiteral("از شروع سال مالی جاری کمتر از شش ماه می گذرد.\r\nاکیدا توصیه نمی شود سال مالی ایجاد نمایید.\r\nبا این وجود آیا ادامه دهید؟");
}
inline QString newYearBackupFirst() { return QStringLiteral("لطفا قبل از بستن سال مالی جاری از اطلاعات فعلی نسخه پشتیبان تهیه نمایید"); }
inline QString newYearBackupRequired() {
  return QStringLiteral("حتما بایستی از اطلاعات فعلی نسخه پشتیبان تهیه نمایید\r\nعملیات لغو شد");
}
inline QString newYearFileExists() { return QStringLiteral("فایل مورد نظر در این مسیر وجود دارد\r\nآیا حذف شود؟"); }
inline QString newYearCancelledByUser() { return QStringLiteral("عملیات توسط کاربر لغو شد"); }
inline QString newYearBackupSaved() { return QStringLiteral("اطلاعات با موفقیت ذخیره شدند"); }
// A backup that failed: its reason follows; then whether to go on without one.
inline QString newYearBackupFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد 1005\r\n"); }
// An error inside the switch: everything rolled back; the error follows.
inline QString newYearSwitchFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد.\r\n"); }
inline QString newYearCreated() { return QStringLiteral("سال مالی جدید با موفقیت ایجاد شد."); }

// ---- new-year reminder
inline QString hintTitle() { return QStringLiteral("شما وارد سال شمسي جديد شده ايد"); }
inline QString hintNote1() {
  return QStringLiteral("* در صورتی که شریک دارید یا اظهارنامه مالیاتی را براساس داده های برنامه پر می کنید، اکیدا توصیه میشود که سال مالی را ایجاد نمایید.");
}
inline QString hintNote2() {
  return QStringLiteral("** در غیر اینصورت می توانید سال مالی ایجاد نکنید. برای این منظور گزینه هشدار ایجاد سال مالی واقع در پایین این پنجره را غیر فعال نمایید.");
}
inline QString hintRulesHeading() { return QStringLiteral("براي ايجاد کردن سال مالي، موارد ذيل بايستي رعايت شده باشند:"); }
inline QString hintRuleStock() { return QStringLiteral("- موجودي انبار نبايستي منفي باشد."); }
inline QString hintRulePrices() { return QStringLiteral("- قيمت خريد کالاهاي انبار بايستي صحيح باشند."); }
inline QString hintRuleMoney() { return QStringLiteral("- موجودي بانک ها يا صندوق ها نبايستي منفي باشند."); }
inline QString hintCreate1() {
  return QStringLiteral("* در صورتي که موارد فوق رعايت نشده اند مي توانيد با ثبت چند سند مشکل را برطرف نماييد.");
}
inline QString hintCreate2() {
  return QStringLiteral("* به طور مثال براي رفع مشکل منفي بودن انبار مي توانيد فاکتور خريد يا فاکتور برگشت از فروش صادر نماييد.");
}
inline QString hintCreate3() {
  return QStringLiteral("* همچنين در صورت ايجاد سال مالي، سند هاي سال هاي قبل کاملا قابل دسترس مي باشند اما قابل ويرايش نمي باشند.");
}
inline QString hintCreateButton() { return QStringLiteral("ايجاد سال مالي"); }
inline QString hintLaterButton() { return QStringLiteral("پس از رعايت موارد فوق سال مالي ايجاد مي نمايم"); }
inline QString hintCorrection1() {
  return QStringLiteral("* امکان ايجاد کردن سال مالي جديد وجود ندارد.لطفا موارد ذيل را بررسي نماييد.");
}
inline QString hintCorrectionStock() { return QStringLiteral("- موجودي انبار نبايد منفي باشد."); }
inline QString hintCorrectionMoney() { return QStringLiteral("- موجودي بانک ها يا صندوق نبايد منفي باشند."); }
inline QString hintCorrectionFuture() { return QStringLiteral("- سندي در سيستم به تاريخ آينده وجود دارد که نبايد چنين باشد."); }
inline QString hintCorrectionButton() { return QStringLiteral("بستن پنجره و رفع مشکل"); }
inline QString hintShowBox() { return QStringLiteral("هشدار ايجاد سال مالي جديد نمايش داده شود"); }
inline QString hintLaterText() {
  return QStringLiteral("حتما با استفاده از منوی «فایل» سپس\r\n «فشرده سازی/سال مالی» سال مالی جدید ایجاد نمایید.");
}

// ---- the warning before the reminder is switched off
inline QString noHintCaption() { return QStringLiteral("عدم نمايش هشدار سال مالي جديد"); }
inline QString noHintHeading() {
  return QStringLiteral("لطفا موارد ذيل را به طور کامل و دقيق بررسي نماييد و در صورت نياز هشدار ايجاد سال مالي را غير فعال نماييد:");
}
inline QString noHintNote1() {
  return QStringLiteral("* در صورت عدم ايجاد سال مالي، امکان محاسبه مانده اول دوره و پايان دوره براي سرفصل هاي حسابداري (مانند موجودي انبار، بانک ها، صندوق، بدهکاران، بستانکاران و ...) براي يک دوره مالي يا سال شمسي وجود نخواهد داشت. ");
}
inline QString noHintNote2() {
  return QStringLiteral("* در نتيجه محاسبه سود از طريق گزينه \"صورت سود و زيان\" ديگر قادر به ارائه گزارش براساس سال هاي شمسي نخواهد بود و تنها گزارش عملکرد فروشگاه شما از زمان آغاز به کار با نرم افزار را به شما ارائه خواهد داد.");
}
inline QString noHintNote3() {
  return QStringLiteral("* بنابراين شما نمي توانيد از گزينه \"صورت سود و زيان\" براي تکميل اظهار نامه مالياتي خود استفاده نماييد زيرا بايستي مانده هاي اول دوره و پايان دوره را در اظهار نامه مالياتي براساس دوره هاي مالياتي يا همان سال هاي شمسي وارد نماييد (که شما سال مالي ايجاد نکرده ايد).");
}
inline QString noHintNote4() {
  return QStringLiteral("* در نتيجه شما مسئول نگهداري موجودي اول دوره و پايان دوره انبار، صندوق و بانکها خواهيد بود. همچنين بايستي مانده حساب اول دوره و پايان دوره را براي طرف حساب ها و ساير سرفصل هاي مورد نياز نگهداري کنيد.");
}
inline QString noHintNote5() {
  return QStringLiteral("* به طور خلاصه، بدليل اينکه شما سال مالي ايجاد نمي کنيد آنگاه در نرم افزار فقط يک دوره مالي وجود خواهد داشت و نرم افزار فقط گزارش يک دوره مالي را به شما ارائه خواهد داد.");
}
inline QString noHintAck() {
  return QStringLiteral("موارد فوق را به طور کامل و دقيق مطالعه کردم و تمامي مسئوليت هاي ناشي از عدم ايجاد سال مالي را مي پذيرم.");
}
inline QString noHintDisable() { return QStringLiteral("عدم مشاهده هشدار ايجاد سال مالي"); }
inline QString noHintCancel() { return QStringLiteral("انصراف و بازگشت"); }
inline QString noHintFileMenu() {
  return QStringLiteral("- حتي در صورت غير فعال بودن هشدار ايجاد سال مالي، مي توانيد از طريق منوي فايل سال مالي ايجاد نماييد.");
}
inline QString noHintSettingsMenu() {
  return QStringLiteral("- در صورت نياز، مجددا مي توانيد از منوي تنظيمات هشدار ايجاد سال مالي را فعال نماييد.");
}

}  // namespace fiscaltext
