#!/usr/bin/env bash
# Writes the version (the start of a digest of its bytes) and the size of each of the game's big files into the
# site's page, which asks for them by addresses carrying the version: a changed file has a new address, so kept
# copies never go stale and an unchanged one is never downloaded again.
#   web_versions.sh SITE_DIR
set -euo pipefail
dir=${1:?usage: web_versions.sh SITE_DIR}
entries=()
for f in frosting.js frosting.wasm frosting.data; do
    v=$(sha256sum "$dir/$f" | cut -c1-16)
    size=$(stat -c %s "$dir/$f")
    entries+=("\"$f\": {\"v\": \"$v\", \"size\": $size}")
done
json=$(IFS=,; echo "${entries[*]}")
grep -q '^    var build = {};' "$dir/index.html" || { echo "web_versions.sh: no 'var build = {};' line in $dir/index.html" >&2; exit 1; }
sed -i "s|^    var build = {};|    var build = {$json};|" "$dir/index.html"
