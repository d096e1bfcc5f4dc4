#pragma once
// Texts of the photo studio's code, as the program shows them.

#include <QString>

namespace phototext {

// Default services and print kinds
inline QString unitCount() { return QStringLiteral("عدد"); }
inline QString unitSeries() { return QStringLiteral("سری"); }
inline QString photoPrint() { return QStringLiteral("چاپ عکس"); }
inline QString photoPrintOnBoard() { return QStringLiteral("چاپ برروی شاسی"); }
inline QString filming() { return QStringLiteral("فیلمبرداری"); }


// Receipt counters
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

}  // namespace phototext
