#!/usr/bin/env python3
"""Writes the decoration and result screens' pictures into assets/pictures/decor/.

Every picture is a function below returning its SVG; PICTURES lists them with
their size, what they are, the area left free for a caption and the
registration point, and the same list writes the folder's README.md and
stickers.json / chips.json, so the notes never drift from the art.

Usage:
    python3 tools/art/decor/make_decor.py           write all pictures and notes
    python3 tools/art/decor/make_decor.py --check   only check the files are current
"""

import colorsys
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

from svgkit import (  # noqa: E402
    CREAM, INK, LILAC, MINT, PINK, ROSE, SKY, SUN, WHITE, OUTLINE, SHADOW_DY, SHADOW_OPACITY,
    circle, dark, disc, ellipse, f, g, glyph, heart, heart_d, icon, light, line_path, mix,
    panel, path, pill, rect, sparkle, star, svg,
)
import stickers as st  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "pictures", "decor")
W, H = 1280, 768

PICTURES = []  # (file, w, h, what, caption, registration, builder)


def picture(file, w, h, what, caption="none", reg="top-left"):
    def wrap(fn):
        PICTURES.append((file, w, h, what, caption, reg, fn))
        return fn
    return wrap


def centre_reg(w, h):
    return "centre: place at (%s, %s)" % (f(-w / 2), f(-h / 2))


# ------------------------------------------------------------ stickers

# Item ids of the Stuff clips: 1..98 without 3, 5, 81, 82, 83.
STICKER_IDS = [n for n in range(1, 99) if n not in (3, 5, 81, 82, 83)]
# The ids whose tap shows the whole feet: drawn larger, as the "big" stickers.
BIG_IDS = set(range(27, 33)) | set(range(84, 99))
SMALL, BIG = 72, 90

# (family, name, design) in panel order; the big ones fill the big ids in order.
SMALL_DESIGNS = [
    ("stars", "sunny star", lambda: st.star_face(SUN)),
    ("hearts", "rose heart", lambda: st.heart_plain(ROSE)),
    ("flowers", "daisy", st.daisy),
    ("butterflies", "lilac butterfly", lambda: st.butterfly(LILAC, PINK)),
    ("gems", "sky diamond", lambda: st.diamond(SKY)),
    ("animals", "kitty", st.cat),
    ("fruit", "strawberry", st.strawberry),
    ("sweets", "pink cupcake", lambda: st.cupcake(PINK)),
    ("bows", "rose bow", lambda: st.bow(ROSE)),
    ("shells", "pink scallop", lambda: st.scallop(PINK)),
    ("moons and suns", "sleepy moon", lambda: st.moon(SUN)),
    ("music", "lilac note", lambda: st.note(LILAC)),
    ("stars", "pink star", lambda: st.star_face(PINK)),
    ("hearts", "polka heart", lambda: st.heart_plain(PINK, True)),
    ("flowers", "pink blossom", lambda: st.flower(PINK)),
    ("butterflies", "rose butterfly", lambda: st.butterfly(ROSE, SUN)),
    ("gems", "mint gem", lambda: st.round_gem(MINT)),
    ("animals", "bunny", st.bunny),
    ("fruit", "cherries", st.cherries),
    ("sweets", "ice cream", lambda: st.ice_cream((PINK, MINT))),
    ("bows", "sky polka bow", lambda: st.bow(SKY, True)),
    ("shells", "starfish", st.starfish),
    ("garden", "ladybug", st.ladybug),
    ("stars", "sky star", lambda: st.star_face(SKY, False)),
    ("hearts", "smiley heart", lambda: st.heart_face(PINK)),
    ("flowers", "sky blossom", lambda: st.flower(SKY, PINK)),
    ("butterflies", "mint butterfly", lambda: st.butterfly(MINT, SKY)),
    ("gems", "ruby heart", lambda: st.heart_gem(ROSE)),
    ("animals", "teddy bear", st.bear),
    ("fruit", "watermelon", st.watermelon),
    ("sweets", "lollipop", st.lollipop),
    ("bows", "sunny bow", lambda: st.bow(SUN)),
    ("shells", "spiral shell", st.conch),
    ("garden", "bee", st.bee),
    ("stars", "lilac star", lambda: st.star_face(LILAC)),
    ("hearts", "lilac heart", lambda: st.heart_plain(LILAC)),
    ("flowers", "red tulip", lambda: st.tulip(ROSE)),
    ("butterflies", "sky butterfly", lambda: st.butterfly(SKY, LILAC)),
    ("gems", "mint emerald", lambda: st.emerald(MINT)),
    ("animals", "panda", st.panda),
    ("fruit", "orange slice", st.orange_slice),
    ("sweets", "mint candy", lambda: st.candy(MINT)),
    ("bows", "mint polka bow", lambda: st.bow(MINT, True)),
    ("shells", "pearl shell", st.pearl_shell),
    ("garden", "clover", st.clover),
    ("hearts", "double hearts", st.double_hearts),
    ("flowers", "sunny tulip", lambda: st.tulip(SUN)),
    ("gems", "pink diamond", lambda: st.diamond(PINK)),
    ("animals", "puppy", st.puppy),
    ("fruit", "apple", st.apple),
    ("sweets", "donut", st.donut),
    ("bows", "lilac polka bow", lambda: st.bow(LILAC, True)),
    ("shells", "lilac scallop", lambda: st.scallop(LILAC)),
    ("garden", "mushroom", st.mushroom),
    ("moons and suns", "moon and stars", lambda: st.moon(LILAC, True)),
    ("music", "double note", lambda: st.double_note(ROSE)),
    ("hearts", "cherry heart", lambda: st.heart_face(st.BERRY)),
    ("flowers", "cherry blossom", st.sakura),
    ("gems", "lilac gem", lambda: st.round_gem(LILAC)),
    ("animals", "fox", st.fox),
    ("fruit", "lemon", st.lemon),
    ("sweets", "lilac macaron", lambda: st.macaron(LILAC)),
    ("garden", "snowflake", st.snowflake),
    ("music", "note heart", st.note_heart),
    ("animals", "piggy", st.piggy),
    ("fruit", "peach", st.peach),
    ("sweets", "single scoop", lambda: st.ice_cream((LILAC,))),
    ("gems", "gem ring", st.gem_ring),
    ("animals", "chick", st.chick),
    ("animals", "froggy", st.frog),
    ("animals", "mouse", st.mouse),
    ("animals", "koala", st.koala),
]

BIG_DESIGNS = [
    ("rainbows", "rainbow with clouds", lambda: st.rainbow(True)),
    ("butterflies", "big pink butterfly", lambda: st.butterfly(PINK, LILAC)),
    ("animals", "unicorn", st.unicorn),
    ("gems", "crown", st.crown),
    ("hearts", "winged heart", st.winged_heart),
    ("bows", "big polka bow", lambda: st.bow(ROSE, True, True)),
    ("rainbows", "rainbow and sun", lambda: st.rainbow(True, True)),
    ("butterflies", "big sky butterfly", lambda: st.butterfly(SKY, MINT)),
    ("gems", "tiara", st.tiara),
    ("flowers", "sunflower", st.sunflower),
    ("sweets", "cake slice", st.cake_slice),
    ("moons and suns", "smiling sun", st.sun_face),
    ("rainbows", "cloud", st.cloud_face),
    ("stars", "star trio", st.star_trio),
    ("stars", "star wand", st.shooting_star),
    ("butterflies", "big sunny butterfly", lambda: st.butterfly(SUN, st.CORAL)),
    ("flowers", "happy flower", lambda: st.flower(LILAC, SUN, 6, 17, 27, True)),
    ("stars", "sparkles", st.sparkle_burst),
    ("hearts", "heart balloon", st.heart_balloon),
    ("bows", "big lilac bow", lambda: st.bow(LILAC, False, True)),
    ("rainbows", "rainbow cloud", st.rainbow_heart),
]


def sticker_table():
    small, big = iter(SMALL_DESIGNS), iter(BIG_DESIGNS)
    rows = []
    for n in STICKER_IDS:
        fam, name, fn = next(big) if n in BIG_IDS else next(small)
        rows.append((n, fam, name, fn, BIG if n in BIG_IDS else SMALL))
    for rest in (small, big):
        left = list(rest)
        assert not left, "unused designs: %s" % [x[1] for x in left]
    return rows


def sticker_svg(fn, size):
    st.set_scale(size)
    return svg(size, size, [g(fn(), "scale(%s)" % f(size / 100.0))])


for _n, _fam, _name, _fn, _size in sticker_table():
    picture("stuff_%02d.svg" % _n, _size, _size, "Stuff%d, %s (%s): the sticker, frame 2 of the clip" % (_n, _name, _fam),
            reg=centre_reg(_size, _size) + " so the sticker's origin is its centre")(
        (lambda fn=_fn, s=_size: sticker_svg(fn, s)))


# ------------------------------------------------------------ item panel

# The board stands low enough on the screen that its tabs clear the root's home button above
# its right end, so the window is a little shorter than the board's first design.
PANEL_W, PANEL_H = 340, 634
WIN = (22, 100, 296, 444)  # the item panel's window inside the board
CELL = 110
TAB_W, TAB_H = 58, 78
TAB_COLOURS = [SUN, ROSE, MINT, SKY, LILAC]


def chevron(direction, s=1.0):
    d = {"up": "M-16 8L0 -8L16 8", "down": "M-16 -8L0 8L16 -8",
         "left": "M8 -16L-8 0L8 16", "right": "M-8 -16L8 0L-8 16"}[direction]
    return [("line", d)]


@picture("panel_board.svg", PANEL_W, PANEL_H,
         "main_panel's frame: lilac board with a cream window where the item panel scrolls; tabs s1-s5 sit along "
         "its top (x 22 + 60 i, y 22), next_bt at (92, 558) and prev_bt at (176, 558)",
         "none", "top-left; the window (22, 100, 296, 444) is the item panel's mask")
def panel_board():
    x, y, w, h = WIN
    return svg(PANEL_W, PANEL_H, [
        panel(4, 58, PANEL_W - 8, PANEL_H - 66, light(LILAC, 0.15), r=36),
        rect(x - 6, y - 6, w + 12, h + 12, 26, dark(LILAC, 0.05), opacity=0.35),
        rect(x, y, w, h, 22, CREAM, dark(CREAM, 0.25), OUTLINE),
        sparkle(30, PANEL_H - 40, 9, WHITE, 0.8), sparkle(310, 84, 7, WHITE, 0.8),
        heart(304, PANEL_H - 42, 9, light(LILAC, 0.55)),
    ])


@picture("panel_window_mask.svg", WIN[2], WIN[3], "mask of the item panel (Symbol1dd_499): the window's shape in white",
         reg="top-left; place at (22, 100) in main_panel")
def panel_window_mask():
    return svg(WIN[2], WIN[3], [rect(0, 0, WIN[2], WIN[3], 22, WHITE)])


TAB_ICONS = {
    1: lambda: st.star_shape(50, 54, 40, SUN),
    2: lambda: "".join([path(heart_d(50, 52, 38), PINK, dark(PINK), st.SW)]),
    3: lambda: "".join(st.flower(light(MINT, 0.2), SUN)),
    4: lambda: "".join(st.butterfly(SKY, LILAC)),
    5: lambda: "".join(palette_art()),
}


def palette_art():
    out = [st.shape("M50 10C76 10 94 28 92 50C90 64 78 64 70 62C60 60 56 70 60 78C64 88 56 92 48 92"
                    "C24 92 8 72 8 50C8 28 26 10 50 10Z", CREAM)]
    for (x, y), c in zip([(30, 36), (50, 26), (70, 34), (26, 58), (42, 74)], [ROSE, SUN, MINT, SKY, LILAC]):
        out.append(st.disc_(x, y, 8, c))
    return out


def tab(n, on):
    col = TAB_COLOURS[n - 1]
    c = col if on else mix(col, CREAM, 0.45)
    lift = 0 if on else 8
    st.set_scale(40)
    ic = TAB_ICONS[n]()
    body = [rect(2, 4 + lift + SHADOW_DY, TAB_W - 4, TAB_H - 4 - lift, 14, INK, opacity=SHADOW_OPACITY) if on else "",
            path("M2 %s Q2 %s 16 %s L%s %s Q%s %s %s %s L%s %sL2 %sZ" % (
                f(TAB_H), f(4 + lift), f(4 + lift), f(TAB_W - 16), f(4 + lift), f(TAB_W - 2), f(4 + lift),
                f(TAB_W - 2), f(18 + lift), f(TAB_W - 2), f(TAB_H), f(TAB_H)), c, dark(col), OUTLINE),
            rect(10, 9 + lift, TAB_W - 20, 7, 3.5, WHITE, opacity=0.4),
            g([ic], "translate(%s %s) scale(0.4)" % (f(TAB_W / 2 - 20), f(20 + lift + (TAB_H - 20 - lift) / 2 - 24)),
              opacity=None if on else 0.75)]
    return svg(TAB_W, TAB_H, body)


PAGE_NAMES = {1: "sticker page 1 (star)", 2: "sticker page 2 (heart)", 3: "sticker page 3 (flower)",
              4: "sticker page 4 (butterfly)", 5: "custom-colour page 5 (palette)"}
for _n in range(1, 6):
    picture("tab_%d.svg" % _n, TAB_W, TAB_H, "tab s%d of main_panel, %s: resting look, lowered" % (_n, PAGE_NAMES[_n]),
            reg="top-left; at (22 + 60 (n - 1), 22) in main_panel, its bottom edge on the window's top rim")((lambda n=_n: tab(n, False)))
    picture("tab_%d_on.svg" % _n, TAB_W, TAB_H, "tab s%d, %s: the look of the page shown, raised" % (_n, PAGE_NAMES[_n]),
            reg="top-left; same place as tab_%d" % _n)((lambda n=_n: tab(n, True)))


def arrow_button(w, h, colour, direction, alpha_note=""):
    return svg(w, h, [pill(3, 3, w - 6, h - 10, colour),
                      g([glyph(chevron(direction), 9, INK, WHITE, 4)], "translate(%s %s)" % (f(w / 2), f((h - 10) / 2 + 3)))])


@picture("arrow_up.svg", 72, 62, "next_bt: scroll arrow pointing up (the panel glides back towards its first row); "
         "at a bound the code fades it to alpha 0.2")
def arrow_up():
    return arrow_button(72, 62, SKY, "up")


@picture("arrow_down.svg", 72, 62, "prev_bt: scroll arrow pointing down (the panel glides on towards its last row); "
         "at a bound the code fades it to alpha 0.2")
def arrow_down():
    return arrow_button(72, 62, SKY, "down")


def drawer_handle(direction):
    w, h = 58, 116
    return svg(w, h, [rect(4, 4 + SHADOW_DY, w - 8, h - 12, 22, INK, opacity=SHADOW_OPACITY),
                      rect(4, 4, w - 8, h - 12, 22, ROSE, dark(ROSE), OUTLINE),
                      rect(12, 10, w - 24, 16, 8, WHITE, opacity=0.35),
                      g([glyph(chevron(direction), 8, INK, WHITE, 4)], "translate(%s %s)" % (f(w / 2), f((h - 8) / 2)))])


@picture("drawer_arrow_open.svg", 58, 116, "arr_bt: the drawer's handle, arrow pointing left (pull the drawer out; "
         "shown at start)")
def drawer_open():
    return drawer_handle("left")


@picture("drawer_arrow_close.svg", 58, 116, "arr_bt1: the drawer's handle, arrow pointing right (push the drawer back; "
         "hidden at start)")
def drawer_close():
    return drawer_handle("right")


@picture("btn_next_page.svg", 96, 96, "leftBt: steps the item panel to its next page: sunshine disc with two cards "
         "and a turning arrow")
def btn_next_page():
    return svg(96, 96, [
        disc(48, 45, 42, SUN),
        g([rect(-22, -20, 30, 38, 6, WHITE, INK, 3.5, extra=' transform="rotate(-10)"'),
           rect(-8, -22, 30, 38, 6, light(PINK, 0.3), INK, 3.5, extra=' transform="rotate(8)"')],
          "translate(44 44)"),
        g([glyph([("line", "M-14 -2Q0 -12 14 -2"), ("shape", "M10 -12L22 0L6 4Z")], 6, INK, WHITE, 3.5)],
          "translate(50 66)"),
    ])


# ------------------------------------------------------------ item frames and locks

def padlock(cx, cy, s=1.0):
    body = SUN
    return g([path("M-11 -2L-11 -12A11 11 0 0 1 11 -12L11 -2", "none", dark(GREY_, 0.35), 12),
              path("M-11 -2L-11 -12A11 11 0 0 1 11 -12L11 -2", "none", GREY_, 6),
              rect(-17, -4, 34, 28, 7, body, dark(body), 3.5),
              rect(-12, 0, 24, 6, 3, WHITE, opacity=0.45),
              circle(0, 9, 4, dark(body, 0.45)), rect(-1.8, 9, 3.6, 8, 1.8, dark(body, 0.45))],
             "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s)))


GREY_ = "#C9C2CC"


def watch_badge(cx, cy, s=1.0):
    """A little video screen with a play triangle: 'watch to unlock'."""
    return g([rect(-22, -16 + SHADOW_DY, 44, 32, 10, INK, opacity=SHADOW_OPACITY),
              rect(-22, -16, 44, 32, 10, ROSE, dark(ROSE), 3.5),
              rect(-15, -11, 30, 6, 3, WHITE, opacity=0.35),
              path("M-6 -8L10 0L-6 8Z", WHITE, INK, 3)],
             "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s)))


@picture("item_cell.svg", CELL, CELL, "open look of an item's place: soft frame drawn in the page art behind each "
         "sticker item (and behind each custom-colour slot)", reg=centre_reg(CELL, CELL) + " on the item's origin")
def item_cell():
    return svg(CELL, CELL, [rect(5, 5, CELL - 10, CELL - 10, 22, WHITE, light(PINK, 0.1), 3),
                            rect(16, 11, CELL - 32, 12, 6, light(PINK, 0.55), opacity=0.6)])


@picture("item_locked.svg", CELL, CELL, "locked look: frame 1 of a Stuff clip draws this over its sticker: the cell "
         "dimmed, a padlock and the watch-to-unlock badge", reg=centre_reg(CELL, CELL) + " over the sticker")
def item_locked():
    return svg(CELL, CELL, [rect(5, 5, CELL - 10, CELL - 10, 22, mix(LILAC, GREY_, 0.5), dark(LILAC, 0.1), 3,
                                 opacity=0.62),
                            padlock(CELL - 30, CELL - 34, 0.9),
                            watch_badge(30, 24, 0.72)])


@picture("badge_watch.svg", 64, 52, "the watch-to-unlock badge alone (a play screen), for a page header or a "
         "locked tab", reg=centre_reg(64, 52))
def badge_watch():
    return svg(64, 52, [watch_badge(32, 24, 1.2)])


@picture("padlock.svg", 48, 52, "the padlock alone", reg=centre_reg(48, 52))
def padlock_only():
    return svg(48, 52, [padlock(24, 26, 1.0)])


# ------------------------------------------------------------ custom-colour chips and slots

# Chip colours 1..28: family 1 the bright candies (chips 1-14), family 2 the
# soft pastels and metals (chips 15-28); the nails' custom-colour layer tints
# its white mask with the same values.
CHIP_COLOURS = [
    ("Rose", "#E75A9A"), ("Bubblegum", "#F7A8C4"), ("Cherry", "#F0506E"), ("Coral", "#FF8A6B"),
    ("Tangerine", "#FFAA5C"), ("Sunshine", "#FFD166"), ("Lime", "#B8E06A"), ("Mint", "#9BE3C8"),
    ("Lagoon", "#3CC4B4"), ("Sky", "#8FD3F4"), ("Ocean", "#4E9BEA"), ("Lilac", "#B9A3E3"),
    ("Grape", "#8E5CD9"), ("Fuchsia", "#D64FC9"),
    ("Blush", "#FCD3E1"), ("Peach", "#FFD3B8"), ("Butter", "#FFEFA8"), ("Pistachio", "#D6F2B8"),
    ("Seafoam", "#C6F1E2"), ("Baby blue", "#CDEBFB"), ("Periwinkle", "#C9CCF5"), ("Lavender", "#E1D6F7"),
    ("Vanilla", "#FFF4E6"), ("Pearl", "#FFFFFF"), ("Silver", "#C9C2CC"), ("Gold", "#E8B84A"),
    ("Cocoa", "#9A6440"), ("Plum", "#5B3A55"),
]
PATTERNS = ["dots", "stripes", "hearts", "stars", "zigzag", "checks", "glitter", "flowers", "waves", "french tip"]
CHIP = 84
CHIP_R = 36


def chip_rim(colour):
    """The chip's outline. The palest chips (cream, pearl, baby blue) get a deep rim of their
    own hue, so a filled slot never reads as an empty one on the cream panel."""
    h, l, s = colorsys.rgb_to_hls(*(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5)))
    return (dark(colour, 0.6), OUTLINE + 1) if l >= 0.88 else (dark(colour, 0.3), OUTLINE)


def chip(colour):
    c = CHIP / 2
    rim, width = chip_rim(colour)
    return svg(CHIP, CHIP, [circle(c, c + 3, CHIP_R, INK, opacity=0.22),
                            circle(c, c, CHIP_R, colour, rim, width),
                            ellipse(c - 10, c - 18, 14, 7, WHITE, opacity=0.5,
                                    transform="rotate(-25 %s %s)" % (f(c - 10), f(c - 18)))])


def motif(kind, w, h, seed=7):
    """One pattern in white with a thin ink rim, filling a w x h box.

    The rim (ink at low opacity) lets the same pattern read on the pale chips
    as well as on the strong ones, since the pattern frame is chosen apart
    from the colour.
    """
    rnd = random.Random(seed)
    shapes, lines = [], []  # filled path data; (path data, width) of stroked lines
    def dot(x, y, r):
        shapes.append("M%s %sa%s %s 0 1 0 0.01 0Z" % (f(x - r), f(y), f(r), f(r)))
    if kind == "dots":
        for j, y in enumerate(range(6, h + 12, 16)):
            for x in range(6 + (j % 2) * 8, w + 12, 16):
                dot(x, y, 3.6)
    elif kind == "stripes":
        for x in range(-h, w + h, 16):
            lines.append(("M%d %dL%d %d" % (x, h + 4, x + h + 8, -4), 5))
    elif kind == "hearts":
        for j, y in enumerate(range(8, h + 14, 20)):
            for x in range(8 + (j % 2) * 10, w + 14, 20):
                shapes.append(heart_d(x, y, 5.5))
    elif kind == "stars":
        for j, y in enumerate(range(9, h + 14, 20)):
            for x in range(9 + (j % 2) * 10, w + 14, 20):
                shapes.append(st.poly(st.star_points(x, y, 6.5, 2.8)))
    elif kind == "zigzag":
        for y in range(8, h + 14, 16):
            lines.append(("M-4 %d" % y + "".join("L%d %d" % (x, y + (-5 if (x // 8) % 2 else 5))
                                                 for x in range(4, w + 12, 8)), 3.6))
    elif kind == "checks":
        for j, y in enumerate(range(0, h, 12)):
            for x in range((j % 2) * 12, w, 24):
                shapes.append("M%d %dh12v12h-12Z" % (x, y))
    elif kind == "glitter":
        for _ in range(int(w * h / 60)):
            dot(rnd.uniform(0, w), rnd.uniform(0, h), rnd.choice([1.2, 1.6, 2.2]))
        for _ in range(int(w * h / 900) + 1):
            cx, cy, r = rnd.uniform(6, w - 6), rnd.uniform(6, h - 6), rnd.choice([5, 6.5])
            k = r * 0.22
            shapes.append("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy), f(cx + k), f(cy + k), f(cx), f(cy + r),
                f(cx - k), f(cy + k), f(cx - r), f(cy), f(cx - k), f(cy - k), f(cx), f(cy - r)))
    elif kind == "flowers":
        for j, y in enumerate(range(10, h + 14, 22)):
            for x in range(10 + (j % 2) * 11, w + 14, 22):
                for a in range(5):
                    r = math.radians(a * 72 - 90)
                    dot(x + 3.6 * math.cos(r), y + 3.6 * math.sin(r), 2.8)
    elif kind == "waves":
        for y in range(6, h + 14, 14):
            lines.append(("M-8 %d" % y + "".join("Q%d %d %d %dQ%d %d %d %d" % (x + 5, y - 6, x + 10, y, x + 15, y + 6,
                                                                            x + 20, y)
                                                 for x in range(-8, w + 8, 20)), 3.4))
    elif kind == "french tip":
        tip = max(12, h * 0.3)
        shapes.append("M-4 -4L%s -4L%s %sQ%s %s -4 %sZ" % (f(w + 4), f(w + 4), f(tip), f(w / 2), f(tip * 0.55), f(tip)))
    d = "".join(shapes)
    rim = []
    if d:
        rim.append(path(d, INK, INK, 2.4))
    rim += [line_path(ld, INK, lw + 2.4) for ld, lw in lines]
    top = ([path(d, WHITE)] if d else []) + [line_path(ld, WHITE, lw) for ld, lw in lines]
    return g(rim, opacity=0.3) + g(top, opacity=0.88)


def chip_pattern(k):
    c = CHIP / 2
    clip = '<clipPath id="c"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (f(c), f(c), f(CHIP_R - OUTLINE / 2))
    return svg(CHIP, CHIP, [g([motif(PATTERNS[k - 1], CHIP, CHIP)], extra=' clip-path="url(#c)"')], clip)


def pattern_tile(k):
    # The chip's motif, same size and seed, without the chip's round clip: the nail shows
    # exactly the picture the chip shows, and its own mask gives the outline.
    return svg(CHIP, CHIP, [motif(PATTERNS[k - 1], CHIP, CHIP)])


for _k, (_name, _hex) in enumerate(CHIP_COLOURS, 1):
    _fam = 1 if _k <= 14 else 2
    picture("chip_%02d.svg" % _k, CHIP, CHIP, "frame %d of the colour chip cc (元件57copy_438): %s %s, family %d colour %d"
            % (_k, _name, _hex, _fam, _k if _fam == 1 else _k - 14), reg=centre_reg(CHIP, CHIP))(
        (lambda c=_hex: chip(c)))

for _k, _name in enumerate(PATTERNS, 1):
    picture("pattern_%02d.svg" % _k, CHIP, CHIP, "frame %d of the chip's pattern child: %s, clipped to the chip; "
            "takes no presses" % (_k, _name), reg=centre_reg(CHIP, CHIP) + ", over the chip")((lambda k=_k: chip_pattern(k)))

picture("pattern_none.svg", CHIP, CHIP, "frame 20 (last) of the chip's pattern child: no pattern (empty)",
        reg=centre_reg(CHIP, CHIP))(lambda: svg(CHIP, CHIP, []))

for _k, _name in enumerate(PATTERNS, 1):
    picture("pattern_tile_%02d.svg" % _k, CHIP, CHIP, "frame %d of a nail's parttern (inside machine_color): %s, the "
            "chip's pattern picture without its round clip, masked by the nail" % (_k, _name),
            reg=centre_reg(CHIP, CHIP) + ", on the nail's origin")((lambda k=_k: pattern_tile(k)))


def slot(kind):
    s = CELL
    c = s / 2
    if kind == "add":
        return svg(s, s, [circle(c, c + SHADOW_DY, 40, INK, opacity=SHADOW_OPACITY),
                          circle(c, c, 40, MINT, dark(MINT), OUTLINE),
                          ellipse(c - 12, c - 22, 16, 7, WHITE, opacity=0.4, transform="rotate(-20 %s %s)" % (c - 12, c - 22)),
                          g([glyph(ICON_PLUS, 10, INK, WHITE, 4)], "translate(%s %s)" % (c, c)),
                          sparkle(c + 34, c - 32, 9, SUN)])
    if kind == "empty":
        return svg(s, s, [circle(c, c, 38, light(LILAC, 0.75), light(LILAC, 0.1), 3,),
                          circle(c, c, 38, "none", light(LILAC, 0.0), 3).replace("/>", ' stroke-dasharray="9 7"/>')])
    return svg(s, s, [circle(c, c + 3, 44, INK, opacity=0.18), circle(c, c, 44, WHITE, light(LILAC, 0.05), 3)])


ICON_PLUS = [("line", "M0 -16L0 16"), ("line", "M-16 0L16 0")]

picture("slot_add.svg", CELL, CELL, "frame 1 of a custom-colour slot ma1-ma10: the add slot (make a new colour): mint "
        "disc with a plus", reg=centre_reg(CELL, CELL))(lambda: slot("add"))
picture("slot_empty.svg", CELL, CELL, "frame 2 of a slot: empty, a pale dashed ring", reg=centre_reg(CELL, CELL))(
    lambda: slot("empty"))
picture("slot_filled.svg", CELL, CELL, "frame 3 of a slot: white ring behind the chip cc (chip centred on the slot)",
        reg=centre_reg(CELL, CELL))(lambda: slot("filled"))


@picture("colour_cursor.svg", 80, 80, "obj, the custom-colour cursor: a white drop with a rainbow swirl; its hit "
         "child is a 24 x 24 box centred on the drop's tip at (40, 62)", reg=centre_reg(80, 80))
def colour_cursor():
    st.set_scale(100)
    d = "M40 8C40 8 16 36 16 52C16 66 27 74 40 74C53 74 64 66 64 52C64 36 40 8 40 8Z"
    out = [path(d, WHITE, dark(LILAC, 0.2), OUTLINE)]
    for i, c in enumerate([ROSE, SUN, MINT, SKY]):
        out.append(line_path("M%d 58Q40 %d %d 58" % (26 + i * 3, 38 + i * 5, 54 - i * 3), c, 3.2))
    out += [ellipse(30, 40, 4, 8, WHITE, opacity=0.9, transform="rotate(20 30 40)"), sparkle(64, 18, 8, SUN)]
    return svg(80, 80, out)


# ------------------------------------------------------------ adjust bar

BAR_W, BAR_H = 700, 92
BTN = 64
BAR_BUTTONS = {
    "bt1": ("bigger (scale + 0.1 while held)", SKY, [("line", "M-6 -6m-12 0a12 12 0 1 0 24 0a12 12 0 1 0 -24 0"),
                                                    ("line", "M3 3L16 16"), ("line", "M-12 -6L0 -6"), ("line", "M-6 -12L-6 0")]),
    "bt2": ("smaller (scale - 0.1 while held)", SKY, [("line", "M-6 -6m-12 0a12 12 0 1 0 24 0a12 12 0 1 0 -24 0"),
                                                     ("line", "M3 3L16 16"), ("line", "M-12 -6L0 -6")]),
    "bt3": ("turn left (rotation - 5 while held)", LILAC, [("line", "M14 8A15 15 0 1 0 -2 14"),
                                                         ("shape", "M-16 2L2 8L-10 22Z")]),
    "bt4": ("turn right (rotation + 5 while held)", LILAC, [("line", "M-14 8A15 15 0 1 1 2 14"),
                                                          ("shape", "M16 2L-2 8L10 22Z")]),
    "bt5": ("delete: a bin", ROSE, [("shape", "M-12 -8L12 -8L9 18L-9 18Z"), ("line", "M-16 -12L16 -12"),
                                    ("line", "M-5 -17L5 -17")]),
    "bt6": ("move right (x + 2)", MINT, [("line", "M-14 0L12 0"), ("line", "M2 -11L14 0L2 11")]),
    "bt7": ("move left (x - 2)", MINT, [("line", "M14 0L-12 0"), ("line", "M-2 -11L-14 0L-2 11")]),
    "bt8": ("move up (y - 2)", MINT, [("line", "M0 14L0 -12"), ("line", "M-11 -2L0 -14L11 -2")]),
    "bt9": ("move down (y + 2)", MINT, [("line", "M0 -14L0 12"), ("line", "M-11 2L0 14L11 2")]),
}


def bar_slot_x(name):
    """Buttons in four groups (size, turn, move, delete): 6 px apart inside a group, 20 between groups."""
    x = 17
    groups = [["bt1", "bt2"], ["bt3", "bt4"], ["bt7", "bt8", "bt9", "bt6"], ["bt5"]]
    for grp in groups:
        for b in grp:
            if b == name:
                return x
            x += BTN + 6
        x += 14
    raise KeyError(name)


def bar_button(name):
    _, colour, parts = BAR_BUTTONS[name]
    c = BTN / 2
    return svg(BTN, BTN, [disc(c, c - 2, 28, colour), g([glyph(parts, 6, INK, WHITE, 3.5)], "translate(%s %s)"
                                                          % (f(c), f(c - 1)))])


@picture("bar_bg.svg", BAR_W, BAR_H, "toolBar's background: cream pill holding the nine buttons in four groups "
         "(size, turn, move, delete at the right end)", reg=centre_reg(BAR_W, BAR_H)
         + " so the bar centres on the pointer's x")
def bar_bg():
    body = [pill(4, 4, BAR_W - 8, BAR_H - 14, CREAM, dark(LILAC, 0.15))]
    for a, b in [("bt2", "bt3"), ("bt4", "bt7"), ("bt6", "bt5")]:
        x = (bar_slot_x(a) + BTN + bar_slot_x(b)) / 2
        body.append(rect(x - 2, 24, 4, 36, 2, light(LILAC, 0.2)))
    return svg(BAR_W, BAR_H, body)


for _name in ["bt%d" % i for i in range(1, 10)]:
    picture("bar_%s.svg" % _name, BTN, BTN, "toolBar's %s: %s" % (_name, BAR_BUTTONS[_name][0]),
            reg="top-left; place at (%d, 10) in the bar's picture, i.e. (%d, -36) from the bar's centre"
            % (bar_slot_x(_name), bar_slot_x(_name) - BAR_W // 2))((lambda n=_name: bar_button(n)))


# ------------------------------------------------------------ result screen

@picture("result_backdrop.svg", W, H, "the result screen's backdrop inside con (drawn first, under handBox): a cream "
         "picture with a scalloped pink frame, so the saved JPEG and the print come out framed; the centre "
         "(170, 90, 940, 590) is kept calm for the feet")
def result_backdrop():
    rnd = random.Random(3)
    body = [rect(0, 0, W, H, 0, light(PINK, 0.6))]
    # Scallops around the edge, then the cream picture inside them.
    for x in range(0, W + 40, 64):
        body.append(circle(x, 22, 30, light(ROSE, 0.35)))
        body.append(circle(x, H - 22, 30, light(ROSE, 0.35)))
    for y in range(0, H + 40, 64):
        body.append(circle(22, y, 30, light(ROSE, 0.35)))
        body.append(circle(W - 22, y, 30, light(ROSE, 0.35)))
    body.append(rect(44, 44, W - 88, H - 88, 60, CREAM, dark(PINK, 0.15), 5))
    body.append(rect(66, 66, W - 132, H - 132, 44, "none", light(PINK, 0.2), 3).replace("/>", ' stroke-dasharray="2 10"/>'))
    for _ in range(26):
        x, y = rnd.uniform(90, W - 90), rnd.uniform(90, H - 90)
        if 200 < x < 1080 and 120 < y < 650:
            continue
        body.append(circle(x, y, rnd.uniform(4, 9), rnd.choice([PINK, LILAC, SKY, MINT, SUN]), opacity=0.45))
    for cx, cy, fn in [(96, 96, "heart"), (W - 96, 96, "star"), (96, H - 96, "star"), (W - 96, H - 96, "heart")]:
        if fn == "heart":
            body.append(heart(cx, cy, 26, ROSE, dark(ROSE), OUTLINE))
            body.append(ellipse(cx - 10, cy - 12, 6, 3.5, WHITE, opacity=0.55))
        else:
            body.append(star(cx, cy + 2, 30, SUN, dark(SUN), OUTLINE, 0.5))
    for cx, cy, r in [(240, 64, 10), (W - 240, 64, 10), (240, H - 64, 10), (W - 240, H - 64, 10)]:
        body.append(sparkle(cx, cy, r, WHITE))
    return svg(W, H, body)


def picture_icon():
    """A little framed picture (sky, hill, sun) with a save arrow dropping into its corner."""
    return "".join([
        rect(-25, -20, 50, 40, 8, WHITE, INK, 4),
        rect(-19, -14, 38, 28, 4, light(SKY, 0.3)),
        path("M-19 10L-8 -2L0 5L8 -4L19 8L19 14L-19 14Z", MINT),
        circle(-10, -7, 4.5, SUN),
        circle(20, 17, 12, SUN, INK, 3.5),
        line_path("M20 10L20 23M14.5 18L20 23.5L25.5 18", INK, 3.6),
    ])


def printer_icon():
    return "".join([
        rect(-14, -25, 28, 20, 4, WHITE, INK, 4),
        rect(-25, -10, 50, 24, 7, WHITE, INK, 4),
        circle(16, -2, 3, ROSE),
        rect(-15, 4, 30, 22, 3, WHITE, INK, 4),
        line_path("M-8 12L8 12M-8 19L4 19", INK, 3),
    ])


def slots_icon():
    out = []
    for x, y in [(-12.5, -12.5), (12.5, -12.5), (-12.5, 12.5), (12.5, 12.5)]:
        out.append(rect(x - 10, y - 10, 20, 20, 5, WHITE, INK, 4))
        out.append(path(heart_d(x, y, 5.5), ROSE))
    return "".join(out)


RESULT_ICONS = {"picture": picture_icon, "print": printer_icon, "slots": slots_icon}


def result_glyph(kind, cx, cy, s):
    if kind not in RESULT_ICONS:
        return icon(kind, cx, cy, s)
    return g([RESULT_ICONS[kind]()], "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s)))


RESULT_BUTTONS = [
    ("save", "saveBt", "save the picture (JPEG through the file-save dialog)", SKY, "picture"),
    ("print", "printBt", "print the picture", LILAC, "print"),
    ("slots", "saveBtn", "open the design slots in save mode", MINT, "slots"),
    ("replay", "replayBt", "replay: clear the design and go to the start screen", SUN, "replay"),
    ("back", "btBack", "back to the decoration screen", PINK, "back"),
    ("home", "home", "home (spare: the screen hides the root's home button)", SKY, "home"),
]
RESULT_PILL_CAPTION = "txt (96, 14, 168, 72)"

for _key, _inst, _what, _col, _ic in RESULT_BUTTONS:
    picture("result_btn_%s.svg" % _key, 280, 104, "%s: %s; pill with an icon badge on the left" % (_inst, _what),
            RESULT_PILL_CAPTION)(
        (lambda c=_col, ic=_ic: svg(280, 104, [pill(2, 2, 276, 96, c),
                                               disc(50, 50, 34, dark(c, 0.12), shadow=False, highlight=False),
                                               result_glyph(ic, 50, 50, 0.78)])))
    picture("result_icon_%s.svg" % _key, 120, 120, "%s, round icon-only look: %s; a caption, if any, goes below the "
            "button, outside the picture" % (_inst, _what))(
        (lambda c=_col, ic=_ic: svg(120, 120, [disc(60, 56, 52, c), result_glyph(ic, 60, 58, 1.2)])))


# ------------------------------------------------------------ output

def render_all():
    return {name: fn() for name, _, _, _, _, _, fn in PICTURES}


def stickers_json():
    rows = [{"id": n, "clip": "Stuff%d" % n, "file": "stuff_%02d.svg" % n, "size": size, "family": fam, "name": name,
             "big": n in BIG_IDS, "lockable": n % 3 == 2}
            for n, fam, name, _fn, size in sticker_table()]
    return json.dumps(rows, ensure_ascii=False, indent=1) + "\n"


def chips_json():
    return json.dumps({
        "chips": [{"frame": k, "name": n, "colour": h, "family": 1 if k <= 14 else 2, "family_colour": (k - 1) % 14 + 1}
                  for k, (n, h) in enumerate(CHIP_COLOURS, 1)],
        "patterns": [{"frame": k, "name": n, "chip_file": "pattern_%02d.svg" % k, "nail_file": "pattern_tile_%02d.svg" % k}
                     for k, n in enumerate(PATTERNS, 1)] + [{"frame": 20, "name": "none", "chip_file": "pattern_none.svg"}],
    }, ensure_ascii=False, indent=1) + "\n"


def readme():
    lines = [
        "# Decoration and result screen pictures",
        "",
        "Generated by `python3 tools/art/decor/make_decor.py` (do not edit by hand); look at them all with",
        "`python3 tools/art/decor/contact_sheet.py` (see its header). Sizes are in px; the viewBox equals the",
        "size. Caption areas are (x, y, w, h) in the picture's own pixels and are left free of drawing.",
        "\"place at (x, y)\" is the picture's offset inside its clip, so that the clip's origin falls on the",
        "registration point. `stickers.json` and `chips.json` hold the tables below in machine form.",
        "",
        "Clip notes:",
        "",
        "- `Stuff<n>` (n = item id): frame 1 (locked look) = stuff_<nn>.svg with item_locked.svg over it, both",
        "  centred on the origin; frame 2 (open look, also the sticker on the feet) = stuff_<nn>.svg alone.",
        "  The open look's frame, item_cell.svg, belongs to the page art behind each item, so a sticker",
        "  carries no frame onto the feet. Stickers are 72 px; the ids whose tap shows the whole feet",
        "  (27-32, 84-98) are the big 90 px ones.",
        "- Item panel pages: a 2-column grid in the 296 px window suits the 110 px cells (item origins at",
        "  x 84 and 212 of the window, rows 124 px apart). Page themes follow the tab icons (star, heart,",
        "  flower, butterfly; palette for the custom-colour page), but any order of ids works.",
        "- `元件57copy_438` (chip `cc`): frames 1-28 = chip_01..chip_28; child `pattern` frames 1-10 =",
        "  pattern_01..pattern_10, frames 11-20 = pattern_none (20 is the stored 'none'). The nails'",
        "  `machine_color` tints the white nail mask with the chip colour (chips.json) and its `parttern`",
        "  child shows pattern_tile_<kk>.svg, the chip's picture unclipped (none at frame 20).",
        "- Slot `ma1`-`ma10`: frames 1-3 = slot_add, slot_empty, slot_filled (+ chip `cc` centred).",
        "- toolBar: bar_bg centred on the origin, buttons bt1-bt9 placed as listed; the look of a held",
        "  button is left to a colour transform.",
        "",
        "| file | size | what | caption area | registration |",
        "|---|---|---|---|---|",
    ]
    for name, w, h, what, cap, reg, _ in PICTURES:
        lines.append("| %s | %d × %d | %s | %s | %s |" % (name, w, h, what, cap, reg))
    lines += ["", "## Sticker ids", "",
              "93 stickers: ids 1-98 without 3, 5, 81, 82, 83. Lockable (id mod 3 = 2) ids show the locked look",
              "on unpaid pages.", "",
              "| id | clip | file | size | family | sticker | lockable |", "|---|---|---|---|---|---|---|"]
    for n, fam, name, _fn, size in sticker_table():
        lines.append("| %d | Stuff%d | stuff_%02d.svg | %d | %s | %s | %s |" % (n, n, n, size, fam, name,
                                                                              "yes" if n % 3 == 2 else ""))
    lines += ["", "## Chip colours", "", "| chip frame | family, colour | name | colour |", "|---|---|---|---|"]
    for k, (n, h) in enumerate(CHIP_COLOURS, 1):
        lines.append("| %d | %d, %d | %s | %s |" % (k, 1 if k <= 14 else 2, (k - 1) % 14 + 1, n, h))
    lines += ["", "## Patterns", "", "| pattern frame | pattern |", "|---|---|"]
    lines += ["| %d | %s |" % (k, n) for k, n in enumerate(PATTERNS, 1)] + ["| 20 | none |"]
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    files = render_all()
    files["README.md"] = readme()
    files["stickers.json"] = stickers_json()
    files["chips.json"] = chips_json()
    stale = []
    if not check:
        os.makedirs(OUT_DIR, exist_ok=True)
    for name, text in files.items():
        p = os.path.join(OUT_DIR, name)
        if check:
            try:
                with open(p, encoding="utf-8") as fh:
                    if fh.read() != text:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(p, "w", encoding="utf-8", newline="\n") as fh:
                fh.write(text)
    if check and stale:
        print("stale: " + ", ".join(stale))
        return 1
    print("%s %d pictures in %s" % ("checked" if check else "wrote", len(PICTURES), OUT_DIR))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
