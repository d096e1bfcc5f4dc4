#pragma once
// The system's texts of the data layer.

#include <QString>

namespace dbtext {
inline QString changedByOthers() { return QStringLiteral("اطلاعات توسط کاربران دیگر تغییر کرده است\r\n"); }
inline QString lockedByOthers() {
  return QStringLiteral("اطلاعات توسط کاربران دیگر در حال ویرایش می باشد،مجددا سعی کنید\r\n");
}
// The same alone: a save the server cancelled because another computer held
// its rows at that moment (a deadlock, a serialization failure).
inline QString tryAgain() { return lockedByOthers().trimmed(); }
// The server refused a number larger than its column holds. The program's
// writers check every number before they write it (books/column_values.h),
// so this is told only of a write that did not: the text alone.
inline QString numberBeyondColumn() {
  return QStringLiteral("عددی بزرگتر از آنچه ستون آن نگه می دارد در اطلاعات بود؛ اطلاعات ثبت نشد");
}
inline QString duplicateData() { return QStringLiteral("اطلاعات تکراری وارد برنامه کرده اید\r\n"); }
// A row another user changed or deleted since it was read.
inline QString rowChangedOrDeleted() { return QStringLiteral("اطلاعات مورد نظر تغییر کرده اند یا حذف شده اند"); }
inline QString alreadyDeleted() { return QStringLiteral("اطلاعات مورد نظر قبلا حذف شده اند\r"); }
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString badInvoiceNumber() { return QStringLiteral("شماره فاکتور صحیح نمی باشد"); }
// A write that had to change one row and changed none: the text alone. The
// error's kind (DbError::Kind::RowChanged) tells it apart, never its words.
inline QString rowChangedByOthers() { return changedByOthers().trimmed(); }
// A text that holds the NUL character: one engine would cut the statement at
// it and the other refuse it, so it is refused before it reaches either.
inline QString nulInText() { return QStringLiteral("متن وارد شده نویسه تهی (کد صفر) دارد و ثبت نمی شود"); }
// A statement text of the program that holds a second statement: every road
// of a connection runs one statement per text, so none of it ran.
inline QString secondStatement() {
  return QStringLiteral("هر بار تنها یک دستور اجرا می شود و متن این دستور بیش از یک دستور دارد؛ هیچ یک اجرا نشد");
}
// Another computer holds the database alone (the archive runs there).
inline QString heldAloneElsewhere() {
  return QStringLiteral("کاربر دیگری در حال بایگانی اطلاعات می باشد، لطفا بعدا سعی کنید");
}
// What is wrong with a connection string (`DataBase.txt`, `DataBase2.txt`):
// each line is followed by the string as read, its password left out.
inline QString connectionStringEmpty() { return QStringLiteral("رشته اتصال پایگاه داده خالی است"); }
inline QString serverAddressWrong() { return QStringLiteral("نشانی سرور در رشته اتصال زیر نیامده یا نادرست است:"); }
inline QString databaseNameWrong() { return QStringLiteral("نام پایگاه داده در رشته اتصال زیر نیامده یا نادرست است:"); }
inline QString databaseFileMissing() { return QStringLiteral("مسیر فایل پایگاه داده در رشته اتصال زیر نیامده است:"); }
// A connection that could not be opened, followed by the file or the server's
// address (and the engine's own reason, where it gives one).
inline QString databaseFileNotOpened() { return QStringLiteral("فایل پایگاه داده زیر باز نشد:"); }
inline QString databaseFileNotFound() { return QStringLiteral("فایل پایگاه داده زیر وجود ندارد:"); }
inline QString serverNotReached() { return QStringLiteral("ارتباط با سرور پایگاه داده زیر برقرار نشد:"); }
inline QString serverDatabaseNotOpened() { return QStringLiteral("پایگاه داده زیر روی سرور باز نشد:"); }
// Why a server could not be reached, in the program's words, after the
// address: the host and the user as left-to-right pieces.
inline QString noSuchHost(const QString& host) {
  return QStringLiteral("کامپیوتری به نام %1 در شبکه پیدا نشد؛ نام یا نشانی سرور را در رشته اتصال بررسی کنید").arg(host);
}
inline QString serverRefused(const QString& host, int port) {
  return QStringLiteral("کامپیوتر %1 اتصال به درگاه %2 را نپذیرفت؛ سرور پایگاه داده روی آن اجرا نمی شود یا درگاه آن "
                        "در رشته اتصال درست نیست")
      .arg(host)
      .arg(port);
}
inline QString serverNoAnswer(const QString& host, int port) {
  return QStringLiteral("کامپیوتر %1 در درگاه %2 پاسخ نداد؛ روشن بودن آن کامپیوتر و شبکه را بررسی کنید").arg(host).arg(port);
}
inline QString serverLoginRefused(const QString& user) {
  return QStringLiteral("سرور نام کاربر %1 یا رمز عبور آن را نپذیرفت").arg(user);
}
inline QString serverEntryRefused(const QString& user) {
  return QStringLiteral("سرور به کاربر %1 اجازه ورود به این پایگاه داده را نداد").arg(user);
}
inline QString serverNotAcceptingNow() {
  return QStringLiteral("سرور فعلا اتصال تازه ای نمی پذیرد؛ کمی بعد دوباره سعی کنید");
}
// Before the engine's or the driver's own words, set apart as a detail.
inline QString originalErrorText() { return QStringLiteral("متن اصلی خطا: "); }
inline QString driverMissing(const QString& engine) {
  return QStringLiteral("برنامه راه انداز پایگاه داده %1 روی این کامپیوتر نصب نیست").arg(engine);
}
inline QString folderNotMade() { return QStringLiteral("پوشه زیر برای فایل پایگاه داده ساخته نشد:"); }
inline QString badServerDatabaseName() {
  return QStringLiteral("نام پایگاه داده زیر را سرور نمی پذیرد (خالی است، از 63 بایت بلندتر است یا نویسه کنترلی دارد):");
}
// The short head of a lost or refused connection.
inline QString connectionLost() { return QStringLiteral("خطای اتصال به پایگاه داده\r\n"); }
inline QString connectError() {
  return QStringLiteral("خطای اتصال به پایگاه داده\r\nبه صورت دستی بایستی \r\n به پایگاه داده متصل شوید\r\n");
}
// A path a user chose or a setting stores that is one of the books' files
// (foundation/db/books_files.h), followed by the path; then, when the path is
// another name of it (a link), the file it is.
inline QString booksFileRefused() {
  return QStringLiteral("فایل زیر از فایل های اطلاعات برنامه است و برای این کار باز نمی شود:");
}
inline QString sameFileAs(const QString& booksFile) { return QStringLiteral("همان فایل %1 است").arg(booksFile); }
}  // namespace dbtext
