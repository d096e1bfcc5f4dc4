#pragma once
// The person statement's deletes of the rows the banking entries wrote:
// vouchers ("b"), cheques received or paid on the account ("c"), transfers
// received into a bank ("h"), received cheques handed over to the person
// ("j"), transfers paid from the cash box ("v") and from a bank ("l"). Each
// refuses what was archived with the statement's own message and reverses
// the rest through the routine the entry's own window or the register uses.

// Registers the deletes with the statement's delete command.
void registerBankingStatementDeletes();
