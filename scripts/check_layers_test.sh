#!/usr/bin/env bash
# The test of the layering check: on a small tree of sources it passes, and it
# fails, naming the file and the line, for an include from foundation into
# books, for a logic file that includes a ui/ header, and for an include
# between two folders on one step of the order.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check=("$here/check_layers.sh")
source "$here/planted_tree.sh"

# Includes to the left, windows on their own logic and lower windows: clean.
put foundation/db/database.h '#pragma once'
put foundation/ui/amount_edit.h '#pragma once' '#include "foundation/db/database.h"'
put books/postings.h '#pragma once' '#include <QString>' '#include "foundation/db/database.h"'
put goods/goods_item.h '#pragma once' '#include "books/postings.h"'
put goods/ui/goods_item_dialog.cpp '#include "goods/goods_item.h"' '#include "foundation/ui/amount_edit.h"'
put app/main.cpp '#include "goods/ui/goods_item_dialog.h"'
expect 0 ""

# The kernel includes the accounting core.
put foundation/db/sql_builders.cpp '#include "foundation/db/database.h"' '' '#include "books/postings.h"'
expect 1 "foundation/db/sql_builders.cpp:3: includes \"books/postings.h\": books is not left of foundation"
rm "$tree/src/foundation/db/sql_builders.cpp"
expect 0 ""

# Logic includes a window.
put goods/goods_list.cpp '#include "goods/goods_item.h"' '#include "goods/ui/goods_item_dialog.h"'
expect 1 "goods/goods_list.cpp:2: includes \"goods/ui/goods_item_dialog.h\": a logic file includes no ui/ header"
rm "$tree/src/goods/goods_list.cpp"

# Folders on one step do not include each other.
put construction/deals.h '#pragma once'
put photo/receipts.cpp '#include "construction/deals.h"'
expect 1 "photo/receipts.cpp:1: includes \"construction/deals.h\": construction is not left of photo"

finish "layering check: every case as expected"
