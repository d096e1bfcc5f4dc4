#pragma once
// The captions of the editions' own menus, toolbar buttons and popup items
// (the photo studio's menu bar and toolbar, the popups of the toolbars).

#include <QString>

namespace editiontext {

// The photo studio's menu bar: its own menus and the caption of its
// consumables register item.
inline QString receiptsMenu() { return QStringLiteral("صدور قبض"); }
inline QString receiptReportsMenu() { return QStringLiteral("گزارش قبض ها"); }
inline QString consumablesMenu() { return QStringLiteral("اقلام مصرفي"); }
inline QString partiesMenu() { return QStringLiteral("طرف حسابها"); }
inline QString servicesMenu() { return QStringLiteral("خدمات و انبار"); }
inline QString consumablesReportItem() { return QStringLiteral("گزارش اقلام مصرفي"); }

// The general toolbar's expense and income button.
inline QString expenseIncomeButton() { return QStringLiteral("هزينه/درآمد"); }

// The photo studio's toolbar.
inline QString personnelReceiptButton() { return QStringLiteral("قبض پرسنلي"); }
inline QString receiptsListButton() { return QStringLiteral("گزارش قبض ها"); }
inline QString servicesButton() { return QStringLiteral("ا&نبار/خدمات"); }
inline QString upcomingWorksButton() { return QStringLiteral("کارهاي آتي"); }
inline QString consumablesButton() { return QStringLiteral("اقلام مصرفي"); }
inline QString newExpenseButton() { return QStringLiteral("صدور هزينه"); }
inline QString partiesButton() { return QStringLiteral("طرف حسابها"); }
inline QString cashButton() { return QStringLiteral("صندوق"); }
inline QString bankButton() { return QStringLiteral("&بانك"); }
inline QString photoReceiptButton() { return QStringLiteral("قبض عکاسي"); }
inline QString photoProfitButton() { return QStringLiteral("فروش روزانه و سود"); }

// The items of the photo receipt popup.
inline QString saleReceiptItem() { return QStringLiteral("قبض فروش خدمات و کالا"); }
inline QString purchaseReceiptItem() { return QStringLiteral("قبض خريد خدمات و کالا"); }
inline QString saleReturnReceiptItem() { return QStringLiteral("قبض برگشت فروش"); }
inline QString purchaseReturnReceiptItem() { return QStringLiteral("قبض برگشت خريد"); }

// The items of the photo profit popup.
inline QString dailySaleItem() { return QStringLiteral("فروش روزانه و سود آني"); }
inline QString netProfitItem() { return QStringLiteral("سود خالص ماهانه"); }
inline QString grossProfitItem() { return QStringLiteral("سود ناخالص ماهانه"); }

}  // namespace editiontext
