/*
 * Gives the fixed Persian texts of the kitchen transfer and waste windows, each from an inline
 * function, so several sources can include them without defining a symbol twice. The functions
 * keep no state and can be called in any order. rangeLabel() and noTransferBefore() set their
 * arguments into a sentence, and the others only return literals. The last ones give stored names
 * rather than texts for the reader: they choose a layout name or an ini key by whether the window
 * is the transfer one, so an edit there changes where settings are looked up.
 */
#pragma once
// The Persian texts of the restaurant's kitchen transfers and waste.

#include <QString>
#include "foundation/text/bidi_text.h"

namespace ktext {

inline QString transferCaption() { return QStringLiteral("انتقال دادن اجناس بين انبار و آشپزخانه"); }
inline QString transferEntryCaption() { return QStringLiteral("انتقال دادن کالا ها بین انبار و رستوران"); }
inline QString transferReportCaption() { return QStringLiteral("گزارش مواد مصرفی"); }
inline QString wasteCaption() { return QStringLiteral("ضايعات"); }
// Reads the same on screen as wasteCaption(), but is spelled with the Persian yeh (U+06CC) where
// that one has the Arabic yeh (U+064A). The two strings don't compare equal, and a search of the
// sources for one spelling misses the other.
inline QString wasteEntryCaption() { return QStringLiteral("ضایعات"); }
inline QString wasteReportCaption() { return QStringLiteral("گزارش ضایعات"); }

// Buttons and labels.
inline QString dateButton() { return QStringLiteral("تعيين تاريخ"); }
inline QString reportFromButton() { return QStringLiteral("تهيه گزارش از"); }
// locateHint() quotes this caption, the next one and refreshButton() as its own literals, so a
// change of wording has to be made in both places.
inline QString toKitchenButton() { return QStringLiteral("انتقال به آشپزخانه"); }
inline QString fromKitchenButton() { return QStringLiteral("برگشت از آشپزخانه"); }
inline QString newWasteButton() { return QStringLiteral("جديد"); }
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString cancelButton() { return QStringLiteral("انصراف"); }
inline QString changeButton() { return QStringLiteral("تغيير"); }
// In a Qt button's text the "&" isn't drawn: it makes the letter after it the Alt shortcut. A
// comparison with the plain word fails because of it.
inline QString deleteButton() { return QStringLiteral("ح&ذف"); }
inline QString sumButton() { return QStringLiteral("مجموع"); }
inline QString printTransfersButton() { return QStringLiteral("چاپ کردن مواد مصرفي"); }
inline QString printWasteButton() { return QStringLiteral("چاپ کردن ضايعات"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString searchButton() { return QStringLiteral("جستجو"); }
inline QString partialSearch() { return QStringLiteral("جستجوي جزيي"); }
inline QString filterFound() { return QStringLiteral("فقط نمايش ريف هاي جستجو شده"); }
inline QString onlyWarehouse() { return QStringLiteral("فقط انبار"); }
inline QString allWarehouses() { return QStringLiteral("تمامی انبارها"); }
inline QString toWord() { return QStringLiteral("تا"); }
inline QString nameLabel() { return QStringLiteral("نام کالا"); }
inline QString codeLabel() { return QStringLiteral("کد"); }
inline QString quantityLabel() { return QStringLiteral("تعداد"); }
inline QString unitLabel() { return QStringLiteral("واحد"); }
inline QString priceLabel() { return QStringLiteral("قيمت"); }
inline QString dateLabel() { return QStringLiteral("تاريخ"); }
inline QString descriptionLabel() { return QStringLiteral("توضيحات"); }
inline QString returnTitle() { return QStringLiteral("برگشتی"); }
inline QString newWasteTitle() { return QStringLiteral("انتقالی جدید"); }
inline QString changeWasteTitle() { return QStringLiteral("تغییر دادن انتقالی"); }

// The range label.
inline QString rangeLabel(const QString& from, const QString& to) {
  // The spaces belong to the literals, so the dates come without any: 1403/01/01 and 1403/01/31
  // give "از 1403/01/01 تا 1403/01/31". Nothing is checked here, and empty dates would leave the
  // two words bare.
  return QStringLiteral("از ") + from + QStringLiteral(" تا ") + to;
}
inline QString noRangeLabel() { return QStringLiteral("- - - -"); }

// Grid titles.
inline QString colDate() { return QStringLiteral("تاريخ"); }
inline QString colTime() { return QStringLiteral("ساعت"); }
inline QString colCode() { return QStringLiteral("کد"); }
inline QString colName() { return QStringLiteral("نام کالا"); }
// Says pieces, as colCartons() says cartons, whatever the article's own units are called;
// colUnit1() and colUnit2() are the titles for those names.
inline QString colUnits() { return QStringLiteral("تعداد(عدد)"); }
inline QString colRatio() { return QStringLiteral("جز"); }
inline QString colCartons() { return QStringLiteral("تعداد(کارتن)"); }
inline QString colGroup() { return QStringLiteral("گروه"); }
inline QString colWarehouse() { return QStringLiteral("انبار"); }
// Only transfers have a direction, so the waste list has no column for this title.
inline QString colDirection() { return QStringLiteral("نوع انتقال"); }
inline QString colUnitPrice() { return QStringLiteral("قيمت عدد"); }
inline QString colTotal() { return QStringLiteral("قيمت کل"); }
// This title and the four after it name article data that has no entry in `KitchenColumn`, so they
// don't follow changes to the kitchen lists' columns.
inline QString colStock() { return QStringLiteral("موجودی"); }
inline QString colUnit1() { return QStringLiteral("واحد اول"); }
inline QString colUnit2() { return QStringLiteral("واحد دوم"); }
inline QString colReorder() { return QStringLiteral("نقطه سفارش"); }
inline QString colBuyPrice() { return QStringLiteral("قيمت خريد"); }

// Messages.
inline QString noTransferBefore(const QString& name) {
  // Three lines parted by a lone "\r", so code that splits the message on "\n" sees a single line.
  // The name passes through typedOrder() before the quotes are put round it.
  return QStringLiteral("قبلا برای این کالا سند انتقال به آشپزخانه صادر نشده است") + QStringLiteral("\r") +
         QStringLiteral("امکان ادامه دادن وجود ندارد") + QStringLiteral("\r") + QStringLiteral("\"") + typedOrder(name) +
         QStringLiteral("\"");
}
// States a fact and then asks, so it needs a yes/no box; No must leave the entry unsaved.
inline QString serviceQuestion() {
  return QStringLiteral("کالای انتخاب شده جز خدمات می باشد") + QStringLiteral("\r") + QStringLiteral("آیا ادامه می دهید؟");
}
// Speaks of changing and deleting together, so one text can serve either refusal.
inline QString automaticRow() {
  return QStringLiteral("امکان تغییر دادن/حذف کردن این ردیف وجود ندارد") + QStringLiteral("\r") +
         QStringLiteral("این ردیف به صورت خودکار ایجاد شده است");
}
inline QString articleNotFound() { return QStringLiteral("کالای مورد نظر در انبار یافت نشد"); }
inline QString deleteQuestion() { return QStringLiteral("آیا عملیات حذف انجام شود؟"); }
inline QString saveError() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }
inline QString printAllQuestion() { return QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"); }
inline QString transfersPrintTitle() { return QStringLiteral("مواد مصرفی"); }
// Ends in a space, so the sum can be appended directly.
inline QString totalLead() { return QStringLiteral("مجموع: "); }
// The second line repeats the sentence of chooseArticle() behind a "2-"; keep the two alike.
inline QString locateHint() {
  return QStringLiteral("1-لطفا دکمه به روز را کلیک نمایید") + QStringLiteral("\r") +
         QStringLiteral("2-لطفا از لیست بالایی کالای مورد نظر را انتخاب نمایید") + QStringLiteral("\r") +
         QStringLiteral("سپس دکمه \"انتقال به آشپزخانه\" یا \"برگشت از آشپزخانه\" را انتخاب نمایید");
}
inline QString chooseArticle() { return QStringLiteral("لطفا از لیست بالایی کالای مورد نظر را انتخاب نمایید"); }

// The time of a row made automatically.
inline QString automaticTime() { return QStringLiteral("__:__:__"); }

// Where the windows keep their grids: the column layouts in the data folder's
// "GSize/", the goods grid's height in the program's ini file, section "rest".
inline QString goodsGridLayout(bool transfers) { return transfers ? QStringLiteral("rdganbar") : QStringLiteral("rdganbar2"); }
// The waste window's name carries a "2", as with the goods grid, so the two windows keep separate
// layouts. A renamed layout is no longer found under its old name, and the saved columns are lost
// to the user.
inline QString rowsGridLayout(bool transfers) { return transfers ? QStringLiteral("rdgtrans") : QStringLiteral("rdgtrans2"); }
inline QString heightSection() { return QStringLiteral("rest"); }
// Not the goods grid's layout name: this key has no leading "r" ("dganbar" against "rdganbar"), so
// one can't be used for the other.
inline QString goodsGridHeightKey(bool transfers) { return transfers ? QStringLiteral("dganbar") : QStringLiteral("dganbar2"); }

}  // namespace ktext
