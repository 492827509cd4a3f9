#!/usr/bin/env python3
"""Generates the nail studio's pictures (nail-care and polish screens).

    python3 tools/art/studio/make_studio.py

Writes assets/pictures/studio/*.svg, its README.md and
tools/art/studio/nail_positions.json and shelf_layout.json. Python 3 standard
library only. Look at the result with tools/art/studio/contact_sheet.py.
"""

import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geometry as geo  # noqa: E402
from kit import (CREAM, INK, LILAC, MINT, PINK, ROSE, SKIN, SKY, SUN, WHITE, circle, dark, disc,  # noqa: E402
                 ellipse, f, g, heart, light, mix, path, pill, rect, sparkle, star, svg)
from polish_colours import POLISH  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "pictures", "studio")

SW = 3.5          # outline width of big shapes
NAIL_SW = 3.0     # outline width of nails (they are small)
NAIL_PAD = 5      # margin around a nail shape in its pictures
NAIL_FILL = "#F9D3D8"
NAIL_EDGE = "#FFF4EE"
NAIL_LINE = "#D98A99"
CARE_FILL = "#EBDCC3"
CARE_LINE = "#B89C78"

PICTURES = []  # (file, w, h, what, registration, fn)


def picture(file, w, h, what, reg="top-left"):
    def deco(fn):
        PICTURES.append((file, w, h, what, reg, fn))
        return fn
    return deco


def skin_line(tone):
    """Outline of skin: the tone's own hue, darker, without the kit's extra saturation
    (which turns pale skin orange)."""
    import colorsys
    from kit import _hex, _rgb
    h, l, s = colorsys.rgb_to_hls(*_rgb(tone))
    return _hex(colorsys.hls_to_rgb(h, l * 0.64, min(0.45, s)))


def bed_colour(tone):
    return mix(tone, "#FFDCE2", 0.5)


# ---------------------------------------------------------------- feet

FOOT_BODY = ("M30 150C14 170 8 210 12 252C18 322 36 382 44 452C48 502 50 560 50 730"
             "L186 730C186 560 184 502 186 452C190 382 200 332 214 282C226 240 230 192 224 150"
             "C218 112 120 100 30 150Z")


def toe_shape(i, fill, stroke=None, sw=0):
    """A toe: a round bulb at the tip on a slightly narrower stem, so neighbours show a notch."""
    cx, ty, w, a = geo.TOES[i]
    ry = w * (0.5 if i == 4 else 0.56)
    stem = w * 0.84
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    t = ' transform="rotate(%s %s %s)"' % (f(a), f(cx), f(geo.TOE_BASE_Y))
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
        f(cx), f(ty + ry), f(w / 2), f(ry), fill, s, t)
        + '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s%s/>' % (
            f(cx - stem / 2), f(ty + ry), f(stem), f(geo.TOE_BASE_Y - ty - ry), f(stem * 0.3), fill, s, t))


def toe_point(i, u, v):
    """A point on toe i: u across (-1 left edge .. 1 right edge), v down from the tip in toe widths."""
    cx, ty, w, a = geo.TOES[i]
    return geo.rot(cx + u * w / 2, ty + v * w, cx, geo.TOE_BASE_Y, a)


def left_foot(tone):
    line = skin_line(tone)
    crease = mix(tone, line, 0.55)
    sw = SW / geo.K
    out = []
    # Outline pass then fill pass: the body and the toes share one silhouette.
    out.append(path(FOOT_BODY, line, line, 2 * sw))
    for i in range(5):
        out.append(toe_shape(i, line, line, 2 * sw))
    out.append(path(FOOT_BODY, tone))
    for i in range(5):
        out.append(toe_shape(i, tone))
    # Gaps between the toes, from the notch down into the foot.
    for i in range(4):
        x0, y0 = toe_point(i, 0.84, 0.95)
        x1, y1 = toe_point(i + 1, -0.84, 0.95 if i + 1 < 4 else 0.85)
        mx, my = (x0 + x1) / 2, max(y0, y1) - 4
        out.append(path("M%s %sQ%s %s %s %s" % (f(mx), f(my), f(mx + 1), f(my + 7), f(mx + 0.5), f(my + 13)),
                        "none", line, sw * 0.85))
    # Knuckle creases below the nails.
    for i in range(5):
        lx, ly = toe_point(i, -0.32, 1.12 if i < 4 else 0.98)
        mx, my = toe_point(i, 0.0, 1.2 if i < 4 else 1.06)
        rx, ry = toe_point(i, 0.32, 1.12 if i < 4 else 0.98)
        out.append(path("M%s %sQ%s %s %s %s" % (f(lx), f(ly), f(mx), f(my + 3), f(rx), f(ry)), "none", crease,
                        sw * 0.7))
    # One soft highlight on the instep, a faint ankle-bone curve on the inner side.
    out.append(ellipse(128, 214, 62, 22, WHITE, opacity=0.15, transform="rotate(-6 128 214)"))
    # Nail beds (covered by every nail shape when nails are shown).
    for toe in range(5):
        (dx, dy), a = geo.nail_anchor_design(toe)
        w, h = geo.nail_size(toe)
        cx, cy, rx, ry = geo.bed(w / geo.K, h / geo.K)
        out.append(ellipse(dx + cx, dy + cy, rx, ry, bed_colour(tone), opacity=0.75,
                           transform="rotate(%s %s %s)" % (f(a), f(dx), f(dy))))
    return "".join(out)


def feet(tone):
    foot = left_foot(tone)
    k = f(geo.K)
    return [g([foot], transform="translate(%s %s) scale(%s)" % (f(geo.OX), f(geo.OY), k)),
            g([foot], transform="matrix(-%s 0 0 %s %s %s)" % (k, k, f(geo.FEET_W - geo.OX), f(geo.OY)))]


FEET_REG = ("top-left; place at (%s, %s) in HandSkin (the same offset for zjCon, so nail_positions.json applies)"
            % (f(geo.FEET_OFFSET[0]), f(geo.FEET_OFFSET[1])))

for _t, _tone in enumerate(SKIN, start=1):
    def _feet_fn(tone=_tone):
        return svg(geo.FEET_W, geo.FEET_H, feet(tone))
    picture("feet_tone%d.svg" % _t, geo.FEET_W, geo.FEET_H,
            "both feet seen from above, skin tone %d (%s): frame %d of handColorMc; toes carry faint nail beds"
            % (_t, _tone, _t), FEET_REG)(_feet_fn)


@picture("feet_bg.svg", 620, 760, "bgMc, the background behind the feet (slot thumbnails only): a mint towel",
         "top-left; place at (-125, 215) in HandSkin")
def feet_bg():
    w, h = 620, 760
    body = [rect(6, 6, w - 12, h - 12, 60, MINT, dark(MINT, 0.2), SW)]
    for y in range(90, h - 40, 120):
        body.append(rect(6 + SW / 2, y, w - 12 - SW, 26, 0, light(MINT, 0.5)))
    body.append(rect(40, 22, w - 80, 40, 20, WHITE, opacity=0.3))
    return svg(w, h, body)


# ---------------------------------------------------------------- nails

def nail_box(shape, toe):
    """Canvas size and anchor of one nail picture."""
    w, h = geo.nail_size(toe)
    x0, y0, x1, y1 = geo.bounds(shape, w, h)
    cw = math.ceil(w + 2 * NAIL_PAD)
    ch = math.ceil(y1 - y0 + 2 * NAIL_PAD)
    return cw, ch, cw / 2.0, NAIL_PAD - y0, w, h


def nail_clip_def(uid, d):
    return '<clipPath id="%s"><path d="%s"/></clipPath>' % (uid, d)


def nail_highlight(shape, w, h, ax, ay):
    top = geo.shape_top(shape, w, h)
    hx, hy = ax - 0.2 * w, ay + (top + (-h / 2)) / 2 + 0.22 * h
    return ellipse(hx, hy, 0.13 * w, 0.24 * h, WHITE, opacity=0.7,
                   transform="rotate(12 %s %s)" % (f(hx), f(hy)))


def nail_art(shape, toe, kind):
    cw, ch, ax, ay, w, h = nail_box(shape, toe)
    d = geo.shape_path(shape, w, h, ax, ay)
    body, defs = [], ""
    if kind == "mask":
        body.append(path(d, WHITE, WHITE, NAIL_SW))
    elif kind == "gloss":
        defs = nail_clip_def("n", d)
        body.append(path(d, "none", "#000000", NAIL_SW, opacity=0.22))
        body.append(g([nail_highlight(shape, w, h, ax, ay)], extra=' clip-path="url(#n)"'))
    elif kind in ("bare", "done"):
        defs = nail_clip_def("n", d)
        inner = [path(d, NAIL_FILL)]
        top = geo.shape_top(shape, w, h)
        # Free edge: a whiter band along the tip.
        edge_y = ay + (-h / 2) + 0.2 * h
        inner.append(path("M0 0H%s V%s Q%s %s 0 %sZ" % (f(cw), f(edge_y), f(ax), f(edge_y - 0.1 * h), f(edge_y)),
                          NAIL_EDGE))
        # Lunula: a paler half moon at the cuticle.
        inner.append(ellipse(ax, ay + h / 2, 0.28 * w, 0.2 * h, "#FCE6EA"))
        if kind == "done":
            inner.append(nail_highlight(shape, w, h, ax, ay))
        body.append(g(inner, extra=' clip-path="url(#n)"'))
        body.append(path(d, "none", NAIL_LINE, NAIL_SW))
        if kind == "done":
            r = max(7.0, 0.3 * w)
            sx, sy = ax + 0.24 * w, ay + top + 0.34 * h
            body.append(sparkle(sx, sy, r + 1.6, "#E7A93A"))
            body.append(sparkle(sx, sy, r, "#FFF6C9"))
            body.append(circle(sx - 0.45 * w, sy + 0.32 * h, 1.6, WHITE))
        _ = top
    elif kind == "care":
        defs = nail_clip_def("n", d)
        inner = [path(d, CARE_FILL)]
        for u in (-0.22, 0.04, 0.26):
            x = ax + u * w
            inner.append(path("M%s %sQ%s %s %s %s" % (f(x), f(ay - h), f(x + 1.5), f(ay), f(x), f(ay + h)),
                              "none", "#D7C3A2", 1.2))
        # Dry, ragged cuticle.
        cb = []
        n = 5
        for j in range(n + 1):
            t = j / n
            x = ax - 0.5 * w + t * w
            y = ay + h / 2 - 0.2 * h - 0.1 * h * math.sin(t * math.pi) + (1.5 if j % 2 else -1.0)
            cb.append("%s %s" % (f(x), f(y)))
        inner.append(path("M%s L%s V%s H%s Z" % (cb[0], " L".join(cb[1:]), f(ch), f(ax - 0.5 * w)), "#D9C09D"))
        body.append(g(inner, extra=' clip-path="url(#n)"'))
        body.append(path(d, "none", CARE_LINE, NAIL_SW))
    return svg(cw, ch, body, defs)


NAIL_WHAT = {
    "bare": "frame 1 of the nail: the bare natural nail (pale pink, white free edge, lunula); add nail_gloss on top",
    "care": "frame 2 of the nail (care view): the dull, un-cared nail with ridges and a dry cuticle",
    "done": "gg, the care-done mark over the care view: the clean glossy nail with a twinkle",
    "mask": "white nail (outline included): mask of the polish holder box and of machine_color; "
            "machine_color frames tint this white nail with a colour transform",
    "gloss": "top layer of frame 1: darkened rim (22 % black) and the one highlight, over bare nail, polish or custom colour",
}

for _shape in geo.SHAPES:
    for _i, _n in enumerate(geo.nails()):
        _cw, _ch, _ax, _ay, _w, _h = nail_box(_shape, _n["toe"])
        for _kind in ("bare", "care", "done", "mask", "gloss"):
            def _nail_fn(shape=_shape, toe=_n["toe"], kind=_kind):
                return nail_art(shape, toe, kind)
            picture("nail_%s_%d_%s.svg" % (_shape, _i, _kind), _cw, _ch,
                    "nail %d, %s: %s" % (_i, _shape, NAIL_WHAT[_kind]),
                    "nail centre at (%s, %s): place at (%s, %s) in the nail clip mczj%d" %
                    (f(_ax), f(_ay), f(-_ax), f(-_ay), _i))(_nail_fn)


def nail_table():
    table = {
        "about": "Nail clips mczj0..mczj9 inside zjCon. zjCon sits at feetOffset in HandSkin, like the feet picture, "
                 "so x, y are both the nail centre in the feet picture and in zjCon. A nail clip is placed at "
                 "(x, y) with the given rotation (degrees, clockwise) and scale 1; its pictures are placed at "
                 "picture.offset so the nail centre is the clip's origin. The polish holder box takes the 50 x 100 "
                 "swatch at (0, 0): give box the position and uniform scale in 'box' so the swatch covers the nail, "
                 "and mask box and machine_color with the nail's mask picture. Index order: 0..4 left foot from "
                 "little toe to big toe, 5..9 right foot from big toe to little toe.",
        "feetPicture": {"size": [geo.FEET_W, geo.FEET_H], "feetOffset": list(geo.FEET_OFFSET)},
        "shapeFrames": geo.SHAPE_FRAME,
        "layers": ["frame 1: nail_<shape>_<i>_bare, then box (masked), machine_color (masked, frame 30 empty) "
                   "with parttern, then nail_<shape>_<i>_gloss",
                   "frame 2: nail_<shape>_<i>_care, gg = nail_<shape>_<i>_done, then box and machine_color as on "
                   "frame 1 (no gloss: gg carries its own)"],
        "shapes": {},
    }
    for shape in geo.SHAPES:
        rows = []
        for n in geo.nails():
            cw, ch, ax, ay, w, h = nail_box(shape, n["toe"])
            x0, y0, x1, y1 = geo.bounds(shape, w, h)
            mw, mh = (x1 - x0) + NAIL_SW, (y1 - y0) + NAIL_SW
            s = max(mw / 50.0, mh / 100.0)
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            rows.append({
                "index": n["index"], "name": "mczj%d" % n["index"], "foot": n["foot"],
                "toe": ["little", "fourth", "middle", "second", "big"][n["toe"]],
                "x": round(n["x"], 2), "y": round(n["y"], 2), "rotation": round(n["rotation"], 2),
                "handSkinX": round(n["x"] + geo.FEET_OFFSET[0], 2), "handSkinY": round(n["y"] + geo.FEET_OFFSET[1], 2),
                "width": round(w, 2), "height": round(y1 - y0, 2),
                "picture": {"size": [cw, ch], "offset": [round(-ax, 2), round(-ay, 2)],
                            "files": {k: "nail_%s_%d_%s.svg" % (shape, n["index"], k)
                                      for k in ("bare", "care", "done", "mask", "gloss")}},
                "box": {"x": round(cx - 25 * s, 2), "y": round(cy - 50 * s, 2), "scale": round(s, 4)},
            })
        table["shapes"][shape] = rows
    return table


# ---------------------------------------------------------------- care tool

TOOL_W, TOOL_H = 170, 170
TOOL_TIP = (34, 136)   # the filing end: the tool clip's origin and the pointer


def nail_file(shift=0.0, dust=0):
    """An emery board lying from the tip up to the right, shifted along its own axis."""
    body = []
    tx, ty = TOOL_TIP
    local = []
    # In the board's own frame: x along the board from the tip, y across.
    L, W = 150, 30
    x0 = -14 + shift
    local.append(rect(x0, -W / 2, L, W, W / 2, "#F4A7C6", dark("#F4A7C6", 0.25), SW))
    # Grit half near the tip, with a dot texture; the grip half is lilac.
    local.append(rect(x0 + L * 0.55, -W / 2, L * 0.45, W, W / 2, LILAC, dark(LILAC, 0.25), SW))
    for j in range(9):
        for k in (-1, 0, 1):
            if (j + k) % 2 == 0:
                local.append(circle(x0 + 12 + j * 8.5, k * 7, 1.5, "#D8669A", opacity=0.7))
    local.append(rect(x0 + 10, -W / 2 + 5, L - 30, 5, 2.5, WHITE, opacity=0.45))
    local.append(heart(x0 + L * 0.78, 1, 7, WHITE, opacity=0.9))
    body.append(g(local, transform="translate(%s %s) rotate(-42)" % (f(tx), f(ty))))
    rnd = random.Random(7 + dust)
    for _ in range(dust * 3):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(6, 22)
        body.append(circle(tx + 8 + r * math.cos(a), ty - 4 + r * math.sin(a) * 0.6, rnd.uniform(2, 3.5),
                           "#FFF4E6", "#C99E80", 1.5))
    return body


TOOL_FRAMES = [(0, 0), (-8, 1), (-16, 2), (-8, 3), (0, 3), (8, 2)]
TOOL_REG = "the filing tip at (%d, %d): place at (-%d, -%d) in mov, so the pointer sits on the tip" % (
    TOOL_TIP + TOOL_TIP)

for _k, (_shift, _dust) in enumerate(TOOL_FRAMES, start=1):
    def _tool_fn(shift=_shift, dust=_dust):
        return svg(TOOL_W, TOOL_H, nail_file(shift, dust))
    picture("tool_mov_%d.svg" % _k, TOOL_W, TOOL_H,
            "care tool (nail file), frame %d of mov, the rubbing animation%s" %
            (_k, " (rest frame)" if _k == 1 else ""), TOOL_REG)(_tool_fn)


@picture("mouse_sign.svg", 150, 84, "mouseSign, the hint shown while the tool is held: rub back and forth",
         "top-left; suggested at (-640, 250) in Game1 (bottom left of the stage)")
def mouse_sign():
    body = [rect(2, 6, 146, 76, 30, INK, opacity=0.3), rect(2, 2, 146, 76, 30, CREAM, dark(CREAM, 0.25), SW),
            rect(22, 8, 106, 14, 7, WHITE, opacity=0.5)]
    body.append(path("M34 40H116", "none", INK, 13))
    body.append(path("M34 40H116", "none", WHITE, 6))
    for sx in (1, -1):
        cx = 75 + sx * 48
        d = "M%s %sL%s %sL%s %sZ" % (f(cx), 40, f(cx - sx * 16), 26, f(cx - sx * 16), 54)
        body.append(path(d, PINK, INK, 4))
    body.append(heart(75, 40, 9, ROSE, dark(ROSE), 2.5))
    return svg(150, 84, body)


# ---------------------------------------------------------------- progress bar
# The bar clip: the fill's window runs from x = 60 to x = 167 and from y = -11 to 11.
# barMc slides from 166.8 (empty) to 59.8 (full), so the fill grows from the
# window's right end towards the star at its left end.

BAR_PIC_X, BAR_PIC_Y = 10, -22


@picture("bar_track.svg", 176, 44, "bar, the care progress track with the goal star at its left end",
         "top-left; place at (10, -22) in the bar clip (window x 60..167, y -11..11 in the clip)")
def bar_track():
    body = [rect(38, 3, 134, 38, 19, CREAM, dark(CREAM, 0.3), SW),
            rect(50, 11, 107, 22, 11, "#EADFD3")]
    body.append(disc(24, 22, 19, SUN, shadow=False))
    body.append(star(24, 23, 12, WHITE, dark(SUN), 2.5))
    return svg(176, 44, body)


@picture("bar_fill.svg", 107, 22, "barMc, the fill: candy stripes drawn from its left edge (rounded leading end)",
         "left edge: place at (0, -11) in barMc, so barMc's x is the fill's left edge")
def bar_fill():
    body = [rect(0, 0, 107, 22, 11, ROSE)]
    defs = '<clipPath id="c"><rect width="107" height="22" rx="11"/></clipPath>'
    stripes = []
    for x in range(-20, 130, 16):
        stripes.append(path("M%d 22L%d 0H%dL%d 22Z" % (x, x + 10, x + 17, x + 7), "#F27DB3"))
    body.append(g(stripes, extra=' clip-path="url(#c)"'))
    body.append(rect(8, 3, 96, 6, 3, WHITE, opacity=0.45))
    return svg(107, 22, body, defs)


@picture("bar_mask.svg", 107, 22, "mask of barMc: the window the fill shows through (white pill)",
         "top-left; place at (60, -11) in the bar clip")
def bar_mask():
    return svg(107, 22, [rect(0, 0, 107, 22, 11, WHITE)])


@picture("bar_frame.svg", 176, 44, "the bar's rim over the fill: window outline and a gloss",
         "top-left; place at (10, -22) in the bar clip, above barMc")
def bar_frame():
    body = [rect(50, 11, 107, 22, 11, "none", dark(CREAM, 0.4), 2.5),
            rect(58, 13, 92, 5, 2.5, WHITE, opacity=0.5)]
    return svg(176, 44, body)


# ---------------------------------------------------------------- sparkle

SPARK = [(0.45, 0, 0.0), (1.0, 12, 0.4), (0.85, 30, 1.0), (0.5, 45, 1.3)]
for _k, (_s, _rot, _spread) in enumerate(SPARK, start=1):
    def _spark_fn(s=_s, r0=_rot, spread=_spread, k=_k):
        body = []
        c = 70
        big = 40 * s
        body.append(g([sparkle(c, c, big + 4, dark(SUN, 0.15)), sparkle(c, c, big, SUN),
                       sparkle(c, c, big * 0.5, WHITE)], transform="rotate(%d %d %d)" % (r0, c, c),
                      opacity=1.0 if k < 4 else 0.7))
        if spread:
            for j, col in enumerate([PINK, SKY, MINT, LILAC, ROSE, SUN]):
                a = math.radians(j * 60 + r0)
                d = 26 + 26 * spread
                x, y = c + d * math.cos(a), c + d * math.sin(a)
                rr = 9 if k < 4 else 6
                body.append(sparkle(x, y, rr + 2, dark(col, 0.15)) + sparkle(x, y, rr, col))
        return svg(140, 140, body)
    picture("sparkle_%d.svg" % _k, 140, 140,
            "star, the sparkle where a nail is finished, art %d of 4 (spread over its 25 frames: 1-3, 4-9, 10-17, 18-24)"
            % _k, "centre: place at (-70, -70)")(_spark_fn)


# ---------------------------------------------------------------- pickers

def toe_icon(cx, cy, s, shape, nail_colour=ROSE, skin=SKIN[1]):
    """A big toe with a nail of the given shape, for the shape buttons."""
    line = skin_line(skin)
    out = [rect(cx - 22 * s, cy - 30 * s, 44 * s, 80 * s, 22 * s, skin, line, SW)]
    w, h = 28 * s, 26 * s
    d = geo.shape_path(shape, w, h, cx, cy - 4 * s)
    out.append(path(d, nail_colour, dark(nail_colour), 3))
    hx, hy = cx - 0.2 * w, cy - 4 * s - 0.12 * h
    out.append(ellipse(hx, hy, 0.12 * w, 0.22 * h, WHITE, opacity=0.7))
    return "".join(out)


for _shape in geo.SHAPES:
    _fr = geo.SHAPE_FRAME[_shape]

    def _btzj_fn(shape=_shape):
        body = [disc(55, 53, 46, CREAM, dark(PINK, 0.3), SW)]
        defs = '<clipPath id="c"><circle cx="55" cy="53" r="44"/></clipPath>'
        body.append(g([toe_icon(55, 62, 1.05, shape)], extra=' clip-path="url(#c)"'))
        return svg(110, 110, body, defs)
    picture("btn_shape_%s.svg" % _shape, 110, 110,
            "btzj%d, the %s nail-shape button: a toe with a %s pink nail on a cream disc" % (_fr, _shape, _shape),
            "centre: place at (-55, -53) so the press scale grows from the disc's centre")(_btzj_fn)


def mini_foot(cx, cy, s, tone):
    line = skin_line(tone)
    out = [path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(cx - 13 * s), f(cy - 6 * s), f(cx - 16 * s), f(cy + 14 * s), f(cx - 8 * s), f(cy + 24 * s),
        f(cx), f(cy + 24 * s), f(cx + 8 * s), f(cy + 24 * s), f(cx + 16 * s), f(cy + 14 * s),
        f(cx + 13 * s), f(cy - 6 * s), f(cx + 6 * s), f(cy - 14 * s), f(cx - 6 * s), f(cy - 14 * s),
        f(cx - 13 * s), f(cy - 6 * s)), tone, line, 3)]
    for j, (dx, dy, r) in enumerate([(-12, -18, 4.2), (-5.5, -22, 4.6), (1.5, -23, 5), (9.5, -21, 6.5)]):
        out.append(circle(cx + dx * s, cy + dy * s, r * s, tone, line, 2.5))
    out.append(circle(cx - 17 * s, cy - 12 * s, 3.6 * s, tone, line, 2.5))
    return "".join(out)


for _t, _tone in enumerate(SKIN, start=1):
    def _btfs_fn(tone=_tone):
        body = [disc(45, 43, 38, tone, skin_line(tone), SW, highlight=False)]
        body.append(circle(45, 45, 28, CREAM, dark(CREAM, 0.2), 2.5))
        body.append(mini_foot(45, 46, 0.95, tone))
        body.append(ellipse(45, 16, 20, 7, WHITE, opacity=0.35))
        return svg(90, 90, body)
    picture("btn_tone%d.svg" % _t, 90, 90,
            "btfs%d, skin-tone button %d (%s): a foot of that tone in a ring of that tone" % (_t, _t, _tone),
            "centre: place at (-45, -43)")(_btfs_fn)


@picture("btn_studio_next.svg", 260, 100, "nextBt / btnextGame, the studio's Next pill with an arrow badge on the right",
         "top-left; caption area (26, 14, 150, 68) left clear")
def btn_studio_next():
    body = [pill(2, 2, 256, 92, ROSE)]
    body.append(disc(204, 48, 34, SUN, shadow=False))
    body.append(path("M190 48H214M204 35L218 48L204 61", "none", INK, 14))
    body.append(path("M190 48H214M204 35L218 48L204 61", "none", WHITE, 7))
    return svg(260, 100, body)


@picture("btn_studio_back.svg", 260, 100, "btBack, the studio's Back pill with an arrow badge on the left",
         "top-left; caption area (84, 14, 150, 68) left clear")
def btn_studio_back():
    body = [pill(2, 2, 256, 92, LILAC)]
    body.append(disc(56, 48, 34, SUN, shadow=False))
    body.append(path("M70 48H46M56 35L42 48L56 61", "none", INK, 14))
    body.append(path("M70 48H46M56 35L42 48L56 61", "none", WHITE, 7))
    return svg(260, 100, body)


# ---------------------------------------------------------------- polish

BOTTLE_W, BOTTLE_H = 64, 100


def polish_fill(uid, colour, kind, x0, y0, x1, y1):
    """Fill reference and defs for a polish surface over the box (x0, y0)-(x1, y1)."""
    if kind == "metal":
        defs = ('<linearGradient id="%s" x1="0" y1="%s" x2="0" y2="%s" gradientUnits="userSpaceOnUse">'
                '<stop offset="0" stop-color="%s"/><stop offset="0.35" stop-color="%s"/>'
                '<stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
                % (uid, f(y0), f(y1), mix(colour, INK, 0.25), mix(colour, WHITE, 0.75), colour, mix(colour, INK, 0.35)))
        return "url(#%s)" % uid, defs
    if kind == "pearl":
        defs = ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="userSpaceOnUse">'
                '<stop offset="0" stop-color="#E9DDF4"/><stop offset="0.45" stop-color="%s"/>'
                '<stop offset="0.7" stop-color="#FBE4EE"/><stop offset="1" stop-color="#DCE9F7"/></linearGradient>'
                % (uid, f(x0), f(y0), f(x1), f(y1), WHITE))
        return "url(#%s)" % uid, defs
    return colour, ""


def glitter_dots(seed, colour, x0, y0, x1, y1, n, rmin, rmax, keep=None):
    rnd = random.Random(seed)
    base = colour
    cols = {"#262F73": [WHITE, SUN, PINK, SKY, LILAC],
            }.get(base, [WHITE, light(base, 0.7), dark(base, 0.2), SUN])
    out = []
    for _ in range(n * 3):
        if len(out) >= n:
            break
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        if keep and not keep(x, y):
            continue
        out.append(circle(x, y, rnd.uniform(rmin, rmax), rnd.choice(cols), opacity=0.95))
    return out


def bottle(n):
    name, colour, kind = POLISH[n - 1]
    line = dark(colour, 0.3) if colour != WHITE else "#C9B8C6"
    body, defs = [], ""
    body.append(ellipse(32, 96, 27, 4, INK, opacity=0.2))
    cap = "#E2B23A" if kind in ("metal", "pearl") else INK
    body.append(rect(21, 2, 22, 40, 7, cap, dark(cap, 0.3), SW))
    body.append(rect(25, 6, 5, 30, 2.5, WHITE, opacity=0.35))
    body.append(rect(17, 38, 30, 13, 4, light(colour, 0.55), line, SW))
    fill, d = polish_fill("p", colour, kind, 4, 48, 60, 96)
    defs += d
    body.append(rect(4, 47, 56, 48, 13, fill, line, SW))
    if kind == "glitter":
        body += glitter_dots(n, colour, 10, 53, 54, 89, 16, 1.4, 2.8)
    body.append(rect(10, 53, 9, 32, 4.5, WHITE, opacity=0.5))
    body.append(heart(46, 83, 4.5, WHITE, opacity=0.6))
    return svg(BOTTLE_W, BOTTLE_H, body, defs)


def swatch(n):
    name, colour, kind = POLISH[n - 1]
    fill, defs = polish_fill("p", colour, kind, 0, 0, 50, 100)
    body = [rect(0, 0, 50, 100, 0, fill)]
    if kind == "glitter":
        body += glitter_dots(100 + n, colour, 1, 1, 49, 99, 70, 1.3, 2.6)
    return svg(50, 100, body, defs)


for _n in range(1, 56):
    _name, _col, _kind = POLISH[_n - 1]
    picture("bottle_%02d.svg" % _n, BOTTLE_W, BOTTLE_H,
            "btid%d, polish bottle %d, %s (%s%s)" % (_n, _n, _name, _col, "" if _kind == "plain" else ", " + _kind),
            "centre: place at (-32, -50) so the press and paging scales act about the bottle's centre"
            )(lambda n=_n: bottle(n))
for _n in range(1, 56):
    _name, _col, _kind = POLISH[_n - 1]
    picture("swatch_%02d.svg" % _n, 50, 100,
            "bt%d of ColorRect, swatch %d, %s: the polish surface laid into a nail's box (masked by the nail)"
            % (_n, _n, _name), "top-left at (0, 0) of bt%d" % _n)(lambda n=_n: swatch(n))


# Shelf: a page holds 14 bottles on four boards, 4-3-4-3 (the last page 4-3-3-3).
SHELF_W, SHELF_H = 360, 700
ROW_Y = [118, 232, 346, 460]
STRIP = {"x": 28, "y": 552, "scale": 0.8}   # drawSp inside colorBox


def shelf_layout():
    pages, n = [], 1
    while n <= 55:
        page = []
        counts = [4, 3, 4, 3] if 55 - n + 1 >= 14 else [4, 3, 3, 3]
        for row, c in enumerate(counts):
            xs = [60, 140, 220, 300] if c == 4 else [100, 180, 260]
            for x in xs:
                if n <= 55:
                    page.append({"name": "btid%d" % n, "swatch": n, "x": x, "y": ROW_Y[row]})
                    n += 1
        pages.append(page)
    return pages


@picture("shelf.svg", SHELF_W, SHELF_H,
         "colorBox's backdrop (every page): cream cabinet with a pink awning, four shelf boards and the tint "
         "strip's niche at the bottom", "top-left; suggested at (-622.4, -303.85) in Game2 (stage 14, 34)")
def shelf():
    w, h = SHELF_W, SHELF_H
    body = [rect(4, 8, w - 8, h - 12, 40, INK, opacity=0.3), rect(4, 4, w - 8, h - 12, 40, CREAM, dark(CREAM, 0.3), SW)]
    # awning with scallops
    body.append(path("M4 44V40Q4 4 44 4H%d Q%d 4 %d 40V44Z" % (w - 44, w - 4, w - 4), PINK, dark(PINK, 0.3), SW))
    sc = []
    for j in range(8):
        x = 4 + j * (w - 8) / 8
        sc.append("A%s 16 0 0 0 %s 44" % (f((w - 8) / 16), f(x + (w - 8) / 8)))
    body.append(path("M4 44" + "".join(sc) + "Z", PINK, dark(PINK, 0.3), SW))
    for j in range(0, 8, 2):
        x = 4 + j * (w - 8) / 8
        body.append(rect(x + 8, 12, (w - 8) / 8 - 16, 28, 8, WHITE, opacity=0.35))
    for y in ROW_Y:
        by = y + 48
        body.append(rect(18, by - 2, w - 36, 16, 8, "#F6C9A8", dark("#F6C9A8", 0.3), SW))
        body.append(rect(28, by + 1, w - 56, 4, 2, WHITE, opacity=0.45))
    # niche of the tint strip (the strip is 380 x 150 at scale 0.8)
    sx, sy, s = STRIP["x"], STRIP["y"], STRIP["scale"]
    body.append(rect(sx - 16, sy - 16, 380 * s + 32, 150 * s + 32, 22, light(LILAC, 0.5), dark(LILAC, 0.25), SW))
    return svg(w, h, body)


def arrow_button(colour, direction):
    body = [disc(48, 46, 40, colour)]
    if direction > 0:
        d = "M32 46H62M50 30L66 46L50 62"
    else:
        d = "M64 46H34M46 30L30 46L46 62"
    body.append(path(d, "none", INK, 16))
    body.append(path(d, "none", WHITE, 8))
    return svg(96, 96, body)


picture("btn_page_next.svg", 96, 96, "btNext, next shelf page: sunshine disc with a right arrow",
        "centre: place at (-48, -46); suggested at (-296.4, -277.85) in Game2 (stage 340, 60, the awning's "
        "right corner)")(lambda: arrow_button(SUN, 1))
picture("btn_page_prev.svg", 96, 96, "previous shelf page (spare; the screen pages forward only)",
        "centre: place at (-48, -46)")(lambda: arrow_button(SUN, -1))


# brush: tip end at the pen's origin, pointing down-left, handle up-right.
PEN_REG = (16, 134)


@picture("brush_handle.svg", 150, 150, "pen frame 1, the brush without its tip: ferrule and a pink handle",
         "the tip end at (16, 134): place at (-16, -134) in pen, above tou")
def brush_handle():
    x, y = PEN_REG
    inner = [rect(-8, -58, 16, 22, 4, "#C9CED8", dark("#C9CED8", 0.3), SW),
             rect(-5, -55, 4, 16, 2, WHITE, opacity=0.6),
             rect(-10, -148, 20, 94, 10, ROSE, dark(ROSE), SW),
             rect(-5, -140, 5, 70, 2.5, WHITE, opacity=0.4),
             heart(0, -126, 5, WHITE, opacity=0.85)]
    return svg(150, 150, [g(inner, transform="translate(%d %d) rotate(45)" % (x, y))])


TIP_W, TIP_H = 22, 40   # tip pictures in tou's coordinates: tip end at (11, 37)
TIP_D = "M11 37C5 31 2 20 2 10C2 5 4 3 11 3C18 3 20 5 20 10C20 20 17 31 11 37Z"


@picture("brush_tip_mask.svg", TIP_W, TIP_H, "mask of the brush tip's box (white bristles): the swatch shows through it",
         "tip end at (11, 37): place at (-11, -37) in tou; tou sits at the pen's origin rotated 45 degrees; "
         "box at (-9, -35), scale 0.36")
def brush_tip_mask():
    return svg(TIP_W, TIP_H, [path(TIP_D, WHITE, WHITE, 2)])


@picture("brush_tip_gloss.svg", TIP_W, TIP_H, "over the tinted tip: bristle lines, rim (22 % black) and highlight",
         "tip end at (11, 37): place at (-11, -37) in tou, above box")
def brush_tip_gloss():
    body = [path(TIP_D, "none", "#000000", 2.5, opacity=0.25),
            path("M8 8Q7 22 10 32M14 8Q15 22 12 32", "none", "#000000", 1.2, opacity=0.15),
            ellipse(7, 14, 2, 7, WHITE, opacity=0.6)]
    return svg(TIP_W, TIP_H, body)


@picture("brush_tip_plain.svg", TIP_W, TIP_H, "the brush tip as a whole, untinted (clear bristles), for art without a swatch",
         "tip end at (11, 37): place at (-11, -37) in tou")
def brush_tip_plain():
    return svg(TIP_W, TIP_H, [path(TIP_D, "#F3EEF4", "#B8A9BC", 2.5), ellipse(7, 14, 2, 7, WHITE, opacity=0.8)])


@picture("remover_bottle.svg", 120, 140, "btcleanTool, the remover: a sky pump bottle with a cotton pad leaning on it",
         "centre: place at (-60, -70) so the press scale acts about its centre")
def remover_bottle():
    body = [ellipse(60, 134, 46, 5, INK, opacity=0.2)]
    body.append(rect(48, 6, 30, 10, 5, WHITE, dark(SKY, 0.3), SW))
    body.append(rect(56, 14, 10, 20, 3, WHITE, dark(SKY, 0.3), SW))
    body.append(rect(44, 30, 34, 16, 5, "#E75A9A", dark(ROSE), SW))
    body.append(rect(22, 44, 78, 88, 18, SKY, dark(SKY, 0.3), SW))
    body.append(rect(30, 52, 12, 60, 6, WHITE, opacity=0.5))
    body.append(rect(40, 76, 42, 30, 10, WHITE, dark(SKY, 0.2), 2.5))
    body.append(path("M50 91L56 97L72 84", "none", "#2FB58A", 5))
    # cotton pad
    body.append(circle(96, 112, 22, WHITE, "#C9BFD0", SW))
    for dx, dy in ((-8, -7), (4, -10), (10, 2), (-3, 4), (-10, 10), (6, 13)):
        body.append(circle(96 + dx, 112 + dy, 1.8, "#D9D0DE"))
    return svg(120, 140, body)


@picture("remover_pad.svg", 76, 76, "pen frame 2 and its tip removeMc: a damp cotton pad held at its centre",
         "centre: place at (-38, -38) in removeMc (removeMc at the pen's origin)")
def remover_pad():
    body = [circle(38, 40, 33, INK, opacity=0.2), circle(38, 37, 33, WHITE, "#C9BFD0", SW),
            circle(38, 37, 24, "#EAF6FD")]
    for dx, dy in ((-12, -10), (6, -14), (14, 2), (-4, 6), (-14, 12), (8, 16), (0, -2)):
        body.append(circle(38 + dx, 37 + dy, 2.2, "#CFE8F6"))
    body.append(ellipse(28, 20, 10, 5, WHITE, opacity=0.9))
    return svg(76, 76, body)


STOPS = [(0, "#000000"), (42, "#F00000"), (84, "#FFFF00"), (126, "#00FFFF"), (168, "#0000FF"), (210, "#6600FF"),
         (255, "#FFFFFF")]


@picture("tint_strip_frame.svg", 412, 182,
         "the tint strip's frame over ColorPath's gradient (380 x 150 drawn in code); its opening rounds the corners",
         "top-left; place at (-16, -16) in ColorPath, above drawSp (drawSp's gradient is at 0, 0)")
def tint_strip_frame():
    outer = "M22 0H390Q412 0 412 22V160Q412 182 390 182H22Q0 182 0 160V22Q0 0 22 0Z"
    inner = "M34 16H378Q396 16 396 34V148Q396 166 378 166H34Q16 166 16 148V34Q16 16 34 16Z"
    body = [path(outer + inner, WHITE, extra=' fill-rule="evenodd"'),
            path(outer, "none", dark(LILAC, 0.3), SW), path(inner, "none", dark(LILAC, 0.3), 2.5),
            rect(40, 4, 332, 7, 3.5, light(LILAC, 0.4))]
    return svg(412, 182, body)


@picture("tint_strip_preview.svg", 380, 150,
         "the tint strip's gradient itself, as ColorPath draws it into drawSp (for sheets and mock-ups; the game draws it)",
         "top-left at (0, 0) of drawSp")
def tint_strip_preview():
    stops = "".join('<stop offset="%s" stop-color="%s"/>' % (f(r / 255.0), c) for r, c in STOPS)
    defs = '<linearGradient id="t" x1="0" y1="0" x2="380" y2="0" gradientUnits="userSpaceOnUse">%s</linearGradient>' % stops
    return svg(380, 150, [rect(0, 0, 380, 150, 0, "url(#t)")], defs)


# ---------------------------------------------------------------- output

def readme():
    lines = [
        "# Studio pictures (nail-care and polish screens)",
        "",
        "Generated by `python3 tools/art/studio/make_studio.py` (do not edit by hand); look at them with",
        "`python3 tools/art/studio/contact_sheet.py`. Sizes in px, viewBox equals the size. Registration is",
        "the picture's top-left unless said otherwise; \"place at (x, y)\" is the picture's offset inside",
        "the clip so that the clip's origin falls on the registration point.",
        "",
        "Nails: `tools/art/studio/nail_positions.json` gives, per shape (zjBox frame 2 round, 3 square,",
        "4 almond, 5 pointed) and nail index 0-9, the centre, rotation and size of each nail in the feet",
        "picture (= zjCon) and in HandSkin, the picture offset, and the position and uniform scale of the",
        "polish holder `box` so the 50 x 100 swatch covers the nail. Polish and custom colour show through",
        "the nail's white mask: `box` holds the swatch picture, `machine_color` tints the white mask with a",
        "colour transform (multipliers = colour / 255, frame 30 empty); `nail_*_gloss` goes on top.",
        "The brush tip works the same way (brush_tip_mask, then brush_tip_gloss).",
        "Shelf pages: `tools/art/studio/shelf_layout.json` (bottle centres in colorBox, 14 per page).",
        "",
        "Clip notes:",
        "",
        "- HandSkin: bgMc = feet_bg at (-125, 215); handColorMc frames 1-5 = feet_tone1..5 at (%s, %s);"
        % (f(geo.FEET_OFFSET[0]), f(geo.FEET_OFFSET[1])),
        "  zjBox frame 1 empty, frames 2-5 hold zjCon at (%s, %s) with mczj0..9 per nail_positions.json."
        % (f(geo.FEET_OFFSET[0]), f(geo.FEET_OFFSET[1])),
        "  Nail order: 0-4 left foot little toe to big toe, 5-9 right foot big toe to little toe.",
        "- Nail clip: frame 1 = bare, box, machine_color (parttern inside), gloss; frame 2 = care, gg (= done),",
        "  box, machine_color. box and machine_color are masked by the nail's mask picture.",
        "- Tone buttons: the nail-care screen has btfs2..btfs5 only; btn_tone1 is the start tone's look (frame 1),",
        "  there for a picker that offers it too.",
        "- tool: mov holds tool_mov_1..6 at (-%d, -%d) (frame 1 the rest pose); hit = a 28 x 28 box at (-14, -14),"
        % TOOL_TIP,
        "  i.e. on the filing tip at the tool's origin, which follows the pointer.",
        "- bar: track and frame at (10, -22); barMc under bar_mask (60, -11), its fill at (0, -11) inside barMc;",
        "  barMc.x 166.8 shows nothing, 59.8 fills the window; the fill grows from the right towards the star.",
        "- star: sparkle_1 on frames 1-3, sparkle_2 on 4-9, sparkle_3 on 10-17, sparkle_4 on 18-24 (frame 25 loops",
        "  back to 1 and hides the clip).",
        "- pen frame 1: tou at (0, 0) rotated 45 degrees holding brush_tip_mask (-11, -37) as the mask of its box",
        "  at (-9, -35) scale 0.36, then brush_tip_gloss (-11, -37); brush_handle at (-16, -134) above tou.",
        "  pen frame 2: removeMc at (0, 0) holding remover_pad at (-38, -38).",
        "- colorBox: shelf.svg on every frame; bottles per shelf_layout.json; drawSp at (%d, %d) scale %s holding"
        % (STRIP["x"], STRIP["y"], f(STRIP["scale"])),
        "  drawMc (ColorPath) at (0, 0), whose drawSp gets the gradient in code; tint_strip_frame at (-16, -16)",
        "  in drawMc above it. tint_strip_preview only shows the gradient on sheets.",
        "",
        "| file | size | what | registration |",
        "|---|---|---|---|",
    ]
    for file, w, h, what, reg, _fn in PICTURES:
        lines.append("| %s | %d × %d | %s | %s |" % (file, w, h, what, reg))
    return "\n".join(lines) + "\n"


def main():
    geo.check_beds()
    os.makedirs(OUT, exist_ok=True)
    for file, w, h, _what, _reg, fn in PICTURES:
        text = fn()
        assert 'width="%dpx" height="%dpx" viewBox="0 0 %d %d"' % (w, h, w, h) in text, file
        with open(os.path.join(OUT, file), "w", encoding="utf-8") as fh:
            fh.write(text)
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as fh:
        fh.write(readme())
    with open(os.path.join(HERE, "nail_positions.json"), "w", encoding="utf-8") as fh:
        json.dump(nail_table(), fh, indent=1)
        fh.write("\n")
    layout = {"about": "Bottle centres (x, y) in colorBox per shelf page (page k = colorBox frame k); bottle "
                       "pictures are centre-registered. The tint strip drawSp sits at strip (x, y) with the scale "
                       "given; its ColorPath drawMc at (0, 0) inside it.",
              "strip": STRIP, "pages": shelf_layout()}
    with open(os.path.join(HERE, "shelf_layout.json"), "w", encoding="utf-8") as fh:
        json.dump(layout, fh, indent=1)
        fh.write("\n")
    print("%d pictures in %s" % (len(PICTURES), OUT))


if __name__ == "__main__":
    main()
