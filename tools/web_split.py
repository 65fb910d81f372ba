#!/usr/bin/env python3
"""Splits the browser program in two: the first half holds what the game runs from its start until the menu opens,
and is all the page waits for before the splash draws; the later half (frosting-later.wasm) follows the splash's
part as a part of its own. The first half calls into the later one through placeholders that the later half's
instance overwrites in the shared table (web/index.html makes it as soon as both are in, or at once when a
placeholder is called first).

What the first half keeps: every function named in tools/web-first-half.txt (digests of the names of the functions
the start-up called in its first seconds, written by tools/web_first_half.mjs) and the C library, the decoders and
the C++ run-time, whose paths depend on data and timing. A function missing from the list only costs a wait when
it is called before the later half is in.

    web_split.py SITE_DIR FIRST_HALF_LIST NAMED_OUT
        SITE_DIR/frosting.wasm is linked with --profiling-funcs; NAMED_OUT gets the whole program with each function
        named by its digest, which tools/web_first_half.mjs measures the start-up on (NAMED_OUT.names: the digests
        in the order of the functions)
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile

FEATURES = ["--enable-mutable-globals"]


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def write_leb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def sections(data):
    """(id, custom name or None, start of the section's header, start of its body, end)"""
    if data[:4] != b"\0asm":
        sys.exit("web_split.py: not a WebAssembly module")
    at = 8
    while at < len(data):
        head = at
        kind = data[at]
        size, at = leb(data, at + 1)
        name = None
        if kind == 0:
            length, body = leb(data, at)
            name = data[body:body + length].decode("utf-8", "replace")
        yield kind, name, head, at, at + size
        at += size


def function_names(data):
    """The imported-function count and the name of every function index the name section names."""
    imported = 0
    names = {}
    for kind, name, _, body, end in sections(data):
        if kind == 2:
            count, at = leb(data, body)
            for _ in range(count):
                for _ in range(2):
                    length, at = leb(data, at)
                    at += length
                what = data[at]
                at += 1
                if what == 0:
                    _, at = leb(data, at)
                    imported += 1
                elif what == 1:
                    flags = data[at + 1]
                    _, at = leb(data, at + 2)
                    if flags & 1:
                        _, at = leb(data, at)
                elif what == 2:
                    flags = data[at]
                    _, at = leb(data, at + 1)
                    if flags & 1:
                        _, at = leb(data, at)
                else:
                    at += 2
        if kind == 0 and name == "name":
            length, at = leb(data, body)
            at += length
            while at < end:
                sub = data[at]
                size, at = leb(data, at + 1)
                if sub == 1:
                    count, pos = leb(data, at)
                    for _ in range(count):
                        index, pos = leb(data, pos)
                        length, pos = leb(data, pos)
                        names[index] = data[pos:pos + length].decode("utf-8", "replace")
                        pos += length
                at += size
    return imported, names


def digest(name):
    return hashlib.sha1(name.encode("utf-8")).hexdigest()[:12]


def library(name):
    """The C library, the decoders and the C++ run-time (plain C names and __cxxabiv1): what they run depends on
    the data and on timing (a heap that grows, a longer number, a picture or sound the browser has not decoded in
    time), so a start-up measured once does not name all of it."""
    name = re.sub(r"^((const|unsigned|signed|long|short|void|bool|char|int|float|double|auto)[ *&]*)+", "", name)
    if name.startswith("__cxxabiv1::"):
        return True
    return "::" not in name.split("(")[0] and not name.startswith("byn$")


def renamed(data, new_names):
    """The module with its name section holding only `new_names` (index: plain name) for its functions."""
    out = bytearray(data[:8])
    for kind, name, head, _, end in sections(data):
        if kind == 0 and name == "name":
            continue
        out += data[head:end]
    entries = bytearray(write_leb(len(new_names)))
    for index in sorted(new_names):
        text = new_names[index].encode("ascii")
        entries += write_leb(index) + write_leb(len(text)) + text
    sub = bytes([1]) + write_leb(len(entries)) + entries
    body = write_leb(4) + b"name" + sub
    out += bytes([0]) + write_leb(len(body)) + body
    return bytes(out)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    site, list_path, named_out = sys.argv[1:]
    program = os.path.join(site, "frosting.wasm")
    later = os.path.join(site, "frosting-later.wasm")
    with open(program, "rb") as f:
        data = f.read()
    imported, names = function_names(data)
    if not names:
        sys.exit("web_split.py: frosting.wasm has no function names (link it with --profiling-funcs)")
    with open(list_path, encoding="utf-8") as f:
        first = {line.split()[0] for line in f if line.strip() and not line.startswith("#")}
    # plain, unique names: a digest of the function's name (a second function of the same name gets a suffix)
    new_names, seen, keep = {}, {}, []
    for index in sorted(names):
        base = "f" + digest(names[index])
        seen[base] = seen.get(base, 0) + 1
        new_names[index] = base if seen[base] == 1 else f"{base}_{seen[base]}"
        if index >= imported and (base[1:] in first or library(names[index])):
            keep.append(new_names[index])
    whole = named_out
    with open(whole, "wb") as f:
        f.write(renamed(data, new_names))
    # the digest of each function the program defines, in order (a measured start-up counts them so)
    with open(named_out + ".names", "w", encoding="ascii") as f:
        f.write("".join(digest(names[i]) + "\n" for i in sorted(names) if i >= imported))
    with tempfile.TemporaryDirectory() as tmp:
        keep_path = os.path.join(tmp, "keep.txt")
        with open(keep_path, "w", encoding="ascii") as f:
            f.write("\n".join(keep) + "\n")
        halves = [os.path.join(tmp, "first.wasm"), os.path.join(tmp, "later.wasm")]
        subprocess.run(["wasm-split", *FEATURES, whole, "--keep-funcs=@" + keep_path, "-o1", halves[0], "-o2",
                        halves[1], "--export-prefix=%", "--placeholder-namespace=placeholder",
                        "--import-namespace=primary"], check=True, stdout=subprocess.DEVNULL)
        # the names were only for the split: the hosted halves carry none
        for half, target in zip(halves, (program, later)):
            subprocess.run(["wasm-opt", *FEATURES, "--strip-debug", "--strip-producers", half, "-o", target],
                           check=True)
    print(f"web_split.py: {len(keep)} of {len(names) - imported} functions in the first half, "
          f"{os.path.getsize(program)} + {os.path.getsize(later)} bytes")


if __name__ == "__main__":
    main()
