"""Draws the doll-cake art (assets/art/doll/*.svg): eight dolls with their dresses, prints, tools, accessories,
stamps, cake layers and the scene's panels, all in the house style (flat pastels, one soft highlight, a dark
warm outline). Run from the repository root: python3 dollcake/tools/doll_art.py"""
import math
import os

OUT = "assets/art/doll"
INK = "#5B3A29"
CREAM = "#FFF4E0"

# the doll canvas: 6 x 9.5 units at 50 px a unit, so the outline is 3 px (6 px at 100 px a unit)
DW, DH, PX = 300, 475, 50
SW = 3


def svg(w, h, body, note):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <!-- {note} -->\n{body}\n</svg>\n')


def write(name, w, h, body, note):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(svg(w, h, body, note))


def g(inner, sw=SW):
    return (f'  <g stroke="{INK}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round">\n'
            f'{inner}\n  </g>')


def hl(cx, cy, rx, ry, rot=-20, op=0.45):
    return (f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" opacity="{op}" '
            f'transform="rotate({rot} {cx} {cy})"/>')


# --- the eight dolls -------------------------------------------------------------------------------------------
# skin, hair colour, hair style, skirt shape, print motif, shoes
LEVELS = [
    dict(name="strawberry", skin="#FFD9C2", hair="#7A4A32", style="pigtails", skirt="aline", print="hearts",
         shoes="#FF7A9A", slip="#FFF4E0"),
    dict(name="chocolate", skin="#C98B5E", hair="#3E2618", style="puffs", skirt="ballgown", print="dots",
         shoes="#7A4A32", slip="#FFF4E0"),
    dict(name="mint", skin="#F2C29B", hair="#E8B04A", style="ponytail", skirt="tiered", print="stars",
         shoes="#7ED9B5", slip="#FFF4E0"),
    dict(name="lemon", skin="#FFE3D3", hair="#E0713F", style="bob", skirt="tutu", print="flowers",
         shoes="#FFD95A", slip="#FFF4E0"),
    dict(name="blueberry", skin="#8D5A3B", hair="#2A1A12", style="braids", skirt="bell", print="diamonds",
         shoes="#7CC8F2", slip="#FFF4E0"),
    dict(name="rainbow", skin="#F7CDB0", hair="#B79CF2", style="long", skirt="petal", print="swirls",
         shoes="#B79CF2", slip="#FFF4E0"),
    dict(name="cherry", skin="#E0AC80", hair="#5A2E1E", style="bun", skirt="bubble", print="cherries",
         shoes="#F26D7D", slip="#FFF4E0"),
    dict(name="vanilla", skin="#FFD9C2", hair="#F2D27A", style="curls", skirt="gown", print="scallops",
         shoes="#FFF4E0", slip="#FFF4E0"),
]

# the dress: a bodice from the shoulders to the waist, then the skirt; every path in doll-canvas pixels
BODICE = "M116 172 q34 -8 68 0 l-6 74 h-56z"
BODICE_BOX = (108, 160, 192, 252)
WAIST = 246


def skirt_path(shape):
    w = WAIST
    if shape == "aline":
        return f"M122 {w} h56 l46 150 q-68 16 -148 0z", [(122, w), (178, w), (224, w + 150), (76, w + 150)]
    if shape == "ballgown":
        return (f"M122 {w} h56 q60 40 66 150 q-94 20 -188 0 q6 -110 66 -150z",
                [(122, w), (178, w), (244, w + 150), (56, w + 150)])
    if shape == "tiered":
        return (f"M124 {w} h52 l14 46 q20 2 24 6 l14 50 q18 2 22 8 l8 38 q-108 16 -216 0 l8 -38 q4 -6 22 -8 "
                f"l14 -50 q4 -4 24 -6z", [(124, w), (176, w), (246, w + 140), (54, w + 140)])
    if shape == "tutu":
        pts = []
        d = f"M120 {w} h60 q54 20 78 70"
        for i in range(6):
            x0 = 258 - i * 36
            d += f" q-9 14 -18 0 q-9 14 -18 0"
        d += f" q24 -50 78 -70z"
        return d, [(120, w), (180, w), (258, w + 72), (42, w + 72)]
    if shape == "bell":
        return (f"M124 {w} h52 q10 60 48 96 q14 20 6 40 q-80 16 -160 0 q-8 -20 6 -40 q38 -36 48 -96z",
                [(124, w), (176, w), (230, w + 136), (70, w + 136)])
    if shape == "petal":
        return (f"M122 {w} h56 q40 50 50 120 q-20 16 -40 4 q-18 22 -38 4 q-18 22 -38 0 q-20 14 -40 -6 "
                f"q10 -72 50 -122z", [(122, w), (178, w), (228, w + 124), (72, w + 124)])
    if shape == "bubble":
        return (f"M122 {w} h56 q62 40 52 100 q-4 14 -24 16 q-56 10 -112 0 q-20 -2 -24 -16 q-10 -60 52 -100z",
                [(122, w), (178, w), (234, w + 110), (66, w + 110)])
    # gown: long and flowing to the shoes
    return (f"M124 {w} h52 q30 80 64 170 q-90 16 -180 0 q34 -90 64 -170z",
            [(124, w), (176, w), (240, w + 170), (60, w + 170)])


def skirt_box(shape):
    _, pts = skirt_path(shape)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return (min(xs) - 6, min(ys) - 6, max(xs) + 6, max(ys) + 14)


def motif(kind, x, y, s, fill):
    """One print motif centred at (x, y), about s px across."""
    if kind == "hearts":
        return (f'<path d="M{x} {y + s * 0.35} q{-s * 0.6} {-s * 0.4} {-s * 0.3} {-s * 0.75} '
                f'q{s * 0.2} {-s * 0.2} {s * 0.3} {s * 0.05} q{s * 0.1} {-s * 0.25} {s * 0.3} {-s * 0.05} '
                f'q{s * 0.3} {s * 0.35} {-s * 0.3} {s * 0.75}z" fill="{fill}"/>')
    if kind == "dots":
        return f'<circle cx="{x}" cy="{y}" r="{s * 0.32}" fill="{fill}"/>'
    if kind == "stars":
        return f'<path d="{star_d(x, y, s * 0.5, s * 0.22, 5)}" fill="{fill}"/>'
    if kind == "flowers":
        r = s * 0.18
        pet = "".join(f'<circle cx="{x + math.cos(a) * r * 1.3:.1f}" cy="{y + math.sin(a) * r * 1.3:.1f}" '
                      f'r="{r:.1f}" fill="{fill}"/>' for a in [i * math.pi * 2 / 5 for i in range(5)])
        return pet + f'<circle cx="{x}" cy="{y}" r="{r * 0.8:.1f}" fill="#FFD95A"/>'
    if kind == "diamonds":
        return f'<path d="M{x} {y - s * 0.45} l{s * 0.3} {s * 0.45} l{-s * 0.3} {s * 0.45} l{-s * 0.3} {-s * 0.45}z" fill="{fill}"/>'
    if kind == "swirls":
        return (f'<path d="M{x - s * 0.3} {y} q0 {-s * 0.35} {s * 0.3} {-s * 0.35} q{s * 0.3} 0 {s * 0.3} {s * 0.3} '
                f'q0 {s * 0.2} {-s * 0.2} {s * 0.2}" fill="none" stroke="{fill}" stroke-width="{s * 0.16:.1f}" '
                f'stroke-linecap="round"/>')
    if kind == "cherries":
        return (f'<path d="M{x - s * 0.2} {y + s * 0.1} q{s * 0.15} {-s * 0.5} {s * 0.35} {-s * 0.55} '
                f'M{x + s * 0.2} {y + s * 0.1} q0 {-s * 0.4} {-s * 0.05} {-s * 0.55}" fill="none" stroke="{fill}" '
                f'stroke-width="{s * 0.08:.1f}"/><circle cx="{x - s * 0.2}" cy="{y + s * 0.2}" r="{s * 0.2}" '
                f'fill="{fill}"/><circle cx="{x + s * 0.2}" cy="{y + s * 0.2}" r="{s * 0.2}" fill="{fill}"/>')
    # scallops: little arches
    return (f'<path d="M{x - s * 0.4} {y} q{s * 0.2} {s * 0.35} {s * 0.4} 0 q{s * 0.2} {s * 0.35} {s * 0.4} 0" '
            f'fill="none" stroke="{fill}" stroke-width="{s * 0.14:.1f}" stroke-linecap="round"/>')


def star_d(cx, cy, ro, ri, n):
    pts = []
    for i in range(n * 2):
        r = ro if i % 2 == 0 else ri
        a = -math.pi / 2 + i * math.pi / n
        pts.append(f"{cx + math.cos(a) * r:.1f} {cy + math.sin(a) * r:.1f}")
    return "M" + " L".join(pts) + "z"


def print_motifs(kind, box, step, fill, clip_id, path_d):
    x0, y0, x1, y1 = box
    out = [f'<clipPath id="{clip_id}"><path d="{path_d}"/></clipPath>', f'<g clip-path="url(#{clip_id})">']
    row = 0
    y = y0 + step * 0.5
    while y < y1:
        x = x0 + (step * 0.5 if row % 2 else step * 0.1)
        while x < x1:
            out.append(motif(kind, round(x, 1), round(y, 1), step * 0.55, fill))
            x += step
        y += step * 0.8
        row += 1
    out.append("</g>")
    return "\n".join(out)


def crop(box):
    x0, y0, x1, y1 = box
    return x0, y0, x1 - x0, y1 - y0


def part_svg(name, box, body, note):
    x0, y0, w, h = crop(box)
    write(name, w, h, f'  <g transform="translate({-x0} {-y0})">\n{body}\n  </g>', note)


def dress_parts(i, lv):
    """The eight dress pictures of one doll, each cut to its part: the pale 'paint me' card, the white colour
    layer a chosen colour tints, the grey overlay part (the overlay blend turns its grey into the colour and keeps
    the print light) and the print alone."""
    parts = {}
    sk_d, _ = skirt_path(lv["skirt"])
    for part, d, box in (("bodice", BODICE, BODICE_BOX), ("skirt", sk_d, skirt_box(lv["skirt"]))):
        parts[part] = box
        step = 22 if part == "bodice" else 30
        pale = (g(f'    <path d="{d}" fill="#F4EEF8" stroke-dasharray="7 6"/>') + "\n" +
                print_motifs("dots", box, step * 1.4, "#E2D6EE", f"p{i}{part}", d))
        part_svg(f"doll{i}_{part}_pale", box, pale, f"doll {i} {part}, not painted yet")
        part_svg(f"doll{i}_{part}_white", box,
                 g(f'    <path d="{d}" fill="#FFFFFF"/>') + "\n" + shine(part, box),
                 f"doll {i} {part} in white, tinted by the chosen paint")
        grey = (g(f'    <path d="{d}" fill="#808080"/>') + "\n" +
                print_motifs(lv["print"], box, step, "#F2F2F2", f"g{i}{part}", d) + "\n" +
                g(f'    <path d="{d}" fill="none"/>') + "\n" + shine(part, box))
        part_svg(f"doll{i}_{part}_grey", box, grey, f"doll {i} {part} with its print, coloured by the overlay")
        part_svg(f"doll{i}_{part}_print", box, print_motifs(lv["print"], box, step, "#FFFFFF", f"q{i}{part}", d),
                 f"doll {i} {part} print alone, painted on")
    return parts


def shine(part, box):
    x0, y0, x1, y1 = box
    return hl(x0 + (x1 - x0) * 0.32, y0 + (y1 - y0) * 0.22, (x1 - x0) * 0.12, 4)


def hair_back(style, c):
    if style == "pigtails":
        return f'<circle cx="76" cy="112" r="26" fill="{c}"/><circle cx="224" cy="112" r="26" fill="{c}"/>'
    if style == "puffs":
        return f'<circle cx="84" cy="56" r="34" fill="{c}"/><circle cx="216" cy="56" r="34" fill="{c}"/>'
    if style == "ponytail":
        return f'<path d="M200 70 q60 10 50 90 q-6 40 -30 56 q10 -50 -20 -100z" fill="{c}"/>'
    if style == "braids":
        b = ""
        for x in (92, 208):
            for k in range(4):
                b += f'<ellipse cx="{x}" cy="{150 + k * 22}" rx="14" ry="13" fill="{c}"/>'
        return b
    if style == "long":
        return f'<path d="M86 90 q-20 110 -6 170 h152 q14 -60 -6 -170z" fill="{c}"/>'
    if style == "bun":
        return f'<circle cx="150" cy="30" r="28" fill="{c}"/>'
    if style == "curls":
        return "".join(f'<circle cx="{x}" cy="{y}" r="20" fill="{c}"/>' for x, y in
                       ((92, 100), (86, 132), (94, 162), (208, 100), (214, 132), (206, 162)))
    return ""  # bob


def hair_front(style, c):
    cap = f'<path d="M92 104 q-6 -74 58 -78 q64 4 58 78 q-10 -30 -30 -38 q-8 18 -30 20 q8 -12 4 -22 q-22 24 -52 24 q-4 8 -8 16z" fill="{c}"/>'
    if style == "bob":
        return f'<path d="M86 128 q-8 -104 64 -104 q72 0 64 104 q-10 4 -16 -4 q-2 -40 -24 -52 q-24 22 -60 20 q-14 14 -12 36 q-6 8 -16 0z" fill="{c}"/>'
    if style == "puffs" or style == "curls":
        return f'<path d="M92 104 q-6 -74 58 -78 q64 4 58 78 q-14 -22 -24 -28 q-10 10 -34 10 q-24 0 -34 -10 q-10 6 -24 28z" fill="{c}"/>'
    return cap


def doll_body(i, lv, done):
    s, hc = lv["skin"], lv["hair"]
    body = []
    body.append(hair_back(lv["style"], hc))
    # legs and shoes
    body.append(f'<rect x="128" y="380" width="16" height="70" rx="8" fill="{s}"/>'
                f'<rect x="156" y="380" width="16" height="70" rx="8" fill="{s}"/>')
    body.append(f'<path d="M116 452 q0 -14 20 -14 q16 0 16 14 q0 10 -18 10 q-18 0 -18 -10z" fill="{lv["shoes"]}"/>'
                f'<path d="M148 452 q0 -14 16 -14 q20 0 20 14 q0 10 -18 10 q-18 0 -18 -10z" fill="{lv["shoes"]}"/>')
    # the left arm down at her side; the right one down too while she waits, raised to wave once she is finished
    # (the waving arm is also a picture of its own, drawn over what she wears)
    right = RIGHT_ARM_UP if done else "M182 182 q22 40 28 100"
    for d in ("M118 182 q-22 40 -28 100", right):
        body.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="22"/>'
                    f'<path d="{d}" fill="none" stroke="{s}" stroke-width="14"/>')
    body.append(f'<circle cx="90" cy="288" r="11" fill="{s}"/>')
    body.append(f'<circle cx="224" cy="102" r="12" fill="{s}" stroke="{INK}" stroke-width="3"/>' if done else
                f'<circle cx="210" cy="288" r="11" fill="{s}"/>')
    # slip under the dress (what shows before it is painted)
    body.append(f'<path d="M120 170 h60 l-4 80 l30 140 q-56 12 -112 0 l30 -140z" fill="{lv["slip"]}"/>')
    # neck and head
    body.append(f'<rect x="140" y="138" width="20" height="36" rx="7" fill="{s}"/>')
    body.append(f'<circle cx="150" cy="92" r="60" fill="{s}"/>')
    body.append(hair_front(lv["style"], hc))
    if lv["style"] == "pigtails":
        body.append('<path d="M56 96 l14 10 l-14 10 q-6 -10 0 -20z M96 96 l-14 10 l14 10 q6 -10 0 -20z" fill="#FFD95A"/>'
                    '<path d="M204 96 l14 10 l-14 10 q-6 -10 0 -20z M244 96 l-14 10 l14 10 q6 -10 0 -20z" fill="#FFD95A"/>')
    inner = "\n    ".join(body)
    face = []
    if done:
        # closed happy eyes and a big smile
        face.append(f'<path d="M118 98 q10 -12 20 0 M162 98 q10 -12 20 0" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
        face.append(f'<path d="M132 118 q18 22 36 0 q-18 6 -36 0z" fill="#E5566F" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        face.append(f'<path d="{star_d(214, 58, 9, 4, 4)}" fill="#FFFFFF" opacity="0.9"/>')
    else:
        face.append(f'<ellipse cx="128" cy="98" rx="8" ry="10" fill="{INK}"/><ellipse cx="172" cy="98" rx="8" ry="10" fill="{INK}"/>')
        face.append('<circle cx="131" cy="94" r="3" fill="#FFFFFF"/><circle cx="175" cy="94" r="3" fill="#FFFFFF"/>')
        face.append(f'<path d="M138 120 q12 12 24 0" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    face.append('<ellipse cx="112" cy="116" rx="11" ry="7" fill="#FF7A9A" opacity="0.5"/>'
                '<ellipse cx="188" cy="116" rx="11" ry="7" fill="#FF7A9A" opacity="0.5"/>')
    out = g("    " + inner) + "\n  " + "\n  ".join(face) + "\n" + hl(122, 46, 18, 7)
    write(f"doll{i}_{'done' if done else 'body'}", DW, DH, out,
          f"doll {i} ({lv['name']}), {'finished and beaming' if done else 'waiting to be dressed'}; 6 x 9.5 units")


RIGHT_ARM_UP = "M182 182 q26 -26 40 -74"


def doll_arm(i, lv):
    s = lv["skin"]
    d = RIGHT_ARM_UP
    body = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{s}" stroke-width="14" stroke-linecap="round"/>'
            f'<circle cx="224" cy="102" r="12" fill="{s}" stroke="{INK}" stroke-width="3"/>')
    box = (166, 84, 244, 196)
    part_svg(f"doll{i}_arm", box, "  " + body, f"doll {i}'s right arm, waving once she is finished")
    return box


# --- accessories -----------------------------------------------------------------------------------------------
# each drawn on its own small canvas at 50 px a unit; "grey" ones are coloured by the overlay blend

def acc_tiara():
    return 110, 60, g('<path d="M8 52 l6 -36 l18 18 l23 -30 l23 30 l18 -18 l6 36z" fill="#FFD95A"/>'
                      '<circle cx="55" cy="34" r="7" fill="#FF7A9A"/><circle cx="26" cy="40" r="5" fill="#7CC8F2"/>'
                      '<circle cx="84" cy="40" r="5" fill="#7CC8F2"/>') + hl(40, 22, 8, 3), False, "tiara"


def acc_bow():
    return 80, 50, g('<path d="M40 25 q-30 -26 -34 -4 q-4 24 34 4z M40 25 q30 -26 34 -4 q4 24 -34 4z" fill="#808080"/>'
                     '<circle cx="40" cy="25" r="7" fill="#9A9A9A"/>') + hl(22, 16, 7, 3), True, "bow"


def acc_necklace():
    beads = "".join(f'<circle cx="{14 + k * 9}" cy="{8 + 18 * math.sin(k / 6 * math.pi):.1f}" r="5" fill="#FFF4E0"/>'
                    for k in range(7))
    return 84, 40, g(beads + '<path d="M42 26 l7 8 l-7 8 l-7 -8z" fill="#FF7A9A"/>', 2), False, "necklace"


def acc_handbag():
    return 64, 62, g('<path d="M18 26 q0 -22 14 -22 q14 0 14 22" fill="none" stroke-width="5"/>'
                     '<path d="M6 26 h52 l-4 30 h-44z" fill="#808080"/><circle cx="32" cy="38" r="5" fill="#FFD95A"/>') \
        + hl(20, 34, 8, 3), True, "handbag"


def acc_wand():
    return 50, 120, g('<rect x="22" y="40" width="6" height="76" rx="3" fill="#FFF4E0"/>'
                      f'<path d="{star_d(25, 26, 22, 10, 5)}" fill="#FFD95A"/>') + hl(18, 18, 6, 3), False, "wand"


def acc_flowers():
    fl = ""
    for k, c in enumerate(("#FF7A9A", "#FFD95A", "#B79CF2", "#7ED9B5", "#7CC8F2")):
        x = 14 + k * 22
        y = 26 - 10 * math.sin(k / 4 * math.pi)
        fl += "".join(f'<circle cx="{x + math.cos(a) * 6:.1f}" cy="{y + math.sin(a) * 6:.1f}" r="6" fill="{c}"/>'
                      for a in [j * math.pi * 2 / 5 for j in range(5)])
        fl += f'<circle cx="{x}" cy="{y:.1f}" r="4" fill="#FFF4E0"/>'
    return 120, 46, g('<path d="M6 34 q54 -36 108 0" fill="none" stroke="#7ED9B5" stroke-width="5"/>' + fl, 2), \
        False, "flower crown"


def acc_hat():
    return 130, 80, g('<ellipse cx="65" cy="62" rx="60" ry="14" fill="#808080"/>'
                      '<path d="M34 60 q0 -50 31 -52 q31 2 31 52z" fill="#8C8C8C"/>'
                      '<path d="M34 50 q31 10 62 0 v8 q-31 10 -62 0z" fill="#FFF4E0"/>') + hl(50, 22, 9, 4), True, "sun hat"


def acc_headband():
    return 120, 40, g('<path d="M8 34 q52 -40 104 0" fill="none" stroke-width="12" stroke="#5B3A29"/>'
                      '<path d="M8 34 q52 -40 104 0" fill="none" stroke-width="6" stroke="#808080"/>'
                      '<circle cx="88" cy="14" r="9" fill="#8C8C8C"/>', 3), True, "headband"


def acc_earrings():
    return 100, 30, g('<circle cx="12" cy="14" r="8" fill="#7CC8F2"/><circle cx="88" cy="14" r="8" fill="#7CC8F2"/>', 2) \
        + hl(9, 10, 3, 2) + hl(85, 10, 3, 2), False, "earrings"


def acc_sash():
    return 80, 34, g('<path d="M4 10 q36 12 72 0 v14 q-36 12 -72 0z" fill="#808080"/>'
                     '<circle cx="40" cy="20" r="8" fill="#FFD95A"/>') + hl(20, 14, 7, 2), True, "sash"


# the buttons of the small jewellery show it large and close up (on the doll it is a couple of dots)
def btn_earrings():
    one = lambda x: (f'<circle cx="{x}" cy="14" r="8" fill="none" stroke="#FFD95A" stroke-width="5"/>'
                     f'<path d="M{x} 22 v8" stroke-width="4"/>'
                     f'<path d="M{x} 30 q-16 18 -14 32 q2 14 14 14 q12 0 14 -14 q2 -14 -14 -32z" fill="#7CC8F2"/>')
    return 100, 84, g(one(28) + one(72), 3) + hl(22, 56, 4, 7, 0) + hl(66, 56, 4, 7, 0)


def btn_necklace():
    pts = [(14 + k * 12, 10 + 34 * math.sin(k / 6 * math.pi)) for k in range(7)]
    chain = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts)
    beads = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="#FFF4E0"/>' for x, y in pts if abs(x - 50) > 4)
    heart = 'M50 82 q-20 -12 -16 -26 q4 -10 16 -2 q12 -8 16 2 q4 14 -16 26z'
    return 100, 90, g(f'<path d="{chain}" fill="none" stroke="#FFD95A" stroke-width="4"/>' + beads +
                      f'<path d="M50 44 v10" stroke-width="4"/><path d="{heart}" fill="#FF7A9A"/>', 3) + hl(44, 60, 4, 3)


BUTTON_ICONS = dict(earrings=btn_earrings, necklace=btn_necklace)

ACCESSORIES = dict(tiara=acc_tiara, bow=acc_bow, necklace=acc_necklace, handbag=acc_handbag, wand=acc_wand,
                   flowers=acc_flowers, hat=acc_hat, headband=acc_headband, earrings=acc_earrings, sash=acc_sash)
# where each sits on the doll (doll-canvas pixels of its centre)
ACC_PLACE = dict(tiara=(150, 34), bow=(214, 70), necklace=(150, 178), handbag=(84, 300), wand=(92, 262),
                 flowers=(150, 36), hat=(150, 30), headband=(150, 44), earrings=(150, 112), sash=(150, 240))

# stamps: white, so the tap colours tint them
STAMPS = ["hearts", "stars", "gems", "flowers", "pearls", "butterflies", "candies", "snowflakes"]


def stamp_svg(kind):
    w = h = 36
    c = 18
    if kind == "hearts":
        d = f'<path d="M18 30 q-16 -10 -12 -20 q4 -8 12 -2 q8 -6 12 2 q4 10 -12 20z" fill="#FFFFFF"/>'
    elif kind == "stars":
        d = f'<path d="{star_d(c, c, 15, 7, 5)}" fill="#FFFFFF"/>'
    elif kind == "gems":
        d = '<path d="M8 12 l6 -6 h8 l6 6 l-10 18z" fill="#FFFFFF"/><path d="M8 12 h20" fill="none"/>'
    elif kind == "flowers":
        d = "".join(f'<circle cx="{c + math.cos(a) * 7:.1f}" cy="{c + math.sin(a) * 7:.1f}" r="6" fill="#FFFFFF"/>'
                    for a in [j * math.pi * 2 / 5 for j in range(5)]) + f'<circle cx="{c}" cy="{c}" r="4" fill="#FFD95A"/>'
    elif kind == "pearls":
        d = f'<circle cx="{c}" cy="{c}" r="11" fill="#FFFFFF"/>'
    elif kind == "butterflies":
        d = ('<path d="M18 18 q-14 -16 -14 -2 q0 10 14 2z M18 18 q14 -16 14 -2 q0 10 -14 2z '
             'M18 18 q-10 12 -8 14 q6 0 8 -14z M18 18 q10 12 8 14 q-6 0 -8 -14z" fill="#FFFFFF"/>')
    elif kind == "candies":
        d = ('<path d="M10 18 l-7 -6 v12z M26 18 l7 -6 v12z" fill="#FFFFFF"/><circle cx="18" cy="18" r="8" fill="#FFFFFF"/>'
             '<path d="M13 13 q5 10 10 10" fill="none" stroke-width="2"/>')
    else:
        d = "".join(f'<path d="M18 18 L{c + math.cos(a) * 14:.1f} {c + math.sin(a) * 14:.1f}" stroke-width="5"/>'
                    for a in [j * math.pi / 3 for j in range(6)])
        d = f'<g stroke="#5B3A29">{d}</g>' + "".join(
            f'<path d="M18 18 L{c + math.cos(a) * 14:.1f} {c + math.sin(a) * 14:.1f}" stroke="#FFFFFF" stroke-width="2"/>'
            for a in [j * math.pi / 3 for j in range(6)])
        return w, h, d
    return w, h, g(d, 2) + hl(13, 11, 4, 2)


# --- cake layers: eight creams, eight decorations ------------------------------------------------------------
# in the order of the kitchen's cream panel: a saved cake names its creams by their place there
CREAMS = [("strawberry", "#FF7A9A"), ("mint", "#7ED9B5"), ("sky", "#7CC8F2"), ("lemon", "#FFD95A"),
          ("chocolate", "#8B5A3C"), ("lavender", "#B79CF2"), ("vanilla", "#FFF4E0"), ("orange", "#FFA95A")]
DECOS = ["cherries", "sprinkles", "hearts", "stars", "candles", "berries", "flowers", "pearls"]
# a tier's three pictures share one canvas: 2.4 x 1.2 units at 100 px a unit
TW, TH = 240, 120


def darker(hexc, f=0.82):
    r, gg, b = (int(hexc[k:k + 2], 16) for k in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(gg * f), int(b * f))


def tier_svgs():
    for k, (name, c) in enumerate(CREAMS):
        body = g(f'<rect x="8" y="44" width="224" height="70" rx="18" fill="{c}" stroke-width="6"/>'
                 f'<path d="M8 92 h224" stroke="{darker(c)}" stroke-width="6" fill="none"/>', 6) + \
            hl(60, 62, 30, 6, 0)
        write(f"tier_{k}", TW, TH, body, f"cake layer, {name} cream; 2.4 x 1.2 units")
        drip = "M8 62 q0 -20 20 -20 h184 q20 0 20 20 v8 q-10 14 -20 0 q-12 24 -24 0 q-12 18 -24 0 q-12 26 -24 0 " \
               "q-12 16 -24 0 q-12 22 -24 0 q-12 18 -24 0 q-12 26 -24 0 q-10 12 -20 0 q-10 14 -20 0z"
        write(f"frost_{k}", TW, TH, g(f'<path d="{drip}" fill="{c}" stroke-width="6"/>', 6) + hl(70, 50, 26, 5, 0),
              f"frosting, {name} cream, dripping over a layer; 2.4 x 1.2 units")
    for k, kind in enumerate(DECOS):
        # the kitchen's own decoration k (in its rim form), scaled onto the front of a tier: a saved cake shows
        # exactly what the child put on it, and a lower tier's decoration is not hidden by the tier above
        with open(f"assets/art/kitchen/extra_deco_rim_{k + 1}.svg") as f:
            rim = f.read()
        pieces = rim.split("-->", 1)[1].rsplit("</svg>", 1)[0].strip()
        s = 224 / 494  # the kitchen layer's face is 494 px wide, the tier's 224
        write(f"deco_{k}", TW, TH, f'<g transform="translate({8 - 13 * s:.2f} {58 - 82 * s:.2f}) scale({s:.4f})">'
              f"{pieces}</g>", f"decoration, {kind}, round the front of a cake layer (the kitchen's decoration "
              f"{k + 1} in its rim form)")


# --- tools ---------------------------------------------------------------------------------------------------
def tools():
    write("sponge", 90, 130, g('<rect x="8" y="34" width="74" height="88" rx="24" fill="#FFD95A"/>'
                               '<rect x="8" y="14" width="74" height="34" rx="14" fill="#7ED9B5"/>'
                               '<circle cx="30" cy="78" r="6" fill="#F2C84B"/><circle cx="58" cy="96" r="8" fill="#F2C84B"/>'
                               '<circle cx="52" cy="64" r="5" fill="#F2C84B"/>') + hl(30, 24, 14, 4, 0),
          "a fluffy sponge for unwrapping; 0.9 x 1.3 units (drawn at 100 px a unit)")
    write("brush", 70, 220, g('<rect x="26" y="90" width="18" height="124" rx="9" fill="#B79CF2"/>'
                              '<rect x="20" y="70" width="30" height="30" rx="6" fill="#DADADA"/>') + hl(30, 120, 3, 16, 0),
          "a paintbrush handle; its tip is a picture of its own; 0.7 x 2.2 units")
    write("brush_tip", 70, 220, g('<path d="M22 72 q-4 -40 13 -66 q17 26 13 66z" fill="#FFFFFF"/>'),
          "the paintbrush tip in white, tinted with the paint; 0.7 x 2.2 units")
    write("glitter", 70, 220, g('<rect x="24" y="70" width="22" height="144" rx="11" fill="#FF7A9A"/>'
                                '<path d="M24 72 l11 -50 l11 50z" fill="#FFF4E0"/>'
                                f'<path d="{star_d(35, 20, 16, 7, 5)}" fill="#FFD95A"/>') + hl(30, 120, 3, 18, 0),
          "a glitter pen for painting the print on; 0.7 x 2.2 units")


# --- panels and buttons ----------------------------------------------------------------------------------------
def ui():
    write("back", 284, 504,
          '  <rect width="284" height="504" fill="#FFE6EC"/>\n' +
          "".join(f'  <rect x="{x}" y="0" width="20" height="504" fill="#FFF4E0"/>\n' for x in range(10, 284, 40)) +
          '  <path d="M0 40 q71 40 142 0 q71 40 142 0" fill="none" stroke="#5B3A29" stroke-width="3"/>\n' +
          "".join(f'  <path d="M{x} {44 + 14 * math.sin((x - 10) / 284 * 2 * math.pi * 2):.1f} l10 22 l10 -22z" '
                  f'fill="{["#FF7A9A", "#7ED9B5", "#FFD95A", "#7CC8F2", "#B79CF2"][k % 5]}" stroke="#5B3A29" stroke-width="3" '
                  f'stroke-linejoin="round"/>\n' for k, x in enumerate(range(10, 284, 26))) +
          '  <rect x="0" y="396" width="284" height="108" fill="#B8E8D4"/>\n'
          '  <rect x="0" y="392" width="284" height="10" fill="#7A4A32"/>\n' +
          "".join(f'  <rect x="{x}" y="{y}" width="24" height="24" fill="#DDF4EA"/>\n'
                  for x in range(0, 284, 48) for y in (408, 456)) +
          "".join(f'  <rect x="{x + 24}" y="{y + 24}" width="24" height="24" fill="#DDF4EA"/>\n'
                  for x in range(0, 284, 48) for y in (408,)),
          "the dressing room: striped wall, bunting and a mint checked floor; drawn at 20 px a unit, 14.2 x 25.2")
    write("wrap", 160, 250, '  <rect x="3" y="3" width="154" height="244" rx="22" fill="#FF9DB5" stroke="#5B3A29" stroke-width="3"/>\n' +
          "".join(f'  <circle cx="{x}" cy="{y}" r="6" fill="#FFF4E0"/>\n' for x in range(20, 150, 28) for y in range(20, 240, 28)) +
          '  <rect x="68" y="3" width="24" height="244" fill="#FFD95A" stroke="#5B3A29" stroke-width="3"/>\n'
          '  <rect x="3" y="112" width="154" height="24" fill="#FFD95A" stroke="#5B3A29" stroke-width="3"/>\n'
          '  <path d="M80 124 q-40 -40 -44 -10 q-2 24 44 10z M80 124 q40 -40 44 -10 q2 24 -44 10z" fill="#FFD95A" stroke="#5B3A29" stroke-width="3" stroke-linejoin="round"/>\n' +
          hl(40, 24, 22, 6, 0),
          "gift wrapping over the doll, rubbed away with the sponge; drawn at 25 px a unit")
    write("panel", 130, 600, '  <rect x="5" y="5" width="120" height="590" rx="40" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="18" y="18" width="94" height="564" rx="30" fill="#FFE6EC"/>\n' + hl(50, 30, 26, 6, 0),
          "the tall colour panel; 1.3 x 6 units at 100 px a unit (shown larger)")
    write("swatch", 120, 120, g('<circle cx="60" cy="60" r="52" fill="#FFFFFF" stroke-width="6"/>', 6) + hl(44, 36, 16, 7),
          "a paint swatch in white, tinted with its colour; 1.2 x 1.2 units")
    write("video", 80, 80, g('<circle cx="40" cy="40" r="34" fill="#FFD95A" stroke-width="6"/><path d="M32 26 l20 14 l-20 14z" fill="#FFFFFF" stroke-width="4"/>', 6),
          "video badge on a locked colour: watch a video to use it; 0.8 x 0.8 units")
    write("badge", 140, 140, '  <circle cx="70" cy="74" r="62" fill="#E9B9A0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="70" cy="68" r="62" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n  <circle cx="70" cy="68" r="50" fill="#FFE6EC"/>\n' + hl(48, 30, 18, 6),
          "round badge behind an accessory icon; 1.4 x 1.4 units")
    write("btn_home", 140, 140, '  <circle cx="70" cy="74" r="62" fill="#4FA7D6" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="70" cy="68" r="62" fill="#7CC8F2" stroke="#5B3A29" stroke-width="6"/>\n' +
          g('<path d="M38 70 l32 -28 l32 28 v30 h-64z" fill="#FFF4E0" stroke-width="6"/><rect x="60" y="78" width="20" height="22" fill="#FF7A9A" stroke-width="5"/>', 6) + hl(46, 30, 16, 6),
          "home button; 1.4 x 1.4 units")
    write("btn_done", 140, 140, '  <circle cx="70" cy="74" r="62" fill="#4FB58E" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="70" cy="68" r="62" fill="#7ED9B5" stroke="#5B3A29" stroke-width="6"/>\n' +
          g('<path d="M40 70 l20 20 l40 -42" fill="none" stroke="#FFFFFF" stroke-width="16"/>', 0) +
          f'  <path d="M40 70 l20 20 l40 -42" fill="none" stroke="#5B3A29" stroke-width="24" stroke-linecap="round" stroke-linejoin="round" opacity="0"/>\n' + hl(46, 30, 16, 6),
          "done button: no more stamps; 1.4 x 1.4 units")
    write("btn_cake", 420, 150, '  <rect x="5" y="17" width="410" height="128" rx="64" fill="#D9546F" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="5" y="5" width="410" height="128" rx="64" fill="#FF7A9A" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="40" y="20" width="180" height="20" rx="10" fill="#FFFFFF" opacity="0.45"/>\n' +
          g('<rect x="30" y="60" width="80" height="50" rx="10" fill="#FFF4E0" stroke-width="6"/><rect x="42" y="36" width="56" height="30" rx="8" fill="#FFE6EC" stroke-width="6"/>'
            '<circle cx="70" cy="30" r="8" fill="#F26D7D" stroke-width="5"/>', 6),
          "pink button with a little cake; its label is a text on top; 4.2 x 1.5 units")
    write("btn_taste", 420, 150, '  <rect x="5" y="17" width="410" height="128" rx="64" fill="#4FB58E" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="5" y="5" width="410" height="128" rx="64" fill="#7ED9B5" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="40" y="20" width="180" height="20" rx="10" fill="#FFFFFF" opacity="0.45"/>\n' +
          g(f'<path d="{star_d(70, 70, 34, 15, 5)}" fill="#FFD95A" stroke-width="6"/>', 6),
          "mint button with a star: to the tasting; 4.2 x 1.5 units")
    write("dialog", 600, 440, '  <rect x="6" y="18" width="588" height="416" rx="60" fill="#E9B9A0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="6" y="6" width="588" height="416" rx="60" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="30" y="30" width="540" height="368" rx="44" fill="#FFE6EC"/>\n' + hl(140, 40, 80, 10, 0),
          "dialog card; 6 x 4.4 units")
    write("btn_yes", 200, 200, '  <circle cx="100" cy="106" r="90" fill="#C9A52E" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="100" cy="98" r="90" fill="#FFD95A" stroke="#5B3A29" stroke-width="6"/>\n' +
          g('<rect x="52" y="66" width="76" height="62" rx="14" fill="#FFFFFF" stroke-width="6"/><path d="M128 86 l26 -16 v56 l-26 -16z" fill="#FFFFFF" stroke-width="6"/>', 6) + hl(66, 40, 24, 8),
          "yes: watch a video for more stamps; 2 x 2 units")
    write("btn_no", 200, 200, '  <circle cx="100" cy="106" r="90" fill="#D9546F" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="100" cy="98" r="90" fill="#FF7A9A" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <path d="M70 68 l60 60 M130 68 l-60 60" stroke="#5B3A29" stroke-width="30" stroke-linecap="round"/>\n'
          '  <path d="M70 68 l60 60 M130 68 l-60 60" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round"/>\n' + hl(66, 40, 24, 8),
          "no thanks; 2 x 2 units")
    write("taps", 240, 120, '  <rect x="5" y="15" width="230" height="100" rx="50" fill="#E9B9A0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="5" y="5" width="230" height="100" rx="50" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="52" cy="56" r="38" fill="#FFE6EC"/>\n' + hl(60, 22, 30, 6, 0),
          "stamps left: the level's stamp sits on the round at the left, the count beside it; 2.4 x 1.2 units")
    # the little cakes of the picture prompts: one to pick, one with a bite out of it to eat
    for name, bitten in (("prompt_cake", False), ("prompt_bite", True)):
        cake = g('<ellipse cx="65" cy="112" rx="58" ry="7" fill="#FFF4E0"/>'
                 '<rect x="20" y="66" width="90" height="44" rx="11" fill="#FF9DB5"/>'
                 '<rect x="32" y="40" width="66" height="30" rx="9" fill="#FFF1C9"/>'
                 '<rect x="44" y="20" width="42" height="24" rx="8" fill="#9FE3C4"/>'
                 '<circle cx="65" cy="13" r="7" fill="#F26D7D"/>', 4) + hl(40, 76, 10, 3, 0)
        if bitten:
            bite = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#000000"/>' for x, y, r in
                           ((110, 62, 17), (114, 84, 15), (98, 46, 11)))
            cake = (f'<mask id="bite"><rect width="130" height="120" fill="#FFFFFF"/>{bite}</mask>'
                    f'<g mask="url(#bite)">{cake}</g>' +
                    g("".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#E9B98A"/>' for x, y, r in
                              ((112, 104, 4), (122, 96, 3), (104, 110, 3))), 2))
        write(name, 130, 120, cake, "a little cake" + (" with a bite out of it" if bitten else "") +
              " for a picture prompt, tapped by the hint's finger; 1.3 x 1.2 units")
    write("cake_panel", 700, 320, '  <rect x="6" y="18" width="688" height="296" rx="50" fill="#E9B9A0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="6" y="6" width="688" height="296" rx="50" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <rect x="26" y="60" width="648" height="222" rx="36" fill="#FFE6EC"/>\n' + hl(120, 30, 70, 9, 0),
          "the cake-choice panel; 14 x 6.4 units at 50 px a unit")
    write("cake_card", 140, 170, '  <rect x="4" y="10" width="132" height="156" rx="22" fill="#E9B9A0" stroke="#5B3A29" stroke-width="4"/>\n'
          '  <rect x="4" y="4" width="132" height="156" rx="22" fill="#FFFFFF" stroke="#5B3A29" stroke-width="4"/>\n' + hl(40, 16, 20, 5, 0),
          "card behind one saved cake; 2.8 x 3.4 units at 50 px a unit")
    write("stand", 280, 60, g('<ellipse cx="140" cy="24" rx="134" ry="18" fill="#FFF4E0" stroke-width="6"/>'
                              '<path d="M110 38 h60 l10 18 h-80z" fill="#E9B9A0" stroke-width="6"/>', 6) + hl(90, 18, 40, 5, 0),
          "cake stand under the doll cake; 2.8 x 0.6 units")
    # the cake sits high and small: the rectangle ad that may come up in the middle never hides it, at 4:3 included
    write("loading", 372, 624, '  <rect width="372" height="624" fill="#FFE6EC"/>\n' +
          "".join(f'  <circle cx="{x}" cy="{y}" r="10" fill="#FFF4E0"/>\n' for x in range(6, 372, 60) for y in range(30, 624, 60)) +
          '  <g transform="translate(186 132) scale(0.55) translate(-142 -228)">\n' + g('<rect x="72" y="230" width="140" height="70" rx="16" fill="#FF9DB5"/><rect x="92" y="190" width="100" height="46" rx="14" fill="#FFF1C9"/>'
            '<rect x="110" y="160" width="64" height="36" rx="12" fill="#9FE3C4"/><circle cx="142" cy="150" r="10" fill="#F26D7D"/>'
            '<ellipse cx="142" cy="306" rx="90" ry="10" fill="#FFF4E0"/>', 3) + '\n  </g>',
          "the cover shown while an ad may play: a cake on a dotted card; 20 px a unit, 18.6 x 31.2 (a 3:4 play area, a 20:9 screen)")
    write("confetti", 24, 14, '  <rect x="1" y="1" width="22" height="12" rx="6" fill="#FFFFFF"/>', "one piece of confetti, white, tinted")


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, lv in enumerate(LEVELS):
        doll_body(i, lv, False)
        doll_body(i, lv, True)
        doll_arm(i, lv)
        dress_parts(i, lv)
    for name, fn in ACCESSORIES.items():
        w, h, body, grey, note = fn()
        write(f"acc_{name}", w, h, body, f"{note} on the doll{' (grey: coloured by the overlay)' if grey else ''}")
        if name in BUTTON_ICONS:
            w, h, body = BUTTON_ICONS[name]()
        # its button: the item on a round badge
        s = min(84 / w, 84 / h)
        write(f"accbtn_{name}", 140, 140,
              '  <circle cx="70" cy="74" r="62" fill="#E9B9A0" stroke="#5B3A29" stroke-width="6"/>\n'
              '  <circle cx="70" cy="68" r="62" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
              '  <circle cx="70" cy="68" r="50" fill="#FFE6EC"/>\n'
              f'  <g transform="translate({70 - w * s / 2:.1f} {68 - h * s / 2:.1f}) scale({s:.3f})">\n{body}\n  </g>\n'
              + ('  <circle cx="112" cy="28" r="16" fill="#FF7A9A" stroke="#5B3A29" stroke-width="4"/>\n'
                 '  <circle cx="112" cy="28" r="7" fill="#7CC8F2"/>\n' if grey else ''),
              f"accessory button: {note}; 1.4 x 1.4 units")
    for kind in STAMPS:
        w, h, body = stamp_svg(kind)
        write(f"stamp_{kind}", w, h, body, f"one {kind} stamp, white so the tap colours tint it")
        s = 2.2
        write(f"accbtn_stamps_{kind}", 140, 140,
              '  <circle cx="70" cy="74" r="62" fill="#E9B9A0" stroke="#5B3A29" stroke-width="6"/>\n'
              '  <circle cx="70" cy="68" r="62" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
              '  <circle cx="70" cy="68" r="50" fill="#FFE6EC"/>\n'
              + "".join(f'  <g transform="translate({x} {y}) scale({sc})">{body.replace("#FFFFFF", col)}</g>\n'
                        for x, y, sc, col in ((30, 34, 1.3, "#FF7A9A"), (70, 52, 1.2, "#7CC8F2"), (44, 74, 1.0, "#FFD95A"))),
              f"stamp button: tap {kind} onto the dress; 1.4 x 1.4 units")
    tier_svgs()
    tools()
    ui()


if __name__ == "__main__":
    main()


def contest_art():
    """The tasting contest: divider, versus badge, score bubbles, result badges, crumbs, buttons."""
    write("divider", 50, 900, '  <rect x="10" y="0" width="30" height="900" rx="15" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n' +
          "".join(f'  <rect x="17" y="{y}" width="16" height="30" rx="8" fill="{c}"/>\n'
                  for y, c in zip(range(20, 880, 60), ["#FF7A9A", "#7CC8F2"] * 15)),
          "the candy-stick divider between the two cakes; 0.5 x 9 units at 100 px a unit (shown taller)")
    write("vs", 200, 200, '  <circle cx="100" cy="106" r="90" fill="#C9A52E" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="100" cy="98" r="90" fill="#FFD95A" stroke="#5B3A29" stroke-width="6"/>\n' +
          '  <path d="M42 66 l22 64 l22 -64" fill="none" stroke="#5B3A29" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>\n'
          '  <path d="M42 66 l22 64 l22 -64" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>\n'
          '  <path d="M156 74 q-10 -12 -26 -8 q-16 6 -8 20 q6 8 20 12 q16 6 10 20 q-8 12 -28 4" fill="none" stroke="#5B3A29" stroke-width="26" stroke-linecap="round"/>\n'
          '  <path d="M156 74 q-10 -12 -26 -8 q-16 6 -8 20 q6 8 20 12 q16 6 10 20 q-8 12 -28 4" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n' +
          hl(70, 36, 26, 8), "versus badge; 2 x 2 units")
    for name, c, dark, icon in (("score_blue", "#7CC8F2", "#4FA7D6", "star"), ("score_pink", "#FF9DB5", "#D9546F", "heart")):
        mark = (f'<path d="{star_d(48, 62, 26, 11, 5)}" fill="#FFD95A"/>' if icon == "star" else
                '<path d="M48 84 q-34 -20 -26 -42 q8 -16 26 -4 q18 -12 26 4 q8 22 -26 42z" fill="#FFFFFF"/>')
        write(name, 260, 130, f'  <rect x="5" y="15" width="250" height="110" rx="55" fill="{dark}" stroke="#5B3A29" stroke-width="6"/>\n'
              f'  <rect x="5" y="5" width="250" height="110" rx="55" fill="{c}" stroke="#5B3A29" stroke-width="6"/>\n' +
              g(mark, 6) + "\n" + hl(90, 24, 50, 7, 0), f"score bubble; its number is a text on top; 2.6 x 1.3 units")
    for name, c, ribbon, top in (("win", "#FFD95A", "#FF7A9A", "crown"), ("lose", "#DDE3EE", "#7CC8F2", "heart")):
        petals = "".join(f'<circle cx="{150 + math.cos(a) * 86:.1f}" cy="{130 + math.sin(a) * 86:.1f}" r="30" fill="{c}"/>'
                         for a in [k * math.pi * 2 / 12 for k in range(12)])
        mark = ('<path d="M104 150 l10 -56 l26 28 l22 -40 l22 40 l26 -28 l10 56z" fill="#FFF4E0"/>' if top == "crown" else
                '<path d="M150 172 q-56 -32 -42 -70 q14 -26 42 -6 q28 -20 42 6 q14 38 -42 70z" fill="#FF9DB5"/>')
        write(name, 300, 330, g(f'<path d="M96 200 l-30 120 l40 -22 l30 28 l14 -120z M204 200 l30 120 l-40 -22 l-30 28 l-14 -120z" fill="{ribbon}"/>'
                                + petals + f'<circle cx="150" cy="130" r="84" fill="{c}"/><circle cx="150" cy="130" r="66" fill="#FFFFFF" opacity="0.5"/>' + mark, 6)
              + "\n" + hl(116, 80, 30, 10), f"{'winner' if name == 'win' else 'good try'} rosette; 3 x 3.3 units")
    write("crumbs", 90, 60, g("".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#E9B98A"/>' for x, y, r in
                                      ((20, 30, 7), (44, 18, 5), (62, 36, 8), (36, 46, 4), (74, 16, 4))), 3),
          "crumbs left where the cake was bitten; 0.9 x 0.6 units")
    write("bubble", 520, 150, '  <rect x="5" y="5" width="510" height="120" rx="60" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <path d="M240 122 l20 24 l20 -24z" fill="#FFF4E0" stroke="#5B3A29" stroke-width="6" stroke-linejoin="round"/>\n'
          '  <rect x="236" y="112" width="48" height="14" fill="#FFF4E0"/>\n' + hl(120, 26, 70, 8, 0),
          "speech bubble for a hint; its words are a text on top; 5.2 x 1.5 units")
    write("btn_next", 140, 140, '  <circle cx="70" cy="74" r="62" fill="#4FB58E" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="70" cy="68" r="62" fill="#7ED9B5" stroke="#5B3A29" stroke-width="6"/>\n' +
          '  <path d="M44 68 h46 M74 46 l24 22 l-24 22" fill="none" stroke="#5B3A29" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>\n'
          '  <path d="M44 68 h46 M74 46 l24 22 l-24 22" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>\n' + hl(46, 30, 16, 6),
          "next cake button; 1.4 x 1.4 units")
    write("btn_again", 140, 140, '  <circle cx="70" cy="74" r="62" fill="#D9546F" stroke="#5B3A29" stroke-width="6"/>\n'
          '  <circle cx="70" cy="68" r="62" fill="#FF7A9A" stroke="#5B3A29" stroke-width="6"/>\n' +
          '  <path d="M96 68 a26 26 0 1 1 -8 -19 M90 34 v16 h-16" fill="none" stroke="#5B3A29" stroke-width="24" stroke-linecap="round" stroke-linejoin="round"/>\n'
          '  <path d="M96 68 a26 26 0 1 1 -8 -19 M90 34 v16 h-16" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>\n' + hl(46, 30, 16, 6),
          "eat it again button; 1.4 x 1.4 units")


if __name__ == "__main__":
    contest_art()
