#pragma once
// The captions of the main window's menus that subsystems put their actions
// in. The main window makes them in their designed order; the installers find
// them by these captions.

#include <QString>

namespace menutext {

inline QString fileMenu() { return QStringLiteral("فايل"); }
inline QString accountingMenu() { return QStringLiteral("عملیات حسابداری"); }
inline QString invoiceSubmenu() { return QStringLiteral("فاکتور"); }
inline QString bankSubmenu() { return QStringLiteral("بانک و چک"); }
inline QString personsMenu() { return QStringLiteral("اشخاص"); }
inline QString warehouseMenu() { return QStringLiteral("انبار"); }
inline QString otherOptionsMenu() { return QStringLiteral("ساير گزينه ها"); }
// Submenus of "ساير گزينه ها".
inline QString consumerPriceSubmenu() { return QStringLiteral("قيمت مصرف کننده کالا"); }
inline QString professionalSubmenu() { return QStringLiteral("امکانات حرفه اي"); }
inline QString marketerSubmenu() { return QStringLiteral("بازارياب"); }
// The photo-studio edition's menu.
inline QString studioMenu() { return QStringLiteral("استوديو عكاسي"); }
// The restaurant mode's menu.
inline QString restaurantMenu() { return QStringLiteral("رستوران"); }

}  // namespace menutext
