#pragma once
// The expense list's archive command: the chosen rows move from `hazineh` to
// its archive `bhazineh`, and the archive marker row (code 0) stands in the
// live table while archived rows exist. It needs the database alone.

#include <QList>
#include <functional>

#include "books/postings.h"
#include "expenses/expense_list.h"

// After `confirmExclusiveAccess` (refused on a network client, `isClient`):
// a selection without the marker row, one question, then one transaction
// that copies each row (read again by its code) into the archive and deletes
// it, and writes the marker row when there is none. `step` runs after each
// row with the count done; false stops the command and nothing is archived.
// The success message follows the commit; a failure rolls back and shows the
// system's message by its kind. Gives whether rows were archived.
bool archiveExpenseRows(const PostingContext& ctx, const QList<ExpenseRecord>& rows, bool isClient,
                        const std::function<bool(int)>& step = {});
