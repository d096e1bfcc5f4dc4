#!/usr/bin/env bash
# The test of the one-definition check: on a small tree of sources it passes,
# and it fails, naming both places, for two structs of one name in two
# folders, for a class and an enum of one name, and it lets the types of an
# anonymous namespace and nested types repeat.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check=(python3 "$here/check_definitions.py")
source "$here/planted_tree.sh"

# Forward declarations, types of an anonymous namespace, nested types and a
# name in a comment or a text: clean.
put persons/person_entry.h '#pragma once' 'class Database;' '// struct Row {' \
  'struct PersonEntry {' '  struct Row { int a; };' '  enum class State { Empty };' '};'
put persons/person_entry.cpp '#include "persons/person_entry.h"' 'namespace {' 'struct Row {' '  int b;' '};' '}  // namespace' \
  'const char* text = "struct PersonEntry {";'
put goods/goods_list.cpp 'namespace {' '' 'struct Row { double c; };' '' '}  // namespace'
put goods/goods_list.h '#pragma once' 'class Database;' 'namespace goods {' 'struct GoodsRow final : public Base {' '};' '}'
expect 0 ""

# Two structs of one name in two folders.
put invoicing/person_entry.h '#pragma once' '' 'struct InvoicePerson {};' '' 'struct PersonEntry {' '  int code;' '};'
expect 1 "PersonEntry is defined 2 times: invoicing/person_entry.h:5, persons/person_entry.h:4"
rm "$tree/src/invoicing/person_entry.h"

# A class and an enum of one name, the enum inside a named namespace.
put books/kinds.h '#pragma once' 'namespace books {' 'enum class GoodsRow : int { A };' '}'
expect 1 "GoodsRow is defined 2 times"

rm "$tree/src/books/kinds.h"

# A digit separator is no character literal: the brace after it on its line
# still closes, and a type below is seen; a character literal still hides a
# brace.
for number in "10'000" "0xFF'FF" "1'000'000"; do
  put construction/shares.cpp "long limit() { return $number; }" "const char open = '{';" "char8_t mark = u8'}';" \
    'struct PersonEntry {' '  int code;' '};'
  expect 1 "PersonEntry is defined 2 times: construction/shares.cpp:4, persons/person_entry.h:4"
done
rm "$tree/src/construction/shares.cpp"

finish "check_definitions_test: all cases passed"
