#pragma once
// The person statement's delete of an expense or income row ("t" entered
// from a statement, a discount given or taken; "z" entered from the main
// window): the document removed with every posting its save made, through
// the expense's own removal, on the statement's book.

// Registers the deletes with the statement's delete command.
void registerExpenseStatementDeletes();
