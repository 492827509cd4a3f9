#!/usr/bin/env python3
"""Writes the app shell's pictures into assets/pictures/shell/.

Every picture is a function below that returns its SVG; PICTURES lists them
with their size, what they are, the area left free for a localized caption
and the registration point. The same list writes the folder's README.md, so
the notes never drift from the art.

Usage:
    python3 tools/art/make_shell.py           write all pictures and README.md
    python3 tools/art/make_shell.py --check   only check the files are current
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import (  # noqa: E402
    CREAM, INK, LILAC, MINT, PINK, ROSE, SKIN, SKY, SUN, WHITE, OUTLINE,
    bottle, circle, dark, disc, ellipse, f, foam, foot, g, glyph, heart, icon,
    light, lettering, line_path, muted, panel, path, pill, plant, rect, sparkle,
    star, svg, title_width, towel_roll, tub,
)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "pictures", "shell")

W, H = 1280, 768
NAILS = [ROSE, LILAC, SKY, MINT, SUN]

PICTURES = []  # (file, w, h, what, caption, registration, builder)


def picture(file, w, h, what, caption="none", reg="top-left"):
    def wrap(fn):
        PICTURES.append((file, w, h, what, caption, reg, fn))
        return fn
    return wrap


# ------------------------------------------------------------ scene pieces

def scatter(seed, n, box, fn):
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    return "".join(fn(rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd) for _ in range(n))


def stripes(y0, y1, base, stripe, width=48, step=96):
    out = [rect(0, y0, W, y1 - y0, 0, base)]
    for x in range(24, W, step):
        out.append(rect(x, y0, width, y1 - y0, 0, stripe))
    return "".join(out)


def rail(y, colour, h=22):
    return (rect(-10, y, W + 20, h, h / 2, colour, dark(colour))
            + rect(10, y + 4, W - 20, h * 0.25, h * 0.12, WHITE, opacity=0.4))


def cloud(cx, cy, w, h, fill=CREAM, stroke=None):
    """Scalloped cloud: all outlines first, then all fills, so it reads as one shape."""
    stroke = stroke or dark(fill, 0.2)
    circles = []
    n = max(3, int(w / (h * 0.55)))
    for i in range(n):
        t = i / (n - 1)
        x = cx - w / 2 + h * 0.45 + t * (w - h * 0.9)
        r = h * (0.42 + 0.12 * math.sin(t * math.pi * 2.3 + 1))
        circles.append((x, cy - h * 0.08 + (0.1 * h if i % 2 else 0), r))
    base = (cx - w / 2 + h * 0.2, cy - h * 0.05, w - h * 0.4, h * 0.5)
    out = [rect(base[0], base[1] + 5, base[2], base[3], base[3] / 2, INK, opacity=0.18)]
    for x, y, r in circles:
        out.append(circle(x, y, r, stroke, stroke, OUTLINE * 2))
    out.append(rect(*base, base[3] / 2, stroke, stroke, OUTLINE * 2))
    for x, y, r in circles:
        out.append(circle(x, y, r, fill))
    out.append(rect(*base, base[3] / 2, fill))
    return "".join(out)


def title(cx, baseline, scale):
    w = title_width("Vayrelle", scale)
    art, _ = lettering("Vayrelle", cx - w / 2, baseline, scale)
    return art


def shelf(x, y, w, bottles, s=0.8):
    out = []
    step = w / (len(bottles) + 1)
    for i, c in enumerate(bottles):
        bx = x + step * (i + 1) - 30 * s
        out.append(bottle(bx, y - 110 * s - 2, s, c, INK if i % 2 == 0 else light(c, 0.1)))
    out.append(rect(x, y, w, 20, 8, SUN, dark(SUN)))
    out.append(rect(x + 10, y + 4, w - 20, 5, 2.5, WHITE, opacity=0.45))
    return "".join(out)


def mirror(x, y, w, h):
    return (rect(x, y + 4, w, h, w / 2, INK, opacity=0.3)
            + rect(x, y, w, h, w / 2, SUN, dark(SUN))
            + rect(x + 16, y + 16, w - 32, h - 32, (w - 32) / 2, light(SKY, 0.4), dark(SKY))
            + path("M%s %sL%s %sL%s %sL%s %sZ" % (f(x + 40), f(y + h * 0.45), f(x + w * 0.62), f(y + 40),
                                                   f(x + w * 0.75), f(y + 60), f(x + 50), f(y + h * 0.62)),
                   WHITE, opacity=0.5))


def twinkles(seed, n, box, colour=WHITE, rmin=6, rmax=16, opacity=0.8):
    return scatter(seed, n, box, lambda x, y, r: sparkle(x, y, r.uniform(rmin, rmax), colour, opacity))


def dots(seed, n, box, colour, rmin=10, rmax=26, opacity=0.5):
    return scatter(seed, n, box, lambda x, y, r: circle(x, y, r.uniform(rmin, rmax), colour, opacity=opacity))


def nail_scene(cx, cy, s):
    """A foot with painted toenails, a polish bottle beside it."""
    return (ellipse(cx, cy + 100 * s, 120 * s, 22 * s, INK, opacity=0.15)
            + foot(cx - 70 * s, cy - 100 * s, s, SKIN[0], NAILS)
            + bottle(cx + 38 * s, cy - 12 * s, s * 0.95, ROSE, INK)
            + sparkle(cx + 92 * s, cy - 64 * s, 20 * s, SUN)
            + sparkle(cx - 98 * s, cy - 20 * s, 14 * s, WHITE))


def spa_scene(cx, cy, s, skin=SKIN[0]):
    """A foot in a tub, rising out of a heap of bubbles (the spa's client has the lightest tone)."""
    tx, ty = cx - 120 * s, cy - 20 * s
    heap = [(-80, 28, 26), (-48, 14, 30), (-10, 22, 32), (30, 8, 30), (66, 20, 28), (96, 32, 20),
            (-100, 40, 18), (8, -6, 22), (-30, -2, 18), (50, -8, 18)]
    heap = [(cx + px * s, ty + py * s + 10 * s, r * s) for px, py, r in heap]
    floaters = [(cx - 120 * s, cy - 120 * s, 16 * s), (cx + 110 * s, cy - 150 * s, 22 * s),
                (cx + 140 * s, cy - 90 * s, 12 * s), (cx - 90 * s, cy - 170 * s, 11 * s)]
    return (ellipse(cx, ty + 152 * s, 130 * s, 16 * s, INK, opacity=0.15)
            + tub(tx, ty, s, MINT, SKY, "back")
            + foot(cx - 46 * s, cy - 200 * s, s * 0.9, skin, None, rotate=14)
            + tub(tx, ty, s, MINT, SKY, "front")
            + foam(heap)
            + foam(floaters))


def digit_badge(cx, cy, r, digit, colour=SUN):
    art, w = lettering(digit, 0, 0, 1, 24, [WHITE], 7, False)
    s = r * 1.1 / 112
    body = disc(cx, cy, r, colour)
    return body + g([art], "translate(%s %s) scale(%s)" % (f(cx - (w / 2) * s), f(cy + 56 * s), f(s)))


def spinner(cx, cy, r, dot):
    cols = [ROSE, PINK, LILAC, SKY, MINT, SUN, ROSE, PINK]
    out = []
    for i, c in enumerate(cols):
        a = math.radians(-90 + i * 45)
        rr = dot * (0.55 + 0.45 * (i + 1) / len(cols))
        out.append(circle(cx + r * math.cos(a), cy + r * math.sin(a), rr, c, dark(c)))
    return "".join(out)


# ------------------------------------------------------------ backgrounds

@picture("bg_preloader.svg", W, H, "preloader screen: soft pink sky with bubbles and the Vayrelle title; "
         "bar_content goes in the free band below the title (suggested at 290, 440)",
         "none (free band 250, 420, 780, 300 for bar_content)")
def bg_preloader():
    return svg(W, H, [
        rect(0, 0, W, H, 0, light(PINK, 0.55)),
        circle(160, 120, 220, light(PINK, 0.35)),
        circle(1150, 660, 260, light(LILAC, 0.45)),
        circle(1180, 90, 120, light(SKY, 0.5)),
        circle(80, 700, 150, light(MINT, 0.45)),
        dots(11, 18, (0, 0, W, H), WHITE, 8, 22, 0.55),
        twinkles(12, 16, (40, 40, W - 40, H - 40), WHITE),
        cloud(640, 250, 760, 190),
        title(640, 300, 1.1),
        foam([(210, 560, 30), (250, 600, 18), (1070, 230, 26), (1030, 190, 14)], SKY),
    ])


@picture("bg_start.svg", W, H, "start screen: a cheerful nail salon with the Vayrelle title; Play centred "
         "below the feet (suggested 440, 520), rate-us bottom right (1120, 620), toggles top left",
         "none (keep 0, 0, 160, 90 for the toggles and 430, 500, 420, 170 for Play)")
def bg_start():
    return svg(W, H, [
        stripes(0, 560, light(PINK, 0.45), light(PINK, 0.62)),
        twinkles(21, 10, (200, 40, 1100, 330), WHITE, 6, 13),
        rail(548, ROSE),
        wood_floor(570, light(LILAC, 0.45)),
        ellipse(640, 680, 420, 60, light(PINK, 0.2), dark(PINK)),
        ellipse(640, 672, 380, 40, light(PINK, 0.45)),
        shelf(30, 310, 240, [ROSE, SKY, SUN, LILAC]),
        shelf(50, 460, 220, [MINT, PINK, ROSE]),
        mirror(980, 120, 220, 320),
        plant(1150, 560, 0.9),
        cloud(640, 156, 740, 190),
        title(640, 206, 1.15),
        ellipse(640, 486, 170, 26, light(MINT, 0.2), dark(MINT)),
        foot(512, 282, 1.0, SKIN[0], NAILS, mirror=True),
        foot(668, 282, 1.0, SKIN[0], list(reversed(NAILS))),
        heart(470, 300, 18, ROSE, dark(ROSE)),
        heart(812, 360, 14, LILAC, dark(LILAC)),
        sparkle(820, 280, 18, SUN), sparkle(450, 400, 14, WHITE),
    ])


@picture("bg_mode_choice.svg", W, H, "mode choice: lilac room with polka dots and a small title; game1_mc left "
         "(90, 190), game2_mc right (710, 190), toggles top right",
         "none (keep 1050, 0, 230, 90 for the toggles)")
def bg_mode_choice():
    return svg(W, H, [
        rect(0, 0, W, H, 0, light(LILAC, 0.55)),
        dots(31, 40, (0, 0, W, 640), light(LILAC, 0.2), 10, 18, 0.7),
        twinkles(32, 12, (20, 160, W - 20, 620), WHITE, 7, 15),
        rail(640, LILAC),
        wood_floor(662, light(PINK, 0.5)),
        cloud(640, 88, 420, 120),
        title(640, 122, 0.6),
        heart(80, 110, 22, ROSE, dark(ROSE)), heart(1200, 700, 20, SKY, dark(SKY)),
    ])


@picture("bg_level_select.svg", W, H, "level screen: tiled spa room with towels and a plant; play1 left "
         "(150, 200), play2 right (710, 200), toggles top left",
         "none (keep 0, 0, 160, 90 for the toggles)")
def bg_level_select():
    return svg(W, H, [
        spa_wall(0, 600),
        rail(590, SKY),
        wood_floor(612, light(SUN, 0.45)),
        cloud(640, 88, 420, 120, WHITE),
        title(640, 122, 0.6),
        plant(1150, 610, 0.95),
        towel_roll(30, 540, 110, 44, PINK),
        towel_roll(44, 500, 96, 40, MINT),
        foam([(1180, 220, 24), (1220, 170, 14), (70, 300, 18), (100, 260, 10)]),
    ])


def spa_wall(y0, y1, base=None):
    base = base or light(SKY, 0.5)
    out = [rect(0, y0, W, y1 - y0, 0, base)]
    for x in range(0, W + 1, 80):
        out.append(rect(x - 2, y0, 4, y1 - y0, 0, WHITE, opacity=0.7))
    for y in range(y0, y1, 80):
        out.append(rect(0, y - 2, W, 4, 0, WHITE, opacity=0.7))
    return "".join(out)


def wood_floor(y, colour):
    out = [rect(0, y, W, H - y, 0, colour)]
    for i, yy in enumerate(range(y + 40, H, 42)):
        out.append(rect(0, yy, W, 3, 0, dark(colour, 0.15), opacity=0.35))
        for x in range(120 + (i % 2) * 170, W, 340):
            out.append(rect(x, yy - 42, 3, 42, 0, dark(colour, 0.15), opacity=0.35))
    return "".join(out)


def toenail_room(right_shelf):
    return svg(W, H, [
        # The wall runs on under the counter, so no gap shows by its rounded corners and the
        # backdrop stays wholly opaque.
        stripes(0, 490, light(PINK, 0.5), light(PINK, 0.66)),
        shelf(60, 200, 260, [ROSE, LILAC, SKY]),
        shelf(960, 200, 260, [SUN, MINT, PINK]) if right_shelf else "",
        rect(-10, 460, W + 20, 330, 40, CREAM, dark(CREAM, 0.2)),
        rect(20, 470, W - 40, 10, 5, WHITE, opacity=0.6),
        panel(340, 500, 600, 250, light(MINT, 0.25), shadow=False),
        rect(344, 600, 592, 18, 0, light(MINT, 0.5), opacity=0.7),
        heart(640, 680, 22, light(MINT, 0.55)),
        plant(1120, 470, 0.75) if right_shelf else "",
    ])


@picture("bg_toenail_studio.svg", W, H, "toenail-studio backdrop behind the nail-care and polish "
         "screens: striped salon wall, cream table with a mint towel; the centre is kept calm for the feet")
def bg_toenail_studio():
    return toenail_room(True)


@picture("bg_toenail_decoration.svg", W, H, "the toenail-studio backdrop for the decoration screen: the same room "
         "without the right-hand shelf, whose bottles would peek between the item panel's tabs")
def bg_toenail_decoration():
    return toenail_room(False)


@picture("bg_foot_spa.svg", W, H, "foot-spa backdrop (cleanbg): tiled bathroom, wooden floor, towels, "
         "candles and a plant; the centre is kept free for the tub and the tools")
def bg_foot_spa():
    candles = ""
    for i, (cx, h) in enumerate([(1030, 70), (1070, 50), (1106, 60)]):
        c = [PINK, CREAM, LILAC][i]
        candles += (rect(cx - 16, 560 - h, 32, h, 8, c, dark(c, 0.25))
                    + ellipse(cx, 540 - h, 7, 13, SUN, dark(SUN))
                    + ellipse(cx, 536 - h, 3, 6, WHITE, opacity=0.8))
    return svg(W, H, [
        spa_wall(0, 520, light(SKY, 0.55)),
        rail(510, MINT),
        wood_floor(532, light(SUN, 0.45)),
        rect(30, 470, 200, 24, 10, SUN, dark(SUN)),
        towel_roll(40, 420, 170, 50, PINK),
        towel_roll(54, 370, 150, 48, MINT),
        towel_roll(70, 324, 130, 44, LILAC),
        rect(990, 560, 160, 20, 8, light(LILAC, 0.2), dark(LILAC)),
        candles,
        plant(1160, 540, 0.9),
        foam([(300, 120, 22), (340, 80, 12), (980, 160, 26), (1030, 110, 14), (640, 60, 10)]),
    ])


# ------------------------------------------------------------ preloader

@picture("loadbar_plate.svg", 700, 220, "bar_content's plate, both frames (suggested at 290, 440 on the stage)",
         "loading (40, 16, 620, 60); wait (40, 150, 620, 54); frame 1 only: track at (90, 88), "
         "Loader_txt centred on the track (90, 88, 520, 52)")
def loadbar_plate():
    return svg(700, 220, [panel(2, 2, 696, 212, CREAM, INK, 4)])


@picture("loadbar_track.svg", 520, 52, "the preloader bar's track (frame 1 of bar_content, at 90, 88 in the plate)",
         "Loader_txt may sit over it (0, 0, 520, 52)")
def loadbar_track():
    return svg(520, 52, [
        rect(2, 2, 516, 48, 24, light(PINK, 0.55), dark(PINK)),
        rect(8, 8, 504, 8, 4, INK, opacity=0.1),
    ])


@picture("loadbar_fill.svg", 504, 36, "loadbar.bar, the fill: drawn from x = 0 so a horizontal scale 0..1 grows "
         "it from its left edge; place at (8, 8) in the track", reg="top-left (left edge = scaling edge)")
def loadbar_fill():
    return svg(504, 36, [
        rect(1.5, 1.5, 501, 33, 16.5, ROSE, dark(ROSE), 3),
        rect(12, 6, 480, 8, 4, WHITE, opacity=0.45),
    ])


@picture("loadbar_icon.svg", 96, 140, "decorative polish bottle with a heart for the preloader plate "
         "(suggested at -30, 40 in the plate, poking out of its left edge)")
def loadbar_icon():
    return svg(96, 140, [
        ellipse(44, 132, 36, 6, INK, opacity=0.2),
        bottle(12, 10, 1.1, ROSE, INK),
        heart(44, 96, 12, WHITE, dark(ROSE), 2.5),
        sparkle(82, 30, 12, SUN),
    ])


@picture("loading_cover.svg", W, H, "loadingMc, the loading cover: lilac veil with a ring of coloured dots "
         "and sparkles in the centre")
def loading_cover():
    return svg(W, H, [
        rect(0, 0, W, H, 0, light(LILAC, 0.3)),
        dots(41, 24, (0, 0, W, H), light(PINK, 0.3), 14, 40, 0.35),
        twinkles(42, 18, (40, 40, W - 40, H - 40), WHITE, 8, 18),
        disc(640, 384, 130, CREAM, INK, 4),
        spinner(640, 384, 78, 20),
        sparkle(640, 384, 30, SUN),
    ])


@picture("loading_spinner.svg", 200, 200, "the cover's dot ring alone, for a clip that turns it",
         reg="centre: place at (-100, -100) so the clip turns about the ring's centre")
def loading_spinner():
    return svg(200, 200, [spinner(100, 100, 76, 20)])


# ------------------------------------------------------------ buttons

@picture("btn_play.svg", 400, 150, "Play (play_btn with base_background_button_807): big pink pill with a "
         "sunshine play badge", "txt (140, 24, 236, 96)")
def btn_play():
    return svg(400, 150, [
        pill(3, 3, 394, 140, ROSE, sw=4),
        disc(74, 73, 52, SUN, shadow=False),
        icon("play", 78, 73, 1.25),
    ])


@picture("btn_rateus.svg", 124, 124, "rate-us (rateus_btn): pink disc with a sunshine star")
def btn_rateus():
    return svg(124, 124, [
        disc(62, 60, 56, ROSE),
        star(62, 64, 38, SUN, dark(SUN), 4, 0.48),
        ellipse(52, 50, 8, 5, WHITE, opacity=0.6),
        sparkle(98, 26, 10, WHITE),
    ])


@picture("btn_home.svg", 100, 100, "home button (bt_mc): sky disc with a house")
def btn_home():
    return svg(100, 100, [disc(50, 47, 44, SKY), icon("home", 50, 49, 1.0)])


@picture("btn_close.svg", 80, 80, "close button (closeBtn of the no-network dialog): pink disc with a cross")
def btn_close():
    return svg(80, 80, [disc(40, 37, 34, ROSE), icon("cross", 40, 37, 0.9)])


def toggle(name, colour, glyph_name, on):
    c = colour if on else muted(colour)
    body = [disc(44, 38, 30, c)]
    body.append(icon(glyph_name, 44, 40, 0.62, ow=3.5, fill=WHITE if on else light(c, 0.6)))
    if not on:
        slash = "M24 18L64 58"
        body.append(line_path(slash, dark(ROSE, 0.2), 13))
        body.append(line_path(slash, ROSE, 6.5))
    return svg(80, 80, body)


TOGGLE_REG = "top-left; the disc is drawn at (14..74, 8..68) so the screens' toggle positions keep it on stage"

for _name, _col, _glyph, _on, _what in [
        ("toggle_music_on.svg", LILAC, "note", True, "music toggle musicBt (元件6_55), frame 1: on"),
        ("toggle_music_off.svg", LILAC, "note", False, "music toggle musicBt, frame 2: off (muted and crossed)"),
        ("toggle_sfx_on.svg", SKY, "speaker", True, "effects toggle sfxbtn (元件6copy_56), frame 1: on"),
        ("toggle_sfx_off.svg", SKY, "speaker", False, "effects toggle sfxbtn, frame 2: off (muted and crossed)")]:
    picture(_name, 80, 80, _what, reg=TOGGLE_REG)(
        (lambda c=_col, gl=_glyph, on=_on: toggle(None, c, gl, on)))


CAPTION_PILL = "txt (96, 14, 168, 72)"


def caption_button(colour, glyph_name):
    return svg(280, 104, [
        pill(2, 2, 276, 96, colour),
        disc(50, 50, 34, dark(colour, 0.12), shadow=False, highlight=False),
        icon(glyph_name, 50, 50, 0.78),
    ])


for _name, _col, _glyph, _what in [
        ("btn_next.svg", MINT, "next", "next (copieround_base_background_button2_686)"),
        ("btn_back.svg", SKY, "back", "back (copiebase_background_button222_502)"),
        ("btn_done.svg", MINT, "check", "done (元件260copy6_738)"),
        ("btn_save.svg", LILAC, "save", "save (copiebase_background_button223copy_697)"),
        ("btn_load.svg", SKY, "load", "load (元件259copy3_684)"),
        ("btn_replay.svg", SUN, "replay", "replay (copiebase_background_button223_694)"),
        ("btn_yes.svg", MINT, "check", "yes (元件260copy2_742, 元件371_31, exit panel's leaveui_yes)"),
        ("btn_no.svg", ROSE, "cross", "no (元件260copy3_743, 元件372_33, exit panel's leaveui_no)"),
        ("btn_ok.svg", MINT, "check", "ok (resume panel's leaveui_yes, okBtn of the no-network dialog)"),
        ("btn_more_games.svg", SKY, "grid", "more games (copiebase_background_button22_504)")]:
    picture(_name, 280, 104, _what + ": pill with an icon badge on the left", CAPTION_PILL)(
        (lambda c=_col, gl=_glyph: caption_button(c, gl)))


for _name, _col in [("pill_pink.svg", ROSE), ("pill_mint.svg", MINT), ("pill_sky.svg", SKY)]:
    picture(_name, 280, 104, "generic caption pill without icon (show, try again, great job, overwrite, "
            "restore, continue, ...)", "txt (30, 14, 220, 72)")(
        (lambda c=_col: svg(280, 104, [pill(2, 2, 276, 96, c)])))


def coin(cx, cy, r):
    return (circle(cx, cy, r, SUN, dark(SUN), OUTLINE)
            + circle(cx, cy, r * 0.7, light(SUN, 0.25), dark(SUN, 0.2), 2.5)
            + star(cx, cy + 1, r * 0.42, dark(SUN, 0.1), None, 0, 0.5)
            + ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.3, r * 0.15, WHITE, opacity=0.6))


@picture("score_plate.svg", 240, 80, "totscoremc: cream pill with a coin (hidden on the start and mode screens)",
         "number (80, 12, 146, 52)")
def score_plate():
    return svg(240, 80, [pill(2, 2, 236, 72, CREAM, dark(SUN, 0.2)), coin(40, 38, 26)])


@picture("btn_buy_coins.svg", 280, 104, "buyCoinBtn (Symbol510copy_60): mint pill with a coin and a plus",
         "totscore (104, 14, 160, 72)")
def btn_buy_coins():
    return svg(280, 104, [
        pill(2, 2, 276, 96, MINT),
        coin(52, 48, 34),
        disc(78, 74, 16, ROSE, shadow=False, highlight=False),
        icon("coin_plus", 78, 74, 0.5, ow=3),
    ])


# ------------------------------------------------------------ choice cards

@picture("btn_mode_nail.svg", 480, 440, "game1_mc, mode choice card of the toenail studio: a foot with "
         "painted toenails and a polish bottle on pink")
def btn_mode_nail():
    return svg(480, 440, [
        panel(4, 4, 472, 428, PINK, sw=4),
        circle(240, 224, 170, light(PINK, 0.45)),
        nail_scene(230, 230, 1.45),
        heart(60, 64, 18, ROSE, dark(ROSE)),
        sparkle(420, 380, 16, WHITE),
    ])


@picture("btn_mode_spa.svg", 480, 440, "game2_mc, mode choice card of the foot spa: a foot in a tub "
         "with bubbles on sky")
def btn_mode_spa():
    return svg(480, 440, [
        panel(4, 4, 472, 428, SKY, sw=4),
        circle(240, 224, 170, light(SKY, 0.45)),
        spa_scene(240, 262, 1.25),
        sparkle(60, 70, 16, WHITE), sparkle(420, 384, 14, WHITE),
    ])


@picture("btn_level1.svg", 420, 420, "play1, foot-spa level 1: the soak, tub with bubbles, badge 1 and one star")
def btn_level1():
    return svg(420, 420, [
        panel(4, 4, 412, 404, MINT, sw=4),
        circle(214, 226, 150, light(MINT, 0.45)),
        spa_scene(224, 262, 1.05),
        digit_badge(66, 66, 44, "1"),
        star(352, 62, 30, SUN, dark(SUN), 3.5),
    ])


@picture("btn_level2.svg", 420, 420, "play2, foot-spa level 2: the pampering, foot with lotion and towel, "
         "badge 2 and two stars")
def btn_level2():
    s = 1.05
    return svg(420, 420, [
        panel(4, 4, 412, 404, LILAC, sw=4),
        circle(214, 226, 150, light(LILAC, 0.45)),
        towel_roll(90, 320, 240, 50, PINK),
        foot(150, 100, s, SKIN[0], None, rotate=-8),  # the tone the spa's client has at both levels
        bottle(270, 216, 0.95, MINT, LILAC),
        foam([(120, 150, 16), (300, 130, 20), (330, 180, 10)], SKY),
        sparkle(110, 260, 14, WHITE),
        digit_badge(66, 66, 44, "2"),
        star(316, 62, 28, SUN, dark(SUN), 3.5),
        star(370, 62, 28, SUN, dark(SUN), 3.5),
    ])


# ------------------------------------------------------------ game chooser

# The panel rests with its board's centre at stage (640, 386); the picture starts LIFT px above
# the board so that the backdrop's title (cloud at 640, 88, lettering on 122) can be drawn over
# the header at the same stage spot: at rest it hides the backdrop's title exactly, rather than
# the header cutting through it.
CHOOSER_LIFT = 100


@picture("chooser_panel.svg", 1000, 600 + CHOOSER_LIFT, "transMc's panel (UITransitionPage, both frames): cream "
         "board with a pink header under the mode choice's title, and two rings where ba1 and ba2 sit, at "
         "(-250, 20) and (250, 20) from the board's centre", "none",
         "place at (-500, -400) so y 386 centres the board on the stage")
def chooser_panel():
    board = [
        panel(6, 30, 988, 560, CREAM, INK, 4),
        rect(250, 6, 500, 80, 40, ROSE, dark(ROSE)),
        rect(290, 14, 420, 18, 9, WHITE, opacity=0.35),
        sparkle(272, 46, 10, SUN), sparkle(728, 46, 10, SUN),
        circle(250, 320, 200, light(PINK, 0.5), light(PINK, 0.1), 4),
        circle(750, 320, 200, light(SKY, 0.5), light(SKY, 0.1), 4),
        twinkles(51, 10, (40, 120, 960, 560), SUN, 6, 12, 0.9),
    ]
    # The board's top-left stands at stage (140, 86); the title's stage spot in picture pixels.
    dx, dy = -140, CHOOSER_LIFT - 86
    return svg(1000, 600 + CHOOSER_LIFT, [
        g(board, "translate(0 %d)" % CHOOSER_LIFT),
        cloud(640 + dx, 88 + dy, 420, 120),
        title(640 + dx, 122 + dy, 0.6),
    ])


@picture("chooser_btn_nail.svg", 340, 340, "ba1, the chooser's toenail-studio button: pink disc with a foot "
         "with painted toenails", "none", "centre: place at (-170, -170) so the button grows from its centre")
def chooser_btn_nail():
    return svg(340, 340, [disc(170, 166, 160, PINK, sw=4), nail_scene(164, 170, 1.05)])


@picture("chooser_btn_spa.svg", 340, 340, "ba2, the chooser's foot-spa button: sky disc with a foot in a tub "
         "of bubbles", "none", "centre: place at (-170, -170) so the button grows from its centre")
def chooser_btn_spa():
    return svg(340, 340, [disc(170, 166, 160, SKY, sw=4), spa_scene(170, 196, 0.95)])


@picture("chooser_sparkles.svg", 400, 400, "mov, the burst a chooser button plays at the end of its intro",
         "none", "centre: place at (-200, -200)")
def chooser_sparkles():
    out = []
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c = [SUN, WHITE, PINK, SKY][i % 4]
        out.append(sparkle(200 + 176 * math.cos(a), 200 + 176 * math.sin(a), 18 if i % 2 else 24, c))
        b = math.radians(i * 45)
        out.append(circle(200 + 160 * math.cos(b), 200 + 160 * math.sin(b), 7, [ROSE, LILAC, MINT, SUN][i % 4]))
    return svg(400, 400, out)


# ------------------------------------------------------------ dialogs

@picture("dim_overlay.svg", W, H, "dimming veil under dialogs: ink at 55 %")
def dim_overlay():
    return svg(W, H, [rect(0, 0, W, H, 0, INK, opacity=0.55)])


@picture("dialog_panel.svg", 800, 480, "generic dialog panel: cream with an ink outline",
         "message (60, 50, 680, 240); buttons below (y 320..424)")
def dialog_panel():
    return svg(800, 480, [panel(4, 4, 792, 468, CREAM, INK, 4),
                          sparkle(46, 440, 12, SUN), sparkle(754, 440, 12, SUN)])


@picture("dialog_panel_pause.svg", 800, 480, "panel of the pause overlay (resume_ui and leave_ui, scaled by "
         "LeaveUi to the stage): cream with a soft well where the cross-promotion banner goes (206, 300, 386, 148)",
         "resume / exit (60, 48, 680, 110); resume: OK at (260, 178); exit: Yes at (110, 178), No at (410, 178)")
def dialog_panel_pause():
    return svg(800, 480, [
        panel(4, 4, 792, 468, CREAM, INK, 4),
        rect(200, 294, 398, 160, 20, light(PINK, 0.6), light(PINK, 0.2), 3),
        heart(42, 42, 14, PINK, dark(PINK), 3), heart(758, 42, 14, LILAC, dark(LILAC), 3),
    ])


@picture("nonet_panel.svg", 640, 440, "NNetworkDialogMc's panel: cream with an ink outline and the "
         "no-network icon drawn in at (240, 24)",
         "text_label (50, 190, 540, 110); okBtn at (180, 316); closeBtn at (574, -14)")
def nonet_panel():
    return svg(640, 440, [panel(4, 4, 632, 428, CREAM, INK, 4), no_network_art(320, 104, 1.0)])


def no_network_art(cx, cy, s):
    arcs = [("line", "M-52 -10A74 74 0 0 1 52 -10"), ("line", "M-32 12A46 46 0 0 1 32 12"),
            ("shape", "M0 30m-9 0a9 9 0 1 0 18 0a9 9 0 1 0 -18 0")]
    return g([disc(0, 0, 76, SKY),
              g([glyph(arcs, 12, INK, WHITE, 4)], "translate(0 -8)"),
              disc(46, 46, 26, ROSE, shadow=False),
              icon("cross", 46, 46, 0.62, ow=3.5)],
             "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s)))


@picture("icon_no_network.svg", 170, 170, "no-network icon: sky disc with Wi-Fi arcs and a pink cross badge")
def icon_no_network():
    return svg(170, 170, [no_network_art(82, 80, 1.0)])


# ------------------------------------------------------------ output

def render_all():
    return {name: fn() for name, _, _, _, _, _, fn in PICTURES}


def readme():
    lines = [
        "# Shell pictures",
        "",
        "Generated by `python3 tools/art/make_shell.py` (do not edit by hand); look at them all with",
        "`python3 tools/art/contact_sheet.py` (see its header). Sizes are in px; the viewBox equals the size.",
        "Caption areas are (x, y, w, h) in the picture's own pixels and are left free of drawing: the",
        "localized text field goes there (white Noto Sans bold with an ink outline on coloured buttons,",
        "ink on light grounds). Registration is the picture's top-left unless said otherwise.",
        "",
        "| file | size | what | caption area | registration |",
        "|---|---|---|---|---|",
    ]
    for name, w, h, what, cap, reg, _ in PICTURES:
        lines.append("| %s | %d × %d | %s | %s | %s |" % (name, w, h, what, cap, reg))
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    files = render_all()
    files["README.md"] = readme()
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
