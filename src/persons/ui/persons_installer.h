#pragma once
// The persons' actions and windows: the persons list of either book, the
// persons' bank account numbers, and the windows others open through the
// window registry: a person's statement (the persons list and the invoice
// window open it), the entries behind the statement's rows, and the
// new-person window of the person picker and the invoice window.

#include "persons/person_entry.h"
#include "persons/statement.h"

class ActionHost;
class StatementWindow;
class PersonsListWindow;

// Binds the persons' actions and provides their windows to the registry. The
// program calls it once, after the main window is made.
void installPersons(ActionHost& host);

// Closes an open statement and opens the book's person's statement as a child
// of the main window, filled through its filter (shown when the stored
// choices ask for it).
StatementWindow* openPersonStatement(ActionHost& host, const StatementBook& book);

// Frees an open persons list, opens the book's list and fills it through its
// filter (shown first when its stored choices ask for it).
PersonsListWindow* openPersonsList(ActionHost& host, const PersonBook& book);
