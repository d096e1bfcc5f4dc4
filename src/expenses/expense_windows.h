#pragma once
// What the expense list opens that other subsystems own, reached through the
// window registry.

#include <QList>

#include "expenses/expense_list.h"
#include "foundation/window_registry.h"

// The list's archive command over the chosen rows (the fiscal years' own
// work: it needs the database alone); gives whether rows were archived.
inline const WindowKey<bool(const QList<ExpenseRecord>& rows)> kExpenseArchiveCommand{"expenses.archiveRows"};
