/*
 * Supplies the fixed Persian wording of the reminder window, its list columns, buttons and
 * messages as inline functions that build a QString from a literal and keep no state. The time
 * check in reminders.cpp returns three of these texts as its refusals. A carriage return inside a
 * text starts its second line, and an ampersand marks the letter after it as the shortcut key, as
 * Qt buttons read it.
 */
#pragma once
// Texts of the reminder notes window and the due check, as the program shows them.

#include <QString>

namespace remtext {

inline QString caption() { return QStringLiteral("سررسيد"); }
// Spelled with the Persian yeh, while caption() has the Arabic one, so the two look alike but do
// not compare equal.
inline QString messageCaption() { return QStringLiteral("سررسید"); }
// The refusal for a wrong shape, such as "9:30" or "ab:10"; the two below are for numbers in the
// right shape but too large, as in "24:00" and "10:60".
inline QString badTime() { return QStringLiteral("ساعت وارد شده صحیح نمی باشد"); }
inline QString badHours() { return QStringLiteral("ساعت وارد شده صحیح نمی باشد\rباید عددی بین 0 تا 23 را وارد كنید"); }
inline QString badMinutes() {
  return QStringLiteral("دقیقه وارد شده صحیح نمی باشد\rباید عددی بین 0 تا 59 را وارد كنید");
}
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString severalRowsSelected() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString changeCaption() { return QStringLiteral("تغییر"); }
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString deleteQuestion() { return QStringLiteral("آیا ردیف(های) انتخاب شده حذف شود؟"); }

// Columns of the list.
inline QString noteColumn() { return QStringLiteral("شرح"); }
inline QString dateColumn() { return QStringLiteral("تاريخ"); }
inline QString rowColumn() { return QStringLiteral("رديف"); }

// Buttons and boxes.
inline QString timerCheck() { return QStringLiteral("سررسيدها چ&ك شوند"); }
inline QString rangeCheck() { return QStringLiteral("&تاريخ سررسيدها از"); }
inline QString rangeTo() { return QStringLiteral("تا"); }
inline QString confirmButton() { return QStringLiteral("تايي&د"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString newButton() { return QStringLiteral("نوشتن &سر رسيد جديد"); }
inline QString changeButton() { return QStringLiteral("ت&غيير دادن سررسيد"); }
inline QString deleteButton() { return QStringLiteral("ح&ذف سررسيد(ها)"); }
inline QString printButton() { return QStringLiteral("&چاپ"); }
inline QString selectButton() { return QStringLiteral("انت&خاب"); }
inline QString selectAll() { return QStringLiteral("انت&خاب همه"); }
inline QString selectInverse() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب &هيچكدام"); }
inline QString saveButton() { return QStringLiteral("&ثبت"); }
inline QString cancelButton() { return QStringLiteral("ان&صراف"); }
inline QString dateLabel() { return QStringLiteral("تاريخ"); }
inline QString timeLabel() { return QStringLiteral("ساعت"); }
inline QString noteLabel() { return QStringLiteral("شرح"); }
// The masked box's text with nothing typed; timeError refuses it because of the underscores.
inline QString emptyTime() { return QStringLiteral("__:__"); }

}  // namespace remtext
