#!/bin/sh
# Fails on an #include that reaches up the layer order drawn in docs/architecture.md (its ```layers
# block, lowest line first): a file under src/ may include its own folder and the folders of lower
# lines only, never a folder of its own line or above. A folder of src/ on no line fails too, so a
# new folder is given its place. Usage: tools/check-layers.sh [SOURCE_ROOT]
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src |
awk -v doc=docs/architecture.md '
BEGIN {
    while ((getline line < doc) > 0) {
        if (line ~ /^```layers/) { inBlock = 1; continue }
        if (inBlock && line ~ /^```/) break
        if (!inBlock) continue
        gsub(/->|#.*/, " ", line)
        n = split(line, words, /[[:space:]]+/)
        placed = 0
        for (i = 1; i <= n; i++) if (words[i] != "") { rank[words[i]] = level; placed = 1 }
        if (placed) level++
    }
    if (level == 0) { print "check-layers: no ```layers block in " doc; failed = 1; exit }
}
{
    # src/FOLDER/.../File.cpp:LINE:#include "TARGET/..." (a file right under src/ is its own layer)
    colon = index($0, ":"); file = substr($0, 1, colon - 1)
    rest = substr($0, colon + 1); lineNo = substr(rest, 1, index(rest, ":") - 1)
    split(file, parts, "/"); from = parts[2]
    if (!(from in rank)) {
        if (!(from in unplaced)) print file ": the folder src/" from " is on no line of the layers in " doc
        unplaced[from] = 1; failed = 1; next
    }
    target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    if (index(target, "/") == 0) next
    to = substr(target, 1, index(target, "/") - 1)
    if (!(to in rank) || to == from) next
    if (rank[to] >= rank[from]) {
        print file ":" lineNo ": " from " includes " target ", which is " (rank[to] == rank[from] ? "beside" : "above") " it in the layers"
        failed = 1
    }
}
END { exit failed }
'
