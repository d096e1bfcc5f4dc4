#include "expenses/ui/expense_entry_opening.h"

void openStoredExpense(Database&, qint64, ExpenseOpener, QWidget*) {}
