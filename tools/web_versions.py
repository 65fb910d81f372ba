#!/usr/bin/env python3
"""Writes the version (the start of a digest of its bytes) and the size of each of the game's big files into the
site's page, which asks for them by addresses carrying the version: a changed file has a new address, so kept
copies never go stale and an unchanged one is never downloaded again. The parts' table (tools/web_parts.py) goes
in beside them, each part with its pack's version and size.

    web_versions.py SITE_DIR PARTS_TABLE_JSON
"""
import hashlib
import json
import os
import sys


def version(path):
    with open(path, "rb") as f:
        return {"v": hashlib.sha256(f.read()).hexdigest()[:16], "size": os.path.getsize(path)}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web_versions.py SITE_DIR PARTS_TABLE_JSON")
    site, table_path = sys.argv[1:]
    build = {name: version(os.path.join(site, name)) for name in ("frosting.js", "frosting.wasm", "frosting-later.wasm")
             if os.path.exists(os.path.join(site, name))}
    with open(table_path, encoding="utf-8") as f:
        parts = json.load(f)
    for part in parts:
        part.update(version(os.path.join(site, part["file"])))
    build["parts"] = parts
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    line = "    var build = {};\n"
    if line not in text:
        sys.exit("web_versions.py: no 'var build = {};' line in " + page)
    text = text.replace(line, "    var build = " + json.dumps(build, separators=(",", ":")) + ";\n", 1)
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
