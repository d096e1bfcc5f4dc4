#!/usr/bin/env bash
# The layering check: every #include "..." of the sources goes left in the
# layer order below (or stays in its own folder), and no logic file includes a
# header of a ui/ folder. Each offending include is named with its file and
# line; the exit status is 1 when there is one.
#
#   scripts/check_layers.sh [SRC_DIR]      (default: src)
#
# The order is the one of docs/developing.md. Folders on one step (construction
# and photo) do not include each other. The programs (app, tools) stand on the
# windows of every layer, so they count as window code.
set -euo pipefail

src=${1:-src}
[ -d "$src" ] || { echo "check_layers: no folder $src" >&2; exit 2; }

layers="foundation:0 printing:1 books:2 groups:3 persons:4 goods:5 banking:6 invoicing:7 expenses:8 reports:9
fiscal:10 construction:11 photo:11 shell:12 app:13 tools:14"

find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v src="$src" -v layers="$layers" '
    BEGIN {
      n = split(layers, pairs, /[ \n]+/)
      for (i = 1; i <= n; i++) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
      bad = 0
    }
    {
      # file:line:text
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)

      rel = substr(file, length(src) + 2)
      own = rel; sub(/\/.*/, "", own)
      to = target; sub(/\/.*/, "", to)
      if (!(own in rank) || !(to in rank) || index(target, "/") == 0) next

      fileIsUi = (rel ~ /(^|\/)ui\//) || own == "app" || own == "tools"
      targetIsUi = (target ~ /(^|\/)ui\//)
      if (to != own && rank[to] >= rank[own]) {
        printf "%s:%s: includes \"%s\": %s is not left of %s in the layer order\n", file, line, target, to, own
        bad = 1
      } else if (!fileIsUi && targetIsUi) {
        printf "%s:%s: includes \"%s\": a logic file includes no ui/ header\n", file, line, target
        bad = 1
      }
    }
    END { exit bad }
  '
