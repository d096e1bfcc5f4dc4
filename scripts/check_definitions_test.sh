#!/usr/bin/env bash
# The test of the one-definition check: on a small tree of sources it passes,
# and it fails, naming both places, for two structs of one name in two
# folders, for a class and an enum of one name in one namespace (however the
# namespace is written), for a definition written with attributes, an
# alignment, a qualified name, as a union or inside extern "C", and for two
# definitions of one inline function, constexpr function, function template
# or inline variable; it lets the types of an anonymous namespace, nested
# types, types of one name in two namespaces, overloads and the file's own
# (static) functions repeat; and it checks the tests' support with the
# sources, so the program cannot define a name left to the tests.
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

# A class and an enum of one name in one namespace, however the namespace is
# opened; one name in two namespaces is two names.
put books/kinds.h '#pragma once' 'namespace goods {' 'enum class GoodsRow : int { A };' '}'
expect 1 "goods::GoodsRow is defined 2 times: books/kinds.h:3, goods/goods_list.h:4"
put books/kinds.h '#pragma once' 'namespace goods { struct GoodsRow; }' 'struct goods::GoodsRow {' '  int code;' '};'
expect 1 "goods::GoodsRow is defined 2 times: books/kinds.h:3, goods/goods_list.h:4"
put books/kinds.h '#pragma once' 'namespace books {' 'enum class GoodsRow : int { A };' '}' 'namespace goods {' \
  'namespace {' 'struct GoodsRow {};' '}' '}'
expect 0 ""
put books/kinds.h '#pragma once' 'namespace goods::rows {' 'enum class Kind { A };' '}' 'namespace goods {' \
  'inline namespace v1 {' 'namespace rows {' 'struct Kind {};' '}' '}' '}'
expect 1 "goods::rows::Kind is defined 2 times: books/kinds.h:3, books/kinds.h:8"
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

# Inline functions and variables: a header of texts and a second one that
# opens its namespace and defines one of its names again, with another body
# or the same one, is refused; so is an inline variable, a constexpr
# function, a function template or an inline member defined twice.
put foundation/texts.h '#pragma once' 'namespace dbtext {' \
  'inline QString processError() { return QStringLiteral("a"); }' \
  'inline QString rowLead(const QString& row, int count = 1) {' '  return row + QString::number(count);' '}' \
  'inline const QString kSeparator = QStringLiteral(" - ");' 'inline constexpr int kWidth{60};' \
  'constexpr int twice(int n) { return 2 * n; }' 'template <typename T> T larger(T a, T b) { return a < b ? b : a; }' \
  'struct Rows { int size() const; int size(); };' 'inline int Rows::size() const { return 1; }' \
  'inline int Rows::size() { return 2; }' '}'
expect 0 ""
inline_cases=(
  'dbtext::processError() is defined 2 times|inline QString processError() { return QStringLiteral("b"); }'
  'dbtext::processError() is defined 2 times|inline QString processError() { return QStringLiteral("a"); }'
  'dbtext::processError() is defined 2 times|[[nodiscard]] inline QString'$'\n''processError()'$'\n''{ return {}; }'
  'dbtext::rowLead(const QString&, int) is defined 2 times|inline QString rowLead(const QString& text, int n) { return text; }'
  'dbtext::kSeparator is defined 2 times|inline const QString kSeparator = QStringLiteral(", ");'
  'dbtext::kWidth is defined 2 times|inline constexpr int kWidth = 80;'
  'dbtext::twice(int) is defined 2 times|constexpr int twice(int count) { return count + count; }'
  'dbtext::larger(T, T) is defined 2 times|template <class T> inline T larger(T x, T y) { return x > y ? x : y; }'
  'dbtext::Rows::size() const is defined 2 times|inline int Rows::size() const { return 3; }'
)
for case in "${inline_cases[@]}"; do
  put expenses/texts.h '#pragma once' 'namespace dbtext {' "${case#*|}" '}'
  expect 1 "${case%%|*}: expenses/texts.h:3, foundation/texts.h:"
done
put expenses/texts.h '#pragma once' 'inline QString dbtext::processError() { return {}; }'
expect 1 "dbtext::processError() is defined 2 times: expenses/texts.h:2, foundation/texts.h:3"
# Overloads, another namespace, declarations, the file's own functions and
# variables, and names inside a function or a class: clean.
put expenses/texts.h '#pragma once' 'namespace dbtext {' \
  'inline QString processError(const QString& lead) { return lead; }' \
  'inline QString rowLead(const QString& row) { return row; }' 'inline QString rowLead(int row, int count) { return {}; }' \
  'constexpr int twice(double n) { return 2; }' 'inline QString kSeparatorText();' 'inline int kWidthOf(int);' \
  'static inline QString processError() { return {}; }' 'static const QString kSeparator = QStringLiteral(",");' \
  'constexpr int kWidth = 80;' 'namespace {' 'inline QString processError() { return {}; }' '}' \
  'struct Lines { inline static const QString kSeparator = {}; QString processError() { return {}; } };' \
  'inline void each() { auto kWidth = [] { return 1; }; }' '}' \
  'namespace daybooktext {' 'inline QString processError() { return {}; }' 'inline constexpr int kWidth = 80;' '}'
expect 0 ""
rm "$tree/src/expenses/texts.h" "$tree/src/foundation/texts.h"

# The tests' support is checked with the sources: a name the program's headers
# leave to it (a friend of a moment or of a transaction's key) defined in the
# program as well is refused.
mkdir -p "$tree/tests/support"
printf '%s\n' '#pragma once' 'class TestMoments {' ' public:' '  static int make();' '};' >"$tree/tests/support/test_transactions.h"
put books/moments.h '#pragma once' 'class TestMoments {};'
check=(python3 "$here/check_definitions.py" "$tree/tests/support")
expect 1 "TestMoments is defined 2 times: tests/support/test_transactions.h:2, src/books/moments.h:2"
rm "$tree/src/books/moments.h"
expect 0 ""

finish "check_definitions_test: all cases passed"
