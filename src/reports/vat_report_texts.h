/*
 * Supplies the Persian wording of the VAT windows, menus, column titles and footers through inline
 * functions that hold no state, so they can be called at any time and in any order. Many texts
 * come as a sales form and a purchase form; vatTypeReportTexts() picks one of the two for its
 * side, and the headerData() of both report models takes the column titles from here. A few
 * functions join values into a sentence or turn a stored code into words. They neither calculate
 * nor format numbers, so the caller passes amounts and percents as finished text.
 */
#pragma once
// Texts of the VAT reports and of the parties' tax identity windows, as the
// user sees them. Letters are copied as they stand: some carry the Arabic Kaf
// and Yeh on purpose, their neighbours the Persian ones.

#include <QString>

namespace vrtext {

// ---- menus and actions
inline QString vatReportMenu() { return QStringLiteral("گزارش ارزش افزوده"); }
inline QString vat3SellAction() { return QStringLiteral("ارزش افزوده فروش و مرجوعی از"); }
inline QString vat3BuyAction() { return QStringLiteral("ارزش افزوده خرید و مرجوعی به"); }
// This text and the next write the Yeh in its Arabic form, where the two above use the Persian
// one. The same word in the two spellings does not compare equal, so never match these texts
// against one another or against typed input.
inline QString sellAction() { return QStringLiteral("ماليات ارزش افزده فروش و مرجوعي از"); }
inline QString buyAction() { return QStringLiteral("ماليات ارزش افزوده خريد و مرجوعي به"); }
// The Latin word comes first in the stored string. In a line laid out from left to right it then
// stands at the left end, which is where the Persian phrase finishes; moving it to the end of the
// literal would change how the line reads.
inline QString partiesAction() { return QStringLiteral("TTMS بررسي مشخصات تکميلي اشخاص براي"); }

// ---- shared
inline QString chooseRange() { return QStringLiteral("لطفا محدوده تاریخی را تعیین نمایید."); }
// The message checkVatReportArchive() throws. It says that goods of the chosen range are archived
// and tells the user to bring them back from the goods list; the literals are joined into one
// string, with the line breaks written out.
inline QString archivedRange() {
  return QStringLiteral(
      "*تاریخ انتخاب شده صحیح نمی باشد*\r\nاطلاعاتی از کالاهای مربوط به محدوده تاریخی انتخاب شده بایگانی شده اند\r\n"
      "وارد لیست کالاها شوید و آنها را از بایگانی خارج نمایید");
}
// Ends with a line break, so a detail appended to it starts on its own line.
inline QString searchError() { return QStringLiteral("خطا در جستجو\r\n"); }
// The spaces of this word and the next belong to the text: the first has one behind it, the second
// one on both sides, so dates can be joined directly.
inline QString fromWord() { return QStringLiteral("از "); }
inline QString toWord() { return QStringLiteral(" تا "); }
inline QString searchLabel() { return QStringLiteral("جستجو"); }

// ---- the report by VAT type of goods
inline QString salesCaption() { return QStringLiteral("گزارش فروش و مرجوعی از"); }
inline QString purchaseCaption() { return QStringLiteral("گزارش خرید و مرجوعی به"); }
// The page titles follow in pairs of sales and purchase; vatTypeReportTexts() puts them in the
// order of VatTypePage, with a pair's two texts going to the same page index.
inline QString salesTaxable() { return QStringLiteral("فروش مشمول"); }
inline QString purchaseTaxable() { return QStringLiteral("خرید مشمول"); }
inline QString salesReturnTaxable() { return QStringLiteral("مرجوعی از (برگشت از فروش) مشمول"); }
inline QString purchaseReturnTaxable() { return QStringLiteral("مرجوعی به (برگشت از خرید) مشمول"); }
inline QString salesExempt() { return QStringLiteral("فروش معاف"); }
inline QString purchaseExempt() { return QStringLiteral("خرید معاف"); }
inline QString salesReturnExempt() { return QStringLiteral("مرجوعی از (برگشت از فروش) معاف"); }
inline QString purchaseReturnExempt() { return QStringLiteral("مرجوعی به (برگشت از خرید) معاف"); }
// Serves twice on the sales side: as the title of the totals page and as the sum caption of the
// taxable page. A new wording shows in both places; purchaseTotal() is used in the same way.
inline QString salesTotal() { return QStringLiteral("مجموع فروش"); }
inline QString purchaseTotal() { return QStringLiteral("مجموع خرید"); }
inline QString salesReturnTotal() { return QStringLiteral("مجموع مرجوعی از"); }
inline QString purchaseReturnTotal() { return QStringLiteral("مجموع مرجوعی به"); }
inline QString salesExemptTotal() { return QStringLiteral("مجموع فروش معاف"); }
inline QString purchaseExemptTotal() { return QStringLiteral("مجموع خرید معاف"); }
inline QString salesReturnExemptTotal() { return QStringLiteral("مجموع مرجوعی از معاف"); }
inline QString purchaseReturnExemptTotal() { return QStringLiteral("مجموع مرجوعی به معاف"); }
// The totals page's labels.
inline QString salesTaxableAll() { return QStringLiteral("فروش کل کالاهاي مشمول ماليات بر ارزش افزوده"); }
// Stands under the taxable label and again under the exempt one, so the wording has to suit both.
inline QString salesLessReturns() { return QStringLiteral("(با کسر مرجوعي از)"); }
inline QString salesExemptAll() { return QStringLiteral("فروش کل کالاهاي معاف از ماليات بر ارزش افزوده"); }
inline QString purchaseTaxableAll() { return QStringLiteral("خريد کل کالاهاي مشمول ماليات بر ارزش افزوده"); }
inline QString purchaseLessReturns() { return QStringLiteral("(با کسر مرجوعي به)"); }
inline QString purchaseExemptAll() { return QStringLiteral("خريد کل کالاهاي معاف از ماليات بر ارزش افزوده"); }
// vatTypePageFooter() adds the colon itself, so this word and the next carry none.
inline QString vatWord() { return QStringLiteral("ارزش افزوده"); }
inline QString muniWord() { return QStringLiteral("عوارض"); }
inline QString vatPercentLabel() { return QStringLiteral("درصد ارزش افزوده"); }
inline QString muniPercentLabel() { return QStringLiteral("درصد عوارض"); }
inline QString totalPercentLabel() { return QStringLiteral("جمع درصدها"); }
inline QString setRange() { return QStringLiteral("تعيين تاريخ"); }
inline QString printPage() { return QStringLiteral("چاپ گزارش فوق"); }
inline QString columnsButton() { return QStringLiteral("ستون ها"); }
inline QString visibleColumns() { return QStringLiteral("قابل رويت بودن ستون ها"); }
// Builds the last line of a taxable page's footer. The total is passed in and not added up here,
// so it must already match the two parts: "6", "3" and "9" give a line with 6 percent VAT, 3
// percent levy and 9 percent together.
inline QString percentLine(const QString& vat, const QString& muni, const QString& total) {
  return QStringLiteral("* ارزش افزوده: ") + vat + QStringLiteral(" درصد") + QStringLiteral("   عوارض: ") + muni +
         QStringLiteral(" درصد") + QStringLiteral("   مجموع: ") + total + QStringLiteral(" درصد *");
}
// Column titles of the rows.
inline QString colRow() { return QStringLiteral("رديف"); }
// Titles such as this one head columns in both VatTypeModel and Vat3Model, so a change shows in
// both reports.
inline QString colDate() { return QStringLiteral("تاريخ"); }
inline QString colNumber() { return QStringLiteral("شماره فاکتور"); }
inline QString colPerson() { return QStringLiteral("نام شخص"); }
inline QString colCode() { return QStringLiteral("کد کالا"); }
inline QString colArticle() { return QStringLiteral("کالا"); }
inline QString colWarehouse() { return QStringLiteral("انبار"); }
inline QString colQuantity() { return QStringLiteral("تعداد"); }
inline QString colUnit() { return QStringLiteral("واحد"); }
inline QString colUnitPrice() { return QStringLiteral("قیمت واحد"); }
inline QString colDiscount() { return QStringLiteral("تخفيف"); }
// Heads the amount before tax: for goods whose price includes the tax, the cell holds the net part
// and not the price paid.
inline QString colTotal() { return QStringLiteral("قيمت کل"); }
// The same words as vatWord(), kept apart so that the column title and the footer can be worded
// separately.
inline QString colVat() { return QStringLiteral("ارزش افزوده"); }
inline QString colMuni() { return QStringLiteral("عوارض"); }
// Heads the amount with tax. The wording is that of colFinalAmount(), but with the Arabic Yeh.
inline QString colFinal() { return QStringLiteral("مبلغ نهايي"); }
inline QString colGroup() { return QStringLiteral("گروه"); }

// ---- the per-row VAT reports
inline QString vat3SellCaption() { return QStringLiteral("ارزش افزوده فروش و برگشت فروش"); }
inline QString vat3BuyCaption() { return QStringLiteral("ارزش افزوده خرید و مرجوعی به"); }
inline QString vat3SellSum() { return QStringLiteral("مجموع فروش"); }
inline QString vat3BuySum() { return QStringLiteral("مجموع خرید"); }
inline QString vat3SellVat() { return QStringLiteral("ارزش افزوده فروش"); }
inline QString vat3BuyVat() { return QStringLiteral("ارزش افزوده خرید"); }
inline QString vat3SellReturnSum() { return QStringLiteral("مجموع برگشت فروش"); }
inline QString vat3BuyReturnSum() { return QStringLiteral("مجموع برگشت خرید"); }
inline QString vat3SellReturnVat() { return QStringLiteral("ارزش افزوده برگشت فروش"); }
inline QString vat3BuyReturnVat() { return QStringLiteral("ارزش افزوده برگشت خرید"); }
inline QString vat3SellNet() { return QStringLiteral("فروش با کسر برگشتی"); }
inline QString vat3BuyNet() { return QStringLiteral("خرید کسر برگشتی"); }
inline QString vat3NetVat() { return QStringLiteral("ارزش افزوده با کسر برگشتی"); }
inline QString vat3Print() { return QStringLiteral("چاپ گزارش"); }
inline QString vat3Excel() { return QStringLiteral("خروجی اکسل"); }
inline QString vat3Columns() { return QStringLiteral("تنظیم ستون ها"); }
inline QString vat3SelectedSum() { return QStringLiteral("مجموع انتخاب شده ها"); }
// Puts each label and each value on a line of its own and ends with a line break: "900" and "81"
// give four lines. The labels promise sums less returns, so the values must be net ones, as
// Vat3Sums::netAmount() and netVat() work them out.
inline QString vat3SelectedSumText(const QString& amount, const QString& vat) {
  return QStringLiteral("مجموع با کسر برگشتی:\r\n") + amount + QStringLiteral("\r\n") +
         QStringLiteral("ارزش افزوده با کسر برگشتی:") + QStringLiteral("\r\n") + vat + QStringLiteral("\r\n");
}
// The same two net sums in a shorter form, with label and value on one line and no break at the
// end.
inline QString vat3PrintFooter(const QString& amount, const QString& vat) {
  return QStringLiteral("مجموع با کسر برگشتی: ") + amount + QStringLiteral("\r\n") +
         QStringLiteral("مجموع ارزش افزوده با کسر برگشتی: ") + vat;
}
inline QString colKind() { return QStringLiteral("نوع"); }
// Heads the price of one unit in Vat3Model, not quantity times price; the row's full amount
// appears only in the final column, with its VAT.
inline QString colAmount() { return QStringLiteral("مبلغ"); }
inline QString colTax() { return QStringLiteral("مالیات"); }
inline QString colFinalAmount() { return QStringLiteral("مبلغ نهایی"); }
// Heads the row's `ghymat`, whichever price the row is calculated with. The next title does the
// same for `ghymat_2`, so the user can compare both with the price shown.
inline QString colCostPrice() { return QStringLiteral("قیمت خرید"); }
inline QString colRowPrice() { return QStringLiteral("قیمت فروش"); }
inline QString colInvoiceKey() { return QStringLiteral("کد فاکتور"); }
inline QString colRowDesc() { return QStringLiteral("توضيحات"); }

// ---- the mandatory national codes
inline QString mandatoryCaption() { return QStringLiteral("کد ملي اشخاص"); }
inline QString mandatoryNote() { return QStringLiteral("* وارد کردن کد ملي براي اشخاص ذيل الزامي مي باشد *"); }
// Ends with a space, which is part of the text.
inline QString mandatoryHint() { return QStringLiteral("مي توانيد کدهاي ملي را مستقيما در جدول ذيل وارد نماييد. "); }
inline QString mandatorySave() { return QStringLiteral("ذخيره اطلاعات"); }
inline QString mandatoryRetry() { return QStringLiteral("بستن پنجره و سعي مجدد"); }
inline QString colMCode() { return QStringLiteral("کد"); }
inline QString colMName() { return QStringLiteral("نام"); }
inline QString colMNationalCode() { return QStringLiteral("کد ملي"); }
inline QString colMPhone() { return QStringLiteral("تلفن"); }
inline QString colMAddress() { return QStringLiteral("آدرس"); }
inline QString colMNote() { return QStringLiteral("توضيحات"); }
inline QString colMAreaCode() { return QStringLiteral("پيش شماره"); }

// ---- the parties' tax details
inline QString partiesCaption() { return QStringLiteral("بررسي مشخصات اشخاص"); }
inline QString partiesEdit() { return QStringLiteral("ويرايش مشخصات شخص"); }
inline QString colPCode() { return QStringLiteral("کد شخص"); }
inline QString colPName() { return QStringLiteral("نام کامل/مستعار"); }
inline QString colPInitialName() { return QStringLiteral("نام کوچک"); }
inline QString colPLastName() { return QStringLiteral("فاميل"); }
inline QString colPNationalCode() { return QStringLiteral("کد ملي"); }
inline QString colPEconomicCode() { return QStringLiteral("شماره اقتصادي"); }
inline QString colPCity() { return QStringLiteral("شهر"); }
inline QString colPAddress() { return QStringLiteral("آدرس"); }
inline QString colPPostalCode() { return QStringLiteral("کد پستي"); }
inline QString colPPersonKind() { return QStringLiteral("نوع شخص"); }
inline QString colPBuyerKind() { return QStringLiteral("نوع خريدار"); }
inline QString colPAreaCode() { return QStringLiteral("پيش کد"); }
inline QString colPPhone() { return QStringLiteral("تلفن"); }
// Turns the stored kind into words: 0 a natural person, 1 a non-government legal person, 2 a
// government ministry or organisation. Any other number gives an empty string, so an unknown code
// shows as a blank and raises no error.
inline QString personKindText(int kind) {
  switch (kind) {
    case 0: return QStringLiteral("حقیقی");
    case 1: return QStringLiteral("حقوقی غیر دولتی");
    case 2: return QStringLiteral("حقوقی دولتی وزارت خانه ها و سازمان ها");
    default: return QString();
  }
}
// Works like personKindText() with codes of its own: 0 a sale through a POS machine, 1 an ordinary
// buyer, 2 a foreign party who lives in Iran without economic activity. The two sets share the
// numbers 0 to 2, so passing one kind to the other function gives a wrong text and no error.
inline QString buyerKindText(int kind) {
  switch (kind) {
    case 0: return QStringLiteral("فروش توسط ماشین های فروش POS");
    case 1: return QStringLiteral("عادی");
    case 2: return QStringLiteral("طرف معامله خارجی که در ایران اقامت دارد و فعالیت اقتصادی ندارد");
    default: return QString();
  }
}

}  // namespace vrtext
