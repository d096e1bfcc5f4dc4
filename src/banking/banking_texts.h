/*
 * Supplies the wording of the bank windows, dialogs and journal lines as small inline functions
 * that hold no state, so callers share one spelling of each text. The plain ones return a fixed
 * QStringLiteral; those with parameters set a name, a size or counts into a sentence. Inside a
 * message \r starts a new line, in a button, label or menu & marks the shortcut letter, and a
 * blank or hyphen at either end belongs to the text and shows when callers join pieces. Arabic and
 * Persian forms of kaf and yeh are mixed, so words that look alike can differ.
 */
#pragma once
// The texts of the bank accounts, the bank dialog, the fund transfer and the
// card and transfer details, as the program shows them.

#include <QString>

#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"

namespace banktext {

// ---- shared
inline QString errorCaption() { return QStringLiteral("E r r o r"); }
// The second line tells the user that nothing was recorded, so this text fits only a failure whose
// transaction was undone as a whole.
inline QString saveFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString okCaption() { return QStringLiteral("&ثبت"); }
inline QString cancelCaption() { return QStringLiteral("&انصراف"); }
inline QString cashBox() { return QStringLiteral("صندوق"); }
// Here the word for bank ends in the Persian kaf, while banksCaption() ends it in the Arabic one.
// QString compares code units, so the two are unequal although they look the same; keep the exact
// letters of a text that is stored or searched for.
inline QString defineBankHint() { return QStringLiteral("تعريف بانک جديد"); }
inline QString bankDefined() { return QStringLiteral("بانک مورد نظر با موفقیت تعریف شد"); }
inline QString chooseBank() { return QStringLiteral("نام بانک را تعیین کنید"); }

// ---- bank accounts window
inline QString banksCaption() { return QStringLiteral("بانك"); }
inline QString colBalance() { return QStringLiteral("موجودي"); }
inline QString colAccountNumber() { return QStringLiteral("شماره حساب"); }
inline QString colName() { return QStringLiteral("نام وشعبه بانك"); }
inline QString colCode() { return QStringLiteral("كد"); }
inline QString colNumber() { return QStringLiteral("رديف"); }

// The wording for a command that takes exactly one account; moreThanOneBank() is its counterpart
// for too many, and noBanksSelected() speaks to a command that accepts several.
inline QString noBankSelected() {
  return QStringLiteral("هیچ بانكی انتخاب نشده\rبانك مورد نظر را انتخاب كنید و مجدداسعی كنید");
}
inline QString moreThanOneBank() {
  return QStringLiteral("بیش از یك بانك را انتخاب كرده اید\rلطفا یك بانك را انتخاب كنید و مجدداسعی كنید");
}

inline QString newBankButton() { return QStringLiteral("اي&جاد بانك"); }
// Repeats the words of newBankButton() without the &, because a window title would show that sign
// instead of turning it into a shortcut. The other button and caption pairs differ in the same
// way.
inline QString newBankCaption() { return QStringLiteral("ایجاد بانك"); }
// The example in brackets shows the user that bank, kind of account and branch go into one text,
// which is how BankAccount::name keeps them.
inline QString bankNamePrompt() {
  return QStringLiteral("نام بانک، نوع حساب و شعبه را وارد كنید (مثال: ملی جاری میدان مصدق)");
}
inline QString badBankName() { return QStringLiteral("نام بانک صحیح نمی باشد"); }
// The limit comes from the caller, so the message follows the size really enforced: a size of 50
// replaces %1 and the text speaks of 50 letters.
inline QString bankNameTooLong(int size) {
  return QStringLiteral("نام بانک نمی تواند بیشتر از %1 حرف باشد").arg(size);
}
inline QString accountNumberTooLong(int size) {
  return QStringLiteral("شماره حساب نمی تواند بیشتر از %1 حرف باشد").arg(size);
}
inline QString newAccountPrompt() { return QStringLiteral("شماره حساب بانك را وارد كنید"); }
inline QString openingBalancePrompt() { return QStringLiteral("موجودی اولیه بانک را وارد نمایید"); }
// The refusal of a name another account has; the window adds that nothing was written.
inline QString bankExists(const QString& name) {
  // Only the name goes through typedOrder(), not the sentence around it. It is joined with +
  // rather than arg(), so a % typed in a name stays an ordinary character.
  return QStringLiteral("بانك «") + typedOrder(name) + QStringLiteral("»\rدر لیست بانك ها وجود دارد\rامكان ایجاد مجدد آن وجود ندارد");
}
// Begins with \r so that, added to a refusal such as bankExists(), it stands on a line of its own.
inline QString nothingWritten() { return QStringLiteral("\rاطلاعات ثبت نشد"); }
// The blank at the end separates the words from the account name that is to follow;
// bankDeletedJournal() is built alike.
inline QString bankDefinedJournal() { return QStringLiteral("تعریف بانك "); }

inline QString changeBankButton() { return QStringLiteral("ت&غيير بانك"); }
inline QString changeBankCaption() { return QStringLiteral("تغییر بانك"); }
inline QString changeAccountPrompt() { return QStringLiteral("شماره حساب را وارد كنید"); }
// The names go in exactly as passed, without the typedOrder() used in the message boxes. From A to
// B it reads "تغییر بانك A به B".
inline QString bankRenamedJournal(const QString& oldName, const QString& newName) {
  return QStringLiteral("تغییر بانك ") + oldName + QStringLiteral(" به ") + newName;
}

inline QString deleteBankButton() { return QStringLiteral("ح&ذف بانك"); }
inline QString deleteMenu() { return QStringLiteral("ح&ذف"); }
inline QString deleteBankCaption() { return QStringLiteral("حذف بانك"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString noBanksSelected() {
  return QStringLiteral("هیچ بانكی انتخاب نشده\rبانك(های) مورد نظر را انتخاب كنید و مجدداسعی كنید");
}
inline QString deleteQuestion() { return QStringLiteral("آیا ردیف(های) انتخاب شده حذف شود؟"); }
// The name stands on the last line so that, when several accounts are deleted, the user can tell
// which one was refused.
inline QString balanceNotZero(const QString& name) {
  return QStringLiteral("برای حذف بانك، موجودی بانك باید صفر باشد\r") + typedOrder(name);
}
// Names both the live list and the archive, because a cheque in either of them keeps the account
// from being deleted; transfersOfBank() does the same for transfers.
inline QString chequesOfBank(const QString& name) {
  return QStringLiteral("اطلاعاتی از این بانك در بایگانی یا لیست چك ها وجود دارد \rامكان حذف آن وجود ندارد\r") + typedOrder(name);
}
inline QString transfersOfBank(const QString& name) {
  return QStringLiteral("اطلاعاتی از این بانك در بایگانی یا لیست حواله ها وجود دارد \rامكان حذف آن وجود ندارد\r") +
         typedOrder(name);
}
inline QString bankDeletedJournal() { return QStringLiteral("حذف بانك "); }
// The end of a delete: how many went and how many stayed.
inline QString deleteCounts(int deleted, int kept) {
  // The first arg() fills %1 and the second %2. Both values are numbers, so the first cannot bring
  // in a new place marker: 3 deleted and 1 kept gives 3 on the first line and 1 on the second.
  return QStringLiteral("تعداد حذف شده: %1\rتعداد حذف نشده: %2").arg(deleted).arg(kept);
}

inline QString openingBalanceButton() { return QStringLiteral("تغيير موجودي اوليه"); }
inline QString openingBalanceFirstYearOnly() {
  return QStringLiteral("فقط در اولین سال مالی می توانید موجودی اولیه بانک را تغییر دهید");
}
inline QString newOpeningBalancePrompt() { return QStringLiteral("موجودی اولیه جدید را وارد نمایید"); }

inline QString depositButton() { return QStringLiteral(" واريز/انتقالي"); }
inline QString withdrawalButton() { return QStringLiteral("برداشت/انتقالي"); }
inline QString toAccountCaption() { return QStringLiteral("اضافه به حساب"); }
inline QString cashCaption() { return QStringLiteral("نقدی"); }

inline QString chargeButton() { return QStringLiteral("&هزينه"); }
inline QString incomeButton() { return QStringLiteral("درآمد"); }
inline QString chargeWord() { return QStringLiteral("هزینه"); }
inline QString incomeWord() { return QStringLiteral("درآمد"); }
// One sentence serves both directions; the caller passes the word. With chargeWord() it reads
// "مبلغ هزینه را وارد كنید:", with incomeWord() the middle word changes. The blank after the word
// is added here, so the word is passed without one.
inline QString chargeAmountPrompt(const QString& word) {
  return QStringLiteral("مبلغ ") + word + QLatin1Char(' ') + QStringLiteral("را وارد كنید:");
}
inline QString chargeDescriptionPrompt(const QString& word) {
  return QStringLiteral("شرح و شماره سند ") + word + QLatin1Char(' ') + QStringLiteral("را وارد كنید:");
}
// Ends in a hyphen so that a bank name can follow directly; bankChargeSharhWithoutBank() is the
// same text for when there is none.
inline QString bankChargeSharh() { return QStringLiteral("هزینه بانكی-"); }
inline QString bankChargeSharhWithoutBank() { return QStringLiteral("هزینه بانكی"); }
inline QString asWord() { return QStringLiteral("به صورت "); }

inline QString statementButton() { return QStringLiteral("&صورتحساب بانك"); }
inline QString noBankForStatement() { return QStringLiteral("هیچ بانکی انتخاب نشده است"); }

inline QString sumButton() { return QStringLiteral("مجم&وع"); }
inline QString sumCaption() { return QStringLiteral("مجموع"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
// The sum is meant to follow on the same line, hence the colon and the blank at the end.
inline QString printFooter() { return QStringLiteral("مجموع موجودی ها: "); }
inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }
inline QString advancedButton() { return QStringLiteral("پيشر&فته"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString selectButton() { return QStringLiteral("انتخاب"); }
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }
inline QString repaintMenu() { return QStringLiteral("ترسيم مج&دد لسيت"); }

// ---- bank dialog
inline QString bankInfoCaption() { return QStringLiteral("مشخصات بانک"); }
inline QString bankNameLabel() { return QStringLiteral("نام بانک، نوع حساب و شعبه"); }
inline QString accountNumberLabel() { return QStringLiteral("شماره حساب"); }
inline QString openingBalanceLabel() { return QStringLiteral("موجودي اوليه"); }
inline QString saveBankButton() { return QStringLiteral("ثبت بانک"); }
inline QString noBankName() { return QStringLiteral("نام بانک وارد نشده است"); }
inline QString noAccountNumber() { return QStringLiteral("شماره حساب وارد نشده است"); }

// ---- fund transfer
inline QString fundTransferCaption() { return QStringLiteral("انتقال وجه"); }
inline QString depositTitle() { return QStringLiteral("واریز وجه"); }
// The bank name is appended as it is, with no check for an empty one: the text would then end
// after the blank.
inline QString depositDescription(const QString& bank) { return QStringLiteral("واریز به بانک ") + bank; }
inline QString withdrawalTitle() { return QStringLiteral("کسر وجه"); }
inline QString withdrawalDescription(const QString& bank) { return QStringLiteral("کسر از بانک ") + bank; }
inline QString fromWord() { return QStringLiteral("از"); }
inline QString toWord() { return QStringLiteral("به"); }
inline QString documentNumberLabel() { return QStringLiteral("شماره سند/شرح"); }
inline QString dateLabel() { return QStringLiteral("تاريخ"); }
inline QString amountLabel() { return QStringLiteral("مبلغ"); }
inline QString noOtherSide() { return QStringLiteral("نام بانک یا صندوق دوم را تعیین نمایید"); }
// Refuses a transfer whose two sides are the same account, which would take an amount out and put
// it back in one posting.
inline QString sameAccounts() { return QStringLiteral("حساب های مبدا و مقصد یکسان می باشند"); }
inline QString noDocumentNumber() { return QStringLiteral("شماره سند وارد نشده است"); }
inline QString noOtherSideChosen() { return QStringLiteral("بانک/صندوق انتخاب نشده است"); }

// ---- card and transfer details
inline QString quickTransferCaption() { return QStringLiteral("کارت/ حواله"); }
inline QString transferDateLabel() { return QStringLiteral("&تاريخ حواله"); }
inline QString numberLabel() { return QStringLiteral("ش&ماره"); }
inline QString bankLabel() { return QStringLiteral("&بانک"); }
inline QString descriptionLabel() { return QStringLiteral("&شرح"); }
inline QString defaultBankCheck() { return QStringLiteral("بانک فوق به عنوان بانک پيش فرض باشد"); }
// Continues the sentence of defaultBankCheck() and starts with "and", so the two must be shown
// together and reworded together. It promises that the window stays away on later occasions.
inline QString defaultBankNote() { return QStringLiteral("و دفعات آتي اين پنجره نمايش داده نشود."); }
inline QString defaultBankNotFound() { return QStringLiteral("بانک پیش فرض یافت نشد، مجددا سعی نمایید."); }
// Tells how to get the window back once it no longer appears: a right click on the card and
// transfer button of the invoice window. If that way changes, this text must change too. It breaks
// lines with \r\n, unlike the other messages here.
inline QString defaultBankHint() {
  return QStringLiteral(
      "*** توجه ***\r\nبرای مشاهده مجدد این پنجره\r\nبرروی دکمه «کارت/حواله»\r\nدر پنجره فاکتور کلیک سمت راست نمایید");
}
inline QString invoiceTransferSharh() { return QStringLiteral("فاكتور "); }
inline QString expenseTransferSharh() { return QStringLiteral("هزینه "); }

// ---- entries on a person's account
inline QString saveChangesCaption() { return QStringLiteral("&ثبت تغییرات"); }
inline QString backCaption() { return QStringLiteral("باز&گشت"); }
inline QString changePrefix() { return QStringLiteral("تغییر "); }
inline QString viewOrChangeCaption() { return QStringLiteral("مشاهده یا تغییر"); }

// ---- vouchers
inline QString voucherCaption() { return QStringLiteral("دريافت و پرداخت به صورت بن"); }
inline QString voucherDirectionLabel() { return QStringLiteral("&نوع"); }
inline QString voucherAmountLabel() { return QStringLiteral("به &مبلغ"); }
inline QString voucherPercentLabel() { return QStringLiteral("&درصد"); }
inline QString voucherSignLabel() { return QStringLiteral("به/از مبلغ ا&صلي بن"); }
inline QString voucherFinalLabel() { return QStringLiteral("مبلغ نهايي"); }
inline QString voucherDescriptionLabel() { return QStringLiteral("&بابت "); }
inline QString voucherSubtract() { return QStringLiteral("كم شود"); }
inline QString voucherAdd() { return QStringLiteral("اضافه شود"); }
// A percentage of zero or less is questioned, not refused: the text asks whether to go on, so it
// needs a box with an answer.
inline QString voucherPercentQuestion() {
  return QStringLiteral("درصد وارد شده كمتر از یا مساوی با صفر می باشد\rآیا ادامه دهیم؟");
}
inline QString voucherWord() { return QStringLiteral("بن"); }
// The same word as voucherWord() with a blank in front, for joining after other text; plusWord()
// and minusWord() carry theirs for the same reason.
inline QString voucherTextWord() { return QStringLiteral(" بن"); }
inline QString plusWord() { return QStringLiteral(" به علاوه"); }
inline QString minusWord() { return QStringLiteral(" منهای"); }
inline QString percentTail() { return QStringLiteral("%-"); }
inline QString voucherArchivedNotDeleted(const QString& description) {
  return QStringLiteral("بن انتخاب شده؛بایگانی شده\rامكان حذف آن وجود ندارد\r") + description;
}
// Unlike voucherArchivedNotDeleted(), this one offers a way on: it says that the confirm button
// opens the voucher for viewing, so the box must have such a button and the caller must act on it.
inline QString voucherArchivedViewOnly(const QString& description) {
  return QStringLiteral("بن انتخاب شده،بایگانی شده؛امكان تغییر آن وجود ندارد\rبرای مشاهده آن دكمه تایید را بزنید\r") +
         description;
}

// ---- transfers paid to a person
inline QString cashTransferCaption() { return QStringLiteral("فرم پرداخت حواله-"); }
inline QString cashTransferChangeCaption() { return QStringLiteral("فرم تغییر پرداخت حواله"); }
inline QString bankTransferCaption() { return QStringLiteral("پرداخت حواله از بانک"); }
inline QString saveTransferCaption() { return QStringLiteral("&ثبت حواله"); }
inline QString entryDateLabel() { return QStringLiteral("تاريخ ورود"); }
inline QString transferNumberLabel() { return QStringLiteral("شماره"); }
inline QString paidTransferSharh() { return QStringLiteral("پرداخت حواله"); }
inline QString changeTransferCaption() { return QStringLiteral("تغییر حواله"); }
// Gives two possible causes, the entry being archived on the person's side or belonging to an
// invoice or expense, and sends the user to those windows. The literal is split in the source
// after a blank; without it the words on both sides would run together.
inline QString transferArchivedOnPerson() {
  return QStringLiteral(
      "حواله مورد نظر یا در لیست اشخاص بایگانی شده\rیا مربوط به تسویه فاكتور یا هزینه می باشد\rبرای تغییر دادن آن از "
      "طریق فاكتورها یا هزینه ها اقدام كنید\rتغییرات ثبت نشد");
}
inline QString transferArchived() { return QStringLiteral("حواله مورد نظر،در لیست حواله ها بایگانی شده\rتغییرات ثبت نشد"); }
// A transfer another user changed or deleted since it was read.
inline QString transferChangedOrDeleted() { return dbtext::rowChangedOrDeleted() + QStringLiteral("\rتغییرات ثبت نشد"); }
inline QString onlyInPersonsBook() { return QStringLiteral("این قابلیت در قسمت اشخاص فعال می باشد"); }

}  // namespace banktext
