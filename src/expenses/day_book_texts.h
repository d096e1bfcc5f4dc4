/*
 * Supplies fixed Persian texts as inline functions, so several sources can include the header
 * without duplicate definitions. Each function takes nothing, keeps no state and returns a QString
 * made by QStringLiteral, whose characters are laid out at compile time, so calls may come in any
 * order. Some texts are plain captions, while others are stored in a table or joined to a value,
 * and there the trailing spaces, colons and line breaks belong to the text. An ampersand marks the
 * next letter as the keyboard mnemonic where Qt shows the text on a button or in a menu.
 */
#pragma once
// Texts of the day book, its filter dialog, the printed accounting document
// and the reverse of a fund transfer, as the user sees them. Letters are
// copied as they stand: some texts carry the Arabic Kaf and Yeh on purpose,
// their neighbours the Persian ones.

#include <QString>

namespace daybooktext {

// Window, pages and modes
inline QString windowCaption() { return QStringLiteral("دفترها"); }
inline QString journalPage() { return QStringLiteral("دفتر روزنامه"); }
inline QString ledgerPage() { return QStringLiteral("دفتر كل"); }
inline QString reportPage() { return QStringLiteral("گزارش ماهيانه"); }
inline QString bankStatementCaption() { return QStringLiteral("صورتحساب بانک"); }
inline QString cashStatementCaption() { return QStringLiteral("صورتحساب صندوق"); }
// Ends its first word with the Arabic Yeh, while cashFooter() spells the same words with the
// Persian one and adds a colon, so the two strings do not compare equal.
inline QString cashBalanceLabel() { return QStringLiteral("موجودي صندوق"); }
inline QString assetsTab() { return QStringLiteral("دارایی"); }  // the seventh ledger tab

// List columns
inline QString colKey() { return QStringLiteral("keylid"); }
// Three plain hyphens, not the tatweels of matchLike(); the filter dialog names the same value
// with a word, in valueMoojodi().
inline QString colMoojodi() { return QStringLiteral("---"); }
inline QString colTotal() { return QStringLiteral("مجموع"); }
inline QString colBalance() { return QStringLiteral("موجودی"); }
inline QString colCredit() { return QStringLiteral("بستانكار"); }
// Has the Arabic Kaf, as debitWord() does, while docColDebit() has the Persian one. Text
// comparison tells them apart, so a column looked up by caption needs the text of its own group.
inline QString colDebit() { return QStringLiteral("بدهكار"); }
inline QString colSharh() { return QStringLiteral("شرح"); }
inline QString colDate() { return QStringLiteral("تاريخ"); }
inline QString colBook() { return QStringLiteral("نوع"); }
inline QString colKarkard() { return QStringLiteral("نوع عمل"); }
inline QString colAmal() { return QStringLiteral("عمل داخلي"); }
inline QString colUser() { return QStringLiteral("نام كاربر"); }
inline QString colRow() { return QStringLiteral("رديف"); }
inline QString colOther() { return QStringLiteral("b_d_o"); }

// Carry-forward rows (sandoogh.sharh)
inline QString carryCash() { return QStringLiteral("بایگانی صندوق"); }
// These are column values, not just captions: rows already stored keep the old spelling when a
// text here is edited, and a search for the new one would miss them. Bank, cheque and invoice
// carry the Arabic Kaf, yet the first word has the Persian Yeh throughout.
inline QString carryNonCash() { return QStringLiteral("بایگانی غیرنقد"); }
inline QString carryVoucher() { return QStringLiteral("بایگانی بن"); }
inline QString carryBank() { return QStringLiteral("بایگانی بانك"); }
inline QString carryCheque() { return QStringLiteral("بایگانی چك"); }
inline QString carryPersons() { return QStringLiteral("بایگانی اشخاص"); }
inline QString carryCapital() { return QStringLiteral("بایگانی سرمایه"); }
inline QString carryInvoice() { return QStringLiteral("بایگانی فاكتور"); }
inline QString carryExpense() { return QStringLiteral("بایگانی هزینه"); }
inline QString carryReceipt() { return QStringLiteral("بایگانی قبض"); }

// Sum box
inline QString sumCaption() { return QStringLiteral("مجموع"); }
inline QString debitWord() { return QStringLiteral("بدهكار"); }
inline QString creditWord() { return QStringLiteral("بستانكار"); }
// A single U+0640, the letter-stretching character; a rule is made by repeating it, so the length
// is up to the caller.
inline QString tatweel() { return QStringLiteral("ـ"); }

// Commands of the window
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
// The value is joined straight on to this text and the two below, so the space after the colon is
// what keeps caption and number apart.
inline QString cashFooter() { return QStringLiteral("موجودی صندوق : "); }
inline QString debitTotal() { return QStringLiteral("جمع بدهكار : "); }
inline QString creditTotal() { return QStringLiteral("جمع بستانكار : "); }
inline QString saveWidths() { return QStringLiteral("ذخير&ه اندازه ستون ها"); }
inline QString redrawList() { return QStringLiteral("ترسيم مج&دد لسيت"); }
inline QString advanced() { return QStringLiteral("پيشر&فته"); }
inline QString refresh() { return QStringLiteral("به روز"); }
inline QString select() { return QStringLiteral("انت&خاب"); }
inline QString viewArchive() { return QStringLiteral("م&شاهده بايگاني"); }
// Joined with a hyphen where carryCash() has a space; one is a caption and the other a stored
// value, so they cannot stand in for each other.
inline QString archiveCaption() { return QStringLiteral("بایگانی-صندوق"); }
inline QString printDocument() { return QStringLiteral("چاپ سند"); }
inline QString documentSettings() { return QStringLiteral("مشخصات چاپ سند"); }
inline QString reverseMenu() { return QStringLiteral("سند معکوس"); }
inline QString reverseButton() { return QStringLiteral("سند معکوس/حذف"); }

// Buttons and list menu (the captions every list window shares)
inline QString booksMenu() { return QStringLiteral("دفاتر حسابداري"); }
inline QString cashSubmenu() { return QStringLiteral("صندوق"); }  // also the toolbar caption
// The marked letters in this group differ: sorting takes Meem, so the sum caption, which also
// begins with Meem, marks its Jeem, and the details caption, beginning with Jeem, marks its Zain.
// Keep them distinct when editing, as Qt does not trigger a button directly on a mnemonic that two
// share.
inline QString sortButton() { return QStringLiteral("&مرتب"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString sumButton() { return QStringLiteral("م&جموع"); }
inline QString detailsButton() { return QStringLiteral("ج&زييات"); }
// Mixes both alphabets in one caption: an Arabic Yeh in the first word and a Persian Kaf in the
// second.
inline QString excelButton() { return QStringLiteral("خروجي اکسل"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }
inline QString defaultWidths() { return QStringLiteral("اندازه پيش فرض ست&ون ها"); }
// Ends in a lone carriage return, so text added after it starts a new line, but splitting at a
// line feed finds no break.
inline QString programError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }

// Filter and sort dialog
inline QString sortCaption() { return QStringLiteral("مرتب سازي"); }
// Persian Yeh here and in sortAmal(), whereas the list captions colDate() and colAmal() have the
// Arabic one; a sort choice cannot be matched to its column by comparing captions.
inline QString sortDate() { return QStringLiteral("تاریخ"); }
inline QString sortEntry() { return QStringLiteral("ترتیب ورود"); }
inline QString sortAmal() { return QStringLiteral("عمل داخلی"); }
inline QString sortUser() { return QStringLiteral("نام كاربر"); }
inline QString sortBook() { return QStringLiteral("نوع"); }
inline QString sortKarkard() { return QStringLiteral("نوع عمل"); }
inline QString ascending() { return QStringLiteral("صعودی"); }
inline QString descending() { return QStringLiteral("نزولی"); }
inline QString dateFrom() { return QStringLiteral("تاريخ ا&ز"); }
inline QString dateTo() { return QStringLiteral("تا"); }
// The mnemonic is the Arabic Kaf itself, a different character from the Persian Kaf.
inline QString userBox() { return QStringLiteral("نام &كاربر"); }
inline QString opAddBox() { return QStringLiteral("ا&ضافه"); }
inline QString opChangeBox() { return QStringLiteral("&تغيير"); }
inline QString opDeleteBox() { return QStringLiteral("&حذف"); }
inline QString receivedBox() { return QStringLiteral("&دريافتي"); }
inline QString paidBox() { return QStringLiteral("&پرداختي"); }
inline QString noDirectionBox() { return QStringLiteral("&ـــ"); }
// Begins with the same word as bankOnlyBox() but marks its last letter, where the other marks the
// middle one, so the two boxes keep separate mnemonics.
inline QString sideOnlyBox() { return QStringLiteral("فق&ط رديف هاي"); }
inline QString bankOnlyBox() { return QStringLiteral("ف&قط صورت حساب"); }
// Same word as advanced() with another letter marked: the Feh marked there is already the mnemonic
// of cancelButton() in this dialog.
inline QString advancedButton() { return QStringLiteral("پي&شرفته"); }
inline QString autoShowBox() { return QStringLiteral("نشان دادن اتوماتيك مرتب سازي"); }
inline QString saveBox() { return QStringLiteral("&ذخيره براي هميشه"); }
inline QString okButton() { return QStringLiteral("تاي&يد"); }
inline QString cancelButton() { return QStringLiteral("انصرا&ف"); }
// The signs explained are those of SQL LIKE: a percent sign matches a run of characters of any
// length, even none, and an underscore exactly one. The help holds true only while the typed text
// reaches LIKE with both unescaped.
inline QString wildcardHelp() {
  return QStringLiteral("براي جستجو به صورت گسترده تر ،  از علامتهاي درصد (%) و زيرخط (_) استفاده كنيد");
}
inline QString matchSharh() { return QStringLiteral("شرح"); }
inline QString matchUser() { return QStringLiteral("نام كاربر"); }
// Three tatweels, a bare line for the plain match, against the word for "not" in matchNotLike().
inline QString matchLike() { return QStringLiteral("ـــ"); }
inline QString matchNotLike() { return QStringLiteral("غیر"); }
// One choice covers both columns because a row keeps a single signed amount, from which debit and
// credit are told apart.
inline QString valueAmount() { return QStringLiteral("بدهكار/بستانكار"); }
inline QString valueDate() { return QStringLiteral("تاریخ"); }
// Same letters as colBalance(), but that one captions the running-total column, while this choice
// belongs to the value whose column shows colMoojodi().
inline QString valueMoojodi() { return QStringLiteral("موجودی"); }

// Printed accounting document
inline QString docNumber() { return QStringLiteral("شماره:"); }
inline QString docPrintDate() { return QStringLiteral("تاريخ چاپ : "); }
inline QString docColCode() { return QStringLiteral("کد"); }
inline QString docColDate() { return QStringLiteral("تاريخ"); }
inline QString docColSharh() { return QStringLiteral("شرح"); }
inline QString docColDebit() { return QStringLiteral("بدهکار"); }
inline QString docColCredit() { return QStringLiteral("بستانکار"); }
inline QString docSum() { return QStringLiteral("مجموع : "); }
inline QString docDebitWord() { return QStringLiteral("بدهکار"); }
inline QString docCreditWord() { return QStringLiteral("بستانکار"); }
inline QString docSignature() { return QStringLiteral("امضاء"); }
inline QString docNoRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده است"); }
inline QString docHeaderMenu() { return QStringLiteral("سربرگ سند"); }
inline QString docFooterMenu() { return QStringLiteral("ته برگ سند"); }
inline QString docNumberMenu() { return QStringLiteral("تعيين شماره"); }
// The unit, millimetres, is named only here; the prompt docPaperLength() asks for the length
// without it.
inline QString docPaperMenu() { return QStringLiteral("درازاي کاغذ برحسب ميليمتر"); }
inline QString docHeaderLine1() { return QStringLiteral("متن خط اول سربرگ را وارد کنید :"); }
inline QString docHeaderLine2() { return QStringLiteral("متن خط دوم سربرگ را وارد کنید :"); }
// Says the header will be "as below", so the entered lines have to follow this text in the same
// message; docFooterConfirm() is worded alike.
inline QString docHeaderConfirm() { return QStringLiteral("سربرگ به صورت زیر خواهد بود ، آیا ادامه می دهید؟"); }
inline QString docFooterLine1() { return QStringLiteral("متن خط اول ته برگ را وارد کنید :"); }
inline QString docFooterLine2() { return QStringLiteral("متن خط دوم ته برگ را وارد کنید :"); }
inline QString docFooterConfirm() { return QStringLiteral("ته برگ به صورت زیر خواهد بود ، آیا ادامه می دهید؟"); }
inline QString docNewNumber() { return QStringLiteral("شماره جدید را وارد کنید :"); }
inline QString docPaperLength() { return QStringLiteral("درازای کاغذ را وارد کنید  :"); }

// Reverse of a fund transfer
inline QString reverseOneRow() { return QStringLiteral("فقط یک ردیف را انتخاب نمایید، مجددا سعی کنید"); }
inline QString reverseConfirm() {
  return QStringLiteral("آیا نسبت به ثبت سند معکوس ردیف انتخاب شده\r\nاطمینان دارید؟");
}
inline QString reverseImpossible() {
  return QStringLiteral("امکان ثبت سند معکوس برای ردیف انتخاب شده نمیباشد.\r\nبه صورت دستی سند معکوس را ثبت نمایید.");
}
// The trailing space separates the prefix from the description it is put before.
inline QString reversePrefix() { return QStringLiteral("معکوس "); }
// Breaks once with a lone carriage return and ends with a full CR LF, so a detail added behind it
// begins on its own line.
inline QString notSaved() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد\r\n"); }
// A row whose transfer has a reverse document already.
inline QString reverseAlreadyDone() {
  return QStringLiteral("برای این ردیف قبلا سند معکوس ثبت شده است.\r\nامکان ثبت دوباره آن وجود ندارد.");
}

}  // namespace daybooktext
