#!/usr/bin/env python3
"""Splits the browser build's files into parts, in the order the game needs them.

    web_parts.py SITE_DIR DATA_DIR SCENES_DIR TABLE_JSON

The first part holds only what the game opens before the splash's first frame and what the splash plays in its
first second: the build list, the splash's scene, its page of art, the atlas table, the font, its tune and the
jingle as the doll arrives. The page starts the game as soon as it and the program are in. The other parts follow
one after another while the splash plays: every other scene file and the loading screen's tune first (behind the
program's later half), then the menu's art and sounds, the kitchen's, the doll cake's, then the test screens'. Each part is one file,
SITE_DIR/frosting-NAME.pack, the files' bytes one after another; TABLE_JSON lists each part's pack, its files (path
as the game opens it, size) and the scenes that need it.
"""
import json
import os
import sys

# each art group's part (the packer's stages put each part's groups on pages of their own); others: the last part
GROUP_PARTS = {"splash": "start", "menu": "menu", "ui": "menu", "parents": "menu", "ads": "menu",
               "kitchen": "kitchen", "fx": "kitchen", "doll": "doll"}
# the scenes each part opens; a scene needs its part and every part before it
SCENE_PARTS = {"Splash": "start", "Loading": "early", "MainMenu": "menu", "CakeGamePlay": "kitchen",
               "LayerCakeStage": "kitchen", "DollCakeGamePlay": "doll"}
# the scene files the game opens before its first frame: the rest come in the early part
START_SCENES = ("build.json", "Splash.json")
# sounds and tunes by their path under the data folder; others: the last part
SOUND_PARTS = [("music/splash.", "start"), ("sounds/loadingAnim.", "start"), ("music/loading.", "early"),
               ("music/menu.", "menu"), ("music/kitchen.", "kitchen"), ("sounds/kitchen/", "kitchen"),
               ("music/dollcake.", "doll"), ("music/contest.", "doll"), ("sounds/doll/", "doll"),
               ("music/", "extras"), ("sounds/", "menu")]
ORDER = ["start", "early", "menu", "kitchen", "doll", "extras"]
# never packed: the sources of the art and the input scripts (the page fetches a script only when asked)
LEFT_OUT = (".svg", ".script")


def files_under(root):
    found = []
    for here, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(here, name)
            if not name.endswith(LEFT_OUT):
                found.append(os.path.relpath(path, root).replace(os.sep, "/"))
    return found


def part_of_data_file(rel, page_parts):
    if rel == "atlas.json" or rel.startswith("fonts/"):
        return "start"
    if rel in page_parts:
        return page_parts[rel]
    for prefix, part in SOUND_PARTS:
        if rel.startswith(prefix):
            return part
    return ORDER[-1]


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: web_parts.py SITE_DIR DATA_DIR SCENES_DIR TABLE_JSON")
    site, data, scenes, table_path = sys.argv[1:]
    with open(os.path.join(data, "atlas.json"), encoding="utf-8") as f:
        atlas = json.load(f)
    # a page goes with the earliest part any of its sprites belongs to
    page_parts = {}
    for name, sprite in atlas["sprites"].items():
        page = atlas["pages"][sprite["page"]]
        part = GROUP_PARTS.get(name.split("/")[0], ORDER[-1])
        if page not in page_parts or ORDER.index(part) < ORDER.index(page_parts[page]):
            page_parts[page] = part
    members = {part: [] for part in ORDER}
    for rel in files_under(scenes):
        members["start" if rel in START_SCENES else "early"].append(("/scenes/" + rel, os.path.join(scenes, rel)))
    for rel in files_under(data):
        if rel.startswith("atlas") and rel.endswith(".png") and rel not in atlas["pages"]:
            continue  # left behind by an earlier packing
        members[part_of_data_file(rel, page_parts)].append(("/data/" + rel, os.path.join(data, rel)))
    table = []
    for part in ORDER:
        if not members[part]:
            continue
        pack = "frosting-" + part + ".pack"
        listed = []
        with open(os.path.join(site, pack) + ".tmp", "wb") as out:
            for path, source in members[part]:
                with open(source, "rb") as f:
                    data_bytes = f.read()
                out.write(data_bytes)
                listed.append([path, len(data_bytes)])
        os.replace(os.path.join(site, pack) + ".tmp", os.path.join(site, pack))
        scenes_of = sorted(s for s, p in SCENE_PARTS.items() if p == part)
        table.append({"name": part, "file": pack, "files": listed, "scenes": scenes_of})
    # packs of parts no longer made go, and the one package of every file the site had before it had parts
    for name in os.listdir(site):
        stem = name.split(".")[0]
        if (stem.startswith("frosting-") and stem[len("frosting-"):] not in members and stem != "frosting-later") or \
                name.startswith("frosting.data"):
            os.remove(os.path.join(site, name))
    with open(table_path, "w", encoding="utf-8") as f:
        json.dump(table, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
