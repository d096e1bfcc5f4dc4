/*
 * Builds the Persian messages for a save that is refused because a value does not suit its column.
 * A caller gets a field phrase first, from the hash of fieldNames by "table.column" or from
 * columnField when the hash has none, and hands it to the refusal function that fits the failure.
 * The phrase opens the sentence, so it must be a noun phrase without a full stop. Each refusal
 * closes with a line saying that the information was not recorded, so it is true only where the
 * save is really given up. The functions only format: they check no value against its column.
 */
#pragma once
// The Persian texts of a save refused for a number its column cannot hold
// (books/column_values.h): the field the number belongs to, and the refusal.

#include <QHash>
#include <QString>

namespace valuetext {

// The fields of the columns the documents write, by lower-case table and
// column; an archive twin ("b" + table) has its table's.
inline const QHash<QString, QString>& fieldNames() {
  // Built once, on the first call: the static of an inline function is one object for the whole
  // program, and it is constant from then on. Keys are matched exactly, so "Anbar.Tedad" finds
  // nothing until it is made lower-case. An archive table loses its "b" before the lookup:
  // "bfaktor01.naghd" is asked as "faktor01.naghd". The "b" cannot be cut blindly, though, since
  // "bank" and "bon" begin with one of their own. No key stands twice; a second entry with the
  // same key would silently replace the first.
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
      {QStringLiteral("rtrans.tedad"), QStringLiteral("تعداد کالای انتقالی به آشپزخانه")},
      {QStringLiteral("rtrans.ghymat"), QStringLiteral("قیمت کالای انتقالی به آشپزخانه")},
      {QStringLiteral("rzaye.tedad"), QStringLiteral("تعداد کالای ضایعاتی")},
      {QStringLiteral("rzaye.ghymat"), QStringLiteral("قیمت کالای ضایعاتی")},
      {QStringLiteral("nconsumerprice.consumerprice"), QStringLiteral("قیمت مصرف کننده کالا")},
      {QStringLiteral("nrowdiscount.rpercent"), QStringLiteral("درصد تخفیف ردیفی کالا")},
      {QStringLiteral("nrowdiscount.res3float"), QStringLiteral("مبلغ تخفیف ردیفی کالا")},
      {QStringLiteral("nautorowsell.tedad"), QStringLiteral("تعداد ردیف خودکار")},
      {QStringLiteral("nautorowsell.autoprice"), QStringLiteral("مبلغ ردیف خودکار")},
      {QStringLiteral("nautorowsell.autopercent"), QStringLiteral("درصد ردیف خودکار")},
      {QStringLiteral("nautorowbuy.tedad"), QStringLiteral("تعداد ردیف خودکار")},
      {QStringLiteral("nautorowbuy.autoprice"), QStringLiteral("مبلغ ردیف خودکار")},
      {QStringLiteral("nautorowbuy.autopercent"), QStringLiteral("درصد ردیف خودکار")},
      {QStringLiteral("nautorowrevsell.tedad"), QStringLiteral("تعداد ردیف خودکار")},
      {QStringLiteral("nautorowrevsell.autoprice"), QStringLiteral("مبلغ ردیف خودکار")},
      {QStringLiteral("nautorowrevsell.autopercent"), QStringLiteral("درصد ردیف خودکار")},
      {QStringLiteral("nautorowrevbuy.tedad"), QStringLiteral("تعداد ردیف خودکار")},
      {QStringLiteral("nautorowrevbuy.autoprice"), QStringLiteral("مبلغ ردیف خودکار")},
      {QStringLiteral("nautorowrevbuy.autopercent"), QStringLiteral("درصد ردیف خودکار")},
      {QStringLiteral("m_marketer_percent.percent"), QStringLiteral("درصد پورسانت بازاریاب")},
      {QStringLiteral("wfaknums.kharid"), QStringLiteral("شماره فاکتور خرید بعدی")},
      {QStringLiteral("wfaknums.foorosh"), QStringLiteral("شماره فاکتور فروش بعدی")},
      {QStringLiteral("wfaknums.marjooeas"), QStringLiteral("شماره فاکتور برگشت از فروش بعدی")},
      {QStringLiteral("wfaknums.marjooebe"), QStringLiteral("شماره فاکتور برگشت از خرید بعدی")},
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
      {QStringLiteral("nyinvenval.thecount"), QStringLiteral("موجودی کالا در سال مالی")},
      {QStringLiteral("nycashholders.amount"), QStringLiteral("موجودی صندوق در سال مالی")},
      {QStringLiteral("nybanks.amount"), QStringLiteral("موجودی بانک در سال مالی")},
      {QStringLiteral("nyoldtotals.sell"), QStringLiteral("جمع فروش سال مالی")},
      {QStringLiteral("nyoldtotals.retsell"), QStringLiteral("جمع برگشت از فروش سال مالی")},
      {QStringLiteral("nyoldtotals.buy"), QStringLiteral("جمع خرید سال مالی")},
      {QStringLiteral("nyoldtotals.retbuy"), QStringLiteral("جمع برگشت از خرید سال مالی")},
      {QStringLiteral("nyoldtotals.expense"), QStringLiteral("جمع هزینه های سال مالی")},
      {QStringLiteral("nyoldtotals.income"), QStringLiteral("جمع درآمدهای سال مالی")},
      {QStringLiteral("nyoldtotals.checkin_init"), QStringLiteral("چک های دریافتی ابتدای سال مالی")},
      {QStringLiteral("nyoldtotals.checkin_end"), QStringLiteral("چک های دریافتی پایان سال مالی")},
      {QStringLiteral("nyoldtotals.checkout_init"), QStringLiteral("چک های پرداختی ابتدای سال مالی")},
      {QStringLiteral("nyoldtotals.checkout_end"), QStringLiteral("چک های پرداختی پایان سال مالی")},
      {QStringLiteral("nyoldtotals.debit_init"), QStringLiteral("بدهکاران ابتدای سال مالی")},
      {QStringLiteral("nyoldtotals.debit_end"), QStringLiteral("بدهکاران پایان سال مالی")},
      {QStringLiteral("nyoldtotals.credit_init"), QStringLiteral("بستانکاران ابتدای سال مالی")},
      {QStringLiteral("nyoldtotals.credit_end"), QStringLiteral("بستانکاران پایان سال مالی")},
      {QStringLiteral("nyoldtotals.give_vat"), QStringLiteral("ارزش افزوده پرداختی سال مالی")},
      {QStringLiteral("nyoldtotals.give_muni"), QStringLiteral("عوارض پرداختی سال مالی")},
      {QStringLiteral("nyoldtotals.get_vat"), QStringLiteral("ارزش افزوده دریافتی سال مالی")},
      {QStringLiteral("nyoldtotals.get_muni"), QStringLiteral("عوارض دریافتی سال مالی")},
      {QStringLiteral("nyoldtotals.sell_khadamat"), QStringLiteral("جمع فروش خدمات سال مالی")},
      {QStringLiteral("nyoldtotals.retsell_khadamat"), QStringLiteral("جمع برگشت از فروش خدمات سال مالی")},
      {QStringLiteral("nyoldtotals.buy_khadamat"), QStringLiteral("جمع خرید خدمات سال مالی")},
      {QStringLiteral("nyoldtotals.retbuy_khadamat"), QStringLiteral("جمع برگشت از خرید خدمات سال مالی")},
      {QStringLiteral("nyoldtotals.discount_give"), QStringLiteral("جمع تخفیف های داده شده سال مالی")},
      {QStringLiteral("nyoldtotals.discount_get"), QStringLiteral("جمع تخفیف های گرفته شده سال مالی")},
      {QStringLiteral("afish.ghymatkol"), QStringLiteral("جمع کل قبض")},
      {QStringLiteral("afish.pish"), QStringLiteral("پیش پرداخت قبض")},
      {QStringLiteral("afish.naghd"), QStringLiteral("مبلغ نقدی قبض")},
      {QStringLiteral("afish.gn"), QStringLiteral("مبلغ غیر نقدی قبض")},
      {QStringLiteral("afish.c_heck"), QStringLiteral("مبلغ چک یا کارت قبض")},
      {QStringLiteral("afish.takhfif"), QStringLiteral("تخفیف قبض")},
      {QStringLiteral("anovan.ghymat"), QStringLiteral("قیمت فروش خدمت")},
      {QStringLiteral("anovan.ghk"), QStringLiteral("قیمت خرید خدمت")},
      {QStringLiteral("unos.czamin"), QStringLiteral("شماره سند زمین")},
      {QStringLiteral("unos.chazineh"), QStringLiteral("شماره سند هزینه پروژه")},
      {QStringLiteral("unos.cmasaleh"), QStringLiteral("شماره سند مصالح")},
      {QStringLiteral("unos.cvahed"), QStringLiteral("شماره فاکتور واحد ساختمانی")},
      {QStringLiteral("uprj.vaheds"), QStringLiteral("تعداد واحدهای پروژه")},
      {QStringLiteral("uvaheds.vsize"), QStringLiteral("اندازه واحد ساختمانی")},
      {QStringLiteral("uvaheds.vtozihat"), QStringLiteral("توضیحات واحد ساختمانی")},
      {QStringLiteral("uvaheds.price"), QStringLiteral("قیمت فروش واحد ساختمانی")},
      {QStringLiteral("uzamin.faknum"), QStringLiteral("شماره سند زمین")},
      {QStringLiteral("uzamin.price"), QStringLiteral("قیمت زمین")},
      {QStringLiteral("uzamin.naghd"), QStringLiteral("مبلغ نقدی سند زمین")},
      {QStringLiteral("uzamin.gn"), QStringLiteral("مبلغ غیر نقدی سند زمین")},
      {QStringLiteral("uzamin.mondeh"), QStringLiteral("مانده سند زمین")},
      {QStringLiteral("uhazineh.price"), QStringLiteral("مبلغ هزینه پروژه")},
      {QStringLiteral("uhazineh.naghd"), QStringLiteral("مبلغ نقدی هزینه پروژه")},
      {QStringLiteral("uhazineh.gn"), QStringLiteral("مبلغ غیر نقدی هزینه پروژه")},
      {QStringLiteral("uhazineh.mondeh"), QStringLiteral("مانده هزینه پروژه")},
      {QStringLiteral("uhazineh.takhfif"), QStringLiteral("تخفیف هزینه پروژه")},
  };
  // The reference stays valid until the program ends. For a key that is not there, value() gives
  // an empty string and adds nothing, and a refusal built on that would lack its subject;
  // columnField covers this case. Different keys may share one text, as "faktorl.ghymat" and
  // "faktorl.ghymat_2" do, so a text cannot be turned back into its column.
  return names;
}

// A column no field above names: by its table and column.
inline QString columnField(const QString& table, const QString& column) {
  // The sentence names the column before the table, so the arguments go in the opposite order to
  // the parameters: %1 is the column, %2 the table. Table "anbar" with column "xyz" reads as
  // "value of column xyz, table anbar". The names appear exactly as passed, and the result is a
  // phrase like those of fieldNames, so it can be given as `field` to the refusals below.
  return QStringLiteral("مقدار ستون %1 جدول %2").arg(column, table);
}

// The number a save would write is larger than its column holds: the field
// (with the row it belongs to), the number, and the bound its size must stay
// below.
inline QString beyondColumn(const QString& field, const QString& value, const QString& limit) {
  // The wording says that the field reaches `value`, which suits a computed balance as well as a
  // typed amount. `limit` is exclusive and concerns the size, sign aside: for a column of three
  // whole digits it would be 1000, since 999 fits while 1000 and -1000 do not. Passing the largest
  // number that fits would tell the user a bound one step too low. The three texts go in by one
  // arg call, which fills the markers in a single pass, so a "%2" inside one of them is shown as
  // it stands.
  return QStringLiteral("%1 به %2 می رسد و بزرگتر از آن است که برنامه ثبت کند؛ اندازه آن باید کمتر از %3 باشد.\r\n"
                        "اطلاعات ثبت نشد")
      .arg(field, value, limit);
}
// A fraction where the column holds whole numbers only.
inline QString notWhole(const QString& field, const QString& value) {
  // The number stands in brackets after the field so that the user sees the fraction that was
  // refused, 2.5 for example. `value` must therefore still carry its fraction: rounded to 3 for
  // display, it would make the message contradict itself. No bound is named, since the size is not
  // what is wrong.
  return QStringLiteral("%1 (%2) باید عدد صحیح باشد.\r\nاطلاعات ثبت نشد").arg(field, value);
}
// A value that is no number at all (a division by zero on the way).
inline QString notANumber(const QString& field) {
  // Takes no value, unlike the other refusals, because a result that is not a number has no digits
  // worth showing; the field alone must tell the user where to look.
  return QStringLiteral("%1 عدد درستی نیست.\r\nاطلاعات ثبت نشد").arg(field);
}

// A text longer than its column holds.
inline QString textTooLong(const QString& field, qsizetype length, int width) {
  // `width` is inclusive here, as the text says "at most": with 50, a text of 50 characters fits
  // and one of 51 does not, whereas the limit of beyondColumn is exclusive. A length of 60 is told
  // together with the 50, which shows how much has to go. The two counts are integers, so arg
  // formats them in calls of their own. Each call fills the lowest marker left, so the order
  // field, length, width must be kept, and the field may hold no marker such as "%2", which the
  // next call would fill.
  return QStringLiteral("%1 %2 حرف دارد و بیشتر از آن است که برنامه ثبت کند؛ اندازه آن باید حداکثر %3 حرف باشد.\r\n"
                        "اطلاعات ثبت نشد")
      .arg(field)
      .arg(length)
      .arg(width);
}
// A number written as text beyond its column.
inline QString textBeyondColumn(const QString& field, const QString& value) {
  // Shows the refused text in brackets but names no bound, so it needs neither a limit nor a width
  // from the caller. Where the bound is at hand, beyondColumn (a size) or textTooLong (a count of
  // characters) tells the user more.
  return QStringLiteral("%1 (%2) بزرگتر از آن است که برنامه ثبت کند.\r\nاطلاعات ثبت نشد").arg(field, value);
}
// A text of a date, moment or time column in none of the forms the program
// writes there, or no real day or time.
inline QString notADate(const QString& field, const QString& value) {
  // One message serves two cases: a text whose form is not recognised, and a well-formed one that
  // names no real moment, such as an hour of 25. Pass the text unparsed, since a value already
  // converted to a date would no longer show what was wrong with it.
  return QStringLiteral("%1 (%2) تاریخ یا ساعت درستی نیست.\r\nاطلاعات ثبت نشد").arg(field, value);
}
// A value of another kind than its column holds (a text where a number
// belongs, no GUID where one belongs).
inline QString notAValue(const QString& field, const QString& value) {
  // Leaves the expected kind unnamed, so that one message serves numbers, GUIDs and others alike.
  // An empty `value` leaves an empty pair of brackets. As in the other refusals the closing
  // sentence follows "\r\n", so code that splits a message into reason and outcome must look for
  // both characters.
  return QStringLiteral("%1 (%2) مقدار درستی برای این ستون نیست.\r\nاطلاعات ثبت نشد").arg(field, value);
}

}  // namespace valuetext
