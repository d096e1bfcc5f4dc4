#pragma once
// Opening a stored expense or income in the entry window.

#include <QtGlobal>

class Database;
class QWidget;

// Who opens a stored document: the list (a change), the archive window (a
// view).
enum class ExpenseOpener { List, Archive };

// Opens the document with this code modally over `owner`.
void openStoredExpense(Database& db, qint64 code, ExpenseOpener opener, QWidget* owner);
