"""Sticker families of the decoration screen, drawn in a 100 x 100 design box.

Every design is a function returning SVG elements in that box, centred on
(50, 50). The maker scales the box to the sticker's size and sets the outline
width through `set_scale`, so every sticker ends up with the same 3.5 px rim
whatever its size. Colours stay in the game's palette plus a few fruit and
leaf tones mixed from it.
"""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from svgkit import (  # noqa: E402
    CREAM, INK, LILAC, MINT, PINK, ROSE, SKY, SUN, WHITE, OUTLINE,
    circle, dark, ellipse, f, g, heart_d, light, line_path, mix, path, rect, star_points,
)

# Tones the palette has no name for; each is mixed towards the palette so the
# family still reads as one game.
BERRY = "#F0506E"
CORAL = "#FF8A6B"
ORANGE = "#FFAA5C"
LEAF = "#7CD39B"
LIME = "#B8E06A"
CARAMEL = "#D9A066"
BROWN = "#9A6440"
GREY = "#C9C2CC"
SNOW = "#FDFBFF"
GOLD = "#F5C04A"

SW = OUTLINE  # outline width in design units; set per sticker by set_scale


def set_scale(size):
    global SW
    SW = OUTLINE * 100.0 / size


# ------------------------------------------------------------ primitives

def shape(d, fill, stroke=None):
    return path(d, fill, stroke or dark(fill), SW)


def disc_(cx, cy, r, fill, stroke=None):
    return circle(cx, cy, r, fill, stroke or dark(fill), SW)


def oval(cx, cy, rx, ry, fill, rot=0, stroke=None):
    t = "rotate(%s %s %s)" % (f(rot), f(cx), f(cy)) if rot else None
    return ellipse(cx, cy, rx, ry, fill, stroke or dark(fill), SW, transform=t)


def shine(cx, cy, rx, ry, rot=-25, opacity=0.55):
    return ellipse(cx, cy, rx, ry, WHITE, opacity=opacity,
                   transform="rotate(%s %s %s)" % (f(rot), f(cx), f(cy)))


def stroke(d, colour, width):
    return line_path(d, colour, width)


def rimmed_line(d, colour, width):
    """A thick line with the same darker rim as a shape."""
    return stroke(d, dark(colour), width + 2 * SW) + stroke(d, colour, width)


def poly(pts):
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + "Z"


def eyes(cx, cy, dx, r=4.2):
    out = []
    for x in (cx - dx, cx + dx):
        out.append(circle(x, cy, r, INK))
        out.append(circle(x + r * 0.35, cy - r * 0.35, r * 0.38, WHITE))
    return "".join(out)


def sleepy_eyes(cx, cy, dx, w=5):
    return "".join(stroke("M%s %sQ%s %s %s %s" % (f(x - w), f(cy), f(x), f(cy + w * 0.8), f(x + w), f(cy)),
                          INK, SW * 0.8) for x in (cx - dx, cx + dx))


def smile(cx, cy, w=6):
    return stroke("M%s %sQ%s %s %s %s" % (f(cx - w), f(cy), f(cx), f(cy + w * 0.9), f(cx + w), f(cy)), INK, SW * 0.8)


def cheeks(cx, cy, dx, r=4.5, colour=ROSE):
    return "".join(ellipse(x, cy, r, r * 0.62, colour, opacity=0.45) for x in (cx - dx, cx + dx))


def face(cx, cy, s=1.0, sleepy=False):
    e = sleepy_eyes(cx, cy, 9 * s, 4.5 * s) if sleepy else eyes(cx, cy, 9 * s, 4 * s)
    return e + cheeks(cx, cy + 7 * s, 15 * s, 4.2 * s) + smile(cx, cy + 6 * s, 5 * s)


# ------------------------------------------------------------ stars

def star_shape(cx, cy, r, fill, inner=0.52, rot=-90):
    pts = star_points(cx, cy, r, r * inner, 5, rot)
    return shape(poly(pts), fill)


def star_face(fill, face_on=True):
    out = [star_shape(50, 54, 46, fill), shine(36, 34, 8, 4.5, -35)]
    if face_on:
        out.append(face(50, 56, 1.0))
    return out


def shooting_star():
    out = []
    # Three trail bands, one per colour, fanning out behind the star.
    for i, c in enumerate([ROSE, SUN, SKY]):
        off = (i - 1) * 10
        out.append(rimmed_line("M%s %sL%s %s" % (f(10 + off), f(78 - off), f(50 + off * 0.3), f(50 - off * 0.3)), c, 7))
    out.append(star_shape(62, 40, 32, SUN, 0.52, -80))
    out.append(shine(54, 28, 5, 3, -35))
    out.append(face(62, 42, 0.7))
    return out


def star_trio():
    return [star_shape(33, 62, 28, PINK, rot=-100), star_shape(66, 34, 26, SUN, rot=-80),
            star_shape(72, 76, 18, SKY), shine(26, 50, 5, 3), shine(60, 24, 5, 3)]


def sparkle_burst():
    out = []
    for cx, cy, r, c in [(42, 50, 38, SUN), (78, 24, 16, PINK), (76, 78, 13, SKY)]:
        k = r * 0.24
        d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            f(cx), f(cy - r), f(cx + k), f(cy - k), f(cx + r), f(cy),
            f(cx + k), f(cy + k), f(cx), f(cy + r), f(cx - k), f(cy + k), f(cx - r), f(cy),
            f(cx - k), f(cy - k), f(cx), f(cy - r))
        out.append(shape(d, c))
    out.append(shine(36, 36, 3, 6, 0))
    return out


# ------------------------------------------------------------ hearts

def heart_plain(fill, dotted=False):
    out = [shape(heart_d(50, 52, 44), fill)]
    if dotted:
        for x, y in [(32, 42), (55, 36), (68, 52), (46, 60), (58, 74), (30, 62), (77, 34)]:
            out.append(circle(x, y, 4.2, WHITE, opacity=0.85))
    out.append(shine(31, 30, 9, 5, -30))
    return out


def heart_face(fill):
    return [shape(heart_d(50, 52, 44), fill), shine(30, 30, 9, 5, -30), face(50, 50, 1.0)]


def double_hearts():
    return [g([shape(heart_d(38, 48, 30), PINK), shine(24, 32, 6, 3.5, -30)], "rotate(-14 38 48)"),
            g([shape(heart_d(64, 58, 30), ROSE), shine(50, 42, 6, 3.5, -30)], "rotate(12 64 58)")]


def winged_heart():
    wing = "M0 0C-14 -20 -40 -22 -46 -10C-38 -8 -36 -2 -42 4C-32 8 -30 12 -34 18C-18 20 -6 12 0 0Z"
    out = [g([shape(wing, SNOW, dark(SKY, 0.25))], "translate(34 46)"),
           g([shape(wing, SNOW, dark(SKY, 0.25))], "translate(66 46) scale(-1 1)"),
           shape(heart_d(50, 50, 26), ROSE), shine(39, 38, 5.5, 3.2, -30)]
    return out


def heart_balloon():
    return [stroke("M50 78Q40 86 50 92Q58 96 52 99", INK, SW * 0.8),
            shape(heart_d(50, 42, 38), BERRY), shape("M45 80L55 80L50 72Z", BERRY),
            shine(34, 24, 8, 4.5, -30)]


# ------------------------------------------------------------ flowers

def flower(petal, centre=SUN, n=5, r=20, d=25, face_on=False):
    out = []
    for i in range(n):
        a = math.radians(-90 + i * 360.0 / n)
        out.append(disc_(50 + d * math.cos(a), 50 + d * math.sin(a), r, petal))
    out.append(disc_(50, 50, 17 if not face_on else 21, centre))
    out.append(shine(43, 42, 5, 3))
    if face_on:
        out.append(face(50, 49, 0.72))
    return out


def daisy():
    out = []
    for i in range(10):
        a = i * 36
        out.append(g([oval(50, 25, 8.5, 19, SNOW, 0, dark(GREY, 0.15))], "rotate(%d 50 50)" % a))
    out += [disc_(50, 50, 15, SUN), shine(45, 44, 4.5, 2.5)]
    return out


def sunflower():
    out = []
    for i in range(12):
        out.append(g([oval(50, 22, 8, 17, SUN)], "rotate(%d 50 50)" % (i * 30)))
    out += [disc_(50, 50, 19, BROWN)]
    for x, y in [(44, 44), (54, 42), (58, 52), (48, 56), (42, 52), (51, 49)]:
        out.append(circle(x, y, 2.2, dark(BROWN, 0.3)))
    out.append(shine(42, 40, 5, 3))
    return out


def tulip(fill):
    return [rimmed_line("M50 60L50 94", LEAF, 5),
            shape("M50 90C36 86 26 74 28 62C40 66 48 76 50 90Z", LEAF),
            shape("M50 90C64 86 74 74 72 62C60 66 52 76 50 90Z", LEAF),
            shape("M24 22L36 32L50 14L64 32L76 22L74 48C72 62 62 68 50 68C38 68 28 62 26 48Z", fill),
            shine(36, 42, 4, 8, 10)]


def sakura():
    petal = "M50 50C40 40 38 24 44 14L50 20L56 14C62 24 60 40 50 50Z"
    out = [g([shape(petal, PINK)], "rotate(%d 50 50)" % (i * 72)) for i in range(5)]
    out += [disc_(50, 50, 9, light(ROSE, 0.3)), shine(44, 22, 3, 5, -10)]
    return out


# ------------------------------------------------------------ gems

def diamond(fill):
    out = [shape("M26 22L74 22L92 42L50 92L8 42Z", fill)]
    facet = dark(fill, 0.18)
    out.append(stroke("M8 42L92 42M36 22L28 42L50 92L72 42L64 22M28 42L50 22L72 42", facet, SW * 0.55))
    out.append(path("M30 26L46 26L36 38L16 38Z", WHITE, opacity=0.55))
    return out


def round_gem(fill):
    pts = [(50 + 40 * math.cos(math.radians(22.5 + i * 45)), 50 + 40 * math.sin(math.radians(22.5 + i * 45)))
           for i in range(8)]
    inner = [(50 + 22 * math.cos(math.radians(22.5 + i * 45)), 50 + 22 * math.sin(math.radians(22.5 + i * 45)))
             for i in range(8)]
    out = [disc_(50, 50, 42, fill), path(poly(inner), light(fill, 0.35))]
    spokes = "".join("M%s %sL%s %s" % (f(a[0]), f(a[1]), f(b[0]), f(b[1])) for a, b in zip(pts, inner))
    out.append(stroke(spokes + poly(inner), dark(fill, 0.15), SW * 0.5))
    out.append(shine(36, 30, 9, 5, -30, 0.6))
    return out


def heart_gem(fill):
    out = [shape(heart_d(50, 52, 42), fill)]
    out.append(path(heart_d(50, 50, 22), light(fill, 0.35)))
    out.append(stroke("M50 28L50 20M50 70L50 88M28 48L10 40M72 48L90 40", dark(fill, 0.15), SW * 0.5))
    out.append(shine(31, 30, 8, 4.5, -30, 0.6))
    return out


def emerald(fill):
    out = [shape("M30 12L70 12L88 30L88 70L70 88L30 88L12 70L12 30Z", fill),
           path("M36 28L64 28L72 36L72 64L64 72L36 72L28 64L28 36Z", light(fill, 0.3)),
           stroke("M30 12L36 28M70 12L64 28M88 30L72 36M88 70L72 64M70 88L64 72M30 88L36 72M12 70L28 64M12 30L28 36",
                  dark(fill, 0.15), SW * 0.5),
           shine(40, 22, 9, 3.5, 0, 0.6)]
    return out


def gem_ring():
    return [circle(50, 64, 27, "none", dark(GOLD, 0.3), 9 + 2 * SW), circle(50, 64, 27, "none", GOLD, 9),
            stroke("M34 46Q40 40 46 38", WHITE, 2.5),
            shape("M36 22L64 22L72 32L50 52L28 32Z", SKY),
            stroke("M28 32L72 32M42 22L38 32L50 52L62 32L58 22", dark(SKY, 0.18), SW * 0.5),
            path("M38 25L47 25L42 31L32 31Z", WHITE, opacity=0.6)]


def crown():
    return [shape("M12 34L32 52L50 22L68 52L88 34L80 80L20 80Z", GOLD),
            shape("M18 72L82 72L80 86L20 86Z", dark(GOLD, 0.08)),
            disc_(12, 32, 6, PINK), disc_(50, 20, 7, ROSE), disc_(88, 32, 6, PINK),
            disc_(50, 60, 8, SKY), disc_(30, 64, 5.5, MINT), disc_(70, 64, 5.5, LILAC),
            shine(34, 62, 5, 3, -20)]


def tiara():
    return [shape("M8 74Q50 52 92 74L86 84Q50 66 14 84Z", light(GREY, 0.3)),
            shape("M16 72L24 46L36 62L50 24L64 62L76 46L84 72Q50 56 16 72Z", light(GREY, 0.3)),
            shape("M50 34L58 48L50 62L42 48Z", ROSE), disc_(24, 48, 5, SKY), disc_(76, 48, 5, SKY),
            disc_(36, 66, 3.5, PINK), disc_(64, 66, 3.5, PINK), shine(47, 44, 2, 4, 20, 0.7)]


# ------------------------------------------------------------ butterflies

def butterfly(top, bottom, spot=WHITE):
    out = [g([oval(30, 34, 24, 18, top, -30)], ""), g([oval(70, 34, 24, 18, top, 30)], ""),
           oval(33, 66, 16, 14, bottom, 25), oval(67, 66, 16, 14, bottom, -25)]
    for x, y, r in [(26, 32, 6), (74, 32, 6), (34, 66, 4.5), (66, 66, 4.5)]:
        out.append(circle(x, y, r, spot, opacity=0.85))
    out += [stroke("M47 28Q42 14 34 10M53 28Q58 14 66 10", INK, SW * 0.8),
            circle(34, 10, 3.5, INK), circle(66, 10, 3.5, INK),
            shape("M50 24C56 24 56 30 55 42L54 76C53 82 47 82 46 76L45 42C44 30 44 24 50 24Z", mix(INK, LILAC, 0.35)),
            shine(22, 26, 7, 3.5, -30)]
    return out


# ------------------------------------------------------------ animals

def head(fill, r=34, cy=54):
    return disc_(50, cy, r, fill)


def cat(fill=light(GREY, 0.25), inner=PINK):
    return [shape("M20 44L22 8L46 26Z", fill), shape("M80 44L78 8L54 26Z", fill),
            path("M25 32L26 16L38 26Z", inner), path("M75 32L74 16L62 26Z", inner),
            head(fill), shine(36, 30, 8, 4), face(50, 54, 1.0),
            path("M46 58L54 58L50 62Z", ROSE),
            stroke("M8 56L26 60M8 66L26 64M92 56L74 60M92 66L74 64", dark(fill, 0.2), SW * 0.55)]


def bunny():
    fill = SNOW
    rim = dark(GREY, 0.1)
    return [oval(36, 24, 9, 22, fill, -8, rim), oval(64, 24, 9, 22, fill, 8, rim),
            ellipse(36, 26, 4, 14, PINK, transform="rotate(-8 36 26)"),
            ellipse(64, 26, 4, 14, PINK, transform="rotate(8 64 26)"),
            disc_(50, 60, 32, fill, rim), shine(38, 40, 7, 3.5), face(50, 60, 1.0),
            ellipse(50, 66, 3.5, 2.5, ROSE)]


def bear(fill=CARAMEL):
    return [disc_(22, 28, 12, fill), disc_(78, 28, 12, fill), circle(22, 28, 6, light(fill, 0.4)),
            circle(78, 28, 6, light(fill, 0.4)), head(fill), shine(36, 32, 8, 4),
            ellipse(50, 66, 15, 11, light(fill, 0.5)), eyes(50, 50, 12), ellipse(50, 61, 5, 3.5, INK),
            smile(50, 66, 4), cheeks(50, 62, 22, 4.2)]


def panda():
    black = mix(INK, "#000000", 0.2)
    return [disc_(22, 28, 12, black, black), disc_(78, 28, 12, black, black),
            disc_(50, 54, 34, SNOW, dark(GREY, 0.1)),
            oval(36, 52, 8, 10, black, -30, black), oval(64, 52, 8, 10, black, 30, black),
            circle(37, 51, 3, WHITE), circle(63, 51, 3, WHITE), ellipse(50, 63, 5, 3.5, INK),
            smile(50, 67, 4), cheeks(50, 64, 22, 4), shine(36, 30, 8, 4)]


def puppy():
    fill = light(CARAMEL, 0.35)
    ear = BROWN
    return [head(fill), oval(20, 50, 11, 22, ear, 18), oval(80, 50, 11, 22, ear, -18),
            shine(40, 28, 8, 4), eyes(50, 50, 11), ellipse(50, 62, 15, 10, light(fill, 0.5)),
            ellipse(50, 59, 6, 4, INK), stroke("M50 63L50 67M44 68Q50 72 56 68", INK, SW * 0.8),
            cheeks(50, 62, 22, 4), path("M56 70Q58 78 54 80Q49 78 51 70Z", ROSE)]


def fox():
    fill = ORANGE
    return [shape("M16 44L20 8L44 28Z", fill), shape("M84 44L80 8L56 28Z", fill),
            path("M22 34L24 18L36 28Z", INK, opacity=0.7), path("M78 34L76 18L64 28Z", INK, opacity=0.7),
            shape("M14 40Q50 14 86 40Q84 70 50 90Q16 70 14 40Z", fill),
            path("M18 46Q34 50 50 72Q66 50 82 46Q80 68 50 88Q20 68 18 46Z", SNOW),
            eyes(50, 48, 13), ellipse(50, 70, 5, 3.5, INK), shine(34, 32, 8, 4),
            cheeks(50, 58, 24, 4)]


def piggy():
    fill = PINK
    return [shape("M20 40L22 12L44 28Z", fill), shape("M80 40L78 12L56 28Z", fill), head(fill),
            shine(36, 32, 8, 4), eyes(50, 46, 12), oval(50, 63, 13, 9, light(ROSE, 0.3)),
            ellipse(45, 63, 2.4, 3.4, dark(ROSE, 0.2)), ellipse(55, 63, 2.4, 3.4, dark(ROSE, 0.2)),
            cheeks(50, 56, 24, 4)]


def chick():
    fill = SUN
    return [shape("M46 22Q44 8 52 10Q50 16 56 12Q58 20 52 22Z", fill),
            disc_(50, 56, 36, fill), shine(36, 34, 9, 5),
            oval(14, 62, 8, 12, fill, 30), oval(86, 62, 8, 12, fill, -30),
            eyes(50, 50, 12), shape("M42 60L58 60L50 70Z", ORANGE), cheeks(50, 62, 22, 4.5)]


def frog():
    fill = LEAF
    return [disc_(30, 30, 14, fill), disc_(70, 30, 14, fill), oval(50, 60, 40, 30, fill),
            circle(30, 30, 8, WHITE), circle(70, 30, 8, WHITE), eyes(50, 30, 20, 4.5),
            shine(30, 48, 8, 4), stroke("M34 64Q50 78 66 64", INK, SW * 0.8), cheeks(50, 62, 28, 5)]


def mouse():
    fill = light(GREY, 0.2)
    return [disc_(22, 30, 17, fill), disc_(78, 30, 17, fill), circle(22, 30, 10, PINK), circle(78, 30, 10, PINK),
            head(fill, 30, 58), shine(38, 40, 7, 3.5), eyes(50, 56, 10), ellipse(50, 66, 4.5, 3.5, ROSE),
            cheeks(50, 66, 18, 4),
            stroke("M14 66L32 68M14 74L32 72M86 66L68 68M86 74L68 72", dark(fill, 0.2), SW * 0.5)]


def koala():
    fill = GREY
    return [disc_(18, 36, 16, fill), disc_(82, 36, 16, fill), circle(18, 36, 9, light(PINK, 0.4)),
            circle(82, 36, 9, light(PINK, 0.4)), head(fill, 32, 56), shine(38, 36, 7, 3.5),
            eyes(50, 50, 13), oval(50, 62, 8, 10, mix(INK, GREY, 0.3), 0, INK), cheeks(50, 66, 22, 4)]


def unicorn():
    fill = SNOW
    rim = dark(LILAC, 0.1)
    return [shape("M42 26L50 0L58 26Z", SUN), stroke("M45 18L55 14M47 10L53 8", dark(SUN, 0.2), SW * 0.6),
            shape("M20 32L22 12L38 24Z", fill, rim), shape("M80 32L78 12L62 24Z", fill, rim),
            disc_(50, 56, 34, fill, rim),
            shape("M30 26Q48 16 66 26Q58 30 54 36Q46 30 40 36Q36 30 30 26Z", PINK),
            shape("M68 28Q86 36 84 60Q76 52 72 56Q74 44 68 28Z", LILAC),
            shape("M76 46Q92 58 86 78Q80 70 74 70Q78 58 76 46Z", SKY),
            shine(34, 44, 7, 3.5), face(48, 58, 1.0)]


# ------------------------------------------------------------ fruit

def strawberry():
    out = [shape("M50 92C30 86 14 60 18 42C22 28 40 26 50 30C60 26 78 28 82 42C86 60 70 86 50 92Z", BERRY)]
    for x, y in [(34, 46), (50, 44), (66, 46), (40, 60), (60, 60), (50, 74), (30, 58), (70, 58), (50, 60)]:
        out.append(ellipse(x, y, 2, 3, SUN))
    out += [shape("M50 34L36 22L46 24L50 12L54 24L64 22Z", LEAF), rimmed_line("M50 16L52 6", LEAF, 3),
            shine(30, 40, 6, 4, -40)]
    return out


def cherries():
    return [stroke("M32 64Q40 30 62 10M68 62Q64 30 62 10", dark(LEAF, 0.2), SW * 1.3),
            shape("M62 10Q80 2 90 14Q76 22 62 10Z", LEAF),
            disc_(30, 70, 20, BERRY), disc_(70, 68, 20, BERRY),
            shine(23, 63, 5, 3.5), shine(63, 61, 5, 3.5)]


def watermelon():
    return [shape("M6 36L94 36Q92 86 50 88Q8 86 6 36Z", LEAF),
            path("M13 36L87 36Q84 78 50 80Q16 78 13 36Z", light(LEAF, 0.6)),
            path("M17 36L83 36Q80 72 50 74Q20 72 17 36Z", BERRY),
            stroke("M6 36L94 36", dark(BERRY, 0.2), SW),
            ellipse(36, 48, 2.5, 4, INK), ellipse(50, 56, 2.5, 4, INK), ellipse(64, 48, 2.5, 4, INK),
            ellipse(43, 64, 2.5, 4, INK), ellipse(57, 64, 2.5, 4, INK), path("M22 40L44 40Q34 50 24 46Z", WHITE, opacity=0.4)]


def orange_slice():
    out = [disc_(50, 50, 42, ORANGE), circle(50, 50, 35, light(ORANGE, 0.75))]
    for i in range(8):
        a0, a1 = math.radians(i * 45 + 5), math.radians(i * 45 + 40)
        d = "M50 50L%s %sA31 31 0 0 1 %s %sZ" % (f(50 + 31 * math.cos(a0)), f(50 + 31 * math.sin(a0)),
                                                 f(50 + 31 * math.cos(a1)), f(50 + 31 * math.sin(a1)))
        out.append(path(d, light(ORANGE, 0.15)))
    out += [circle(50, 50, 4, light(ORANGE, 0.75)), shine(32, 24, 9, 4, -35)]
    return out


def apple(fill=BERRY):
    return [rimmed_line("M50 26Q50 14 56 8", BROWN, 4), shape("M54 20Q66 6 80 12Q70 26 54 20Z", LEAF),
            shape("M50 26C36 16 12 24 14 50C16 76 34 92 50 86C66 92 84 76 86 50C88 24 64 16 50 26Z", fill),
            shine(30, 40, 6, 10, 20)]


def lemon():
    return [shape("M10 50Q14 40 22 36Q36 20 58 22Q76 24 86 40Q92 44 90 50Q92 56 86 60Q76 76 54 78Q32 80 22 64"
                  "Q14 60 10 50Z", SUN),
            shape("M60 22Q66 8 80 10Q74 22 60 22Z", LEAF), shine(34, 36, 10, 4.5, -20), face(50, 52, 0.8)]


def peach():
    return [shape("M50 24C30 16 12 34 16 56C20 80 38 90 50 88C62 90 80 80 84 56C88 34 70 16 50 24Z",
                  mix(CORAL, PINK, 0.5)),
            stroke("M50 26Q40 52 50 86", dark(mix(CORAL, PINK, 0.5), 0.15), SW * 0.6),
            shape("M52 24Q56 6 76 8Q70 24 52 24Z", LEAF), shine(30, 42, 6, 10, 20), cheeks(50, 62, 18, 5)]


# ------------------------------------------------------------ sweets

def cupcake(frost=PINK):
    out = [shape("M22 54L78 54L70 92L30 92Z", SKY)]
    out.append(stroke("M36 56L40 90M50 56L50 90M64 56L60 90", dark(SKY, 0.15), SW * 0.6))
    out.append(shape("M16 56Q12 42 26 38Q26 24 42 24Q48 12 60 20Q76 20 74 36Q88 40 84 56Z", frost))
    for x, y, c in [(34, 40, SUN), (50, 34, MINT), (64, 42, SKY), (44, 48, LILAC), (72, 50, SUN)]:
        out.append(rect(x - 4, y - 1.5, 8, 3, 1.5, c, extra=' transform="rotate(%d %s %s)"' % ((x * 7) % 90 - 45, x, y)))
    out += [disc_(56, 14, 8, BERRY), shine(28, 44, 6, 3), shine(53, 11, 2.5, 1.5)]
    return out


def ice_cream(scoops=(PINK, MINT)):
    out = [shape("M30 50L70 50L50 96Z", CARAMEL),
           stroke("M36 58L58 80M46 52L64 68M62 56L42 80M54 52L38 68", dark(CARAMEL, 0.15), SW * 0.55)]
    if len(scoops) == 2:
        out += [disc_(50, 26, 20, scoops[1]), shine(42, 16, 5, 3)]
    out += [shape("M24 52Q22 34 50 32Q78 34 76 52Q68 56 62 52Q56 58 50 52Q44 58 38 52Q30 56 24 52Z", scoops[0]),
            shine(36, 40, 6, 3), disc_(50, 6 if len(scoops) == 2 else 26, 5.5, BERRY)]
    return out


def lollipop():
    out = [rimmed_line("M50 60L50 96", SNOW, 6), disc_(50, 40, 34, ROSE)]
    sw_d = "M50 40m0 0"
    pts = []
    for i in range(60):
        t = i / 59.0 * 4 * math.pi
        r = 2 + t * 2.2
        pts.append((50 + r * math.cos(t), 40 + r * math.sin(t)))
    sw_d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    out += [stroke(sw_d, SNOW, 5.5), shine(34, 24, 7, 4)]
    return out


def candy(fill=MINT):
    return [shape("M30 50L8 30L12 50L8 70Z", fill), shape("M70 50L92 30L88 50L92 70Z", fill),
            disc_(50, 50, 24, fill), stroke("M38 34Q50 50 40 66M52 28Q62 50 52 72", WHITE, 4),
            shine(42, 36, 5, 3)]


def donut():
    icing = "M50 16C72 14 88 30 86 50C86 60 80 60 78 66C74 74 70 66 64 74C58 82 54 74 48 78C40 82 36 72 30 74" \
            "C22 76 22 66 16 62C12 56 14 48 14 46C16 28 30 16 50 16Z"
    out = [disc_(50, 52, 40, CARAMEL), shape(icing, PINK), disc_(50, 48, 11, CREAM, dark(CARAMEL))]
    for x, y, a, c in [(32, 34, 30, SUN), (64, 30, -20, SKY), (74, 48, 60, MINT), (28, 54, -50, SKY),
                       (44, 26, 80, MINT), (60, 64, 10, SUN), (38, 66, 40, LILAC)]:
        out.append(rect(x - 4, y - 1.6, 8, 3.2, 1.6, c, extra=' transform="rotate(%d %d %d)"' % (a, x, y)))
    out.append(shine(30, 26, 7, 3.5, -35))
    return out


def macaron(fill=LILAC):
    return [oval(50, 66, 36, 16, fill), rect(18, 44, 64, 14, 7, CREAM, dark(CARAMEL, 0.1), SW),
            oval(50, 38, 36, 16, fill), shine(36, 32, 9, 3.5, -10)]


def cake_slice():
    return [shape("M12 80L12 50L88 28L88 80Z", light(CARAMEL, 0.55)),
            path("M12 62L88 44L88 54L12 72Z", PINK),
            shape("M8 50Q10 44 16 46L86 26Q92 24 92 30L92 34L12 56Z", SNOW, dark(PINK, 0.2)),
            disc_(72, 20, 8, BERRY), stroke("M72 12Q74 6 78 4", LEAF, SW * 0.8),
            shine(26, 48, 7, 2.5, -15)]


# ------------------------------------------------------------ bows

def bow(fill, dots=False, wide=False):
    loop = "M50 48C40 34 16 20 10 30C6 40 8 58 14 66C22 72 40 60 50 52Z"
    tail = "M46 54L30 90L40 86L46 94L54 56Z"
    out = [shape(tail, fill), g([shape(tail, fill)], "translate(100 0) scale(-1 1)"),
           shape(loop, fill), g([shape(loop, fill)], "translate(100 0) scale(-1 1)")]
    if dots:
        for x, y in [(20, 38), (28, 52), (80, 38), (72, 52), (16, 54), (84, 54)]:
            out.append(circle(x, y, 3.6, WHITE, opacity=0.85))
    out += [stroke("M22 40Q30 42 38 48M78 40Q70 42 62 48", dark(fill, 0.15), SW * 0.6),
            oval(50, 50, 10, 12, light(fill, 0.15) if not dots else fill),
            shine(18, 34, 5, 3, -30)]
    return out if not wide else [g(out, "translate(50 50) scale(1.08 0.94) translate(-50 -50)")]


# ------------------------------------------------------------ shells

def scallop(fill):
    out = [shape("M50 90L40 88L10 52Q6 30 26 18Q50 4 74 18Q94 30 90 52L60 88Z", fill),
           shape("M40 88L60 88L56 96L44 96Z", fill)]
    out.append(stroke("M50 88L50 12M50 88L30 18M50 88L70 18M50 88L14 40M50 88L86 40", dark(fill, 0.15), SW * 0.6))
    out.append(shine(30, 26, 8, 4, -30))
    return out


def conch():
    """A tall spiral seashell: the coils as bands across a rounded cone."""
    fill = mix(CORAL, CREAM, 0.45)
    return [shape("M50 6Q58 20 76 56Q86 78 70 90Q50 98 30 90Q14 78 24 56Q42 20 50 6Z", fill),
            stroke("M38 36Q52 36 61 26M30 54Q52 54 70 40M25 72Q52 72 76 56", dark(fill, 0.18), SW * 0.7),
            shape("M36 80Q50 70 64 80Q58 90 50 90Q42 90 36 80Z", light(PINK, 0.2)),
            shine(38, 40, 3.5, 8, 25)]


def starfish():
    pts = star_points(50, 54, 46, 22, 5, -90)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(1, 11):
        x, y = pts[i % 10]
        if i % 2 == 1:
            d += "Q%s %s %s %s" % (f((x + pts[i - 1][0]) / 2), f((y + pts[i - 1][1]) / 2), f(x), f(y))
        else:
            d += "L%s %s" % (f(x), f(y))
    fill = mix(CORAL, SUN, 0.35)
    out = [shape(poly(pts), fill)]
    for i in range(0, 10, 2):
        x, y = pts[i]
        out.append(circle(50 + (x - 50) * 0.55, 54 + (y - 54) * 0.55, 3, light(fill, 0.55)))
    out += [face(50, 56, 0.75), shine(38, 40, 4, 2.5)]
    return out


def pearl_shell():
    fill = LILAC
    return [shape("M8 58Q10 84 50 88Q90 84 92 58Z", fill),
            stroke("M26 62L30 84M50 62L50 88M74 62L70 84", dark(fill, 0.15), SW * 0.6),
            shape("M10 56Q14 18 50 14Q86 18 90 56Q70 48 50 52Q30 48 10 56Z", light(fill, 0.25), dark(fill)),
            disc_(50, 54, 14, SNOW, dark(GREY, 0.1)), shine(45, 49, 4, 2.5), shine(30, 28, 8, 3.5, -20)]


# ------------------------------------------------------------ sky

def cloud(cx, cy, s, fill=SNOW, with_face=False):
    d = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(cx - 30 * s), f(cy + 12 * s), f(cx - 42 * s), f(cy - 4 * s), f(cx - 22 * s), f(cy - 10 * s),
        f(cx - 16 * s), f(cy - 30 * s), f(cx + 4 * s), f(cy - 20 * s), f(cx + 26 * s), f(cy - 30 * s),
        f(cx + 28 * s), f(cy - 6 * s), f(cx + 44 * s), f(cy + 4 * s), f(cx + 30 * s), f(cy + 12 * s)))
    out = [shape(d, fill, dark(SKY, 0.3))]
    if with_face:
        out.append(face(cx, cy - 2 * s, s * 0.8))
    return "".join(out)


def rainbow(with_clouds=True, with_sun=False):
    out = []
    bands = [ROSE, ORANGE, SUN, MINT, SKY, LILAC]
    for i, c in enumerate(bands):
        r = 40 - i * 5.2
        out.append(stroke("M%s 70A%s %s 0 0 1 %s 70" % (f(50 - r), f(r), f(r), f(50 + r)), c, 5.6))
    outer, inner = 40 + 2.8, 40 - 5 * 5.2 - 2.8
    out.insert(0, stroke("M%s 70A%s %s 0 0 1 %s 70" % (f(50 - outer), f(outer), f(outer), f(50 + outer)),
                         dark(LILAC, 0.3), SW))
    out.insert(0, stroke("M%s 70A%s %s 0 0 1 %s 70" % (f(50 - inner), f(inner), f(inner), f(50 + inner)),
                         dark(LILAC, 0.3), SW))
    if with_sun:
        out.insert(0, disc_(78, 26, 12, SUN))
    if with_clouds:
        out += [cloud(17, 74, 0.42), cloud(83, 74, 0.42)]
    return out


def rainbow_heart():
    return rainbow(True)[:-2] + [cloud(50, 80, 0.5, with_face=True)]


def sun_face():
    out = []
    for i in range(12):
        a = i * 30
        out.append(g([shape("M50 2L57 16L43 16Z", ORANGE if i % 2 else SUN)], "rotate(%d 50 50)" % a))
    out += [disc_(50, 50, 30, SUN), shine(38, 34, 8, 4), face(50, 52, 1.0)]
    return out


def moon(fill=SUN, stars=False):
    out = [shape("M62 8C36 8 16 28 16 52C16 76 36 94 60 92C72 92 82 86 88 78C64 82 44 66 44 44C44 28 52 16 62 8Z",
                 fill),
           shine(28, 40, 4, 9, 15), sleepy_eyes(32, 54, 0.1, 4.5), cheeks(36, 62, 0.1, 4),
           stroke("M30 70Q34 72 38 70", INK, SW * 0.8)]
    out[2] = stroke("M27 52Q31 56 35 52", INK, SW * 0.8)
    out[3] = ellipse(34, 62, 4, 2.6, ROSE, opacity=0.45)
    if stars:
        out += [star_shape(74, 28, 12, PINK), star_shape(78, 56, 8, SKY)]
    return out


def cloud_face():
    return [cloud(50, 68, 1.05, SNOW, True), g([shape(heart_d(0, 0, 10), PINK)], "translate(80 24) rotate(14)"),
            g([shape(heart_d(0, 0, 7), ROSE)], "translate(20 26) rotate(-14)")]


# ------------------------------------------------------------ music

def note(fill=LILAC):
    return [shape("M26 74C26 64 44 58 50 66C56 76 38 88 30 84C27 82 26 78 26 74Z", fill),
            rimmed_line("M48 70L48 14", fill, 6),
            shape("M46 12Q70 14 76 40Q64 30 50 30Z", fill), shine(33, 68, 5, 3, -30)]


def double_note(fill=ROSE):
    return [shape("M12 78C12 68 30 62 36 70C42 80 24 92 16 88C13 86 12 82 12 78Z", fill),
            shape("M56 70C56 60 74 54 80 62C86 72 68 84 60 80C57 78 56 74 56 70Z", fill),
            rimmed_line("M34 74L34 24M78 66L78 16", fill, 6),
            shape("M31 18L81 8L81 24L31 34Z", fill), shine(20, 72, 5, 3, -30)]


def note_heart():
    return [shape(heart_d(50, 52, 44), PINK), shine(30, 30, 8, 4.5, -30),
            g([note(SNOW)[0], note(SNOW)[1], note(SNOW)[2]], "translate(22 22) scale(0.56)")]


# ------------------------------------------------------------ garden

def ladybug():
    return [disc_(50, 24, 14, INK, INK), circle(45, 20, 3, WHITE),
            circle(55, 20, 3, WHITE),
            stroke("M44 12Q38 2 32 4M56 12Q62 2 68 4", INK, SW * 0.8),
            disc_(50, 58, 36, BERRY), stroke("M50 22L50 94", dark(BERRY, 0.3), SW),
            circle(34, 48, 6, INK), circle(66, 48, 6, INK), circle(30, 70, 5, INK), circle(70, 70, 5, INK),
            circle(44, 62, 4, INK), circle(58, 80, 4, INK),
            shine(30, 36, 7, 3.5, -40)]


def bee():
    body = SUN
    return [oval(36, 28, 14, 18, light(SKY, 0.5), -25, dark(SKY, 0.2)),
            oval(64, 28, 14, 18, light(SKY, 0.5), 25, dark(SKY, 0.2)),
            shape("M6 60L18 56L18 64Z", INK, INK),
            oval(52, 60, 36, 26, body),
            path("M40 36Q46 60 40 84L52 86Q58 60 52 34Z", INK, opacity=0.85),
            path("M62 36Q68 60 62 84L70 82Q76 60 70 38Z", INK, opacity=0.85),
            circle(80, 54, 3.6, INK),
            smile(80, 64, 4), shine(24, 48, 5, 3)]


def snowflake():
    arm = "M50 50L50 8M50 22L40 14M50 22L60 14M50 34L42 28M50 34L58 28"
    arms = "".join('<g transform="rotate(%d 50 50)">%%s</g>' % (i * 60) for i in range(6))
    back = arms % tuple([stroke(arm, dark(SKY, 0.3), 7 + 2 * SW)] * 6)
    front = arms % tuple([stroke(arm, SNOW, 7)] * 6)
    return [back, front, disc_(50, 50, 8, SKY)]


def clover():
    out = [rimmed_line("M50 54Q56 76 66 90", dark(LEAF, 0.05), 5)]
    for a in (0, 90, 180, 270):
        out.append(g([shape(heart_d(50, 32, 18), LEAF)], "rotate(%d 50 50)" % (a + 45)))
    out += [circle(50, 50, 5, light(LEAF, 0.4)), shine(34, 30, 5, 3)]
    return out


def mushroom():
    return [shape("M34 56L66 56Q70 80 64 90L36 90Q30 80 34 56Z", CREAM, dark(CARAMEL, 0.2)),
            shape("M8 58Q8 12 50 10Q92 12 92 58Q70 64 50 62Q30 64 8 58Z", BERRY),
            disc_(30, 36, 7, SNOW, dark(GREY, 0.1)), disc_(56, 24, 6, SNOW, dark(GREY, 0.1)),
            disc_(72, 44, 8, SNOW, dark(GREY, 0.1)), disc_(48, 46, 5, SNOW, dark(GREY, 0.1)),
            face(50, 72, 0.6), shine(22, 30, 3, 6, 30)]


def balloon(fill=SKY):
    return [stroke("M50 78Q42 86 50 92Q56 96 50 99", INK, SW * 0.8),
            shape("M50 4C74 4 86 24 84 42C82 62 62 76 50 78C38 76 18 62 16 42C14 24 26 4 50 4Z", fill),
            shape("M45 84L55 84L50 76Z", fill), shine(32, 24, 6, 10, 25)]
