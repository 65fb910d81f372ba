#!/usr/bin/env bash
# Writes FILE.gz and FILE.br beside every file of a web site folder, so a server can send the smaller form a
# browser accepts without compressing on each request. Files whose compressed forms are newer are left alone.
#   precompress.sh SITE_DIR
set -euo pipefail
dir=${1:?usage: precompress.sh SITE_DIR}
find "$dir" -maxdepth 1 -type f ! -name '*.gz' ! -name '*.br' -print0 |
    while IFS= read -r -d '' f; do
        [ "$f.gz" -nt "$f" ] || gzip -9 -n -k -f "$f"
        [ "$f.br" -nt "$f" ] || brotli -q 11 -k -f "$f"
    done
