#pragma once
// The texts that name the administrator's own objects beside the books
// (books/schema/own_objects.h) when they stand in the way of the program's
// own maintenance.

#include <QString>

namespace owntext {

inline QString table() { return QStringLiteral("جدول"); }
inline QString view() { return QStringLiteral("نما"); }
inline QString index() { return QStringLiteral("ایندکس"); }
inline QString trigger() { return QStringLiteral("تریگر"); }
inline QString rule() { return QStringLiteral("قاعده"); }
inline QString function() { return QStringLiteral("تابع"); }
inline QString constraint() { return QStringLiteral("قید"); }
inline QString other() { return QStringLiteral("شیء"); }
// One object: its kind and name, and the table of the books it stands on
// (names are left-to-right isolates).
inline QString object(const QString& kind, const QString& name) { return QStringLiteral("%1 «%2»").arg(kind, name); }
inline QString onTable(const QString& object, const QString& table) {
  return QStringLiteral("%1 روی جدول «%2»").arg(object, table);
}
// A table of the user's that refers to a table of the books.
inline QString reference(const QString& table, const QString& booksTable) {
  return QStringLiteral("ارجاع جدول «%1» به جدول «%2»").arg(table, booksTable);
}
// A column the layout does not declare, added to a table of the books.
inline QString column(const QString& column, const QString& table) {
  return QStringLiteral("ستون «%1» در جدول «%2»").arg(column, table);
}
// Under the list: what the user does, and that nothing changed.
inline QString tail() {
  return QStringLiteral("این موارد از خود برنامه نیستند و برنامه به آنها دست نمی زند. آنها را بردارید یا تغییر دهید "
                        "و دوباره امتحان کنید. هیچ تغییری در اطلاعات داده نشد.");
}

// The layout upgrade, refused.
inline QString upgradeLead() {
  return QStringLiteral("سازگار کردن ساختار پایگاه داده انجام نشد؛ این موارد در کنار جداول دفاتر جلوی آن را گرفتند "
                        "یا با آن اجرا می شدند:");
}

// Dropping the VAT columns, refused.
inline QString vatDropLead() {
  return QStringLiteral("ستون های ارزش افزوده حذف نشدند؛ این موارد به آنها وابسته اند یا خواندنی نیستند و "
                        "جلوی تغییر ساختار جداول را می گیرند:");
}

}  // namespace owntext
