#pragma once
// Opening cheques: the received cheques not yet due and the paid ones not yet
// cashed that the business holds when it starts with the program, entered in
// the first fiscal year on the capital account ("سرمایه" of `mashkhas2` and
// `ashkhas2`) through the ordinary cheque dialog.

#include <QString>

#include "books/postings.h"
#include "persons/statement.h"

// Only the administrator, and only in the first fiscal year: otherwise the
// refusal is shown and false comes back. Every entry checks it, not only the
// main window's action.
bool openingChequesAllowed(Database& db);

// The capital account's book, on which the cheques are posted.
StatementBook openingChequesBook();

// Makes the capital account when it is missing, in a transaction of its own;
// a failure is shown and the window opens all the same. Gives whether it
// stands.
bool ensureOpeningChequesCapital(const PostingContext& ctx);

namespace openingtext {
inline QString windowCaption() { return QStringLiteral("سرمايه - چک هاي دريافتي و پرداختي اول دوره"); }
inline QString receivedButton() { return QStringLiteral("چک دريافتي"); }
inline QString receivedLabel() { return QStringLiteral("(چک هاي دريافتي پاس نشده اول دوره)"); }
inline QString paidButton() { return QStringLiteral("چک پرداختي"); }
inline QString paidLabel() { return QStringLiteral("(چک هاي پرداختي پاس نشده اول دوره)"); }
inline QString registerNote() { return QStringLiteral("* چک ها به گزارش «چک و حواله» اضافه مي شوند."); }
inline QString administratorOnly() {
  return QStringLiteral("این عمل فقط توسط کاربر \"مدیر سیستم\" قابل انجام می باشد");
}
inline QString firstYearOnly() {
  return QStringLiteral(
      "فقط برای اولین سال مالی می توانید چک های اول دوره را وارد نمایید.\r\nبرای سال های آتی این عمل به صورت خودکار انجام "
      "می شود.");
}
inline QString capitalFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
}  // namespace openingtext
