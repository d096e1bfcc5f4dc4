#pragma once
// Texts of the session: the administrator's name and the refusals of the
// rights and the working date, as the program shows them.

#include <QString>

namespace sessiontext {

inline QString programCaption() { return QStringLiteral("حسابداری دفتر"); }
inline QString administrator() { return QStringLiteral("مدیر سیستم"); }
inline QString userNameWrong() { return QStringLiteral("نام کاربر صحیح نمی باشد"); }
inline QString changeDeleteRefused() { return QStringLiteral("امكان حذف یا تغییر دادن اطلاعات\rبرای كاربر فعلی غیر فعال می باشد"); }
inline QString settingsRefused() { return QStringLiteral("تغییر تنظیمات برای کاربر فعلی غیر فعال می باشد"); }
inline QString onlyAdminDate() { return QStringLiteral("فقط «مدیر سیستم» می تواند تاریخ را تغییر دهد"); }

// The administrator rule of the main window's actions.
inline QString onlyAdminAction() {
  return QStringLiteral("این عمل فقط توسط کاربر \"") + administrator() + QStringLiteral("\" قابل انجام می باشد");
}

}  // namespace sessiontext
