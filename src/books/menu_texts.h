#pragma once
// The captions of the main window's menus that subsystems put their actions
// in. The main window makes them in their designed order; the installers find
// them by these captions.

#include <QString>

namespace menutext {

inline QString accountingMenu() { return QStringLiteral("عملیات حسابداری"); }
inline QString invoiceSubmenu() { return QStringLiteral("فاکتور"); }
inline QString personsMenu() { return QStringLiteral("اشخاص"); }
inline QString warehouseMenu() { return QStringLiteral("انبار"); }

}  // namespace menutext
