#pragma once
// Texts of the persons' code (the person picker, the tax locations), as the
// program shows them.

#include <QString>

namespace persontext {

inline QString cancelButton() { return QStringLiteral("انصراف"); }
inline QString partnerCaption() { return QStringLiteral("شريك"); }
inline QString searchLabel() { return QStringLiteral("نام يا کد شخص"); }
inline QString shareLabel() { return QStringLiteral("درصد شراكت"); }
inline QString addPartnerButton() { return QStringLiteral("اضافه كردن شخص انتخاب شده به ليست شركا"); }
inline QString chooseButton() { return QStringLiteral("انتخاب"); }
inline QString pickCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString visibleColumns() { return QStringLiteral("قابل رویت بودن ستون ها"); }
inline QString noPersonChosen() { return QStringLiteral("هیچ شخصی انتخاب نشده است"); }
inline QString createPersonQuestion() { return QStringLiteral("این شخص قبلا تعریف نشده، آیا ایجاد شود؟"); }
inline QString sharesAbove100() { return QStringLiteral("مجموع در صد شراكت بیشتر از 100 می شود"); }
inline QString zeroShareQuestion() { return QStringLiteral("درصد شراكت مساوی با صفر می باشد\r\nآیا ادامه می دهید؟"); }


// Tax locations
inline QString taxImportNotice() { return QStringLiteral("لیست استان ها و شهرهای کشور به نرم افزار شما اضافه خواهند شد.\r\nاین عمل کمی طولانی خواهد بود، لطفا صبور باشید. ......"); }
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }

}  // namespace persontext
