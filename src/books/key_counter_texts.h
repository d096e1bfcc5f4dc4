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

// A counter row the file lacks, or whose counter it leaves empty, that the
// program cannot make past the numbers of its documents: the highest of them
// lies past what the counter's column holds, and the next document would be
// given a number there is already.
inline QString counterRowPastColumn(const QString& table, const QString& keyColumn, const QString& column,
                                    const QString& numbers, const QString& highest, const QString& columnEnd) {
  return QStringLiteral("ستون %3 ردیفی که %2 آن 1 است در جدول %1 در این فایل خالی است یا این ردیف نیست، و برنامه "
                        "نمی تواند آن را پس از شماره های %4 بسازد: بیشترین آنها (%5) از بیشترین مقداری که این ستون "
                        "می پذیرد (%6) بیشتر است؛ پس از بازیابی شماره های تکراری داده می شد")
      .arg(table, keyColumn, column, numbers, highest, columnEnd);
}

// The start ended because another computer still held the books.
inline QString startGaveUp() {
  return QStringLiteral("کامپیوتر دیگری در شبکه هنوز اطلاعات را در اختیار دارد؛ برنامه بسته شد");
}
}  // namespace keytext
