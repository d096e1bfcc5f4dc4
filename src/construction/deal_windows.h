#pragma once
// The deal windows of a project as other windows open them (the project's
// lists, the person statement): through these keys, which the construction
// edition provides. Each opens modally and gives whether it saved.

#include "foundation/window_registry.h"

// A materials deal of the project: a new one when `key` is 0, else the
// stored deal `key` (umasaleh.fakcode) for view or change.
inline const WindowKey<bool(qint64 projectId, qint64 key)> kMaterialsDealWindow{"construction.materialsDeal"};
// A project expense or receipt: a new one when `key` is 0, else the stored
// one `key` (uhazineh.scode, negative) for view or change.
inline const WindowKey<bool(qint64 projectId, qint64 key)> kProjectExpenseWindow{"construction.projectExpense"};
// A new materials transfer from the project (transfers are not changed).
inline const WindowKey<bool(qint64 projectId)> kMaterialsTransferWindow{"construction.materialsTransfer"};
