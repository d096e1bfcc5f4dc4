#!/usr/bin/env bash
# The year's hold check: every transaction of the program takes the year's
# hold where it begins, so that no posting can forget it — it is a
# BooksTransaction (books/fiscal_year.h) — but in the places listed below,
# whose transactions write no books or hold more than the year. A plain
# Transaction anywhere else (declared, made or named as a type) is named with
# its file and line; the exit status is 1 when there is one.
#
#   scripts/check_year_hold.sh [SRC_DIR]      (default: src)
set -euo pipefail

src=${1:-src}
[ -d "$src" ] || { echo "check_year_hold: no folder $src" >&2; exit 2; }

# A folder (ending in /) or the start of a file's path under the source
# folder, and why its transactions take no year's hold.
allowed=(
  "foundation/"                  # the kernel: the guard itself; it knows no books
  "books/schema/"                # making and upgrading the tables
  "books/main_database.cpp"      # making the database
  "books/reader_role.cpp"        # the user queries' reader role
  "books/fiscal_year."           # the years themselves, and BooksTransaction
  "fiscal/new_year.cpp"          # the year switch: holds the year alone
  "fiscal/compaction.cpp"        # holds the database alone
  "fiscal/container_format.cpp"  # backup and restore: hold the database alone
  "fiscal/database_backup.cpp"   # restore: fills a work file, or replaces every table at once
  "fiscal/archive_restore.cpp"   # holds the database alone
  "fiscal/statement_archive.cpp" # holds the database alone
  "fiscal/expense_archive.cpp"   # holds the database alone
  "fiscal/cheque_archive.cpp"    # holds the database alone
  "shell/maintenance.cpp"        # deleting all data, the years too
  "persons/statement_filter.cpp" # the settings file
  "banking/cheque_filter.cpp"    # the settings file
)

bad=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  rel=${file#"$src"/}
  skip=0
  for a in "${allowed[@]}"; do
    case $rel in "$a"*) skip=1 ;; esac
  done
  [ "$skip" -eq 1 ] && continue
  echo "$rel:$line: a transaction that takes no year's hold: make it a BooksTransaction (books/fiscal_year.h)"
  bad=1
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
           xargs -0 -r grep -HnE '(^|[^A-Za-z0-9_:])Transaction([[:space:]]+[A-Za-z_][A-Za-z0-9_]*[[:space:]]*[({;]|[[:space:]]*[({>])' |
           grep -vE '^[^:]*:[0-9]+:[[:space:]]*//' || true)
exit $bad
