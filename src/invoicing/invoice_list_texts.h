/*
 * Supplies the Persian captions, hints, questions and field names of the two lists and their
 * dialogs as small functions, each building its text anew and sharing no state. The string lists
 * are read by position: a column title belongs to the column of the same number, and a field name
 * to the database column at the same place in the list code. Their order is therefore part of
 * their meaning. In button and box texts "&" marks the access key, and some messages break their
 * lines with "\r". A few functions put a typed code or name into a sentence.
 */
#pragma once
// Texts of the invoice list, the invoice-line list, their filter dialogs and
// the row change dialog, as the user sees them. Letters are copied as they
// stand: some texts carry the Arabic Kaf and Yeh, their neighbours the
// Persian ones.

#include <QString>
#include <QStringList>
#include "foundation/text/bidi_text.h"

namespace listtext {

// ---- shared by both lists
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
// The same word as printCaption, with "&" before the letter that becomes the access key. A window
// title would show the sign itself, which is why caption and button are separate texts.
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString sortButton() { return QStringLiteral("&مرتب"); }
inline QString advancedButton() { return QStringLiteral("پيشر&فته"); }
inline QString detailsButton() { return QStringLiteral("ج&زييات"); }
inline QString selectButton() { return QStringLiteral("انت&خاب"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }
// The three selection items begin with the same word, so the key of each sits on a later letter
// that tells them apart.
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }
inline QString saveWidths() { return QStringLiteral("ذخير&ه اندازه ستون ها"); }
inline QString defaultWidths() { return QStringLiteral("اندازه پيش فرض ست&ون ها"); }
inline QString redrawList() { return QStringLiteral("ترسيم مج&دد لسيت"); }
inline QString programError() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }
inline QString widthsCaption() { return QStringLiteral("ذخیره اندازه جدول"); }
inline QString widthsReadError() { return QStringLiteral("خطا در بازیابی اندازه جدول"); }
inline QString widthsWriteError() { return QStringLiteral("خطا در ذخیره اندازه جدول"); }
// Tells the user that Ctrl with the question mark moves to the list and that the right mouse
// button leads to saving the widths. A change to either gesture has to be made here too.
inline QString listHint() {
  return QStringLiteral(
      "براي انتقال كنترل به ليست، كليدهاي Ctrl و علامت سوال(؟) را بزنيد-براي ذخيره اندازه جدول دكمه راست ماوس را بزنيد");
}
// Ends in a hyphen without a blank, so the title put after it follows directly.
inline QString archivePrefix() { return QStringLiteral("بایگانی-"); }

// ---- invoice list
inline QString invoiceListCaption() { return QStringLiteral("ليست فاكتورها"); }
// One title for each InvoiceListColumn, found by headerData through the section number. The eleven
// entries match kInvoiceListColumnCount; the first and the last two are bare database names, on
// columns whose default width is 0.
inline QStringList invoiceListColumns() {
  return {QStringLiteral("fakcode"), QStringLiteral("توضيحات"), QStringLiteral("مانده فاكتور"),
          QStringLiteral("مبلغ فاكتور"), QStringLiteral("نام شخص"), QStringLiteral("شماره"),
          QStringLiteral("تاريخ"), QStringLiteral("نوع"), QStringLiteral("رديف"),
          QStringLiteral("naghd"), QStringLiteral("gn")};
}
inline QString openButton() { return QStringLiteral("م&شاهده يا تغيير"); }
inline QString deliveryNoteButton() { return QStringLiteral("&حواله انبار"); }
inline QString deleteButton() { return QStringLiteral("ح&ذف"); }
inline QString pickInvoiceButton() { return QStringLiteral("انت&خاب فاكتور"); }
inline QString pickInvoiceHint() { return QStringLiteral("برای انتخاب كردن فاكتور ، دكمه چپ ماوس را بزنید"); }
inline QString sumInvoicesButton() { return QStringLiteral("م&جموع فاکتورها"); }
inline QString sumRemaindersButton() { return QStringLiteral("مجموع مانده"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
// The bracketed plural lets one text serve for a single row and for several.
inline QString deleteQuestion() { return QStringLiteral("آیا ردیف(های) انتخاب شده حذف شود؟"); }
// Says that the row belongs to the archive and cannot be deleted. It concerns the row with code
// -1, which appendMarker puts into the list.
inline QString markerRefused() {
  return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rامكان حذف آن وجود ندارد");
}
inline QString sumCaption() { return QStringLiteral("مجموع"); }
// The four leads end in a colon and a blank because signedLine and remainderSumText put the amount
// straight after them. They are for display only: the kind of a row is compared with the stored
// words, not with these.
inline QString saleLead() { return QStringLiteral("فروش: "); }
// Has two uses: in the invoice sum it replaces the sale lead when returns outweigh sales, with the
// amount shown unsigned; in the remainder sum it always has its own line. purchaseReturnLead works
// the same way for purchases.
inline QString salesReturnLead() { return QStringLiteral("مرجوعی از: "); }
inline QString purchaseLead() { return QStringLiteral("خرید: "); }
inline QString purchaseReturnLead() { return QStringLiteral("مرجوعی به: "); }
inline QString remaindersCaption() { return QStringLiteral("باقی مانده فاکتورها"); }
inline QString retrieveCaption() { return QStringLiteral("بازیابی فاکتور"); }
// Asked by retrieveStoredInvoice. A "no" does not stop the retrieval; the invoice comes without
// the marketer and without the wages of its rows.
inline QString retrieveMarketerQuestion() {
  return QStringLiteral("فاکتور انتخاب شده دارای بازاریاب میباشد،\r\nآیا اطلاعات بازاریاب نیز بازیابی شوند؟");
}
inline QString openCaption() { return QStringLiteral("مشاهده یا تغییر"); }
inline QString moreThanOneRow() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString archiveCaption() { return QStringLiteral("بایگانی"); }
inline QString archiveNotHere() { return QStringLiteral("امكان مشاهده فاكتورهای بایگانی در این قسمت وجود ندارد"); }

// ---- invoice list filter
inline QString invoiceSortCaption() { return QStringLiteral("مرتب سازي-ليست فاكتورها"); }
// The position chosen is sortField, looked up in kInvoiceSortColumns. The second entry, order of
// entry, sorts by fakcode, and the first, the date, is what the picker mode sets.
inline QStringList invoiceSortFields() {
  return {QStringLiteral("تاریخ"),        QStringLiteral("ترتیب ورود"), QStringLiteral("شماره"),
          QStringLiteral("مانده فاكتور"), QStringLiteral("مبلغ فاكتور"), QStringLiteral("نام شخص"),
          QStringLiteral("نوع فاكتور")};
}
// The order follows the two text columns headerSelect passes on: tozihat, then esmcode.
inline QStringList invoiceTextFields() { return {QStringLiteral("توضیحات"), QStringLiteral("نام شخص")}; }
// The position chosen is valueField; headerSelect keeps its columns in this order, with the date
// first.
inline QStringList invoiceValueFields() {
  return {QStringLiteral("تاریخ"), QStringLiteral("شماره"), QStringLiteral("مانده فاكتور"),
          QStringLiteral("مبلغ فاكتور")};
}
inline QString invoiceNumberFrom() { return QStringLiteral("شماره فا&كتور از"); }
// The access keys of the kind boxes differ from each other and from those of the shared texts
// below, such as the one of kindTemporary. A new key has to keep clear of both groups.
inline QString invoiceKindPurchase() { return QStringLiteral("خ&ريد"); }
inline QString invoiceKindSale() { return QStringLiteral("&فروش"); }
// "Returned from" is a sales return, goods coming back from a buyer; "returned to" in the next
// text is a purchase return, goods going back to a seller.
inline QString invoiceKindSalesReturn() { return QStringLiteral("مرجوعي ا&ز"); }
inline QString invoiceKindPurchaseReturn() { return QStringLiteral("مرجوعي ب&ه"); }

// ---- shared by both filter dialogs
inline QStringList sortDirections() { return {QStringLiteral("صعودی"), QStringLiteral("نزولی")}; }
// The dash stands for no word and the second entry means "other than", so the choice is between a
// match and its opposite.
inline QStringList likeModes() { return {QStringLiteral("ـــ"), QStringLiteral("غیر")}; }
inline QString dateFrom() { return QStringLiteral("تار&يخ از"); }
inline QString dateTo() { return QStringLiteral("&تا"); }
inline QString kindTemporary() { return QStringLiteral("مو&قت"); }
inline QString autoShowBox() { return QStringLiteral("نشان دادن ات&وماتيك مرتب سازي"); }
inline QString saveBox() { return QStringLiteral("&ذخيره براي هميشه"); }
// The same word as advancedButton with the key on another letter, since the letter used there is
// the key of the sale box in both filter dialogs.
inline QString advancedToggle() { return QStringLiteral("پي&شرفته"); }
inline QString okButton() { return QStringLiteral("تايي&د"); }
inline QString cancelButton() { return QStringLiteral("انصراف"); }
inline QString sortMessageCaption() { return QStringLiteral("مرتب سازی"); }
// Asks for at least one of purchase, sale and the two returns; the temporary kind is not named
// among them.
inline QString noKindTicked() {
  return QStringLiteral("حداقل یكی از گزینه های\rخرید،فروش،مرجوعی از یا مرجوعی به\rباید انتخاب شوند");
}
inline QString noInvoiceNumber() { return QStringLiteral("شماره فاكتور وارد نشده"); }
inline QString wildcardLine() {
  return QStringLiteral("براي جستجو به صورت گسترده تر ،  از علامتهاي درصد (%) و زيرخط (_) استفاده كنيد");
}
// Describes the wildcards of SQL LIKE: "%" stands for any run of characters, even none, and "_"
// for exactly one, so «ع_ی» finds «علی» but not «عی». The help holds only while the typed text
// reaches LIKE with these signs unescaped.
inline QString wildcardHelp() {
  return QStringLiteral(
      "علامت درصد (%) به جای هر تعداد حرف و علامت زیرخط (_) به جای یک حرف می نشیند.\n"
      "مثال: «علی%» هر متنی که با «علی» آغاز شود، «%علی%» هر متنی که «علی» در آن باشد، "
      "و «ع_ی» متنهای سه حرفی مانند «علی» را پیدا می کند.");
}
inline QString likeLabel() { return QStringLiteral("مشابه با"); }
inline QString beLabel() { return QStringLiteral("باشد"); }

// ---- invoice-line list
inline QString lineListCaption() { return QStringLiteral("ليست كالاها"); }
inline QString goodsReportToolButton() { return QStringLiteral("گزارش کالا ها"); }
// Titles are matched to columns by position alone, so an entry added in the middle shifts every
// title after it. The order is the list's own and not that of the faktorl select in
// retrieveStoredInvoice: the goods code is at 10, for instance, and the row number at 16.
inline QStringList lineListColumns() {
  return {QStringLiteral("fakcode"),      QStringLiteral("سود آني"),       QStringLiteral("تخفيف"),
          QStringLiteral("فروش"),         QStringLiteral("خريد"),          QStringLiteral("نام شخص"),
          QStringLiteral("انبار"),        QStringLiteral("جز"),            QStringLiteral("واحد"),
          QStringLiteral("تعداد"),        QStringLiteral("كد"),            QStringLiteral("توضيحات"),
          QStringLiteral("نام كالا"),     QStringLiteral("فاكتور"),        QStringLiteral("نوع"),
          QStringLiteral("تاريخ"),        QStringLiteral("رديف"),          QStringLiteral("گروه"),
          QStringLiteral("مبلغ پورسانت"), QStringLiteral("درصد پورسانت"), QStringLiteral("درصد مالیات"),
          QStringLiteral("VATInculded"),  QStringLiteral("مبلغ مالیات")};
}
inline QString groupMark() { return QStringLiteral("G"); }
inline QString buySumLabel() { return QStringLiteral("مجموع ستون خريد"); }
inline QString saleSumLabel() { return QStringLiteral("مجموع ستون فروش"); }
inline QString rowDiscountsLabel() { return QStringLiteral("تخفيفات رديفي فروش"); }
inline QString profitLabel() { return QStringLiteral("سود آني"); }
// By this text the profit shown has the row discounts taken off, while profitSumLead announces a
// sum without that deduction. With a profit of 1000 and row discounts of 150 the two would read
// 850 and 1000.
inline QString profitHint() { return QStringLiteral("سود آني با کسر تخفيف رديفي"); }
inline QString quantityInLabel() { return QStringLiteral("ورودي کالا"); }
inline QString quantityOutLabel() { return QStringLiteral("خروجي کالا"); }
inline QString quantityBalanceLabel() { return QStringLiteral("موجودي"); }
// Three separate lines of one warning. A buy price of 0 makes the whole sale price look like
// profit: a row sold at 500 would count 500. The last line sends the user to the profit and loss
// statement for the exact figure.
inline QStringList zeroBuyPriceWarning() {
  return {QStringLiteral("- قيمت خريد تعدادي از رديف ها صفر مي باشند."),
          QStringLiteral("- امکان خطا در محاسبه سود آني وجود دارد."),
          QStringLiteral("- سود دقيق را در قسمت «صورت سود و زيان» ببينيد.")};
}
inline QString sumButton() { return QStringLiteral("م&جموع"); }
inline QString helpButton() { return QStringLiteral("آموزش"); }
// The help page of the invoice-line list.
inline QString lineListHelpTopic() { return QStringLiteral("hlp_articleRep"); }
inline QString viewArchive() { return QStringLiteral("م&شاهده بايگاني"); }
inline QString sortMenu() { return QStringLiteral("&مرتب سازي"); }
inline QString profitSumCaption() { return QStringLiteral("مجموع سود"); }
// Ends with a line break, so the amount added after it stands on a line of its own.
inline QString profitSumLead() { return QStringLiteral("مجموع سود (بدون کسر تخفیف ردیفی)\r\n"); }

// ---- invoice-line filter
inline QString lineSortCaption() { return QStringLiteral("مرتب سازي ليست كالاها"); }
// Positions here do not carry over to the invoice list: the date is 1 in this list and 0 in
// invoiceSortFields, and the order of entry is 2 against 1.
inline QStringList lineSortFields() {
  return {QStringLiteral("انبار"),   QStringLiteral("تاریخ"),   QStringLiteral("ترتیب ورود"),
          QStringLiteral("تعداد"),   QStringLiteral("شماره فاكتور"), QStringLiteral("نام شخص"),
          QStringLiteral("نام كالا"), QStringLiteral("نوع فاكتور"), QStringLiteral("واحد")};
}
// Three of the sort fields under numbers of their own: person and goods are 1 and 2 here but 5 and
// 6 in lineSortFields.
inline QStringList lineGroupings() {
  return {QStringLiteral("انبار"), QStringLiteral("نام شخص"), QStringLiteral("نام كالا")};
}
inline QStringList lineTextFields() {
  return {QStringLiteral("نام شخص"), QStringLiteral("نام كالا"), QStringLiteral("واحد")};
}
// Numbered apart from the sort fields as well, the date being 0 here. Buy price and sale price are
// two entries, so each can be compared by itself.
inline QStringList lineValueFields() {
  return {QStringLiteral("تاریخ"),        QStringLiteral("تعداد"),     QStringLiteral("جز"),
          QStringLiteral("شماره انبار"),  QStringLiteral("شماره فاكتور"), QStringLiteral("قیمت خرید"),
          QStringLiteral("قیمت فروش")};
}
inline QString sortByLabel() { return QStringLiteral("مرتب &سازي بر اساس"); }
inline QString sortAsLabel() { return QStringLiteral("به &صورت"); }
inline QString groupBox() { return QStringLiteral("دست&ه بندي براساس"); }
inline QString goodsBox() { return QStringLiteral("&نام كالا"); }
inline QString personBox() { return QStringLiteral("نا&م شخص"); }
inline QString lineNumberFrom() { return QStringLiteral("شماره فاكتور ا&ز"); }
inline QString lineNumberTo() { return QStringLiteral("ت&ا"); }
inline QString lineKindPurchase() { return QStringLiteral("خ&ريد"); }
inline QString lineKindSale() { return QStringLiteral("&فروش"); }
// Reads like invoiceKindSalesReturn but has its key on another letter, because that one is taken
// by lineNumberFrom in this dialog. lineKindPurchaseReturn differs from its counterpart in the
// same way, as groupBox uses the other letter.
inline QString lineKindSalesReturn() { return QStringLiteral("مرجو&عي از"); }
inline QString lineKindPurchaseReturn() { return QStringLiteral("مر&جوعي به"); }
// Opens a bracket that kindsTail closes; together they read "invoices of ( ... ) be listed", so
// the two have to be shown as a pair.
inline QString kindsLead() { return QStringLiteral("فاكتورهاي("); }
inline QString kindsTail() { return QStringLiteral(")ليست شوند"); }
inline QString personGroupBox() { return QStringLiteral("&گروه اشخاص"); }
// One access key: the second "&" of the designed caption would split its letters.
inline QString goodsGroupBox() { return QStringLiteral("&گروه كالا"); }
inline QString warehouseBox() { return QStringLiteral("ان&بار"); }
inline QString vatBox() { return QStringLiteral("نمايش ارزش افزوده"); }
inline QString pickPersonCaption() { return QStringLiteral("انتخاب شخص"); }
// The code goes between the quotes as it is, while goodsNameMissing passes its name through
// typedOrder first. An empty code leaves an empty pair of quotes.
inline QString goodsCodeMissing(const QString& code) {
  return QStringLiteral("كالایی با كد") + QStringLiteral("\"") + code + QStringLiteral("\"") +
         QStringLiteral(" در لیست كالاها وجود ندارد");
}
inline QString goodsNameMissing(const QString& name) {
  return QStringLiteral("كالا") + QStringLiteral("\"") + typedOrder(name) + QStringLiteral("\"") +
         QStringLiteral(" در لیست كالاها وجود ندارد");
}
inline QString personCodeMissing(const QString& code) {
  return QStringLiteral("اسمی با كد") + QStringLiteral("\"") + code + QStringLiteral("\"") +
         QStringLiteral(" در لیست اشخاص وجود ندارد");
}
// A name may mix Persian and Latin letters, so it goes through typedOrder like the goods name;
// personCodeMissing uses its code unchanged.
inline QString personNameMissing(const QString& name) {
  return QStringLiteral("اسم") + QStringLiteral("\"") + typedOrder(name) + QStringLiteral("\"") +
         QStringLiteral(" در لیست اشخاص وجود ندارد");
}

// ---- row change dialog
inline QString rowChangeHelp() {
  // Quotes the caption of saveChangesButton within the sentence, so renaming that button means
  // changing this text as well.
  return QStringLiteral("* براي تغيير دادن تخفيف و توضيحات کالا دکمه  «ثبت تغييرات» را کليک نماييد");
}
inline QString saveChangesButton() { return QStringLiteral("&ثبت تغييرات"); }
inline QString cancelChangesButton() { return QStringLiteral("&انصراف"); }
// The leading dots stand in the place of the percentage, which is taken of the whole invoice and
// not of one row.
inline QString percentOfInvoiceItem() { return QStringLiteral("... در صد از كل فاكتور"); }
// Besides refusing, it names the way round: remove the goods from the list, then add them again.
inline QString sameRowRefused() {
  return QStringLiteral("كالای انتخاب شده را حذف كنید سپس\rمجددا آنرا به لیست اضافه كنید");
}
inline QString changeRowCaption() { return QStringLiteral("تغییر"); }

}  // namespace listtext
