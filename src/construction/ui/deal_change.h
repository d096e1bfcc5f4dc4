#pragma once
// The window of each kind of construction deal, opened on a stored deal for
// a change: the hub, the lists and the person statement open deals through
// it.

#include <QChar>
#include <QString>

class Database;
class QWidget;

// Opens the deal of letter `letter` ("i" land, "q" expense, "p" materials,
// "r" unit invoice) and key `key` of the project in its window for a change; true when the
// change was saved. A deal that is gone, or of a kind without its window,
// opens nothing.
bool openDealForChange(Database& db, QChar letter, qint64 key, qint64 projectId, const QString& projectName,
                       QWidget* parent);
