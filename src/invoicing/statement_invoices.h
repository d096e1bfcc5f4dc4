#pragma once
// The person statement's delete of an invoice row ("k"): the invoice removed
// with every posting its save made, through the invoice's own removal, with
// the statement's refusals (each ending with the row's description).

// Registers the delete with the statement's delete command.
void registerInvoiceStatementDeletes();
