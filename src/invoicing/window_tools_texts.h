/*
 * Hands out the fixed Persian captions, button labels and messages as inline functions that build
 * a QString from a literal, so including the header is enough and no global string has to be
 * constructed at start-up. The functions share no state and need no order of calls. Spelling is
 * mixed: some texts use the Arabic yeh, others the Persian one, so compare with the function's
 * result, not with a retyped word.
 */
#pragma once
// Texts of the invoice window's printing, layouts, extra footer and customer
// display, as the program shows them.

#include <QString>
#include <QStringList>

namespace wtext {

// ---- extra footer dialog
inline QString footerCaption() { return QStringLiteral("توضيحات اضافي ته برگ"); }
inline QString footerPrompt() { return QStringLiteral("لطفا توضيحات اضافي ته برگ فاکتور را وارد نماييد"); }
inline QString footerAlwaysAsk() { return QStringLiteral("اين پنجره هربار نمايش داده شود"); }
// In Qt the ampersand makes the letter after it the button's keyboard mnemonic; it is not shown.
inline QString okButton() { return QStringLiteral("تايي&د"); }
inline QString cancelButton() { return QStringLiteral("ان&صراف"); }

// ---- menu of the row list
inline QString saveInvoiceLayout() { return QStringLiteral("ذخيره اندازه ستون ها براي فاکتور"); }
inline QString saveDeliveryNoteLayout() { return QStringLiteral("ذخيره اندازه ستون ها براي حواله انبار"); }
inline QString defaultLayout() { return QStringLiteral("اندازه پيش فرض ستون ها"); }
inline QString totalItems() { return QStringLiteral("مجموع اقلام"); }
// Ends in a blank, so a total can be appended directly.
inline QString totalItemsLead() { return QStringLiteral("مجموع اقلام: "); }
inline QString extraFooterItem() { return QStringLiteral("توضيحات اضافي ته برگ"); }
inline QString layoutSaved() { return QStringLiteral("اندازه جدول ذخیره شد"); }

// ---- reprint
inline QString reprintButton() { return QStringLiteral("چ&اپ مجدد"); }

// ---- customer display
inline QString displayCaption() { return QStringLiteral("مانیتور مشتری"); }
inline QString displayTotalLabel() { return QStringLiteral("مجموع:"); }
inline QString displayNumberLead() { return QStringLiteral("فاکتور شماره "); }
inline QString showDisplayItem() { return QStringLiteral("نمايش صفحه مشتري"); }
inline QString enableDisplayFirst() {
  return QStringLiteral("ابتدا از طریق منوی «تنظیمات» سپس «سایر تنظیمات» این قابلیت را فعال نمایید.");
}
inline QStringList displayColumnCaptions() {
  // Place ties a caption to its column: fourteen entries, from "a" at index 0 to "gooroh" at 13.
  return {QStringLiteral("a"),        QStringLiteral("قيمت كل"), QStringLiteral("تخفيف"), QStringLiteral("قيمت"),
          QStringLiteral("انبار"),    QStringLiteral("جز"),      QStringLiteral("واحد"),  QStringLiteral("تعداد"),
          QStringLiteral("توضيحات"), QStringLiteral("اسم كالا"), QStringLiteral("كد"),   QStringLiteral("رديف"),
          QStringLiteral("ghymat2"),  QStringLiteral("gooroh")};
}

}  // namespace wtext
