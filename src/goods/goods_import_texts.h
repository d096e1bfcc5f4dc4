/*
 * Supplies the wording of the goods import: the labels of its screen, the reasons a row is
 * refused, the day-book rows and the closing report. planGoodsImport builds a refusal from these
 * texts and the cleaned article name, and goodsImportSummary later puts it after its row number.
 * Refusals that name the article on a second line break with "\r\n"; the summary replaces exactly
 * that pair by a dash, so another line end would split the reason in the report.
 */
#pragma once
// The Persian texts of the goods import from a workbook.

#include <QString>

#include "foundation/text/bidi_text.h"

namespace importtext {

inline QString importCaption() { return QStringLiteral("ورودي کالاهاي انبار از اکسل"); }
inline QString importNameColumn() { return QStringLiteral("نام کالا در چه ستوني از فايل اکسل قرار دارد؟"); }
inline QString importUnit1Column() { return QStringLiteral("واحد شمارش کالا در چه ستوني قرار دارد؟"); }
inline QString importBuyPriceColumn() { return QStringLiteral("قيمت خريد"); }
inline QString importSalePriceColumn() { return QStringLiteral("قيمت فروش"); }
inline QString importInitCountColumn() { return QStringLiteral("موجودي اوليه در چه ستوني قرار دارد؟"); }
inline QString importInitCountNote() { return QStringLiteral("(فقط در صورت نياز اين گزينه را تنظيم نماييد)"); }
// Doubles as the field label in planGoodsImport's refusals of a NUL character, as do the
// user-code, barcode, group and warehouse texts below, so a new wording shows in both places.
inline QString importUnit2Column() { return QStringLiteral("واحد شمارش دوم"); }
inline QString importRatioColumn() { return QStringLiteral("نسبت واحد"); }
inline QString importSalePriceNColumn(int n) { return QStringLiteral("قيمت فروش ") + QString::number(n); }
inline QString importUserCodeColumn() { return QStringLiteral("کد دستي کالا"); }
inline QString importBarcodeColumn() { return QStringLiteral("بارکد/شماره فني"); }
inline QString importReorderColumn() { return QStringLiteral("نقطه سفارش"); }
inline QString importGroupColumn() { return QStringLiteral("گروه"); }
inline QString importWarehouseColumn() { return QStringLiteral("نام انبار"); }

inline QString importNoColumnRequired() { return QStringLiteral("-"); }
inline QString importDefaultUnit() { return QStringLiteral("واحد پيش فرض (عدد)"); }
inline QString importNoMatter() { return QStringLiteral("مهم نيست"); }
inline QString importDefaultGroup() { return QStringLiteral("گروه پيش فرض"); }
inline QString importDefaultWarehouse() { return QStringLiteral("انبار پيش فرض"); }

inline QString importButton() { return QStringLiteral("وارد کردن کالاها از اکسل"); }
inline QString importButtonHint() { return QStringLiteral("انتخاب فايل اکسل و ورود کالاها"); }
inline QString importBackButton() { return QStringLiteral("بازگشت"); }
inline QString importMoreDetailsFirst() { return QStringLiteral("جزييات بيشتر (پيشرفته)"); }
inline QString importMoreDetails() { return QStringLiteral("جزییات بیشتر (پیشرفته)"); }
inline QString importLessDetails() { return QStringLiteral("بستن جزییات"); }
inline QString importFileFilter() { return QStringLiteral("فايل هاي اکسل (*.xls *.xlsx *.csv)"); }

inline QString importNameColumnRequired() { return QStringLiteral("ستون نام کالا بایستی تعیین شود"); }
inline QString importPleaseWait() { return QStringLiteral("لطفا تا تکمیل شدن عملیات صبر نمایید ..."); }
inline QString importPleaseWaitEnd() { return QStringLiteral("لطفا تا کامل شدن عملیات صبر نمایید ..."); }
// The report's first line, whether or not rows were refused.
inline QString importDone() { return QStringLiteral("اتمام عملیات"); }
inline QString importErrorLead() { return QStringLiteral("*خطا: "); }
inline QString importWorkbookUnreadable() { return QStringLiteral("فایل اکسل انتخاب شده خوانده نشد\r\n"); }
// A write that failed: nothing of the sheet was imported.
inline QString importFailed() { return QStringLiteral("خطایی در روند کار پیش آمد\r\nهیچ کالایی وارد نشد"); }

// The unit of a row without one, the group and warehouse of a row without them.
inline QString importDefaultUnitWord() { return QStringLiteral("عدد"); }
// The value stored, not a label: the same "0" that checkForm gives an article saved without a
// warehouse, so both ways of adding use one default.
inline QString importDefaultWarehouseName() { return QStringLiteral("0"); }

// The price kinds and number labels of the refusals.
inline QString importBuyKind() { return QStringLiteral("خرید"); }
inline QString importSaleKind() { return QStringLiteral("فروش"); }
// planGoodsImport passes 2, 3 and 4, for p2, p3 and p4; the first sale price has importSaleKind,
// without a number.
inline QString importSaleKindN(int n) { return QStringLiteral("فروش ") + QString::number(n); }
inline QString importInitCountLabel() { return QStringLiteral("موجودی اولیه"); }
inline QString importRatioLabel() { return QStringLiteral("نسبت واحد"); }
inline QString importReorderLabel() { return QStringLiteral("نقطه سفارش"); }
// `kind` follows the word for price, as importBuyKind() does. A negative price and a text that is
// no number give this same refusal.
inline QString importBadPrice(const QString& kind, const QString& name) {
  return QStringLiteral("قیمت ") + kind + QStringLiteral(" ") + QStringLiteral("در فایل اکسل صحیح نمی باشد") +
         QStringLiteral("\r\n") + QStringLiteral("نام کالا: ") + name;
}
inline QString importBadNumber(const QString& label, const QString& name) {
  return label + QStringLiteral(" در فایل اکسل صحیح نمی باشد") + QStringLiteral("\r\n") + QStringLiteral("نام کالا: ") +
         name;
}
// A number past what its column holds, and a text with a character the books
// cannot hold (NUL).
inline QString importPriceTooLarge(const QString& kind, const QString& name) {
  return QStringLiteral("قیمت ") + kind + QStringLiteral(" در فایل اکسل بیش از حد بزرگ است") + QStringLiteral("\r\n") +
         QStringLiteral("نام کالا: ") + name;
}
// Serves the stock, ratio and reorder cells, and also the stock value, where quantity times buy
// price, or the sheet's total so far, can pass the bound though each cell fits.
inline QString importNumberTooLarge(const QString& label, const QString& name) {
  return label + QStringLiteral(" در فایل اکسل بیش از حد بزرگ است") + QStringLiteral("\r\n") + QStringLiteral("نام کالا: ") +
         name;
}
inline QString importStockValueLabel() { return QStringLiteral("ارزش موجودی اولیه"); }
// The NUL is shown as a blank, since the refusal would otherwise carry that character into the
// report.
inline QString importBadCharacter(const QString& label, const QString& name) {
  QString shown = name;
  shown.replace(QChar(0), QLatin1Char(' '));
  return label + QStringLiteral(" در فایل اکسل نویسه نامعتبر دارد") + QStringLiteral("\r\n") + QStringLiteral("نام کالا: ") +
         shown;
}
inline QString importNameLabel() { return QStringLiteral("نام کالا"); }
// Kept apart from importUnit1Column, which is a whole question and could not stand before the rest
// of a refusal.
inline QString importUnitLabel() { return QStringLiteral("واحد شمارش"); }
// Names no article, as there is none: the cell held something, but nothing was left after
// cleaning.
inline QString importNoName() { return QStringLiteral("نام كالا/خدمات وارد نشده"); }
inline QString importNameInWarehouse(const QString& name, const QString& warehouse) {
  return QStringLiteral("كالای«") + typedOrder(name) + QStringLiteral("» در انبار «") + typedOrder(warehouse) + QStringLiteral("» وجود دارد");
}
// `row` is the sheet row that took the name and warehouse first, counted with the header as row 1.
inline QString importRepeatedInSheet(int row) {
  return QStringLiteral("این نام در ردیف ") + QString::number(row) + QStringLiteral(" فایل اکسل هم آمده است");
}

// The day-book rows of an imported article and of a group made on the way.
inline QString importJournal() { return QStringLiteral("ورودی اکسل كالا:  "); }
// cleanImportedText removes this text from the cells it cleans, because a name that kept it would
// be cut at the wrong place by splitArticleInWarehouse. importGoods then puts it between name and
// warehouse in the day-book row.
inline QString importWarehouseTag() { return QStringLiteral("-انبار"); }
inline QString importGroupJournal() { return QStringLiteral("ایجاد گروه كالا:"); }

// The end of an import.
inline QString importedCount(int n) { return QStringLiteral("تعداد کالاهای وارد شده: ") + QString::number(n); }
inline QString importRefusedLead(int n) { return QStringLiteral("ردیف های وارد نشده: ") + QString::number(n); }
inline QString importRefusedRow(int row, const QString& reason) {
  return QStringLiteral("ردیف ") + QString::number(row) + QStringLiteral(": ") + reason;
}

}  // namespace importtext
