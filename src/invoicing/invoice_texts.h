/*
 * Supplies the Persian texts of the invoice window's labels, buttons, menus, questions and
 * messages, each from a small inline function. Some are whole texts, while others are heads and
 * tails that a caller joins around a name, a number or a code; createQuestion and the entry-line
 * messages do that joining here. The functions share no state and can be called in any order. An &
 * stands before the letter Qt takes as the access key, and \r or \r\n parts the lines of a
 * message, so both belong to the text and must survive an edit.
 */
#pragma once
// The invoice window's own texts, as the program shows them.

#include <QString>
#include "foundation/text/bidi_text.h"

namespace itext {

// ---- kinds: window captions and person labels
inline QString sellerLabel() { return QStringLiteral("فروش&نده"); }
// Here the & makes خ the access key, while sellerLabel uses ن.
inline QString buyerLabel() { return QStringLiteral("&خریدار"); }

// ---- person entry
inline QString personCodeHead() { return QStringLiteral("اسمی با كد"); }
// For text typed as a name, where personCodeHead is for a code; either fits as the first argument
// of createQuestion.
inline QString personNameHead() { return QStringLiteral("اسم"); }
// The help a new invoice shows when help opens by itself.
inline QString issueInvoiceHelpTopic() { return QStringLiteral("hlp_issueInvoice"); }
// The closing ؛ leads on to the question that createQuestion puts on the next line.
inline QString notInPersons() { return QStringLiteral("در لیست اشخاص وجود ندارد؛"); }
inline QString createIt() { return QStringLiteral("آیا ایجاد شود؟"); }
// "<head> "<typed>" <not listed>" and the creation question on the next line.
inline QString createQuestion(const QString& head, const QString& typed, const QString& notListed) {
  // With personNameHead(), the typed text Ali and notInPersons(), the first line reads اسم "Ali"
  // در لیست اشخاص وجود ندارد؛ and the second asks whether to create it. The spaces and quotes are
  // added here, so the pieces must come without them.
  return head + QStringLiteral(" \"") + typed + QStringLiteral("\" ") + notListed + QLatin1Char('\r') + createIt();
}
inline QString balanceCaption() { return QStringLiteral("م&انده"); }
inline QString creditExceeded() { return QStringLiteral("مانده حساب شخص بیش از اعتبار وی می باشد"); }
// States that no invoice can be issued, whereas creditExceeded states that the person's balance is
// beyond the credit.
inline QString noInvoiceWithoutCredit() { return QStringLiteral("امکان صدور فاکتور نمی باشد"); }
// Ends in a colon and a space, so the amount can follow directly.
inline QString creditCeiling() { return QStringLiteral("سقف اعتباری: "); }
inline QString noPersonChosen() { return QStringLiteral("هیچ شخصی انتخاب نشده"); }
inline QString pickPersonCaption() { return QStringLiteral("انتخاب شخص"); }

// ---- articles
inline QString articleCodeHead() { return QStringLiteral("كالایی با كد"); }
inline QString articleHead() { return QStringLiteral("كالا"); }
// The goods' counterpart of notInPersons, with the same ending, so it fits createQuestion as its
// last argument.
inline QString notInGoods() { return QStringLiteral("در لیست كالاها وجود ندارد؛"); }
inline QString inWarehouse() { return QStringLiteral("در انبار"); }
// Can close a sentence after inWarehouse; neither piece has a space at its ends, so the joining
// code has to add them.
inline QString notThere() { return QStringLiteral("وجود ندارد"); }
inline QString allGroups() { return QStringLiteral("همه گروها"); }
inline QString allWarehouses() { return QStringLiteral("همه  انبارها"); }

// ---- adding a row
inline QString noArticleChosen() { return QStringLiteral("هیچ كالایی انتخاب نشده"); }
inline QString chooseUnit() { return QStringLiteral("واحد را تعیین كنید"); }
// Says that the article's buy price is stored as zero and asks for a rough figure, so it needs a
// box to type in, not a yes or no.
inline QString askBuyPrice() {
  return QStringLiteral("قیمت خرید این کالا صفر ثبت شده است. لطفا حدود قیمت خرید را وارد نمایید");
}
// The second line is a question, so the message needs a yes and a no answer.
inline QString belowBuyPrice() { return QStringLiteral("قیمت وارد شده از قیمت خرید كمتر است\rآیا ادامه دهیم؟"); }
// Together with priceDiffTail it encloses a value. The head ends in a space and the tail begins
// with one, so the value goes in bare.
inline QString priceDiffHead() { return QStringLiteral("اختلاف قیمت وارد شده با قیمت "); }
inline QString priceDiffTail() { return QStringLiteral(" قبل زیاد است"); }
inline QString goOnShort() { return QStringLiteral("آیا ادامه دهیم؟"); }
// Addresses the user, where goOnShort says "shall we go on". Both wordings are also written out
// inside whole messages such as beyondStock and belowBuyPrice, so a change here does not reach
// those.
inline QString goOn() { return QStringLiteral("آیا ادامه می دهید؟"); }
// The wording covers zero as well as negative quantities, so the condition that leads to it has to
// include 0.
inline QString quantityNotPositive() {
  return QStringLiteral("تعداد وارد شده،كمتر یا مساوی با صفر می باشد\rآیا ادامه دهیم؟");
}
inline QString beyondStock() { return QStringLiteral("تعداد وارد شده بیشتر از موجودی انبار است\rآیا ادامه می دهید؟"); }
// Begins with a hyphen and no space, because it is joined straight onto the text before it.
inline QString ceilingCaptionTail() { return QStringLiteral("-سقف كالا"); }
// Speaks of stock that has fallen below the set limit, so it belongs to a "less than" condition
// although the limit is called a ceiling.
inline QString belowCeiling() { return QStringLiteral("موجودی انبار كمتر از سقف تعیین شده، شد\rآیا ادامه می دهید؟"); }
inline QString rowDescriptionPrompt() { return QStringLiteral("توضیحات کالا را وارد نمایید"); }
// Asks for a percent, where discountAmountPrompt asks for a sum of money; the answer has to be
// read the way the shown prompt asks for it.
inline QString discountPercentPrompt() { return QStringLiteral("درصد تخفیف را وارد نمایید"); }
inline QString discountAmountPrompt() { return QStringLiteral("مبلغ تخفیف را وارد نمایید"); }
inline QString wrongPercent() { return QStringLiteral("درصد وارد شده اشتباه می باشد"); }

// ---- a row left in the entry line when a settlement begins
inline QString entryLineTail() {
  // Names the two ways out: complete the row, or empty the article box so that the invoice is
  // stored without it. The messages for a missing article, quantity and price end with it.
  return QStringLiteral("آن را کامل کنید، یا کادر کالا را پاک کنید تا فاکتور بدون آن ثبت شود.");
}
// Quotes the text as typed, because no article has been chosen yet; the quantity and price
// messages get an article's name and pass it through typedOrder.
inline QString entryArticleNotChosen(const QString& typed) {
  return QStringLiteral("کالای «") + typed + QStringLiteral("» هنوز انتخاب نشده و به فاکتور افزوده نشده است.\r") +
         entryLineTail();
}
// For an article Pen the first line says that «Pen» was not added because its quantity is missing;
// \r then starts the shared tail.
inline QString entryQuantityMissing(const QString& article) {
  return QStringLiteral("کالای «") + typedOrder(article) + QStringLiteral("» به فاکتور افزوده نشده است: تعداد آن وارد نشده.\r") +
         entryLineTail();
}
// Differs from entryQuantityMissing in the reason alone, so that the user learns which box to
// fill.
inline QString entryPriceMissing(const QString& article) {
  return QStringLiteral("کالای «") + typedOrder(article) + QStringLiteral("» به فاکتور افزوده نشده است: قیمت آن وارد نشده.\r") +
         entryLineTail();
}
// Has an ending of its own instead of entryLineTail, since here the barcode box, not the article
// box, must be emptied to go on without the row.
inline QString entryBarcodeNotRead(const QString& typed) {
  return QStringLiteral("بارکد «") + typed +
         QStringLiteral("» هنوز خوانده نشده و کالای آن به فاکتور افزوده نشده است.\r") +
         QStringLiteral("آن را ثبت کنید، یا کادر بارکد را پاک کنید تا فاکتور بدون آن ثبت شود.");
}

// ---- percent price
inline QString percentPrompt() { return QStringLiteral("درصد مورد نظر را وارد كنید"); }

// ---- removing rows
inline QString noRowChosen() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
// The same word as removeRow but without the &, since a window title has no access key and would
// show the sign.
inline QString removeCaption() { return QStringLiteral("حذف"); }
// The bracketed plural ending lets one wording serve a single row and several.
inline QString removeRowsQuestion() { return QStringLiteral("آیا ردیف (های) انتخاب شده حذف شود؟"); }

// ---- invoice number
inline QString badInvoiceNumber() { return QStringLiteral("شماره فاکتور صحیح نمی باشد"); }

// ---- automatic rows
inline QString chooseArticle() { return QStringLiteral("کالای مورد نظر را انتخاب کنید"); }
inline QString firstUnitOnly() { return QStringLiteral("این عمل فقط براساس واحد اول (عدد) امکان پییر می باشد"); }
// This text sends the user to the finance reports menu and vatAutoRowFromSettings to the settings
// menu, so the caller must pick the one that fits.
inline QString vatAutoRowFromReports() {
  return QStringLiteral("تغییر دادن ثبت خودکار مالیات ارزش افزوده از منوی گزارشات دارایی امکان پییر می باشد.");
}
inline QString vatAutoRowFromSettings() {
  return QStringLiteral(
      "تغییر دادن ثبت خودکار مالیات ارزش افزوده از منوی تنظیمات سپس فعالسازی ارزش افزوده امکان پذیر می باشد.");
}
inline QString autoRowWrongGroup() {
  return QStringLiteral("گروه کالای انتخاب شده صحیح نمی باشد\r\nمثلا گروه کالا باید خدمات باشد");
}
// An invoice kind goes between this head, or autoRowRemovedHead, and doneTail; the spaces at the
// joins are already in the pieces.
inline QString autoRowDefinedHead() { return QStringLiteral("عملیات برای فاکتورهای "); }
inline QString autoRowRemovedHead() { return QStringLiteral("عملیات لغو برای فاکتورهای "); }
inline QString doneTail() { return QStringLiteral(" با موفقیت انجام شد"); }
// Ends in \r\n so that the system's message starts on a line of its own. temporarySaveFailed has
// no such ending, and temporarySave adds it.
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString autoRowsFailed() { return QStringLiteral("هنگام ثبت اتوماتیک اقلام در فاکتور خطایی پیش آمد\r\n"); }
inline QString autoRowsOff() { return QStringLiteral("این قابلیت به طور موقت لغو می شود\r\nمجددا سعی کنید"); }

// ---- distribution discount
inline QString discountPrompt() {
  // The text promises that the letter D works out a percent, so the input box showing it has to
  // accept that letter besides digits.
  return QStringLiteral("مبلغ تخفیف را وارد كنید. با استفاده از حرف D درصد را محاسبه نمایید.");
}
inline QString discountCancelled() { return QStringLiteral("عملیات ثبت تخفیف لغو شد."); }
inline QString cannotDistribute() { return QStringLiteral("امکان پخش کردن خودکار تخفیف وارد شده وجود ندارد."); }

// ---- checks before settlement
inline QString reservedPerson() {
  // Spells out the reserved name within the message, so a change to reservedPersonName must be
  // repeated here.
  return QStringLiteral(
      "امکان استفاده کردن از نام \"موجودی اولیه\" وجود ندارد\r\nشما نمی توانید این فاکتور را ثبت نمایید");
}
// The bare name, without the quotes the message puts round it, so it can be compared with a
// person's name.
inline QString reservedPersonName() { return QStringLiteral("موجودی اولیه"); }
inline QString noPersonName() { return QStringLiteral("نام شخص وارد نشده است"); }
inline QString personNotDefined() { return QStringLiteral("این شخص تعریف نشده است"); }
inline QString totalNotPositive() {
  return QStringLiteral("مبلغ فاكتور، كوچكتر از یا مساوی با صفر می باشد\rآیا ادامه می دهید؟");
}
// Neither this head nor its tail has a space at the join: for number 25 the caller puts " 25 "
// between them.
inline QString duplicateNumberHead() { return QStringLiteral("فاكتوری با شماره"); }
inline QString duplicateNumberTail() { return QStringLiteral("در لیست فاكتورها وجود دارد"); }
// Lets the user go on without a national code after warning that the person will be listed in
// TTMS; nationalCodeRequired leaves no such choice.
inline QString nationalCodeMissingAsk() {
  return QStringLiteral(
      "کد ملی شخص وارد نشده است.\r\n***اسم شخص در لیست امتناع TTMS قرار خواهد گرفت***\r\nآیا ادامه می دهید؟");
}
inline QString enterNationalCode() {
  return QStringLiteral("وارد قسمت اشخاص شوید و کد ملی شخص را وارد نمایید. مجددا فاکتور را ثبت نمایید.");
}
// The closing \r\n lets enterNationalCode, which says where to enter the code, follow on the next
// line.
inline QString nationalCodeRequired() {
  return QStringLiteral("مبلغ فاکتور بیش از حد نصاب می باشد. وارد کردن کد ملی اجباری است.\r\n");
}
// Refers to the same threshold as nationalCodeRequired, but asks for the person to be defined.
inline QString personRequired() {
  return QStringLiteral("مبلغ فاکتور بیش از حد نصاب می باشد. بایستی شخص را تعریف نمایید.");
}

// ---- temporary save
inline QString temporarySaved() { return QStringLiteral("فاكتور با موفقت ثبت شد"); }
inline QString temporarySaveFailed() { return QStringLiteral("خطایی در روند ثبت موقت فاکتور پیش آمد"); }

// ---- closing
inline QString saveOnClose() { return QStringLiteral("آیا فاكتور وارد شده، ثبت شود؟"); }
// A stored invoice changed and not saved again.
inline QString changeSaveOnClose() {
  // Quotes the name of the advanced settlement button, so a new caption in advancedButton has to
  // be followed here.
  return QStringLiteral("فاکتور را بایستی با استفاده از دکمه «تسویه پیشرفته»\r\nثبت نهایی نمایید\r\nآیا میخواهید فاکتور ثبت شود؟");
}

// ---- the window's controls
inline QString personHint() { return QStringLiteral("نام يا کد شخص"); }
// The same word as changeRow with another access key, ي here and غ there, so the keyboard can tell
// the two buttons apart.
inline QString changeNumber() { return QStringLiteral("تغ&يير"); }
inline QString showWarehouse() { return QStringLiteral("&نمايش شماره انبار"); }
inline QString addRow() { return QStringLiteral("اف&زودن کالا به فاکتور"); }
inline QString changeRow() { return QStringLiteral("ت&غيير"); }
inline QString removeRow() { return QStringLiteral("ح&ذف"); }
// The key in brackets is plain text and binds nothing, so it must agree with the shortcut in use;
// the same holds for F8 and F10 below.
inline QString cashButton() { return QStringLiteral("نقدي (F5)"); }
inline QString creditButton() { return QStringLiteral("اعتباري (F8)"); }
inline QString cardButton() { return QStringLiteral("کارت/حواله (F10)"); }
inline QString advancedButton() { return QStringLiteral("تسويه پيشرفته"); }
inline QString discountCheck() { return QStringLiteral("تخفيف"); }
inline QString printCheck() { return QStringLiteral("چاپ شود"); }
inline QString distributionButton() { return QStringLiteral("تخ&فيف پخشي"); }
inline QString temporarySaveButton() { return QStringLiteral("&ثبت موقت فاکتور"); }
inline QString reloadButton() { return QStringLiteral("با&زيابي فاكتور"); }
inline QString newInvoiceItem() { return QStringLiteral("فاكتور &جديد"); }
inline QString clearListItem() { return QStringLiteral("&پاك كردن ليست"); }
// The caption for what largestNumberPlusOne gives; lastNumberItem goes with lastNumberPlusOne,
// which follows the latest key instead.
inline QString largestNumberItem() { return QStringLiteral("&بزرگترين شماره فاكتور ها به علاوه يك"); }
inline QString lastNumberItem() { return QStringLiteral("&شماره آخرين فاكتور به علاوه يك"); }
inline QString percentOfInvoiceItem() { return QStringLiteral("... در صد از كل فاكتور"); }
inline QString stockPricePanel() { return QStringLiteral("به روز شدن قيمت انبار"); }
// One of three choices for the stock price, the others being average and unchanged. Their access
// keys ه, م and د differ, so each can be reached.
inline QString stockPriceToday() { return QStringLiteral("في ب&ه روز"); }
inline QString stockPriceAverage() { return QStringLiteral("&ميانگين"); }
inline QString stockPriceUnchanged() { return QStringLiteral("ب&دون تغيير"); }
inline QString storeForGood() { return QStringLiteral("ذخيره دايمي"); }
// Columns count from 0 in the code and from 1 on the screen: column 0 reads فروش1 and column 3
// reads فروش4.
inline QString priceColumn(int i) { return QStringLiteral("فروش") + QString::number(i + 1); }

// ---- menus of the window
inline QString autoRowByPercent() {
  return QStringLiteral("اضافه کردن اتوماتيک کالاي انتخاب شده با تعداد و قيمت وارد شده - درصد");
}
inline QString autoRowByAmount() {
  return QStringLiteral("اضافه کردن اتوماتيک کالاي انتخاب شده با تعداد و قيمت وارد شده - مبلغ");
}
inline QString autoRowRemove() { return QStringLiteral("لغو ثبت اتوماتيک براي کالاي انتخاب شده"); }
inline QString autoRowRemoveAll() { return QStringLiteral("لغو ثبت اتوماتيک براي تمامي کالاها"); }
// Worded as a pause for this window, whereas autoRowRemoveAll speaks of cancelling the automatic
// entry for all articles.
inline QString autoRowsOffHere() { return QStringLiteral("لغو موقت ثبت اتوماتيک براي اين پنجره"); }
inline QString rowDiscountPercent() { return QStringLiteral("استفاده از تخفيف رديفي - درصد"); }
inline QString rowDiscountAmount() { return QStringLiteral("استفاده از تخفيف رديفي - مبلغ"); }
inline QString rowDiscountAutomatic() { return QStringLiteral("ثبت خودکار تخفيف رديفي"); }
inline QString rememberBuyRowDiscount() {
  return QStringLiteral("به روز رساني ميزان تخفيف رديفي هنگام صدور فاکتور خريد");
}
// The option takes a purchase's row discount off the article's stock price instead of recording it
// as income. That alters profit and cost price, which is what buyRowDiscountQuestion warns of.
inline QString buyRowDiscountNotIncome() {
  return QStringLiteral(
      "تخفيف رديفي خريد به عنوان درآمد ثبت نشود - تخفيف از قيمت خريد کالا در انبار کسر شود");
}
inline QString buyRowDiscountQuestion() {
  return QStringLiteral(
      "تغییر دادن این گزینه نحوه محاسبه سود و قیمت تمام شده کالا را تغییر خواهد داد.\r\nلطفا آگاهانه آنرا تغییر "
      "دهید.\r\nآیا تغییرات اعمال شوند؟");
}
inline QString rowDescriptionsItem() { return QStringLiteral("ثبت توضيحات کالا براي رديف هاي فاکتور"); }
inline QString distributeBeforeSave() { return QStringLiteral("دريافت تخفيف پخشي قبل از ثبت"); }
inline QString partialArticleSearch() { return QStringLiteral("جستجو جزيي کالا"); }
inline QString secondUnitDefault() { return QStringLiteral("واحد دوم پيش فرض باشد"); }
inline QString printBothUnits() { return QStringLiteral("چاپ هر دو واحد در فاکتور"); }
inline QString automaticEntry() { return QStringLiteral("ثبت خودکار اقلام"); }
inline QString partialPersonSearch() { return QStringLiteral("جستجوي جزيي نام شخص"); }
// Worded in the negative: the item being on means that no question is asked about an undefined
// person.
inline QString noPersonQuestion() {
  return QStringLiteral("در صورتي که شخص تعريف نشده، براي تعريف کردن شخص سوالي پرسيده نشود");
}
inline QString personFixed() { return QStringLiteral("نام شخص ثابت بماند"); }
inline QString pricePerInvoice() { return QStringLiteral("انتخاب قيمت براي هر فاکتور"); }
// Names the first unit, so the price put after it has to be per first unit, not per second.
inline QString buyPriceLead() { return QStringLiteral("قیمت خرید عدد (واحد اول): "); }
inline QString chooseArticleFirst() { return QStringLiteral("کالای مورد نظر را انتخاب نمایید"); }
inline QString errorWord() { return QStringLiteral("خطا"); }
inline QString pricePerPerson() { return QStringLiteral("انتخاب قيمت براساس شخص"); }
inline QString printBuyerAddress() { return QStringLiteral("آدرس خريدار در فاکتور چاپ شود"); }
// Worded in the negative, while savePrintBalanceOnInvoice takes true for printing, so the item's
// state has to be turned round on the way.
inline QString noBalanceUnderInvoice() { return QStringLiteral("مانده حساب شخص در پايين فاکتور نوشته نشود"); }

// ---- labels of the window's boxes
inline QString numberLabel() { return QStringLiteral("شماره"); }
inline QString dateLabel() { return QStringLiteral("تاریخ"); }
inline QString descriptionLabel() { return QStringLiteral("توضیحات"); }
inline QString groupLabel() { return QStringLiteral("گروه"); }
inline QString warehouseLabel() { return QStringLiteral("انبار"); }
inline QString articleLabel() { return QStringLiteral("کالا"); }
inline QString quantityLabel() { return QStringLiteral("تعداد"); }
inline QString unitLabel() { return QStringLiteral("واحد"); }
inline QString ratioLabel() { return QStringLiteral("جز"); }
inline QString priceLabel() { return QStringLiteral("قیمت"); }
inline QString totalLabel() { return QStringLiteral("جمع کل"); }
inline QString moreButton() { return QStringLiteral("امکانات"); }
inline QString optionsButton() { return QStringLiteral("تنظیمات"); }

}  // namespace itext
