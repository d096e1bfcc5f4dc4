/*
 * Supplies the Persian wording for moving goods between stock and the consumables register.
 * Several texts are fragments that the movement and register code joins with counts, names and
 * codes, so their spaces and line breaks are part of the result.
 */
#pragma once
// Texts of the consumables taken from and returned to stock, as the program shows them.

#include <QString>

namespace consumetext {

inline QString takeCaption() { return QStringLiteral("افزايش اقلام مصرفي"); }
inline QString returnCaption() { return QStringLiteral("برگشت اقلام مصرفي"); }
inline QString takeHint() { return QStringLiteral("تبديل موجودي انبار به اقلام مصرفي"); }
inline QString returnHint() { return QStringLiteral("برگشت اقلام مصرفي به انبار"); }
// Opens a journal text; consumableJournalText() puts the count straight after the dash and space.
// Journal rows keep the finished text, so a new wording shows only in later rows.
inline QString takeJournal() { return QStringLiteral("افزایش مواد مصرفی - "); }
inline QString returnJournal() { return QStringLiteral("كاهش مواد مصرفی - "); }
// The spaces at both ends separate the count before it from the article name after it.
inline QString mainUnitWords() { return QStringLiteral(" عدد(واحد اصلی) "); }
inline QString articleMissing() {
  return QStringLiteral("کالای مورد نظر در انبار موجود نمی باشد\r\nاین کالا حذف شده است");
}
// Ends with a line break so that the article's name and code stand on a line of their own.
inline QString negativeStockQuestion() {
  return QStringLiteral("موجودی کالای زیر منفی خواهد شد\r\nآیا ادامه می دهید؟\r\n");
}
// Follows the article name, hence the leading space; the number is added right behind it.
inline QString codeWord() { return QStringLiteral(" کد"); }
inline QString done() { return QStringLiteral("عملیات با موفقیت انجام شد"); }
inline QString lockedRetry() {
  return QStringLiteral("اطلاعات توسط كاربر دیگری در حال ویرایش می باشد\r\nمجددا سعی كنید");
}
inline QString failed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\nمجددا سعی كنید\r\n"); }

// The pick dialog.
inline QString pickTakeCaption() { return QStringLiteral("انتقال کالا از انبار به اقلام مصرفي"); }
inline QString pickReturnCaption() { return QStringLiteral("برگشت اقلام مصرفي به انبار"); }
inline QString dateLabel() { return QStringLiteral("تاريخ"); }
inline QString articleLabel() { return QStringLiteral("کالا"); }
inline QString quantityLabel() { return QStringLiteral("تعداد"); }
inline QString unitLabel() { return QStringLiteral("واحد"); }
inline QString priceLabel() { return QStringLiteral("مبلغ"); }
inline QString descriptionLabel() { return QStringLiteral("شرح"); }
// In a Qt button text the ampersand makes the next letter the Alt shortcut.
inline QString okButton() { return QStringLiteral("&تایید"); }
inline QString cancelButton() { return QStringLiteral("&انصراف"); }
inline QString noArticle() { return QStringLiteral("کالای مورد نظر را انتخاب نمایید"); }
inline QString noQuantity() { return QStringLiteral("تعداد را وارد نمایید"); }

}  // namespace consumetext
