#pragma once
// The start-up prompt that makes the user run the structure update after the
// program itself was updated.

#include <QString>

class Database;

// True while the main database records a data version older than this
// program's (or none): the prompt is due.
bool databaseUpdatePromptDue(Database& mainDb);

// The explanation shown in the prompt.
QString databaseUpdateExplanation();
