#!/usr/bin/env bash
# Fails when a source file includes a header from a folder above its own.
# The folders are layers, lowest first; a folder may include from itself and
# from the folders before it. Headers are included by name, so each name is
# looked up in the folder that holds it; a name held by two folders is an
# error too, since it would make the lookup ambiguous.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

layers=(platform lesson state ui run viewers questions menu app course tools teacher)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

declare -A home
status=0
while IFS= read -r header; do
    name=${header##*/}
    folder=${header%%/*}
    if [ -n "${home[$name]:-}" ] && [ "${home[$name]}" != "$folder" ]; then
        echo "header name in two layers: $name (${home[$name]}/ and $folder/)"
        status=1
    fi
    home[$name]=$folder
done < <(find "${layers[@]}" -name '*.h' | sort)

while IFS= read -r source; do
    folder=${source%%/*}
    while IFS= read -r included; do
        name=${included##*/}
        target=${home[$name]:-}
        [ -n "$target" ] || continue # a generated or system header
        if [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
            echo "upward include: $source includes $included from $target/"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$source")
done < <(find "${layers[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort)

if [ "$status" -eq 0 ]; then
    echo "layers: every include runs downward (${layers[*]})"
fi
exit "$status"
