#pragma once
// The Persian texts of a refused restore: what is wrong with the file (the
// SQLite books, and the values every restore road judges alike,
// fiscal/restored_values.h). Tables and columns are named as the file
// stores them.

#include <QString>

namespace restoretext {

// The file's texts are in an encoding the program never writes.
inline QString wrongEncoding(const QString& encoding) {
  return QStringLiteral("متن های این فایل با کدگذاری %1 نوشته شده اند؛ برنامه متن ها را فقط با کدگذاری UTF-8 "
                        "می نویسد، پس این فایل پشتیبان برنامه نیست")
      .arg(encoding);
}
// A table or index defined otherwise than the program defines it; the part
// found follows.
inline QString foreignTableDefinition(const QString& table) {
  return QStringLiteral("تعریف جدول %1 در این فایل آن نیست که برنامه می نویسد و بازیابی نمی شود:").arg(table);
}
inline QString foreignIndexDefinition(const QString& index) {
  return QStringLiteral("تعریف فهرست (index) %1 در این فایل آن نیست که برنامه می نویسد و بازیابی نمی شود:").arg(index);
}
// The file's pages do not read back whole; SQLite's finding follows.
inline QString fileDamaged() { return QStringLiteral("این فایل آسیب دیده است:"); }

// A row of the file, by the key the program gave it or by its place.
inline QString rowByKey(const QString& keyColumn, const QString& key) {
  return QStringLiteral("ردیفی که %1 آن %2 است").arg(keyColumn, key);
}
inline QString rowByPlace(const QString& place) { return QStringLiteral("ردیف شماره %1").arg(place); }

// A value the program's column cannot hold: the table, the column, the row,
// and why.
inline QString valueRefused(const QString& table, const QString& column, const QString& row, const QString& why) {
  return QStringLiteral("مقدار ستون %2 جدول %1 در %3 %4؛ برنامه چنین مقداری نمی نویسد و این فایل بازیابی نمی شود")
      .arg(table, column, row, why);
}
inline QString notANumber() { return QStringLiteral("عدد نیست"); }
inline QString notAWholeNumber() { return QStringLiteral("عدد صحیح نیست"); }
inline QString numberOutOfRange() { return QStringLiteral("بیرون از اندازه ای است که این ستون می پذیرد"); }
inline QString binaryData() { return QStringLiteral("داده دودویی است، نه متن و نه عدد"); }
inline QString textTooLong(int width) {
  return QStringLiteral("از %1 نویسه ای که این ستون می پذیرد بلندتر است").arg(width);
}
inline QString nulCharacter() { return QStringLiteral("نویسه تهی (NUL) دارد"); }
inline QString notAnIdentity() { return QStringLiteral("شناسه یکتا (GUID) نیست"); }
inline QString notUtf8() { return QStringLiteral("متنی با کدگذاری UTF-8 نیست"); }
inline QString notADate() {
  return QStringLiteral("تاریخ یا ساعتی به شکلی که برنامه در این ستون می نویسد نیست، یا روزی از تقویم نیست");
}
// A row of a file's data that holds more or fewer values than the columns
// the file names for its table.
inline QString rowValueCount(const QString& table, const QString& row, qsizetype values, qsizetype columns) {
  return QStringLiteral("%2 جدول %1 در این فایل %3 مقدار دارد، ولی این فایل برای این جدول %4 ستون نام برده است؛ "
                        "این فایل بازیابی نمی شود")
      .arg(table, row)
      .arg(values)
      .arg(columns);
}
// A row whose value refers to a row of another table that the file does not
// hold.
inline QString referenceMissing(const QString& table, const QString& columns, const QString& row,
                                const QString& referred) {
  return QStringLiteral("%3 جدول %1 در ستون %2 به ردیفی از جدول %4 اشاره می کند که در این فایل نیست؛ "
                        "این فایل بازیابی نمی شود")
      .arg(table, columns, row, referred);
}
// The data of a table, or the file, that could not be read to its end.
inline QString dataNotRead(const QString& table) {
  return QStringLiteral("داده های جدول %1 در این فایل تا پایان خوانده نشد؛ این فایل ناقص یا آسیب دیده است").arg(table);
}
inline QString fileNotRead() {
  return QStringLiteral("این فایل تا پایان خوانده نشد؛ این فایل ناقص یا آسیب دیده است، یا پشتیبان برنامه نیست");
}
// A column that must hold a value and has none in the row.
inline QString valueMissing(const QString& table, const QString& column, const QString& row) {
  return QStringLiteral("ستون %2 جدول %1 در %3 مقداری ندارد، ولی برنامه این ستون را هیچ گاه خالی نمی گذارد؛ "
                        "این فایل بازیابی نمی شود")
      .arg(table, column, row);
}
// Two rows of a table with the same value where it must be single.
inline QString valueRepeated(const QString& table, const QString& columns, const QString& row) {
  return QStringLiteral("%3 جدول %1 در ستون %2 همان مقداری را دارد که ردیف دیگری از همین جدول دارد، ولی این مقدار "
                        "باید یکتا باشد؛ این فایل بازیابی نمی شود")
      .arg(table, columns, row);
}
// The counter of a table's keys beyond what its keys can take.
inline QString keyCounterRefused(const QString& table, const QString& value) {
  return QStringLiteral("شمارنده کلیدهای جدول %1 در این فایل (%2) بیرون از اندازه ای است که کلیدهای این جدول "
                        "می پذیرند؛ این فایل بازیابی نمی شود")
      .arg(table, value);
}
// The rows could not be copied for another reason; SQLite's text follows.
inline QString rowsNotCopied(const QString& table) {
  return QStringLiteral("ردیف های جدول %1 این فایل رونوشت نشدند:").arg(table);
}
inline QString fileRowsNotCopied() { return QStringLiteral("ردیف های این فایل رونوشت نشدند:"); }
// A file or database another program holds.
inline QString fileBusy() {
  return QStringLiteral("فایل پشتیبان یا اطلاعات برنامه در دست برنامه دیگری است؛ کمی بعد دوباره سعی کنید");
}
// The file of an earlier layout that could not be brought to the current
// one; the step and SQLite's text follow.
inline QString layoutNotBrought() {
  return QStringLiteral("ساختار اطلاعات این فایل به ساختار اطلاعات این برنامه در نیامد:");
}

}  // namespace restoretext
