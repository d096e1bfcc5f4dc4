#pragma once
// The start-up prompt that makes the user run the structure update after the
// program itself was updated.

#include <QString>

// True while the program's ini file records a version older than this
// program's (or none): the prompt is due.
bool databaseUpdatePromptDue();

// The explanation shown in the prompt.
QString databaseUpdateExplanation();
