"""Flat flags for the language picker, one per flag label, drawn on 60 x 40.

All flags share one 3:2 box with rounded corners, a thin ink rim and a soft
top gloss, so the picker's grid reads as one set; the designs keep each
flag's real colours and layout, simplified where detail would vanish at
the picker's 27 x 18.
"""

import math

from svgkit import INK, WHITE, circle, f, g, path, rect, star_points

FW, FH = 60, 40

RED = "#D52B1E"
BLUE = "#0039A6"
NAVY = "#012169"
GREEN = "#009246"
YELLOW = "#FFCE00"


def bands_h(colours, weights=None):
    weights = weights or [1] * len(colours)
    total, y, out = float(sum(weights)), 0.0, []
    for c, w in zip(colours, weights):
        h = FH * w / total
        out.append(rect(0, y, FW, h + 0.3, 0, c))
        y += h
    return "".join(out)


def bands_v(colours, weights=None):
    weights = weights or [1] * len(colours)
    total, x, out = float(sum(weights)), 0.0, []
    for c, w in zip(colours, weights):
        w_ = FW * w / total
        out.append(rect(x, 0, w_ + 0.3, FH, 0, c))
        x += w_
    return "".join(out)


def star_d(cx, cy, r, rot=-90, inner=0.382, n=5):
    pts = star_points(cx, cy, r, r * inner, n, rot)
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + "Z"


def nordic(field, cross, inner=None):
    """Nordic cross; the upright sits at 3/8 of the width, towards the hoist."""
    out = [rect(0, 0, FW, FH, 0, field)]
    cx, t = 22, 8.0
    out.append(rect(cx - t / 2, 0, t, FH, 0, cross))
    out.append(rect(0, FH / 2 - t / 2, FW, t, 0, cross))
    if inner:
        ti = 4.0
        out.append(rect(cx - ti / 2, 0, ti, FH, 0, inner))
        out.append(rect(0, FH / 2 - ti / 2, FW, ti, 0, inner))
    return "".join(out)


def us():
    out = []
    sh = FH / 13.0
    for i in range(13):
        out.append(rect(0, i * sh, FW, sh + 0.2, 0, "#B22234" if i % 2 == 0 else WHITE))
    cw, ch = FW * 0.4, sh * 7
    out.append(rect(0, 0, cw, ch, 0, "#3C3B6E"))
    dots = []
    for row in range(9):
        n = 6 if row % 2 == 0 else 5
        for k in range(n):
            x = cw / 12.0 * (2 * k + 1 + (row % 2))
            y = ch / 10.0 * (row + 1)
            dots.append("M%s %sa0.75 0.75 0 1 0 0.01 0" % (f(x - 0.75), f(y)))
    out.append(path("".join(dots), WHITE))
    return "".join(out)


def uk():
    # Saltires are lines over the diagonals; the red one is shifted to give
    # the counterchange, clipped to its own quarter by drawing it in halves.
    d1, d2 = "M0 0L60 40", "M60 0L0 40"
    out = [rect(0, 0, FW, FH, 0, NAVY),
           path(d1 + d2, "none", WHITE, 8, cap="butt"),
           g([path("M0 0L30 20", "none", "#C8102E", 2.6, cap="butt")], "translate(-1.2 1.8)"),
           g([path("M30 20L60 40", "none", "#C8102E", 2.6, cap="butt")], "translate(1.2 -1.8)"),
           g([path("M60 0L30 20", "none", "#C8102E", 2.6, cap="butt")], "translate(1.2 1.8)"),
           g([path("M30 20L0 40", "none", "#C8102E", 2.6, cap="butt")], "translate(-1.2 -1.8)"),
           rect(24, 0, 12, FH, 0, WHITE), rect(0, 14, FW, 12, 0, WHITE),
           rect(26.5, 0, 7, FH, 0, "#C8102E"), rect(0, 16.5, FW, 7, 0, "#C8102E")]
    return "".join(out)


def sun(cx, cy, r, colour="#F6B40E", rays=16):
    ray = []
    for i in range(rays):
        a = math.radians(i * 360.0 / rays)
        ln = r * (1.9 if i % 2 == 0 else 1.6)
        ray.append("M%s %sL%s %s" % (f(cx + r * 0.8 * math.cos(a)), f(cy + r * 0.8 * math.sin(a)),
                                     f(cx + ln * math.cos(a)), f(cy + ln * math.sin(a))))
    return (path("".join(ray), "none", colour, 1.1) + circle(cx, cy, r, colour, "#85340A", 0.6))


def argentina():
    return bands_h(["#74ACDF", WHITE, "#74ACDF"]) + sun(30, 20, 3.6)


def mexico():
    return (bands_v(["#006847", WHITE, "#CE1126"])
            + path("M24.5 22Q30 30 35.5 22", "none", "#3F8E43", 1.6)
            + circle(30, 19.5, 4.2, "#8C5A2B", "#5E3A19", 0.8)
            + path("M27.6 17.5Q30 14.5 32.4 17.5", "none", "#E5B73B", 1.2))


def brazil():
    return (rect(0, 0, FW, FH, 0, "#009C3B")
            + path("M30 4L55 20L30 36L5 20Z", "#FFDF00")
            + circle(30, 20, 9, "#002776")
            + path("M21.4 18.2Q31 15.5 38.6 22.6", "none", WHITE, 1.6, cap="butt")
            + path("M26 24a0.6 0.6 0 1 0 0.01 0M30 26a0.6 0.6 0 1 0 0.01 0M34 24.5a0.6 0.6 0 1 0 0.01 0"
                   "M28 21.8a0.5 0.5 0 1 0 0.01 0M32 27.5a0.5 0.5 0 1 0 0.01 0", WHITE))


def portugal():
    return (bands_v(["#006600", "#FF0000"], [2, 3])
            + circle(24, 20, 8.2, "none", "#FFE900", 2.2)
            + path("M19.6 14.8h8.8v6.6q0 4.6 -4.4 5.6q-4.4 -1 -4.4 -5.6Z", "#FF0000", WHITE, 1.1)
            + path("M22 17.5h4v3.6q0 1.8 -2 2.4q-2 -0.6 -2 -2.4Z", WHITE))


def china():
    out = [rect(0, 0, FW, FH, 0, "#EE1C25"), path(star_d(10, 10, 6), "#FFFF00")]
    for sx, sy in [(20, 4), (24, 8), (24, 14), (20, 18)]:
        rot = math.degrees(math.atan2(10 - sy, 10 - sx))
        out.append(path(star_d(sx, sy, 2, rot), "#FFFF00"))
    return "".join(out)


def spain():
    return (bands_h(["#AA151B", "#F1BF00", "#AA151B"], [1, 2, 1])
            + rect(13, 14.5, 6.5, 8, 2.2, "#AD1519", "#8C6A00", 0.8)
            + rect(12, 12.3, 8.5, 2.4, 1, "#C8A400")
            + rect(10.5, 14.5, 1.6, 9, 0.6, "#C8C8C8") + rect(20.4, 14.5, 1.6, 9, 0.6, "#C8C8C8"))


def japan():
    return rect(0, 0, FW, FH, 0, WHITE) + circle(30, 20, 12, "#BC002D")


def turkey():
    return (rect(0, 0, FW, FH, 0, "#E30A17") + circle(22, 20, 10, WHITE) + circle(24.6, 20, 8, "#E30A17")
            + path(star_d(36, 20, 4.2, 180), WHITE))


def korea():
    # Taegeuk: red top, blue bottom, the two small circles of the S-curve.
    r = 10
    tg = (path("M20 20A10 10 0 0 1 40 20Z", "#CD2E3A") + path("M20 20A10 10 0 0 0 40 20Z", "#0047A0")
          + circle(25, 20, 5, "#CD2E3A") + circle(35, 20, 5, "#0047A0"))
    tg = g([tg], "rotate(33.7 30 20)")
    bars = []

    def trigram(cx, cy, ang, pattern):
        parts = []
        for i, broken in enumerate(pattern):
            y = -3 + i * 3
            if broken:
                parts.append(rect(-4, y - 1, 3.4, 2, 0, "#000000") + rect(0.6, y - 1, 3.4, 2, 0, "#000000"))
            else:
                parts.append(rect(-4, y - 1, 8, 2, 0, "#000000"))
        return g(parts, "translate(%s %s) rotate(%s)" % (f(cx), f(cy), f(ang)))

    bars.append(trigram(13, 8.7, -56.3, [0, 0, 0]))
    bars.append(trigram(47, 31.3, -56.3, [1, 1, 1]))
    bars.append(trigram(47, 8.7, 56.3, [1, 0, 1]))
    bars.append(trigram(13, 31.3, 56.3, [0, 1, 0]))
    del r
    return rect(0, 0, FW, FH, 0, WHITE) + tg + "".join(bars)


def arabic():
    # The Arabic language rather than a country: a green tile with the
    # letter ayn, the usual sign for "Arabic" in language menus.
    ayn = ("M36 10.5Q30 7.5 26.5 10.5Q23.5 13.5 27 16.2Q30 18 35 17.2"
           "M35 17.2Q25 19 23.5 25Q22.5 31.5 30 32.5Q35 33 38.5 30.5")
    return (rect(0, 0, FW, FH, 0, "#00843D")
            + path(ayn, "none", WHITE, 3.4))


def malaysia():
    out = []
    sh = FH / 14.0
    for i in range(14):
        out.append(rect(0, i * sh, FW, sh + 0.2, 0, "#CC0001" if i % 2 == 0 else WHITE))
    out.append(rect(0, 0, 30, sh * 8, 0, "#010066"))
    out.append(circle(11, 11.4, 7, "#FFCC00") + circle(13.2, 11.4, 5.8, "#010066"))
    out.append(path(star_d(21.5, 11.4, 5, -90, 0.45, 14), "#FFCC00"))
    return "".join(out)


def india():
    spokes = []
    for i in range(24):
        a = math.radians(i * 15)
        spokes.append("M30 20L%s %s" % (f(30 + 4.6 * math.cos(a)), f(20 + 4.6 * math.sin(a))))
    return (bands_h(["#FF9933", WHITE, "#138808"]) + circle(30, 20, 5, "none", "#000080", 1)
            + path("".join(spokes), "none", "#000080", 0.45) + circle(30, 20, 1, "#000080"))


def czech():
    return bands_h([WHITE, "#D7141A"]) + path("M0 0L30 20L0 40Z", "#11457E")


def thailand():
    return bands_h(["#A51931", WHITE, "#2D2A4A", WHITE, "#A51931"], [1, 1, 2, 1, 1])


def globe():
    return (rect(0, 0, FW, FH, 0, "#8FD3F4")
            + circle(30, 20, 13, "#FFFFFF", "#2F7FB8", 2)
            + path("M17 20h26M30 7v26M30 7q-8 13 0 26M30 7q8 13 0 26M19.5 13h21M19.5 27h21", "none", "#2F7FB8", 1.4))


FLAGS = [
    ("en_us", "English (US): the United States", us),
    ("en_uk", "English (UK): the United Kingdom", uk),
    ("ru", "Russian: Russia", lambda: bands_h([WHITE, "#0039A6", "#D52B1E"])),
    ("fr", "French: France", lambda: bands_v(["#002395", WHITE, "#ED2939"])),
    ("es_ar", "Spanish (Argentina): Argentina, with the Sun of May", argentina),
    ("es_mx", "Spanish (Mexico): Mexico, with a simplified emblem", mexico),
    ("br", "Portuguese (Brazil): Brazil", brazil),
    ("pt", "Portuguese: Portugal, with a simplified armillary sphere and shield", portugal),
    ("nl", "Dutch: the Netherlands", lambda: bands_h(["#AE1C28", WHITE, "#21468B"])),
    ("zh", "Chinese: China", china),
    ("de", "German: Germany", lambda: bands_h(["#000000", "#DD0000", "#FFCE00"])),
    ("es", "Spanish: Spain, with a simplified coat of arms", spain),
    ("it", "Italian: Italy", lambda: bands_v(["#009246", WHITE, "#CE2B37"])),
    ("ja", "Japanese: Japan", japan),
    ("pl", "Polish: Poland", lambda: bands_h([WHITE, "#DC143C"])),
    ("sv", "Swedish: Sweden", lambda: nordic("#006AA7", "#FECC00")),
    ("tr", "Turkish: Turkey", turkey),
    ("ko", "Korean: South Korea", korea),
    ("ar", "Arabic (the language, not a country): green tile with the letter ayn", arabic),
    ("ms", "Malay: Malaysia", malaysia),
    ("th", "Thai: Thailand", thailand),
    ("da", "Danish: Denmark", lambda: nordic("#C8102E", WHITE)),
    ("fi", "Finnish: Finland", lambda: nordic(WHITE, "#002F6C")),
    ("hu", "Hungarian: Hungary", lambda: bands_h(["#CD2A3E", WHITE, "#436F4D"])),
    ("nb", "Norwegian Bokmål: Norway", lambda: nordic("#BA0C2F", WHITE, "#00205B")),
    ("hi", "Hindi: India", india),
    ("cs", "Czech: the Czech Republic", czech),
    ("gg", "fallback for a missing flag label: a neutral globe", globe),
]


def flag_svg(design, w=FW, h=FH):
    """The flag in its rounded box with rim and gloss, at w x h."""
    s = w / float(FW)
    body = ('<linearGradient id="fg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF" '
            'stop-opacity="0.3"/><stop offset="0.45" stop-color="#FFF" stop-opacity="0"/></linearGradient>'
            '<clipPath id="fc"><rect width="%d" height="%d" rx="4"/></clipPath>'
            '<g clip-path="url(#fc)">%s%s</g>%s' % (
                FW, FH, design(), rect(0, 0, FW, FH, 0, "url(#fg)"),
                rect(0.75, 0.75, FW - 1.5, FH - 1.5, 3.4, "none", INK, 1.5, opacity=0.55)))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%dpx" height="%dpx" viewBox="0 0 %d %d">'
            '<g transform="scale(%s)">%s</g></svg>\n' % (w, h, w, h, f(s), body))
