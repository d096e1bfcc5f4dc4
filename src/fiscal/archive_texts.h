/*
 * Gives each piece of Persian wording as an inline function that builds a QString from a literal,
 * so several source files can share one spelling. Two of the functions, personCaption and
 * listCaption, join text from the caller to a fixed prefix; the others take no argument. Nothing
 * is stored between calls, so they may be called in any order. The literals mix the Arabic and the
 * Persian forms of yeh: formCaption and archiveCaption read as the same word but are unequal as
 * strings, so never use these texts as keys.
 */
#pragma once
// The Persian texts of the archive window, its views and its restore.

#include <QString>

namespace archivetext {

// ---- the window
inline QString formCaption() { return QStringLiteral("بايگاني"); }
// The prefix ends in a space and the hyphen comes only before the person, so book word "A" and
// person "B" give the prefix, then "A-B".
inline QString personCaption(const QString& bookWord, const QString& person) {
  return QStringLiteral("بایگانی ") + bookWord + QStringLiteral("-") + person;
}
inline QString chequesCaption() { return QStringLiteral("بایگانی-چك و حواله"); }
inline QString expensesCaption() { return QStringLiteral("بایگانی-هزینه"); }
// Inside the body the name listCaption means the parameter, which hides the function of the same
// name.
inline QString listCaption(const QString& listCaption) { return QStringLiteral("بایگانی-") + listCaption; }
inline QString dayBookCaption() { return QStringLiteral("بایگانی-صندوق"); }
inline QString listHint() {
  return QStringLiteral("براي انتقال كنترل به ليست، كليدهاي Ctrl و علامت سوال(؟) را بزنيد");
}
// In Qt button text "&" makes the next letter the keyboard shortcut. The eight button texts from
// here to backButton each mark a different letter; keep them distinct when rewording one.
inline QString sortButton() { return QStringLiteral("&مرتب سازي"); }
inline QString viewButton() { return QStringLiteral("م&شاهده"); }
inline QString restoreButton() { return QStringLiteral("&برگشت بايگاني"); }
inline QString accountKindButton() { return QStringLiteral("نوع ح&ساب"); }
inline QString sumButton() { return QStringLiteral("م&جموع"); }
inline QString selectButton() { return QStringLiteral("انت&خاب"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString backButton() { return QStringLiteral("باز&گشت"); }
inline QString debitLabel() { return QStringLiteral("بدهكار"); }
inline QString creditLabel() { return QStringLiteral("بستانكار"); }
inline QString balanceLabel() { return QStringLiteral("مانده"); }
inline QString debitHint() { return QStringLiteral("بدهكاري شخص"); }
inline QString creditHint() { return QStringLiteral("بستانكاري شخص"); }
inline QString balanceHint() { return QStringLiteral("مانده شخص با محاسبه اسناد دريافتي و پرداختي"); }
inline QString wholeAccount() { return QStringLiteral("&كل حساب "); }
inline QString detailMode1() { return QStringLiteral("ريز حساب-حالت1"); }
inline QString detailMode2() { return QStringLiteral("ريز حساب-حالت2"); }
inline QString detailMode3() { return QStringLiteral("ريز حساب-حالت3"); }
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }
inline QString redrawList() { return QStringLiteral("ترسيم مج&دد لسيت"); }

// ---- refusals and sums
inline QString archiveCaption() { return QStringLiteral("بایگانی"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString sumCaption() { return QStringLiteral("مجموع"); }
inline QString amountsSumCaption() { return QStringLiteral("مجموع مبالغ "); }
inline QString profitSumCaption() { return QStringLiteral("مجموع سود"); }
// Ends in a colon and a space, so an amount can be joined directly.
inline QString invoicesTotal() { return QStringLiteral("مبلغ فاكتورها : "); }
inline QString invoicesRemainder() { return QStringLiteral("مانده فاكتورها : "); }

// ---- views
inline QString moreThanOneRow() {
  // The "\r" parts the reason from the instruction that follows it.
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString photoExpenseCaption() { return QStringLiteral("مشاهده یا تغییر"); }
inline QString photoExpense() {
  return QStringLiteral("هزینه انتخاب شده مربوط به قسمت عكاسی می باشد\rبرای تغییر دادن آن از طریق قبض مربوطه اقدام كنید");
}
inline QString invoiceExpenseCaption() { return QStringLiteral("مشاهده"); }
inline QString invoiceExpense() {
  return QStringLiteral("هزینه انتخاب شده مربوط به فاكتور است\rبرای مشاهده آن از طریق فاكتور مربوطه اقدام كنید");
}

// ---- restore
inline QString restoreQuestion() { return QStringLiteral("آیا ردیف (های) انتخاب شده ، به لیست اصلی\rبرگردانده شود؟"); }
inline QString restoreErrorCaption() { return QStringLiteral("E r r o r"); }
// Tells the user that nothing was saved, so it is true only where the failed work was rolled back.
inline QString restoreError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString restoreDone() { return QStringLiteral("عملیات با موفقیت انجام شد"); }

}  // namespace archivetext
