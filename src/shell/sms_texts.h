/*
 * Supplies the fixed wording for sending SMS and for editing lists and members, one small inline
 * function for each text, so the header can be included in several source files without clashing
 * definitions. The functions keep no state and need no order of calls. Some texts are complete
 * messages, while others are only the start of one: a closing colon and space, or a closing line
 * break, leaves room for a value or an error detail that the caller appends. Trimming such an
 * ending would run the two parts together. Placeholder names, key names and a limit are also
 * written inside texts and must agree with the code that acts on them.
 */
#pragma once
// Persian texts of the SMS sending window and of the SMS lists and their
// members. Kept in one place and never retyped.

#include <QString>
#include <QStringList>

namespace smstext {

// ---- recipient lists
inline QString errorValue() { return QStringLiteral("Error"); }
inline QString badPlaceholder() { return QStringLiteral("*نام وارد شده معتبر نیست*"); }
// The same words as badPlaceholder with an English tail, so the case of a missing row can be told
// apart in the finished text.
inline QString badPlaceholderNoRow() { return QStringLiteral("*نام وارد شده معتبر نیست out of bound*"); }
// The same word that stands in the second pair of brackets in balanceTemplate. Changing it in one
// place only would leave the template with a placeholder of another name.
inline QString balanceName() { return QStringLiteral("مانده"); }
inline QString creditorWord() { return QStringLiteral("بستانکار"); }
inline QString debtorWord() { return QStringLiteral("بدهکار"); }
// This and memberBalance are Latin names and not Persian wording, so translating them would change
// the value that callers get.
inline QString memberFullName() { return QStringLiteral("FullName"); }
inline QString memberBalance() { return QStringLiteral("Balance"); }
inline QString balanceTemplate() {
  // Makes four lines, with the name placeholder inside the second and the balance placeholder
  // alone on the third. The balance word also stands without brackets in the second line, so a
  // replacement must match the brackets too or it would alter the sentence itself.
  return QStringLiteral("با سلام،\r\nجناب آقای [اسم] مانده حساب شما\r\n[مانده]\r\nمی باشد. حسابداری دفتر");
}

// ---- gateway replies
inline QString replyBadLogin() { return QStringLiteral("نام کاربری یا کلمه عبور صحیح نمی باشد: "); }
inline QString replyNoCredit() { return QStringLiteral("اعتبار شما برای ارسال کافی نیست: "); }
inline QString replyBadSender() { return QStringLiteral("شماره فرستنده معتبر نمی باشد: "); }
inline QString replyLimited() { return QStringLiteral("اکانت شما دارای محدودیت ارسال می باشد: "); }
inline QString replyNotNow() {
  // Says that sending is not possible now and also that a number may be wrong, so this reply alone
  // does not tell the user which of the two happened.
  return QStringLiteral("در حال حاضر امکان ارسال پیام وجود ندارد. امکان وجود شماره اشتباه: ");
}
// The limit of 80 recipients is part of the wording and follows no constant; a changed limit needs
// a changed text.
inline QString replyTooMany() { return QStringLiteral("تعداد مخاطب ها بیشتر از 80 می باشد: "); }
// Complete as it stands: unlike the other reply texts of this group it has no closing colon, so a
// value added here would need its own separator.
inline QString replyBadParameters() { return QStringLiteral("پارامترها صحیح نمی باشند"); }
// Any other reply than a positive number: the message did not go.
inline QString replyUnknown() { return QStringLiteral("پیام ارسال نشد، پاسخ سامانه پیامک شناخته نشد: "); }
// Close to replyBadLogin, but with another word for the password and no closing colon, so the two
// cannot be swapped where a value is appended.
inline QString creditBadLogin() { return QStringLiteral("نام کاربری یا رمز عبور صحیح نمی باشد"); }
inline QString creditNoUser() { return QStringLiteral("نام کاربری تعیین نشده"); }
inline QString creditNoPassword() { return QStringLiteral("کلمه عبور تعیین نشده"); }
// A credit reply that is no number of messages: the gateway's own text follows.
inline QString creditUnknown() { return QStringLiteral("اعتبار دریافت نشد، پاسخ سامانه پیامک شناخته نشد: "); }
// Goes before the number of messages and creditSuffix after it. The spaces at the inner ends
// belong to the texts: with 250 between them, the sentence reads correctly without further
// spacing.
inline QString creditPrefix() { return QStringLiteral("شما می توانید "); }
inline QString creditSuffix() { return QStringLiteral(" عدد پیامک ارسال نمایید"); }
// Ends with a line break so that the error detail starts on its own line; creditFailed is the
// short form that stands alone.
inline QString creditError() { return QStringLiteral("خطایی هنگام دریافت اعتبار پیش آمد\r\n"); }
inline QString creditFailed() { return QStringLiteral("خطا در دریافت اعتبار"); }
inline QString sendError() { return QStringLiteral("خطایی هنگام ارسال پیام پیش آمد\r\n"); }

// ---- sending
inline QString busyRefusal() {
  return QStringLiteral("برنامه در حال ارسال پیام می باشد\r\nمنتظر بمانید تا عملیات خاتمه یابد");
}
inline QString busyNoAction() { return QStringLiteral("برنامه در حال ارسال پیام می باشد، این عمل امکان پییر نمی باشد"); }
inline QString busyWait() {
  // Begins with the sentence of busyNoAction and adds a second line asking the user to wait for
  // the end of sending.
  return QStringLiteral(
      "برنامه در حال ارسال پیام می باشد، این عمل امکان پییر نمی باشد\r\nمنتظر بمانید تا عملیات ارسال تمام شود");
}
inline QString windowOpen() { return QStringLiteral("پنجره ارسال پیام باز می باشد\r\nابتدا آنرا ببندید"); }
inline QString allRowsAsk() {
  // The text itself explains the buttons: Yes sends for all rows, No only for the selected ones.
  // No is therefore a choice of fewer rows and not a refusal to send.
  return QStringLiteral(
      "آیا برای تمامی ردیف ها پیامک ارسال شود؟\r\n\r\nبله: برای تمام ردیف ها ارسال می شود\r\nخیر: فقط برای ردیف های "
      "انتخاب شده ارسال می شود");
}
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString errorPrefix() { return QStringLiteral("خطا\r\n"); }
inline QString sendStart() { return QStringLiteral("شروع عملیات ارسال..."); }
inline QString sending() { return QStringLiteral("در حال ارسال پیام"); }
inline QString sendEnd() { return QStringLiteral("پایان عملیات"); }
inline QString sendDone() { return QStringLiteral("اتمام ارسال پیام"); }
inline QString testEnd() { return QStringLiteral("پایان عملیات ارسال"); }
inline QString goOnAsk() {
  // The literals are joined by the compiler without a separator, so the space that ends the first
  // piece keeps two words apart. Yes means going on with the remaining messages after a failure.
  return QStringLiteral(
      "خطایی هنگام ارسال پیام وجود دارد\r\nلطفا اتصال اینترنت را بررسی کنید\r\nآیا می خواهید نرم افزار به ارسال مابقی "
      "پیام ها ادامه دهد؟");
}
inline QString testCaption() { return QStringLiteral("ارسال آزمایشی"); }
inline QString testPrompt() { return QStringLiteral("شماره(های) مورد نظر را وارد کنید"); }
inline QString closeRefused() {
  // The second line tells the user that the window will be made small, so the text fits only where
  // a refused close also minimises the window.
  return QStringLiteral("برنامه در حال ارسال پیام می باشد، امکان بستن پنجره وجود ندارد\r\nپنجره کوچک خواهد شد");
}
inline QString pingFailed() { return QStringLiteral("خطا در بررسی اتصال اینترنت"); }
inline QString personsSendButton() { return QStringLiteral("ارسال به لیست اشخاص"); }
inline QString membersSendButton() { return QStringLiteral("ارسال به اعضای لیست"); }

// ---- the sending window
inline QString sendPage() { return QStringLiteral("ارسال پيامک"); }
inline QString settingsPage() { return QStringLiteral("تنظيمات"); }
inline QString memoDesignText() { return QStringLiteral("متن پيامک را در اينجا بنويسيد"); }
// Reads like testCaption but is spelt with the Arabic yeh (U+064A) where that one has the Persian
// yeh (U+06CC). Such pairs look alike on screen yet are unequal as strings, so never compare or
// search by label without first making the letters uniform.
inline QString testButton() { return QStringLiteral("ارسال آزمايشي"); }
inline QString groupButton() { return QStringLiteral("ارسال براي ليست اشخاص"); }
inline QString balanceButton() { return QStringLiteral("متن ارسال مانده حساب"); }
inline QString saveTextButton() { return QStringLiteral("ذخيره متن پيامک"); }
inline QString loadTextButton() { return QStringLiteral("بازيابي متن پيامک"); }
// Gives both the state (no internet connection) and the action (check again), so it suits
// something the user can click.
inline QString offlineLabel() { return QStringLiteral("اتصال به اينترنت وجود ندارد، بررسي مجدد"); }
inline QString userLabel() { return QStringLiteral("نام کاربری"); }
inline QString passwordLabel() { return QStringLiteral("کلمه عبور"); }
inline QString senderLabel() { return QStringLiteral("شماره فرستنده"); }
inline QString saveSettingsButton() { return QStringLiteral("ذخيره کردن تنظيمات"); }
inline QString creditButton() { return QStringLiteral("دريافت اعتبار"); }
inline QString maximiseButton() { return QStringLiteral("بزرگ نمايي"); }
inline QString minimiseButton() { return QStringLiteral("کوچک نمايي"); }

// ---- lists and members
inline QString enterListName() { return QStringLiteral("لطفا نام لیست را وارد کنید"); }
inline QString deleteAsk() { return QStringLiteral("آیا عملیات حذف انجام شود؟"); }
inline QString deleteListAsk() {
  // Warns that the members are deleted with the list, as deleteSmsList does. The list's name is
  // meant to follow the closing colon.
  return QStringLiteral(
      "در صورتی که این لیست حذف شود، تمامی اعضای  تعریف شده در لیست نیز حذف خواهند شد\r\nآیا عمل حذف انجام شود؟\r\nنام "
      "لیست: ");
}
// The line break at the end puts the number concerned on a line of its own.
inline QString badNumber() { return QStringLiteral("شماره وارد شده صحیح نمی باشد\r\n"); }
// The question comes before the row code, so the key of the member already holding the number is
// appended at the very end.
inline QString duplicateAsk() { return QStringLiteral("شماره وارد شده تکراری می باشد آیا ادامه می دهید؟\r\nکد ردیف: "); }
inline QString saveChangesAsk() { return QStringLiteral("آیا تغییرات ذخیره شوند؟"); }
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
// SmsMember::sex is true for a man and false for a woman; null is a third state that neither word
// describes.
inline QString male() { return QStringLiteral("مرد"); }
inline QString female() { return QStringLiteral("زن"); }
// SmsMember holds the marriage status as text and not as a flag, so rows saved with these words
// would no longer equal them after a change of wording.
inline QString married() { return QStringLiteral("متاهل"); }
inline QString single() { return QStringLiteral("مجرد"); }

// ---- the member windows
inline QString membersCaption() { return QStringLiteral("تعريف ليست براي ارسال پيامک - SMS"); }
inline QString oneListCheck() { return QStringLiteral("فقط نمايش ليست"); }
inline QString listLookupHint() { return QStringLiteral("کليد Enter براي جستجو"); }
inline QString editListsButton() { return QStringLiteral("تعريف/تغيير ليست ها"); }
inline QString showListButton() { return QStringLiteral("نمايش ليست (Enter)"); }
inline QString searchButton() { return QStringLiteral("جستجو"); }
inline QString gridNote() { return QStringLiteral("*مي توانيد مشخصات عضوها را مستقيما در ليست فوق وارد نماييد"); }
// Dates are typed in the order year, month, day.
inline QString dateNote() { return QStringLiteral("*براي  وارد کردن تاريخ به ترتيب سال، ماه و روز را وارد کنيد"); }
inline QString sortNote() { return QStringLiteral("براي مرتب سازي برروي عنوان ستون ها کليک نماييد"); }
inline QString sendButton() { return QStringLiteral("ارسال پيامک"); }
inline QString editMembersButton() { return QStringLiteral("تعريف/تغيير اعضا"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString fontButton() { return QStringLiteral("تعيين نوع خط ليست"); }
inline QString columnsItem() { return QStringLiteral("قابل رويت بودن ستون ها"); }
inline QString listsCaption() { return QStringLiteral("ايجاد/تغيير ليست ها"); }
inline QString memberCaption() { return QStringLiteral("تعريف/تغيير عضو"); }
inline QString saveMemberButton() { return QStringLiteral("ذخيره تغييرات"); }
inline QString memberEditorNote() {
  // Promises that F1 saves the current person and starts a new one. SmsMembersModel::insertMember
  // works in that order too: it posts the row in edit first and returns -1 when that is refused.
  return QStringLiteral(
      "*کليد F1 باعث ذخيره مشخصات فعلي و ايجاد يک شخص جديد مي شود. با استفاده از اين دکمه مي توانيد به سرعت مشخصات "
      "مورد نظر را وارد کنيد.");
}
inline QString navNew() { return QStringLiteral("جدید"); }
// The key name is part of the caption, so it must change together with the shortcut; navNew is the
// same caption without a key.
inline QString navNewF1() { return QStringLiteral("جدید F1"); }
inline QString navPost() { return QStringLiteral("ذخیره تغییرات"); }
inline QString navCancel() { return QStringLiteral("لغو تغییرات"); }
inline QString navNext() { return QStringLiteral("بعدی"); }
inline QString navPrior() { return QStringLiteral("قبلی"); }
inline QString navLast() { return QStringLiteral("آخرین"); }
inline QString navFirst() { return QStringLiteral("اولین"); }
inline QString navDelete() { return QStringLiteral("حذف"); }

// Field labels of the lists and the members.
inline QString listKeyLabel() { return QStringLiteral("کد ليست"); }
inline QString listNameLabel() { return QStringLiteral("نام ليست"); }
inline QString descrLabel() { return QStringLiteral("توضيحات"); }
inline QString rowLabel() { return QStringLiteral("رديف"); }
inline QString memberKeyLabel() { return QStringLiteral("کد"); }
inline QString userKeyLabel() { return QStringLiteral("مشخصه"); }
inline QString memberNameLabel() { return QStringLiteral("نام شخص/شرکت/موسسه"); }
// A shorter wording for the same field as memberNameLabel, which also names companies and
// institutions.
inline QString memberNameTitle() { return QStringLiteral("نام شخص"); }
inline QString sexLabel() { return QStringLiteral("جنسیت"); }
inline QString mobilesLabel() { return QStringLiteral("موبايل (ها)"); }
inline QString mobilesTitle() { return QStringLiteral("تلفن/موبايل (ها)"); }
inline QString birthdateLabel() { return QStringLiteral("تاريخ تولد"); }
inline QString emailsLabel() { return QStringLiteral("Emails"); }
inline QString maryStatusLabel() { return QStringLiteral("وضعيت تاهل"); }
inline QString maryDateLabel() { return QStringLiteral("تاريخ ازدواج"); }
inline QString favoritsLabel() { return QStringLiteral("علاقمندي (ها)"); }
// Unlike descrLabel this also mentions the address, so members can keep one in their description.
inline QString descrTitle() { return QStringLiteral("توضيحات/آدرس"); }
inline QString groupLabel() { return QStringLiteral("گروه/دسته"); }

// ---- main window and persons list
inline QString smsSubmenu() { return QStringLiteral("پيامک"); }
inline QString enableAsk() { return QStringLiteral("قابلیت ارسال پیامک  فعال نمی باشد\r\nآیا می خواهید فعال شود؟"); }
inline QString personsHint() {
  // Guides the user by the wording of a button in the advanced part of the persons window;
  // renaming that button makes this hint misleading.
  return QStringLiteral("پنجره اشخاص را باز کنید و برروی دکمه ارسال پیامک در قسمت پیشرفته کلیک نمایید.");
}

}  // namespace smstext
