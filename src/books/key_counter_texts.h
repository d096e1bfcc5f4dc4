#pragma once
// The texts of the key counters (books/key_counters.h).

#include <QString>

namespace keytext {
// A counter whose next key would lie past what its column can hold: no row
// could be added to the table after the restore.
inline QString counterPastColumn(const QString& table, const QString& column, const QString& nextKey,
                                 const QString& columnEnd) {
  return QStringLiteral("کلید بعدی ستون %2 جدول %1 در این فایل (%3) از بیشترین مقداری که این ستون می پذیرد (%4) "
                        "بیشتر است؛ پس از بازیابی هیچ ردیفی در این جدول ثبت نمی شد")
      .arg(table, column, nextKey, columnEnd);
}
// The start ended because another computer still held the books.
inline QString startGaveUp() {
  return QStringLiteral("کامپیوتر دیگری در شبکه هنوز اطلاعات را در اختیار دارد؛ برنامه بسته شد");
}
}  // namespace keytext
