#pragma once
// Puts the persons' windows at the others' disposal: a person's statement
// (the persons list and the invoice window open it through the window
// registry), and the person account entry behind the statement's cash,
// non-cash and miscellaneous rows.

#include "persons/statement.h"

class ActionHost;
class Tfrmashkhas;

// Provides the persons' windows to the registry. The program calls it once,
// after the main window is made.
void installPersons(ActionHost& host);

// Closes an open statement and opens the book's person's statement as a child
// of the main window, filled through its filter (shown when the stored
// choices ask for it).
Tfrmashkhas* openPersonStatement(ActionHost& host, const StatementBook& book);
