#pragma once
// The person statement's deletes of the rows the banking entries wrote:
// vouchers ("b") and transfers paid from a bank ("l"). Each refuses what was
// archived with the statement's own message and reverses the rest through
// the routine the entry's own window uses.

// Registers the deletes with the statement's delete command.
void registerBankingStatementDeletes();
