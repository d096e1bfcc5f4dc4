#pragma once
// The Persian texts of a save refused for a number its column cannot hold
// (books/column_values.h): the field the number belongs to, and the refusal.

#include <QHash>
#include <QString>

namespace valuetext {

// The fields of the columns the documents write, by lower-case table and
// column; an archive twin ("b" + table) has its table's.
inline const QHash<QString, QString>& fieldNames() {
  static const QHash<QString, QString> names = {
      {QStringLiteral("faktor01.ghymatkolyfkh"), QStringLiteral("جمع کل فاکتور")},
      {QStringLiteral("faktor01.naghd"), QStringLiteral("مبلغ نقدی فاکتور")},
      {QStringLiteral("faktor01.mondehfkh"), QStringLiteral("مانده فاکتور")},
      {QStringLiteral("faktor01.gn"), QStringLiteral("مبلغ غیر نقدی فاکتور")},
      {QStringLiteral("faktor01.faknum"), QStringLiteral("شماره فاکتور")},
      {QStringLiteral("faktorl.faknum"), QStringLiteral("شماره فاکتور")},
      {QStringLiteral("faktorl.tedad"), QStringLiteral("تعداد ردیف فاکتور")},
      {QStringLiteral("faktorl.ghymat"), QStringLiteral("قیمت ردیف فاکتور")},
      {QStringLiteral("faktorl.ghymat_2"), QStringLiteral("قیمت ردیف فاکتور")},
      {QStringLiteral("faktorl.joz"), QStringLiteral("نسبت واحدهای ردیف فاکتور")},
      {QStringLiteral("faktorl.rowdiscount"), QStringLiteral("تخفیف ردیف فاکتور")},
      {QStringLiteral("faktorl.rowwage"), QStringLiteral("کارمزد ردیف فاکتور")},
      {QStringLiteral("faktorl.rowwagepercent"), QStringLiteral("درصد کارمزد ردیف فاکتور")},
      {QStringLiteral("faktorl.vatval"), QStringLiteral("مالیات بر ارزش افزوده ردیف فاکتور")},
      {QStringLiteral("anbar.tedad"), QStringLiteral("موجودی کالا")},
      {QStringLiteral("anbar.ghymat"), QStringLiteral("قیمت خرید کالا")},
      {QStringLiteral("anbar.ghymatf"), QStringLiteral("قیمت فروش کالا")},
      {QStringLiteral("anbar.p2"), QStringLiteral("قیمت دوم کالا")},
      {QStringLiteral("anbar.p3"), QStringLiteral("قیمت سوم کالا")},
      {QStringLiteral("anbar.p4"), QStringLiteral("قیمت چهارم کالا")},
      {QStringLiteral("anbar.joz"), QStringLiteral("نسبت واحدهای کالا")},
      {QStringLiteral("anbar.saghf"), QStringLiteral("نقطه سفارش کالا")},
      {QStringLiteral("anbar.kharab"), QStringLiteral("تعداد خراب کالا")},
      {QStringLiteral("mashkhas.mondeh"), QStringLiteral("مانده حساب شخص")},
      {QStringLiteral("mashkhas.saghf"), QStringLiteral("سقف اعتبار شخص")},
      {QStringLiteral("mashkhas2.mondeh"), QStringLiteral("مانده حساب شخص")},
      {QStringLiteral("mashkhas2.saghf"), QStringLiteral("سقف اعتبار شخص")},
      {QStringLiteral("ashkhas.mondehf"), QStringLiteral("مبلغ ردیف حساب شخص")},
      {QStringLiteral("ashkhas2.mondehf"), QStringLiteral("مبلغ ردیف حساب شخص")},
      {QStringLiteral("sandoogh.bestankar_bdehkar"), QStringLiteral("مبلغ ردیف دفتر روزنامه")},
      {QStringLiteral("sandoogh.moojodi"), QStringLiteral("مانده ردیف دفتر روزنامه")},
      {QStringLiteral("asandooghs.sanmj"), QStringLiteral("موجودی صندوق")},
      {QStringLiteral("asandooghs.initbalance"), QStringLiteral("موجودی اولیه صندوق")},
      {QStringLiteral("bank.moojodi"), QStringLiteral("موجودی بانک")},
      {QStringLiteral("bank.initbalance"), QStringLiteral("موجودی اولیه بانک")},
      {QStringLiteral("hazineh.mablagh"), QStringLiteral("مبلغ هزینه یا درآمد")},
      {QStringLiteral("hazineh.naghd"), QStringLiteral("مبلغ نقدی هزینه یا درآمد")},
      {QStringLiteral("hazineh.gn"), QStringLiteral("مبلغ غیر نقدی هزینه یا درآمد")},
      {QStringLiteral("checkk.mablaghch"), QStringLiteral("مبلغ چک یا حواله")},
      {QStringLiteral("bon.mablagh"), QStringLiteral("مبلغ بن")},
      {QStringLiteral("bon.mablaghnet"), QStringLiteral("مبلغ نهایی بن")},
      {QStringLiteral("tghest.mablagh"), QStringLiteral("مبلغ قسط")},
      {QStringLiteral("m_invoice_marketer.wageamount"), QStringLiteral("پورسانت بازاریاب")},
      {QStringLiteral("m_invoice_marketer.wagepercent"), QStringLiteral("درصد پورسانت بازاریاب")},
      {QStringLiteral("afish.ghymatkol"), QStringLiteral("جمع کل قبض")},
      {QStringLiteral("afish.pish"), QStringLiteral("پیش پرداخت قبض")},
      {QStringLiteral("afish.naghd"), QStringLiteral("مبلغ نقدی قبض")},
      {QStringLiteral("afish.gn"), QStringLiteral("مبلغ غیر نقدی قبض")},
      {QStringLiteral("afish.c_heck"), QStringLiteral("مبلغ چک یا کارت قبض")},
      {QStringLiteral("afish.takhfif"), QStringLiteral("تخفیف قبض")},
  };
  return names;
}

// A column no field above names: by its table and column.
inline QString columnField(const QString& table, const QString& column) {
  return QStringLiteral("مقدار ستون %1 جدول %2").arg(column, table);
}

// The number a save would write is larger than its column holds: the field
// (with the row it belongs to), the number, and the bound its size must stay
// below.
inline QString beyondColumn(const QString& field, const QString& value, const QString& limit) {
  return QStringLiteral("%1 به %2 می رسد و بزرگتر از آن است که برنامه ثبت کند؛ اندازه آن باید کمتر از %3 باشد.\r\n"
                        "اطلاعات ثبت نشد")
      .arg(field, value, limit);
}
// A fraction where the column holds whole numbers only.
inline QString notWhole(const QString& field, const QString& value) {
  return QStringLiteral("%1 (%2) باید عدد صحیح باشد.\r\nاطلاعات ثبت نشد").arg(field, value);
}
// A value that is no number at all (a division by zero on the way).
inline QString notANumber(const QString& field) {
  return QStringLiteral("%1 عدد درستی نیست.\r\nاطلاعات ثبت نشد").arg(field);
}

// A text longer than its column holds.
inline QString textTooLong(const QString& field, qsizetype length, int width) {
  return QStringLiteral("%1 %2 حرف دارد و بیشتر از آن است که برنامه ثبت کند؛ اندازه آن باید حداکثر %3 حرف باشد.\r\n"
                        "اطلاعات ثبت نشد")
      .arg(field)
      .arg(length)
      .arg(width);
}
// A number written as text beyond its column.
inline QString textBeyondColumn(const QString& field, const QString& value) {
  return QStringLiteral("%1 (%2) بزرگتر از آن است که برنامه ثبت کند.\r\nاطلاعات ثبت نشد").arg(field, value);
}
// A text of a date, moment or time column in none of the forms the program
// writes there, or no real day or time.
inline QString notADate(const QString& field, const QString& value) {
  return QStringLiteral("%1 (%2) تاریخ یا ساعت درستی نیست.\r\nاطلاعات ثبت نشد").arg(field, value);
}
// A value of another kind than its column holds (a text where a number
// belongs, no GUID where one belongs).
inline QString notAValue(const QString& field, const QString& value) {
  return QStringLiteral("%1 (%2) مقدار درستی برای این ستون نیست.\r\nاطلاعات ثبت نشد").arg(field, value);
}

}  // namespace valuetext
