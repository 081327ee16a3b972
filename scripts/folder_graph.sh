#!/bin/sh
# Draws which layer folder includes which, read from the #include lines of
# the code, as docs/folders.png (and prints the graph in dot's language).
# Each arrow is labelled with the number of includes it stands for; the
# folders are ranked in the layer order that scripts/check_layers.sh holds.
#   scripts/folder_graph.sh [output.png]     (needs graphviz's dot)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-"$ROOT/docs/folders.png"}
cd "$ROOT"
LAYERS="engine core render audio entities world ui scenes game"

graph() {
    echo "digraph folders {"
    echo "    rankdir=BT; node [shape=box, fontname=\"DejaVu Sans\"]; edge [fontname=\"DejaVu Sans\", fontsize=10];"
    for dir in $LAYERS; do
        files=$(ls "$dir"/*.h "$dir"/*.cpp 2>/dev/null | wc -l)
        printf '    %s [label="%s\\n%s files"];\n' "$dir" "$dir" "$files"
    done
    echo "    { rank=same; render; audio; }"
    for dir in $LAYERS; do
        cat "$dir"/*.h "$dir"/*.cpp 2>/dev/null |
            sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' |
            grep -v "^$dir\$" | sort | uniq -c |
            while read -r count target; do
                case " $LAYERS " in
                *" $target "*) echo "    $dir -> $target [label=\"$count\"];" ;;
                esac
            done
    done
    echo "}"
}

graph >"$OUT.dot"
dot -Tpng -Gdpi=80 "$OUT.dot" -o "$OUT"
cat "$OUT.dot"
rm -f "$OUT.dot"
