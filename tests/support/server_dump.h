#pragma once
// Server backups crafted by the tests themselves, as one who edits a dump
// would: the live database's dump, its files changed, packed again. And the
// names a backup file holds, listed.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>

#include "foundation/db/database.h"

// A server backup crafted from the live database's: written as pg_dump's
// tar archive (which pg_restore reads as it reads its custom one), unpacked,
// its files changed by `edit` (name -> contents), and packed again in the
// same order under `path`.
void craftServerBackup(const ConnectionInfo& info, const QString& path,
                       const std::function<void(QMap<QString, QByteArray>& files)>& edit);

// The text of a dump's table of contents that starts with `start`, as it is
// stored there: after its length (a sign byte and four bytes, lowest first).
// Replaces it with what `change` makes of it (the last such text with
// `last`); false when there is none.
bool changeTocText(QByteArray& toc, const QByteArray& start, const std::function<QByteArray(const QByteArray&)>& change,
                   bool last = false);
// Every text of the table of contents that starts with `start`, changed;
// gives how many.
int changeEveryTocText(QByteArray& toc, const QByteArray& start,
                       const std::function<QByteArray(const QByteArray&)>& change);

// The names of what a backup file of the whole books holds, a line each: an
// SQLite file's definitions ("table mashkhas"), or a server dump's table of
// contents as pg_restore --list gives it.
QString backupFileContents(const QString& path, bool serverDump);
