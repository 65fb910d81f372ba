"""Writes the rim form of each layer-cake decoration (assets/art/kitchen/extra_deco_rim_N.svg) from its top form
(extra_deco_N.svg): the same pieces, in a row along the front edge of the layer's top face. A layer shows its rim
form once the next layer sits on it, so what the child put on it still shows around the finished cake; the doll
scene's saved-cake pictures are drawn from these rims too (dollcake/tools/doll_art.py). Run from the repository
root after changing a decoration."""
import math
import re
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
ART = "assets/art/kitchen"
W, H = 520, 180
# the top face of kitchen/extra_layer: an ellipse about (260, 52), 247 by 39; the next layer covers it down to
# about y 56 in the middle, so the pieces stand on its front edge
FACE_X, FACE_Y, FACE_RX, FACE_RY = 260, 52, 247, 39
FRONT = 0.78  # how far towards the front edge, as a share of the face's half depth
SPAN = (62, 458)


def pieces(root):
    """Each top-level piece of a decoration with the point it stands on."""
    out = []
    for el in root:
        tr = el.get("transform", "")
        m = re.match(r"translate\(([-\d.]+)[ ,]+([-\d.]+)\)", tr)
        r = re.match(r"rotate\([-\d.]+[ ,]+([-\d.]+)[ ,]+([-\d.]+)\)", tr)
        if m:
            out.append((float(m.group(1)), float(m.group(2)), el))
        elif r:
            out.append((float(r.group(1)), float(r.group(2)), el))
    return out


def rim(n):
    ET.register_namespace("", SVG)
    tree = ET.parse(f"{ART}/extra_deco_{n}.svg")
    root = tree.getroot()
    note = re.search(r"<!-- decoration \d+, ([a-z ]+),", open(f"{ART}/extra_deco_{n}.svg").read()).group(1)
    items = sorted(pieces(root), key=lambda p: p[0])
    count = min(len(items), 15 if len(items) > 13 else 9 if len(items) > 9 else 7)
    step = (len(items) - 1) / max(count - 1, 1)
    chosen = [items[round(k * step)] for k in range(count)]
    body = []
    for k, (x, y, el) in enumerate(chosen):
        nx = SPAN[0] + (SPAN[1] - SPAN[0]) * k / max(count - 1, 1)
        t = (nx - FACE_X) / FACE_RX
        ny = FACE_Y + FRONT * FACE_RY * math.sqrt(max(0.0, 1 - t * t))
        piece = ET.tostring(el, encoding="unicode").replace(f' xmlns="{SVG}"', "")
        body.append(f'<g transform="translate({nx - x:.1f} {ny - y:.1f})">{piece}</g>')
    text = (f'<svg xmlns="{SVG}" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n'
            f"  <!-- decoration {n}, {note}, round the front edge of a layer's top face (its rim form, written by "
            f"kitchen/tools/deco_rim.py); same frame as kitchen/extra_layer -->\n  " + "".join(body) + "\n</svg>\n")
    with open(f"{ART}/extra_deco_rim_{n}.svg", "w") as f:
        f.write(text)


if __name__ == "__main__":
    for n in range(1, 9):
        rim(n)
