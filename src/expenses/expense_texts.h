/*
 * Hands out fixed wording through small inline functions that return a QString by value and keep
 * no state, so callers may join and change what they get. Many texts are fragments: a lead carries
 * its closing blank and a tail its opening one, and the caller puts a name, number or word between
 * them. A text that ends in \r expects more on the next line or closes its message there.
 * Descriptions and journal words end up in stored rows, so rewording one leaves earlier rows with
 * the old wording, and code that searches for them stops finding them.
 */
#pragma once
// Texts of the expense and income types, their entry, their list and its
// filter dialog, as the user sees them and as the books store them. Letters
// are copied as they stand: several texts carry the Arabic Kaf or Yeh on
// purpose, their neighbours the Persian ones. The captions every list window
// shares are the day book's (expenses/day_book_texts.h).

#include <QString>

namespace exptext {

// ---- shared words
inline QString expenseWord() { return QStringLiteral("هزینه"); }
inline QString incomeWord() { return QStringLiteral("درآمد"); }
// The closing blank counts. renameInLedger() searches the ledgers for this lead, the old type name
// and a hyphen; with another wording here a rename would pass over the rows already stored.
inline QString expenseLead() { return QStringLiteral("هزینه "); }  // before a type in descriptions
inline QString errorCaption() { return QStringLiteral("E r r o r"); }
// Ends in \r so that a detail can follow on its own line; notSaved() is the same sentence with its
// second line already in place.
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
inline QString notSaved() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString oneRowOnly() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString viewOrChangeCaption() { return QStringLiteral("مشاهده یا تغییر"); }
inline QString archiveWord() { return QStringLiteral("بایگانی"); }  // the marker row's type, description and direction
inline QString compactionName() { return QStringLiteral("فشرده سازی_"); }

// ---- the main window
inline QString expensesSubmenu() { return QStringLiteral("هزينه"); }
inline QString toolBarCaption() { return QStringLiteral("هزينه/درآمد"); }

// ---- types window
inline QString typesCaption() { return QStringLiteral("تنظيمات هزينه/درآمد"); }
inline QString typesColCode() { return QStringLiteral("كد"); }
// Spelled with the Arabic Yeh, while sortTypeName() and matchTypeName() use the Persian one;
// comparing this header with either of them gives false.
inline QString typesColName() { return QStringLiteral("نام هزينه"); }
inline QString typesColRow() { return QStringLiteral("رديف"); }
// In a Qt caption the & makes the next letter the Alt shortcut and is not drawn. The four buttons
// of this group use different letters; a new one needs a free letter, or Qt finds the shortcut
// ambiguous.
inline QString typesNewButton() { return QStringLiteral("تعريف &هزينه/درآمد"); }
inline QString typesChangeButton() { return QStringLiteral("ت&غيير رديف انتخاب شده"); }
inline QString typesDeleteButton() { return QStringLiteral("&حذف رديف(هاي) انتخاب شده"); }
inline QString typesBackButton() { return QStringLiteral("&بازگشت"); }
inline QString closeChildWindows() { return QStringLiteral("تمامی پنجره ها را بسته و مجددا سعی كنید"); }
// Titles both the name box and the refusal of a name that exists, so the two boxes of one command
// read alike.
inline QString newTypeCaption() { return QStringLiteral("تعریف هزینه"); }
// Asked for a new type and for a rename alike, since both go through askName(); the wording has to
// fit both.
inline QString typeNamePrompt() { return QStringLiteral("نام هزینه را وارد كنید"); }
// Follows the closing quote of the name, hence the blank at its start. refuseExisting() then adds
// cannotCreateAgain() and notSavedShort(), each after a \r of its own, so these two carry no line
// break.
inline QString typeExistsTail() { return QStringLiteral(" در لیست هزینه ها وجود دارد"); }
inline QString cannotCreateAgain() { return QStringLiteral("امكان ایجاد مجدد آن وجود ندارد"); }
inline QString notSavedShort() { return QStringLiteral("اطلاعات ثبت نشد"); }
// The name follows the colon without a blank: a type named Tea is noted as "ایجاد هزینه:Tea".
// changeJournal() and deleteJournal() are built the same way.
inline QString createJournal() { return QStringLiteral("ایجاد هزینه:"); }
inline QString noTypeRowSelected() {
  return QStringLiteral("هیچ ردیفی انتخاب نشده\rردیف مورد نظر را انتخاب كنید و مجدداسعی كنید");
}
inline QString oneTypeRowOnly() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rلطفا فقط یك ردیف را انتخاب كنید و مجدداسعی كنید");
}
inline QString builtInNotRenamed() { return QStringLiteral("هزینه های پیش فرض قابل تغییر نمیباشند"); }
// Titles only the refusal of an existing name; the box that asks for the new name is titled with
// expenseWord().
inline QString renameCaption() { return QStringLiteral("تغییر هزینه"); }
inline QString changeJournal() { return QStringLiteral("تغییر هزینه:"); }
// Stands between the old and the new name in the rename's note, so it needs its blanks on both
// sides: Tea renamed to Coffee gives "تغییر هزینه:Tea به Coffee".
inline QString toWord() { return QStringLiteral(" به "); }
// Titles the warning about an empty selection; the question before the delete takes
// deleteTypesCaption() instead.
inline QString deleteTypeCaption() { return QStringLiteral("حذف هزینه"); }
inline QString noTypeSelected() {
  return QStringLiteral("هیچ هزینه ای انتخاب نشده\rهزینه مورد نظر را انتخاب كنید و مجدداسعی كنید");
}
inline QString deleteTypesCaption() { return QStringLiteral("حذف هزینه(ها)"); }
inline QString deleteTypesQuestion() { return QStringLiteral("آیا هزینه(های) انتخاب شده حذف شود؟"); }
// Shown for each built-in type met in the selection; the delete then goes on with the next row.
inline QString builtInNotDeleted() { return QStringLiteral("امکان حذف هزینه های پیش فرض وجود ندارد"); }
// The closing \r puts the type's name, which deleteExpenseTypes() appends, on a line of its own.
// With several types chosen, that name tells the user which one was kept.
inline QString typeInUse() {
  return QStringLiteral("اطلاعاتی از این هزینه در بایگانی یا لیست هزینه ها وجود دارد\rامكان حذف آن وجود ندارد\r");
}
inline QString deleteJournal() { return QStringLiteral("حذف هزینه:"); }

// ---- entry window
inline QString settleCaption() { return QStringLiteral("تسویه هزینه"); }
inline QString cashPrompt() { return QStringLiteral("مبلغ نقد را وارد كنید"); }
inline QString nonCashPrompt() { return QStringLiteral("مبلغ غیر نقدی را وارد كنید"); }
inline QString chequePaidCaption() { return QStringLiteral("فرم پرداخت چك-تسویه هزینه"); }
inline QString chequeReceivedCaption() { return QStringLiteral("فرم دریافت چك-تسویه هزینه"); }
inline QString transferReceivedCaption() { return QStringLiteral("فرم دریافت حواله-تسویه هزینه"); }
inline QString voucherCaption() { return QStringLiteral("تسویه به صورت بن-هزینه"); }
inline QString otherPersonCaption() { return QStringLiteral("تسویه هزینه-به حساب . . ."); }
inline QString itemOtherPerson() { return QStringLiteral("به حساب . . ."); }
// Same words as renameCaption(), which belongs to the types window; a new wording for one does not
// reach the other.
inline QString changeCaption() { return QStringLiteral("تغییر هزینه"); }
inline QString viewCaption() { return QStringLiteral("مشاهده هزینه"); }
// Goes before a word and howColumnTail() after it: the hyphen here and the blank that opens the
// tail are the only separators, so the word itself is given without blanks.
inline QString howColumnLead() { return QStringLiteral("نحوه تسویه-"); }
inline QString howColumnTail() { return QStringLiteral(" ها"); }
inline QString amountColumn() { return QStringLiteral("مبلغ"); }
inline QString typeLabel() { return QStringLiteral("&هزینه"); }
inline QString incomeTypeLabel() { return QStringLiteral("&درآمد"); }
inline QString cashButton() { return QStringLiteral("&تسويه نقدي"); }
inline QString onAccountButton() { return QStringLiteral("&به حساب ..."); }
inline QString cardButton() { return QStringLiteral("کارت/ح&واله (بانک)"); }
inline QString customPayButton() { return QStringLiteral("تسويه پيشر&فته"); }
// Shares its shortcut letter with discountButton() and changeSaveButton(). Showing two of them in
// one window at once would make that shortcut ambiguous.
inline QString saveButton() { return QStringLiteral("&ثبت هزينه"); }
inline QString quickPayButton() { return QStringLiteral("تسويه سريع"); }
inline QString discountButton() { return QStringLiteral("&ثبت تخفيف"); }
// Appended to the caption of a discount opened from a person's statement.
inline QString discountGivenTail() { return QStringLiteral("-تخفیف دادن"); }
inline QString discountTakenTail() { return QStringLiteral("-تخفیف گرفتن"); }
inline QString changeSaveButton() { return QStringLiteral("&ثبت"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString cancelButton() { return QStringLiteral("&انصراف"); }
// Closing the window with an amount or lines typed and not saved.
inline QString saveExpenseOnClose() { return QStringLiteral("آیا هزینه وارد شده، ثبت شود؟"); }
inline QString saveIncomeOnClose() { return QStringLiteral("آیا درآمد وارد شده، ثبت شود؟"); }
inline QString saveDiscountOnClose() { return QStringLiteral("آیا تخفیف وارد شده، ثبت شود؟"); }
inline QString saveChangeOnClose() { return QStringLiteral("آیا تغییرات ذخیره شوند؟"); }
// Written with the Persian Yeh, unlike the list's header colDate(), so the two do not compare
// equal.
inline QString dateLabel() { return QStringLiteral("تاریخ"); }
inline QString amountLabel() { return QStringLiteral("&مبلغ"); }
inline QString sharhLabel() { return QStringLiteral("&شرح"); }
inline QString remainLabel() { return QStringLiteral("باقیمانده"); }
inline QString lineKindLabel() { return QStringLiteral("&نحوه تسویه"); }
inline QString lineChangeButton() { return QStringLiteral("ت&غيير"); }
inline QString lineDeleteButton() { return QStringLiteral("&حذف"); }
inline QString pickPersonCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString spendButton() { return QStringLiteral("خ&رج کردن چك(ها)"); }
inline QString spendHint() { return QStringLiteral("برای انتخاب كردن چك(ها) دكمه چپ ماوس را بزنید"); }
// lookUpExpenseType() puts the digits as typed between this and typeMissingTail(): typing 12 for
// an unknown code reads "هزینه/درآمد با كد 12 در لیست هزینها وجود ندارد".
inline QString typeCodeMissingLead() { return QStringLiteral("هزینه/درآمد با كد "); }
// Here the typed text is set in quotes before typeMissingTail(), which serves both messages and
// brings the blank after the code or the closing quote.
inline QString typeNameMissingLead() { return QStringLiteral("هزینه/درآمد با نام "); }
inline QString typeMissingTail() { return QStringLiteral(" در لیست هزینها وجود ندارد"); }
// Added only when a name is missing, never for a code, and goes with the offerCreate flag of the
// lookup. Its line break comes from the caller.
inline QString createItQuestion() { return QStringLiteral("آیا ایجاد شود؟"); }
inline QString noTypeChosen() { return QStringLiteral("هیچ هزینه ای انتخاب نشده\r"); }
inline QString rowDiscountRefused() {
  return QStringLiteral("برای وارد كردن تخفیف ردیفی\rاز طریق فاکتور ها اقدام كنید");
}
inline QString wholeMustBeSettled() { return QStringLiteral("كل مبلغ هزینه باید تسویه شود"); }
// Speaks of "the cheque below", so the cheque has to be appended; the closing \r gives it a line
// of its own.
inline QString chequeCannotBeSpent() { return QStringLiteral("امکان خرج کردن چک زیر وجود ندارد\r"); }
// Needs the cheque's state between it and chequeAlreadyTail(); the blanks around that word are
// already in the two fragments.
inline QString chequeAlreadyLead() { return QStringLiteral("این چک قبلا "); }
inline QString chequeAlreadyTail() { return QStringLiteral(" شده"); }

// ---- day-book and ledger descriptions
inline QString chequeSharh() { return QStringLiteral("هزینه-چك "); }
// Ends in two blanks where chequeSharh() and transferSharh() end in one. Code that compares with
// stored descriptions must keep both.
inline QString spentChequeSharh() { return QStringLiteral("هزینه-خرج چك  "); }
inline QString transferSharh() { return QStringLiteral("هزینه-حواله "); }
// Comes after the type's name. The hyphen at its start is the character renameInLedger() expects
// right behind the name, so without it a later rename would miss the row.
inline QString onAccountSharh() { return QStringLiteral("-به حساب "); }
// The same words without the hyphen, for a place where nothing stands before them.
inline QString onAccountLead() { return QStringLiteral("به حساب "); }
// Unlike chequeSharh() it does not name the expense, so the text around it has to; the same holds
// for transferLead() beside transferSharh().
inline QString chequeLead() { return QStringLiteral("چك "); }
inline QString spentChequeLead() { return QStringLiteral("چك خرجی "); }
inline QString transferLead() { return QStringLiteral("حواله "); }
// A person statement's delete writes the word between blanks.
inline QString statementTransferLead() { return QStringLiteral(" حواله "); }
// Carries a hyphen at each end because it joins two parts; text added on either side needs no
// separator.
inline QString cashTransferSharh() { return QStringLiteral("-پرداخت حواله-"); }
inline QString voucherWord() { return QStringLiteral(" بن "); }
// Has no blanks of its own, and neither has voucherPlus(), unlike voucherWord(); the caller
// separates them from what stands beside them.
inline QString voucherMinus() { return QStringLiteral("منهای"); }
inline QString voucherPlus() { return QStringLiteral("به علاوه"); }
inline QString percentWord() { return QStringLiteral("درصد"); }

// ---- list window
inline QString listCaptionLead() { return QStringLiteral("لیست "); }
inline QString listCaptionTail() { return QStringLiteral(" ها"); }
// The compiler joins the two adjacent literals into one text. The blank that ends the first is the
// only one between the words at the break, so it must stay when the lines are wrapped anew.
inline QString listHint() {
  return QStringLiteral(
      "براي انتقال كنترل به ليست، كليدهاي Ctrl و علامت سوال(؟) را بزنيد-براي ذخيره اندازه جدول دكمه راست ماوس را "
      "بزنيد");
}
inline QString colFakcode() { return QStringLiteral("fakcoke"); }
inline QString colAmount() { return QStringLiteral("مبلغ"); }
inline QString colSharh() { return QStringLiteral("شرح"); }
inline QString colDirection() { return QStringLiteral("نوع"); }
inline QString colDate() { return QStringLiteral("تاريخ"); }
inline QString colRow() { return QStringLiteral("رديف"); }
inline QString colCash() { return QStringLiteral("نقد"); }
inline QString colNonCash() { return QStringLiteral("gn"); }
inline QString openButton() { return QStringLiteral("م&شاهده يا تغيير"); }
inline QString deleteButton() { return QStringLiteral("ح&ذف"); }
inline QString sumAmountsButton() { return QStringLiteral("م&جموع مبالغ"); }
inline QString archiveButton() { return QStringLiteral("با&يگاني"); }
inline QString archiveCaption() { return QStringLiteral("بایگانی-هزینه"); }
// Ends in a colon and a blank, so the sum is appended directly; printFooterLead() works the same
// way with a longer wording.
inline QString sumLead() { return QStringLiteral("مجموع: "); }
inline QString printFooterLead() { return QStringLiteral("مجموع مبالغ: "); }
inline QString deleteQuestion() { return QStringLiteral("آیا ردیف (های) انتخاب شده حذف شود؟"); }
inline QString deleteDone() { return QStringLiteral("عملیات حذف با موفقیت انجام شد"); }
// Same sentence as processError() but closed with CR LF instead of CR alone; code that splits or
// compares messages must allow for both endings.
inline QString processErrorCrLf() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

// Opening a row
inline QString compactedNotShown() { return QStringLiteral("امکان مشاهده وجود ندارد"); }
// The refusals for opening a row speak of changing it, those further down of deleting it. A new
// reason to refuse needs a text in both groups.
inline QString photoNotChanged() {
  return QStringLiteral(
      "هزینه انتخاب شده مربوط به قسمت عكاسی می باشد\rبرای تغییر دادن آن از طریق قبض مربوطه اقدام كنید");
}
inline QString rowDiscountNotChanged() {
  return QStringLiteral("تخفیف های ردیفی فقط از طریق فاکتور قابل تغییر می باشند");
}
// Covers invoices and construction projects, and names both places to go to; the delete's
// counterpart, invoiceExpenseNotDeleted(), speaks of invoices only.
inline QString invoiceExpenseNotChanged() {
  return QStringLiteral(
      "هزینه انتخاب شده مربوط به فاكتور یا قسمت ساختمانی است\rبرای مشاهده یا تغییر دادن آن از طریق فاكتور یا پروژه "
      "مربوطه اقدام كنید");
}
// Promises that pressing OK shows the expense, so it suits only a caller that goes on to open the
// document for viewing. The next three texts make the same promise.
inline QString archivedForChange() {
  return QStringLiteral(
      "هزینه انتخاب شده بایگانی شده امكان تغییر دادن آن وجود ندارد\rبرای مشاهده هزینه دكمه تایید را بزنید");
}
// For a cheque already cashed, spent or cleared at the bank, the state that StoredExpenseParts
// reports as chequeMovedOn.
inline QString chequesMovedOnForChange() {
  return QStringLiteral(
      "چك(های) مربوط به این هزینه\rقبلا پاس نقدی یا خرج یا در بانك پاس شده اند\rامكان تغییر این هزینه وجود "
      "ندارد\rبرای مشاهده هزینه دكمه تایید را بزنید");
}
// The counterpart of partsArchived in StoredExpenseParts: it is the cheque or transfer that is
// archived, while archivedForChange() speaks of the expense itself.
inline QString chequesArchivedForChange() {
  return QStringLiteral(
      "چك(ها) یاحواله(ها)ی مربوط به\r این هزینه بایگانی شده اند\rامكان تغییر این هزینه وجود ندارد\rبرای مشاهده "
      "هزینه دكمه تایید را بزنید");
}
// Belongs to ledgerArchived in StoredExpenseParts, where an on-account row sits in the persons'
// archive.
inline QString ledgerArchivedForChange() {
  return QStringLiteral(
      "مبلغ(های) به حساب گذاشته شده؛در لیست اشخاص بایگانی شده\rامكان تغییر این هزینه وجود ندارد\rبرای مشاهده "
      "هزینه دكمه تایید را بزنید");
}
// Unlike the four texts before it, this one does not offer to show the document, so no view should
// be announced by it.
inline QString olderVersionForChange() {
  return QStringLiteral("این هزینه مربوط به نسخه های قبلی نرم افزار میباشد.\rامكان تغییر دادن این هزینه وجود ندارد");
}

// The delete's refusals
inline QString photoNotDeleted() {
  return QStringLiteral(
      "هزینه انتخاب شده مربوط به قسمت عكاسی می باشد\rبرای حذف كردن آن از طریق قبض مربوطه اقدام كنید");
}
inline QString compactedNotDeleted() { return QStringLiteral("امکان حذف هزینه های فشرده شده وجود ندارد"); }
inline QString invoiceExpenseNotDeleted() {
  return QStringLiteral("هزینه انتخاب شده مربوط به فاكتور است\rبرای حذف كردن آن از طریق فاكتور مربوطه اقدام كنید\r");
}
inline QString rowDiscountNotDeleted() {
  return QStringLiteral("برای حذف کردن تخفیف ردیفی از  \rطریق فاکتورها اقدام نمایید\r");
}
inline QString archivedNotDeleted() { return QStringLiteral("این هزینه بایگانی شده\rامكان حذف آن وجود ندارد"); }
// Same first two lines as chequesMovedOnForChange(), but it ends at the refusal: a delete has
// nothing to show afterwards.
inline QString chequesMovedOn() {
  return QStringLiteral(
      "چك(های) مربوط به این هزینه\rقبلا پاس نقدی یا خرج یا در بانك پاس شده اند\rامكان حذف این هزینه وجود ندارد");
}
// Ends in \r, as ledgerArchived() does, while chequesMovedOn() and olderVersion() do not; text
// appended to those needs its own line break first.
inline QString chequesArchived() {
  return QStringLiteral("چك(ها) یاحواله(ها)ی مربوط به\r این هزینه بایگانی شده اند\rامكان حذف این هزینه وجود ندارد\r");
}
inline QString ledgerArchived() {
  return QStringLiteral("مبلغ(های) مربوط به این هزینه؛در لیست اشخاص بایگانی شده\rامكان حذف این هزینه وجود ندارد\r");
}
inline QString olderVersion() {
  return QStringLiteral("این هزینه مربوط به نسخه های قبلی نرم افزار میباشد.\rامكان حذف این هزینه وجود ندارد");
}

// The archive command
inline QString archiveMarkerRefused() {
  return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rامكان بایگانی مجدد آن وجود ندارد ردیف(");
}
inline QString archiveQuestion() { return QStringLiteral("آیا ردیف (های) انتخاب شده ، بایگانی شود؟"); }
inline QString archiveDone() { return QStringLiteral("عملیات با موفقیت انجام شد"); }
// For a row whose data is no longer what the list shows, so the list needs reading again;
// rowLockedRetry() is for a row that is just being written, where trying again later may be
// enough.
inline QString rowChangedRetry() {
  return QStringLiteral("اطلاعات توسط كاربر دیگری تغییر كرده است\rمجددا سعی كنید");
}
inline QString rowLockedRetry() { return QStringLiteral("اطلاعات در حال به روز رسانی می باشند\rمجددا سعی كنید"); }

// ---- filter and sort dialog
inline QString sortAmount() { return QStringLiteral("مبلغ"); }
inline QString sortTypeName() { return QStringLiteral("نام هزینه"); }
inline QString sortDirection() { return QStringLiteral("نوع"); }
// Ends in the word for "from" and is completed by dateToLabel(), so the box, the first date, the
// label and the second date read as one sentence in that order.
inline QString dateRangeBox() { return QStringLiteral("تار&يخ هزينه از"); }
inline QString dateToLabel() { return QStringLiteral("&تا"); }
inline QString typeOnlyBox() { return QStringLiteral("فقط"); }
inline QString autoShowBox() { return QStringLiteral("نشان دادن اتوماتيك مرتب سا&زي"); }
inline QString archiveBox() { return QStringLiteral("اطلاعات باي&گاني هم ليست شوند"); }
inline QString matchTypeName() { return QStringLiteral("نام هزینه"); }
inline QString valueAmount() { return QStringLiteral("مبلغ"); }

}  // namespace exptext
