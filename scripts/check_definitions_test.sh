#!/usr/bin/env bash
# The test of the one-definition check: on a small tree of sources it passes,
# and it fails, naming both places, for two structs of one name in two
# folders, for a class and an enum of one name, for a definition written with
# attributes, an alignment, a qualified name, as a union or inside extern "C",
# and it lets the types of an anonymous namespace and nested types repeat.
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

# The spellings of a definition the compiler accepts: each planted alone is
# seen as the second PersonEntry.
definition_cases=(
  'struct alignas(8) PersonEntry {'
  'struct alignas(alignof(double)) PersonEntry final {'
  'class [[nodiscard]] alignas(16) PersonEntry : public Base {'
  'struct [[deprecated("old")]] [[maybe_unused]] PersonEntry {'
  'struct __attribute__((packed, aligned(4))) PersonEntry {'
  'struct alignas(8)PersonEntry{'
  'struct persons::PersonEntry {'
  'union PersonEntry {'
  'enum struct [[nodiscard]] PersonEntry : unsigned char {'
)
for head in "${definition_cases[@]}"; do
  put banking/entries.h '#pragma once' '' "$head" '  int code;' '};'
  expect 1 "PersonEntry is defined 2 times: banking/entries.h:3, persons/person_entry.h:4"
done
put banking/entries.h '#pragma once' 'extern "C" {' 'struct PersonEntry {' '  int code;' '};' '}'
expect 1 "PersonEntry is defined 2 times: banking/entries.h:3, persons/person_entry.h:4"
put banking/entries.h '#pragma once' 'namespace {' 'extern "C" {' 'struct alignas(8) PersonEntry {};' '}' '}'
expect 0 ""
rm "$tree/src/banking/entries.h"

finish "check_definitions_test: all cases passed"
