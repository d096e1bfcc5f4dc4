/*
 * Supplies the Persian wording of the restaurant's report windows and prints, along with the names
 * under which those windows store their grid layouts and height. Most functions return a fixed
 * literal; the ranged profit title is put together from its two dates. The wording may be changed
 * freely, but the storage names near the end are keys to data already saved on the user's machine.
 */
#pragma once
// The Persian texts of the restaurant's reports: the transfers with the
// daily sales, the waste, and the restaurant's profit.

#include <QString>

namespace resttext {

inline QString transfersReportCaption() { return QStringLiteral("گزارش انتقالي ها"); }
inline QString wasteReportCaption() { return QStringLiteral("ضايعات"); }
inline QString profitCaption() { return QStringLiteral("گزارش سود و زيان"); }

// Ends in "از" (from) and is completed by toWord(): button, first date, "تا", second date read as
// one sentence.
inline QString reportFromButton() { return QStringLiteral("تهيه گزارش از"); }
inline QString toWord() { return QStringLiteral("تا"); }
inline QString byMonth() { return QStringLiteral("دسته بندي تاريخ براساس ماه"); }
inline QString transfersList() { return QStringLiteral("ليست مواد مصرفي"); }
inline QString dailyList() { return QStringLiteral("ليست فروش روزانه"); }
inline QString transfersTotal() { return QStringLiteral("مجموع مبالغ انتقال يافته"); }
inline QString salesTotal() { return QStringLiteral("مجموع فروش"); }
inline QString wasteTotal() { return QStringLiteral("مجموع مبالغ  ضايعات"); }
inline QString printTransfers() { return QStringLiteral("چاپ کردن مواد مصرفي"); }
inline QString printDaily() { return QStringLiteral("چاپ کردن فروش روزانه"); }
inline QString printWaste() { return QStringLiteral("چاپ کردن ضايعات"); }
// An empty date as the user sees it, four, two and two places. It is not an empty string, so it
// must be turned into one before it goes into a RestaurantRange, which would otherwise count as
// ranged.
inline QString noDate() { return QStringLiteral("____/__/__"); }

// Grid titles.
inline QString colCode() { return QStringLiteral("کد"); }
inline QString colName() { return QStringLiteral("نام کالا"); }
inline QString colDate() { return QStringLiteral("تاريخ"); }
// Pieces here, cartons in the next title: the two units in which a kitchen summary gives its
// quantities.
inline QString colUnits() { return QStringLiteral("تعداد(عدد)"); }
inline QString colCartons() { return QStringLiteral("تعداد(کارتن)"); }
inline QString colTotal() { return QStringLiteral("مبلغ کل"); }
inline QString colOrder() { return QStringLiteral("نام سفارش"); }
inline QString colQuantity() { return QStringLiteral("تعداد"); }
inline QString colAmount() { return QStringLiteral("مبلغ"); }

// Prints.
inline QString printAllQuestion() { return QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"); }
inline QString transfersPrintTitle() { return QStringLiteral("مواد مصرفی"); }
inline QString dailyPrintTitle() { return QStringLiteral("فروش روزانه"); }
inline QString wastePrintTitle() { return QStringLiteral("ضایعات"); }
// The blank at the end parts the colon from the amount; profitLead() below has none.
inline QString totalLead() { return QStringLiteral("مجموع: "); }

// The profit report.
inline QString profitTitle() { return QStringLiteral("گزارش سود رستوران"); }
// The dates are inserted as they are given, so both must be filled; profitTitle() is the one for a
// report without a range.
inline QString profitTitleRange(const QString& from, const QString& to) {
  return QStringLiteral("گزارش سود رستوران از ") + from + QStringLiteral(" تا  ") + to;
}
// The six texts from here to waste() are the line labels that profitLineLabel() hands out.
inline QString dailySales() { return QStringLiteral("فروش روزانه"); }
inline QString shopProfit() { return QStringLiteral("سود فروشگاه"); }
inline QString expenses() { return QStringLiteral("هزینه ها"); }
inline QString incomes() { return QStringLiteral("درآمد ها"); }
inline QString kitchen() { return QStringLiteral("انتقالی آشپزخانه"); }
inline QString waste() { return QStringLiteral("ضایعات"); }
inline QString profitLead() { return QStringLiteral("سود:"); }
inline QString profitHint() { return QStringLiteral("براي تهيه گزارشات ماهانه از دفتر ترازنامه استفاده کنيد"); }
// What "سود فروشگاه" counts.
inline QString shopProfitHint() {
  return QStringLiteral("سود فروشگاه از همه ردیف های فاکتورها، از هر نوع، محاسبه می شود");
}
inline QString searchButton() { return QStringLiteral("تعيين تاريخ"); }
inline QString backButton() { return QStringLiteral("بازگشت"); }
// Written as one word, unlike incomes() above, which has a blank before "ها".
inline QString incomesHeader() { return QStringLiteral("درآمدها"); }
inline QString costsHeader() { return QStringLiteral("هزینه ها"); }
inline QString amountHeader() { return QStringLiteral("مبلغ"); }
inline QString titleHeader() { return QStringLiteral("شرح"); }

// Where the report windows keep their grids: the column layouts in the data
// folder's "GSize/", the daily grid's height in the program's ini file.
inline QString transfersGridLayout() { return QStringLiteral("rdgrepkoly0"); }
inline QString dailyGridLayout() { return QStringLiteral("rdgrepkoly"); }
inline QString wasteGridLayout() { return QStringLiteral("rdgrepkoly10"); }
inline QString heightSection() { return QStringLiteral("rest"); }
// Same string as dailyGridLayout(), yet no clash: that one names a layout in the folder, this one
// a key in the ini file's section.
inline QString dailyGridHeightKey() { return QStringLiteral("rdgrepkoly"); }

// The restaurant program's database is not open.
inline QString noRestaurantDatabase() {
  return QStringLiteral("امکان برقراری ارتباط با پایگاه داده رستوران وجود ندارد");
}

}  // namespace resttext
