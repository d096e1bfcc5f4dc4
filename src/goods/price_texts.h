/*
 * Holds the wording of two windows as inline functions without state: the consumer prices window
 * and the price check, whose result is put together in price_check.cpp. Some texts are fragments
 * that fit only beside their neighbours, so their spaces and signs matter.
 */
#pragma once
// Texts of the consumer prices window and the customers' price-check window,
// as the program shows them.

#include <QString>

namespace pricetext {

// ---- consumer prices
inline QString consumerCaption() { return QStringLiteral("قيمت مصرف کننده"); }
inline QString pricePrompt() { return QStringLiteral("لطفا قیمت مصرف کننده را وارد کنید"); }
inline QString setPriceButton() { return QStringLiteral("تعيين/تغيير قيمت مصرف کننده"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
// Quotes the caption of refreshButton(); reword them together.
inline QString refreshNote() { return QStringLiteral("براي مشاهده تغييرات، دکمه «به روز» را بزنيد"); }
inline QString codeColumn() { return QStringLiteral("کد"); }
inline QString nameColumn() { return QStringLiteral("نام کالا"); }
inline QString groupColumn() { return QStringLiteral("گروه"); }
inline QString warehouseColumn() { return QStringLiteral("انبار"); }
inline QString priceColumn() { return QStringLiteral("قيمت مصرف کننده"); }
inline QString searchLabel() { return QStringLiteral("جستجو"); }
// The "&" makes the next letter the button's shortcut and isn't drawn.
inline QString closeButton() { return QStringLiteral("با&زگشت"); }

// ---- price check
inline QString priceCheckCaption() { return QStringLiteral("جستجوی کالا"); }
inline QString priceCheckTitle() { return QStringLiteral("مشاهده قیمت کالا"); }
inline QString priceCheckHint() { return QStringLiteral("جستجو براساس بارکد، کد کالا یا نام کالا"); }
inline QString priceCheckButton() { return QStringLiteral("جستجوی کالا"); }
inline QString priceCheckEmpty() { return QStringLiteral("در قسمت جستجو بارکد/کد کالا/نام کالا را وارد نمایید"); }
inline QString searching() { return QStringLiteral("در حال جستجو ..."); }
// Returned by priceCheckText() as its whole result when no row matches; a blank search gives an
// empty string instead.
inline QString nothingFound() { return QStringLiteral("موردی یافت نشد"); }
// Opens the star that countTail() closes, each with a space towards the number: 5 gives "*تعداد 5
// رکورد یافت شد*".
inline QString countHead() { return QStringLiteral("*تعداد "); }
inline QString countTail() { return QStringLiteral(" رکورد یافت شد*"); }
inline QString stockPrefix() { return QStringLiteral("موجودی: "); }
inline QString pricePrefix() { return QStringLiteral("قیمت: "); }
inline QString separatorLine() { return QStringLiteral("---------"); }
inline QString versionPrefix() { return QStringLiteral("ویرایش: "); }

}  // namespace pricetext
