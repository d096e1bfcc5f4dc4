# What the tests of the source checks share, sourced by them: a temporary tree
# of sources to plant files in and the comparison of a check's status and
# output. Before sourcing it a test sets `check` to the command (an array)
# that checks the tree named as its last argument.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

put() {  # put FILE LINES...: writes a source file of the tree
  local file=$tree/src/$1
  shift
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$@" >"$file"
}
expect() {  # expect STATUS TEXT: runs the check, compares its status and output
  local want=$1 text=$2 out status
  out=$("${check[@]}" "$tree/src" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAILED: wanted status $want and \"$text\", got status $status:"
    echo "$out"
    failures=$((failures + 1))
  fi
}
finish() {  # finish TEXT: fails when a case failed, else says TEXT
  if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
  fi
  echo "$1"
}
