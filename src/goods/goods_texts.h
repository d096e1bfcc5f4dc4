/*
 * Supplies the wording of the goods windows as inline functions that return strings built at
 * compile time, with no translation lookup and no state. Some are whole messages; others are
 * heads, middles and tails to be joined around a name or a number, so the spaces, guillemets and
 * line breaks at their ends belong to the text. Two of them take numbers and fill them into
 * placeholders. The Arabic and the Persian letters for kaf and yeh both occur, so captions that
 * look the same can differ when compared.
 */
#pragma once
// The goods windows' own texts, as the program shows them.

#include <QString>

namespace gtext {


inline QString itemDialogCaption() { return QStringLiteral("تعريف كالا و خدمات"); }
// This and the next two are alternatives for the tax on an item: not liable, already inside the
// price, or still to be added.
inline QString vatNone() { return QStringLiteral("تعلق نمي گیرد"); }
inline QString vatInPrice() { return QStringLiteral("در قیمت کالا محاسبه شده"); }
inline QString vatToAdd() { return QStringLiteral("بایستی محاسبه شود"); }
inline QString articleRadio() { return QStringLiteral("کالا"); }
inline QString changeItemCaption() { return QStringLiteral("تغییر كالا"); }
// In Qt button and menu texts "&" is not shown but makes the next letter the shortcut. This
// caption and saveCaption() mark the same letter, so in one window they would compete for it.
inline QString saveChangesCaption() { return QStringLiteral("&ثبت تغییرات"); }
inline QString saveCaption() { return QStringLiteral("&ثبت"); }
inline QString useBarcodeMenu() { return QStringLiteral("استفاده از بارکد و شماره فني"); }
inline QString useManualCodeMenu() { return QStringLiteral("استفاده از کد دستي کالا و تيپ قيمت"); }
inline QString barcodeStandard() { return QStringLiteral("بارکدهاي استاندارد"); }
inline QString barcodeScale() { return QStringLiteral("بارکد هاي ترازوي صدر"); }
inline QString onlyAdminInitialStock() { return QStringLiteral("فقط مدير سيستم مي تواند موجودي اوليه را تعيين نمايد"); }
inline QString setInitialStockButton() { return QStringLiteral("تعيين موجودي اوليه"); }
// The text gives the user a rule: final stock is the initial stock plus what purchase invoices
// bring in, so 10 at the start and 5 bought make 15. It must change if that sum does.
inline QString initialStockQuestion() { return QStringLiteral("در صورت تعیین موجودی اولیه، موجودی\r\nنهایی کالا برابر خواهد بود با موجودی اولیه به علاوه \r\n تعدادی که در فاکتور خرید وارد خواهید کرد.\r\nآیا ادامه می دهید؟"); }
inline QString wrongName() { return QStringLiteral("نام اشتباه می باشد"); }
inline QString vatArticleHint() { return QStringLiteral("برای ایجاد کردن مالیات ارزش افزوده از منوی  گزارشات دارایی و سپس فعالسازی استفاده نمایید."); }
// The limits 0 and 100 are written into the sentence, as the 13 digits are in sstidWrong(), so a
// changed rule needs a changed text.
inline QString vatPercentWrong() { return QStringLiteral("درصد مالیات بر ارزش افزوده صحیح نمی باشد.\r\nبایستی بین 0 و 100 باشد"); }
inline QString sstidWrong() { return QStringLiteral("کد سامانه مودیان کالا بایستی 13 رقمی باشد"); }
inline QString cannotCreatePersonnel() { return QStringLiteral("امكان ایجاد خدمات پرسنلی وجود ندارد"); }
// The goods list's search splits a typed text at this tag to tell name from warehouse. A goods
// name that held it would be cut in the wrong place, which is why warehouseTagInName() forbids it.
inline QString warehouseTag() { return QStringLiteral("-انبار"); }
// The tag is spelled out again here instead of being taken from warehouseTag(), so the two must be
// changed together.
inline QString warehouseTagInName() { return QStringLiteral("«-انبار» نمی تواند جز نام كالا باشد"); }
inline QString noGroup() { return QStringLiteral("نام گروه وارد نشده\rاطلاعات ثبت نشد"); }
inline QString noName() { return QStringLiteral("نام كالا/خدمات وارد نشده"); }
// Both kinds of line break occur in this one text: \r\n after the first line, a lone \r after the
// second. Splitting it at \n alone gives two lines, not three.
inline QString zeroBuyQuestion() { return QStringLiteral("مبلغ خرید صفر می باشد\r\nتوصیه می شود مبلغ خرید بزرگتر از صفر باشد\rبا این وجود آیا ادامه می دهید؟"); }
inline QString negativeBuyQuestion() { return QStringLiteral("مبلغ خرید وارد شده كمتر از صفر می باشد\rآیا ادامه می دهید؟"); }
inline QString negativeSaleQuestion() { return QStringLiteral("مبلغ فروش وارد شده كمتر از صفر می باشد\rآیا ادامه می دهید؟"); }
inline QString nonStockInitialStock() { return QStringLiteral("برای گروه انتخاب شده موجودی اولیه بایستی صفر باشد"); }
inline QString negativeInitialStock() { return QStringLiteral("موجودی اولیه نمی تواند منفی باشد"); }
// Unlike zeroBuyQuestion(), this leaves no choice. The capital is worked out from the buy price,
// so an initial stock of 10 at price 0 would count as worth nothing.
inline QString initialStockNeedsPrice() { return QStringLiteral("قیمت خرید صحیح نمی باشد.\r\nشما موجودی اولیه را وارد کرده اید، لذا\r\nحتما بایستی قیمت خرید را تعیین نمایید.\r\nقیمت خرید بایستی مبلغی بزرگتر از صفر باشد تا سرمایه شما درست محاسبه شود."); }
// Head of a sentence in three pieces, each closing the guillemet the one before it opened: this,
// the name, inWarehouse(), the warehouse, exists(). With A and B it reads كالای«A» در انبار «B»
// وجود دارد.
inline QString itemExistsHead() { return QStringLiteral("كالای«"); }
inline QString inWarehouse() { return QStringLiteral("» در انبار «"); }
inline QString exists() { return QStringLiteral("» وجود دارد"); }
inline QString cannotCreateAgain() { return QStringLiteral("امكان ایجاد مجدد آن وجود ندارد"); }
// Differs from itemExistsHead() only by the space after the guillemet, so the two do not give
// equal texts for the same name.
inline QString itemExistsAskHead() { return QStringLiteral("كالای« "); }
inline QString goOn() { return QStringLiteral("آیا ادامه می دهید؟"); }
inline QString duplicateBarcode() { return QStringLiteral("بار كد تكراری می باشد\rآیا ادامه می دهید؟"); }
inline QString defineJournal() { return QStringLiteral("تعریف كالا:  "); }
inline QString codeTag() { return QStringLiteral("-كد"); }
inline QString itemDefined() { return QStringLiteral("كالای مورد نظر با موفقیت تعریف شد"); }
// Goes before the old name, with toWord() between it and the new one. The spaces at the ends keep
// the names apart from the words.
inline QString changeJournal() { return QStringLiteral("تغییر كالای "); }
inline QString toWord() { return QStringLiteral(" به "); }
inline QString barcodeFormatMenu() { return QStringLiteral("فرمت بارکد"); }
inline QString vatPercentLabel() { return QStringLiteral("درصد مالیات"); }
inline QString sstidLabel() { return QStringLiteral("کد سامانه مودیان"); }
inline QString removeWarehouseMenu() { return QStringLiteral("حذف انبار از ليست"); }
inline QString warehouseHint() { return QStringLiteral("براي حذف انبار دکمه سمت راست ماوس را کليک نماييد"); }
inline QString cancelEnd() { return QStringLiteral("&انصراف-پايان"); }
inline QString saveFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString defaultWidthsMenu() { return QStringLiteral("اندازه پيش فرض ست&ون ها"); }
inline QString saleTotal() { return QStringLiteral("مجموع فروش"); }
inline QString buyTotal() { return QStringLiteral("مجموع خريد"); }
// goodsSearchCaptions() uses this caption too, and colJoz() and colGroup() as well, so a new
// wording here also changes the headers of the search picker.
inline QString colSale() { return QStringLiteral("فروش"); }
inline QString colBuy() { return QStringLiteral("خريد"); }
inline QString colGroup() { return QStringLiteral("گروه"); }
inline QString colSaghf() { return QStringLiteral("سقف"); }
inline QString colJoz() { return QStringLiteral("جز"); }
inline QString colUnit2() { return QStringLiteral("واحد دوم"); }
inline QString colUnit() { return QStringLiteral("واحد"); }
inline QString colCode() { return QStringLiteral("كد"); }
inline QString colCount() { return QStringLiteral("تعداد"); }
inline QString colName() { return QStringLiteral("اسم كالا"); }
inline QString colNumber() { return QStringLiteral("شماره"); }
inline QString colBarcode() { return QStringLiteral("باركد"); }
// Says how the total is reached: stock valued at the buy price, so 3 pieces bought at 200 add 600.
// saleTotalHint() says the same for the sale price.
inline QString buyTotalHint() { return QStringLiteral("موجودي انبار بر اساس في خريد"); }
inline QString saleTotalHint() { return QStringLiteral("موجودي انبار بر اساس في فروش"); }
inline QString sale2() { return QStringLiteral("فروش2"); }
inline QString sale3() { return QStringLiteral("فروش3"); }
inline QString sale4() { return QStringLiteral("فروش4"); }
inline QString searchHint() { return QStringLiteral("نام يا كد كالا را وارد كنيد سپس براي جستجو، كليد Enter را بزنيد"); }
inline QString notInList() { return QStringLiteral("كالای مورد نظر در لیست وجود ندارد"); }
inline QString searchCaption() { return QStringLiteral("جستجوی كالا"); }
inline QString partialSearch() { return QStringLiteral("جستجوي جزيي"); }
inline QString changeButton() { return QStringLiteral("ت&غيير كالا/خدمات"); }
inline QString changeMenu() { return QStringLiteral("ت&غيير"); }
// With moreThanOneRow() this covers both ways of missing the single row that a change needs: none
// selected, or several.
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString moreThanOneRow() { return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید"); }
inline QString newGoodsButton() { return QStringLiteral("&تعريف كالا"); }
inline QString newServiceButton() { return QStringLiteral("تعريف خدمات"); }
inline QString deleteButton() { return QStringLiteral("حذف كالا"); }
inline QString deleteMenu() { return QStringLiteral("&حذف"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString deleteQuestion() { return QStringLiteral("آیا ردیف(های) انتخاب شده حذف شود؟"); }
inline QString cannotDeletePersonnel() { return QStringLiteral("امكان حذف خدمات پرسنلی وجود ندارد"); }
inline QString cannotDeleteVat() { return QStringLiteral("امكان حذف مالیات ارزش افزوده وجود ندارد"); }
// The closing \r leaves the cursor on a new line, ready for more text to follow.
inline QString usedByInvoices() { return QStringLiteral("اطلاعاتی از این كالا در بایگانی یا لیست فاكتورها وجود دارد\rامكان حذف آن وجود ندارد\r"); }
inline QString deleteJournal() { return QStringLiteral("حذف كالا:  "); }
// Ends in a line break so that a detail can follow; programErrorPlain() is the same sentence
// without the break, to stand alone.
inline QString programError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
inline QString deleteDone() { return QStringLiteral("عملیات حذف با موفقت به پایان رسید"); }
inline QString transferButton() { return QStringLiteral("انت&قال به انبار"); }
inline QString bulkPriceMenu() { return QStringLiteral("تعيين گروهي قيمت خريد يا فروش کالاها"); }
// By this wording "no" is not a cancel: "yes" changes the price of all goods, "no" still changes
// the selected ones. The words بله and خیر in the text must match the answers offered.
inline QString bulkAllQuestion() { return QStringLiteral("آیا تغییر قیمت برای تمامی کالاها اعمال شود؟\r\n\r\nبله: قیمت تمامی کالاها تغییر پیدا خواهد کرد\r\nخیر: فقط قیمت کالا های انتخاب شده تغییر می نماید"); }
inline QString noGoodsChosen() { return QStringLiteral("هیچ کالایی را انتخاب نکرده اید"); }
inline QString bulkNoteAll() { return QStringLiteral("* تغيير قيمت براي تمامي کالا ها اعمال خواهد شد *"); }
inline QString bulkNoteSelected() { return QStringLiteral("تغيير قيمت فقط براي کالا هاي انتخاب شده اعمال خواهد شد."); }
inline QString sumButton() { return QStringLiteral("م&جموع"); }
inline QString saleSumPrefix() { return QStringLiteral("مجموع فروش: "); }
inline QString buySumPrefix() { return QStringLiteral("مجموع خرید: "); }
inline QString sumCaption() { return QStringLiteral("مجموع"); }
inline QString detailsButton() { return QStringLiteral("ج&زييات"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString excelButton() { return QStringLiteral("اکسل"); }
inline QString excelIn() { return QStringLiteral("ورودي اکسل"); }
inline QString excelOut() { return QStringLiteral("خروجي اکسل"); }
inline QString helpButton() { return QStringLiteral("آموزش"); }
// An identifier and not wording, like the one below: its Latin letters and capitals must stay as
// they are wherever the topic is looked up.
inline QString newArticleHelpTopic() { return QStringLiteral("hlp_newArticle"); }
inline QString photoNewArticleHelpTopic() { return QStringLiteral("hlp_PhotonewArticle"); }
inline QString advancedButton() { return QStringLiteral("پيشر&فته"); }
inline QString selectButton() { return QStringLiteral("انت&خاب"); }
// The three selection entries mark different letters (ه, ع and د), so each can be reached by its
// own key in one menu.
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString saveWidthsMenu() { return QStringLiteral("ذخير&ه اندازه ستون ها"); }
inline QString repaintMenu() { return QStringLiteral("ترسيم مج&دد لسيت"); }
inline QString filterCaption() { return QStringLiteral("مرتب سازي-انبار"); }
inline QString fieldName() { return QStringLiteral("نام كالا"); }
// Stands for sortDirection 0 and descending() for 1. The choice is stored as an index, so the
// order of the two matters and the wording does not.
inline QString ascending() { return QStringLiteral("صعودی"); }
inline QString descending() { return QStringLiteral("نزولی"); }
inline QString groupBox() { return QStringLiteral("&گروه"); }
// Begins with the same word as availableBox() but marks another letter of it, ط here and ق there,
// which keeps the two shortcuts apart.
inline QString warehouseBox() { return QStringLiteral("فق&ط انبار"); }
// "Less than or equal" is meant: with a limit of 5, a stock of 5 is listed and a stock of 6 is
// not.
inline QString reorderBox() { return QStringLiteral("&كالاهايي كه تعداد آن ها كمتر از/مساوي با سقف تعيين شده مي باشد"); }
inline QString availableBox() { return QStringLiteral("ف&قط كالاهاي موجود ليست شوند"); }
// The opposite of availableBox(): a stock of 0 belongs here, and no stock can meet both conditions
// at once.
inline QString zeroBox() { return QStringLiteral("كالاهايي كه تعداد آن ها كمتر از/مساوي با ص&فر مي باشد"); }
inline QString notLike() { return QStringLiteral("غیر"); }
inline QString fieldWarehouseNo() { return QStringLiteral("شماره انبار"); }
inline QString fieldBuyPrice() { return QStringLiteral("قیمت خرید"); }
inline QString fieldSalePrice() { return QStringLiteral("قیمت فروش"); }
inline QString autoShowBox() { return QStringLiteral("نشان دادن ات&وماتيك مرتب سازي"); }
inline QString saveForeverBox() { return QStringLiteral("&ذخيره براي هميشه"); }
inline QString filterAdvanced() { return QStringLiteral("پي&شرفته"); }
inline QString sortButton() { return QStringLiteral("&مرتب"); }
inline QString filterOk() { return QStringLiteral("تايي&د"); }
// These signs work in the filter dialog's pattern, where % stands for any run of characters and _
// for exactly one. The search picker compares literally, so there a typed % is an ordinary
// character.
inline QString wildcardHint() { return QStringLiteral("براي جستجو به صورت گسترده تر ،  از علامتهاي درصد (%) و زيرخط (_) استفاده كنيد"); }
inline QString filterCancel() { return QStringLiteral("ا&نصراف"); }
inline QString pickerCaption() { return QStringLiteral("جستجوي کالا"); }
// Spelled with the Persian kaf, while colCode() has the Arabic one. They look alike on screen but
// are unequal as strings, so neither can serve to look up the other.
inline QString pickCode() { return QStringLiteral("کد"); }
inline QString pickName() { return QStringLiteral("نام کالا"); }
inline QString pickStock() { return QStringLiteral("موجودي"); }
inline QString pickWarehouse() { return QStringLiteral("نام انبار"); }
inline QString pickBarcode() { return QStringLiteral("بارکد/شماره فني"); }
// Has a space before the digit, which sale2() has not; the same goes for the third and fourth
// prices.
inline QString pickSale2() { return QStringLiteral("فروش 2"); }
inline QString pickSale3() { return QStringLiteral("فروش 3"); }
inline QString pickSale4() { return QStringLiteral("فروش 4"); }
inline QString pickUserCode() { return QStringLiteral("کد کاربر"); }
inline QString pickCancel() { return QStringLiteral("انصراف"); }
// Names the key in the caption, so the text must follow if another key is made to choose.
inline QString pickChoose() { return QStringLiteral("انتخاب (Enter)"); }
inline QString notDefinedGoods() { return QStringLiteral("کالا/خدمات وارد شده قبلا تعریف نشده"); }
inline QString notDefinedPhoto() { return QStringLiteral("خدمات/کالای وارد شده قبلا تعریف نشده"); }
inline QString createQuestion() { return QStringLiteral("آیا ایجاد شود؟"); }
inline QString noGoodsPicked() { return QStringLiteral("هیچ کالایی انتخاب نشده"); }
inline QString retry() { return QStringLiteral("&سعی مجدد"); }
inline QString defineGoodsHint() { return QStringLiteral("تعريف کالا"); }
inline QString visibleColumns() { return QStringLiteral("قابل رويت بودن ستون ها"); }
inline QString defaultLayout() { return QStringLiteral("اندازه پيش فرض"); }
inline QString transferCaption() { return QStringLiteral("انتقال دادن كالاي انتخاب شده به انبارهاي ديگر"); }
// Ends in a space because the name of the source warehouse comes after it.
inline QString transferUnitLabel() { return QStringLiteral("عدد(واحد اصلي) از انبار "); }
inline QString transferSave() { return QStringLiteral("&ثبت انتقال"); }
inline QString transferCancel() { return QStringLiteral("ان&صراف"); }
inline QString noOtherWarehouse() { return QStringLiteral("این كالا در هیچ انبار دیگری تعریف نشده\rامكان انتقال وجود ندارد"); }
// A question, as is transferAboveStock(): taking 12 out of a stock of 10 is put to the user, not
// refused by the wording. transferRoundsToNothing() does refuse.
inline QString transferNonPositive() { return QStringLiteral("تعداد وارد شده كوچكتر یا مساوی با صفر می باشد\rآیا ادامه می دهید؟"); }
inline QString transferAboveStock() { return QStringLiteral("تعداد وارد شده بیشتر از موجودی انبار انتخاب شده می باشد\rآیا ادامه می دهید؟"); }
inline QString transferRowChanged() { return QStringLiteral("اطلاعات مورد نظر تغییر کرده اند یا حذف شده اند\rANBAR  TRANS"); }
// A quantity that rounds to nothing at the places the stock keeps.
inline QString transferRoundsToNothing(int places) {
  // The number of places replaces %1. With 2 places a quantity of 0.004 becomes 0.00, so nothing
  // would be moved.
  return QStringLiteral("تعداد وارد شده با گرد شدن به %1 رقم اعشار صفر می شود\rامكان انتقال وجود ندارد").arg(places);
}
// Opens a journal line: this, the quantity, transferJournalUnits(), the goods name,
// fromWarehouse(), the warehouse. The pieces bring their own spaces, so the values go in without
// any.
inline QString transferJournalHead() { return QStringLiteral("انتقال دادن "); }
inline QString transferJournalUnits() { return QStringLiteral(" عدد(واحد اصلی) كالای "); }
inline QString fromWarehouse() { return QStringLiteral(" از انبار "); }
inline QString priceCaption() { return QStringLiteral("تعيين قيمت"); }
inline QString priceOk() { return QStringLiteral("تاييد"); }
inline QString raiseOwn() { return QStringLiteral("افزايش قميت"); }
// Has the Persian yeh, where colBuy() has the Arabic one, so the two are different strings for the
// same word.
inline QString buyWord() { return QStringLiteral("خرید"); }
inline QString percentWord() { return QStringLiteral("درصد"); }
inline QString fixedWord() { return QStringLiteral("ریال/تومان"); }
inline QString raiseOnBuy() { return QStringLiteral("افزايش قيمت"); }
inline QString relativeToBuy() { return QStringLiteral("نسبت به قيمت خريد"); }
inline QString priceKindMissing() { return QStringLiteral("نوع قیمت یا نوع مبلغ تعیین نشده"); }
inline QString amountNonPositive() { return QStringLiteral("مبلغ وارد شده کوچکتر یا مساوی با صفر می باشد\r\nآیا ادامه می دهید؟"); }
// Only asks, whereas vatPercentWrong() states the same range as a condition: by the wording 150
// can be confirmed here but not there.
inline QString percentOutOfRange() { return QStringLiteral("درصد وارد شده بین 0 تا 100 نمی باشد\r\nآیا ادامه می دهید؟"); }
// A percent of more decimal places than the change can work exactly.
inline QString percentTooPrecise() { return QStringLiteral("درصد وارد شده رقم های اعشار بیش از اندازه دارد و قابل محاسبه نیست"); }
// The names of the changed prices go between this and pricesChanged(). The bracketed plural ending
// lets one sentence serve for one price or several.
inline QString pricesHead() { return QStringLiteral("قیمت (های) "); }
inline QString pricesChanged() { return QStringLiteral(" با موفقیت تغییر پیدا کرد"); }
inline QString programErrorPlain() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }
// The end of a delete that refused some rows: how many went and how many stayed.
inline QString deleteCounts(int deleted, int refused) {
  // The first arg() fills %1 and the second %2, so 3 and 1 read as 3 deleted and 1 not deleted.
  // Both are plain ints, so swapping them would compile and report the wrong counts.
  return QStringLiteral("تعداد حذف شده: %1\rتعداد حذف نشده: %2").arg(deleted).arg(refused);
}
// The bare word, without the dash that warehouseTag() puts before it, so it must not be used where
// a text is split into name and warehouse.
inline QString bookWarehouse() { return QStringLiteral("انبار"); }
inline QString likeWord() { return QStringLiteral("ـــ"); }
// The spaces between the letters are part of the string, so a comparison with "Error" fails.
inline QString errorCaption() { return QStringLiteral("E r r o r"); }

}  // namespace gtext
