#pragma once
// The person statement's archive command: the chosen ledger rows of one person
// move from the live ledger (`ashkhas`, `ashkhas2`) to its archive twin, and
// the person's summary row (kind "y") in the live ledger grows by their total,
// so that the running balance stays as it was. It needs the database alone.

#include <QList>
#include <QString>
#include <functional>

#include "books/postings.h"
#include "persons/statement.h"

// After `confirmExclusiveAccess` (refused on a network client, `isClient`):
// a selection without the summary row, one question, then one transaction
// in which each row, read again by its key, is copied with its stored values
// into the archive and deleted, and the summary row is made or grows by the
// total. Rows of construction deals stay, with their message (under
// `windowCaption`) before the work starts. `step` runs after each row with
// the count done; false ends the loop and the rows done so far are archived.
// A failure rolls the whole run back and shows the system's message. Gives
// whether rows were archived.
bool archiveStatementRows(const PostingContext& ctx, const StatementBook& book, const QList<StatementRow>& rows,
                          bool isClient, const QString& windowCaption, const std::function<bool(int)>& step = {});
