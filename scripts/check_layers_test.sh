#!/usr/bin/env bash
# The test of the layering check: on a small tree of sources it passes, and it
# fails, naming the file and the line, for each way of writing a wrong include
# the compiler accepts: an include from foundation into books, a logic file
# that includes a ui/ header, an include between two folders on one step of
# the order, the same written in angle brackets, with "..", beside the file,
# with a comment or a line break inside the directive; and it fails on an
# include it cannot read and on a folder or a source outside the order.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check=("$here/check_layers.sh")
source "$here/planted_tree.sh"

# Includes to the left, windows on their own logic and lower windows, headers
# from outside the tree, a relative include of the own folder: clean.
put foundation/db/database.h '#pragma once' '#include <QSqlDatabase>' '#include <zip.h>'
put foundation/ui/amount_edit.h '#pragma once' '#include "foundation/db/database.h"' '#include "../db/database.h"'
put books/postings.h '#pragma once' '#include <QString>' '#include <foundation/db/database.h>'
put goods/goods_item.h '#pragma once' '#include "books/postings.h"' '#include "../books/postings.h"'
put goods/ui/goods_item_dialog.h '#pragma once' '#include "../goods_item.h"'
put goods/ui/goods_item_dialog.cpp '#include "goods_item_dialog.h"' '#include "goods/goods_item.h"' \
  '#include "foundation/ui/amount_edit.h"' '#include "../../foundation/ui/amount_edit.h"'
put app/main.cpp '#include "goods/ui/goods_item_dialog.h"' '#include <goods/ui/goods_item_dialog.h>'
put shell/startup.h '#pragma once'
expect 0 ""

# Each case plants one file, sees the check fail on it, and takes it away again.
case_fails() {  # case_fails FILE TEXT LINES...: FILE alone makes the check fail with TEXT
  local file=$1 text=$2
  shift 2
  put "$file" "$@"
  expect 1 "$text"
  rm "$tree/src/$file"
  expect 0 ""
}

# The kernel includes the accounting core.
case_fails foundation/db/sql_builders.cpp \
  "foundation/db/sql_builders.cpp:3: includes \"books/postings.h\" (books/postings.h): books is not left of foundation" \
  '#include "foundation/db/database.h"' '' '#include "books/postings.h"'

# Logic includes a window.
case_fails goods/goods_list.cpp \
  "goods/goods_list.cpp:2: includes \"goods/ui/goods_item_dialog.h\" (goods/ui/goods_item_dialog.h): a logic file includes no ui/ header" \
  '#include "goods/goods_item.h"' '#include "goods/ui/goods_item_dialog.h"'

# Folders on one step do not include each other.
put construction/deals.h '#pragma once'
case_fails photo/receipts.cpp \
  "photo/receipts.cpp:1: includes \"construction/deals.h\" (construction/deals.h): construction is not left of photo" \
  '#include "construction/deals.h"'

# Upward in angle brackets, found in the tree as the compiler finds it.
case_fails invoicing/invoice_save.cpp \
  "invoicing/invoice_save.cpp:2: includes \"shell/startup.h\" (shell/startup.h): shell is not left of invoicing" \
  '#include <QString>' '#include <shell/startup.h>'

# Upward through "..", resolved against the file's folder.
case_fails invoicing/invoice_list.cpp \
  "invoicing/invoice_list.cpp:1: includes \"../shell/startup.h\" (shell/startup.h): shell is not left of invoicing" \
  '#include "../shell/startup.h"'
case_fails invoicing/ui/invoice_window.cpp \
  "invoicing/ui/invoice_window.cpp:1: includes \"../../shell/startup.h\" (shell/startup.h): shell is not left of invoicing" \
  '#include "../../shell/startup.h"'
case_fails invoicing/ui/invoice_print_dialog.cpp \
  "invoicing/ui/invoice_print_dialog.cpp:1: includes \"../../../src/shell/startup.h\" (shell/startup.h): shell is not left of invoicing" \
  '#include "../../../src/shell/startup.h"'
case_fails invoicing/invoice_print.cpp \
  "invoicing/invoice_print.cpp:1: includes \"./../shell//startup.h\" (shell/startup.h): shell is not left of invoicing" \
  '#include "./../shell//startup.h"'

# A window of the own folder written beside the logic file, and through "..".
case_fails goods/goods_import.cpp \
  "goods/goods_import.cpp:1: includes \"ui/goods_item_dialog.h\" (goods/ui/goods_item_dialog.h): a logic file includes no ui/ header" \
  '#include "ui/goods_item_dialog.h"'
case_fails goods/stock/stock_moves.cpp \
  "goods/stock/stock_moves.cpp:1: includes \"../ui/goods_item_dialog.h\" (goods/ui/goods_item_dialog.h): a logic file includes no ui/ header" \
  '#include "../ui/goods_item_dialog.h"'

# Spellings of the directive: spaces, a comment, "%:", a line continued.
case_fails books/keys.cpp \
  "books/keys.cpp:1: includes \"goods/goods_item.h\" (goods/goods_item.h): goods is not left of books" \
  '  #  include   "goods/goods_item.h"'
case_fails books/ledger.cpp \
  "books/ledger.cpp:1: includes \"goods/goods_item.h\" (goods/goods_item.h): goods is not left of books" \
  '/* the stock */ # /* here */ include/**/<goods/goods_item.h>'
case_fails books/stock.cpp \
  "books/stock.cpp:1: includes \"goods/goods_item.h\" (goods/goods_item.h): goods is not left of books" \
  '%:include "goods/goods_item.h"'
case_fails books/cash_box.cpp \
  "books/cash_box.cpp:2: includes \"goods/goods_item.h\" (goods/goods_item.h): goods is not left of books" \
  '#pragma once' '#include \' '  "goods/goods_item.h"'
case_fails books/opening.cpp \
  "books/opening.cpp:1: includes \"goods/goods_item.h\" (goods/goods_item.h): goods is not left of books" \
  '#include_next <goods/goods_item.h>'

# An include the check cannot read.
case_fails books/vat.cpp "books/vat.cpp:2: an include the layering check cannot read: VAT_HEADER" \
  '#define VAT_HEADER "goods/goods_item.h"' '#include VAT_HEADER'

# A folder not in the order is refused whole, even when its includes would pass.
put restaurant/kitchen.h '#pragma once' '#include "foundation/db/database.h"'
expect 1 "/src/restaurant: the folder is not in the layer order"
put books/menu.cpp '#include "restaurant/kitchen.h"'
expect 1 "books/menu.cpp:1: includes \"restaurant/kitchen.h\" (restaurant/kitchen.h): it stands in no folder of the layer order"
rm -r "$tree/src/restaurant" "$tree/src/books/menu.cpp"
expect 0 ""
mkdir "$tree/src/restaurant"
expect 1 "/src/restaurant: the folder is not in the layer order"
rmdir "$tree/src/restaurant"

# A source beside the folders.
case_fails config.h "config.h:1: a source beside the folders stands in no layer" '#pragma once'

finish "layering check: every case as expected"
