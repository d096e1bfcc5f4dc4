#!/usr/bin/env bash
# The test of the year's hold check: on a small tree of sources it passes,
# and it fails, naming the file and the line, for a plain transaction in a
# writer of the books (declared, braced, or made on the heap), while the
# kernel, the year switch and the settings file keep theirs.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check=("$here/check_year_hold.sh")
source "$here/planted_tree.sh"

# Writers of the books hold the year; the listed places keep a plain one.
put foundation/db/database.cpp 'Transaction::Transaction(Database& db) : db_(db) {}' 'void f(Database& db) { Transaction tx(db); }'
put books/fiscal_year.h 'class BooksTransaction : public Transaction {'
put fiscal/new_year.cpp '  Transaction tx(db);'
put persons/statement_filter.cpp '  Transaction tx(prefDb);'
put banking/fund_transfers.cpp '  BooksTransaction tx(db, t.dateTime);' '  // Transaction tx(db) is not enough here.'
put goods/kitchen.cpp '    BooksTransaction tx(db);'
expect 0 ""

# A writer of the books forgets the hold.
put goods/goods_transfer.cpp '#include "goods/goods_transfer.h"' '' '    Transaction t(db);'
expect 1 "goods/goods_transfer.cpp:3: a transaction that takes no year's hold"
rm "$tree/src/goods/goods_transfer.cpp"
expect 0 ""

# Braced, or made on the heap.
put photo/consumables.cpp '  Transaction t{ctx.db};'
expect 1 "photo/consumables.cpp:1: a transaction that takes no year's hold"
rm "$tree/src/photo/consumables.cpp"
put invoicing/invoice_save.cpp '  auto tx = std::make_unique<Transaction>(db);'
expect 1 "invoicing/invoice_save.cpp:1: a transaction that takes no year's hold"
rm "$tree/src/invoicing/invoice_save.cpp"

# A window is no exception.
put banking/ui/transfer_dialog.cpp 'void TransferDialog::save() {' '  Transaction tx(db_);'
expect 1 "banking/ui/transfer_dialog.cpp:2: a transaction that takes no year's hold"

finish "year's hold check: every case as expected"
