"""Writes the doll-cake scene (scenes/DollCakeGamePlay.json) with its eight levels, and one input script per level
(scenes/DollCake<N>.script) that plays the level from the scene's opening to the submit control.
Run from the repository root after doll_art.py: python3 dollcake/tools/doll_scene.py"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import doll_art as A  # noqa: E402

DOLL_POS = (0.0, 1.2)
# things put away wait past the widest play area (3:4), so no screen shape shows them
TOOL_IN, TOOL_OUT = (4.6, -2.6), (11.2, -2.6)
PANEL_IN, PANEL_OUT = (-5.3, -0.2), (-10.5, -0.2)
SIDE_PANEL = (2.6, 7.8)
ACC_IN, ACC_OUT = (0.0, -7.6), (14, -7.6)
# below the bunting that hangs across the top of the wall: nothing to press sits on it (the result buttons stand
# lower still: a landscape window grows them to a finger's size); the colour panels stand clear below Home
HOME_AT, TASTE_AT, RESULT_Y = (-5.9, 7.6), (0, 7.6), 7.0
TAPS_AT = (4.3, 7.4)
# the more-stamps question waits on the floor under the doll's feet, so the doll it is about stays in sight
MORE_AT = (0, -7.4)
PHOTO_AT = (5.2, -8.4)
EAT_AT = (0, -7.9)
PAINTS = ["#FF9DB5", "#7CC8F2", "#7ED9B5", "#FFD95A", "#B79CF2", "#FF8A65", "#F26D7D", "#5CC6C0"]
LOCKED = {6, 7}
ACC_COLOURS = ["#FF9DB5", "#7CC8F2", "#FFD95A", "#7ED9B5", "#B79CF2"]
TAP_COLOURS = ["#FF7A9A", "#7CC8F2", "#FFD95A", "#7ED9B5", "#B79CF2", "#FFFFFF"]
# each level: four accessory buttons in playing order (a stamp kind for the tap one); never ends with the stamps
ROWS = [
    [("tiara", "Simple"), ("bow", "Colorful"), ("stamps", "Tap"), ("wand", "Simple")],
    [("flowers", "Simple"), ("handbag", "Colorful"), ("stamps", "Tap"), ("necklace", "Simple")],
    [("headband", "Colorful"), ("stamps", "Tap"), ("earrings", "Simple"), ("wand", "Simple")],
    [("hat", "Colorful"), ("necklace", "Simple"), ("stamps", "Tap"), ("handbag", "Colorful")],
    [("tiara", "Simple"), ("stamps", "Tap"), ("sash", "Colorful"), ("earrings", "Simple")],
    [("flowers", "Simple"), ("stamps", "Tap"), ("bow", "Colorful"), ("wand", "Simple")],
    [("headband", "Colorful"), ("necklace", "Simple"), ("stamps", "Tap"), ("handbag", "Colorful")],
    [("hat", "Colorful"), ("stamps", "Tap"), ("tiara", "Simple"), ("necklace", "Simple")],
]
# the level's own cake (tier by tier: cream, frosting, decoration), offered when none was baked yet
READY = [[0, 6, 5, 0, 0, 1, 0, 6, 0], [4, 4, 1, 4, 6, 5, 4, 4, 4], [1, 6, 6, 1, 1, 1, 1, 6, 3],
         [3, 6, 3, 3, 3, 6, 3, 6, 7], [2, 6, 5, 2, 2, 1, 2, 6, 3], [5, 1, 1, 2, 3, 1, 0, 7, 3],
         [0, 7, 0, 7, 0, 2, 0, 7, 0], [6, 6, 7, 6, 3, 6, 6, 6, 2]]
TIER_W = [2.6, 2.2, 1.8]
# the cake row's window: three cake buttons (3.3 apart) stand in it without scrolling
CAKE_WINDOW = 9.9


def tier_centres(bottom, scale=1.0):
    """Centres of the three tiers stacked from `bottom` up: a tier's picture is w x w/2, its cake body runs from
    6/120 to 76/120 of the picture's height from the bottom, the rest above is frosting and decoration."""
    ys = []
    for w in TIER_W:
        h = w / 2 * scale
        ys.append(round(bottom + h / 2 - h * 6 / 120, 3))
        bottom += h * 70 / 120 - 0.04 * scale
    return ys


CAKE_TIER_Y = tier_centres(-0.45)
BUTTON_TIER_Y = tier_centres(-1.3, 0.8)


def sprite(name, size, order, **kw):
    c = {"type": "SpriteRenderer", "sprite": name, "size": [round(size[0], 3), round(size[1], 3)], "sortingOrder": order}
    c.update(kw)
    return c


def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    if pos is not None:
        o["position"] = [round(p, 3) for p in pos]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(kw)
    return o


def ui(name, pos, size, img=None, comps=None, children=None, **kw):
    c = [{"type": "RectSize", "size": [round(size[0], 3), round(size[1], 3)]}]
    if img is not None:
        c.append(img)
    c += comps or []
    return obj(name, pos, c, children, **kw)


def anchored(corner, offset, **kw):
    """Keeps a control at an edge or corner of the play area (EdgeAnchor)."""
    c = {"type": "EdgeAnchor", "corner": list(corner), "offset": [round(v, 3) for v in offset]}
    c.update(kw)
    return c


def inside(pos, **kw):
    """Leaves a control where it was laid out while it fits the screen, else brings it in from the edge."""
    return anchored((0, 0), pos, keepInside=True, **kw)


def clipped(o):
    """Cuts the drawing of an interface object's children to its own rectangle."""
    o["components"][0]["clipChildren"] = True
    return o


def image(spr=None, **kw):
    c = {"type": "Image"}
    if spr:
        c["sprite"] = spr
    c.update(kw)
    return c


def text(t, size, colour="#5B3A29", **kw):
    c = {"type": "Text", "text": t, "fontSize": size, "color": colour}
    c.update(kw)
    return c


def call(target, comp, op, arg=None):
    b = {"target": target, "component": comp, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def tapped_cake(name, pos, picture, scale=1.0):
    """A little cake with the hint's finger tapping it: says "tap a cake" to a child who cannot read the words."""
    return ui(name, pos, (1.3, 1.2), image(picture, raycastTarget=False), None, [
        ui("Finger", (0.28, 0.72), (0.7, 0.85), image("fx/hint", raycastTarget=False),
           [{"type": "HintBob", "height": 0.18, "seconds": 0.45}])], scale=[scale, scale])


def colour_finger():
    """The hint's finger on the first colour of a panel, shown while the panel waits for a choice."""
    return ui("Finger", (0.5, 0.2), (0.8, 0.97), image("fx/hint", raycastTarget=False),
              [{"type": "HintBob", "height": 0.15, "seconds": 0.45}], active=False)


def part_geometry(box):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return ((cx - 150) / A.PX, (237.5 - cy) / A.PX), ((x1 - x0) / A.PX, (y1 - y0) / A.PX), (cx, cy)


def level(i, lv):
    L = f"AllCakes/Level{i}"
    sk_d, sk_pts = A.skirt_path(lv["skirt"])
    parts = {"Bodice": (A.BODICE_BOX, [(116, 172), (184, 172), (178, 246), (122, 246)], "bodice"),
             "Skirt": (A.skirt_box(lv["skirt"]), sk_pts, "skirt")}
    geo = {k: part_geometry(v[0]) for k, v in parts.items()}
    row = ROWS[i]
    stamp_kind = A.STAMPS[i]

    def surface(name, part, card_sprite, order, mode, brush, colour_sprite=None, colour_order=0):
        (lx, ly), size, _ = geo[part]
        mw = max(16, int(size[0] * 16))
        mh = max(16, int(size[1] * 16))
        return obj(name, (lx, ly), [{"type": "ScratchSurface", "inputEnabled": False},
                                    {"type": "ProgressChecker", "cakeManager": L}], [
            obj("Card", None, [sprite(card_sprite, size, order),
                               {"type": "ScratchCard", "mode": mode, "maskWidth": mw, "maskHeight": mh,
                                "brushRadius": brush, "inputEnabled": False}]),
            obj("Shine"),
            obj("Colour", None, [sprite(colour_sprite or "", size, colour_order)] if colour_sprite else
                [{"type": "SpriteRenderer", "size": [round(size[0], 3), round(size[1], 3)], "sortingOrder": 0}]),
        ])

    overlays = []
    for part, (box, pts, key) in parts.items():
        (lx, ly), size, (cx, cy) = geo[part]
        poly = [[round((px - cx) / A.PX, 3), round((cy - py) / A.PX, 3)] for px, py in pts]
        overlays.append(obj(part, (lx, ly), [
            sprite(f"doll/doll{i}_{key}_grey", size, 13), {"type": "OverlayColor", "color": "#FFFFFF"},
            {"type": "PolygonArea", "points": poly},
            {"type": "InstantiateOnVisibleArea", "enabled": False, "cakeManager": L,
             "objectToInstantiate": [f"{L}/Templates/Stamp"], "parent": f"{L}/Doll/Stamps"}]))

    accs = []
    for k, (name, kind) in enumerate(row):
        if kind == "Tap":
            accs.append(obj(f"Acc{k}", (0, 0), scale=0))
            continue
        w, h, _, grey, _ = A.ACCESSORIES[name]()
        px, py = A.ACC_PLACE[name]
        comps = [sprite(f"doll/acc_{name}", (w / A.PX, h / A.PX), 17)]
        if grey:
            comps.append({"type": "OverlayColor", "color": "#FFFFFF"})
        accs.append(obj(f"Acc{k}", ((px - 150) / A.PX, (237.5 - py) / A.PX), comps, scale=0))

    arm_box = A.doll_arm.__defaults__  # unused, the arm's box is fixed below
    ax0, ay0, ax1, ay1 = 166, 84, 244, 196
    arm_pos = (((ax0 + ax1) / 2 - 150) / A.PX, (237.5 - (ay0 + ay1) / 2) / A.PX)

    def hint(name, target, dy=1.3):
        # the kitchen's rubbing hand, swinging to and fro over the part to rub (never over the face)
        if target == "Wrap":
            p = (-0.9, -2.4)  # on the paper, below the bow
        else:
            (px, py), (sx, sy), _ = geo[target]
            p = (px - 0.6, py)
        return obj(name, p, [sprite("fx/hand_rub", (3.12, 2.4), 26),
                             {"type": "HintBob", "sideways": 1.8, "seconds": 0.5}], active=False)

    doll = obj("Doll", DOLL_POS, [sprite(f"doll/doll{i}_body", (6, 9.5), 10)], [
        obj("Wrap", (0, 0), [{"type": "ScratchSurface", "inputEnabled": False},
                             {"type": "ProgressChecker", "cakeManager": L}], [
            obj("Card", None, [sprite("doll/wrap", (6.4, 10), 22),
                               {"type": "ScratchCard", "mode": "Erase", "maskWidth": 64, "maskHeight": 100,
                                "brushRadius": 0.9, "inputEnabled": False}]),
            obj("Shine"), obj("Colour")]),
        obj("Paint", None, None, [
            surface("Bodice", "Bodice", f"doll/doll{i}_bodice_pale", 15, "Erase", 0.5,
                    f"doll/doll{i}_bodice_white", 14),
            surface("Skirt", "Skirt", f"doll/doll{i}_skirt_pale", 15, "Erase", 0.6,
                    f"doll/doll{i}_skirt_white", 14)]),
        obj("Prints", None, None, [
            surface("Bodice", "Bodice", f"doll/doll{i}_bodice_print", 16, "Paint", 0.5),
            surface("Skirt", "Skirt", f"doll/doll{i}_skirt_print", 16, "Paint", 0.6)], active=False),
        obj("Overlays", None, None, overlays, active=False),
        obj("Stamps"),
        *accs,
        obj("Arm", arm_pos, [sprite(f"doll/doll{i}_arm", ((ax1 - ax0) / A.PX, (ay1 - ay0) / A.PX), 19,
                                    enabled=False)]),
        obj("Hints", None, None, [hint("Wrap", "Wrap"), hint("Bodice", "Bodice"), hint("Skirt", "Skirt"),
                                  hint("PrintBodice", "Bodice"), hint("PrintSkirt", "Skirt")]),
    ])

    def entry(name, objs, inds, tools, kind):
        return obj(name, None, [{"type": "ScratchObjectsData", "scratchObjects": objs, "scratchObjectsInd": inds,
                                 "tool": tools, "scratchObjectsType": kind}])

    entries = obj("Entries", None, None, [
        entry("Unwrap", [f"{L}/Doll/Wrap"], [f"{L}/Doll/Hints/Wrap"], [f"{L}/Tools/Sponge"], "Making"),
        entry("Paint", [f"{L}/Doll/Paint/Bodice", f"{L}/Doll/Paint/Skirt"],
              [f"{L}/Doll/Hints/Bodice", f"{L}/Doll/Hints/Skirt"], [f"{L}/Tools/Brush", f"{L}/Tools/Brush"],
              "Painting"),
        entry("Print", [f"{L}/Doll/Prints/Bodice", f"{L}/Doll/Prints/Skirt"],
              [f"{L}/Doll/Hints/PrintBodice", f"{L}/Doll/Hints/PrintSkirt"],
              [f"{L}/Tools/Glitter", f"{L}/Tools/Glitter"], "Overlay"),
        # the last group is never played: it only closes the list
        entry("Done", [], [], [], "Making"),
    ])

    def drag(ref, rot, particles):
        return {"type": "Drag", "enabled": False, "toolsRefIn": f"{L}/ToolIn", "rot": [0, 0, rot],
                "particleSystem": particles}

    def fx(name, pos, colour, **kw):
        c = {"type": "ParticleEffect", "sprite": "fx/sparkle", "loop": True, "rate": 14, "burstCount": 4,
             "lifetimeMin": 0.4, "lifetimeMax": 0.8, "speedMin": 0.6, "speedMax": 1.4, "startSize": 0.35,
             "endSize": 0.1, "gravity": [0, -1.5], "startColor": colour}
        c.update(kw)
        return obj(name, pos, [c])

    tools = obj("Tools", None, None, [
        obj("Sponge", TOOL_OUT, [sprite("doll/sponge", (1.8, 2.6), 30), {"type": "BoxArea", "size": [1.8, 2.6]},
                                 {"type": "SoundSource", "clip": "doll/scrub", "loop": True},
                                 drag("", 20, f"{L}/Tools/Sponge/Fluff")],
            [fx("Fluff", (0, -1.1), "#FFF4E0", sprite="fx/soft_circle")]),
        obj("Brush", TOOL_OUT, [sprite("doll/brush", (0.9, 2.8), 30), {"type": "BoxArea", "size": [0.9, 2.8]},
                                {"type": "SoundSource", "clip": "doll/paint", "loop": True},
                                drag("", 25, f"{L}/Tools/Brush/Tip/Sparkles")],
            [obj("Tip", None, [sprite("doll/brush_tip", (0.9, 2.8), 31)], [fx("Sparkles", (0, 1.2), "#FFFFFF")])]),
        obj("Glitter", TOOL_OUT, [sprite("doll/glitter", (0.9, 2.8), 30), {"type": "BoxArea", "size": [0.9, 2.8]},
                                  {"type": "SoundSource", "clip": "sparkle", "loop": True},
                                  drag("", 25, f"{L}/Tools/Glitter/Sparkles")],
            [fx("Sparkles", (0, 1.3), "#FFD95A")]),
    ])

    # the hint moves from thing to thing; its arrow bobs inside it
    refs = [obj("AccessoryHint", (0, -5.6), None, [obj("Arrow", None, [sprite("fx/hint", (1.4, 1.7), 45),
                                                                      {"type": "HintBob"}])], active=False),
            obj("ToolIn", TOOL_IN), obj("ToolOut", TOOL_OUT), obj("PanelIn", PANEL_IN, [anchored((-1, 0), (1.6, PANEL_IN[1]), keepInside=True,
                                                                              sizeOf=f"{L}/SidePanel", clearOf=f"{L}/Home",
                                                                              crowdedOffset=[1.6, PANEL_IN[1]],
                                                                              stackUnder=f"{L}/Home")]),
            # the colour panels wait just past the left edge
            obj("PanelOut", PANEL_OUT, [anchored((-1, 0), (-4.0, PANEL_OUT[1]), bannerDp=0,
                                                 carry=[f"{L}/SidePanel", f"{L}/AccessoryPanel"])]),
            obj("AccessoryIn", ACC_IN, [{"type": "RectSize", "size": [2.6, 2.6]}, inside(ACC_IN)])]

    # the cake the doll sits on, and the templates
    def tier_layers(make, t):
        w = TIER_W[t]
        return [make("Coat0", f"doll/tier_0", w, 0), make("Coat1", f"doll/frost_0", w, 1),
                make("Deco", f"doll/deco_0", w, 2)]

    def cake_layer(name, spr, w, k):
        # each layer can be bitten: a card that is never rubbed by hand, only by the bites
        return obj(name, None, [sprite(spr, (w, w / 2), 0),
                                {"type": "ScratchCard", "mode": "Erase", "maskWidth": 96, "maskHeight": 48,
                                 "brushRadius": 0.3, "inputEnabled": False}])

    cake_tiers = []
    for t in range(3):
        layers = tier_layers(cake_layer, t)
        for k, l in enumerate(layers):
            l["components"][0]["sortingOrder"] = 3 + t * 3 + k
        cake_tiers.append(obj(f"T{t}", (0, CAKE_TIER_Y[t]), None, layers))
    cake = obj("Cake", (-0.22, -30), None, cake_tiers + [obj("Stand", (0, -0.6), [sprite("doll/stand", (3.2, 0.68), 2)])])

    def button_layer(name, spr, w, k):
        lists = {0: [f"doll/tier_{c}" for c in range(8)], 1: [f"doll/frost_{c}" for c in range(8)],
                 2: [f"doll/deco_{c}" for c in range(8)]}
        return ui(name, None, (w * 0.8, w * 0.4), image(spr, raycastTarget=False),
                  [{"type": "CakeSaving", "Layers": lists[k]}])

    cake_button = ui("CakeButton", None, (2.8, 3.4), image("doll/cake_card"),
                     [button(call("Sounds/Tap", "SoundSource", "Play"))],
                     [obj(f"T{t}", (0, BUTTON_TIER_Y[t]), None, tier_layers(button_layer, t)) for t in range(3)],
                     active=False)
    templates = obj("Templates", None, None, [
        cake_button,
        obj("Stamp", None, [sprite(f"doll/stamp_{stamp_kind}", (0.85, 0.85), 18)]),
    ], active=False)

    # interface
    colours = []
    for k, col in enumerate(PAINTS):
        kids = [obj("Shine"), ui("Lock", (0.42, -0.4), (0.65, 0.65), image("doll/video"))] if k in LOCKED else []
        if k == 0:
            kids = [colour_finger()]
        colours.append(ui(f"C{k}", (0, 4.97 - 1.42 * k), (1.3, 1.3), image("doll/swatch", color=col),
                          [button(call("Sounds/Tap", "SoundSource", "Play"),
                                  call(f"{L}/SidePanel/Viewport/Colours/C{k}", "ButtonsClick", "AssignColor")),
                           {"type": "ButtonsClick", "cakeManager": L}], kids))
    # the panels grow on screens where their colours would be smaller than a finger; the painting colours scroll,
    # five in sight at a time, so the grown panel still fits a landscape window
    side = ui("SidePanel", PANEL_OUT, SIDE_PANEL, image("doll/panel"),
              [{"type": "ScrollView", "content": f"{L}/SidePanel/Viewport/Colours", "viewport": f"{L}/SidePanel/Viewport",
                "horizontal": False, "vertical": True}, {"type": "FingerSize", "smallest": 1.3, "minDp": 48, "mostOfHeight": 0.6}],
              [clipped(ui("Viewport", None, (2.4, SIDE_PANEL[1] - 0.4), None, None,
                          [ui("Colours", (0, 0), (2.2, 1.42 * len(PAINTS)), None, None, colours)]))])
    acc_colours = [ui(f"A{k}", (0, 3.0 - 1.5 * k), (1.4, 1.4), image("doll/swatch", color=col),
                      [button(call("Sounds/Tap", "SoundSource", "Play"),
                              call(f"{L}/AccessoryPanel/A{k}", "AccessoryScript", "AccessoryColorFunc")),
                       {"type": "AccessoryScript", "cakeManager": L}], [colour_finger()] if k == 0 else None)
                  for k, col in enumerate(ACC_COLOURS)]
    acc_panel = ui("AccessoryPanel", PANEL_OUT, (2.6, 8), image("doll/panel"),
                   [{"type": "FingerSize", "smallest": 1.4, "minDp": 48, "mostOfHeight": 0.6}],
                   acc_colours)

    acc_buttons = []
    for k, (name, kind) in enumerate(row):
        spr = f"doll/accbtn_stamps_{stamp_kind}" if kind == "Tap" else f"doll/accbtn_{name}"
        comp = {"type": "AccessoryScript", "cakeManager": L, "accessoryType": kind}
        if kind == "Tap":
            comp.update({"InstanAndColor": True, "tapColors": TAP_COLOURS})
        acc_buttons.append(ui(f"Acc{k}", ACC_OUT, (2.6, 2.6), image(spr),
                              [button(call(f"{L}/Accessories/Acc{k}", "AccessoryScript", "AccessoryClick")), comp]))

    interface = [
        side, acc_panel,
        obj("Accessories", None, None, acc_buttons),
        ui("NextBtn", (4.6, -7.6), (2, 2), image("doll/btn_done", enabled=False),
           [button(call("Sounds/Tap", "SoundSource", "Play"), call(L, "CakeManager", "Next")), inside((4.6, -7.6))]),
        ui("TapsLeft", TAPS_AT, (2.4, 1.2), image("doll/taps"), [inside(TAPS_AT)], [
            # the stamp the child is putting on, in the colour of the counter's old heart
            ui("Icon", (-0.62, 0.04), (0.78, 0.78), image(f"doll/stamp_{stamp_kind}", color="#FF7A9A",
                                                          raycastTarget=False)),
            ui("Shadow", (0.38, -0.04), (1.4, 1), None, [text("8", 0.7, "#E9B9A0")]),
            ui("Count", (0.35, 0.02), (1.4, 1), None, [text("8", 0.7)])], active=False),
        # the top of the wall carries the bunting: the controls stand below it
        ui("Home", HOME_AT, (1.6, 1.6), image("doll/btn_home"),
           [button(call("Sounds/Tap", "SoundSource", "Play"), call(L, "CakeManager", "Home")),
            inside(HOME_AT, minDp=48)]),
        ui("NextCakeBtn", (0, -7.6), (6.3, 2.25), image("doll/btn_cake", enabled=False),
           [button(call("Sounds/Tap", "SoundSource", "Play"), call(f"{L}/CakeSelect", "GameObject", "SetActive", True),
                   call(f"{L}/NextCakeBtn", "GameObject", "SetActive", False),
                   call(L, "CakeManager", "ShowCakeRow")), inside((0, -7.6))],
           [ui("Label", (0.7, 0.1), (4.4, 1.6), None, [text("Cakes!", 0.8, "#FFFFFF")])], active=False),
        # narrow enough for a 20:9 phone; three cakes stand in its window, more scroll
        ui("CakeSelect", (0, -6.6), (10.8, 6.4), image("doll/cake_panel"), [inside((0, -6.6))], [
            tapped_cake("Prompt", (-2.2, 2.3), "doll/prompt_cake", 0.75),
            ui("Title", (0.9, 2.45), (4.6, 1), None, [text("Pick a cake!", 0.5)]),
            ui("Scroll", (0, -0.45), (CAKE_WINDOW, 4.4), None,
               [{"type": "ScrollView", "content": f"{L}/CakeSelect/Scroll/Viewport/Content",
                 "viewport": f"{L}/CakeSelect/Scroll/Viewport", "horizontal": True, "vertical": False},
                {"type": "ScrollRectSnap", "cakeText": f"{L}/CakeSelect/Carousel/Label", "DollOrCake": "Cake",
                 "time": 0.45}],
               # the whole window takes a drag, the padding beside the first and last cake too
               [clipped(ui("Viewport", None, (CAKE_WINDOW, 4.4), image(color="#FFFFFF00"), None,
                           [ui("Content", (0, 0), (CAKE_WINDOW, 4.4))]))]),
            # many saved cakes: the row scrolls and stops on one cake at a time; arrows (a finger wide) step one
            # cake, over the edges of the window
            obj("Carousel", None, None, [
                ui("Label", (3.9, 2.45), (2.4, 0.9), None, [text("Cake 1", 0.5, "#7A4A32")]),
                ui("Left", (-4.45, -0.45), (1.1, 0.9), image("ui/arrow"),
                   [button(call("Sounds/Tap", "SoundSource", "Play"),
                           call(f"{L}/CakeSelect/Scroll", "ScrollRectSnap", "SnapToLeft")),
                    {"type": "FingerSize", "smallest": 0.9, "minDp": 48}], scale=[-1, 1]),
                ui("Right", (4.45, -0.45), (1.1, 0.9), image("ui/arrow"),
                   [button(call("Sounds/Tap", "SoundSource", "Play"),
                           call(f"{L}/CakeSelect/Scroll", "ScrollRectSnap", "SnapToRight")),
                    {"type": "FingerSize", "smallest": 0.9, "minDp": 48}])],
                active=False),
            # the hint's finger tapping the cake in the middle of the row
            ui("Finger", (0.45, 0.95), (1.0, 1.2), image("fx/hint", raycastTarget=False), [{"type": "HintBob"}],
               active=False)],
           active=False),
        ui("Submit", TASTE_AT, (6.3, 2.25), image("doll/btn_taste"),
           [button(call("Sounds/Cheer", "SoundSource", "Play"), call("GamePlay", "GamePlayManager", "AllCakeOff")),
            inside(TASTE_AT)],
           [ui("Label", (0.7, 0.1), (4.4, 1.6), None, [text("Taste!", 0.8, "#FFFFFF")])], active=False),
        # the level's stamps and a video say "more stamps?" without words
        ui("MoreTaps", MORE_AT, (6, 4.4), image("doll/dialog"), [inside(MORE_AT)], [
            ui("Stamps", (-1.55, 1.0), (1.5, 1.5), image(f"doll/accbtn_stamps_{stamp_kind}", raycastTarget=False)),
            ui("Question", (0.75, 1.0), (3.2, 1), None, [text("More stamps?", 0.5)]),
            ui("Yes", (-1.4, -0.7), (2, 2), image("doll/btn_yes"), [button(call(L, "CakeManager", "GetMoreTapsYes"))]),
            ui("No", (1.4, -0.7), (2, 2), image("doll/btn_no"), [button(call(L, "CakeManager", "GetMoreTapNo"))])],
           active=False),
        ui("Loading", (0, 0), (18.6, 31.2), image("doll/loading"), None, [
            ui("BarFrame", (0, -7.6), (8.4, 1.2), image("splash/bar_frame")),
            ui("BarFill", (0, -7.6), (7.8, 0.66), image("splash/bar_fill", imageType="Filled", fillMethod="Horizontal",
                                                       fillAmount=0))], active=False),
    ]

    sounds = obj("Sounds", None, None, [
        obj(n, None, [{"type": "SoundSource", "clip": c}]) for n, c in
        (("RightAppear", "doll/twinkle"), ("RightClick", "tap"), ("Instantiate", "doll/stamp"),
         ("GetMoreTap", "pop"), ("YesOrNo", "doll/yes"), ("ConfettiDoll", "doll/cheer"),
         ("ConfettiCake", "doll/cheer"), ("CakeAppear", "whoosh"), ("DollAppear", "doll/seat"))])
    confetti = [obj(f"Confetti{n}", (x, 11.5), [{
        "type": "ParticleEffect", "sprite": "doll/confetti", "burstCount": 40, "rate": 30, "duration": 1.2,
        "lifetimeMin": 1.4, "lifetimeMax": 2.2, "speedMin": 3, "speedMax": 6, "direction": d, "spread": 70,
        "gravity": [0, -5], "startSize": 0.35, "endSize": 0.3, "startColor": col, "endTint": [1, 1, 1, 0.6]}])
        for n, x, d, col in (("L", -6, -45, "#FF9DB5"), ("R", 6, -135, "#7CC8F2"), ("M", 0, -90, "#FFD95A"))]

    s = f"{L}/Sounds/"
    manager = {
        "type": "CakeManager",
        "scratchObjectsData": [f"{L}/Entries/{n}" for n in ("Unwrap", "Paint", "Print", "Done")],
        "sidePanel": f"{L}/SidePanel", "accessoryPanel": f"{L}/AccessoryPanel", "sidePanelIn": f"{L}/PanelIn",
        "sidePanelOut": f"{L}/PanelOut", "accessoryIn": f"{L}/AccessoryIn", "overlays": f"{L}/Doll/Overlays",
        "character": f"{L}/Doll", "arm": f"{L}/Doll/Arm", "nextButton": f"{L}/NextBtn",
        "nextCakeButton": f"{L}/NextCakeBtn", "tapsLeft": f"{L}/TapsLeft", "toolsRefIn": f"{L}/ToolIn",
        "toolsRefOut": f"{L}/ToolOut", "moreTapPanel": f"{L}/MoreTaps", "cakeSelectPanel": f"{L}/CakeSelect",
        "Buttons": [f"{L}/Accessories/Acc{k}" for k in range(len(row))],
        "InstantiatedObjects": [f"{L}/Doll/Acc{k}" for k in range(len(row))],
        "characterSprite": f"doll/doll{i}_done",
        "endingParticle": [f"{L}/Confetti{n}" for n in "LRM"],
        "Instantiated": f"{L}/Templates/CakeButton", "Parent": f"{L}/CakeSelect/Scroll/Viewport/Content",
        "cakeCarousel": f"{L}/CakeSelect/Carousel",
        "Cake": f"{L}/Cake", "Loading": f"{L}/Loading", "fillImage": f"{L}/Loading/BarFill", "submit": f"{L}/Submit",
        "readyCake": READY[i], "accessoryHint": f"{L}/AccessoryHint",
        "cakeRowHint": f"{L}/CakeSelect/Finger",
        "colourHint": f"{L}/SidePanel/Viewport/Colours/C0/Finger",
        "accessoryColourHint": f"{L}/AccessoryPanel/A0/Finger",
        "rightAppear": s + "RightAppear", "rightClick": s + "RightClick", "instantiateSound": s + "Instantiate",
        "getMoreTap": s + "GetMoreTap", "yesOrno": s + "YesOrNo", "confettiAfterDoll": s + "ConfettiDoll",
        "confettiAfterCake": s + "ConfettiCake", "cakeAppear": s + "CakeAppear", "dollAppear": s + "DollAppear",
    }
    return obj(f"Level{i}", None, [manager],
               [cake, doll, entries, tools, *refs, templates, sounds, *confetti, *interface], active=False)


RIVAL_COLOURS = ["#FF9DB5", "#7CC8F2", "#7ED9B5", "#FFD95A", "#B79CF2", "#FF8A65", "#F26D7D", "#5CC6C0"]
PLAYER_START, PLAYER_REF, PLAYER_CENTRE = (-12, -4.5), (-3.5, -4.5), (0, -5.2)
RIVAL_START, RIVAL_REF = (12, -4.5), (3.5, -4.5)
POINTS = [(0, -0.4), (0, 0.45), (0, 1.25), (0, 4.6)]


def rival(level):
    d = (level + 4) % 8
    lv = A.LEVELS[d]
    R = f"Comparison/RandomCake/Rivals/Rival{level}"
    parts = {"Bodice": A.BODICE_BOX, "Skirt": A.skirt_box(lv["skirt"])}
    dress = []
    for part, box in parts.items():
        (lx, ly), size, _ = part_geometry(box)
        dress.append(obj(part, (lx, ly), [sprite(f"doll/doll{d}_{part.lower()}_grey", size, 13),
                                          {"type": "OverlayColor", "color": "#FFFFFF"}]))
    accs = []
    for k, (name, kind) in enumerate(ROWS[d]):
        if kind == "Tap":
            accs.append(obj(f"Acc{k}", (0, -1.2), [sprite(f"doll/stamp_{A.STAMPS[d]}", (0.62, 0.62), 18, enabled=False,
                                                          color=RIVAL_COLOURS[(level + 2) % 8]),
                                                   {"type": "AccessoryScript", "accessoryType": "Tap"}]))
            continue
        w, h, _, grey, _ = A.ACCESSORIES[name]()
        px, py = A.ACC_PLACE[name]
        comps = [sprite(f"doll/acc_{name}", (w / A.PX, h / A.PX), 17, enabled=False),
                 {"type": "AccessoryScript", "accessoryType": kind}]
        if grey:
            comps.append({"type": "OverlayColor", "color": "#FFFFFF"})
        accs.append(obj(f"Acc{k}", ((px - 150) / A.PX, (237.5 - py) / A.PX), comps))
    (sx, sy), (sw, sh), _ = part_geometry(parts["Skirt"])
    spots = [obj(f"Spot{k}", (sx + dx * sw * 0.3, sy + dy * sh * 0.3)) for k, (dx, dy) in
             enumerate(((-1, 0.8), (0, 1), (1, 0.8), (-1.1, -0.3), (0, 0), (1.1, -0.3), (-0.5, -0.9), (0.5, -0.9)))]
    return obj(f"Rival{level}", (0, 4.35), [sprite(f"doll/doll{d}_done", (6, 9.5), 10),
                                             {"type": "RandomizeCharacter", "colorForAll": RIVAL_COLOURS,
                                              "OverlaySheet": f"{R}/Dress",
                                              "accessory": [f"{R}/Acc{k}" for k in range(len(ROWS[d]))],
                                              "positions": [f"{R}/Spots/Spot{k}" for k in range(len(spots))]}],
               [obj("Dress", None, None, dress), *accs, obj("Spots", None, None, spots)], scale=0.6, active=False)


def comparison():
    C = "Comparison"
    tiers = []
    for t in range(3):
        w = TIER_W[t]
        tiers.append(obj(f"T{t}", (0, CAKE_TIER_Y[t]), [sprite("doll/tier_0", (w, w / 2), 3 + t * 3)],
                         [obj("Frosting", None, [sprite(f"doll/frost_2", (w, w / 2), 4 + t * 3)])]))
    points = [obj(f"Point{k}", p) for k, p in enumerate(POINTS)]
    rival_cake = obj("RandomCake", RIVAL_START, [{"type": "RandomizeCake",
                                                  "Layer1": [f"doll/tier_{c}" for c in range(8)],
                                                  "Layer2": [f"doll/tier_{c}" for c in range(8)],
                                                  "Layer3": [f"doll/tier_{c}" for c in range(8)]}],
                     tiers + [obj("Rivals", None, None, [rival(i) for i in range(8)]),
                              obj("Stand", (0, -0.6), [sprite("doll/stand", (3.2, 0.68), 2)])] + points)
    spark = lambda n, col: obj(n, (0, -20), [{"type": "ParticleEffect", "sprite": "fx/sparkle", "loop": True,
                                              "rate": 40, "burstCount": 10, "lifetimeMin": 0.3, "lifetimeMax": 0.6,
                                              "speedMin": 0.5, "speedMax": 1.5, "startSize": 0.5, "endSize": 0.1,
                                              "gravity": [0, 0], "startColor": col}])
    score = lambda n, pos, spr: ui(n, pos, (2.6, 1.3), image(spr, raycastTarget=False), None,
                                   [ui("Label", (0.35, 0.05), (1.6, 1.1), None, [text("0", 0.8)])], scale=0)
    return obj(C, None, None, [
        obj("PlayerCake", PLAYER_START, None, [obj(f"Point{k}", p) for k, p in enumerate(POINTS)]),
        rival_cake,
        obj("Line", (0, 30), [sprite("doll/divider", (0.5, 18), 40)]),
        obj("LineRef", (0, -1.5)), obj("PlayerRef", PLAYER_REF), obj("RivalRef", RIVAL_REF),
        obj("PlayerCentre", PLAYER_CENTRE),
        obj("Vs", (0, 1.0), [sprite("doll/vs", (2.2, 2.2), 41)], scale=0),
        obj("Win", (0, 9.0), [sprite("doll/win", (3.6, 3.96), 60)],
            [obj("Sparkles", None, [{"type": "ParticleEffect", "sprite": "fx/sparkle", "burstCount": 40,
                                     "rate": 0, "lifetimeMin": 0.6, "lifetimeMax": 1.2, "speedMin": 2,
                                     "speedMax": 5, "startSize": 0.5, "endSize": 0.1, "gravity": [0, -2],
                                     "startColor": "#FFD95A"}])], scale=0),
        spark("BlueSpark", "#7CC8F2"), spark("RedSpark", "#FF7A9A"),
        obj("Bites"), obj("Crumbs", None, [sprite("doll/crumbs", (0.9, 0.6), 35)], active=False),
        obj("Sounds", None, None, [obj(n, None, [{"type": "SoundSource", "clip": c}]) for n, c in
                                   (("Release", "pop"), ("Collect", "doll/twinkle"), ("Count", "doll/tick"),
                                    ("Won", "doll/fanfare"), ("Munch", "doll/munch"))]),
        # the score bubbles stand below the bunting, above the dolls' heads
        score("Score1", (-3.5, 7.3), "doll/score_blue"), score("Score2", (3.5, 7.3), "doll/score_pink"),
        # under the cake, its tail pointing up at it: a bitten cake under the tapping finger, the words for grown-ups
        ui("TapToEat", EAT_AT, (6, 1.9), None, [inside(EAT_AT)], [
            ui("Bubble", None, (6, 1.9), image("doll/bubble", raycastTarget=False), scale=[1, -1]),
            tapped_cake("Picture", (-1.85, -0.12), "doll/prompt_bite"),
            ui("Label", (0.9, -0.1), (3.4, 1.3), None, [text("Tap the cake to eat it!", 0.42)])], scale=0),
        ui("Home", (-4.5, RESULT_Y), (1.8, 1.8), image("doll/btn_home"),
           [button(call("Sounds/Tap", "SoundSource", "Play"), call("GamePlay", "GamePlayManager", "MoveToHome")),
            inside((-4.5, RESULT_Y), minDp=48)], scale=0),
        ui("EatAgain", (0, RESULT_Y), (1.8, 1.8), image("doll/btn_again"),
           [button(call("Sounds/Tap", "SoundSource", "Play"), call("GamePlay", "GamePlayManager", "EatAgainCake")),
            inside((0, RESULT_Y), minDp=48)], scale=0),
        ui("NextCake", (4.5, RESULT_Y), (1.8, 1.8), image("doll/btn_next"),
           [button(call("Sounds/Tap", "SoundSource", "Play"), call("GamePlay", "GamePlayManager", "MoveToLevel")),
            inside((4.5, RESULT_Y), minDp=48)], scale=0),
        # the photo button comes with Home, on the floor beside the cake; its shutter is its own sound
        ui("Photo", PHOTO_AT, (1.9, 1.9), image("parents/camera"),
           [{"type": "CakePhoto", "follow": f"{C}/Home", "flash": f"{C}/Flash"},
            button(call(f"{C}/Photo", "CakePhoto", "Take")), inside(PHOTO_AT, minDp=48)], scale=0),
        ui("Flash", None, (60, 60), image("parents/flash", raycastTarget=False), active=False),
    ], active=False)


def scene():
    return {"objects": [
        obj("Main Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 12.6, "designWidth": 13.8,
                                          "playAspect": 0.75, "isMain": True,
                                          "backgroundColor": "#FFE6EC"}]),
        obj("EventSystem", None, [{"type": "EventSystem"}]),
        obj("Sounds", None, None, [obj("Tap", None, [{"type": "SoundSource", "clip": "tap"}]),
                                   obj("Cheer", None, [{"type": "SoundSource", "clip": "doll/cheer"}])]),
        obj("Back", (0, 0, 5), [sprite("doll/back", (14.4, 25.6), 0), {"type": "Backdrop"}]),
        obj("GamePlay", None, [{
            "type": "GamePlayManager", "CakePrefabs": [f"DollLevel{i}" for i in range(8)], "AllCakes": "AllCakes",
            "playerCake": "Comparison/PlayerCake", "randomCake": "Comparison/RandomCake", "line": "Comparison/Line",
            "vs": "Comparison/Vs", "playerCakeRef": "Comparison/PlayerRef", "randomCakeRef": "Comparison/RivalRef",
            "playerCakeRefCenter": "Comparison/PlayerCentre", "lineRef": "Comparison/LineRef",
            "score1Pop": "Comparison/Score1", "score2Pop": "Comparison/Score2", "win": "Comparison/Win",
            "ComparisonScene": "Comparison", "Home": "Comparison/Home", "NextCake": "Comparison/NextCake",
            "EatAgain": "Comparison/EatAgain", "TapToEat": "Comparison/TapToEat", "depthMask": "Comparison/Crumbs",
            "depthMaskParent": "Comparison/Bites", "BG": "Back", "winOrlose": "doll/lose",
            "blue": "Comparison/BlueSpark", "red": "Comparison/RedSpark", "audioClip": "music/contest",
            "scoreRelease": "Comparison/Sounds/Release", "scoreCollect": "Comparison/Sounds/Collect",
            "scoreCount": "Comparison/Sounds/Count", "gameWon": "Comparison/Sounds/Won",
            "biteSound": "Comparison/Sounds/Munch"}]),
        obj("AllCakes"),  # the level played is placed here from its prefab
        comparison(),
    ]}


# --- input scripts ---------------------------------------------------------------------------------------------
class Script:
    def __init__(self, i):
        self.t = 0.0
        self.lines = [f"# Level {i} of the doll cake, from the scene's opening to the submit control: unwrap, paint",
                      "# the bodice and the skirt, paint the print on, place the accessories, stamp nine times",
                      "# (the ninth asks for more), pick the first cake, sit the doll on it and submit; then the",
                      "# contest, fifty bites and on to the next cake."]

    def at(self, t, action):
        self.t = max(self.t, t)
        self.lines.append(f"at {self.t:.2f} {action}")

    def wait(self, d):
        self.t += d

    def rub(self, centre, size, radius):
        # rows across the part, a brush width apart, each a drag of its own
        cx, cy = centre
        w, h = size
        y = cy - h / 2 + radius * 0.6
        left, right = cx - w / 2 - 0.1, cx + w / 2 + 0.1
        flip = False
        while y <= cy + h / 2 + 0.05:
            a, b = (right, left) if flip else (left, right)
            self.at(self.t, f"drag {a:.2f} {y:.2f} to {b:.2f} {y:.2f} over 0.2")
            self.wait(0.25)
            y += radius * 0.9
            flip = not flip


def script(i, lv):
    L = f"AllCakes/Level{i}"
    sc = Script(i)
    sk_box = A.skirt_box(lv["skirt"])
    parts = {"Bodice": part_geometry(A.BODICE_BOX), "Skirt": part_geometry(sk_box)}

    def world(part):
        (lx, ly), size, _ = parts[part]
        return (DOLL_POS[0] + lx, DOLL_POS[1] + ly), size

    sc.at(1.0, "# unwrap")
    sc.lines.pop()
    sc.rub(DOLL_POS, (6.4, 10), 0.9)
    for k, part in enumerate(("Bodice", "Skirt")):
        sc.wait(1.0)
        sc.wait(3.2)  # the colours slide in and show themselves
        # one of the five colours in sight without scrolling
        sc.at(sc.t, f"tap @{L}/SidePanel/Viewport/Colours/C{(i + k * 3) % 5}")
        sc.wait(1.6)
        c, size = world(part)
        sc.rub(c, size, 0.5 if part == "Bodice" else 0.6)
    for part in ("Bodice", "Skirt"):
        sc.wait(1.0)
        c, size = world(part)
        sc.rub(c, size, 0.5 if part == "Bodice" else 0.6)
    sc.wait(1.4)
    for k, (name, kind) in enumerate(ROWS[i]):
        sc.at(sc.t, f"tap @{L}/Accessories/Acc{k}")
        if kind == "Colorful":
            sc.wait(0.8)
            sc.at(sc.t, f"tap @{L}/AccessoryPanel/A{(i + k) % 5}")
        if kind == "Tap":
            sc.wait(0.4)
            c, size = world("Skirt")
            b, _ = world("Bodice")
            spots = [(c[0] + dx * size[0] * 0.22, c[1] + dy * size[1] * 0.25)
                     for dx, dy in ((-1, 0.6), (0, 0.8), (1, 0.6), (-1.2, -0.5), (0, -0.2), (1.2, -0.5))]
            spots += [(b[0] - 0.3, b[1]), (b[0] + 0.3, b[1] - 0.2), (c[0], c[1])]
            for x, y in spots:
                sc.at(sc.t, f"tap {x:.2f} {y:.2f}")
                sc.wait(0.15)
            sc.wait(0.5)
            sc.at(sc.t, f"tap @{L}/MoreTaps/No")
            sc.wait(0.4)
            sc.at(sc.t, f"tap @{L}/NextBtn")
        sc.wait(1.3)
    sc.wait(3.6)
    sc.at(sc.t, f"tap @{L}/NextCakeBtn")
    sc.wait(0.6)
    sc.at(sc.t, f"tap @{L}/CakeSelect/Scroll/Viewport/Content/Cake0")
    sc.wait(8.0)
    sc.at(sc.t, f"screenshot doll{i}.png")
    sc.wait(0.2)
    sc.at(sc.t, f"tap @{L}/Submit")
    sc.lines.append("# the contest counts both scores, then the cake is eaten in fifty bites")
    sc.wait(9.5)
    sc.at(sc.t, f"screenshot contest{i}.png")
    sc.wait(5.4)
    sc.at(sc.t, f"screenshot result{i}.png")
    sc.wait(3.6)
    for k in range(50):
        x = PLAYER_CENTRE[0] + ((k * 7) % 11 - 5) * 0.35
        y = PLAYER_CENTRE[1] + 0.3 + ((k * 3) % 7 - 3) * 0.45
        if k == 25:
            sc.at(sc.t, f"screenshot eaten{i}.png")
        sc.at(sc.t, f"tap {x:.2f} {y:.2f}")
        sc.wait(0.1)
    sc.wait(1.0)
    sc.at(sc.t, "tap @Comparison/NextCake")
    return "\n".join(sc.lines) + "\n", sc.t


def main():
    with open("scenes/DollCakeGamePlay.json", "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
    # each level a prefab of its own: a visit builds only the doll it plays
    for i, lv in enumerate(A.LEVELS):
        with open(f"scenes/prefabs/DollLevel{i}.json", "w") as f:
            json.dump({"object": level(i, lv)}, f, indent=1)
            f.write("\n")
    for i, lv in enumerate(A.LEVELS):
        text_, end = script(i, lv)
        with open(f"scenes/DollCake{i}.script", "w") as f:
            f.write(text_)
        print(f"level {i}: script ends at {end:.1f} s")


if __name__ == "__main__":
    main()
