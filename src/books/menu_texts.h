#pragma once
// The captions of the main window's menus that subsystems put their actions
// in. The main window makes them in their designed order; the installers find
// them by these captions.

#include <QString>

namespace menutext {

inline QString personsMenu() { return QStringLiteral("اشخاص"); }
inline QString warehouseMenu() { return QStringLiteral("انبار"); }

}  // namespace menutext
