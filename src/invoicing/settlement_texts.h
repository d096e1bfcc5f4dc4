/*
 * Supplies the Persian wording for settling, saving, deleting and reloading an invoice and for the
 * marketer's commission, as inline functions that keep no state and can be called in any order.
 * Some return whole messages; others return a lead, middle or tail, whose blanks, hyphens and line
 * breaks are the seams where the caller joins a name, number or amount. Wordings that look alike
 * can differ in one letter form or one blank, so two of them should not be merged on sight. The
 * invoice reader builds its settlement lines and view-only warnings from here, and the statement
 * delete takes its caption.
 */
#pragma once
// The texts of the settlement, the invoice save, its delete and its load for
// a change, and of the marketer's commission, as the program shows and stores
// them. Several carry the Arabic Kaf or Yeh on purpose: copy, never retype.

#include <QString>
#include <QStringList>

namespace settletext {

// ---- settlement lines
inline QString cash() { return QStringLiteral("نقد"); }
// A whole line text like cash and discount: readStoredSettlement puts the three unchanged on its
// g, n and t lines.
inline QString nonCash() { return QStringLiteral("غیر نقدی"); }
inline QString discount() { return QStringLiteral("تخفیف"); }
inline QString debtor() { return QStringLiteral("بدهكار"); }
inline QString creditor() { return QStringLiteral("بستانكار"); }
// The closing blank belongs to the text, so the detail joined after it does not run into the last
// word.
inline QString chequeLead() { return QStringLiteral("چك-بانك "); }
inline QString spentChequeLead() { return QStringLiteral("خرج چك "); }
// Has the two words of spentChequeLead in the other order and form, so the two leads never compare
// equal.
inline QString storedSpentChequeLead() { return QStringLiteral("چك خرجی "); }
inline QString transferReceivedLead() { return QStringLiteral("حواله "); }
// Differs from transferReceivedLead only in its last character, a hyphen instead of a blank.
// Trimming either one would lose part of that difference.
inline QString transferPaidLead() { return QStringLiteral("حواله-"); }
inline QString voucherLead() { return QStringLiteral("بن-"); }
// Blanks on both sides let this word stand between two others without the caller adding any.
inline QString voucherWord() { return QStringLiteral(" بن "); }
inline QString voucherMinus() { return QStringLiteral("منهای"); }
inline QString voucherPlus() { return QStringLiteral("به علاوه"); }
inline QString percentWord() { return QStringLiteral("درصد"); }
// readStoredSettlement joins the other person's name directly after this, and also stores the bare
// name on the line, so the name need not be cut back out of the text.
inline QString onAccountLead() { return QStringLiteral("به حساب "); }

// ---- the line-kind box
inline QString itemVoucher() { return QStringLiteral("بن"); }
// The three dots are part of the item, so it does not compare equal to onAccountLead, which ends
// in a blank.
inline QString itemOtherPerson() { return QStringLiteral("به حساب..."); }
inline QString itemDiscount() { return QStringLiteral("تخفیف"); }
inline QString itemCheque() { return QStringLiteral("چك"); }
// The second word has the Persian Kaf, while itemCheque just above has the Arabic one. Searching
// for one form does not find the other.
inline QString itemTransfer() { return QStringLiteral("حواله/کارت"); }
inline QString itemNonCash() { return QStringLiteral("غیر نقدی"); }
inline QString itemCash() { return QStringLiteral("نقد"); }
inline QString itemSpendCheque() { return QStringLiteral("خرج كردن چك"); }

// ---- entering a line
inline QString settleCaption() { return QStringLiteral("تسویه فاكتور "); }
// Joined straight onto settleCaption with no number between, this gives exactly the text of
// quickDiscountCaption.
inline QString discountCaptionTail() { return QStringLiteral("-تخفیف"); }
// The wording tells the user that the letter D works out a percent, so it has to change together
// with the key the entry box accepts.
inline QString discountPrompt() {
  return QStringLiteral("مبلغ تخفیف را وارد كنید. با استفاده از حرف D درصد را محاسبه نمایید.");
}
inline QString amountLead() { return QStringLiteral("مبلغ "); }
// Begins with a Yeh that attaches to the word before it: amountLead, then the cash word, then this
// tail reads "مبلغ نقدی را وارد كنید". A blank put in front would split that word.
inline QString enterTail() { return QStringLiteral("ی را وارد كنید"); }
inline QString cashPrompt() { return QStringLiteral("مبلغ نقد را وارد كنید"); }
// Written out whole because nonCash already ends in Yeh; joining enterTail to it would double the
// letter.
inline QString nonCashPrompt() { return QStringLiteral("مبلغ غیر نقدی را وارد كنید"); }
inline QString chequeReceivedCaption() { return QStringLiteral("فرم دریافت چك-تسویه فاكتور "); }
inline QString chequePaidCaption() { return QStringLiteral("فرم پرداخت چك-تسویه فاكتور "); }
inline QString transferReceivedCaption() { return QStringLiteral("فرم دریافت حواله-تسویه فاكتور "); }
// Ends without a blank, unlike the cheque and transfer captions above, so anything joined here
// needs its own separator.
inline QString voucherCaption() { return QStringLiteral("تسویه به صورت بن-فاكتور"); }
inline QString otherPersonCaptionTail() { return QStringLiteral("-به حساب . . ."); }
inline QString invoiceSharhLead() { return QStringLiteral("فاكتور "); }

// ---- changing and removing lines
inline QString changeCaption() { return QStringLiteral("تغییر"); }
// deleteInvoiceRow also uses this as the caption of its refusals, so a new wording shows in the
// person statement too.
inline QString removeCaption() { return QStringLiteral("حذف"); }
inline QString noLineChosen() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
// The break is a lone carriage return, not the CR LF pair used in some other messages here; code
// that splits or compares the text must expect that.
inline QString oneLineOnly() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString removeLinesQuestion() { return QStringLiteral("آیا ردیف(های) انتخاب شده حذف شود؟"); }

// ---- the settlement window
inline QString windowCaption() { return QStringLiteral("تسويه"); }
inline QString amountColumn() { return QStringLiteral("مبلغ"); }
inline QString howColumn() { return QStringLiteral("نحوه تسويه"); }
// Goes before a settlement kind, with howColumnTail after it as the plural ending: with the cheque
// word between them the heading reads "نحوه تسویه-چك ها".
inline QString howColumnLead() { return QStringLiteral("نحوه تسویه-"); }
inline QString howColumnTail() { return QStringLiteral(" ها"); }
// The letter after the ampersand is the button's Alt shortcut in Qt. The seven marked buttons of
// this window each use a different letter (ا ف ك ق ص غ ح); a new one needs a letter not yet taken,
// or the shortcut becomes ambiguous.
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString saveButton() { return QStringLiteral("ثبت &فاكتور"); }
inline QString preInvoiceButton() { return QStringLiteral("پيش فا&كتور"); }
inline QString installmentButton() { return QStringLiteral("&قسطي"); }
inline QString cancelButton() { return QStringLiteral("ان&صراف"); }
// Closing the window with lines typed and not saved.
inline QString dropLinesOnClose() {
  return QStringLiteral("ردیف های تسویه وارد شده ثبت نشده اند و از بین خواهند رفت\r\nآیا از تسویه فاکتور انصراف می دهید؟");
}
inline QString changeButton() { return QStringLiteral("ت&غيير"); }
inline QString removeButton() { return QStringLiteral("&حذف"); }
inline QString chequeAverageButton() { return QStringLiteral("راس گيري چکها"); }
// Has a blank before the plural ending that chequeAverageButton lacks, so the button and the menu
// item cannot be matched by text.
inline QString chequeAverageItem() { return QStringLiteral("راس گيري چک ها"); }
inline QString selectAllItem() { return QStringLiteral("انتخاب همه"); }
inline QString invertSelectionItem() { return QStringLiteral("معکوس کردن انتخاب"); }
inline QString selectNoneItem() { return QStringLiteral("هیچکدام"); }
inline QString redrawItem() { return QStringLiteral("بازسازی لیست"); }
inline QString closeItem() { return QStringLiteral("بستن"); }
inline QString totalLabel() { return QStringLiteral("مبلغ فاکتور"); }
inline QString remainderLabel() { return QStringLiteral("باقیمانده"); }
inline QString kindLabel() { return QStringLiteral("نحوه تسویه"); }
inline QString chequeAverageLead() { return QStringLiteral("راس چک ها:\r\n"); }
// States a minimum of two cheques; the number is written as a word, so a changed limit must be
// changed here by hand.
inline QString tooFewCheques() { return QStringLiteral("حداقل بایستی دو  عدد چک در لیست باشد"); }
inline QString preInvoiceTitle() { return QStringLiteral("پیش فاكتور "); }

// ---- the quick roads
inline QString quickDiscountCaption() { return QStringLiteral("تسویه فاكتور -تخفیف"); }

// ---- the save: checks before the transaction
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
inline QString personWrong() {
  return QStringLiteral("نام شخص صحیح نمی باشد، لطفا مجددا شخص را انتخاب نمایید");
}
inline QString wholeMustBeSettled() { return QStringLiteral("كل فاكتور باید تسویه شود"); }
// Lacks the word for "whole" that wholeMustBeSettled begins with: that one demands settlement of
// the full amount, this one only that the invoice be settled.
inline QString mustBeSettled() { return QStringLiteral("فاكتور باید تسویه شود"); }
// The question stands in the middle and the text ends with a label and colon, so the installments'
// sum belongs directly after it.
inline QString installmentsMismatch() {
  return QStringLiteral("مجموع اقساط با مانده فاکتور همخوانی ندارد\rآیا ادامه دهیم؟\rمجموع اقساط: ");
}
inline QString invoiceRemainderLead() { return QStringLiteral("مانده فاکتور: "); }
// The person's name goes between this and remainderToAccountMiddle; the blanks at the seams are
// already in the two pieces.
inline QString remainderToAccountLead() { return QStringLiteral("باقی مانده فاكتور به حساب "); }
inline QString remainderToAccountMiddle() { return QStringLiteral(" منظور خواهد شد"); }
inline QString goOnQuestion() { return QStringLiteral("آیا ادامه دهیم؟"); }
inline QString noRows() {
  return QStringLiteral("هیچ کالایی در این فاکتور وجود ندارد، امکان ثبت کردن وجود ندارد.");
}

// ---- the save: failures
inline QString errorCaption() { return QStringLiteral("E r r o r"); }
// Ends with a line break so that the failure's detail can start on its own line.
inline QString notSaved() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد\r\n"); }
inline QString chequeCannotBeSpent() { return QStringLiteral("امكان خرج كردن چك زیر وجود ندارد\r"); }
inline QString chequeAlreadyLead() { return QStringLiteral("این چك قبلا "); }
inline QString printFailed() { return QStringLiteral("خطا در چاپ\r\nکد خطا  PR_6001\r\n"); }

// ---- the save: day-book, ledger and expense descriptions
inline QString invoiceWord() { return QStringLiteral("فاكتور"); }
inline QString codeTag() { return QStringLiteral("-كد"); }
inline QString discountSharhLead() { return QStringLiteral("تخفیف فاكتور "); }
// after the invoice's "فاكتور" + kind word + number + "-"
inline QString chequeSharh() { return QStringLiteral("چك "); }
// Same letters as spentChequeLead, but kept apart because this one goes into stored descriptions:
// rewording a settlement line should not change what the books hold.
inline QString spentChequeSharh() { return QStringLiteral("خرج چك "); }
inline QString transferSharh() { return QStringLiteral("حواله "); }
inline QString otherPersonSharh() { return QStringLiteral("به حساب "); }

// ---- the delete (each refusal but the first is followed by the invoice's
// name, or from a person statement by the row's description)
inline QString archivedInvoice() { return QStringLiteral("این فاكتور بایگانی شده\rامكان حذف آن وجود ندارد"); }
// The closing carriage return, found in each refusal from here to marketerArchived, puts the
// joined name or description on a line of its own; archivedInvoice has none because nothing
// follows it.
inline QString compactionInvoice() {
  return QStringLiteral("فاکتور مربوط به فشرده سازی می باشد\rامکان حذف وجود ندارد\r");
}
inline QString archivedExpense() {
  return QStringLiteral("هزینه مربوط به این فاكتور بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
inline QString archivedRows() {
  return QStringLiteral("اجناس مربوط به این فاكتور بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
inline QString chequesMovedOn() {
  return QStringLiteral(
      "چك(های) مربوط به این فاكتور\rقبلا پاس نقدی یا خرج یا در بانك پاس شده اند\rامكان حذف این فاكتور وجود ندارد\r");
}
// Names cheques and transfers together because both are rows of the same table, told apart by
// their status.
inline QString chequesArchived() {
  return QStringLiteral(
      "چك(ها) یاحواله(ها)ی مربوط به\r این فاكتور بایگانی شده اند\rامكان حذف این فاكتور وجود ندارد\r");
}
inline QString ledgerArchived() {
  return QStringLiteral(
      "مبلغ(های) مربوط به این فاكتور در لیست اشخاص بایگانی شده\rامكان حذف این فاكتور وجود ندارد\r");
}
// From a person statement: the marketer's wage row was archived.
inline QString marketerArchived() {
  return QStringLiteral("این فاکتور در حساب بازاریاب (ها) بایگانی شده است\rامكان حذف این فاكتور وجود ندارد\r");
}
// Also works as a marker: loadStoredInvoice compares the header's person with this text exactly,
// underscore included, to recognise a compaction summary. If it no longer matched the stored name,
// summaries would open as ordinary invoices.
inline QString compactionName() { return QStringLiteral("فشرده سازی_"); }
inline QString deleteChequeSharh() { return QStringLiteral("چك "); }
// The leading blank and closing blank are both part of this text; deleteCashTransferSharh has
// hyphens in their place.
inline QString deleteTransferSharh() { return QStringLiteral(" حواله "); }
inline QString deleteCashTransferSharh() { return QStringLiteral("-پرداخت حواله-"); }
inline QString deleteDiscountSharh() { return QStringLiteral("-هزینه تخفیف"); }
inline QString deleteMarketerSharh() { return QStringLiteral("بازاریاب "); }

// ---- the load for a change
inline QString viewCaption() { return QStringLiteral("مشاهده یا تغییر"); }
// Starts with its own carriage return, so the messages it is added to must not end with one. It
// tells the user that confirming still opens the invoice, which holds because the loader goes on
// after these warnings.
inline QString viewTail() { return QStringLiteral("\rبرای مشاهده فاكتور دكمه تایید را بزنید"); }
inline QString archivedForChange() {
  return QStringLiteral("فاكتور انتخاب شده بایگانی شده امكان تغییر دادن آن وجود ندارد") + viewTail();
}
// loadStoredInvoice shows this for any archived expense row of the invoice, whether or not that
// row is the discount.
inline QString discountArchivedForChange() {
  return QStringLiteral("تخفیف مربوط به این فاكتور بایگانی شده\rامكان تغییر این فاكتور وجود ندارد") + viewTail();
}
inline QString rowsArchivedForChange() {
  return QStringLiteral("اجناس مربوط به این فاكتور بایگانی شده اند\rامكان تغییر این فاكتور وجود ندارد") + viewTail();
}
// Raised when one of the invoice's own cheques has a status other than not passed; received
// cheques that the invoice spent do not raise it.
inline QString chequesMovedOnForChange() {
  return QStringLiteral(
             "چك(های) مربوط به این فاكتور\rقبلا پاس نقدی یا خرج یا در بانك پاس شده اند\rامكان تغییر این فاكتور وجود "
             "ندارد") +
         viewTail();
}
inline QString chequesArchivedForChange() {
  return QStringLiteral("چك(ها) یاحواله(ها)ی مربوط به\r این فاكتور بایگانی شده اند\rامكان تغییر این فاكتور وجود ندارد") +
         viewTail();
}
inline QString ledgerArchivedForChange() {
  return QStringLiteral(
             "مبلغ(های) به حساب گذاشته شده؛در لیست اشخاص بایگانی شده\rامكان تغییر این فاكتور وجود ندارد") +
         viewTail();
}
// Has no viewTail, because for a compaction summary the loader returns nothing and no view opens.
inline QString noViewOfCompaction() { return QStringLiteral("امکان مشاهده وجود ندارد"); }
inline QString sellerLabel() { return QStringLiteral("فروشنده"); }
inline QString buyerLabel() { return QStringLiteral("خریدار"); }

// ---- the marketer
inline QString marketerKindMissing() { return QStringLiteral("نحوه محاسبه پورسانت بازاریاب تعیین نشده است"); }
inline QString marketerPercentMissing() { return QStringLiteral("در صد بازاریابی تعیین نشده است"); }
inline QString marketerLedgerLead() { return QStringLiteral("بازاریابی فاکتور "); }
// Differs from marketerLedgerLead in two ways: the Arabic Kaf and no closing blank.
inline QString marketerJournalLead() { return QStringLiteral("بازاریابی فاكتور"); }
inline QString marketerBy() { return QStringLiteral(" توسط "); }
inline QString marketerCaption() { return QStringLiteral("بازارياب"); }
inline QString marketerButtonHint() { return QStringLiteral("انتخاب بازاياب (F7)"); }
inline QString marketerCodeLabel() { return QStringLiteral("کد بازارياب"); }
inline QString marketerNameLabel() { return QStringLiteral("نام بازارياب"); }
inline QString calcKindLabel() { return QStringLiteral("نحوه محاسبه کارمزد"); }
inline QString wageLabel() { return QStringLiteral("مبلغ کارمزد"); }
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString cancelPlain() { return QStringLiteral("انصراف"); }
inline QString removeMarketerButton() { return QStringLiteral("حذف بازاياب از فاکتور"); }
inline QString configButton() { return QStringLiteral("تنظيمات"); }
inline QString onlyMarketersItem() { return QStringLiteral("فقط نمايش بازاريابها"); }
inline QString allPersonsItem() { return QStringLiteral("نمايش تمامي گروه ها"); }
inline QString saveLastIndexItem() { return QStringLiteral("ذخيره نحوه محاسبه"); }
// The order matters to code that selects by position: 0 is a manual amount, 1 and 2 a percent of
// the invoice amount (shared, then per marketer), 3 and 4 row percents (shared, then per
// marketer). Inserting an entry in the middle would shift the later ones.
inline QStringList calcKinds() {
  return {QStringLiteral("به صورت دستي"),
          QStringLiteral("درصدي از مبلغ فاکتور (در صدي يکسان براي تمامي بازارياب ها)"),
          QStringLiteral("درصدي از مبلغ فاکتور (درصدي متفاوت براي هر بازارياب)"),
          QStringLiteral("درصدي مجزا از رديف هاي فاکتور (درصدي يکسان براي تمامي بازارياب ها)"),
          QStringLiteral("درصدي مجزا از رديف هاي فاکتور (درصدي متفاوت براي هر بازارياب)")};
}
inline QString pickPersonCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString personNotFound() { return QStringLiteral("این شخص تعریف نشده. ابتدا شخص را تعریف نمایید."); }
inline QString noMarketer() { return QStringLiteral("بازاریاب تعیین نشده است"); }
inline QString marketerWrong() { return QStringLiteral("نام بازاریاب صحیح نمیباشد\r\nمجددا بازاریاب را انتخاب نمایید"); }
// Worded as a question, not a refusal: a wage of zero or below can still be accepted.
inline QString wageNotPositive() { return QStringLiteral("مبلغ کارمزد صفر یا منفی میباشد، آیا ادامه می دهید؟"); }
inline QString recomputeWages() {
  return QStringLiteral("پورسانت بازاریاب مجددا براساس\r\n*درصدهای جدید محاسبه خواهد شد*\r\nآیا ادامه میدهید؟");
}
inline QString groupPrompt() { return QStringLiteral("گروه مورد نظر را وارد نمایید"); }
inline QString groupNotFound() { return QStringLiteral("گروه وارد شده یافت نشد"); }

}  // namespace settletext
