"""Small SVG building kit for the game's flat sticker style.

Every shape gets a 3-4 px outline in a darker shade of its own fill, one soft
top highlight and, for buttons, a darker offset copy underneath as its shadow
(cheaper to rasterise than a filter and safe with librsvg 2.54, where
feDropShadow renders the filtered group empty).
"""

import colorsys
import math

PINK = "#F7A8C4"
ROSE = "#E75A9A"
LILAC = "#B9A3E3"
MINT = "#9BE3C8"
SKY = "#8FD3F4"
CREAM = "#FFF4E6"
SUN = "#FFD166"
INK = "#5B3A55"
WHITE = "#FFFFFF"
SKIN = ["#F9D7C3", "#EDB892", "#C98E62", "#9A6440", "#6B4429"]

OUTLINE = 3.5
SHADOW_DY = 4
SHADOW_OPACITY = 0.3


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i : i + 2], 16) / 255.0 for i in (0, 2, 4))


def _hex(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(c * 255))) for c in rgb)


def dark(hex_colour, amount=0.34):
    """The outline shade: same hue, lower lightness, a little more saturation."""
    h, l, s = colorsys.rgb_to_hls(*_rgb(hex_colour))
    return _hex(colorsys.hls_to_rgb(h, max(0.0, l * (1 - amount) - 0.08), min(1.0, s * 1.1 + 0.05)))


def light(hex_colour, amount=0.45):
    h, l, s = colorsys.rgb_to_hls(*_rgb(hex_colour))
    return _hex(colorsys.hls_to_rgb(h, l + (1 - l) * amount, s))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def muted(hex_colour):
    """The 'off' look of a toggle: the colour pulled towards a soft grey."""
    return mix(hex_colour, "#C9C2CC", 0.65)


def f(v):
    """Numbers without trailing zeros keep the files small."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(w, h, body, defs=""):
    d = "<defs>%s</defs>" % defs if defs else ""
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%dpx" height="%dpx" '
        'viewBox="0 0 %d %d">%s%s</svg>\n' % (w, h, w, h, d, "".join(body) if isinstance(body, list) else body)
    )


def g(children, transform=None, opacity=None, extra=""):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if opacity is not None:
        attrs += ' opacity="%s"' % f(opacity)
    return "<g%s%s>%s</g>" % (attrs, extra, "".join(children))


def _alpha(fill, stroke, opacity):
    """The see-through attribute of one shape.

    A shape with a single paint (only a fill, or only an outline) takes it as
    fill-opacity / stroke-opacity: the same pixels as opacity, but librsvg paints
    it straight onto the picture instead of through an offscreen layer the size
    of the whole picture. A shape with both keeps opacity: its outline lies over
    the fill's edge, and opacity fades the two as one (separate alphas would let
    the fill show through the outline).
    """
    if opacity is None:
        return ""
    has_fill = fill not in (None, "none")
    has_stroke = stroke not in (None, "none")
    if has_fill and has_stroke:
        name = "opacity"
    elif has_stroke:
        name = "stroke-opacity"
    else:
        name = "fill-opacity"
    return ' %s="%s"' % (name, f(opacity))


def rect(x, y, w, h, r, fill, stroke=None, sw=OUTLINE, opacity=None, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    o = _alpha(fill, stroke, opacity)
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s%s%s/>' % (
        f(x), f(y), f(w), f(h), f(r), fill, s, o, extra)


def circle(cx, cy, r, fill, stroke=None, sw=OUTLINE, opacity=None):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    o = _alpha(fill, stroke, opacity)
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (f(cx), f(cy), f(r), fill, s, o)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=OUTLINE, opacity=None, transform=None):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    o = _alpha(fill, stroke, opacity)
    t = ' transform="%s"' % transform if transform else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s%s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, s, o, t)


def path(d, fill, stroke=None, sw=OUTLINE, opacity=None, cap="round", extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="%s"' % (stroke, f(sw), cap) if stroke else ""
    o = _alpha(fill, stroke, opacity)
    return '<path d="%s" fill="%s"%s%s%s/>' % (d, fill, s, o, extra)


def line_path(d, colour, width, opacity=None):
    return path(d, "none", colour, width, opacity)


# ---------------------------------------------------------------- shapes

def panel(x, y, w, h, fill, stroke=None, sw=OUTLINE, r=None, shadow=True, highlight=True):
    """A rounded rectangle sticker: shadow, body, one top highlight."""
    r = round(min(w, h) * 0.12, 1) if r is None else r
    stroke = stroke or dark(fill)
    out = []
    if shadow:
        out.append(rect(x, y + SHADOW_DY, w, h, r, INK, opacity=SHADOW_OPACITY))
    out.append(rect(x, y, w, h, r, fill, stroke, sw))
    if highlight:
        inset = max(sw * 2, r * 0.35)
        hh = min(h * 0.2, 56, max(10, h * 0.5 - inset))
        out.append(rect(x + inset, y + sw + 4, w - 2 * inset, hh, min(r, hh / 2), WHITE, opacity=0.28))
    return "".join(out)


def pill(x, y, w, h, fill, stroke=None, sw=OUTLINE, shadow=True):
    """Pill button: fully rounded ends, shadow 4 px at 30 % ink, top gloss."""
    r = h / 2
    stroke = stroke or dark(fill)
    out = []
    if shadow:
        out.append(rect(x, y + SHADOW_DY, w, h, r, INK, opacity=SHADOW_OPACITY))
    out.append(rect(x, y, w, h, r, fill, stroke, sw))
    gh = h * 0.3
    out.append(rect(x + r * 0.6, y + h * 0.1, w - r * 1.2, gh, gh / 2, WHITE, opacity=0.35))
    return "".join(out)


def disc(cx, cy, r, fill, stroke=None, sw=OUTLINE, shadow=True, highlight=True):
    stroke = stroke or dark(fill)
    out = []
    if shadow:
        out.append(circle(cx, cy + SHADOW_DY, r, INK, opacity=SHADOW_OPACITY))
    out.append(circle(cx, cy, r, fill, stroke, sw))
    if highlight:
        out.append(ellipse(cx, cy - r * 0.52, r * 0.58, r * 0.26, WHITE, opacity=0.35))
    return "".join(out)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill, stroke=None, sw=OUTLINE, inner=0.5):
    pts = star_points(cx, cy, r, r * inner)
    d = "M" + " L".join("%s %s" % (f(px), f(py)) for px, py in pts) + "Z"
    return path(d, fill, stroke or dark(fill), sw)


def sparkle(cx, cy, r, fill=WHITE, opacity=None):
    """Four-point twinkle, no outline: a light accent on a background."""
    k = r * 0.22
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy),
        f(cx + k), f(cy + k), f(cx), f(cy + r), f(cx - k), f(cy + k), f(cx - r), f(cy),
        f(cx - k), f(cy - k), f(cx), f(cy - r))
    return path(d, fill, opacity=opacity)


def heart_d(cx, cy, s):
    return ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(cx), f(cy + s * 0.9),
        f(cx - s * 0.2), f(cy + s * 0.7), f(cx - s), f(cy + s * 0.2), f(cx - s), f(cy - s * 0.25),
        f(cx - s), f(cy - s * 0.8), f(cx - s * 0.2), f(cy - s), f(cx), f(cy - s * 0.45),
        f(cx + s * 0.2), f(cy - s), f(cx + s), f(cy - s * 0.8), f(cx + s), f(cy - s * 0.25),
        f(cx + s), f(cy + s * 0.2), f(cx + s * 0.2), f(cy + s * 0.7), f(cx), f(cy + s * 0.9)))


def heart(cx, cy, s, fill, stroke=None, sw=OUTLINE, opacity=None):
    return path(heart_d(cx, cy, s), fill, stroke, sw, opacity)


def bubble(cx, cy, r, colour=SKY):
    """Soap bubble: pale fill, outline of the water's hue, a tiny gleam."""
    return (circle(cx, cy, r, light(colour, 0.75), dark(colour, 0.2), max(2, min(OUTLINE, r * 0.18)), opacity=0.92)
            + ellipse(cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.18, WHITE, opacity=0.9,
                      transform="rotate(-35 %s %s)" % (f(cx - r * 0.35), f(cy - r * 0.38))))


# ---------------------------------------------------------------- glyphs

def glyph(parts, width=9, outline=INK, fill=WHITE, ow=4):
    """An icon drawn as white strokes and shapes with an ink outline.

    parts: list of ("line", d) stroked paths and ("shape", d) filled paths.
    """
    back, front = [], []
    for kind, d in parts:
        if kind == "line":
            back.append(line_path(d, outline, width + 2 * ow))
            front.append(line_path(d, fill, width))
        else:
            back.append(path(d, outline, outline, 2 * ow))
            front.append(path(d, fill))
    return "".join(back + front)


def icon(name, cx, cy, s=1.0, **kw):
    """Named icons centred on (cx, cy), about 56 px across at s = 1."""
    parts = ICONS[name]
    t = "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s))
    return g([glyph(parts, **kw)], transform=t)


def _house():
    return [("shape", "M-24 -2L0 -24L24 -2L17 -2L17 22L-17 22L-17 -2Z"),
            ("line", "M-26 -3L0 -26L26 -3")]


def _note():
    return [("shape", "M-10 16A9 7 -20 1 1 -10.1 16Z"),
            ("shape", "M18 10A9 7 -20 1 1 17.9 10Z"),
            ("line", "M-2 14L-2 -18L26 -24L26 8"),
            ("line", "M-2 -10L26 -16")]


def _speaker():
    return [("shape", "M-24 -9L-12 -9L2 -22L2 22L-12 9L-24 9Z"),
            ("line", "M12 -10Q18 0 12 10"),
            ("line", "M20 -19Q32 0 20 19")]


def _replay():
    # A clockwise loop whose head points back at its start.
    r, a0, a1 = 19, math.radians(-40), math.radians(-140)
    sx, sy = r * math.cos(a0), r * math.sin(a0)
    ex, ey = r * math.cos(a1), r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    tip = (ex + tx * 14, ey + ty * 14)
    b1 = (ex + nx * 11, ey + ny * 11)
    b2 = (ex - nx * 11, ey - ny * 11)
    return [("line", "M%s %sA%d %d 0 1 1 %s %s" % (f(sx), f(sy), r, r, f(ex), f(ey))),
            ("shape", "M%s %sL%s %sL%s %sZ" % (f(tip[0]), f(tip[1]), f(b1[0]), f(b1[1]), f(b2[0]), f(b2[1])))]


ICONS = {
    "next": [("line", "M-20 0L18 0"), ("line", "M2 -17L20 0L2 17")],
    "back": [("line", "M20 0L-18 0"), ("line", "M-2 -17L-20 0L-2 17")],
    "check": [("line", "M-20 2L-6 16L20 -14")],
    "cross": [("line", "M-15 -15L15 15"), ("line", "M15 -15L-15 15")],
    "replay": _replay(),
    "save": [("line", "M0 -22L0 6"), ("line", "M-13 -7L0 6L13 -7"), ("line", "M-21 10L-21 20L21 20L21 10")],
    "load": [("line", "M0 8L0 -20"), ("line", "M-13 -7L0 -20L13 -7"), ("line", "M-21 10L-21 20L21 20L21 10")],
    "play": [("shape", "M-14 -22L22 0L-14 22Z")],
    "home": _house(),
    "note": _note(),
    "speaker": _speaker(),
    "grid": [("shape", "M-22 -22h18v18h-18Z"), ("shape", "M4 -22h18v18h-18Z"),
             ("shape", "M-22 4h18v18h-18Z"), ("shape", "M4 4h18v18h-18Z")],
    "coin_plus": [("line", "M0 -16L0 16"), ("line", "M-16 0L16 0")],
}


# ---------------------------------------------------------------- lettering

# Monoline letters on a baseline at y = 0; x-height 70, ascender 115.
LETTERS = {
    "V": ("M0 -112Q22 -40 40 0Q58 -40 80 -112", 88),
    "a": ("M58 -35A29 35 0 1 0 58 -34.9M58 -70L58 0", 76),
    "y": ("M0 -70L0 -30Q0 0 28 0Q56 0 56 -30M56 -70L56 12Q56 48 22 48Q4 48 -4 36", 72),
    "r": ("M0 -70L0 0M0 -36Q6 -70 42 -68", 54),
    "e": ("M3 -34L60 -34Q61 -70 31 -70Q0 -70 0 -35Q0 0 33 0Q51 0 60 -12", 76),
    "l": ("M0 -116L0 -22Q0 0 18 0", 40),
    "1": ("M-14 -92L10 -110L10 0", 24),
    "2": ("M-30 -84Q-26 -112 4 -112Q34 -112 34 -82Q34 -58 -30 0L36 0", 66),
}

TITLE_COLOURS = [ROSE, LILAC, SKY, MINT, SUN, PINK, ROSE, LILAC]


def lettering(text, x, y, scale=1.0, width=26, colours=None, outline_w=8, shadow=True):
    """Bubble-lettering: each letter a thick round stroke with a darker rim."""
    colours = colours or TITLE_COLOURS
    out, pen = [], 0.0
    placed = []
    for i, ch in enumerate(text):
        d, adv = LETTERS[ch]
        placed.append((d, pen, colours[i % len(colours)]))
        pen += adv
    total = pen
    inner = []
    if shadow:
        for d, px, _ in placed:
            inner.append(g([line_path(d, INK, width + outline_w * 2, 0.3)], "translate(%s %s)" % (f(px), f(6 / scale))))
    for d, px, c in placed:
        t = "translate(%s 0)" % f(px)
        inner.append(g([line_path(d, dark(c, 0.3), width + outline_w * 2),
                        line_path(d, c, width),
                        g([line_path(d, WHITE, width * 0.28, 0.55)], "translate(-3 -5)")], t))
    out.append(g(inner, "translate(%s %s) scale(%s)" % (f(x), f(y), f(scale))))
    return "".join(out), total * scale


def title_width(text, scale=1.0):
    return sum(LETTERS[c][1] for c in text) * scale


# ---------------------------------------------------------------- things

def foot(x, y, s=1.0, skin=SKIN[0], nails=None, rotate=0, mirror=False):
    """A right foot seen from above, toes up, about 100 x 206 at s = 1.

    (x, y) is the top-left of that box; nails is a list of five colours
    (big toe first) or None for bare nails.
    """
    sw = OUTLINE / s
    edge = dark(skin, 0.28)
    toes = [(24, 36, 17, 24), (50, 33, 11.5, 19), (70, 38, 10.5, 16), (85, 46, 9.5, 13), (96, 57, 7.5, 10)]
    body = ("M6 66C6 42 94 38 98 62C101 94 86 118 82 146C79 180 72 206 48 206"
            "C24 206 17 186 22 154C26 126 6 102 6 66Z")
    out = [path(body, skin, edge, sw), ellipse(52, 84, 28, 12, WHITE, opacity=0.3)]
    # Toes go over the sole so each one reads on its own at phone size.
    for cx, cy, rx, ry in reversed(toes):
        out.append(ellipse(cx, cy, rx, ry, skin, edge, sw))
    nail_col = nails or [light(skin, 0.5)] * 5
    for (cx, cy, rx, ry), c in zip(toes, nail_col):
        nr_x, nr_y = rx * 0.62, ry * 0.5
        ncy = cy - ry * 0.3
        out.append(ellipse(cx, ncy, nr_x, nr_y, c, dark(c, 0.3) if nails else edge, sw * 0.75))
        if nails:
            out.append(ellipse(cx - nr_x * 0.3, ncy - nr_y * 0.35, nr_x * 0.35, nr_y * 0.3, WHITE, opacity=0.6))
    t = "translate(%s %s)" % (f(x), f(y))
    if rotate:
        t += " rotate(%s 50 100)" % f(rotate)
    t += " scale(%s)" % f(s)
    if mirror:
        t += " translate(100 0) scale(-1 1)"
    return g(out, t)


def bottle(x, y, s=1.0, colour=ROSE, cap=INK):
    """Nail-polish bottle, about 60 x 110 at s = 1, (x, y) its top-left."""
    sw = OUTLINE / s
    out = [
        rect(19, 0, 22, 42, 6, cap, dark(cap, 0.25) if cap != INK else "#3E2539", sw),
        rect(22, 4, 6, 32, 3, WHITE, opacity=0.3),
        rect(14, 38, 32, 14, 4, light(colour, 0.6), dark(colour), sw),
        rect(2, 48, 56, 62, 15, colour, dark(colour), sw),
        rect(9, 55, 12, 40, 6, WHITE, opacity=0.45),
    ]
    return g(out, "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def tub(x, y, s=1.0, colour=MINT, water=SKY, part="all"):
    """Foot basin seen from the side, 240 x 150 at s = 1.

    part "back" is the water surface (drawn before a foot in the tub),
    "front" the basin's body (drawn after it), "all" both.
    """
    sw = OUTLINE / s
    back = [ellipse(120, 38, 116, 26, light(water, 0.2), dark(water), sw)]
    front = [
        path("M6 40L26 132Q30 150 50 150L190 150Q210 150 214 132L234 40Z", colour, dark(colour), sw),
        rect(0, 30, 240, 24, 12, light(colour, 0.25), dark(colour), sw),
        rect(14, 34, 212, 7, 3.5, WHITE, opacity=0.45),
        ellipse(60, 96, 16, 30, WHITE, opacity=0.25),
    ]
    out = (back if part != "front" else []) + (front if part != "back" else [])
    return g(out, "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def foam(points, colour=SKY):
    """Heap of bubbles: list of (cx, cy, r)."""
    return "".join(bubble(cx, cy, r, colour) for cx, cy, r in points)


def plant(x, y, s=1.0):
    sw = OUTLINE / s
    leaf = MINT
    out = []
    for ang, ln in [(-38, 70), (-12, 86), (14, 80), (40, 66), (-60, 52), (62, 50)]:
        out.append(ellipse(50, -ln / 2, 15, ln / 2, leaf, dark(leaf), sw,
                           transform="rotate(%s 50 0)" % ang))
    out.append(path("M18 0L82 0L74 62Q72 72 62 72L38 72Q28 72 26 62Z", PINK, dark(PINK), sw))
    out.append(rect(12, -6, 76, 18, 8, ROSE, dark(ROSE), sw))
    out.append(rect(20, -2, 56, 5, 2.5, WHITE, opacity=0.4))
    return g(out, "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def towel_roll(x, y, w, h, colour):
    """Rolled towel seen from the front: a rounded rect with a spiral end."""
    out = [rect(x, y, w, h, h / 2, colour, dark(colour)),
           rect(x + h * 0.5, y + 4, w - h, h * 0.25, h * 0.12, WHITE, opacity=0.35),
           circle(x + w - h / 2, y + h / 2, h / 2 - 1, light(colour, 0.35), dark(colour)),
           circle(x + w - h / 2, y + h / 2, h * 0.17, "none", dark(colour), 3)]
    return "".join(out)
