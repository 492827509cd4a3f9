#!/usr/bin/env python3
"""Generates the foot spa's pictures.

    python3 tools/art/spa/make_spa.py

Writes assets/pictures/spa/*.svg and its README.md. Python 3 standard library only.
Look at the result with tools/art/spa/contact_sheet.py. The feet are the studio's
drawing (imported, never copied), so both games show the same client's feet.
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout as L  # noqa: E402  (also puts tools/art and tools/art/studio on the path)
import geometry as geo  # noqa: E402
import make_studio as ms  # noqa: E402
from svgkit import (CREAM, INK, LILAC, MINT, PINK, ROSE, SKIN, SKY, SUN, WHITE, bubble, circle, dark,  # noqa: E402
                    disc, ellipse, f, g, heart, light, line_path, mix, panel, path, pill, rect, sparkle, star,
                    svg)

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "pictures", "spa")

TONE = SKIN[0]                 # the studio's start tone
SW = 3.5
DSW = SW / L.K                 # outline width in foot design units
SILVER = "#C9CED8"
CUKE = "#7CC57A"
MASK = "#A8D98A"
DIRT = "#8A6A4A"
SOCK = LILAC
WATER = SKY

PICTURES = []  # (file, w, h, what, registration, fn)


def picture(file, w, h, what, reg="top-left"):
    def deco(fn):
        PICTURES.append((file, w, h, what, reg, fn))
        return fn
    return deco


def add(file, w, h, what, reg, fn):
    PICTURES.append((file, w, h, what, reg, fn))


def at(x, y):
    return "top-left; place at (%s, %s) in leg" % (f(x), f(y))


def centre_reg(w, h, extra=""):
    return "centre: place at (%s, %s)%s" % (f(-w / 2), f(-h / 2), extra)


def stroke_line(d, colour, width, outline=None, ow=3.5):
    """A thick rounded bar drawn as a line with a darker rim."""
    outline = outline or dark(colour)
    return line_path(d, outline, width + 2 * ow) + line_path(d, colour, width)


def rot(deg, cx, cy):
    return "rotate(%s %s %s)" % (f(deg), f(cx), f(cy))


# ================================================================ feet

def foot_clip(uid, y1=None):
    """A mask of the foot's silhouette (body and toes), optionally ending in a soft wave above the ankle.

    A mask rather than a clipPath: librsvg cuts holes where the clip's shapes overlap."""
    shapes = path(ms.FOOT_BODY, WHITE) + "".join(ms.toe_shape(i, WHITE) for i in range(5))
    if y1 is not None:
        shapes += path("M-40 %sQ40 %s 120 %sQ200 %s 300 %sV800H-40Z" % (y1, y1 - 22, y1, y1 + 22, y1), "#000")
    return ('<mask id="%s" maskUnits="userSpaceOnUse" x="-40" y="-60" width="340" height="860">%s</mask>'
            % (uid, shapes))


def foot_only(uid, y1=470):
    """The foot's mask, cut off above the ankle (whole-foot layers never run down the leg)."""
    return foot_clip(uid, y1)


def body_range(dy):
    """Left and right edge of the foot body at design y (a coarse table of FOOT_BODY)."""
    table = [(150, 40, 220), (200, 16, 226), (252, 14, 218), (320, 22, 206), (400, 38, 194),
             (452, 44, 187), (600, 50, 186)]
    for (y0, a0, b0), (y1, a1, b1) in zip(table, table[1:]):
        if y0 <= dy <= y1:
            t = (dy - y0) / (y1 - y0)
            return a0 + (a1 - a0) * t, b0 + (b1 - b0) * t
    return table[-1][1], table[-1][2]


def foot_points(seed, n, y0, y1, margin=16, toes=False):
    """Random points on the foot body between design y0 and y1 (and on the toes if asked)."""
    rnd = random.Random(seed)
    pts = []
    if toes:
        for i in range(5):
            pts.append(L.toe_point(i, rnd.uniform(-0.3, 0.3), rnd.uniform(0.35, 0.7)))
    while len(pts) < n + (5 if toes else 0):
        y = rnd.uniform(y0, y1)
        a, b = body_range(y)
        pts.append((rnd.uniform(a + margin, b - margin), y))
    return pts


def spot_svg(side, body, defs=""):
    return svg(L.SPOT_W, L.SPOT_H, [g(body, transform=L.spot_transform(side))], defs)


SIDES = {"L": "left", "R": "right"}


@picture("feet.svg", L.FEET_W, L.FEET_H,
         "both feet in the tub, seen from above, skin tone 1 (#F9D7C3): the studio's drawing at its size, "
         "spread for the spa; the clean picture every spot stacks on", at(*L.FEET_AT))
def feet():
    foot = ms.left_foot(TONE)
    k = f(L.K)
    return svg(L.FEET_W, L.FEET_H, [
        g([foot], transform="translate(%s %s) scale(%s)" % (f(L.FOOT_TX["L"]), f(L.FOOT_TY), k)),
        g([foot], transform="matrix(-%s 0 0 %s %s %s)" % (k, k, f(L.FOOT_TX["R"]), f(L.FOOT_TY)))])


for _s in "LR":
    add("spot_area_%s.svg" % _s, L.SPOT_W, L.SPOT_H,
        "transparent box over the %s foot: the hit area of a spot clip on frames that show nothing" % SIDES[_s],
        at(*L.spot_origin(_s)), lambda: svg(L.SPOT_W, L.SPOT_H, []))


# ---------------------------------------------------------------- socks (steps 1)

SOCK_END = 452


def sock_body(side, cut, stink):
    uid = "sk%s%d" % (side, int(cut))
    sock = mix(SOCK, WHITE, 0.1)
    inner = [path(ms.FOOT_BODY, sock), "".join(ms.toe_shape(i, sock) for i in range(5))]
    for y in range(60, 620, 44):
        inner.append(rect(-10, y, 260, 16, 0, WHITE, opacity=0.55))
    inner.append(rect(0, 40, 240, 70, 0, ROSE, opacity=0.55))  # a rosy toe cap
    clip = foot_clip(uid + "f")
    keep = '<clipPath id="%s"><rect x="-20" y="%s" width="280" height="%s"/></clipPath>' % (
        uid + "c", f(cut), f(SOCK_END - cut))
    out = [g([g(inner, extra=' mask="url(#%sf)"' % uid)], extra=' clip-path="url(#%sc)"' % uid)]
    # The sock's rim where it is pulled to, and its outline.
    a, b = body_range(max(cut, 150))
    out.append(g([path(ms.FOOT_BODY, "none", dark(SOCK), DSW * 1.1)], extra=' clip-path="url(#%sc)"' % uid))
    if cut > 60:
        out.append(rect(a - 6, cut - 12, b - a + 12, 28, 14, light(SOCK, 0.3), dark(SOCK), DSW))
    else:
        for i in range(5):
            out.append(ms.toe_shape(i, "none", dark(SOCK), DSW))
    a, b = body_range(SOCK_END)
    out.append(rect(a - 8, SOCK_END - 30, b - a + 16, 34, 14, light(SOCK, 0.3), dark(SOCK), DSW))  # the cuff
    if stink:
        for k, (x, y) in enumerate([(50, 170), (120, 150), (190, 170)]):
            d = "M%s %sq10 -12 0 -24q-10 -12 0 -24" % (f(x), f(y + 30))
            out.append(line_path(d, "#8CCB6A", 6, 0.85))
    return out, clip + keep


for _s in "LR":
    for _k, (_cut, _stink, _what) in enumerate([(0, True, "on the foot, a little stinky (frame 1)"),
                                                (230, False, "pulled halfway, toes out"),
                                                (372, False, "bunched at the ankle")], start=1):
        def _sock(side=_s, cut=_cut, stink=_stink):
            body, defs = sock_body(side, cut, stink)
            return spot_svg(side, body, defs)
        add("sock_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H,
            "%s sock %s" % (SIDES[_s], _what), at(*L.spot_origin(_s)), _sock)


# ---------------------------------------------------------------- cucumber slices (step 2)

def cuke_slice(cx, cy, r, sw=SW):
    out = [circle(cx, cy, r, "#4E9E4C", dark("#4E9E4C", 0.2), sw),
           circle(cx, cy, r * 0.84, "#DDF6C8"), circle(cx, cy, r * 0.6, "#C6EBA8", opacity=0.8)]
    for i in range(6):
        a = math.radians(i * 60 + 15)
        out.append(ellipse(cx + r * 0.36 * math.cos(a), cy + r * 0.36 * math.sin(a), r * 0.09, r * 0.16,
                           "#F4FBEA", transform=rot(i * 60 + 105, cx + r * 0.36 * math.cos(a),
                                                    cy + r * 0.36 * math.sin(a))))
    out.append(ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.14, WHITE, opacity=0.6,
                       transform=rot(-30, cx - r * 0.35, cy - r * 0.45)))
    return "".join(out)


CUKES = [(122, 250, 54), (84, 350, 48), (156, 372, 46)]
for _s in "LR":
    for _k in (1, 2, 3):
        def _cuke(side=_s, n=_k):
            return spot_svg(side, [cuke_slice(x, y, r, DSW) for x, y, r in CUKES[:n]])
        add("cucumber_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H,
            "%d cucumber slice%s resting on the %s foot" % (_k, "s" if _k > 1 else "", SIDES[_s]),
            at(*L.spot_origin(_s)), _cuke)


# ---------------------------------------------------------------- dirt (dust1, dust2)

def dirt(side):
    rnd = random.Random(11 if side == "L" else 12)
    out = []
    for x, y in foot_points(21 if side == "L" else 22, 9, 170, 540, 24, toes=True):
        r = rnd.uniform(9, 20)
        out.append(ellipse(x, y, r * 1.3, r, DIRT, opacity=0.42, transform=rot(rnd.uniform(-40, 40), x, y)))
        out.append(circle(x + r * 0.9, y - r * 0.6, r * 0.3, DIRT, opacity=0.5))
    return out


for _s in "LR":
    add("dirt_%s.svg" % _s, L.SPOT_W, L.SPOT_H,
        "%s (dirt on the %s foot, faded by step 4)" % ("dust1" if _s == "L" else "dust2", SIDES[_s]),
        at(*L.spot_origin(_s)), lambda side=_s: spot_svg(side, dirt(side)))


# ---------------------------------------------------------------- foam (steps 4, 5)

def foam(side, level):
    pts = foot_points(31 if side == "L" else 32, 40, 150, 560, 10, toes=True)
    rnd = random.Random(41)
    out = []
    n = [6, 14, 24, 34, 45][level - 1]
    for i, (x, y) in enumerate(pts[:n]):
        r = rnd.uniform(14, 28) * (0.8 + 0.05 * level)
        out.append(bubble(x, y, r, WATER))
    return out


for _s in "LR":
    for _k in range(1, 6):
        add("foam_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H,
            "soap foam on the %s foot, amount %d of 5" % (SIDES[_s], _k), at(*L.spot_origin(_s)),
            lambda side=_s, k=_k: spot_svg(side, foam(side, k)))


# ---------------------------------------------------------------- cream (step 11)

CREAM_FILL = "#FFF0F6"   # a pink-white lotion, so it reads on the palest skin


def cream_swirl(cx, cy, r):
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(cx - r), f(cy + r * 0.3),
        f(cx - r * 1.1), f(cy - r * 0.5), f(cx - r * 0.2), f(cy - r * 0.9), f(cx + r * 0.1), f(cy - r * 1.3),
        f(cx + r * 0.4), f(cy - r * 0.7), f(cx + r * 1.1), f(cy - r * 0.4), f(cx + r), f(cy + r * 0.3),
        f(cx + r * 0.8), f(cy + r * 0.8), f(cx - r * 0.8), f(cy + r * 0.8), f(cx - r), f(cy + r * 0.3)))
    return (path(d, CREAM_FILL, dark(PINK, 0.05), DSW) +
            path("M%s %sQ%s %s %s %s" % (f(cx - r * 0.5), f(cy), f(cx), f(cy - r * 0.5), f(cx + r * 0.5), f(cy)),
                 "none", light(PINK, 0.3), DSW * 0.8) +
            ellipse(cx - r * 0.3, cy - r * 0.6, r * 0.2, r * 0.12, WHITE, opacity=0.9))


def cream_film(side):
    return [g([path(ms.FOOT_BODY, WHITE, opacity=0.2)], extra=' mask="url(#cf%s)"' % side),
            ellipse(120, 300, 50, 80, WHITE, opacity=0.3)], foot_only("cf%s" % side)


def cream_rub(side, k):
    rnd = random.Random(51)
    out = [g([path(ms.FOOT_BODY, WHITE, opacity=0.18 + 0.08 * k)], extra=' mask="url(#cr%s%d)"' % (side, k))]
    for x, y in foot_points(61, 4 + 3 * k, 180, 520, 30)[: 4 + 3 * k]:
        r = rnd.uniform(14, 24)
        d = "M%s %sa%s %s 0 1 1 %s 0" % (f(x - r), f(y), f(r), f(r * 0.7), f(r * 2))
        out.append(path(d, "none", light(PINK, 0.2), DSW * 3.4, opacity=0.8))
        out.append(path(d, "none", WHITE, DSW * 2))
    if k == 3:
        for x, y in [(70, 230), (170, 300), (110, 450)]:
            out.append(heart(x, y, 13, PINK, dark(PINK), DSW))
    return out


for _s in "LR":
    add("cream_dollop_%s_1.svg" % _s, L.SPOT_W, L.SPOT_H, "a little cream squeezed onto the %s foot" % SIDES[_s],
        at(*L.spot_origin(_s)), lambda side=_s: spot_svg(side, [cream_swirl(118, 300, 40)]))
    add("cream_dollop_%s_2.svg" % _s, L.SPOT_W, L.SPOT_H, "a big swirl of cream on the %s foot" % SIDES[_s],
        at(*L.spot_origin(_s)), lambda side=_s: spot_svg(side, [cream_swirl(118, 290, 62),
                                                                 cream_swirl(96, 400, 36)]))

    def _film(side=_s):
        body, defs = cream_film(side)
        return spot_svg(side, body, defs)
    add("cream_film_%s.svg" % _s, L.SPOT_W, L.SPOT_H,
        "the cream spread thin over the %s foot (a soft white sheen)" % SIDES[_s], at(*L.spot_origin(_s)), _film)
    for _k in (1, 2, 3):
        add("cream_rub_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H,
            "cream being massaged into the %s foot, stage %d of 3%s" % (SIDES[_s], _k, " (with hearts)" if _k == 3
                                                                         else ""),
            at(*L.spot_origin(_s)), lambda side=_s, k=_k: spot_svg(side, cream_rub(side, k),
                                                                   foot_only("cr%s%d" % (side, k))))


# ---------------------------------------------------------------- mask (steps 14, 15)

def mask(side, k):
    uid = "mk%s%d" % (side, k)
    rnd = random.Random(71)
    blobs = []
    n = [5, 11, 18, 30][k - 1]
    for x, y in foot_points(72, 30, 150, 540, 0, toes=True)[:n]:
        r = rnd.uniform(26, 40)
        blobs.append(ellipse(x, y, r * 1.2, r, MASK, transform=rot(rnd.uniform(-30, 30), x, y)))
    if k == 4:
        blobs.append(path(ms.FOOT_BODY, MASK))
        blobs.append("".join(ms.toe_shape(i, MASK) for i in range(5)))
        blobs.append(path(ms.FOOT_BODY, "none", dark(MASK, 0.2), DSW * 2))
        blobs.append("".join(ms.toe_shape(i, "none", dark(MASK, 0.2), DSW * 2) for i in range(5)))
    for x, y in foot_points(73, 12, 180, 460, 20)[: 3 * k]:
        blobs.append(circle(x, y, 3.5, dark(MASK, 0.15), opacity=0.6))
    out = [g(blobs, extra=' mask="url(#%s)"' % uid)]
    if k >= 3:
        out.append(ellipse(100, 260, 40, 14, WHITE, opacity=0.3))
    return out, foot_only(uid)


for _s in "LR":
    for _k in range(1, 5):
        def _mask(side=_s, k=_k):
            body, defs = mask(side, k)
            return spot_svg(side, body, defs)
        add("mask_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H,
            "green foot mask on the %s foot, stage %d of 4%s" % (SIDES[_s], _k, " (covered)" if _k == 4 else ""),
            at(*L.spot_origin(_s)), _mask)


# ---------------------------------------------------------------- towel (step 17)

def towel(side, k):
    c = MINT
    sway = [0, 8, -4][k - 1]
    top = [150, 150, 110][k - 1]
    bot = [430, 430, 330][k - 1]
    d = ("M%s %sQ%s %s 120 %sQ%s %s %s %sL%s %sQ120 %s %s %sZ" % (
        f(-4 + sway), f(top + 30), f(20 + sway), f(top - 40), f(top - 46 + sway), f(220 + sway), f(top - 40),
        f(244 + sway), f(top + 30), f(236 + sway * 0.5), f(bot), f(bot + 26), f(4 + sway * 0.5), f(bot)))
    out = [path(d, c, dark(c, 0.25), DSW)]
    for y in (bot - 60, bot - 40):
        out.append(path("M%s %sQ120 %s %s %s" % (f(2 + sway * 0.6), f(y), f(y + 24), f(238 + sway * 0.6), f(y)),
                        "none", WHITE, DSW * 4, opacity=0.75))
    for j in range(9):
        x = 20 + j * 25 + sway * 0.5
        y = bot + 14 - abs(4 - j) * 3
        out.append(line_path("M%s %sv22" % (f(x), f(y)), dark(c, 0.1), DSW * 2))
    out.append(path("M%s %sQ120 %s %s %s" % (f(30 + sway), f(top + 10), f(top - 26 + sway), f(210 + sway),
                                              f(top + 10)), "none", WHITE, DSW * 2.5, opacity=0.5))
    out.append(heart(120 + sway, (top + bot) / 2, 18, PINK, dark(PINK), DSW))
    return out


for _s in "LR":
    for _k, _what in enumerate(["wrapped over the %s foot", "patting the %s foot (sways right)",
                                "lifting off the %s foot"], start=1):
        add("towel_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H, "mint towel " + _what % SIDES[_s],
            at(*L.spot_origin(_s)), lambda side=_s, k=_k: spot_svg(side, towel(side, k)))


# ---------------------------------------------------------------- glitter (step 18)

def glitter(side, k):
    rnd = random.Random(81)
    out = []
    cols = [SUN, WHITE, PINK, SKY, LILAC]
    for i, (x, y) in enumerate(foot_points(82, 24, 150, 560, 14, toes=True)[: 6 + 7 * k]):
        r = rnd.uniform(8, 16)
        c = cols[i % len(cols)]
        out.append(sparkle(x, y, r + 3, dark(c, 0.15)) + sparkle(x, y, r, c))
    return out


for _s in "LR":
    for _k in (1, 2, 3):
        add("glitter_%s_%d.svg" % (_s, _k), L.SPOT_W, L.SPOT_H,
            "sparkle powder shining on the %s foot, amount %d of 3" % (SIDES[_s], _k), at(*L.spot_origin(_s)),
            lambda side=_s, k=_k: spot_svg(side, glitter(side, k)))


# ---------------------------------------------------------------- marks of the zoom steps on the small feet

def foot_marks(side):
    out = []
    for i, (x, y, s, a) in enumerate(L.CALLUSES):
        out.append(ellipse(x, y, s * 0.55, s * 0.35, "#E8C27A", dark("#E8C27A", 0.2), DSW * 0.6, opacity=0.85,
                           transform=rot(a, x, y)))
    for toe in range(5):
        (dx, dy), a = geo.nail_anchor_design(toe)
        w, h = geo.nail_size(toe)
        out.append(ellipse(dx, dy - h / L.K * 0.15, w / L.K * 0.3, h / L.K * 0.16, DIRT, opacity=0.7,
                           transform=rot(a, dx, dy)))
    for x, y in L.hair_spots():
        for j in range(4):
            out.append(line_path("M%s %sq-3 -8 2 -14" % (f(x - 9 + j * 6), f(y + 4)), "#6B4429", 2.2 / L.K * 1.5))
    return out


for _s in "LR":
    add("foot_marks_%s.svg" % _s, L.SPOT_W, L.SPOT_H,
        "%s_leg_de: the %s foot's calluses, grimy nails and toe hair at the feet's size, shown until its zoomed "
        "pass is over" % (SIDES[_s], SIDES[_s]), at(*L.spot_origin(_s)),
        lambda side=_s: spot_svg(side, foot_marks(side)))


# ---------------------------------------------------------------- overgrown nail tips (step 3)

TIP_W, TIP_H = 70, 60


def nail_tips():
    """Per toenail spot: the tip's picture and where it goes (index order of the studio's nails)."""
    out = []
    for i in range(10):
        side = "L" if i < 5 else "R"
        toe = i if i < 5 else 9 - i
        (dx, dy), a = geo.nail_anchor_design(toe)
        w, h = geo.nail_size(toe)
        # The nail's free edge (top of its round shape) in design units, then on the stage.
        top_local = -(h / L.K) / 2
        ex, ey = geo.rot(dx, dy + top_local, dx, dy, a)
        sx, sy = L.design_to_stage(side, ex, ey)
        ang = a if side == "L" else -a
        out.append({"index": i, "side": side, "toe": toe, "x": round(sx, 2), "y": round(sy, 2),
                    "rotation": round(ang, 2), "w": w, "h": h})
    return out


def nail_tip(n):
    w = n["w"]
    ln = n["h"] * 0.7 + 4
    cx, by = TIP_W / 2, TIP_H - 8
    d = "M%s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(cx - w / 2 + 2), f(by + 3), f(cx - w / 2 + 1), f(by - ln * 0.4), f(cx - w / 2 + 3), f(by - ln),
        f(cx), f(by - ln - 3), f(cx + w / 2 - 3), f(by - ln), f(cx + w / 2 - 1), f(by - ln * 0.4))
    d += "M%s %sL%s %sZ" % (f(cx + w / 2 - 1), f(by - ln * 0.4), f(cx + w / 2 - 2), f(by + 3))
    body = [path("M%s %sL%s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ" % (
        f(cx - w / 2 + 2), f(by + 3), f(cx - w / 2 + 1), f(by - ln * 0.4), f(cx - w / 2 + 2), f(by - ln),
        f(cx), f(by - ln - 3), f(cx + w / 2 - 2), f(by - ln), f(cx + w / 2 - 1), f(by - ln * 0.4),
        f(cx + w / 2 - 2), f(by + 3)), "#F3EBCF", "#B8A57A", 2.5)]
    body.append(rect(cx - w / 2 + 5, by - ln + 4, 4, ln * 0.6, 2, WHITE, opacity=0.7))
    body.append(path("M%s %sQ%s %s %s %s" % (f(cx - w / 2 + 4), f(by - 2), f(cx), f(by + 2), f(cx + w / 2 - 4),
                                              f(by - 2)), "none", "#D9C79A", 2, opacity=0.8))
    t = rot(n["rotation"], cx, by)
    return svg(TIP_W, TIP_H, [g(body, transform=t)])


for _n in nail_tips():
    add("nail_tip_%d.svg" % _n["index"], TIP_W, TIP_H,
        "place3%d: the overgrown tip of toenail %d (%s foot, %s), cut by the clippers" % (
            _n["index"] + 1 if _n["index"] < 9 else 10, _n["index"], SIDES[_n["side"]],
            ["little toe", "fourth toe", "middle toe", "second toe", "big toe"][_n["toe"]]),
        "cut line centre at (%d, %d): place at (-%d, -%d) in the spot, spot at (%s, %s) in leg" % (
            TIP_W // 2, TIP_H - 8, TIP_W // 2, TIP_H - 8, f(_n["x"]), f(_n["y"])),
        lambda n=_n: nail_tip(n))


# ================================================================ tub and water

def tub_inner_d(inset):
    w, h = L.TUB_W, L.TUB_H
    r = 120 - inset
    x0, y0, x1 = inset, inset, w - inset
    return "M%s %sL%s %sQ%s %s %s %sL%s %sL%s %sL%s %sQ%s %s %s %sZ" % (
        f(x0), f(h + 10), f(x0), f(y0 + r), f(x0), f(y0), f(x0 + r), f(y0), f(x1 - r), f(y0),
        f(x1 - r), f(y0), f(x1 - r), f(y0), f(x1), f(y0), f(x1), f(y0 + r)) + "L%s %sZ" % (f(x1), f(h + 10))


def tub_shape(inset):
    """Rounded at the far end; the near end runs off the stage."""
    w, h, r = L.TUB_W, L.TUB_H, 130 - inset
    x0, y0, x1 = inset, inset, w - inset
    return ("M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %sA%s %s 0 0 1 %s %sL%s %sZ" % (
        f(x0), f(h + 10), f(x0), f(y0 + r), f(r), f(r), f(x0 + r), f(y0), f(x1 - r), f(y0), f(r), f(r),
        f(x1), f(y0 + r), f(x1), f(h + 10)))


@picture("tub.svg", L.TUB_W, L.TUB_H, "the foot tub around both feet, seen from above (empty, its near end "
         "runs off the stage): under feet.svg", at(*L.TUB_AT))
def tub():
    w, h = L.TUB_W, L.TUB_H
    rim = L.TUB_RIM
    body = [path(tub_shape(-2), INK, opacity=0.25, extra=' transform="translate(0 8)"'),
            path(tub_shape(2), WHITE, dark(MINT, 0.2), SW),
            path(tub_shape(rim), light(SKY, 0.7), dark(SKY, 0.15), SW),
            path(tub_shape(rim + 18), light(SKY, 0.82)),
            path("M%d %dQ%d %d %d %d" % (rim + 40, 120, rim + 60, rim + 20, 200, rim + 8), "none", WHITE, 10,
                 opacity=0.8),
            rect(w / 2 - 60, 6, 120, 14, 7, light(MINT, 0.3), dark(MINT), 3)]
    for x in (rim + 6, w - rim - 6):
        body.append(rect(x - 3, 180, 6, h - 220, 3, WHITE, opacity=0.35))
    return svg(w, h, body)


@picture("water_area.svg", L.TUB_W, L.TUB_H, "transparent box over the tub: place51's hit area on frame 1 (empty)",
         at(*L.TUB_AT))
def water_area():
    return svg(L.TUB_W, L.TUB_H, [])


def water(level):
    # Blue over peach skin turns grey, so the tint stays faint enough that the feet keep their
    # tone under a full bath; the ripples, the bright rim and the bubbles say "water".
    a = [0.03, 0.045, 0.06, 0.07, 0.08][level - 1]
    rim = L.TUB_RIM
    body = [path(tub_shape(rim + 2), dark(WATER, 0.05), opacity=a),
            path(tub_shape(rim + 2), "none", WHITE, 6, opacity=0.12 + 0.06 * level)]
    rnd = random.Random(91)
    for i in range(3 * level + 3):
        x, y = rnd.uniform(120, 500), rnd.uniform(120, 640)
        body.append(path("M%s %sq18 -10 36 0t36 0" % (f(x), f(y)), "none", WHITE, 5, opacity=0.6))
    if level >= 3:
        for x, y, r in [(90, 200, 10), (540, 300, 14), (520, 560, 9), (100, 520, 12), (300, 120, 8),
                        (320, 660, 11)][: level + 1]:
            body.append(bubble(x, y, r, WATER))
    return svg(L.TUB_W, L.TUB_H, body)


for _k in range(1, 6):
    add("water_%d.svg" % _k, L.TUB_W, L.TUB_H,
        "place51, the foot bath's water over the feet, level %d of 5%s" % (_k, " (full)" if _k == 5 else ""),
        at(*L.TUB_AT), lambda k=_k: water(k))


# ================================================================ zoomed feet

def lens_clip(uid, x0, y0):
    return '<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (
        uid, f(L.LENS_C[0] - x0), f(L.LENS_C[1] - y0), f(L.LENS_R))


LENS_BOX = (L.LENS_C[0] - L.LENS_R, L.LENS_C[1] - L.LENS_R)
LENS_D = int(2 * L.LENS_R)


def zoom_foot(side):
    x0, y0 = LENS_BOX
    uid = "zl" + side
    foot = ms.left_foot(TONE)
    if side == "L":
        t = "matrix(%s 0 0 %s %s %s)" % (f(L.ZOOM), f(L.ZOOM), f(L.ZOOM_X0["L"] - x0), f(L.ZOOM_Y0 - y0))
    else:
        t = "matrix(-%s 0 0 %s %s %s)" % (f(L.ZOOM), f(L.ZOOM), f(2 * L.LENS_C[0] - L.ZOOM_X0["L"] - x0),
                                          f(L.ZOOM_Y0 - y0))
    cx, cy = L.LENS_C[0] - x0, L.LENS_C[1] - y0
    body = [g([circle(cx, cy, L.LENS_R, light(SKY, 0.75)), g([foot], transform=t),
               circle(cx, cy, L.LENS_R, WATER, opacity=0.12)], extra=' clip-path="url(#%s)"' % uid)]
    return svg(LENS_D, LENS_D, body, lens_clip(uid, x0, y0))


for _s in "LR":
    add("zoom_foot_%s.svg" % _s, LENS_D, LENS_D,
        "%s_leg: the %s foot seen through the magnifier, twice its size (toes and ball)" % (SIDES[_s], SIDES[_s]),
        at(*LENS_BOX), lambda side=_s: zoom_foot(side))

ZT_W, ZT_H = 760, 700


@picture("zoom_lens.svg", ZT_W, ZT_H, "zoomtool: the magnifier's rim and handle around the zoomed foot "
         "(transparent to the pointer)", at(LENS_BOX[0] - 40, LENS_BOX[1] - 40))
def zoom_lens():
    cx, cy, r = L.LENS_R + 40, L.LENS_R + 40, L.LENS_R
    a = math.radians(40)
    hx0, hy0 = cx + (r + 10) * math.cos(a), cy + (r + 10) * math.sin(a)
    hx1, hy1 = cx + (r + 130) * math.cos(a), cy + (r + 130) * math.sin(a)
    body = [circle(cx, cy + 6, r + 14, "none", INK, 30, opacity=0.25),
            stroke_line("M%s %sL%s %s" % (f(hx0), f(hy0), f(hx1), f(hy1)), ROSE, 44),
            line_path("M%s %sL%s %s" % (f(hx0 + 6), f(hy0 - 10), f(hx1 - 6), f(hy1 - 24)), WHITE, 8, 0.4),
            circle(cx, cy, r + 14, "none", dark(LILAC, 0.3), 36),
            circle(cx, cy, r + 14, "none", LILAC, 28),
            path("M%s %sA%s %s 0 0 1 %s %s" % (f(cx - r * 0.86), f(cy - r * 0.5), f(r + 14), f(r + 14),
                                              f(cx - r * 0.2), f(cy - r - 12)), "none", WHITE, 8, opacity=0.55),
            path("M%s %sA%s %s 0 0 1 %s %s" % (f(cx - r * 0.7), f(cy - r * 0.3), f(r * 0.85), f(r * 0.85),
                                              f(cx - r * 0.25), f(cy - r * 0.78)), "none", WHITE, 14,
                 opacity=0.35)]
    return svg(ZT_W, ZT_H, body)


def callus(stage):
    s = 96
    body = []
    c = "#E8C27A"
    a = [1.0, 0.7, 0.4][stage]
    rr = [1.0, 0.8, 0.6][stage]
    rnd = random.Random(101)
    body.append(ellipse(s / 2, s / 2, 40 * rr, 26 * rr, c, dark(c, 0.2), 3, opacity=a))
    for _ in range(int(9 * rr)):
        x, y = s / 2 + rnd.uniform(-28, 28) * rr, s / 2 + rnd.uniform(-16, 16) * rr
        body.append(circle(x, y, rnd.uniform(2, 4), dark(c, 0.2), opacity=a))
    if stage < 2:
        body.append(ellipse(s / 2 - 10, s / 2 - 10, 14 * rr, 6 * rr, WHITE, opacity=0.4 * a))
    return svg(s, s, body)


for _k, _w in enumerate(["rough", "smoother", "almost gone"]):
    add("callus_%d.svg" % (_k + 1), 96, 96, "a callus on the zoomed foot, %s (place81 to place83)" % _w,
        centre_reg(96, 96, " in the spot; each spot scaled and turned as tools/art/spa/spots.json says"),
        lambda k=_k: callus(k))


def grime(toe, stage):
    w, h = geo.nail_size(toe)
    W, H = 60, 52
    sc = L.ZOOM / L.K
    body = []
    rnd = random.Random(111 + toe)
    a = [0.85, 0.45][stage]
    nw, nh = w * sc, h * sc
    body.append(path("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        f(W / 2 - nw * 0.42), f(H / 2 - nh * 0.18), f(W / 2), f(H / 2 - nh * 0.02), f(W / 2 + nw * 0.42),
        f(H / 2 - nh * 0.18), f(W / 2 + nw * 0.36), f(H / 2 - nh * 0.38), f(W / 2), f(H / 2 - nh * 0.5),
        f(W / 2 - nw * 0.36), f(H / 2 - nh * 0.38)), DIRT, opacity=a))
    for _ in range(5 - 2 * stage):
        body.append(circle(W / 2 + rnd.uniform(-nw * 0.3, nw * 0.3), H / 2 + rnd.uniform(-nh * 0.1, nh * 0.25),
                           rnd.uniform(1.5, 3), DIRT, opacity=a * 0.9))
    return svg(W, H, body)


for _t in range(5):
    for _k, _w in enumerate(["grimy", "half clean"]):
        add("grime_%d_%d.svg" % (_t, _k + 1), 60, 52,
            "dirt on the zoomed foot's %s nail, %s (place9x)" % (
                ["little toe", "fourth toe", "middle toe", "second toe", "big toe"][_t], _w),
            centre_reg(60, 52, " in the spot, turned by the nail's rotation (spots.json)"),
            lambda t=_t, k=_k: grime(t, k))


def hair(stage):
    s = 90
    body = []
    n = [7, 3][stage]
    for j in range(n):
        x = 18 + j * (54 / max(1, n - 1)) if n > 1 else 45
        lean = (j % 3 - 1) * 5
        d = "M%s %sq%s -16 %s -32q6 -8 %s -14" % (f(x), 70, f(-4 + lean), f(4 + lean), f(lean))
        body.append(line_path(d, "#6B4429", 4.5, 1.0 if stage == 0 else 0.6))
    return svg(s, s, body)


add("hair_1.svg", 90, 90, "a tuft of hair on the zoomed foot (place101 to place103), frame 1",
    "root line centre at (45, 70): place at (-45, -70) in the spot", lambda: hair(0))
add("hair_2.svg", 90, 90, "the same tuft thinning under the spray", "root line centre at (45, 70): place at "
    "(-45, -70) in the spot", lambda: hair(1))


def mist(k):
    s = 120
    rnd = random.Random(121 + k)
    body = []
    for _ in range(10 + 6 * k):
        x, y = rnd.uniform(14, s - 14), rnd.uniform(14, s - 14)
        r = rnd.uniform(4, 10)
        body.append(circle(x, y, r, light(SKY, 0.55), dark(SKY, 0.1), 2, opacity=0.8))
    body.append(sparkle(s * 0.7, s * 0.3, 14, WHITE))
    return svg(s, s, body)


add("mist_1.svg", 120, 120, "spray mist landing on a spot (steps 7 and 10), light", centre_reg(120, 120),
    lambda: mist(0))
add("mist_2.svg", 120, 120, "spray mist landing on a spot, dense", centre_reg(120, 120), lambda: mist(1))


# ================================================================ hints, stars

@picture("hint_ring.svg", 120, 120, "target1 / target2 of a spot: a glowing dashed ring (scale it to the spot)",
         centre_reg(120, 120))
def hint_ring():
    body = [circle(60, 60, 50, SUN, opacity=0.18),
            circle(60, 60, 50, "none", dark(SUN, 0.2), 9),
            path("M60 10A50 50 0 1 1 59.9 10Z", "none", WHITE, 5, extra=' stroke-dasharray="14 10"'),
            sparkle(100, 18, 12, SUN), sparkle(100, 18, 6, WHITE), sparkle(20, 100, 9, PINK)]
    return svg(120, 120, body)


def hand_glove(pointing):
    """A white glove pointing with its index finger; fingertip at the origin of the drawing's frame."""
    c, e = WHITE, "#B9A3C9"
    out = [rect(-20, 0, 40, 70, 20, c, e, SW),                 # the index finger, tip at y 0 (drawn upwards)
           rect(-40, 40, 96, 84, 36, c, e, SW),
           rect(18, 48, 30, 52, 15, c, e, SW), rect(-2, 52, 26, 50, 13, c, e, SW),
           rect(-18.2, 38, 36.4, 34, 0, c),
           path("M20 56Q28 62 36 56M2 60Q10 66 18 60", "none", e, 3),
           ellipse(-48, 88, 22, 14, c, e, SW, transform="rotate(-30 -48 88)"),
           rect(-34, 118, 86, 30, 12, PINK, dark(PINK), SW),
           rect(-26, 122, 60, 7, 3.5, WHITE, opacity=0.5),
           ellipse(-6, 12, 7, 10, WHITE, opacity=0.9)]
    return out


# The canvases leave room round the whole glove (thumb, cuff and shadow included), so no edge
# of the picture cuts it.
@picture("hint_hand_left.svg", 168, 142, "hand_mc of the tray: a glove pointing left at the armed item",
         "fingertip at (6, 66): place at (-6, -66) in hand_mc, so hand_mc's position is the fingertip "
         "(the tray puts it at the item's x + 100)")
def hint_hand_left():
    return svg(168, 142, [g([g(hand_glove("l"), transform="translate(4 6)")], opacity=0.25,
                            extra=' transform="translate(6 66) rotate(-90)"'),
                          g(hand_glove("l"), transform="translate(6 66) rotate(-90)")])


@picture("hint_hand_down.svg", 140, 160, "the scene's hand_mc (steps 7 and 12): a glove pointing down",
         "fingertip at (62, 154): place at (-62, -154) in hand_mc, so hand_mc's position is the fingertip")
def hint_hand_down():
    return svg(140, 160, [g(hand_glove("d"), transform="translate(62 154) rotate(180)")])


def burst(k):
    s = 160
    c = s / 2
    body = []
    big = [24, 40, 30][k]
    body.append(star(c, c, big + 2, SUN, dark(SUN, 0.2), SW))
    body.append(star(c, c - 2, big * 0.45, WHITE, None, 0) if False else "")
    body.append(ellipse(c - big * 0.2, c - big * 0.3, big * 0.22, big * 0.12, WHITE, opacity=0.7))
    if k > 0:
        for j, col in enumerate([PINK, SKY, MINT, LILAC, ROSE, SUN]):
            a = math.radians(j * 60 + 30 * k)
            d = [0, 52, 66][k]
            x, y = c + d * math.cos(a), c + d * math.sin(a)
            rr = [0, 11, 8][k]
            body.append(sparkle(x, y, rr + 2, dark(col, 0.15)) + sparkle(x, y, rr, col))
    return svg(s, s, g(body, opacity=1.0 if k < 2 else 0.75))


for _k in range(3):
    add("star_pop_%d.svg" % (_k + 1), 160, 160,
        "the reward star a spot shows at its end frame (with \"starmc\"), art %d of 3" % (_k + 1),
        centre_reg(160, 160), lambda k=_k: burst(k))


# ================================================================ timers

CLK = 150


def clock(k, done=False):
    """place15: a round alarm clock; k of 12 twelfths of its pink pie have run."""
    c = CLK / 2
    cy = 84
    r = 50
    body = [rect(c - 40, cy + 44, 14, 18, 5, ROSE, dark(ROSE), 3), rect(c + 26, cy + 44, 14, 18, 5, ROSE,
                                                                          dark(ROSE), 3),
            ellipse(c - 38, cy - 48, 20, 14, SUN, dark(SUN), SW, transform=rot(-30, c - 38, cy - 48)),
            ellipse(c + 38, cy - 48, 20, 14, SUN, dark(SUN), SW, transform=rot(30, c + 38, cy - 48)),
            rect(c - 6, cy - 66, 12, 14, 4, ROSE, dark(ROSE), 3),
            disc(c, cy, r + 10, PINK, shadow=False, highlight=False),
            circle(c, cy, r, CREAM, dark(CREAM, 0.3), 3)]
    if k > 0:
        a1 = -90 + 360 * k / 12.0
        if k >= 12:
            body.append(circle(c, cy, r - 6, light(MINT, 0.2)))
        else:
            x1, y1 = c + (r - 6) * math.cos(math.radians(a1)), cy + (r - 6) * math.sin(math.radians(a1))
            body.append(path("M%s %sL%s %sA%s %s 0 %d 1 %s %sZ" % (f(c), f(cy), f(c), f(cy - r + 6), f(r - 6),
                                                                  f(r - 6), 1 if k > 6 else 0, f(x1), f(y1)),
                             light(MINT, 0.2)))
    for i in range(12):
        a = math.radians(i * 30)
        body.append(circle(c + (r - 9) * math.cos(a), cy + (r - 9) * math.sin(a), 2.6 if i % 3 else 4, INK))
    ah = math.radians(-90 + 360 * k / 12.0)
    body.append(line_path("M%s %sL%s %s" % (f(c), f(cy), f(c + 34 * math.cos(ah)), f(cy + 34 * math.sin(ah))),
                          ROSE, 6))
    body.append(line_path("M%s %sL%s %s" % (f(c), f(cy), f(c), f(cy - 22)), INK, 5))
    body.append(circle(c, cy, 6, INK))
    body.append(ellipse(c - 22, cy - 30, 14, 7, WHITE, opacity=0.6, transform=rot(-30, c - 22, cy - 30)))
    if done:
        for j in range(6):
            a = math.radians(j * 60 - 90)
            body.append(line_path("M%s %sL%s %s" % (f(c + 66 * math.cos(a)), f(cy + 66 * math.sin(a)),
                                                    f(c + 74 * math.cos(a)), f(cy + 74 * math.sin(a))),
                                  SUN, 6))
        body.append(sparkle(c + 54, cy - 54, 14, SUN))
    return svg(CLK, CLK + 4, body)


for _k in range(1, 13):
    add("clock_%02d.svg" % _k, CLK, CLK + 4, "place15, the alarm clock of step 2, %d of 12 twelfths run" % _k,
        "centre of the face at (75, 84): place at (-75, -84); place15 at (%s, %s) in leg" % (
            f(L.CLOCK_AT[0]), f(L.CLOCK_AT[1])), lambda k=_k: clock(k))
add("clock_done.svg", CLK, CLK + 4, "place15 at its frame 81: the clock ringing, time is up",
    "centre of the face at (75, 84): place at (-75, -84)", lambda: clock(12, True))

HG_W, HG_H = 110, 150


def hourglass_body(k, n=8, ghost=False, done=False, cx=55, cy=75):
    """An hourglass standing; k of n parts of the sand have run."""
    if ghost:
        d = "M%s %sh70M%s %sh70" % (f(cx - 35), f(cy - 58), f(cx - 35), f(cy + 58))
        return [path("M%s %sQ%s %s %s %sQ%s %s %s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            f(cx - 28), f(cy - 54), f(cx - 28), f(cy - 12), f(cx - 5), f(cy), f(cx - 28), f(cy + 12), f(cx - 28),
            f(cy + 54), f(cx + 28), f(cy + 54), f(cx + 28), f(cy + 12), f(cx + 5), f(cy), f(cx + 28),
            f(cy - 12), f(cx + 28), f(cy - 54)), WHITE, INK, 4, opacity=0.5,
            extra=' stroke-dasharray="10 7"'), line_path(d, INK, 5, 0.4)]
    glass = ("M%s %sQ%s %s %s %sQ%s %s %s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(cx - 28), f(cy - 52), f(cx - 28), f(cy - 12), f(cx - 5), f(cy), f(cx - 28), f(cy + 12), f(cx - 28),
        f(cy + 52), f(cx + 28), f(cy + 52), f(cx + 28), f(cy + 12), f(cx + 5), f(cy), f(cx + 28), f(cy - 12),
        f(cx + 28), f(cy - 52)))
    t = min(1.0, k / float(n))
    sand = ROSE
    uid = "hg%d%d%d" % (k, int(done), int(cx))
    clip = '<clipPath id="%s"><path d="%s"/></clipPath>' % (uid, glass)
    out = [clip, path(glass, light(SKY, 0.7))]
    sand_parts = []
    top_h = 44 * (1 - t)
    if top_h > 1:
        sand_parts.append(path("M%s %sQ%s %s %s %sV%sH%sZ" % (
            f(cx - 30), f(cy - 2 - top_h), f(cx), f(cy - 8 - top_h), f(cx + 30), f(cy - 2 - top_h), f(cy),
            f(cx - 30)), PINK))
    bot_h = 46 * t
    if bot_h > 1:
        sand_parts.append(path("M%s %sQ%s %s %s %sV%sH%sZ" % (
            f(cx - 30), f(cy + 54 - bot_h * 0.7), f(cx), f(cy + 54 - bot_h * 1.25), f(cx + 30),
            f(cy + 54 - bot_h * 0.7), f(cy + 56), f(cx - 30)), PINK))
    out.append(g(sand_parts, extra=' clip-path="url(#%s)"' % uid))
    if 0 < k < n:
        out.append(line_path("M%s %sL%s %s" % (f(cx), f(cy), f(cx), f(cy + 52 - bot_h)), sand, 3))
    out.append(path(glass, "none", dark(SKY, 0.2), SW))
    out.append(ellipse(cx - 14, cy - 30, 5, 12, WHITE, opacity=0.7))
    for y in (cy - 62, cy + 52):
        out.append(rect(cx - 40, y, 80, 12, 6, SUN, dark(SUN), SW))
    for x in (cx - 33, cx + 29):
        out.append(rect(x, cy - 54, 4, 108, 2, dark(SUN, 0.1)))
    if done:
        out.append(sparkle(cx + 38, cy - 40, 14, SUN))
        out.append(sparkle(cx - 40, cy + 10, 10, PINK))
    return out


add("hourglass_ghost.svg", HG_W, HG_H, "the inner timer `leg` at frame 1: a dashed hourglass outline, \"put it "
    "here\"", "centre at (55, 75): place at (-55, -75); the inner timer at (%s, %s) in leg" % (
        f(L.INNER_TIMER[0]), f(L.INNER_TIMER[1])), lambda: svg(HG_W, HG_H, hourglass_body(0, ghost=True)))
for _k in range(0, 9):
    add("hourglass_%d.svg" % _k, HG_W, HG_H,
        "the hourglass (tool 12 on its stand, the inner timer running), %d of 8 parts of sand run%s" % (
            _k, "; also tool 12's look" if _k == 0 else ""),
        "centre at (55, 75): place at (-55, -75)", lambda k=_k: svg(HG_W, HG_H, hourglass_body(k)))
add("hourglass_done.svg", HG_W, HG_H, "the inner timer at its frame 81: all sand run, twinkling",
    "centre at (55, 75): place at (-55, -75)", lambda: svg(HG_W, HG_H, hourglass_body(8, done=True)))


@picture("timer_shelf.svg", 144, 40, "the little wall shelf with a cushion the hourglass stands on",
         at(*L.TIMER_SHELF) + " (under the inner timer)")
def timer_shelf():
    return svg(144, 40, [rect(4, 18, 136, 14, 7, SUN, dark(SUN), SW), rect(30, 30, 14, 10, 3, dark(SUN, 0.1)),
                         rect(100, 30, 14, 10, 3, dark(SUN, 0.1)),
                         ellipse(72, 14, 52, 11, LILAC, dark(LILAC), SW), ellipse(60, 10, 22, 4, WHITE, opacity=0.5),
                         rect(12, 21, 110, 4, 2, WHITE, opacity=0.45)])


# ================================================================ plate (laundry basket of step 1)

PL_W, PL_H = 170, 130


def basket(n):
    cx = PL_W / 2
    body = [ellipse(cx, 120, 78, 8, INK, opacity=0.2)]
    for k in range(n):
        x = cx - 26 + k * 44
        body.append(g([path("M-14 -30L12 -30L12 10Q12 22 24 22L34 22L34 36L0 36Q-14 36 -14 22Z", SOCK, dark(SOCK),
                            SW), rect(-16, -36, 30, 12, 5, light(SOCK, 0.3), dark(SOCK), 3),
                       rect(-14, -6, 26, 7, 0, WHITE, opacity=0.6)],
                      transform="translate(%s 40) rotate(%d)" % (f(x), -20 + k * 34)))
    body.append(path("M10 54L160 54L146 114Q144 122 134 122L36 122Q26 122 24 114Z", light(SUN, 0.2), dark(SUN),
                     SW))
    for x in range(30, 150, 18):
        body.append(line_path("M%d 60L%d 116" % (x, x + 2), dark(SUN, 0.05), 4, 0.6))
    body.append(rect(4, 46, 162, 16, 8, SUN, dark(SUN), SW))
    body.append(rect(16, 49, 120, 4, 2, WHITE, opacity=0.5))
    body.append(heart(cx, 90, 11, PINK, dark(PINK), 3))
    return svg(PL_W, PL_H, body)


for _k, _w in enumerate(["empty", "with one sock", "with both socks"], start=1):
    add("basket_%d.svg" % _k, PL_W, PL_H, "plate, frame %d: the laundry basket %s" % (_k, _w),
        "rim centre at (85, 54): place at (-85, -54) in plate; plate at x %s, y 700 in, 1800 out" % f(L.PLATE_X),
        lambda n=_k - 1: basket(n))


# ================================================================ tools

TOOL = 160


def tongs(closed, sock=False):
    out = []
    tips = [(48, 116), (112, 116)] if not closed else [(72, 122), (88, 122)]
    for tx, ty in tips:
        out.append(stroke_line("M80 26Q%s 70 %s %s" % (f((80 + tx) / 2 + (tx - 80) * 0.3), f(tx), f(ty)), PINK, 17))
        out.append(line_path("M78 34Q%s 70 %s %s" % (f((80 + tx) / 2 + (tx - 80) * 0.3 - 3), f(tx - 3),
                                                     f(ty - 20)), WHITE, 4, 0.5))
    for tx, ty in tips:
        out.append(rect(tx - 11, ty - 6, 22, 16, 7, MINT, dark(MINT), 3))
    out.append(circle(80, 24, 14, ROSE, dark(ROSE), SW))
    out.append(circle(80, 24, 5, WHITE))
    if sock:
        out.append(g([path("M-14 0L12 0L12 34Q12 44 22 44L40 44L40 60L2 60Q-14 60 -14 44Z", SOCK, dark(SOCK), SW),
                      rect(-16, -6, 30, 12, 5, light(SOCK, 0.3), dark(SOCK), 3),
                      rect(-14, 20, 26, 7, 0, WHITE, opacity=0.6), rect(0, 44, 12, 16, 0, WHITE, opacity=0.5)],
                     transform="translate(72 112) rotate(-8)"))
        for x, y in [(40, 120), (124, 118)]:
            out.append(line_path("M%d %dq8 -8 0 -16q-8 -8 0 -16" % (x, y + 30), "#8CCB6A", 5, 0.9))
    return out


def cucumber_tool(k):
    if k == "tray":
        return [cuke_slice(56, 60, 26), cuke_slice(104, 56, 24), cuke_slice(80, 46, 26),
                path("M18 76L142 76Q138 128 80 132Q22 128 18 76Z", CREAM, dark(CREAM, 0.3), SW),
                rect(14, 70, 132, 14, 7, light(MINT, 0.2), dark(MINT), SW), heart(80, 104, 10, PINK, dark(PINK), 3)]
    out = [cuke_slice(64, 86, 36), cuke_slice(98, 70, 36)]
    if k == "active":
        out.append(sparkle(130, 30, 14, SUN))
    return out


def clippers(closed):
    """Small round-tipped nail scissors: silver blades, pink finger rings."""
    open_a = 8 if closed else 26
    out = []
    for sgn in (1, -1):
        ang = -45 + sgn * open_a / 2
        blade = g([path("M80 84L22 80Q14 84 22 90Z" if sgn > 0 else "M80 84L22 88Q14 84 22 78Z", SILVER,
                        dark(SILVER), SW),
                   stroke_line("M80 84L112 84", ROSE, 9),
                   circle(124, 84, 15, "none", dark(ROSE), 13), circle(124, 84, 15, "none", ROSE, 7)],
                  transform=rot(ang + 45, 80, 84))
        out.append(blade)
    out.append(circle(80, 84, 6, SILVER, dark(SILVER), 3))
    out.append(ellipse(44, 76, 12, 3, WHITE, opacity=0.7, transform=rot(-20 if not closed else -4, 80, 84)))
    if closed:
        for d in ("M10 70L0 62", "M8 86L-2 90", "M16 56L12 46"):
            out.append(line_path(d, SUN, 4))
    return [g(out, transform="translate(4 -6)")]


def soap(k):
    tilt = [0, -12, 6, 14][k]
    out = [g([rect(30, 50, 100, 64, 26, PINK, dark(PINK), SW), rect(42, 56, 76, 14, 7, WHITE, opacity=0.45),
              heart(80, 84, 13, light(PINK, 0.45), dark(PINK, 0.15), 2.5)], transform=rot(tilt, 80, 82))]
    spots = [[(36, 40, 10), (124, 46, 8)], [(30, 36, 12), (128, 40, 10), (130, 120, 9), (24, 118, 7)],
             [(40, 24, 14), (120, 30, 12), (136, 110, 10), (22, 104, 9), (80, 136, 8)],
             [(28, 30, 16), (132, 26, 13), (140, 100, 11), (18, 96, 10), (60, 140, 9), (110, 140, 8)]][k]
    for x, y, r in spots:
        out.append(bubble(x, y, r))
    return out


def shower(k):
    out = []
    if k > 0:
        for j in range(7):
            x0 = 38 + j * 9
            x1 = 14 + j * 18 + (4 if k == 2 else 0)
            out.append(line_path("M%d 70L%d 154" % (x0, x1), light(SKY, 0.2), 4, 0.85))
            y = 100 + ((j * 17 + k * 13) % 50)
            t = (y - 70) / 84.0
            out.append(ellipse(x0 + (x1 - x0) * t + 3, y, 4, 6, light(SKY, 0.4), dark(SKY, 0.2), 2))
    out.append(stroke_line("M96 56L146 18", light(SKY, 0.25), 18, dark(SKY)))
    out.append(g([ellipse(62, 56, 38, 24, SKY, dark(SKY), SW), ellipse(62, 62, 30, 12, light(SKY, 0.5)),
                  ellipse(52, 46, 14, 5, WHITE, opacity=0.6)], transform=rot(-14, 62, 56)))
    for j in range(5):
        out.append(circle(44 + j * 9, 64 - j * 2, 2.4, dark(SKY, 0.2)))
    return out


def bucket(k):
    tilt = [0, -16, -30, -12][k]
    out = []
    inner = [path("M34 56L126 56L114 132Q112 140 104 140L56 140Q48 140 46 132Z", LILAC, dark(LILAC), SW),
             path("M38 50Q80 10 122 50", "none", dark(LILAC), 5),
             ellipse(80, 56, 46, 12, light(SKY, 0.3), dark(LILAC), SW),
             rect(52, 70, 10, 50, 5, WHITE, opacity=0.35), heart(88, 100, 10, WHITE, opacity=0.8)]
    out.append(g(inner, transform=rot(tilt, 80, 96)))
    for j in range(k):
        out.append(ellipse(24 - j * 4, 60 + j * 22, 5, 8, light(SKY, 0.3), dark(SKY, 0.2), 2))
    return out


def magnifier(active):
    out = [stroke_line("M100 100L140 140", ROSE, 20),
           circle(66, 66, 42, light(SKY, 0.6), dark(SUN, 0.1), 16),
           circle(66, 66, 42, "none", SUN, 10),
           path("M40 52A30 30 0 0 1 62 34", "none", WHITE, 7, opacity=0.9)]
    if active:
        out.append(sparkle(120, 26, 14, SUN))
    return out


def pumice(k):
    dx = [0, -10, 0, 10][k]
    out = [g([path("M24 90C18 60 50 40 84 44C124 46 142 70 136 96C130 122 96 128 70 124C44 120 28 112 24 90Z",
                   "#CFC6DA", dark("#CFC6DA"), SW),
              ellipse(70, 60, 26, 8, WHITE, opacity=0.5)] +
             [circle(x, y, r, dark("#CFC6DA", 0.1)) for x, y, r in
              [(50, 86, 5), (72, 98, 4), (96, 80, 6), (112, 102, 4), (84, 112, 3), (58, 106, 3), (104, 62, 3)]],
             transform="translate(%d 0)" % dx)]
    if k:
        for j in range(2 + k):
            out.append(circle(40 + j * 28 - dx, 136 + (j % 2) * 8, 5 + j % 3, CREAM, "#C99E80", 2))
    return out


def nailbrush(k):
    dx = [0, -10, 0, 10][k]
    body = []
    for j in range(8):
        body.append(rect(28 + j * 13, 88, 8, 30, 3, WHITE, "#B9A3C9", 2))
    body += [rect(20, 50, 120, 44, 18, SKY, dark(SKY), SW), rect(32, 56, 96, 9, 4.5, WHITE, opacity=0.45),
             heart(80, 76, 10, WHITE, opacity=0.9)]
    out = [g(body, transform="translate(%d 0)" % dx)]
    if k:
        for j, (x, y, r) in enumerate([(30, 132, 8), (80, 140, 7), (126, 132, 9), (58, 146, 5)][: k + 1]):
            out.append(bubble(x - dx, y, r))
    return out


def spray_bottle(active):
    out = [rect(70, 62, 56, 84, 18, MINT, dark(MINT), SW), rect(78, 70, 12, 60, 6, WHITE, opacity=0.45),
           rect(84, 46, 28, 20, 6, light(MINT, 0.3), dark(MINT), 3),
           path("M78 22L120 22L120 48L90 48L60 40L60 30Z", ROSE, dark(ROSE), SW),
           path("M100 48L96 72Q94 80 86 76", "none", dark(ROSE), 6),
           heart(98, 108, 12, WHITE, opacity=0.85)]
    if active:
        rnd = random.Random(5)
        for _ in range(16):
            x, y = rnd.uniform(6, 54), rnd.uniform(10, 60)
            out.append(circle(x, y, rnd.uniform(2.5, 6), light(SKY, 0.5), dark(SKY, 0.15), 1.8))
    return out


def cream_tube(active):
    out = []
    body = [path("M40 46L112 30L124 40L124 86L112 96L40 80Z" if not active else
                 "M40 46L112 30L124 40L124 86L112 96L40 80Q60 68 40 46Z", WHITE, dark(PINK, 0.05), SW),
            rect(110, 28, 20, 70, 6, PINK, dark(PINK), SW),
            rect(16, 50, 26, 26, 8, MINT, dark(MINT), SW),
            path("M60 50L104 40", "none", light(PINK, 0.2), 8), heart(80, 66, 9, PINK, dark(PINK), 2.5)]
    out.append(g(body, transform="translate(0 30) rotate(14 80 60)"))
    if active:
        out.append(cream_swirl(30, 128, 18))
    return out


def sponge(k):
    sq = [1.0, 0.86, 0.78, 0.9][k]
    body = [rect(24, 46, 112, 72, 20, SUN, dark(SUN), SW), rect(36, 52, 88, 12, 6, WHITE, opacity=0.45)]
    for x, y, r in [(46, 80, 6), (70, 96, 5), (96, 78, 7), (118, 100, 5), (60, 70, 3), (110, 66, 4), (84, 106, 4)]:
        body.append(ellipse(x, y, r, r * 0.8, dark(SUN, 0.05)))
    out = [g(body, transform="translate(0 %s) scale(1 %s)" % (f(82 * (1 - sq)), f(sq)))]
    for j in range(k):
        out.append(ellipse(44 + j * 34, 134 + (j % 2) * 10, 5, 8, light(SKY, 0.3), dark(SKY, 0.2), 2))
    return out


def mask_brush(k):
    tilt = [0, -14, 0, 14][k]
    out = []
    if k:
        out.append(path("M20 %dQ80 %d 140 %d" % (140 - k * 4, 120, 140 - k * 4), "none", MASK, 12, opacity=0.8))
    body = [stroke_line("M80 20L80 66", LILAC, 16), rect(56, 64, 48, 18, 5, SILVER, dark(SILVER), 3),
            path("M56 82L104 82L108 118Q80 128 52 118Z", WHITE, "#C9C2CC", 3),
            path("M53 104Q80 112 107 104L108 118Q80 130 52 118Z", MASK, dark(MASK), 3),
            circle(80, 24, 6, WHITE, opacity=0.7)]
    out.append(g(body, transform=rot(tilt, 80, 60)))
    return out


def watering_can(pour):
    out = []
    t = -26 if pour else 0
    body = [path("M40 60L112 60L108 124Q106 132 98 132L54 132Q46 132 44 124Z", ROSE, dark(ROSE), SW),
            stroke_line("M44 76L14 40", ROSE, 12), ellipse(12, 38, 10, 14, PINK, dark(ROSE), 3,
                                                           transform=rot(-40, 12, 38)),
            path("M110 70Q146 70 140 100Q136 118 108 112", "none", dark(ROSE), 16),
            path("M110 70Q146 70 140 100Q136 118 108 112", "none", ROSE, 9),
            rect(36, 54, 80, 14, 7, PINK, dark(ROSE), 3), rect(52, 74, 10, 44, 5, WHITE, opacity=0.4),
            heart(80, 98, 11, WHITE, opacity=0.85)]
    out.append(g(body, transform=rot(t, 80, 96)))
    if pour:
        for j in range(5):
            out.append(line_path("M%d %dQ%d %d %d 156" % (4 + j * 6, 64 + j * 3, 0 + j * 6, 110, 6 + j * 9),
                                 light(SKY, 0.2), 3.5, 0.9))
        out.append(ellipse(20, 150, 6, 9, light(SKY, 0.4), dark(SKY, 0.2), 2))
    return out


def plug(k):
    lift = [0, -14, -22, -10][k]
    out = []
    if k:
        d = "M80 140m-34 0a34 12 0 1 0 68 0a26 9 0 1 0 -52 0a16 6 0 1 0 32 0"
        out.append(path(d, "none", light(SKY, 0.1), 5, opacity=0.9))
    body = []
    for j in range(5):
        body.append(circle(80 + j * 10, 18 + j * 2 - j * j, 6, "none", dark(SILVER), 4))
    body += [circle(80, 56, 12, "none", SILVER, 6), circle(80, 56, 12, "none", dark(SILVER), 2),
             path("M50 74L110 74L100 122Q98 128 92 128L68 128Q62 128 60 122Z", ROSE, dark(ROSE), SW),
             rect(44, 68, 72, 14, 7, PINK, dark(ROSE), 3), rect(62, 86, 8, 30, 4, WHITE, opacity=0.4)]
    out.append(g(body, transform="translate(0 %d)" % lift))
    return out


def towel_tool(active):
    from svgkit import towel_roll
    out = [towel_roll(16, 88, 128, 46, PINK), towel_roll(26, 42, 110, 44, MINT)]
    if active:
        out += [sparkle(134, 30, 14, SUN), sparkle(24, 34, 9, WHITE)]
    return out


def puff(k):
    out = []
    r = 40
    sc = ""
    for i in range(14):
        a = math.radians(i * 360 / 14)
        out.append(circle(80 + r * math.cos(a), 92 + r * 0.8 * math.sin(a), 12, PINK, dark(PINK, 0.2), 3))
    out.append(ellipse(80, 92, r + 2, r * 0.8 + 2, PINK))
    out.append(ellipse(80, 92, r - 8, r * 0.6 - 8, light(PINK, 0.5)))
    out.append(path("M66 62Q80 30 94 62", "none", dark(LILAC), 10))
    out.append(path("M66 62Q80 30 94 62", "none", LILAC, 5))
    out.append(ellipse(64, 80, 12, 5, WHITE, opacity=0.7))
    pts = [[(130, 40, 10), (28, 40, 8)], [(136, 30, 12), (22, 30, 9), (140, 120, 9)],
           [(124, 18, 14), (30, 22, 11), (146, 110, 11), (14, 120, 9)],
           [(140, 46, 11), (16, 60, 12), (128, 140, 10), (34, 144, 10), (80, 14, 9)]][k]
    cols = [SUN, SKY, PINK, MINT, LILAC]
    for j, (x, y, rr) in enumerate(pts):
        out.append(sparkle(x, y, rr + 2, dark(cols[j], 0.15)) + sparkle(x, y, rr, cols[j]))
    return out


def massage_hand(k):
    tilt = [0, -12, 0, 12][k]
    c, e = WHITE, "#B9A3C9"
    body = [rect(36, 64, 88, 66, 30, c, e, SW)]
    for j, (x, ln) in enumerate([(40, 50), (62, 58), (84, 56), (106, 46)]):
        body.append(rect(x, 64 - ln + 20, 20, ln, 10, c, e, SW))
    body += [rect(38, 70, 84, 50, 24, c), ellipse(136, 104, 14, 24, c, e, SW, transform=rot(30, 136, 104)),
             rect(48, 126, 64, 22, 9, PINK, dark(PINK), SW), heart(80, 100, 10, PINK, dark(PINK), 2.5)]
    out = [g(body, transform=rot(tilt, 80, 100))]
    if k:
        out.append(path("M14 %dQ4 80 14 %d" % (60, 100), "none", SKY, 5))
        out.append(path("M146 %dQ156 80 146 %d" % (60, 100), "none", SKY, 5))
        out.append(cream_swirl(80 + (k - 2) * 20, 148, 10))
    return out


# Tool n: (name, kind, drawing for (tray, idle, active or use frames), in-use animation)
TOOLS = {
    1: ("tongs to take off the socks", "drop", lambda s: tongs(s != "idle", s == "active")),
    2: ("cucumber slices", "drop", cucumber_tool),
    3: ("nail scissors", "drop", lambda s: clippers(s == "active")),
    4: ("soap bar", "rub", lambda s: soap({"tray": 1, "idle": 0}.get(s, s))),
    5: ("shower head", "rub", lambda s: shower({"tray": 1, "idle": 0}.get(s, s))),
    6: ("bucket that scoops the water out", "rub", lambda s: bucket({"tray": 0, "idle": 0}.get(s, s))),
    7: ("magnifier", "drop", lambda s: magnifier(s == "active")),
    8: ("pumice stone", "rub", lambda s: pumice({"tray": 0, "idle": 0}.get(s, s))),
    9: ("nail brush", "rub", lambda s: nailbrush({"tray": 0, "idle": 0}.get(s, s))),
    10: ("hair-removing spray", "drop", lambda s: spray_bottle(s in ("active", "tray"))),
    11: ("cream tube", "drop", lambda s: cream_tube(s in ("active", "tray"))),
    12: ("hourglass", "drop", lambda s: hourglass_body(0, cx=80, cy=80) + ([sparkle(126, 26, 13, SUN)]
                                                                           if s == "active" else [])),
    13: ("sponge that soaks the water up", "rub", lambda s: sponge({"tray": 0, "idle": 0}.get(s, s))),
    14: ("mask brush with green foot mask", "rub", lambda s: mask_brush({"tray": 0, "idle": 0}.get(s, s))),
    15: ("watering can", "rub", lambda s: watering_can(s not in ("idle",))),
    16: ("bath plug on its chain", "rub", lambda s: plug({"tray": 0, "idle": 0}.get(s, s))),
    17: ("towel", "drop", lambda s: towel_tool(s == "active")),
    18: ("sparkle powder puff", "rub", lambda s: puff({"tray": 1, "idle": 0}.get(s, s))),
    19: ("massage glove (step 11's rubbing tool)", "rub", lambda s: massage_hand({"tray": 0, "idle": 0}.get(s, s))),
}
HELD = {5, 15}            # the look holds at frame 2
ANIM_15 = {4, 8, 9, 13, 14}   # Symbol1copy22_231, 15 frames, "cleanso"
ANIM_10 = {6, 16, 18, 19}     # sagedxg_261, 10 frames, "dsound"
ITEM_COLOURS = [PINK, MINT, SKY, LILAC, SUN, light(ROSE, 0.4)]
ITEM = 150
TOOL_REG = centre_reg(TOOL, TOOL, " in ob, so the tool's centre follows the pointer")


def tool_svg(n, state):
    return svg(TOOL, TOOL, TOOLS[n][2](state))


def item_svg(n):
    c = ITEM_COLOURS[(n - 1) % len(ITEM_COLOURS)]
    body = [disc(75, 73, 66, light(c, 0.35), dark(c, 0.2)),
            g(TOOLS[n][2]("tray"), transform="translate(75 73) scale(0.8) translate(-80 -80)")]
    return svg(ITEM, ITEM, body)


for _n in range(1, 19):
    add("item_%02d.svg" % _n, ITEM, ITEM, "item%d of the tray (page %d): the %s on a pastel disc" % (
        _n, (_n + 2) // 3, TOOLS[_n][0]), centre_reg(ITEM, ITEM, " in the item; item centres on every page in "
                                                                  "spots.json"), lambda n=_n: item_svg(n))

for _n in range(1, 20):
    name, kind, _fn = TOOLS[_n]
    if _n == 1:
        add("tool_01_idle.svg", TOOL, TOOL, "obj frame 1, ob frame 1 (empty look): the open tongs", TOOL_REG,
            lambda: tool_svg(1, "idle"))
        add("tool_01_carry.svg", TOOL, TOOL, "obj frame 1, ob frame 2 (carrying): the tongs holding a stinky sock",
            TOOL_REG, lambda: tool_svg(1, "active"))
        continue
    add("tool_%02d_idle.svg" % _n, TOOL, TOOL, "obj frame %d, ob frame 1: the %s" % (_n, name), TOOL_REG,
        lambda n=_n: tool_svg(n, "idle"))
    if kind == "drop":
        add("tool_%02d_active.svg" % _n, TOOL, TOOL, "obj frame %d, ob frame 2 (active): the %s%s" % (
            _n, name, {3: " snipping", 10: " spraying", 11: " squeezing out cream"}.get(_n, " with a twinkle")),
            TOOL_REG, lambda n=_n: tool_svg(n, "active"))
    elif _n in HELD:
        add("tool_%02d_use.svg" % _n, TOOL, TOOL, "obj frame %d, ob frame 2 (held while rubbing): the %s pouring" % (
            _n, name), TOOL_REG, lambda n=_n: tool_svg(n, 1))
        if _n == 5:
            add("tool_05_use_2.svg", TOOL, TOOL, "the shower's spray, second picture (for a flicker, optional)",
                TOOL_REG, lambda: tool_svg(5, 2))
    else:
        for _k in (1, 2, 3):
            add("tool_%02d_use_%d.svg" % (_n, _k), TOOL, TOOL, "obj frame %d, ob in-use animation, picture %d of 3: "
                "the %s at work" % (_n, _k, name), TOOL_REG, lambda n=_n, k=_k: tool_svg(n, k))


# ================================================================ tray, bar, buttons, decorations

TRAY_W, TRAY_H = 344, 740


@picture("tray_panel.svg", TRAY_W, TRAY_H, "panel's board on every page: a cream tray with a pink awning and "
         "three wells for the items", "top-left; place at (0, 14) in panel (panel in at 0, 0, out at -400, 0)")
def tray_panel():
    body = [panel(10, 40, 316, 680, CREAM, dark(CREAM, 0.35), SW)]
    for cx, cy in L.TRAY_ITEMS:
        body.append(circle(cx, cy - 14 + 4, 74, dark(CREAM, 0.08)))
        body.append(circle(cx, cy - 14, 72, light(CREAM, 0.4), dark(CREAM, 0.15), 2.5))
    aw = []
    for i in range(6):
        x = 10 + i * 316 / 6.0
        aw.append(path("M%s 40L%s 40Q%s 92 %s 40Z" % (f(x), f(x + 316 / 6.0), f(x + 316 / 12.0), f(x)),
                       PINK if i % 2 == 0 else WHITE, dark(PINK, 0.2), 3))
    body.append(rect(0, 8, 336, 44, 22, ROSE, dark(ROSE), SW))
    body += aw
    body.append(rect(18, 14, 300, 10, 5, WHITE, opacity=0.4))
    for x, y in [(60, 700), (280, 700)]:
        body.append(bubble(x, y, 8))
    return svg(TRAY_W, TRAY_H, body)


for _p in range(1, 7):
    def _dots(p=_p):
        body = []
        for i in range(6):
            on = i + 1 == p
            body.append(circle(14 + i * 24, 14, 9 if on else 6, ROSE if on else light(PINK, 0.3),
                               dark(ROSE) if on else dark(PINK, 0.2), 2.5))
        return svg(148, 28, body)
    add("tray_dots_%d.svg" % _p, 148, 28, "panel frame %d: the page dots, dot %d lit" % (_p, _p),
        "top-left; place at (96, 690) in panel", _dots)

LD_W, LD_H = 500, 60
LD_WIN = (58, 16, 424, 28)   # the fill's window inside the bar


@picture("loader_track.svg", LD_W, LD_H, "loader, the rub progress bar's track with a bubble badge at its "
         "left end", at(*L.LOADER_AT) + " (loader's pictures at (0, 0) inside loader)")
def loader_track():
    x, y, w, h = LD_WIN
    body = [rect(38, 10, 456, 42, 21, INK, opacity=0.3), rect(38, 6, 456, 42, 21, CREAM, dark(CREAM, 0.35), SW),
            rect(x, y, w, h, h / 2, "#EADFD3"), disc(30, 28, 26, SKY, shadow=False),
            bubble(24, 24, 8), bubble(36, 34, 6), sparkle(36, 16, 7, WHITE)]
    return svg(LD_W, LD_H, body)


@picture("loader_fill.svg", 424, 28, "loader's fill: mint and sky stripes; it slides right under loader_mask, "
         "never scaled", "top-left; in loader at (58 - 424 + 424 * (f - 1) / 99, 16) for loader frame f (frame 1 "
                         "empty, 100 full), under loader_mask")
def loader_fill():
    body = [rect(0, 0, 424, 28, 14, MINT)]
    st = [path("M%d 28L%d 0H%dL%d 28Z" % (x, x + 12, x + 22, x + 10), light(MINT, 0.45)) for x in range(-20, 440, 22)]
    body.append(g(st, extra=' clip-path="url(#lf)"'))
    body.append(rect(10, 4, 404, 7, 3.5, WHITE, opacity=0.5))
    return svg(424, 28, body, '<clipPath id="lf"><rect width="424" height="28" rx="14"/></clipPath>')


@picture("loader_mask.svg", 424, 28, "mask of loader's fill: the window (white pill)", "top-left; place at (58, 16) "
         "in loader")
def loader_mask():
    return svg(424, 28, [rect(0, 0, 424, 28, 14, WHITE)])


@picture("loader_frame.svg", LD_W, LD_H, "loader's rim over the fill: window outline and gloss",
         "top-left; place at (0, 0) in loader, above the fill")
def loader_frame():
    x, y, w, h = LD_WIN
    return svg(LD_W, LD_H, [rect(x, y, w, h, h / 2, "none", dark(CREAM, 0.4), 2.5),
                            rect(x + 10, y + 3, w - 20, 6, 3, WHITE, opacity=0.45)])


@picture("btn_spa_done.svg", 200, 100, "done_bt: a mint pill with a check badge; caption area (70, 16, 116, 60) "
         "left clear", centre_reg(200, 100, "; done_bt slides to x 1171 (suggested y 700), so the pill stays on the "
                                            "stage"))
def btn_spa_done():
    body = [pill(4, 8, 192, 84, MINT), disc(42, 50, 32, SUN, shadow=False)]
    body.append(line_path("M28 51L38 61L57 40", INK, 16))
    body.append(line_path("M28 51L38 61L57 40", WHITE, 8))
    return svg(200, 100, body)


@picture("btn_spa_back.svg", 100, 100, "bt_mc, the scene's back button: a sky disc with a back arrow",
         "top-left; suggested at (%s, %s) on the stage" % (f(L.BACK_AT[0]), f(L.BACK_AT[1])))
def btn_spa_back():
    from svgkit import icon
    return svg(100, 100, [disc(50, 48, 42, SKY), icon("back", 50, 48, 0.9)])


@picture("dream_bubble.svg", 120, 130, "dreenbubble (the scene's and the one inside angle): a thought bubble "
         "with a heart", "top-left; place at (0, 0) in angle (scene's own: suggested at 1040, 150)")
def dream_bubble():
    body = [circle(28, 122, 6, WHITE, dark(SKY, 0.2), 3), circle(40, 104, 10, WHITE, dark(SKY, 0.2), 3)]
    for x, y, r in [(40, 50, 30), (70, 34, 32), (96, 56, 22), (62, 72, 30)]:
        body.append(circle(x, y, r, dark(SKY, 0.2)))
    for x, y, r in [(40, 50, 27), (70, 34, 29), (96, 56, 19), (62, 72, 27)]:
        body.append(circle(x, y, r, WHITE))
    body.append(heart(66, 54, 18, PINK, dark(PINK), 3))
    body.append(sparkle(98, 24, 8, SUN))
    return svg(120, 130, body)


@picture("angle_client.svg", 120, 130, "angle: the happy client peeking in, towel on her head, cheeks pink",
         "top-left; place at (0, 130) in angle (angle at %s, %s on the stage; its dreenbubble above)" % (
             f(L.ANGLE_AT[0]), f(L.ANGLE_AT[1])))
def angle_client():
    sk = TONE
    line = ms.skin_line(sk)
    body = [path("M10 130Q14 96 60 92Q106 96 110 130Z", LILAC, dark(LILAC), SW),
            circle(60, 70, 42, sk, line, SW),
            path("M14 60Q16 10 60 12Q104 10 106 60Q84 40 60 44Q36 40 14 60Z", PINK, dark(PINK), SW),
            circle(88, 18, 14, PINK, dark(PINK), SW), rect(30, 20, 40, 8, 4, WHITE, opacity=0.45),
            path("M38 72Q45 64 52 72M68 72Q75 64 82 72", "none", INK, 4),
            path("M48 88Q60 98 72 88", "none", ROSE, 4),
            ellipse(36, 86, 8, 5, ROSE, opacity=0.35), ellipse(84, 86, 8, 5, ROSE, opacity=0.35)]
    return svg(120, 130, body)


# ================================================================ README

def spot_table():
    """Positions used by the clip definitions (also written to spots.json)."""
    tips = nail_tips()
    zoom = {}
    for s in "LR":
        rows = {}
        for i, (x, y, size, a) in enumerate(L.CALLUSES, start=1):
            px, py = L.zoom_point(s, x, y)
            rows["place8%d" % i] = {"x": px, "y": py, "scale": round(size * L.ZOOM / 96 * 1.1, 3),
                                    "rotation": a if s == "L" else -a, "pictures": ["callus_1.svg", "callus_2.svg",
                                                                                    "callus_3.svg"]}
        for toe in range(5):
            (dx, dy), a = geo.nail_anchor_design(toe)
            w, h = geo.nail_size(toe)
            px, py = L.zoom_point(s, dx, dy)
            idx = 5 - toe    # place91 is the big toe on both feet
            rows["place9%d" % idx] = {"x": px, "y": py, "rotation": a if s == "L" else -a,
                                      "pictures": ["grime_%d_1.svg" % toe, "grime_%d_2.svg" % toe]}
        for i, (x, y) in enumerate(L.hair_spots(), start=1):
            px, py = L.zoom_point(s, x, y)
            rows["place10%d" % i] = {"x": px, "y": py, "pictures": ["hair_1.svg", "hair_2.svg"]}
        zoom["left_leg" if s == "L" else "right_leg"] = rows
    return {
        "about": "Stage positions (the feet layer leg sits at 0, 0 in cleanbg, so these are also positions in "
                 "leg). Spot pictures are registered as README.md says; x, y are where the spot clip's origin goes.",
        "feet": {"picture": "feet.svg", "at": list(L.FEET_AT)},
        "spotCanvas": {s: list(L.spot_origin(s)) for s in "LR"},
        "footCentre": {s: [round(v, 1) for v in L.foot_centre(s)] for s in "LR"},
        "toenails": {("place3%d" % (n["index"] + 1) if n["index"] < 9 else "place310"):
                     {"x": n["x"], "y": n["y"], "rotation": n["rotation"], "picture": "nail_tip_%d.svg" % n["index"]}
                     for n in tips},
        "zoomed": zoom,
        "lens": {"centre": list(L.LENS_C), "radius": L.LENS_R},
        "trayItems": [list(p) for p in L.TRAY_ITEMS],
        "innerTimer": list(L.INNER_TIMER), "clock": list(L.CLOCK_AT), "plateX": L.PLATE_X,
        "loader": list(L.LOADER_AT), "done": list(L.DONE_AT), "back": list(L.BACK_AT), "angle": list(L.ANGLE_AT),
        "hintHand": {"step7": {k: list(v) for k, v in L.HAND_STEP7.items()}, "step12": list(L.HAND_STEP12)},
    }


README_HEAD = """# Foot-spa pictures (cleanbg and its feet layer leg)

Generated by `python3 tools/art/spa/make_spa.py` (do not edit by hand); look at them with
`python3 tools/art/spa/contact_sheet.py` (sheet) and `--mockup` (the scene as placed). Sizes in px, viewBox
equals the size, no text. "place at (x, y)" is the picture's offset inside its clip so the clip's origin falls
on the registration point; "in leg" positions are stage positions, because the feet layer `leg` sits at (0, 0)
in `cleanbg`. `tools/art/spa/spots.json` lists every spot's position (toenails, zoomed-foot spots, tray items).

The backdrop is the shell's `assets/pictures/shell/bg_foot_spa.svg` (tiled bathroom; it fits: the tray covers
its towels, the tub its middle). The feet are the studio's drawing (tone 1, same size), spread for the tub.

## Where things go on the stage (suggested; spots.json has them all)

tray `panel` in at (0, 0), out at (-400, 0), tray_panel at (0, 14) in it, items centred at (170, 168), (170, 392),
(170, 616) · tub (540, 64) · feet (555, 56) · per-foot spot canvases: left (558.4, 97.19), right (871.6, 97.19) ·
magnifier lens centre (850, 400), radius 290 · `loader` (570, 6) · `place15` clock centre (470, 168) · inner timer
centre (508, 372) on timer_shelf (436, 430), so the step-12 hand's fingertip at (508, 291) touches its top · `plate`
x 462 (y 700 in) · `done_bt` centre (1171, 700) · `bt_mc` (1172, 8) · `angle` (1160, 150). The step-7 hand points
(657, 566) and (1014, 623) fall on the left and right foot's spots place41 and place42.

## Stacking inside leg (bottom to top)

tub, feet, dust1/dust2 (dirt), place31..place310 (nail tips), left_leg_de/right_leg_de (foot_marks),
place11/place12 (socks, cucumbers), place41/place42 (foam), place141/142 (mask), place111/112 and
placem111/112 (cream), place171/172 (towel), place181/182 (glitter), place51 (water, over the feet so they
look submerged), timer_shelf, the inner timer leg, place15, left_leg/right_leg (zoom_foot, its spots, zoomtool).

## Clip frames (which picture on which frame)

| name | frames → pictures |
|---|---|
| `place11`, `place12` (`Symbol33_172`, 27 frames) | 1-7 sock_L/R_1 · 8-13 sock_2 · 14-19 sock_3 · 20 spot_area (hit box) + star_pop_2 · 21-22 cucumber_1 · 23-24 cucumber_2 · 25-27 cucumber_3 (27 + star_pop_2). target1 = hint_ring scaled 1.6 at the foot's centre |
| `place31`..`place39`, `place310` (`Symbol35_140` or `Symbol37_148`, 18 frames) | 1-2 nail_tip_N · 3-10 the same tip dropping 40 px and turning 30° as it fades · 11-17 nothing · 18 star_pop_1 (scale 0.5). target1 = hint_ring scale 0.45 |
| `dust1`, `dust2` | dirt_L, dirt_R (alpha faded by step 4) |
| `place41`, `place42` (100 frames) | 1 spot_area · 2-10 foam_1 · 11-20 foam_2 · 21-30 foam_3 · 31-40 foam_4 · 41-100 foam_5 (100 + star_pop_2). target1 = hint_ring scale 1.6 |
| `place51` (`Symbol43_161`, 100 frames) | 1 water_area · 2-21 water_1 · 22-41 water_2 · 42-61 water_3 · 62-81 water_4 · 82-100 water_5. target1/target2 = hint_ring scale 1.4 at the two feet's centres |
| `place81`..`place83` (`Symbol44_184`, 33 frames) | 1-11 callus_1 · 12-22 callus_2 · 23-32 callus_3 · 33 star_pop_1 |
| `place91`..`place95` (`Symbol34_183`, 20 frames) | 1-10 grime_T_1 · 11-19 grime_T_2 · 20 star_pop_1 (scale 0.5) |
| `place101`..`place103` (`Symbol48_187`, 13 frames) | 1 hair_1 · 2-4 hair_1 + mist_2 · 5-8 hair_2 + mist_1 · 9-12 mist_1 fading · 13 star_pop_1 |
| `place111`, `place112` (`Symbol54_169`, 30 frames) | 1 spot_area · 2-12 cream_dollop_1 · 13-24 cream_dollop_2 · 25-29 cream_dollop_2 fading over cream_film · 30 cream_film + star_pop_2 |
| `placem111`, `placem112` (50 frames) | 1 spot_area · 2-17 cream_rub_1 · 18-33 cream_rub_2 · 34-49 cream_rub_3 · 50 cream_rub_3 + star_pop_2 |
| `place141`, `place142` (50 frames) | 1 spot_area · 2-13 mask_1 · 14-25 mask_2 · 26-37 mask_3 · 38-50 mask_4 |
| `place171`, `place172` (`Symbol57_177`, 75 frames) | 1 spot_area · 2-10 towel_1 falling in from 120 px above · 11-60 towel_1 and towel_2 swapping every 5 frames · 61-74 towel_3 rising and fading · 75 star_pop_2 |
| `place181`, `place182` (50 frames) | 1 spot_area · 2-17 glitter_1 · 18-33 glitter_2 · 34-50 glitter_3 (50 + star_pop_2) |
| `place15` (timer, 81 frames) | 1 nothing · 2-80 clock_KK with KK = 1 + floor((f - 2) * 12 / 79) · 81 clock_done + star_pop_2 |
| inner timer `leg` (timer, 81 frames) | 1 hourglass_ghost · 2-80 hourglass_K with K = floor((f - 2) * 9 / 79) (0..8) · 81 hourglass_done + star_pop_2 |
| `left_leg`, `right_leg` (`Symbol17copy3_205`) | zoom_foot_L/R, then the spots, then `zoomtool` = zoom_lens |
| `left_leg_de`, `right_leg_de` | foot_marks_L, foot_marks_R |
| `plate` (3 frames) | 1 basket_1 · 2 basket_2 · 3 basket_3; `target1` = hint_ring scale 1.2 at (0, 10) |
| `loader` (100 frames) | loader_track, loader_fill under loader_mask (slides, never scaled), loader_frame; frame 1 shows no fill |
| `panel` (6 frames) | tray_panel on every frame, tray_dots_P on frame P, items item(3P-2)..item(3P) at the three centres in spots.json, `hand_mc` = hint_hand_left |
| `obj` (19 frames) | frame n: `ob` with tool_NN_idle on its frame 1 and tool_NN_active / _use on frame 2 (tool 1: tool_01_idle as the empty look, tool_01_carry as carrying) |
| `ob` in-use animations | 15 frames (`Symbol1copy22_231`, "cleanso"), tools 4, 8, 9, 13, 14: 1 idle · 2-5 use_1 · 6-9 use_2 · 10-13 use_3 · 14 use_1 · 15 back to 1. 10 frames (`sagedxg_261`, "dsound"), tools 6, 16, 18, 19: 1 idle · 2-4 use_1 · 5-7 use_2 · 8-9 use_3 · 10 back to 1. Tools 5 and 15 hold tool_05_use / tool_15_use on frame 2 |
| `hand_mc` (scene) | hint_hand_down |
| `done_bt`, `bt_mc` | done_bt holds the shell's captioned Done pill (元件260copy6_738, shell/btn_done) at (-180, -52), so it reads DONE in every language (btn_spa_done is the uncaptioned look, kept for the contact sheet); bt_mc = btn_spa_back |
| `dreenbubble`, `angle` | dream_bubble; angle = dream_bubble at (0, 0) named dreenbubble + angle_client at (0, 130) |

The spot_area pictures are transparent boxes: they give a spot's clip its bounds (the tools hit spots by
overlapping boxes) on frames that show nothing. Tool 1's "empty" look uses the open tongs for the same reason.

## Tools

| n | tool | kind | tray | in use |
|---|---|---|---|---|
"""


def readme():
    lines = [README_HEAD.rstrip("\n")]
    for n in range(1, 20):
        name, kind, _ = TOOLS[n]
        files = sorted(p[0] for p in PICTURES if p[0].startswith("tool_%02d_" % n))
        anim = ("15-frame animation" if n in ANIM_15 else "10-frame animation" if n in ANIM_10 else
                "held at frame 2" if n in HELD else "idle / active")
        lines.append("| %d | %s | %s%s | %s | %s (%s) |" % (
            n, name, kind, " (obj frame 19)" if n == 19 else "", "item_%02d.svg" % n if n < 19 else "-",
            ", ".join(files), anim))
    lines += ["", "## Pictures", "", "| file | size | what | registration |", "|---|---|---|---|"]
    for file, w, h, what, reg, _fn in PICTURES:
        lines.append("| %s | %d × %d | %s | %s |" % (file, w, h, what, reg))
    return "\n".join(lines) + "\n"


def main():
    import json
    os.makedirs(OUT, exist_ok=True)
    names = set()
    for file, w, h, _what, _reg, fn in PICTURES:
        assert file not in names, file
        names.add(file)
        text = fn()
        assert 'width="%dpx" height="%dpx" viewBox="0 0 %d %d"' % (w, h, w, h) in text, file
        assert "<text" not in text, file
        with open(os.path.join(OUT, file), "w", encoding="utf-8") as fh:
            fh.write(text)
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as fh:
        fh.write(readme())
    with open(os.path.join(HERE, "spots.json"), "w", encoding="utf-8") as fh:
        json.dump(spot_table(), fh, indent=1)
        fh.write("\n")
    print("%d pictures in %s" % (len(PICTURES), OUT))


if __name__ == "__main__":
    main()
