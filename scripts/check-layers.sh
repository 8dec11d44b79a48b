#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer. The layers are the rows of the layer
# table in README.md ("| layer (library) | folders |"), lowest first; a row lists its folders in
# backticks. A file belongs to the folder of the table that is the longest prefix of its path, and may
# include headers of its own row and of the rows above it. Paths outside the table (tests, benchmarks,
# generated files, system headers) are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

table=$(awk '
    /^[[:space:]]*\| layer \(library\) \| folders \|/ { inside = 1; next }
    inside && /^[[:space:]]*\|[-| ]+\|[[:space:]]*$/ { next }
    inside && /^[[:space:]]*\|/ {
        split($0, cells, "|")
        row++
        rest = cells[3]
        while (match(rest, /`[^`]+\/`/)) {
            print row, substr(rest, RSTART + 1, RLENGTH - 2)
            rest = substr(rest, RSTART + RLENGTH)
        }
        next
    }
    inside { exit }
' README.md)
if [[ -z $table ]]; then
    echo "check-layers: no layer table found in README.md" >&2
    exit 2
fi

folders=$(awk '{ print $2 }' <<<"$table" | sed 's:/$::' | sort -u)
# shellcheck disable=SC2086
grep -rHnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' --include='*.h' --include='*.cpp' $folders |
    awk -v table="$table" '
        BEGIN {
            n = split(table, lines, "\n")
            for (i = 1; i <= n; i++) {
                split(lines[i], f, " ")
                level[f[2]] = f[1] + 0
            }
        }
        # The layer of a path: its longest folder prefix in the table; -1 when it has none.
        function layer(path,    best, length_, prefix) {
            best = -1; length_ = 0
            for (prefix in level)
                if (index(path, prefix) == 1 && length(prefix) > length_) {
                    best = level[prefix]; length_ = length(prefix)
                }
            return best
        }
        {
            file = $0; sub(/:.*/, "", file)
            line = $0; sub(/^[^:]*:/, "", line); number = line; sub(/:.*/, "", number)
            target = line; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
            from = layer(file); to = layer(target)
            if (from >= 0 && to > from) {
                printf "%s:%s: includes \"%s\", a higher layer\n", file, number, target
                bad++
            }
        }
        END { exit bad > 0 ? 1 : 0 }
    ' || {
    echo "check-layers: includes reach a higher layer (the layers are the table in README.md)" >&2
    exit 1
}
