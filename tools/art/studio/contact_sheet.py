#!/usr/bin/env python3
"""Composes the studio pictures onto sheets to look at them together.

    python3 tools/art/studio/contact_sheet.py            # every picture but the nails, in cells
    python3 tools/art/studio/contact_sheet.py --only '^bottle'   # just the pictures whose name matches
    python3 tools/art/studio/contact_sheet.py --nails    # feet with all four nail shapes in every state
    python3 tools/art/studio/contact_sheet.py --mockups  # nail-care and polish screens as placed
    rsvg-convert /tmp/vayrelle-studio-sheet.svg -o /tmp/vayrelle-studio-sheet.png

Reads the generated files from assets/pictures/studio (run make_studio.py first) and
places nails from tools/art/studio/nail_positions.json, exactly as the clip definitions
would, so a misplaced nail shows here. rsvg-convert comes with librsvg2-bin (scripts/setup).
"""

import json
import os
import re
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import geometry as geo  # noqa: E402
import make_studio  # noqa: E402

PICS = make_studio.OUT
SHELL = os.path.join(make_studio.ROOT, "assets", "pictures", "shell")
FONT = 'font-family="Noto Sans, DejaVu Sans, sans-serif"'
_uid = [0]


def load(name, folder=PICS):
    with open(os.path.join(folder, name), encoding="utf-8") as fh:
        return fh.read()


def size(text):
    m = re.search(r'width="(\d+)px" height="(\d+)px"', text)
    return int(m.group(1)), int(m.group(2))


def inline(text):
    """The picture's content with its ids made unique, so many pictures can share one sheet."""
    _uid[0] += 1
    p = "u%d-" % _uid[0]
    body = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), body)
    return re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (p, m.group(1)), body)


def place(name, x=0.0, y=0.0, s=1.0, rot=0.0, folder=PICS, extra=""):
    t = "translate(%.2f %.2f)" % (x, y)
    if rot:
        t += " rotate(%.2f)" % rot
    if s != 1.0:
        t += " scale(%.4f)" % s
    return '<g transform="%s"%s>%s</g>' % (t, extra, inline(load(name, folder)))


TABLE = None


def table():
    global TABLE
    if TABLE is None:
        with open(os.path.join(HERE, "nail_positions.json"), encoding="utf-8") as fh:
            TABLE = json.load(fh)
    return TABLE


def nail(row, state, swatch=None):
    """One nail clip in zjCon coordinates. state: bare, care, done, polish."""
    ox, oy = row["picture"]["offset"]
    files = row["picture"]["files"]
    out = []
    if state in ("bare", "polish"):
        out.append(place(files["bare"], ox, oy))
    else:
        out.append(place(files["care"], ox, oy))
        if state == "done":
            out.append(place(files["done"], ox, oy))
    if state == "polish" and swatch:
        _uid[0] += 1
        mid = "m%d" % _uid[0]
        b = row["box"]
        out.append('<mask id="%s">%s</mask>' % (mid, place(files["mask"], ox, oy)))
        out.append('<g mask="url(#%s)">%s</g>' % (mid, place("swatch_%02d.svg" % swatch, b["x"], b["y"], b["scale"])))
    if state in ("bare", "polish"):
        out.append(place(files["gloss"], ox, oy))
    return '<g transform="translate(%.2f %.2f) rotate(%.2f)">%s</g>' % (row["x"], row["y"], row["rotation"],
                                                                      "".join(out))


def feet_clip(tone, shape=None, state="bare", swatches=None, x=0.0, y=0.0, s=1.0, bg=False):
    """HandSkin at (x, y) with scale s: background, skin, nails."""
    ox, oy = table()["feetPicture"]["feetOffset"]
    out = []
    if bg:
        out.append(place("feet_bg.svg", -125, 215))
    out.append(place("feet_tone%d.svg" % tone, ox, oy))
    if shape:
        rows = table()["shapes"][shape]
        nails = [nail(r, state if not isinstance(state, list) else state[r["index"]],
                      swatches[r["index"]] if swatches else None) for r in rows]
        out.append('<g transform="translate(%.2f %.2f)">%s</g>' % (ox, oy, "".join(nails)))
    return '<g transform="translate(%.2f %.2f) scale(%.3f)">%s</g>' % (x, y, s, "".join(out))


def document(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#EEE"/><rect width="8" height="8" fill="#DDD"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#DDD"/></pattern></defs>'
            '<rect width="%d" height="%d" fill="#FFFFFF"/>%s</svg>\n' % (w, h, w, h, w, h, "".join(body)))


def label(x, y, text, size_=13):
    return '<text x="%.1f" y="%.1f" %s font-size="%d" fill="#5B3A55">%s</text>' % (x, y, FONT, size_, text)


def sheet(only=None):
    pics = [p for p in make_studio.PICTURES if not p[0].startswith("nail_")]
    if only:
        pics = [p for p in pics if re.search(only, p[0])]
    cols, cw, ch, lab = 10, 190, 170, 20
    rows = (len(pics) + cols - 1) // cols
    body = []
    for i, (name, w, h, _what, reg, _fn) in enumerate(pics):
        cx, cy = (i % cols) * cw + 5, (i // cols) * (ch + lab) + 5
        iw, ih = cw - 10, ch - 10
        s = min(iw / w, ih / h, 2.0)
        ox, oy = cx + (iw - w * s) / 2, cy + (ih - h * s) / 2
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (cx, cy, iw, ih))
        body.append(place(name, ox, oy, s))
        m = re.search(r"at \((\d+), (\d+)\)", reg)
        if reg.startswith("centre") or "tip" in reg:
            rm = re.search(r"place at \(-([\d.]+), -([\d.]+)\)", reg)
            if rm:
                mx, my = ox + float(rm.group(1)) * s, oy + float(rm.group(2)) * s
                body.append('<path d="M%.1f %.1fh12M%.1f %.1fv12" stroke="#0077CC" stroke-width="2"/>'
                            % (mx - 6, my, mx, my - 6))
        _ = m
        body.append(label(cx, cy + ih + 15, "%s %d×%d" % (name[:-4], w, h), 11))
    return document(cols * cw + 10, rows * (ch + lab) + 10, body)


def nails_sheet():
    """Each shape on feet of a different tone, in four states side by side."""
    s = 0.62
    fw, fh = geo.FEET_W * s, 300 * s + 40
    ox, oy = table()["feetPicture"]["feetOffset"]
    body = []
    states = [("bare", None), ("care", None), ("mixed", None), ("polish", "rainbow")]
    for r, shape in enumerate(geo.SHAPES):
        for c, (state, sw) in enumerate(states):
            x, y = 10 + c * (fw + 20), 30 + r * (fh + 30)
            tone = (r + c) % 5 + 1
            if state == "mixed":
                st = ["done" if i % 3 != 1 else "care" for i in range(10)]
            else:
                st = state
            swatches = [[2, 9, 16, 19, 25, 30, 38, 49, 53, 55][i] for i in range(10)] if sw else None
            if shape == "square" and sw:
                swatches = [1, 4, 6, 8, 11, 13, 36, 38, 40, 41]
            if shape == "almond" and sw:
                swatches = [50, 51, 52, 54, 55, 45, 48, 32, 44, 46]
            body.append('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="%.1f %.1f %.1f %.1f">%s</svg>'
                        % (x, y, fw, 300 * s, ox, oy + 20, geo.FEET_W, 300,
                           feet_clip(tone, shape, st, swatches)))
            body.append(label(x, y + 300 * s + 18, "%s, %s, tone %d" % (shape, state, tone)))
    # Close-up of the big toes at 3x, all shapes polished, to judge edges.
    y0 = 30 + 4 * (fh + 30)
    for c, shape in enumerate(geo.SHAPES):
        x = 10 + c * (fw + 20)
        body.append('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="%.1f %.1f 120 80">%s</svg>'
                    % (x, y0, fw, fw * 80 / 120, ox + 210, oy + 50,
                       feet_clip(2 + c % 3, shape, ["polish"] * 4 + ["polish", "bare"] + ["polish"] * 4,
                                 [53] * 4 + [2, 2] + [53] * 4)))
        body.append(label(x, y0 + fw * 80 / 120 + 18, "%s close-up (Pink Glitter, bare)" % shape))
    w = 10 + 4 * (fw + 20)
    h = y0 + fw * 80 / 120 + 40
    return document(w, h, body)


def screen_game1():
    sx, sy = 642.55, 335.1
    out = []
    if os.path.exists(os.path.join(SHELL, "bg_toenail_studio.svg")):
        out.append(place("bg_toenail_studio.svg", 0, 0, folder=SHELL))
    st = ["done", "done", "care", "done", "care", "done", "care", "care", "care", "care"]
    out.append(feet_clip(3, "almond", st, x=sx - 188, y=sy - 463.45))
    # pickers down the left, tones down the right
    for k, shape in enumerate(geo.SHAPES):
        out.append(place("btn_shape_%s.svg" % shape, 150 - 55, 150 + k * 125 - 53))
    for k in range(5):
        out.append(place("btn_tone%d.svg" % (k + 1), 1110 - 45, 140 + k * 105 - 43))
    rows = table()["shapes"]["almond"]
    aim = rows[7]
    ax, ay = sx - 188 + geo.FEET_OFFSET[0] + aim["x"], sy - 463.45 + geo.FEET_OFFSET[1] + aim["y"]
    bx, by = ax + 50, ay - 90
    out.append(place("bar_track.svg", bx + 10, by - 22))
    _uid[0] += 1
    mid = "bm%d" % _uid[0]
    out.append('<mask id="%s">%s</mask>' % (mid, place("bar_mask.svg", bx + 60, by - 11)))
    out.append('<g mask="url(#%s)">%s</g>' % (mid, place("bar_fill.svg", bx + 86.3, by - 11)))
    out.append(place("bar_frame.svg", bx + 10, by - 22))
    out.append(place("tool_mov_3.svg", ax - make_studio.TOOL_TIP[0], ay - make_studio.TOOL_TIP[1]))
    d = rows[3]
    out.append(place("sparkle_3.svg", sx - 188 + geo.FEET_OFFSET[0] + d["x"] - 70,
                     sy - 463.45 + geo.FEET_OFFSET[1] + d["y"] - 70))
    out.append(place("mouse_sign.svg", sx - 640, sy + 250))
    out.append(place("btn_studio_next.svg", 990, 650))
    return out


def screen_game2():
    sx, sy = 636.4, 337.85
    out = []
    if os.path.exists(os.path.join(SHELL, "bg_toenail_studio.svg")):
        out.append(place("bg_toenail_studio.svg", 0, 0, folder=SHELL))
    sw = [5, 9, 19, 23, 30, 36, 49, 53, 55, 2]
    st = ["polish"] * 7 + ["bare"] * 3
    out.append(feet_clip(2, "round", st, sw, x=sx - 181.45, y=sy - 466.25))
    cbx, cby = 14, 34
    out.append(place("shelf.svg", cbx, cby))
    with open(os.path.join(HERE, "shelf_layout.json"), encoding="utf-8") as fh:
        layout = json.load(fh)
    for b in layout["pages"][0]:
        out.append(place("bottle_%02d.svg" % b["swatch"], cbx + b["x"] - 32, cby + b["y"] - 50,
                         0.9 if b["swatch"] == 5 else 1.0))
    st_ = layout["strip"]
    out.append('<g transform="translate(%.1f %.1f) scale(%.2f)">%s%s</g>' % (
        cbx + st_["x"], cby + st_["y"], st_["scale"], place("tint_strip_preview.svg"),
        place("tint_strip_frame.svg", -16, -16)))
    out.append(place("btn_page_next.svg", 340 - 48, 60 - 46))
    out.append(place("remover_bottle.svg", 1150 - 60, 200 - 70))
    out.append(place("btn_studio_next.svg", 1000, 650))
    out.append(place("btn_studio_back.svg", 1000, 540))
    # brush held over nail 8 with swatch 5 in its tip
    rows = table()["shapes"]["round"]
    px = sx - 181.45 + geo.FEET_OFFSET[0] + rows[7]["x"] + 8
    py = sy - 466.25 + geo.FEET_OFFSET[1] + rows[7]["y"] - 4
    _uid[0] += 1
    mid = "tm%d" % _uid[0]
    tip = ('<g transform="rotate(45)"><mask id="%s">%s</mask><g mask="url(#%s)">%s</g>%s</g>'
           % (mid, place("brush_tip_mask.svg", -11, -37), mid, place("swatch_05.svg", -9, -35, 0.36),
              place("brush_tip_gloss.svg", -11, -37)))
    out.append('<g transform="translate(%.1f %.1f)">%s%s</g>' % (px, py, tip, place("brush_handle.svg", -16, -134)))
    out.append(place("remover_pad.svg", 1150 - 38, 420 - 38))
    return out


def mockups():
    s = 0.6
    W, H = 1280, 768
    body = []
    for k, (name, fn) in enumerate([("nail-care screen (Game1)", screen_game1), ("polish screen (Game2)", screen_game2)]):
        y = 10 + k * (H * s + 30)
        body.append('<svg x="10" y="%.1f" width="%.1f" height="%.1f" viewBox="0 0 %d %d">%s</svg>'
                    % (y, W * s, H * s, W, H, "".join(fn())))
        body.append(label(10, y + H * s + 18, name))
    return document(int(W * s + 20), int(2 * (H * s + 30) + 10), body)


def main(argv):
    if "--nails" in argv:
        text, out = nails_sheet(), "/tmp/vayrelle-studio-nails.svg"
    elif "--mockups" in argv:
        text, out = mockups(), "/tmp/vayrelle-studio-mockups.svg"
    else:
        only = argv[argv.index("--only") + 1] if "--only" in argv else None
        text, out = sheet(only), "/tmp/vayrelle-studio-sheet.svg"
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    with open(out, "w", encoding="utf-8") as fh:
        fh.write(text)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
