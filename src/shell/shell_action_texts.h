/*
 * Hands out fixed Persian strings through small inline functions that take no arguments and hold
 * no state, so they can be called in any order. Texts that end in a line break or a blank are
 * first halves: the caller appends a name, an amount or an error after them. The commands in
 * shell_commands.cpp take their captions, refusals and results from here.
 */
#pragma once
// Persian texts of the main window's own commands: the cash box balance, the
// opening cash, the reconnection, the programs it starts, the contract
// document, the old-style VAT switch and the balance alarm. Kept in one place
// and never retyped.

#include <QString>

#include "books/session_texts.h"

namespace acttext {

using sessiontext::programCaption;

// Differs from processErrorCrLf only in its ending: a lone carriage return here, a carriage return
// and line feed there. switchOldStyleVat uses the second form.
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
inline QString processErrorCrLf() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

// ---- cash box
inline QString cashBalanceLine() { return QStringLiteral("موجودی صندوق\r\n"); }
inline QString settingsCaption() { return QStringLiteral("تنظیمات"); }
inline QString initialCashAdminOnly() { return QStringLiteral("این عمل فقط توسط «مدیر سیستم» قابل انجام می باشد"); }
inline QString initialCashFirstYearOnly() {
  return QStringLiteral("فقط در اولین سال مالی می توانید موجودی اولیه صندوق را تغییر دهید.");
}

// ---- connection
inline QString operationDone() { return QStringLiteral("اتمام عملیات"); }

// ---- programs started from the main window
inline QString programMissing() { return QStringLiteral("برنامه مورد نظر یافت نشد یا قابل اجرا نیست:\r\n"); }
// Ends in a line break, so whatever is appended starts on its own line. The question below is a
// separate text and can follow that.
inline QString startNewProgram() { return QStringLiteral("این برنامه تا کنون از این کامپیوتر اجرا نشده است:\r\n"); }
inline QString startNewProgramQuestion() { return QStringLiteral("آیا اجرا شود؟"); }
inline QString noDesktop() { return QStringLiteral("محیط گرافیکی در دسترس نیست"); }
inline QString noSuchFile() { return QStringLiteral("فایل وجود ندارد"); }
inline QString taxPluginMissing() {
  return QStringLiteral(
      "افزونه سامانه مودیان نصب نشده است یا تا کنون اجرا نشده است.\r\n"
      "اگر افزونه را نصب کرده اید، آن را از میان بر روی دسکتاپ اجرا نمایید؛ در غیر این صورت آن را از سایت نرم افزار دریافت "
      "نمایید.\r\n"
      "پس از تایید، صفحه دریافت افزونه باز می شود؛ شماره تلفن پشتیبانی نیز در همان صفحه آمده است.");
}
// A bare file name without folder or scheme, so the caller has to put the location in front of it.
inline QString taxPluginPage() { return QStringLiteral("moadian-software-intro.html"); }
inline QString relatedProgramsMenu() { return QStringLiteral("نرم افزارهاي مرتبط"); }
inline QString taxSystemMenu() { return QStringLiteral("سامانه مودیان"); }

inline QString noToolFound() { return QStringLiteral("برنامه ای برای این کار روی این کامپیوتر یافت نشد"); }

// ---- contract document
inline QString contractFirst() {
  return QStringLiteral("با استفاده از گزینه «تعیین فایل قرارداد» ابتدا فایل قرارداد را تعیین نمایید");
}
// Qt's file dialog form: ";;" parts the entries and the patterns stand in parentheses, parted by
// blanks. The wording before the parentheses may change, but this punctuation may not.
inline QString contractFilter() {
  return QStringLiteral("اسناد متنی (*.doc *.docx *.odt *.rtf);;فایل های متن (*.txt);;همه فایل ها (*)");
}

// ---- about window
inline QString aboutTitle() { return QStringLiteral("حسابداری دفتر - ویرایش "); }
inline QString aboutText() {
  return QStringLiteral("حسابداری دفتر\nبرنامه حسابداری فروشگاه ها و کسب و کارهای کوچک");
}

// ---- old-style VAT
inline QString oldStyleVatOn() { return QStringLiteral("مالیات ارزش افزوده فعال شد."); }

// ---- balance alarm
inline QString alarmCaption() { return QStringLiteral("هشدار"); }
// Spelled with the Arabic yeh, while aboutText has the Persian one. They look alike but are
// different characters, so comparing or searching across the two spellings finds no match.
inline QString alarmTitle() { return QStringLiteral("حسابداري دفتر"); }
inline QString banksAtOrBelowZero() { return QStringLiteral("موجودي بانك ها منفي يا صفر مي باشند"); }
// A balance below zero and one of exactly zero have separate texts for the cash box, while the
// banks share one text for both cases.
inline QString cashNegative() { return QStringLiteral("موجودي صندوق منفي مي باشد"); }
inline QString cashZero() { return QStringLiteral("موجودی صندوق صفر می باشد"); }
inline QString bankCodeColumn() { return QStringLiteral("كد بانك"); }
inline QString bankNameColumn() { return QStringLiteral("نام بانك"); }
inline QString accountNumberColumn() { return QStringLiteral("شماره حساب"); }
inline QString balanceColumn() { return QStringLiteral("موجودي"); }

// ---- construction toolbar
inline QString projectBalanceCaption() { return QStringLiteral("مانده پروژه"); }

}  // namespace acttext
