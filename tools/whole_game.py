#!/usr/bin/env python3
"""Writes scenes/WholeGame.script: two rounds of the whole game on a fresh install, put together from the shipped
parts so it stays in step with them.

  round 1: splash, menu, cake 1 through the six kitchen stages (scenes/FreshGame.script), the doll scene on level 0
           (scenes/DollCake0.script: doll, contest, fifty bites), Next;
  between: the kitchen Next opened goes Home, and the menu now shows cake 2 unlocked;
  round 2: cake 2 from the menu through the kitchen again (FreshGame's kitchen part), the doll scene on level 1
           (scenes/DollCake1.script up to its Next), Home to the menu.

Script times are absolute game seconds, so each part is shifted to the moment its scene opens. Those moments are
measured by playing the script so far headless and reading "Loaded scene" from the log (a headless run steps a
fixed 1/60 s, so a run plays the same every time).

    tools/whole_game.py [build/frosting]
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")
LINE = re.compile(r"^at\s+([0-9.]+)\s+(.*)$")

# FreshGame's menu taps; its kitchen part starts with the first line after them
MENU_TAPS = 2
# after a scene opens: when the kitchen's Home is pressed, and when the menu's Play and cake button are
KITCHEN_HOME_AFTER = 3.0
MENU_PLAY_AFTER = 3.5
MENU_CAKE_AFTER = 4.0
MENU_SHOT_AFTER = 3.8
# how long the last part runs on after its final line
TAIL = 6.0


def actions(name):
    out = []
    with open(os.path.join(SCENES, name)) as f:
        for raw in f:
            m = LINE.match(raw.strip())
            if m:
                out.append((float(m.group(1)), m.group(2)))
    return out


def shifted(parts, offset, shots=None):
    lines = []
    for t, a in parts:
        if a.startswith("screenshot "):
            if shots is None:
                continue
            a = "screenshot " + shots(a.split(None, 1)[1])
        lines.append(f"at {t + offset:.2f} {a}")
    return lines


def loads(binary, script, seconds):
    """Scene name -> list of game times it was opened, from a headless run of the script."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "s.script")
        log = os.path.join(tmp, "log.txt")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        subprocess.run([binary, "--headless", "--seconds", f"{seconds:.1f}", "--script", path, "--log", log,
                        "--prefs", os.path.join(tmp, "prefs.json"), "--seed", "1"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=tmp)
        found = {}
        with open(log) as f:
            for raw in f:
                m = re.match(r"^([0-9.]+) Loaded scene (\S+)", raw)
                if m:
                    found.setdefault(m.group(2), []).append(float(m.group(1)))
        return found


def opened(binary, script, scene, nth, seconds):
    times = loads(binary, script, seconds).get(scene, [])
    if len(times) < nth:
        sys.exit(f"{scene} did not open {nth} time(s) within {seconds:.0f} s")
    return times[nth - 1]


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "frosting"))
    fresh = actions("FreshGame.script")
    menu, kitchen = fresh[:MENU_TAPS], fresh[MENU_TAPS:]
    doll0, doll1 = actions("DollCake0.script"), actions("DollCake1.script")
    doll1 = doll1[: next(i for i, (_, a) in enumerate(doll1) if a.endswith("/NextCake"))]

    out = ["# Two rounds of the whole game on a fresh install (written by tools/whole_game.py; run it again after",
           "# changing FreshGame.script or DollCake0/1.script).", "# round 1: menu, cake 1 through the six kitchen stages"]
    out += shifted(fresh, 0, lambda f: "round1_" + f)
    doll_at = opened(binary, out, "DollCakeGamePlay", 1, fresh[-1][0] + 60)
    out.append(f"# the doll scene, level 0 (opened at {doll_at:.2f}): the doll, the contest, fifty bites, Next")
    out += shifted(doll0, doll_at, lambda f: "round1_" + f)
    kitchen_at = opened(binary, out, "CakeGamePlay", 2, doll_at + doll0[-1][0] + 60)
    out.append(f"# Next opened the kitchen on cake 2 (at {kitchen_at:.2f}); Home goes back to the menu")
    out.append(f"at {kitchen_at + KITCHEN_HOME_AFTER:.2f} tap @Canvas/Home")
    menu_at = opened(binary, out, "MainMenu", 2, kitchen_at + KITCHEN_HOME_AFTER + 60)
    out.append(f"# the menu (opened at {menu_at:.2f}) with cake 2 unlocked; round 2 starts on it")
    out.append(f"at {menu_at + MENU_PLAY_AFTER:.2f} {menu[0][1]}")
    out.append(f"at {menu_at + MENU_SHOT_AFTER:.2f} screenshot round2_menu.png")
    out.append(f"at {menu_at + MENU_CAKE_AFTER:.2f} {menu[1][1].replace('/Content/0/', '/Content/1/')}")
    out += shifted(kitchen, menu_at + MENU_CAKE_AFTER - menu[-1][0], lambda f: "round2_" + f)
    doll_at = opened(binary, out, "DollCakeGamePlay", 2, menu_at + MENU_CAKE_AFTER + kitchen[-1][0] + 60)
    out.append(f"# the doll scene, level 1 (opened at {doll_at:.2f}): the doll, the contest, fifty bites, Home")
    out += shifted(doll1, doll_at, lambda f: "round2_" + f)
    home_at = doll_at + doll1[-1][0] + 1.0
    out.append(f"at {home_at:.2f} tap @Comparison/Home")
    out.append("# and the menu opens again a few seconds later")
    with open(os.path.join(SCENES, "WholeGame.script"), "w") as f:
        f.write("\n".join(out) + "\n")
    print(f"scenes/WholeGame.script: {len(out)} lines, plays to {home_at + TAIL:.1f} s")


if __name__ == "__main__":
    main()
