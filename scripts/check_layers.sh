#!/usr/bin/env bash
# The layering check: every include of the sources goes left in the layer order
# below (or stays in its own folder), and no logic file includes a header of a
# ui/ folder. Each offending include is named with its file and line; the exit
# status is 1 when there is one.
#
#   scripts/check_layers.sh [SRC_DIR]      (default: src)
#
# An include is read as the compiler finds it: "x" first beside the including
# file (so "../shell/startup.h" and "ui/dialog.h" are resolved against the
# file's folder), then in SRC_DIR, the only include folder of the sources; <x>
# in SRC_DIR. Comments between the "#" and the name, a directive continued on
# the next line and the "%:" spelling of "#" are read as well. A header found
# nowhere in SRC_DIR is from outside (Qt, the system) and not checked. An
# include the check cannot read (a macro) fails, and so does a folder of
# SRC_DIR that is not in the order, or a source beside the folders: a new folder
# is ranked before it is checked.
#
# The order is the one of docs/developing.md. Folders on one step (construction
# and photo) do not include each other. The programs (app, tools) stand on the
# windows of every layer, so they count as window code.
set -euo pipefail

src=${1:-src}
[ -d "$src" ] || { echo "check_layers: no folder $src" >&2; exit 2; }
src=${src%/}
root=$(cd "$src" && pwd)

layers="foundation:0 printing:1 books:2 groups:3 persons:4 goods:5 banking:6 invoicing:7 expenses:8 reports:9
fiscal:10 construction:11 photo:11 shell:12 app:13 tools:14"

# Every file of the tree (relative to it), one a line; the sources among them are read.
(cd "$root" && find . -mindepth 1 \( -type f -o -type d \) -printf '%y %P\n' | LC_ALL=C sort -k2) |
  awk -v src="$src" -v root="$root" -v layers="$layers" '
    BEGIN {
      n = split(layers, pairs, /[ \n]+/)
      for (i = 1; i <= n; i++) { split(pairs[i], kv, ":"); rank[kv[1]] = kv[2] }
      bad = 0
    }
    {
      kind = substr($0, 1, 1); path = substr($0, 3)
      if (kind == "d") {
        if (index(path, "/") == 0 && !(path in rank)) {
          printf "%s/%s: the folder is not in the layer order of scripts/check_layers.sh\n", src, path
          bad = 1
        }
        next
      }
      exists[path] = 1
      if (path ~ /\.(h|hh|hpp|hxx|inl|ipp|tpp|c|cc|cpp|cxx)$/) sources[++count] = path
    }

    # The path made of the parts of `path` ("a/./b/../c" is "a/c"); a path that
    # climbs above its start keeps its leading "..".
    function normalize(path,   parts, n, i, k, kept, out) {
      n = split(path, parts, "/"); k = 0
      for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && kept[k] != "..") { k--; continue }
        kept[++k] = parts[i]
      }
      out = (substr(path, 1, 1) == "/") ? "/" : ""
      for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
      return out
    }
    # The path of `target` relative to the tree when it points into it, else "".
    function inTree(target,   p) {
      p = normalize(root "/" target)
      if (substr(target, 1, 1) == "/") p = normalize(target)
      if (index(p, root "/") != 1) return ""
      return substr(p, length(root) + 2)
    }
    function folderOf(rel,   d) {
      d = rel; if (!sub(/\/[^\/]*$/, "", d)) d = ""
      return d
    }
    function report(file, line, text) {
      printf "%s/%s:%s: %s\n", src, file, line, text
      bad = 1
    }
    function check(file, line, directive,   rest, quote, target, here, fromDir, fromRoot, rel, own, to, fileIsUi, targetIsUi) {
      rest = directive
      sub(/^[ \t]*(#|%:)[ \t]*(include_next|include|import)[ \t]*/, "", rest)
      quote = substr(rest, 1, 1)
      if (quote == "\"" && match(rest, /^"[^"]*"/)) target = substr(rest, 2, RLENGTH - 2)
      else if (quote == "<" && match(rest, /^<[^>]*>/)) target = substr(rest, 2, RLENGTH - 2)
      else { report(file, line, "an include the layering check cannot read: " rest); return }

      # Where the compiler finds it: beside the file (only "x"), then in the tree.
      fromRoot = inTree(target)
      fromDir = (quote == "\"") ? inTree(folderOf(file) "/" target) : ""
      if (substr(target, 1, 1) == "/") fromDir = fromRoot
      if (fromDir != "" && fromDir in exists) rel = fromDir
      else if (fromRoot != "" && fromRoot in exists) rel = fromRoot
      else if (quote == "\"" && target ~ /^\.\.?\//) rel = fromDir
      else rel = fromRoot
      if (rel == "") return

      own = file; sub(/\/.*/, "", own)
      to = rel; if (!sub(/\/.*/, "", to)) to = ""
      if (!(rel in exists) && !(to in rank)) return  # a header from outside the tree

      fileIsUi = (file ~ /(^|\/)ui\//) || own == "app" || own == "tools"
      targetIsUi = (rel ~ /(^|\/)ui\//)
      if (!(to in rank)) {
        report(file, line, "includes \"" target "\" (" rel "): it stands in no folder of the layer order")
      } else if (to != own && rank[to] >= rank[own]) {
        report(file, line, "includes \"" target "\" (" rel "): " to " is not left of " own " in the layer order")
      } else if (!fileIsUi && targetIsUi) {
        report(file, line, "includes \"" target "\" (" rel "): a logic file includes no ui/ header")
      }
    }
    END {
      for (s = 1; s <= count; s++) {
        file = sources[s]
        own = file; if (!sub(/\/.*/, "", own)) {
          report(file, 1, "a source beside the folders stands in no layer")
          continue
        }
        if (!(own in rank)) continue  # reported with its folder
        path = root "/" file
        lineNo = 0; held = ""
        while ((got = (getline text < path)) > 0) {
          lineNo++
          if (held == "") start = lineNo
          if (text ~ /\\$/) { held = held substr(text, 1, length(text) - 1); continue }
          text = held text; held = ""
          gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text)  # comments inside the line
          if (text ~ /^[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_]|$)/) check(file, start, text)
        }
        if (got < 0) report(file, 0, "cannot be read")
        close(path)
      }
      exit bad
    }
  '
