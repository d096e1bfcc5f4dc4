#!/usr/bin/env bash
# The compiler holds the rules of the books' writes: in a copy of the sources,
# a logic file of invoicing planted with one way round a rule each fails to
# compile, with the error that names the rule, and a file that writes the
# legal way compiles. The rules:
# - Nobody opens a plain Transaction (foundation/db/database.h): not by name,
#   through an alias or a macro, split over two lines, made by make_unique or
#   new; no class derives a kind of its own; an ExclusiveTransaction needs the
#   proof of the hold and its key, a YearAloneTransaction and a
#   SchemaTransaction their keys.
# - The doors of the work that holds the database alone are that work's
#   alone: no stored moment of an ExclusiveTransaction without its key (code
#   handed the transaction has none), no restore's writes (RestoreWrites)
#   made outside the restores.
# - A row of the books carries a PostingMoment (books/posting_moment.h) that
#   only a check of a BooksTransaction (books/fiscal_year.h) gives: not a
#   text, a braced text or an empty moment, for a day-book, ledger, expense,
#   invoice, cheque, voucher or opening-balance row; a note carries a
#   NoteMoment; a transaction opened without a check has no moment to give.
# - A write of the books goes through the writer a transaction hands out
#   (books/books_writer.h): no writer of its own, none copied out of its
#   transaction, no key of the database's door forged for a raw write, no
#   text or empty moment for a row's moment column.
#
# Each planted file is one translation unit, compiled with -fsyntax-only and
# the flags the build gives the invoicing library (from compile_commands.json),
# with the copy's src in place of the sources' folder. The headers they share
# are compiled once beforehand; the files compile side by side (JOBS at once,
# default 4).
#
#   scripts/compile_refusals_test.sh BUILD_DIR    (a build of the src next to this script)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=${1:?usage: compile_refusals_test.sh BUILD_DIR}
src=$(cd "$here/../src" && pwd)
[ -f "$build/compile_commands.json" ] || {
  echo "compile_refusals_test: no $build/compile_commands.json (configure the build first)" >&2
  exit 2
}
source "$here/planted_tree.sh"
cp -R "$src" "$tree/src"

# The compile command of a source of the invoicing library, one argument a
# line: the compiler and its flags, with the copy's src for the sources'
# folder, without a compiler launcher, the output, the input and -c.
if ! python3 - "$build/compile_commands.json" "$src" "$tree/src" >"$tree/command" <<'EOF'; then
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
src, copy = sys.argv[2], sys.argv[3]
for entry in entries:
    args = entry.get("arguments") or shlex.split(entry["command"])
    if not any("/daftar_invoicing.dir/" in arg for arg in args):
        continue
    out, skip, replaced = [], False, False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD", entry["file"]):
            pass
        elif arg == "-I" + src:
            out.append("-I" + copy)
            replaced = True
        else:
            out.append(arg)
    if not replaced:
        sys.exit("no -I%s in the invoicing library's command" % src)
    while out and out[0].endswith("ccache"):
        out = out[1:]
    print("\n".join(out))
    sys.exit(0)
sys.exit("no source of the invoicing library in " + sys.argv[1])
EOF
  echo "compile_refusals_test: cannot take the compile command from $build/compile_commands.json" >&2
  exit 2
fi

# The header every planted file begins with: what a save of the books
# includes.
put invoicing/planted_preamble.h \
  '#pragma once' \
  '#include <memory>' \
  '#include "banking/cheque_writers.h"' \
  '#include "books/fiscal_year.h"' \
  '#include "books/invoice_writers.h"' \
  '#include "books/opening_balances.h"' \
  '#include "books/postings.h"' \
  '#include "books/books_writer.h"' \
  '#include "books/schema/schema_transaction.h"' \
  '#include "fiscal/restore_writes.h"' \
  '#include "foundation/db/database.h"'
# A planted file: the header, then a function with what a save has at hand
# (the posting's context, the database, a date) and the planted lines.
cases=()
plant() {  # plant NAME TEXT LINES...: a logic file whose body is LINES fails with TEXT ("": compiles)
  local name=$1 text=$2
  shift 2
  put "invoicing/planted_$name.cpp" '#include "invoicing/planted_preamble.h"' '' \
    'void plantedSave(const PostingContext& ctx, Database& db, const QString& date) {' "$@" '}'
  cases+=("$name"$'\t'"$text")
}

# The legal forms: a BooksTransaction checks the date and its rows carry the
# moment the check gave, a removal the moment checkRemoval gave, a note the
# transaction's note moment; code handed a transaction that holds the
# database alone writes with the moment it is given.
plant clean "" \
  '  BooksTransaction tx(db);' \
  '  const PostingMoment at = tx.check(date);' \
  '  insertCashRow(db, at, CashRow{});' \
  '  insertLedgerRow(db, QStringLiteral("ashkhas"), at, LedgerRow{});' \
  '  insertExpenseRow(db, QStringLiteral("hazineh"), tx.checkRemoval(date), ExpenseRow{});' \
  '  insertInvoiceHeader(db, QStringLiteral("faktor"), at, InvoiceHeader{});' \
  '  insertChequeRecord(db, at, ChequeRow{});' \
  '  insertVoucher(db, QStringLiteral("havaleh"), at, VoucherRow{});' \
  '  postPersonOpeningBalance(ctx, at, QStringLiteral("x"), 1, false);' \
  '  insertNoteRow(db, tx.noteMoment(ctx), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QString());' \
  '  insertNoteRow(db, NoteMoment(at), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QString());' \
  '  tx.commit();' \
  '  const auto copied = [&](ExclusiveTransaction& held, const PostingMoment& stored) {' \
  '    insertCashRow(held.database(), stored, CashRow{});' \
  '  };' \
  '  (void)copied;' \
  '  BooksTransaction door(db);' \
  '  const PostingMoment now = door.check(date);' \
  '  door.writer().insert(QStringLiteral("sandoogh"), QStringLiteral("tarikh,amal"), {momentValue(now), date});' \
  '  door.writer().remove(QStringLiteral("sandoogh"), {eq(QStringLiteral("keylid"), 1)});' \
  '  TableWriter::of(db).update(QStringLiteral("sandoogh"), {setTo(QStringLiteral("sharh"), date)},' \
  '                             {eq(QStringLiteral("keylid"), 2)});' \
  '  door.commit();'

# A plain Transaction, in every spelling the compiler takes.
plain="no matching function for call to 'Transaction::Transaction(Database&)'"
plant plain_by_name "$plain" '  Transaction tx(db);'
plant plain_braced "no matching function for call to 'Transaction::Transaction(<brace-enclosed initializer list>)'" \
  '  Transaction tx{db};'
plant plain_alias "$plain" '  using Tx = Transaction;' '  Tx t(db);'
plant plain_macro "$plain" '#define TX(d) Transaction t(d)' '  TX(db);'
plant plain_two_lines "$plain" '  Transaction' '    tx(db);'
plant plain_make_unique "$plain" '  auto tx = std::make_unique<Transaction>(db);'
plant plain_new "$plain" '  delete new Transaction(db);'
forged_kind="'TransactionKindKey::TransactionKindKey()' is private within this context"
plant plain_with_key "$forged_kind" '  Transaction tx(db, TransactionKindKey());'
# A kind of its own, derived in a logic file.
plant own_kind "$forged_kind" \
  '  struct OwnKind : Transaction {' \
  '    explicit OwnKind(Database& d) : Transaction(d, TransactionKindKey()) {}' \
  '  };' \
  '  OwnKind tx(db);'
plant own_kind_inherited "no matching function for call to 'plantedSave(const PostingContext&, Database&, const QString&)::OwnKind::OwnKind(Database&)'" \
  '  struct OwnKind : Transaction {' \
  '    using Transaction::Transaction;' \
  '  };' \
  '  OwnKind tx(db);'
# The stronger kinds without what they need.
plant exclusive_without_proof "no matching function for call to 'ExclusiveTransaction::ExclusiveTransaction(Database&)'" \
  '  ExclusiveTransaction tx(db);'
plant exclusive_without_key \
  "no matching function for call to 'ExclusiveTransaction::ExclusiveTransaction(ExclusiveAccess&)'" \
  '  if (auto alone = ExclusiveAccess::take(db)) {' \
  '    ExclusiveTransaction held(*alone);' \
  '  }'
plant exclusive_forged_key "'ExclusiveKey::ExclusiveKey()' is private within this context" \
  '  if (auto alone = ExclusiveAccess::take(db)) {' \
  '    ExclusiveTransaction held(*alone, ExclusiveKey{});' \
  '  }'
plant year_alone_forged_key "'YearAloneKey::YearAloneKey()' is private within this context" \
  '  YearAloneTransaction tx(db, YearAloneKey{});'
plant schema_forged_key "'SchemaKey::SchemaKey()' is private within this context" \
  '  SchemaTransaction tx(db, SchemaKey{});'

# Rows with a moment of their own, though the transaction checked one.
checked=('  BooksTransaction tx(db);' '  const PostingMoment at = tx.check(date);')
text_moment="invalid initialization of reference of type 'const PostingMoment&' from expression of type 'const QString'"
forged_moment="no matching function for call to 'PostingMoment::PostingMoment(const QString&)'"
plant cash_row_text "$text_moment" \
  "${checked[@]}" '  insertCashRow(db, date, CashRow{});'
plant cash_row_empty "no matching function for call to 'PostingMoment::PostingMoment(<brace-enclosed initializer list>)'" \
  "${checked[@]}" '  insertCashRow(db, PostingMoment{}, CashRow{});'
plant cash_row_braced_text "no matching function for call to 'PostingMoment::PostingMoment(<brace-enclosed initializer list>)'" \
  "${checked[@]}" '  insertCashRow(db, PostingMoment{date}, CashRow{});'
plant ledger_row_text "$text_moment" \
  "${checked[@]}" '  insertLedgerRow(db, QStringLiteral("ashkhas"), date, LedgerRow{});'
plant expense_row_made_of_text "$forged_moment" \
  "${checked[@]}" '  insertExpenseRow(db, QStringLiteral("hazineh"), PostingMoment(date), ExpenseRow{});'
plant invoice_header_empty \
  "invalid initialization of reference of type 'const PostingMoment&' from expression of type '<brace-enclosed initializer list>'" \
  "${checked[@]}" '  insertInvoiceHeader(db, QStringLiteral("faktor"), {}, InvoiceHeader{});'
plant cheque_row_text "$text_moment" \
  "${checked[@]}" '  insertChequeRecord(db, date, ChequeRow{});'
plant voucher_braced_literal \
  "invalid initialization of reference of type 'const PostingMoment&' from expression of type '<brace-enclosed initializer list>'" \
  "${checked[@]}" '  insertVoucher(db, QStringLiteral("havaleh"), {QStringLiteral("1403/01/15")}, VoucherRow{});'
plant opening_balance_text "$text_moment" \
  "${checked[@]}" '  postPersonOpeningBalance(ctx, date, QStringLiteral("x"), 1, false);'
plant note_row_text "invalid initialization of reference of type 'const NoteMoment&' from expression of type 'QString'" \
  "${checked[@]}" \
  '  insertNoteRow(db, ctx.nowDateTime(), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QString());'
plant note_row_made_of_text "'NoteMoment::NoteMoment(const QString&)' is private within this context" \
  "${checked[@]}" \
  '  insertNoteRow(db, NoteMoment(date), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QString());'
# The tests' own ways to a moment are not the program's.
plant tests_moment "'testMoment' was not declared in this scope" \
  "${checked[@]}" '  insertCashRow(db, testMoment(date), CashRow{});'
plant tests_moments_class "incomplete type 'TestMoments'" \
  "${checked[@]}" '  insertCashRow(db, TestMoments::make(date), CashRow{});'
# A transaction opened without a check has no moment to give.
plant unchecked_moment "'class BooksTransaction' has no member named 'moment'" \
  '  BooksTransaction tx(db);' \
  '  insertCashRow(db, tx.moment(), CashRow{});'
plant unchecked_stored_moment "'class BooksTransaction' has no member named 'storedMoment'" \
  '  BooksTransaction tx(db);' \
  '  insertCashRow(db, tx.storedMoment(date), CashRow{});'

# Code handed a transaction that holds the database alone is no door of its
# own: it takes no stored moment of it, with or without a key of its own,
# and makes no restore's writes of it.
plant exclusive_stored_moment "no matching function for call to 'ExclusiveTransaction::storedMoment(const QString&) const'" \
  '  const auto copied = [&](const ExclusiveTransaction& held) {' \
  '    insertCashRow(held.database(), held.storedMoment(date), CashRow{});' \
  '  };' \
  '  (void)copied;'
plant exclusive_stored_moment_forged_key "'ExclusiveKey::ExclusiveKey()' is private within this context" \
  '  const auto copied = [&](const ExclusiveTransaction& held) {' \
  '    insertCashRow(held.database(), held.storedMoment(date, {}), CashRow{});' \
  '  };' \
  '  (void)copied;'
plant restore_writes_outside "'RestoreWrites::RestoreWrites(ExclusiveTransaction&)' is private within this context" \
  '  const auto restore = [&](ExclusiveTransaction& held) {' \
  '    RestoreWrites writes(held);' \
  '    writes.exec(QStringLiteral("DELETE FROM sandoogh WHERE keylid = 1"), {});' \
  '  };' \
  '  (void)restore;'
plant restore_writes_braced "'RestoreWrites::RestoreWrites(ExclusiveTransaction&)' is private within this context" \
  '  const auto restore = [&](ExclusiveTransaction& held) {' \
  '    auto writes = std::make_unique<RestoreWrites>(held);' \
  '  };' \
  '  (void)restore;'

# The books' door: only a transaction hands out its writer, which stays
# with it; the database's own door is the writer's, not a raw statement's.
plant door_writer_forged "'TableWriter::Key::Key()' is private within this context" \
  '  BooksTransaction tx(db);' \
  '  TableWriter own(TableWriter::Key(), tx, TableWriter::Kind::Books);'
plant door_writer_copied "use of deleted function 'TableWriter::TableWriter(const TableWriter&)'" \
  '  BooksTransaction tx(db);' \
  '  TableWriter kept = tx.writer();'
plant door_key_forged "'WriteDoorKey::WriteDoorKey()' is private within this context" \
  '  db.exec(WriteDoorKey(), QStringLiteral("DELETE FROM sandoogh WHERE keylid = 1"));'
plant door_tests_key "'planted' was not declared in this scope" \
  '  db.exec(planted, QStringLiteral("DELETE FROM sandoogh WHERE keylid = 1"));'
plant door_text_moment "no matching function for call to 'momentValue(const QString&)'" \
  "${checked[@]}" \
  '  tx.writer().insert(QStringLiteral("sandoogh"), QStringLiteral("tarikh"), {momentValue(date)});'
plant door_empty_moment "no matching function for call to 'momentValue(<brace-enclosed initializer list>)'" \
  "${checked[@]}" \
  '  tx.writer().insert(QStringLiteral("sandoogh"), QStringLiteral("tarikh"), {momentValue({})});'

# Compiles the header, then every file side by side; each writes its status
# and the compiler's words (in plain quotes) into files of its own.
export LC_ALL=C tree
mapfile -t compile <"$tree/command"
if ! "${compile[@]}" -x c++-header "$tree/src/invoicing/planted_preamble.h" \
     -o "$tree/src/invoicing/planted_preamble.h.gch" >"$tree/preamble.out" 2>&1; then
  echo "FAILED: the planted files' header does not compile:"
  cat "$tree/preamble.out"
  exit 1
fi
printf '%s\n' "${cases[@]%%$'\t'*}" | xargs -P "${JOBS:-4}" -I{} bash -c '
  mapfile -t compile <"$tree/command"
  "${compile[@]}" -Winvalid-pch -fsyntax-only "$tree/src/invoicing/planted_$1.cpp" >"$tree/$1.out" 2>&1
  echo $? >"$tree/$1.status"' _ {}

# A refused file must fail with its text, and with an error on its own lines
# (not in a header the plant broke).
for entry in "${cases[@]}"; do
  name=${entry%%$'\t'*}
  text=${entry#*$'\t'}
  status=$(cat "$tree/$name.status" 2>/dev/null || echo none)
  if [ -z "$text" ]; then
    if [ "$status" != 0 ] || grep -q 'warning' "$tree/$name.out"; then
      echo "FAILED: $name should compile cleanly, got status $status:"
      cat "$tree/$name.out"
      failures=$((failures + 1))
    fi
  elif [ "$status" = 0 ] || ! grep -qF -- "$text" "$tree/$name.out" ||
       ! grep -qE "planted_$name\.cpp:[0-9]+:[0-9]+: +(error|required from here)" "$tree/$name.out"; then
    echo "FAILED: $name should fail to compile with \"$text\", got status $status:"
    cat "$tree/$name.out"
    failures=$((failures + 1))
  fi
done
finish "compile refusals: the legal file compiles, $((${#cases[@]} - 1)) planted files are refused"
