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

// The documents each counter row's counter numbers, as the texts of the
// numbers' rule name them (books/document_numbers.h).
inline QString invoiceKind(const QString& kindWord) { return QStringLiteral("فاکتور ") + kindWord; }
inline QString personnelReceiptKind() { return QStringLiteral("قبض پرسنلی"); }
inline QString serviceReceiptKind() { return QStringLiteral("قبض عکاسی"); }
inline QString landDealKind() { return QStringLiteral("سند معامله زمین"); }
inline QString projectExpenseKind() { return QStringLiteral("سند هزینه پروژه"); }
inline QString materialsDealKind() { return QStringLiteral("سند معامله مصالح"); }
inline QString unitInvoiceKind() { return QStringLiteral("سند واحد ساختمانی"); }

// What to do once a counter has reached its end: an invoice's typed number
// becomes its kind's counter, a receipt's or a construction document's is
// taken as typed.
inline QString invoiceRemedy() {
  return QStringLiteral("برای ادامه، «تغيير» کنار شماره را تیک بزنید و شماره کوچکتری وارد کنید تا شماره ها از آن "
                        "ادامه یابند");
}
inline QString receiptRemedy() {
  return QStringLiteral("برای ادامه، شماره هر قبض را خودتان در جعبه «شماره قبض» وارد کنید");
}
inline QString constructionRemedy() {
  return QStringLiteral("برای ادامه، شماره هر سند را خودتان در جعبه «شماره سند» وارد کنید");
}

// A counter whose next number would not fit its column or its documents':
// it has given its last number.
inline QString counterAtEnd(const QString& kind, const QString& last, const QString& remedy) {
  return QStringLiteral("شماره های %1 به آخرین شماره ای که برنامه نگه می دارد (%2) رسیده است و شماره بعدی داده "
                        "نمی شود؛ %3")
      .arg(kind, last, remedy);
}

// A counter that holds what no number is counted on from (a receipt's with a
// blank or a character that shows nothing, a whole counter's that is no
// whole number of 0 or more): no number is given from it until the program's
// start sets it past the kind's documents.
inline QString counterUncountable(const QString& kind, const QString& stored) {
  return QStringLiteral("شماره بعدی %1 داده نمی شود: شماره ای که برنامه شماره های %1 را از آن ادامه می دهد (%2) "
                        "عدد درستی نیست یا فاصله یا نویسه ای نادیدنی دارد؛ برنامه را ببندید و دوباره باز کنید تا "
                        "این شماره پس از بیشترین شماره %1 گذاشته شود")
      .arg(kind, stored);
}

// A typed number past what the kind can take: the numbers after it would
// not fit.
inline QString typedNumberPastLimit(const QString& kind, const QString& typed, const QString& highest) {
  return QStringLiteral("شماره %2 برای %1 پذیرفته نمی شود، چون شماره های بعد از آن در برنامه جا نمی شوند؛ بزرگترین "
                        "شماره ای که می توانید برای %1 وارد کنید %3 است")
      .arg(kind, typed, highest);
}
// A typed number whose letters leave no room for the digits of the numbers
// after it.
inline QString typedNumberLeavesNoRoom(const QString& kind, const QString& typed, int width) {
  return QStringLiteral("شماره %2 برای %1 پذیرفته نمی شود: شماره %1 حداکثر %3 نویسه دارد و حروف این شماره جایی "
                        "برای رقم های شماره های بعد از آن نمی گذارد")
      .arg(kind, typed, QString::number(width));
}

// What may be typed as a document's number: an invoice's or a construction
// document's (`highest` the largest its kind takes), a receipt's (two
// examples).
inline QString wholeNumberForm(const QString& kind, const QString& highest) {
  return QStringLiteral("شماره %1 عددی صحیح از 1 تا %2 است که تنها با رقم نوشته می شود").arg(kind, highest);
}
inline QString receiptNumberForm(const QString& kind, const QString& example, const QString& withLetters) {
  return QStringLiteral("شماره %1 با رقم هایی تمام می شود که عددی از 1 به بالا می سازند، و پیش از آنها تنها حرف یا "
                        "نشانه می آید، بی هیچ فاصله، نیم فاصله یا نویسه نادیدنی دیگری؛ مانند %2 یا %3")
      .arg(kind, example, withLetters);
}
// A typed number not of its kind's form, and a number box left empty; `form`
// says what may be typed.
inline QString typedNumberMalformed(const QString& kind, const QString& typed, const QString& form) {
  return QStringLiteral("شماره «%2» برای %1 پذیرفته نمی شود؛ %3").arg(kind, typed, form);
}
inline QString documentNumberMissing(const QString& kind, const QString& form) {
  return QStringLiteral("شماره %1 وارد نشده است؛ %2").arg(kind, form);
}

// The start ended because another computer still held the books.
inline QString startGaveUp() {
  return QStringLiteral("کامپیوتر دیگری در شبکه هنوز اطلاعات را در اختیار دارد؛ برنامه بسته شد");
}
}  // namespace keytext
