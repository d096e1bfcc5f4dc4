/*
 * Supplies the Persian wording for the register and its dialogs as small inline functions that
 * return strings or lists by value, so there is no shared state and no order of calls. Some texts
 * are whole messages; others are fragments that a caller joins around a cheque number, bank or
 * person, so a blank, bracket or \r at either end is part of how they fit together. Line breaks
 * inside messages are mostly a bare \r, not \n. In cheque_writers.cpp, fittedCheque() draws on
 * this set when it refuses a cheque number.
 */
#pragma once
// The texts of the cheque and transfer register, its filter dialog, its row
// actions and the cheque and transfer dialogs, as the program shows them.
// Stored words (statuses, kinds, books) are in books/stored_words.h.

#include <QString>
#include <QStringList>
#include "foundation/text/bidi_text.h"

namespace chqtext {

// fittedCheque() in cheque_writers.cpp passes this function as a pointer of type QString (*)(int),
// so the signature has to stay as it is. The size is the width of the shoomarehch column: with 20
// the text says the number cannot exceed 20 letters. It is raised for a new record through
// insertChequeRecord(); insertChequeRowWithCode() does not go through that check.
inline QString numberTooLong(int size) {
  return QStringLiteral("شماره چک یا حواله نمی تواند بیشتر از %1 حرف باشد").arg(size);
}

// ---- register window
inline QString registerCaption() { return QStringLiteral("ليست چك ها و حواله ها"); }
// A caption carries no tab identifier, so position is all that tells them apart: 0 to 2 are
// received, paid and spent cheques, 3 and 4 received and paid transfers, 5 everything together.
// Inserting one in the middle shifts those after it.
inline QStringList tabCaptions() {
  return {QStringLiteral("چك هاي دريافتي"), QStringLiteral("چك هاي پرداختي"), QStringLiteral("چك هاي خرج شده"),
          QStringLiteral("حواله دريافتي"),  QStringLiteral("حواله پرداختي"),  QStringLiteral("چك ها و حواله ها")};
}
// Eighteen captions in column order, told apart by position alone. Indexes 0 to 2 and 15 to 17 are
// raw Latin field names; 3 to 14 are Persian headings, for example 3 for the amount, 4 for the
// status and 14 for the row number. A new column in the middle moves the indexes of those behind
// it.
inline QStringList columnCaptions() {
  return {QStringLiteral("code"),        QStringLiteral("fakcode"),      QStringLiteral("faknum"),
          QStringLiteral("مبلغ"),        QStringLiteral("وضعيت"),        QStringLiteral("بانك به حساب"),
          QStringLiteral("نام شخص"),     QStringLiteral("شرح"),          QStringLiteral("شماره حساب"),
          QStringLiteral("بانك"),        QStringLiteral("شماره سند"),    QStringLiteral("تاريخ سند"),
          QStringLiteral("تاريخ ورود"),  QStringLiteral("نوع"),          QStringLiteral("رديف"),
          QStringLiteral("ashkhas_table"), QStringLiteral("ashkhas_str"), QStringLiteral("kfid")};
}
// The compiler joins the two literals into one string, so the blank at the end of the first piece
// is what separates its last word from the first word of the second.
inline QString listHint() {
  return QStringLiteral(
      "براي انتقال كنترل به ليست، كليدهاي Ctrl و علامت سوال(؟) را بزنيد-براي ذخيره اندازه جدول دكمه راست ماوس را "
      "بزنيد");
}
// What the "all" tab shows for a transfer in place of its status and empty cells.
inline QString transferShown() { return QStringLiteral("حواله"); }
// This is the Arabic stretching character (U+0640), not a hyphen or a minus, so a comparison with
// "-" does not match it.
inline QString emptyShown() { return QStringLiteral("ـ"); }

// Commands of every tab
inline QString viewOrChangeButton() { return QStringLiteral("م&شاهده يا تغيير"); }
// In Qt button and menu texts a single & makes the next letter the keyboard shortcut and is not
// drawn; here it is the first letter. Moving the & changes the shortcut, and code that compares
// such a caption with plain text has to allow for it.
inline QString sortButton() { return QStringLiteral("&مرتب"); }
inline QString sortMenu() { return QStringLiteral("&مرتب سازي"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString sumButton() { return QStringLiteral("م&جموع"); }
inline QString selectButton() { return QStringLiteral("انت&خاب"); }
inline QString archiveButton() { return QStringLiteral("&بايگاني"); }
inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }
inline QString detailsButton() { return QStringLiteral("ج&زييات"); }
inline QString receiptButton() { return QStringLiteral("چاپ رسيد"); }
inline QString averageDueButton() { return QStringLiteral("راس گيري"); }
inline QString advancedButton() { return QStringLiteral("پيشر&فته"); }
// The help of the received and paid cheque tabs.
inline QString helpButton() { return QStringLiteral("آموزش"); }
// Unlike the captions around it this is an identifier, not wording, so it is not to be translated
// or reworded along with them.
inline QString helpTopic() { return QStringLiteral("hlp_chequeClerk"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }
inline QString saveWidths() { return QStringLiteral("ذخير&ه اندازه ستون ها"); }
inline QString defaultWidths() { return QStringLiteral("اندازه پيش فرض ست&ون ها"); }
inline QString redrawList() { return QStringLiteral("ترسيم مج&دد لسيت"); }

// Received tab
inline QString cashPassButton() { return QStringLiteral("پاس &نقدی"); }
inline QString depositButton() { return QStringLiteral("به &حساب"); }
inline QString passButton() { return QStringLiteral("پاس &كردن"); }
inline QString backToOpenButton() { return QStringLiteral("پاس &نشدن"); }
inline QString depositPickMenu() { return QStringLiteral("به &حساب گذاشتن"); }
// Ends with the word for "in", so it reads on into a bank name, while depositPickMenu() is a
// complete phrase. depositAndPassInMenu() ends the same way.
inline QString depositInMenu() { return QStringLiteral("به حساب گذاشتن &در"); }
inline QString passMenu() { return QStringLiteral("&پاس كردن"); }
inline QString depositAndPassInMenu() { return QStringLiteral("به &حساب گذاشتن و پاس كردن در"); }
// Paid tab
inline QString voidButton() { return QStringLiteral("با&طل كردن"); }
inline QString deleteButton() { return QStringLiteral("ح&ذف"); }

// ---- the row actions' frame
inline QString noChequeSelected() { return QStringLiteral("هیچ چكی انتخاب نشده"); }
inline QString noTransferSelected() { return QStringLiteral("هیچ حواله ای انتخاب نشده"); }
// The row number 1 is fixed in the text and is not an argument, so the message only fits when the
// archive's row is the first of the list.
inline QString placeholderRow() { return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rردیف(1)"); }
// The closing \r leaves the next line free for the details of the cheque that the sentence calls
// "below"; shown alone, the message points at nothing.
inline QString rowChanged() { return QStringLiteral("مشخصات چک زیر تغییر کرده یا چک مورد نظر حذف شده است\r"); }
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
// A complete two-line message that also says nothing was saved. processError() has the same first
// line but ends after the \r, open for further detail.
inline QString saveFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString errorCaption() { return QStringLiteral("E r r o r"); }
inline QString actionDone() { return QStringLiteral("عملیات با موفقیت انجام شد"); }
inline QString deleteDone() { return QStringLiteral("عملیات حذف با موفقیت انجام شد"); }
inline QString voidDone() { return QStringLiteral("عملیات باطل كردن با موفقیت انجام شد"); }
// The end of a run where some rows were not done.
inline QString actionCounts(int done, int refused, int failed) {
  // The done count is shown even when it is 0, while the other two lines appear only above zero.
  // For example (3, 1, 0) gives "3 done", a \r and "1 refused", with no line for failures. Each
  // number is filled into its own piece before joining, so the repeated %1 markers do not collide.
  QString text = QStringLiteral("تعداد انجام شده: %1").arg(done);
  if (refused > 0) text += QStringLiteral("\rتعداد رد شده: %1").arg(refused);
  if (failed > 0) text += QStringLiteral("\rتعداد ناموفق: %1").arg(failed);
  return text;
}
// Questions: "آیا چك \r" + the cheque line + "\r" + description + "-" + person + "\r" + the question.
inline QString questionStart() { return QStringLiteral("آیا چك \r"); }
// Opens the question that statusQuestionEnd() closes: "does the status of cheque", a line break,
// the cheque's details, then "change?". Neither half makes sense without the other.
inline QString statusQuestionStart() { return QStringLiteral("آیا وضعیت چك \r"); }
inline QString statusQuestionEnd() { return QStringLiteral("تغییر پیدا كند؟"); }
inline QString chequeWord() { return QStringLiteral("چك "); }
inline QString transferWord() { return QStringLiteral("حواله "); }
// Leaves its bracket open: the caller adds the number and the closing bracket, so row 4 becomes "
// ردیف(4)".
inline QString rowTail() { return QStringLiteral(" ردیف("); }
// Carries a blank on both sides, so it can stand between two words without either of them
// supplying one.
inline QString in() { return QStringLiteral(" در "); }

// Cash pass
inline QString cashPassCaption() { return QStringLiteral("پاس كردن نقدی چك"); }
inline QString cashPassQuestion() { return QStringLiteral("به صورت نقدی پاس شود؟"); }
// The bracket opens before the word for "row" here, so what follows is the row number and then the
// closing bracket. depositTail() and passTail() end the same way; rowTail() instead opens its
// bracket after the word.
inline QString cashPassTail() { return QStringLiteral("امكان پاس نقدی آن وجود ندارد(ردیف"); }
// Deposit
inline QString depositCaption() { return QStringLiteral("به حساب گذاشتن چك"); }
inline QString depositInCaption() { return QStringLiteral("به حساب گذاشتن چك در "); }
inline QString depositQuestion() { return QStringLiteral("به حساب گذاشته شود؟"); }
inline QString depositInQuestion() { return QStringLiteral("در  "); }  // two spaces, then the bank
// Follows depositInQuestion() and the bank name, so it starts with the blank that parts it from
// the name. depositQuestion() is the form without a bank and has no such blank.
inline QString depositInQuestionEnd() { return QStringLiteral(" به حساب گذاشته شود؟"); }
inline QString depositTail() { return QStringLiteral("امكان به حساب گذاشتن آن وجود ندارد(ردیف"); }
inline QString noBankDefinedCaption() { return QStringLiteral("چك و حواله"); }
inline QString noBankDefined() { return QStringLiteral("هیچ بانكی تعریف نشده"); }
inline QString bankPickerCaption() { return QStringLiteral("تعیین بانك به حساب چك "); }
inline QString bankPickerLabel() { return QStringLiteral("بانك به حساب"); }
// Pass
inline QString passCaption() { return QStringLiteral("پاس كردن چك"); }
// Has no blank at the end, unlike depositInCaption(), so a bank name joined to it needs a blank in
// front.
inline QString passInCaption() { return QStringLiteral("پاس كردن چك در"); }
inline QString paidPassQuestionCaption() { return QStringLiteral("پاس كردن چك "); }
// Gives the reason, then the refusal, and ends with the word for cheque and a blank, so the
// cheque's details complete the third line.
inline QString notDueYet() {
  return QStringLiteral("هنوز تاریخ سررسید این چك فرا نرسیده\rامكان پاس كردن آن وجود ندارد\rچك ");
}
inline QString passTail() { return QStringLiteral("امكان پاس كردن آن وجود ندارد(ردیف"); }
inline QString passDepositedQuestion() { return QStringLiteral(" پاس شود؟"); }
inline QString passOpenQuestion() { return QStringLiteral("به حساب گذاشته و سپس پاس شود؟"); }
// Same words as passOpenQuestion() with a leading blank, because a bank name stands before it.
// Both name the two steps in order: an open cheque is first deposited and then passed.
inline QString passOpenInQuestionEnd() { return QStringLiteral(" به حساب گذاشته و سپس پاس شود؟"); }
inline QString paidPassQuestion() { return QStringLiteral("پاس شود؟"); }
// Reasons a received cheque cannot take an action, by its status
inline QString reasonDeposited() { return QStringLiteral(" به حساب گذاشته شده"); }
inline QString reasonDepositedForDeposit() { return QStringLiteral(" به حساب گذاشته شده است"); }
inline QString reasonPassed() { return QStringLiteral(" پاس شده است"); }
// From here the reasons start without the blank that the three before them carry, so the text in
// front has to end with its own.
inline QString reasonSpent() { return QStringLiteral("قبلا خرج شده است"); }
inline QString reasonCashPassed() { return QStringLiteral("قبلا به صورت نقدی پاس شده"); }
inline QString reasonVoid() { return QStringLiteral("قبلا باطل شده است"); }
// Back to open
inline QString backToOpenCaption() { return QStringLiteral("پاس نشدن چك"); }
inline QString archivedCheque() { return QStringLiteral("چك زیر بایگانی شده\rچك "); }
inline QString noBackToOpen() { return QStringLiteral("امكان پاس نشدن آن وجود ندارد"); }
inline QString spentByDocument() {
  return QStringLiteral("چك انتخاب شده مربوط به تسویه هزینه یا فاكتور می باشد\rچك ");
}
// Tells the user where the change has to be made instead. It starts without a line break, so after
// spentByDocument() and the cheque's details the caller has to add one.
inline QString changeThroughDocuments() {
  return QStringLiteral("برای تغییر دادن آن از طریق فاكتورها یا هزینه ها اقدام كنید");
}
inline QString payeeRowArchived() { return QStringLiteral("چك زیر در لیست اشخاص بایگانی شده\rچك "); }
// Void
inline QString voidCaption() { return QStringLiteral("باطل كردن چك"); }
inline QString voidNotOpen() { return QStringLiteral("برای باطل كردن چك ، چك باید پاس نشده باشد\rچك "); }
inline QString voidNotDone() { return QStringLiteral("چك انتخاب شده باطل نشد"); }
// A void asked of a received cheque (no window offers one).
inline QString voidReceived() { return QStringLiteral("باطل كردن فقط برای چك های پرداختی است\rچك "); }
inline QString voidThroughDocuments() {
  return QStringLiteral("برای باطل كردن آن از طریق فاكتورها یا هزینه ها اقدام كنید");
}
inline QString archivedOnPersons() { return QStringLiteral("چك زیر در قسمت اشخاص بایگانی شده\rچك "); }
inline QString noVoid() { return QStringLiteral("امكان باطل كردن آن وجود ندارد"); }
// Unlike questionStart() there is no \r after the opening words, so the cheque stays on the same
// line as the start of the question.
inline QString voidQuestionStart() { return QStringLiteral("آیا چك "); }
inline QString voidQuestion() { return QStringLiteral("باطل شود؟"); }
// Delete
inline QString deleteChequeCaption() { return QStringLiteral("حذف چك"); }
inline QString deleteTransferCaption() { return QStringLiteral("حذف حواله"); }
// Wording only. The rule is also enforced on the stored status in deleteCheques() in
// cheque_writers.cpp, which accepts only the statuses chequeTransfer and chequeNotPassed and
// throws a message of its own, so rewording this text does not change that one.
inline QString deleteNotOpen() { return QStringLiteral("برای حذف چك ، چك باید پاس نشده باشد\rچك "); }
inline QString deleteNotDone() { return QStringLiteral("عمل حذف انجام نشد"); }
inline QString deleteThroughDocuments() {
  return QStringLiteral("برای حذف كردن آن از طریق فاكتورها یا هزینه ها اقدام كنید");
}
// One message covers two causes, archived under persons or belonging to the photo section, and
// does not tell the user which of them applies.
inline QString chequeArchivedOrPhoto() {
  return QStringLiteral("چك زیر در قسمت اشخاص بایگانی شده\rیا مربوط به قسمت عكاسی می باشد\rچك ");
}
inline QString noDelete() { return QStringLiteral("امكان حذف آن وجود ندارد"); }
inline QString deleteQuestion() { return QStringLiteral("حذف شود؟"); }
inline QString transferArchived() { return QStringLiteral("حواله زیر بایگانی شده\rحواله "); }
inline QString transferOfDocument() {
  return QStringLiteral("حواله انتخاب شده مربوط به تسویه هزینه یا فاكتور می باشد\rحواله ");
}
inline QString transferArchivedOrPhoto() {
  return QStringLiteral("حواله زیر در قسمت اشخاص بایگانی شده\rیا مربوط به قسمت عكاسی می باشد\rحواله ");
}
inline QString transferQuestionStart() { return QStringLiteral("آیا حواله "); }

// ---- list tools
inline QString sumCaption() { return QStringLiteral("مجموع مبالغ "); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString printAllRowsQuestion() { return QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"); }
inline QString printFooter() { return QStringLiteral("مجموع مبالغ: "); }
inline QString receiptTitle() { return QStringLiteral("رسید "); }
// 14 blanks after the first word.
inline QString receiptFooter() { return QStringLiteral("امضاء              مجموع مبالغ: "); }
inline QString twoRowsAtLeast() { return QStringLiteral("حداقل بایستی دو ردیف را انتخاب نمایید"); }
// The averaging texts break lines with \r\n where the other messages use a bare \r. The order is
// averageLead(), the average, averageSumLead(), the total; each lead ends with its own break.
inline QString averageLead() { return QStringLiteral("راس چک ها:\r\n"); }
inline QString averageSumLead() { return QStringLiteral("\r\nمجموع: \r\n"); }
// A mean weighted by amounts divides by their total, so a total of zero leaves no result to show
// and needs this message instead.
inline QString zeroAmountsSum() { return QStringLiteral("مجموع مبالغ صفر میباشد"); }
inline QString amountNotANumber() { return QStringLiteral("مبلغ وارد شده عدد نمی باشد\r"); }
inline QString averageHint() { return QStringLiteral("راس گيري چک هاي انتخاب شده"); }
// Selection mode: the picker of received cheques to spend.
inline QString pickButton() { return QStringLiteral("خ&رج کردن چك(ها)"); }
inline QString pickHint() { return QStringLiteral("برای انتخاب كردن چك(ها) دكمه چپ ماوس را بزنید"); }
inline QString pickShownHint() { return QStringLiteral("خرج کردن چک (های) انتخاب شده"); }
inline QString pickCaption() { return QStringLiteral("خرج كردن چك"); }

// ---- journal and ledger descriptions
inline QString cashPassSharh() { return QStringLiteral("پاس نقدی چك "); }
inline QString passSharh() { return QStringLiteral("پاس شدن چك "); }
inline QString backToOpenSharh() { return QStringLiteral("پاس نشدن چك "); }
inline QString spentBackToOpenSharh() { return QStringLiteral("پاس نشدن چك خرجی "); }
inline QString voidSharh() { return QStringLiteral("باطل كردن چك "); }
inline QString paidChequeLedgerSharh() { return QStringLiteral("پرداخت چك-"); }
// A bare word without blanks; chequeInSharh() brings one on each side. payWord() + chequeInSharh()
// gives "پرداخت چك ", ready for the cheque number.
inline QString payWord() { return QStringLiteral("پرداخت"); }
inline QString receiveWord() { return QStringLiteral("دریافت"); }
inline QString chequeInSharh() { return QStringLiteral(" چك "); }
inline QString transferReceivedSharh() { return QStringLiteral("دریافت حواله "); }
inline QString transferPaidSharh() { return QStringLiteral("پرداخت حواله "); }

// ---- view or change a row
inline QString viewOrChangeCaption() { return QStringLiteral("مشاهده یا تغییر"); }
inline QString nothingToView() { return QStringLiteral("هیچ چك یا حواله ای انتخاب نشده"); }
// The archive row opened while the program has no archive window to show it.
inline QString archiveWindowMissing() {
  return QStringLiteral("مشاهده بایگانی چك ها و حواله ها در این نسخه برنامه امكان پذیر نمی باشد");
}
inline QString moreThanOneRow() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString photoRow() {
  return QStringLiteral("ردیف انتخاب شده مربوط به قسمت عكاسی می باشد\rبرای تغییر دادن آن از طریق قبض مربوطه اقدام كنید");
}
inline QString changePaidChequeCaption() { return QStringLiteral("فرم تغییر پرداخت چك-"); }
inline QString changeReceivedChequeCaption() { return QStringLiteral("فرم تغییر دریافت چك-"); }
// The two transfer captions are complete, while the two cheque captions before them end in a
// hyphen that expects something to follow.
inline QString changeReceivedTransferCaption() { return QStringLiteral("فرم تغییر دریافت حواله"); }
inline QString changePaidTransferCaption() { return QStringLiteral("فرم تغییر پرداخت حواله"); }
inline QString saveChangesButton() { return QStringLiteral("&ثبت تغییرات"); }

// ---- filter dialog
inline QString filterCaption() { return QStringLiteral("مرتب سازي"); }
// Reads the same as filterCaption() but ends in the Persian yeh (U+06CC) rather than the Arabic
// one (U+064A), so the two strings are not equal. Both forms of yeh and kaf occur in these texts;
// copy them exactly when searching or comparing.
inline QString filterMessageCaption() { return QStringLiteral("مرتب سازی"); }
inline QString ascending() { return QStringLiteral("صعودی"); }
inline QString descending() { return QStringLiteral("نزولی"); }
// Names five statuses: passed, not passed, cash passed, deposited and spent. A change to the set
// of status boxes has to be carried into this sentence by hand. noBoxChosen() names only the first
// four and ends the list with dots.
inline QString noStatusChosen() {
  return QStringLiteral(
      "حداقل یكی از چك های\rپاس شده،پاس نشده،پاس نقدی،به حساب گذاشته شده و خرج شده\rباید انتخاب شوند");
}
inline QString spentRequired() { return QStringLiteral("گزینه خرج شده حتما باید در حالت انتخاب باشد"); }
inline QString noBoxChosen() {
  return QStringLiteral(
      "حداقل یكی از گزینه های\rپاس شده،پاس نشده،پاس نقدی،به حساب گذاشته شده و ...\rباید انتخاب شوند");
}
inline QString noChequeNumber() { return QStringLiteral("شماره چك وارد نشده"); }
inline QString noDocumentNumber() { return QStringLiteral("شماره سند وارد نشده"); }
// Three stretching characters that draw a plain line, the neutral counterpart of notLikeWord(),
// which reads "not".
inline QString likeWord() { return QStringLiteral("ـــ"); }
inline QString notLikeWord() { return QStringLiteral("غیر"); }
// Index 0 is paid, 1 is both, 2 is received. "Both" sits in the middle and paid comes first, the
// reverse of tabCaptions(), so an index cannot be carried from one list to the other.
inline QStringList kindBoxItems() {
  return {QStringLiteral("پرداختی"), QStringLiteral("پرداختی و دریافتی"), QStringLiteral("دریافتی")};
}
inline QString voidedBox() { return QStringLiteral("باط&ل شده"); }
inline QString personPickerCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString personCodeMissing(const QString& code) {
  return QStringLiteral("اسمی با كد \"") + code + QStringLiteral("\" در لیست اشخاص وجود ندارد");
}
// The name goes through typedOrder() before it is quoted, while personCodeMissing() joins its code
// unchanged. bankNameMissing() and the bank code messages follow the same split.
inline QString personNameMissing(const QString& name) {
  return QStringLiteral("اسم \"") + typedOrder(name) + QStringLiteral("\" در لیست اشخاص وجود ندارد");
}
inline QString saveForever() { return QStringLiteral("&ذخيره براي هميشه"); }
inline QString numberGridOpen() { return QStringLiteral("چک هاي شماره ..."); }
inline QString numberGridClose() { return QStringLiteral("بستن پنجره"); }
// The filter's boxes and labels, by the tab's kind of document
inline QString sortByLabel() { return QStringLiteral("مرتب سازي بر اساس"); }
inline QString toLabel() { return QStringLiteral("تا"); }
// The person, date, number and number-list boxes each come as a trio for cheque, transfer and
// general document. Each trio differs in more than the noun, also in the & position, so one text
// cannot be derived from another by replacing a word.
inline QString chequePersonBox() { return QStringLiteral("چك هاي مربو&ط به"); }
inline QString transferPersonBox() { return QStringLiteral("&حواله های مربوط"); }
inline QString documentPersonBox() { return QStringLiteral("سندهای مربو&ط به"); }
inline QString chequeDateBox() { return QStringLiteral("تار&يخ چك از"); }
inline QString transferDateBox() { return QStringLiteral("تار&یخ حواله"); }
inline QString documentDateBox() { return QStringLiteral("تار&یخ سند از"); }
inline QString chequeNumberBox() { return QStringLiteral("شماره چك ا&ز"); }
inline QString transferNumberBox() { return QStringLiteral("شمار&ه حواله"); }
inline QString documentNumberBox() { return QStringLiteral("شماره سند ا&ز"); }
inline QString chequeNumberList() { return QStringLiteral("چك هاي شما&ره"); }
inline QString transferNumberList() { return QStringLiteral("ح&واله ها شماره"); }
inline QString documentNumberList() { return QStringLiteral("سندهای شما&ره"); }
inline QString passedBox() { return QStringLiteral("پا&س شده"); }
inline QString cashPassedBox() { return QStringLiteral("پاس ن&قدي"); }
inline QString depositedBox() { return QStringLiteral("به حساب گذاشته &شده"); }
inline QString openBox() { return QStringLiteral("پاس ن&شده"); }
inline QString spentBox() { return QStringLiteral("خر&ج شده"); }
inline QString transferBox() { return QStringLiteral("ح&واله"); }
inline QString kindLabel() { return QStringLiteral("نوع سند"); }
inline QString autoShowBox() { return QStringLiteral("نشان دادن اتوماتي&ك مرتب سازي"); }
inline QString documentAutoShowBox() { return QStringLiteral("نشان دادن اتوماتی&ك مرتب سازی"); }
inline QString okButton() { return QStringLiteral("&تایید"); }
// These are the SQL LIKE wildcards: % stands for any run of characters, even none, and _ for
// exactly one. So 12% matches 12, 120 and 1234, while 12_ matches 120 but not 12.
inline QString likeHelp() {
  return QStringLiteral("براي جستجو به صورت گسترده تر ،  از علامتهاي درصد (%) و زيرخط (_) استفاده كنيد");
}

// ---- cheque dialog
inline QString chequeDialogCaption() { return QStringLiteral("فرم چك"); }
inline QString saveChequeButton() { return QStringLiteral("&ثبت چك"); }
inline QString cancelButton() { return QStringLiteral("&انصراف"); }
inline QString statusLabel() { return QStringLiteral("وضعيت"); }
inline QString receiveChequeCaption() { return QStringLiteral("فرم دریافت چك-"); }
inline QString payChequeCaption() { return QStringLiteral("فرم پرداخت چك-"); }
inline QString noBankName() { return QStringLiteral("نام بانك وارد نشده\rاطلاعات ثبت نشد"); }
// A missing number is put as a question the user may accept, whereas noBankName() reports that
// nothing was saved. Zero and duplicate numbers get questions of their own, so a repeated cheque
// number is a warning here and not a refusal.
inline QString noNumberQuestion() { return QStringLiteral("شماره چك وارد نشده \rآیا ادامه می دهید؟"); }
inline QString zeroNumberQuestion() { return QStringLiteral("شماره چك برابر با صفر است\rآیا ادامه می دهید؟"); }
inline QString duplicateNumberQuestion() { return QStringLiteral("این شماره چك قبلا وارد شده\rآیا ادامه می دهید؟"); }
inline QString bankCodeMissing(const QString& code) {
  return QStringLiteral("بانكی با كد \"") + code + QStringLiteral("\" در لیست بانك ها وجود ندارد\rآیا ایجاد شود؟");
}
// Differs from bankCodeMissing() only by the full stop before the \r, so a change of wording
// belongs in both.
inline QString transferBankCodeMissing(const QString& code) {
  return QStringLiteral("بانكی با كد \"") + code + QStringLiteral("\" در لیست بانك ها وجود ندارد.\rآیا ایجاد شود؟");
}
inline QString bankNameMissing(const QString& name) {
  return QStringLiteral("بانك \"") + typedOrder(name) + QStringLiteral("\" در لیست بانك ها وجود ندارد.\rآیا ایجاد شود؟");
}
inline QString bankDefined() { return QStringLiteral("بانک مورد نظر با موفقیت تعریف شد"); }
inline QString changeChequeCaption() { return QStringLiteral("تغییر چك"); }
inline QString changeChequeNotOpen() {
  return QStringLiteral("برای تغییر چك ، چك باید پاس نشده باشد\rتغییرات ثبت نشد");
}
// Joins two causes, archived under persons or settling an invoice or expense, then says where to
// make the change and that nothing was saved.
inline QString changeChequeNotOnPerson() {
  return QStringLiteral(
      "چك مورد نظر یا در لیست اشخاص بایگانی شده\rیا مربوط به تسویه فاكتور یا هزینه می باشد\rبرای تغییر دادن آن از "
      "طریق فاكتورها یا هزینه ها اقدام كنید\rتغییرات ثبت نشد");
}
inline QString dueDateHintEmpty() { return QStringLiteral("برای انتخاب تاریخ از Space استفاده كنید"); }

// ---- transfer dialog
inline QString transferDialogCaption() { return QStringLiteral("فرم حواله"); }
inline QString saveButton() { return QStringLiteral("&ثبت"); }
inline QString receiveTransferCaption() { return QStringLiteral("فرم دریافت حواله-"); }
inline QString noTransferBank() {
  return QStringLiteral("نام بانك وارد نشده\rلطفا نام بانك را وارد كنید ؛ مجددا سعی كنید");
}
inline QString changeTransferCaption() { return QStringLiteral("تغییر حواله"); }
inline QString changeTransferNotOnPerson() {
  return QStringLiteral(
      "حواله مورد نظر یا در لیست اشخاص بایگانی شده\rیا مربوط به تسویه فاكتور یا هزینه می باشد\rبرای تغییر دادن آن "
      "از طریق فاكتورها یا هزینه ها اقدام كنید\rتغییرات ثبت نشد");
}
// Concerns the archive of the transfer list itself; changeTransferNotOnPerson() concerns the one
// kept under persons. The two archives are separate grounds for refusal.
inline QString changeTransferArchived() {
  return QStringLiteral("حواله مورد نظر در لیست حواله ها بایگانی شده\rتغییرات ثبت نشد");
}

// Labels of the dialogs' fields
inline QString entryDateLabel() { return QStringLiteral("تاريخ ورود"); }
inline QString dueDateLabel() { return QStringLiteral("تاريخ سررسيد"); }
inline QString bankLabel() { return QStringLiteral("بانك"); }
inline QString chequeNumberLabel() { return QStringLiteral("شماره چك"); }
// An overlong description gets no message: fittedCheque() in cheque_writers.cpp shortens it to its
// column when a new record is inserted, so the stored text can be shorter than the typed one.
inline QString descriptionLabel() { return QStringLiteral("شرح"); }
inline QString accountNumberLabel() { return QStringLiteral("شماره حساب"); }
inline QString amountLabel() { return QStringLiteral("مبلغ"); }
inline QString transferDateLabel() { return QStringLiteral("تاريخ حواله"); }
inline QString transferNumberLabel() { return QStringLiteral("شماره حواله"); }

// ---- the person statement's deletes (each followed by the row's description)
inline QString statementChequeArchived() {
  // Ends without a \r, unlike the other texts of this group, so the row's description needs a line
  // break put before it.
  return QStringLiteral("چك مورد نظر در لیست اشخاص بایگانی شده\rامكان حذف آن وجود ندارد");
}
inline QString statementChequeNotOpen() {
  return QStringLiteral("برای حذف چك ، چك باید پاس نشده باشد\rامكان حذف چك مورد نظر وجود ندارد\r");
}
inline QString statementTransferArchivedOnPersons() {
  return QStringLiteral("حواله مورد نظر در لیست اشخاص بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
inline QString statementTransferArchivedInRegister() {
  return QStringLiteral("حواله مورد نظر در لیست حواله ها بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
// Paid transfers have their own pair of texts, saying "the transfer below" where the pair before
// says "the transfer in question". Within each pair the first is for the persons' archive and the
// second for the register's.
inline QString statementPaidTransferArchivedOnPersons() {
  return QStringLiteral("حواله زیر در قسمت اشخاص بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
inline QString statementPaidTransferArchivedInRegister() {
  return QStringLiteral("حواله زیر در لیست حواله ها بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
inline QString statementSpentChequeArchived() {
  return QStringLiteral("چك زیر در لیست چكها،بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
inline QString statementSpentChequeArchivedOnPersons() {
  return QStringLiteral("چك زیر در لیست اشخاص بایگانی شده\rامكان حذف آن وجود ندارد\r");
}
// The same sentence as rowChanged(), kept as a second copy, so a rewording has to be made in both
// places to stay alike.
inline QString statementSpentChequeChanged() {
  return QStringLiteral("مشخصات چک زیر تغییر کرده یا چک مورد نظر حذف شده است\r");
}

}  // namespace chqtext
