#pragma once
// Texts of the query tool (the user's own lists) and its saved queries, as
// the program shows them.

#include <QString>
#include <QStringList>

#include "foundation/text/bidi_text.h"

namespace querytext {

inline QString caption() { return QStringLiteral("برنامه هاي جديد"); }
inline QString listCaption() { return QStringLiteral("ليست برنامه هاي جديد"); }
inline QString chooseButton() { return QStringLiteral("انتخاب برنامه"); }
inline QString selectLabel() { return QStringLiteral("Select"); }

// The sample query the editor opens with.
inline QString sampleDescription() { return QStringLiteral("ليست كليه چك ها از دو ماه پيش به ترتيب ورود"); }
inline QStringList sampleLines() {
  return {QStringLiteral("Kind As نوع,Tarikh as تاريخ,Bank As بانك ,Mablaghch As مبلغ ,"),
          QStringLiteral("Shoomarehch As \"شماره سند\",Esmcode As \"نام شخص\",Sharh As شرح"),
          QStringLiteral("From Checkk"), QStringLiteral("Where Tarikh>='SSubToday(60)-00:00:00'"),
          QStringLiteral("Order By Code;")};
}

// Parameter functions.
inline QString emptyArgument() { return QStringLiteral("پارامتر تابع نوشته نشده\r"); }
inline QString characterNo() { return QStringLiteral("Character NO.="); }
inline QString programError() {
  return QStringLiteral("خطایی در روند برنامه پیش آمد\rبرای مشاهده جزییات ، دكمه  تایید را بزنید");
}
inline QString notWholeNumber() { return QStringLiteral("عدد صحیح نمی باشد: "); }
inline QString notNumber() { return QStringLiteral("عدد وارد شده صحیح نمی باشد: "); }

// Running.
inline QString readOnly() { return QStringLiteral("برنامه های جدید فقط می توانند اطلاعات را بخوانند"); }
// A query the reader refused for doing more than reading: what it would
// have done, named (a left-to-right isolate) where the database tells it.
inline QString readWriteRefused(const QString& table) {
  return readOnly() + QStringLiteral("؛ این برنامه اطلاعات جدول «%1» را تغییر می داد و اجرا نشد.").arg(table);
}
inline QString readSettingRefused(const QString& setting) {
  return readOnly() + QStringLiteral("؛ تنظیم «%1» از اینجا خوانده نمی شود و برنامه اجرا نشد.").arg(setting);
}
inline QString readFunctionRefused(const QString& function) {
  return readOnly() + QStringLiteral("؛ تابع «%1» از اینجا اجرا نمی شود و برنامه اجرا نشد.").arg(function);
}
inline QString readObjectRefused(const QString& object) {
  return readOnly() + QStringLiteral("؛ «%1» از اینجا خوانده نمی شود و برنامه اجرا نشد.").arg(object);
}
inline QString readOtherRefused(const QString& what) {
  return readOnly() + QStringLiteral("؛ این برنامه کاری جز خواندن انجام می داد (%1) و اجرا نشد.").arg(what);
}
// Refused where the database names nothing: its words follow on the next
// line, a left-to-right isolate.
inline QString readRefused(const QString& databaseWords) {
  return readOnly() +
         QStringLiteral("؛ این برنامه کاری جز خواندن انجام می داد و اجرا نشد. پیام پایگاه اطلاعات:\r%1").arg(databaseWords);
}
// The query itself failed (a typing slip, a table or column that is not
// there): the database's own words follow, a left-to-right isolate.
inline QString queryFailed(const QString& databaseWords) {
  return QStringLiteral("برنامه نوشته شده اجرا نشد. پیام پایگاه اطلاعات:\r%1").arg(databaseWords);
}
// The SQLite file did not open for the query: the database's words follow,
// a left-to-right isolate.
inline QString fileNotOpened(const QString& databaseWords) {
  return QStringLiteral("فایل اطلاعات برای اجرای برنامه باز نشد. پیام پایگاه اطلاعات:\r%1").arg(databaseWords);
}
// The reader (`program`, an isolate) answered what it may not, or refused
// the program's request: a fault of the two programs, not of the query.
inline QString readerAnsweredWrongly(const QString& program) {
  return QStringLiteral("اجرای برنامه نیمه تمام ماند: برنامه خواننده اطلاعات (%1) پاسخی نادرست فرستاد").arg(program);
}
inline QString readerRefusedRequest(const QString& program) {
  return QStringLiteral("اجرای برنامه نیمه تمام ماند: برنامه خواننده اطلاعات (%1) درخواست برنامه را نپذیرفت")
      .arg(program);
}
// A query on a server that met a lock: it does not wait for it.
inline QString noLockWait() {
  return QStringLiteral("اطلاعات مورد نظر در حال حاضر در دست کاربر دیگری است؛ کمی بعد دوباره اجرا کنید");
}
inline QString oneStatementOnly() { return QStringLiteral("فقط یک دستور قابل اجرا می باشد"); }
inline QString timedOut(int seconds) {
  return QStringLiteral("اجرای برنامه بیش از %1 ثانیه طول کشید و متوقف شد").arg(seconds);
}
// A value (a text, a blob, a row of the result) larger than the size limit
// of the result: the database refused to make or send it.
inline QString valueTooLarge(int megabytes) {
  return QStringLiteral("یک مقدار یا یک ردیف از نتیجه برنامه بیش از %1 مگابایت است؛ اجرای برنامه متوقف شد")
      .arg(megabytes);
}
// A query that needed more memory than the tool gives it.
inline QString tooMuchMemory(int megabytes) {
  return QStringLiteral("اجرای برنامه بیش از %1 مگابایت حافظه لازم داشت و متوقف شد").arg(megabytes);
}
// A query that needed more temporary files on the server than the tool lets
// it write.
inline QString tooMuchTemporarySpace(int megabytes) {
  return QStringLiteral("اجرای برنامه بیش از %1 مگابایت فضای موقت روی سرور لازم داشت و متوقف شد").arg(megabytes);
}
// The query's reader (`program`, an SQLite file's) ended before the query
// did, by a signal sent to it from outside the program (`how`: the signal's
// name, isolated), or by an error of its own (`how`: the signal's name or the
// exit code).
inline QString readerStoppedFromOutside(const QString& program, const QString& how) {
  return QStringLiteral("اجرای برنامه نیمه تمام ماند: برنامه خواننده اطلاعات (%1) از بیرون متوقف شد (%2)")
      .arg(ltrIsolate(program), how);
}
inline QString readerFailed(const QString& program, const QString& how) {
  return QStringLiteral("اجرای برنامه نیمه تمام ماند: برنامه خواننده اطلاعات (%1) با خطا پایان یافت (%2)")
      .arg(ltrIsolate(program), how);
}
// How a reader that ended with an exit code ended, for readerFailed.
inline QString exitCode(int code) { return QStringLiteral("کد خروج %1").arg(code); }
// The line under a result that stopped at the row limit; `shown` is the
// number of rows as the program writes amounts.
inline QString rowsNotShown(const QString& shown) {
  return QStringLiteral("فقط %1 ردیف اول نشان داده شده است؛ بقیه ردیف ها نشان داده نشدند").arg(shown);
}
// A role's message, then why the role is not ready on a line of its own:
// the server's words as a left-to-right isolate, the program's own Persian
// line as it stands.
inline QString withRoleReason(QString text, const QString& reason) {
  if (!reason.isEmpty()) text += QLatin1Char('\r') + (reason.isRightToLeft() ? reason : ltrIsolate(reason));
  return text;
}
// A PostgreSQL server where the reader role of the new programs cannot be
// made ready by the connected user: nothing runs. The user and the role are
// left-to-right isolates.
inline QString noReader(const QString& user, const QString& role, const QString& reason) {
  return withRoleReason(QStringLiteral("برنامه های جدید روی این سرور اجرا نمی شوند: کاربر «%1» اجازه ساختن یا آماده "
                                       "کردن نقش فقط خواندنی آنها را ندارد.\rمدیر سرور بایستی یک بار با کاربر مدیر کل "
                                       "سرور یک برنامه جدید را اجرا کند.\rنام نقش: %2")
                            .arg(ltrIsolate(user), ltrIsolate(role)),
                        reason);
}

// Editor actions and buttons.
inline QString fileMenu() { return QStringLiteral("فايل"); }
inline QString operationsMenu() { return QStringLiteral("عمليات"); }
inline QString actNew() { return QStringLiteral("جديد"); }
inline QString actSaveAs() { return QStringLiteral("ذخيره با نام . . ."); }
inline QString actOpen() { return QStringLiteral("بازيابي"); }
inline QString actClose() { return QStringLiteral("بازگشت"); }
inline QString actAdd() { return QStringLiteral("اضافه كردن به ليست برنامه ها"); }
inline QString actDelete() { return QStringLiteral("حذف كردن از ليست برنامه ها"); }
inline QString actTest() { return QStringLiteral("تست كردن برنامه"); }
inline QString actPrintText() { return QStringLiteral("چاپ برنامه"); }
inline QString printButton() { return QStringLiteral("&چاپ"); }
inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }
inline QString closeButton() { return QStringLiteral("با&زگشت"); }
inline QString fileNameLabel() { return QStringLiteral("نام فايل"); }
inline QString descriptionLabel() { return QStringLiteral("شرح"); }
inline QString searchLabel() { return QStringLiteral("جستجو"); }
inline QString printAllQuestion() { return QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"); }
inline QString fileFilter() { return QStringLiteral("(*.dlq)"); }

// Files.
inline QString cannotSaveHere() { return QStringLiteral("امكان ذخیره كردن در این مسیر وجود ندارد"); }
inline QString deleted() { return QStringLiteral("عملیات حذف با موفقیت انجام شد"); }
inline QString deleteFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }
inline QString notInList() {
  return QStringLiteral("برنامه انتخاب شده، قبلا به لیست برنامه ها اضافه نشده\rامكان حذف آن وجود ندارد");
}

// Maintenance menu of the editor.
inline QString executeItem() { return QStringLiteral("Execute"); }
inline QString deletedRecordsItem() { return QStringLiteral("1- رکوردهاي حذف شده"); }
inline QString personDatesItem() { return QStringLiteral("2- يکسان سازي تاريخ اشخاص"); }
inline QString dropVatItem() { return QStringLiteral("3- بازگشت به نسخه 12.17(drop VAT columns)"); }
inline QString codePrompt() { return QStringLiteral("کلمه عبور را وارد کنید"); }
inline QString codePromptShort() { return QStringLiteral("کلمه عبور"); }
inline QString wrongCode() { return QStringLiteral("کلمه عبور اشتباه"); }
inline QString executeDone() { return QStringLiteral("پایان عملیات"); }
inline QString booksWriteRefused(const QString& table) {
  return QStringLiteral("این دستور اطلاعات جدول «%1» را تغییر می دهد و از اینجا اجرا نمی شود؛ "
                        "اطلاعات دفاتر تنها از پنجره های برنامه تغییر می کند. هیچ تغییری انجام نشد.")
      .arg(table);
}
inline QString dropDone() { return QStringLiteral("اتمام عملیات"); }
// Dropping the VAT columns failed for a reason of the database's (its words
// follow on the next line); none was dropped.
inline QString dropVatFailed() {
  return QStringLiteral("ستون های ارزش افزوده حذف نشدند و هیچ تغییری انجام نشد.");
}
// The typed statement refused by the database's own guard: what it would
// have touched is named (a left-to-right isolate); nothing was changed.
inline QString booksStructureRefused(const QString& table) {
  return QStringLiteral("این دستور به ساختار جدول «%1» از جداول دفاتر دست می زند (تغییر ساختار، حذف، تغییر نام، "
                        "ایندکس، تریگر، نما یا جدولی وابسته به آن) و از اینجا اجرا نمی شود. هیچ تغییری انجام نشد.")
      .arg(table);
}
inline QString settingRefused(const QString& pragma) {
  return QStringLiteral("تنظیم «%1» از اینجا اجرا نمی شود: قفل، ساختار یا نگهداری فایل اطلاعات را تغییر می دهد. "
                        "هیچ تغییری انجام نشد.")
      .arg(pragma);
}
inline QString otherFileRefused(const QString& what) {
  return QStringLiteral("این دستور فایل اطلاعات دیگری را وصل یا جدا می کند یا فایل اطلاعات را از نو می نویسد (%1) "
                        "و از اینجا اجرا نمی شود. هیچ تغییری انجام نشد.")
      .arg(what);
}
inline QString transactionRefused(const QString& statement) {
  return QStringLiteral("دستور «%1» از اینجا اجرا نمی شود: هر دستور به تنهایی اجرا و ثبت می شود. هیچ تغییری انجام نشد.")
      .arg(statement);
}
inline QString functionRefused(const QString& function) {
  return QStringLiteral("این دستور تابع «%1» را به کار می برد که از اینجا اجازه اجرا ندارد. هیچ تغییری انجام نشد.")
      .arg(function);
}
// A refusal of the server's role for the typed statement; the server's own
// words (an isolate) follow on the next line.
inline QString rightRefused(const QString& serverText) {
  return QStringLiteral("این دستور کاری می کند که از اینجا اجازه آن نیست (جداول دفاتر، فایل ها و برنامه های سرور، "
                        "قفل ها یا تغییر کاربر). هیچ تغییری انجام نشد.\r%1")
      .arg(serverText);
}
// A view or trigger (`name`, an isolate) that SQLite cannot read once the
// statement has run: it uses a table or column that is not there (`words`,
// SQLite's, an isolate). SQLite refuses to rename a table or drop a column
// of a file that holds one.
inline QString unresolvedRefused(const QString& name, const QString& words) {
  return QStringLiteral("پس از این دستور نما یا تریگر «%1» جدول یا ستونی را به کار می برد که وجود ندارد (%2)؛ "
                        "چنین نما یا تریگری جلوی تغییر ساختار جداول برنامه را می گیرد و این دستور از اینجا اجرا "
                        "نمی شود. هیچ تغییری انجام نشد.")
      .arg(name, words);
}
// The typed statement met a bound of the query tool: a value larger than the
// size limit, more memory than a query may hold, or more pages added to the
// file than that (or a full disk).
inline QString statementValueTooLarge(int megabytes) {
  return QStringLiteral("این دستور مقداری بزرگ تر از %1 مگابایت می ساخت؛ اجرای آن متوقف شد. هیچ تغییری انجام نشد.")
      .arg(megabytes);
}
inline QString statementTooMuchMemory(int megabytes) {
  return QStringLiteral("اجرای این دستور بیش از %1 مگابایت حافظه لازم داشت و متوقف شد. هیچ تغییری انجام نشد.")
      .arg(megabytes);
}
inline QString statementTooMuchDisk(int megabytes) {
  return QStringLiteral("این دستور بیش از %1 مگابایت به فایل اطلاعات می افزود، یا دیسک پر است؛ اجرای آن متوقف شد. "
                        "هیچ تغییری انجام نشد.")
      .arg(megabytes);
}
inline QString statementRefused(const QString& what) {
  return QStringLiteral("این دستور از اینجا اجرا نمی شود (%1). هیچ تغییری انجام نشد.").arg(what);
}
// A PostgreSQL server where the role of the typed statements cannot be made
// ready by the connected user: nothing runs. The user and the role are
// left-to-right isolates.
inline QString noStatementRole(const QString& user, const QString& role, const QString& reason) {
  return withRoleReason(QStringLiteral("دستورهای نوشته شده روی این سرور اجرا نمی شوند: کاربر «%1» اجازه ساختن یا "
                                       "آماده کردن نقش اجرای آنها را ندارد.\rمدیر سرور بایستی یک بار با کاربر مدیر کل "
                                       "سرور دستوری را اجرا کند.\rنام نقش: %2")
                            .arg(ltrIsolate(user), ltrIsolate(role)),
                        reason);
}
// What the role of the typed statements still holds that it must not, where
// the connected user may not take it away (the reason under
// noStatementRole); a name is a left-to-right isolate.
inline QString statementRoleHoldsBooksRight(const QString& table) {
  return QStringLiteral("این نقش روی «%1» از جداول دفاتر حقی بیش از خواندن دارد").arg(table);
}
inline QString statementRoleOwns(const QString& object) {
  return QStringLiteral("این نقش مالک «%1» در کنار جداول دفاتر است").arg(object);
}
inline QString statementRoleCreatesInBooks() {
  return QStringLiteral("این نقش می تواند در کنار جداول دفاتر جدول یا تابع بسازد");
}
inline QString statementRoleRunsFunction(const QString& function) {
  return QStringLiteral("این نقش اجازه اجرای تابع «%1» سرور را دارد").arg(function);
}
inline QString statementRoleNoTemporary() { return QStringLiteral("این نقش اجازه ساختن جدول های موقت را ندارد"); }
inline QString statementRoleInSearchPath() {
  return QStringLiteral("شمای این نقش در مسیر جستجوی («%1») جلسه های برنامه یا کاربران آمده است")
      .arg(ltrIsolate(QStringLiteral("search_path")));
}
inline QString statementRoleNoSchema() {
  return QStringLiteral("شمای این نقش ساخته نشده است و این کاربر اجازه ساختن آن را ندارد");
}
// Typed statements, or the user's queries, do not run on this server, for
// `reason` (on a line of its own, as withRoleReason puts it), which no run
// by the server's superuser mends (where it would, noStatementRole and
// noReader say so instead).
inline QString statementsNotRun(const QString& reason) {
  return withRoleReason(QStringLiteral("دستورهای نوشته شده روی این سرور اجرا نمی شوند."), reason);
}
inline QString queriesNotRun(const QString& reason) {
  return withRoleReason(QStringLiteral("برنامه های جدید روی این سرور اجرا نمی شوند."), reason);
}
// The search path of the database or of a user names the schema of the
// typed statements' role (`schema`, an isolate): the program's own steps
// would find what the statements make there before the server's own. What
// to do follows.
inline QString roleSchemaInSearchPath(const QString& schema) {
  return QStringLiteral("مسیر جستجوی («%1») پایگاه اطلاعات یا یکی از کاربران سرور، شمای «%2» را نام می برد که "
                        "دستورهای نوشته شده جدول ها و توابع خود را در آن می سازند؛ جلسه های برنامه آنها را پیش از "
                        "جدول ها و توابع خود سرور می یافتند.\rمدیر سرور بایستی این شما را از آن تنظیم بردارد "
                        "(%3).")
      .arg(ltrIsolate(QStringLiteral("search_path")), schema,
           ltrIsolate(QStringLiteral("ALTER DATABASE ... RESET search_path / ALTER ROLE ... RESET search_path")));
}
// The server's administrator took the language plpgsql from everyone (or
// the server has none): the tool's role (`role`) makes the functions it
// reads or runs through in it. What he must grant follows; the role and the
// statement are left-to-right isolates.
inline QString plpgsqlNotGranted(const QString& role) {
  return QStringLiteral("نقش «%1» اجازه به کار بردن زبان «%2» سرور را ندارد که برنامه توابع اجرای خود را با آن "
                        "می سازد.\rمدیر سرور بایستی این اجازه را به این نقش بدهد: %3")
      .arg(ltrIsolate(role), ltrIsolate(QStringLiteral("plpgsql")),
           ltrIsolate(QStringLiteral("GRANT USAGE ON LANGUAGE plpgsql TO ") + role));
}
// The connected user (`user`) may not end his own sessions on the server
// (the right to run pg_terminate_backend, taken from everyone in the
// database but its owner): the program could not stop a statement that runs
// past its time. What the server's administrator must grant (`grant`, a
// statement) in the database (`database`) follows; each a left-to-right
// isolate.
inline QString sessionsNotEnded(const QString& user, const QString& database, const QString& grant) {
  return QStringLiteral("کاربر «%1» اجازه بستن جلسه های خود روی سرور را ندارد و برنامه بدون آن نمی تواند اجرایی را "
                        "که از زمانش گذشت متوقف کند.\rمدیر سرور بایستی این اجازه را در پایگاه اطلاعات «%2» به این "
                        "کاربر بدهد: %3")
      .arg(ltrIsolate(user), ltrIsolate(database), ltrIsolate(grant));
}
// The typed statement would change the settings or the password of the role
// it runs under (`role`, an isolate): the program keeps that role as it
// made it.
inline QString ownRoleRefused(const QString& role) {
  return QStringLiteral("این دستور تنظیمات یا گذرواژه نقش «%1» را تغییر می دهد که دستورهای نوشته شده با آن اجرا "
                        "می شوند؛ این نقش را برنامه نگه می دارد و تنظیمات آن از اینجا تغییر نمی کند (جدول های شما "
                        "بدون آن هم با نامشان پیدا می شوند). هیچ تغییری انجام نشد.")
      .arg(role);
}
// The bound of the temporary files of a typed statement on the server cannot
// be set by the connected user (a superuser's setting, which the reader role
// holds where the server's superuser has made it ready).
inline QString statementRoleNoTemporaryBound() {
  return QStringLiteral("این کاربر نمی تواند اندازه فایل های موقت دستورها را روی سرور محدود کند");
}
// The typed statement itself failed (a typing slip, a table that exists
// already): the database's own words follow, a left-to-right isolate.
inline QString statementFailed(const QString& databaseWords) {
  return QStringLiteral("دستور نوشته شده اجرا نشد و هیچ تغییری انجام نشد. پیام پایگاه اطلاعات:\r%1").arg(databaseWords);
}
inline QString executeQuestion() {
  return QStringLiteral("متن نوشته شده مستقیما روی اطلاعات اجرا خواهد شد و قابل بازگشت نمی باشد.\rآیا ادامه می دهید؟");
}
inline QString dropVatQuestion() {
  return QStringLiteral("ستون های ارزش افزوده از جداول کالا و فاکتور حذف خواهند شد و قابل بازگشت نمی باشند.\rآیا ادامه می دهید؟");
}

}  // namespace querytext
