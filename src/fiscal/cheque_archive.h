#pragma once
// The cheque and transfer register's archive command: finished cheques
// (passed, cashed, spent, voided) and transfers move from `checkk` into its
// archive `bcheckk`, and the archive placeholder row (code -1) stands in the
// live table from then on. It needs the database alone.

#include <QList>
#include <functional>

#include "banking/cheque_actions.h"
#include "books/postings.h"

// Whether a row of this stored status may be archived.
bool isArchivableChequeStatus(const QString& status);

// After `confirmExclusiveAccess` (refused on a network client, `isClient`):
// every row is checked before anything is written (the placeholder row and a
// cheque not finished refuse the whole selection, naming the row), one
// question, then one transaction in which each row, read again by its code,
// moves into the archive, and the placeholder row is written when `checkk`
// has none. `step` runs after each row with the count done; false ends the
// loop and the rows moved so far stay moved. The success message follows the
// commit; a failure rolls everything back and shows the system's message
// under `windowCaption`. Gives whether rows were archived.
bool archiveChequeRows(const PostingContext& ctx, const QList<ChequeActionRow>& rows, bool isClient,
                       const QString& windowCaption, const std::function<bool(int)>& step = {});
