#!/usr/bin/env python3
"""Writes the nail studio's clip definitions (feet, nails, swatch sheet, tools, the
nail-care and polish screens) from the art's layout files.

    python3 assets/clips/studio/make_studio_clips.py

Reads tools/art/studio/nail_positions.json and shelf_layout.json; writes the *.json files
next to this script. Python 3 standard library only.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
ART = os.path.join(ROOT, "tools", "art", "studio")

INK = "#5B3A55"
CREAM = "#FFF4E6"
PINK = "#F7A8C4"
ROSE = "#E75A9A"

SHAPES = ["round", "square", "almond", "pointed"]  # zjBox frames 2..5

# Custom colours of the colour machine: chip k of family 1 is k, of family 2 is 14 + k; the
# same colours as the chips (assets/pictures/decor/chips.json), so a chip and its nail match.
CUSTOM = [
    "#E75A9A", "#F7A8C4", "#F0506E", "#FF8A6B", "#FFAA5C", "#FFD166", "#B8E06A",
    "#9BE3C8", "#3CC4B4", "#8FD3F4", "#4E9BEA", "#B9A3E3", "#8E5CD9", "#D64FC9",
    "#FCD3E1", "#FFD3B8", "#FFEFA8", "#D6F2B8", "#C6F1E2", "#CDEBFB", "#C9CCF5",
    "#E1D6F7", "#FFF4E6", "#FFFFFF", "#C9C2CC", "#E8B84A", "#9A6440", "#5B3A55",
]


def pic(file, x=0, y=0, **kw):
    d = {"picture": "studio/" + file, "x": x, "y": y}
    d.update(kw)
    return d


def rounded_panel(w, h, fill=CREAM, alpha=0.86, line=INK):
    r = round(min(w, h) * 0.24)
    return [["lineStyle", 3.5, line, 1], ["beginFill", fill, alpha], ["drawRoundRect", 0, 0, w, h, r, r],
            ["endFill"], ["lineStyle"],
            ["beginFill", "#FFFFFF", 0.35], ["drawRoundRect", 10, 8, w - 20, 16, 16, 16], ["endFill"]]


def item(name, frames=1, children=(), stop=None, labels=None):
    d = {"name": name, "frames": frames}
    if stop:
        d["stop"] = stop
    if labels:
        d["labels"] = labels
    d["children"] = list(children)
    return d


def write(file, items):
    with open(os.path.join(HERE, file), "w", encoding="utf-8") as out:
        json.dump({"items": items}, out, ensure_ascii=False, indent=1)
        out.write("\n")


def feet_items():
    pos = json.load(open(os.path.join(ART, "nail_positions.json")))
    ox, oy = pos["feetPicture"]["feetOffset"]
    items = []
    # Nails.
    for shape in SHAPES:
        nails = []
        for n in pos["shapes"][shape]:
            i = n["index"]
            px, py = n["picture"]["offset"]
            files = n["picture"]["files"]
            w, h = n["picture"]["size"]
            b = n["box"]
            name = "StudioNail_%s_%d" % (shape, i)
            items.append(item(name, 2, [
                pic(files["bare"], px, py, frames=1),
                pic(files["care"], px, py, frames=2),
                pic(files["done"], px, py, name="gg", frames=2),
                pic(files["mask"], px, py, name="boxMask", frames=[1, 2]),
                {"name": "box", "symbol": "NailBox", "x": b["x"], "y": b["y"], "scaleX": b["scale"],
                 "scaleY": b["scale"], "frames": [1, 2], "mask": "boxMask"},
                pic(files["mask"], px, py, name="colorMask", frames=[1, 2]),
                # Fitted to the nail, so a pattern (an 84 px tile, like the chip's) sits on the
                # nail as it sits on the chip: a french tip on the nail's tip, dots to its size.
                {"name": "machine_color", "symbol": "StudioMachineColor", "frames": [1, 2], "start": 30,
                 "mask": "colorMask", "x": round(px + w / 2, 2), "y": round(py + h / 2, 2),
                 "scaleX": round(max(w, h) / 80, 4), "scaleY": round(max(w, h) / 80, 4)},
                pic(files["gloss"], px, py, frames=1),
            ], stop=[1, 2]))
            nails.append({"name": n["name"], "symbol": name, "x": n["x"], "y": n["y"], "rotation": n["rotation"]})
        items.append(item("StudioNails_" + shape, 1, nails, stop=[1]))
    # Custom colour layer and its pattern.
    colour = [{"shape": [["beginFill", c, 1], ["drawRect", -40, -40, 80, 80], ["endFill"]], "frames": k + 1}
              for k, c in enumerate(CUSTOM)]
    colour.append({"name": "parttern", "symbol": "StudioPattern", "frames": [1, 30], "start": 20})
    items.append(item("StudioMachineColor", 30, colour, stop=list(range(1, 31))))
    # The nail shows the very picture of the chip's pattern (decor/pattern_kk.svg) without its
    # round clip, centred on the nail; the nail's mask gives the outline. Frame 20 is none.
    pats = [{"picture": "decor/pattern_tile_%02d.svg" % k, "x": -42, "y": -42, "frames": k} for k in range(1, 11)]
    items.append(item("StudioPattern", 20, pats, stop=list(range(1, 21))))
    # Feet layers.
    items.append(item("StudioFeetBg", 1, [pic("feet_bg.svg", -125, 215)]))
    items.append(item("StudioSkin", 5, [pic("feet_tone%d.svg" % k, ox, oy, frames=k) for k in range(1, 6)],
                      stop=[1, 2, 3, 4, 5]))
    items.append(item("StudioNailHolder", 5, [
        {"name": "zjCon", "symbol": "StudioNails_" + s, "x": ox, "y": oy, "frames": k + 2} for k, s in enumerate(SHAPES)
    ], stop=[1, 2, 3, 4, 5]))
    items.append(item("HandSkin", 1, [
        {"name": "bgMc", "symbol": "StudioFeetBg"},
        {"name": "handColorMc", "symbol": "StudioSkin"},
        {"name": "zjBox", "symbol": "StudioNailHolder"},
        {"name": "stuffBox"},
    ], stop=[1]))
    # Swatch sheet: the 55 swatches side by side, 11 to a row.
    sheet = []
    for n in range(1, 56):
        items.append(item("StudioSwatch_%d" % n, 1, [pic("swatch_%02d.svg" % n)]))
        sheet.append({"name": "bt%d" % n, "symbol": "StudioSwatch_%d" % n, "x": ((n - 1) % 11) * 50,
                      "y": ((n - 1) // 11) * 100})
    items.append(item("ColorRect", 1, sheet, stop=[1]))
    return items


def caption(text, x, y, w, h, size=34):
    return {"name": "txt", "x": x, "y": y,
            "text": {"text": text, "width": w, "height": h, "font": "Noto Sans", "size": size, "bold": True,
                     "color": "#FFFFFF", "align": "center", "mouseEnabled": True}}


def screen_items():
    items = []
    # --- nail-care screen ---
    items.append(item("StudioShapeButton_2", 1, [pic("btn_shape_round.svg", -55, -53)]))
    items.append(item("StudioShapeButton_3", 1, [pic("btn_shape_square.svg", -55, -53)]))
    items.append(item("StudioShapeButton_4", 1, [pic("btn_shape_almond.svg", -55, -53)]))
    items.append(item("StudioShapeButton_5", 1, [pic("btn_shape_pointed.svg", -55, -53)]))
    for k in range(1, 6):
        items.append(item("StudioToneButton_%d" % k, 1, [pic("btn_tone%d.svg" % k, -45, -43)]))
    items.append(item("StudioCareToolMov", 6, [pic("tool_mov_%d.svg" % k, -34, -136, frames=k) for k in range(1, 7)]))
    items.append(item("StudioCareTool", 1, [
        {"name": "mov", "symbol": "StudioCareToolMov"},
        {"name": "hit", "shape": [["beginFill", "#FFFFFF", 0], ["drawRect", -14, -14, 28, 28], ["endFill"]]},
    ]))
    items.append(item("StudioBarFill", 1, [pic("bar_fill.svg", 0, -11)]))
    items.append(item("StudioCareBar", 1, [
        pic("bar_track.svg", 10, -22),
        pic("bar_mask.svg", 60, -11, name="fillMask"),
        {"name": "barMc", "symbol": "StudioBarFill", "x": 166.8, "mask": "fillMask"},
        pic("bar_frame.svg", 10, -22),
    ]))
    spans = [(1, 3, 1), (4, 9, 2), (10, 17, 3), (18, 25, 4)]
    items.append(item("StudioSparkle", 25, [pic("sparkle_%d.svg" % k, -70, -70, frames=[a, b]) for a, b, k in spans]))
    items.append(item("StudioHint", 1, [pic("mouse_sign.svg")]))
    items.append(item("StudioBackdrop", 1, [{"picture": "shell/bg_toenail_studio.svg"}]))
    items.append(item("StudioNextButton", 1, [pic("btn_studio_next.svg"), caption("Next", 26, 22, 150, 60)]))
    items.append(item("StudioBackButton", 1, [pic("btn_studio_back.svg"), caption("Back", 84, 22, 150, 60)]))
    items.append(item("StudioLoadButton", 1, [{"picture": "shell/btn_load.svg"}, caption("Load", 96, 24, 168, 60)]))

    sx, sy = 642.55, 335.1  # the screen's place on the stage: children below are given in stage units

    def at(x, y):
        return round(x - sx, 2), round(y - sy, 2)

    c = []
    bx, by = at(0, 0)
    c.append({"name": "bg", "symbol": "StudioBackdrop", "x": bx, "y": by})
    px, py = at(52, 128)
    c.append({"name": "shapePanel", "symbol": "StudioDecoration", "x": px, "y": py})
    px, py = at(1128, 128)
    c.append({"name": "tonePanel", "symbol": "StudioDecorationTall", "x": px, "y": py})
    c.append({"name": "handBox"})
    for k, (x, y) in zip(range(2, 6), [(125, 220), (255, 220), (125, 350), (255, 350)]):
        px, py = at(x, y)
        c.append({"name": "btzj%d" % k, "symbol": "StudioShapeButton_%d" % k, "x": px, "y": py})
    for k, y in zip(range(2, 6), [212, 312, 412, 512]):
        px, py = at(1188, y)
        c.append({"name": "btfs%d" % k, "symbol": "StudioToneButton_%d" % k, "x": px, "y": py})
    px, py = at(1000, 652)
    c.append({"name": "nextBt", "symbol": "StudioNextButton", "x": px, "y": py})
    c.append({"name": "mouseSign", "symbol": "StudioHint", "x": -640, "y": 250})
    c.append({"name": "bar", "symbol": "StudioCareBar", "visible": False})
    c.append({"name": "tool", "symbol": "StudioCareTool", "x": 300, "y": 289.45})
    c.append({"name": "star", "symbol": "StudioSparkle"})
    items.append(item("code.Game1", 1, c, stop=[1]))
    items.append(item("StudioDecoration", 1, [{"shape": rounded_panel(276, 298)}]))
    items.append(item("StudioDecorationTall", 1, [{"shape": rounded_panel(120, 450)}]))

    # --- polish screen ---
    lay = json.load(open(os.path.join(ART, "shelf_layout.json")))
    for n in range(1, 56):
        items.append(item("StudioBottle_%d" % n, 1, [pic("bottle_%02d.svg" % n, -32, -50)]))
    strip = lay["strip"]
    items.append(item("ColorPath", 1, [{"name": "drawSp"}, pic("tint_strip_frame.svg", -16, -16)]))
    # The strip's own scale sits inside it, so paging (which sets every shelf clip back to scale 1)
    # keeps its size.
    items.append(item("StudioTintStrip", 1, [{"name": "drawMc", "symbol": "ColorPath", "scaleX": strip["scale"],
                                              "scaleY": strip["scale"]}]))
    pages = lay["pages"]
    shelf = [{"picture": "studio/shelf.svg", "frames": [1, len(pages)]}]
    for k, page in enumerate(pages):
        for b in page:
            shelf.append({"name": b["name"], "symbol": "StudioBottle_%d" % b["swatch"], "x": b["x"], "y": b["y"],
                          "frames": k + 1})
    shelf.append({"name": "drawSp", "symbol": "StudioTintStrip", "x": strip["x"], "y": strip["y"],
                  "frames": [1, len(pages)]})
    items.append(item("StudioShelf", len(pages), shelf, stop=list(range(1, len(pages) + 1))))
    items.append(item("StudioBrushTip", 1, [
        pic("brush_tip_mask.svg", -11, -37, name="tipMask"),
        {"name": "box", "x": -9, "y": -35, "scaleX": 0.36, "scaleY": 0.36, "mask": "tipMask"},
        pic("brush_tip_gloss.svg", -11, -37),
    ]))
    items.append(item("StudioRemoverTip", 1, [pic("remover_pad.svg", -38, -38)]))
    items.append(item("StudioPen", 2, [
        {"name": "tou", "symbol": "StudioBrushTip", "rotation": 45, "frames": 1},
        pic("brush_handle.svg", -16, -134, frames=1),
        {"name": "removeMc", "symbol": "StudioRemoverTip", "frames": 2},
    ], stop=[1, 2]))
    items.append(item("StudioRemoverButton", 1, [pic("remover_bottle.svg", -60, -70)]))
    items.append(item("StudioPageButton", 1, [pic("btn_page_next.svg", -48, -46)]))

    sx, sy = 636.4, 337.85
    c = []
    bx, by = at(0, 0)
    c.append({"name": "bg", "symbol": "StudioBackdrop", "x": bx, "y": by})
    px, py = at(1090, 120)
    c.append({"name": "toolPanel", "symbol": "StudioDecorationSmall", "x": px, "y": py})
    c.append({"name": "handBox"})
    # The shelf stands below the root's toggles (top left); Next page stands beside its awning,
    # clear of the shelf, whose whole face takes the presses on its bottles.
    px, py = at(14, 80)
    c.append({"name": "colorBox", "symbol": "StudioShelf", "x": px, "y": py})
    px, py = at(428, 118)
    c.append({"name": "btNext", "symbol": "StudioPageButton", "x": px, "y": py})
    px, py = at(1160, 210)
    c.append({"name": "btcleanTool", "symbol": "StudioRemoverButton", "x": px, "y": py})
    px, py = at(988, 318)
    c.append({"name": "loadBtn", "symbol": "StudioLoadButton", "x": px, "y": py})
    px, py = at(998, 470)
    c.append({"name": "btBack", "symbol": "StudioBackButton", "x": px, "y": py})
    px, py = at(998, 610)
    c.append({"name": "btnextGame", "symbol": "StudioNextButton", "x": px, "y": py})
    c.append({"name": "pen", "symbol": "StudioPen", "x": 337, "y": -85, "visible": False})
    items.append(item("code.Game2", 1, c, stop=[1]))
    items.append(item("StudioDecorationSmall", 1, [{"shape": rounded_panel(150, 190)}]))
    return items


if __name__ == "__main__":
    write("feet.json", feet_items())
    write("screens.json", screen_items())
