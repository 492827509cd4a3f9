"""The colour machine's pictures (assets/pictures/machine/).

Layout, in the popup's stage coordinates: the body at (360, 70), the parts
and pattern trays on the left (their boards at (30, 90)), the colour tray on
the right (its board at (950, 116), clear of the home button), so the trays' slides in the popup hide
them at x -400, -500 and 1500 and the colour tray's 298.35 leaves a peek.
"""

import math

from registry import add, centre_reg, name, note, picture
from svgkit import (
    CREAM, INK, LILAC, MINT, PINK, ROSE, SKY, SUN, WHITE, OUTLINE, SHADOW_DY, SHADOW_OPACITY,
    circle, dark, disc, ellipse, f, g, glyph, icon, light, line_path, mix, panel, path, pill,
    rect, sparkle, star, svg,
)

M = "machine"
TUBES = [(1, ROSE, "rose"), (2, SUN, "sunshine"), (3, SKY, "sky")]
SOCKETS = {1: 130, 2: 280, 3: 430}  # x of each tube's socket in the body; y 200
SOCKET_Y = 200
MIXER_AT = (80, 360)  # the mixer s4 in the body
TW, TH, TREG = 120, 230, (60, 200)  # tube box and its origin (socket centre)
MW, MH = 400, 270  # mixer box
CONTROLS = {"hit1": (90, 208), "hit2": (200, 208), "hit3": (310, 208)}
DASH = ' stroke-dasharray="9 7"'


def drop_d(cx, cy, s):
    return ("M%s %sC%s %s %s %s %s %sA%s %s 0 0 1 %s %sC%s %s %s %s %s %sZ" % (
        f(cx), f(cy - s), f(cx + s * 0.35), f(cy - s * 0.45), f(cx + s * 0.7), f(cy - s * 0.1),
        f(cx + s * 0.7), f(cy + s * 0.3), f(s * 0.7), f(s * 0.7), f(cx - s * 0.7), f(cy + s * 0.3),
        f(cx - s * 0.7), f(cy - s * 0.1), f(cx - s * 0.35), f(cy - s * 0.45), f(cx), f(cy - s)))


def drop(cx, cy, s, colour, sw=3):
    return (path(drop_d(cx, cy, s), colour, dark(colour), sw)
            + ellipse(cx - s * 0.28, cy + s * 0.05, s * 0.14, s * 0.24, WHITE, opacity=0.55))


# ------------------------------------------------------------ tubes

def tube_art(colour, squash=0.0, ghost=False):
    """A paint tube hanging cap-down into its socket, in the 120 x 230 tube box."""
    y0 = 10 + squash * 58
    dx = squash * 12
    top = y0 + 18
    body = ("M%s %sL%s %sC%s %s %s %s %s %sQ%s 170 72 170L48 170Q%s 170 %s %sC%s %s %s %s %s %sZ" % (
        f(26 - dx * 0.3), f(top), f(94 + dx * 0.3), f(top),
        f(96 + dx), f(top + 40), f(104 + dx), f(120), f(102 + dx), f(150),
        f(100 + dx * 0.5), f(20 - dx * 0.5), f(18 - dx), f(150),
        f(16 - dx), f(120), f(24 - dx), f(top + 40), f(26 - dx * 0.3), f(top)))
    cap = "M42 168h36v30q0 6 -6 6h-24q-6 0 -6 -6Z"
    crimp = (20 - dx * 0.3, y0, 80 + dx * 0.6, 22)
    if ghost:
        c = WHITE
        return "".join([
            path(body, c, INK, 3, opacity=0.35, extra=DASH),
            path(cap, c, INK, 3, opacity=0.35, extra=DASH),
            rect(crimp[0], crimp[1], crimp[2], crimp[3], 4, c, INK, 3, opacity=0.35, extra=DASH)])
    out = [path(body, colour, dark(colour), OUTLINE),
           path(cap, WHITE, dark(LILAC), OUTLINE),
           rect(crimp[0], crimp[1], crimp[2], crimp[3], 4, light(colour, 0.3), dark(colour), OUTLINE)]
    ridges = "".join("M%s %sv%s" % (f(crimp[0] + 10 + i * (crimp[2] - 20) / 5.0), f(y0 + 5), f(12))
                     for i in range(6))
    out.append(line_path(ridges, dark(colour, 0.15), 2.2, 0.6))
    # Label band with the tube's own drop, so a child matches tube and hint.
    band_y = (top + 150) / 2 - 22 + squash * 6
    out.append(rect(28 - dx * 0.6, band_y, 64 + dx * 1.2, 44, 12, WHITE, dark(colour, 0.1), 2.5, opacity=0.95))
    out.append(path(drop_d(60, band_y + 24, 14), colour, dark(colour), 2.5))
    out.append(rect(28 - dx, top + 6, 9, 100 - squash * 40, 4.5, WHITE, opacity=0.35))
    if squash > 0.5:
        out.append(line_path("M%s %sQ60 %s %s %s" % (f(22 - dx), f(top + 16), f(top + 28), f(98 + dx), f(top + 16)),
                             dark(colour), 2.5, 0.7))
    return "".join(out)


def collar(open_):
    """The socket's collar over the tube's cap; open it parts in two halves."""
    c = LILAC
    if open_:
        return g([
            path("M14 196Q14 186 30 184L52 184L52 214L30 214Q14 212 14 204Z", c, dark(c), OUTLINE),
            path("M106 196Q106 186 90 184L68 184L68 214L90 214Q106 212 106 204Z", c, dark(c), OUTLINE),
            rect(20, 188, 26, 6, 3, WHITE, opacity=0.4), rect(74, 188, 26, 6, 3, WHITE, opacity=0.4)])
    return g([rect(20, 184, 80, 30, 14, c, dark(c), OUTLINE),
              rect(28, 188, 64, 7, 3.5, WHITE, opacity=0.45),
              circle(60, 203, 5, SUN, dark(SUN), 2.5)])


def tube_svg(colour, squash=0.0):
    return svg(TW, TH, [tube_art(colour, squash)])


TUBE_REG = "socket point (60, 200): place at (-60, -200) in the tube clip, the clip at its socket in the body"

for n, col, cname in TUBES:
    add(M, "tube_%d.svg" % n, TW, TH, "tube %d, %s paint tube hanging cap-down: frames 2-32 of its tube clip; also "
        "item%d of the parts tray and frame %d of obj" % (n, cname, n, n), (lambda c=col: tube_svg(c)), reg=TUBE_REG)
    add(M, "tube_%d_squeeze_1.svg" % n, TW, TH, "tube %d pressed a little: squeeze keyframe (frames 33-38)" % n,
        (lambda c=col: tube_svg(c, 0.35)), reg=TUBE_REG)
    add(M, "tube_%d_squeeze_2.svg" % n, TW, TH, "tube %d pressed flat with a crease: squeeze keyframe (frames 39-45, "
        "held at 45)" % n, (lambda c=col: tube_svg(c, 0.8)), reg=TUBE_REG)

add(M, "tube_ghost.svg", TW, TH, "frame 1 of every tube clip: dashed ghost of a tube where the part goes",
    lambda: svg(TW, TH, [tube_art(WHITE, ghost=True)]), reg=TUBE_REG)
add(M, "collar_open.svg", TW, TH, "socket collar, open (two halves apart): tube frames 1-11, over the tube",
    lambda: svg(TW, TH, [collar(True)]), reg=TUBE_REG)
add(M, "collar_closed.svg", TW, TH, "socket collar, closed with a sunshine bolt: tube frames 12-45, over the tube",
    lambda: svg(TW, TH, [collar(False)]), reg=TUBE_REG)


def flow_svg(colour):
    return svg(28, 150, [rect(4, 0, 20, 150, 10, colour, dark(colour), 2.5),
                         rect(8, 8, 5, 120, 2.5, WHITE, opacity=0.5),
                         path(drop_d(14, 134, 9), light(colour, 0.3))])


for n, col, cname in TUBES:
    add(M, "flow_%d.svg" % n, 28, 150, "paint running down tube %d's glass pipe while it is squeezed (tube frames 36-44)"
        % n, (lambda c=col: flow_svg(c)), reg="top-left; place at (-14, 6) in the tube clip (just under the socket)")


# ------------------------------------------------------------ body

def body():
    out = []
    # Pillars and plinth first, so the head plate and pipes lie over them.
    for x in (40, 480):
        out.append(rect(x, 290, 40, 316, 16, LILAC, dark(LILAC), OUTLINE))
        out.append(rect(x + 8, 300, 9, 290, 4.5, WHITE, opacity=0.3))
    out.append(rect(14, 600 + SHADOW_DY, 532, 36, 18, INK, opacity=SHADOW_OPACITY))
    out.append(rect(14, 596, 532, 40, 18, MINT, dark(MINT), OUTLINE))
    out.append(rect(34, 602, 492, 8, 4, WHITE, opacity=0.45))
    # Pipes: one glass pipe under each socket into the manifold, then the funnel.
    glass = light(SKY, 0.55)
    for x in SOCKETS.values():
        out.append(rect(x - 13, 280, 26, 66, 10, glass, dark(SKY, 0.2), 3))
    out.append(rect(106, 326, 348, 30, 15, glass, dark(SKY, 0.2), 3))
    out.append(rect(118, 331, 320, 6, 3, WHITE, opacity=0.6))
    out.append(path("M246 352L314 352L296 388Q294 394 288 394L272 394Q266 394 264 388Z", LILAC, dark(LILAC), OUTLINE))
    # Head plate with a glass window under each socket.
    out.append(panel(24, 196, 512, 104, PINK, r=26))
    for x in SOCKETS.values():
        out.append(rect(x - 16, 222, 32, 70, 12, glass, dark(SKY, 0.2), 3))
        out.append(rect(x - 10, 228, 6, 52, 3, WHITE, opacity=0.7))
        out.append(ellipse(x, SOCKET_Y, 40, 11, dark(PINK, 0.5), dark(PINK), 3))
    for x in (205, 355):
        out.append(circle(x, 256, 11, SUN, dark(SUN), 3))
        out.append(circle(x - 3, 252, 3.5, WHITE, opacity=0.8))
    for x, y in ((44, 284), (516, 284)):
        out.append(circle(x, y, 5, light(PINK, 0.5), dark(PINK), 2))
    return svg(560, 640, out)


picture(M, "body.svg", 560, 640, "the machine body Symbol6copy3_530: pink head plate with three sockets and glass "
        "pipes, lilac pillars, mint plinth; the tubes s1-s3 hang in the sockets at (130, 200), (280, 200), (430, 200) "
        "and the mixer s4 stands at (80, 360)", reg="top-left; body suggested at (360, 70) in the popup")(body)


# ------------------------------------------------------------ mixer

BOWL_RIM = (200, 44, 128, 22)


def bowl_lower_d():
    return "M72 44C74 128 122 152 200 152C278 152 326 128 328 44"


def interior_clip(cid):
    return ('<clipPath id="%s"><path d="M72 44A128 22 0 0 1 328 44C326 128 278 152 200 152C122 152 74 128 72 44Z"/>'
            '</clipPath>' % cid)


def stand():
    out = [rect(40, 158 + SHADOW_DY, 320, 88, 26, INK, opacity=SHADOW_OPACITY),
           rect(60, 236, 40, 20, 8, dark(MINT, 0.1), dark(MINT), 3),
           rect(300, 236, 40, 20, 8, dark(MINT, 0.1), dark(MINT), 3),
           rect(40, 158, 320, 88, 26, MINT, dark(MINT), OUTLINE),
           rect(60, 164, 280, 14, 7, WHITE, opacity=0.35),
           rect(110, 136, 180, 30, 12, light(LILAC, 0.2), dark(LILAC), OUTLINE),
           rect(122, 141, 156, 6, 3, WHITE, opacity=0.45)]
    for x, y in CONTROLS.values():
        out.append(circle(x, y, 31, dark(MINT, 0.12), dark(MINT), 3))
    return svg(MW, MH, out)


def bowl_back(ghost=False):
    cx, cy, rx, ry = BOWL_RIM
    if ghost:
        return svg(MW, MH, [ellipse(cx, cy, rx, ry, WHITE, INK, 3, opacity=0.35),
                            path(bowl_lower_d(), WHITE, INK, 3, opacity=0.35, extra=DASH)])
    return svg(MW, MH, [ellipse(cx, cy, rx, ry, light(SKY, 0.6), dark(SKY, 0.2), 3),
                        path(bowl_lower_d() + "A128 22 0 0 0 72 44Z", light(SKY, 0.75))])


def bowl_front():
    cx, cy, rx, ry = BOWL_RIM
    return svg(MW, MH, [
        path(bowl_lower_d(), light(SKY, 0.7), opacity=0.22),
        path(bowl_lower_d(), "none", dark(SKY, 0.2), OUTLINE),
        path("M72 44A128 22 0 0 0 328 44", "none", dark(SKY, 0.2), OUTLINE),
        path("M96 62C100 104 120 124 146 134", "none", WHITE, 8, opacity=0.6),
        path("M300 70C298 92 290 108 278 118", "none", WHITE, 5, opacity=0.45)])


def liquid(angle, level=70, done=False):
    """Bowl contents: lilac paint with a turning three-colour swirl on top."""
    cid = "bw"
    body = [rect(60, level, 280, 110, 0, mix(ROSE, SKY, 0.5) if not done else light(LILAC, 0.15))]
    srf = []
    if done:
        srf.append(ellipse(0, 0, 1, 1, light(PINK, 0.35)))
        for k, col in enumerate([ROSE, SUN, SKY, MINT, LILAC]):
            a = math.radians(k * 72 + angle)
            srf.append(ellipse(0.45 * math.cos(a), 0.45 * math.sin(a), 0.32, 0.32, light(col, 0.25), opacity=0.8))
        srf.append(ellipse(0, 0, 0.3, 0.3, WHITE, opacity=0.7))
    else:
        srf.append(ellipse(0, 0, 1, 1, light(LILAC, 0.45)))
        for k, col in enumerate([ROSE, SUN, SKY]):
            a0 = k * 120 + angle
            pts = []
            for i in range(13):
                t = i / 12.0
                a = math.radians(a0 + t * 240)
                pts.append((0.95 * t * math.cos(a), 0.95 * t * math.sin(a)))
            back = []
            for i in range(12, -1, -1):
                t = i / 12.0
                a = math.radians(a0 + t * 240 - 75 * t)
                back.append((0.95 * t * math.cos(a), 0.95 * t * math.sin(a)))
            d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts + back) + "Z"
            srf.append(path(d, col))
        srf.append(ellipse(0, 0, 0.12, 0.12, WHITE, opacity=0.8))
    top = g(srf, "translate(200 %s) scale(116 19)" % f(level))
    out = ['<g clip-path="url(#%s)">' % cid] + body + [top, "</g>"]
    if done:
        out += [sparkle(150, level - 10, 12), sparkle(258, level - 16, 9), sparkle(214, level + 3, 7)]
    return svg(MW, MH, out, interior_clip(cid))


picture(M, "mixer_stand.svg", MW, MH, "the mixer Symbol7copy3_538's stand: mint housing with three control sockets "
        "and the lilac bowl seat; every frame", reg="top-left; place at (0, 0) in the mixer; the mixer at (80, 360) "
        "in the body")(stand)
picture(M, "mixer_bowl_ghost.svg", MW, MH, "mixer frames 1-13: dashed ghost of the bowl (part 4) on its seat",
        reg="top-left; place at (0, 0) in the mixer")(lambda: bowl_back(True))
picture(M, "mixer_bowl_back.svg", MW, MH, "mixer frames 14-45: the bowl's inside, drawn under its contents; "
        "frames 14-15 drop it in from (0, -40)", reg="top-left; place at (0, 0) in the mixer")(bowl_back)
picture(M, "mixer_bowl_front.svg", MW, MH, "mixer frames 14-45: the bowl's glass front and rim, drawn over its "
        "contents", reg="top-left; place at (0, 0) in the mixer")(bowl_front)
for k in range(4):
    add(M, "mixer_swirl_%d.svg" % (k + 1), MW, MH, "mixing keyframe %d: paint in the bowl, its swirl turned %d "
        "degrees (frames 17-31 show 1-2 rising in; frames 34-44 cycle 1-4, two frames each)" % (k + 1, k * 30),
        (lambda a=k * 30: liquid(a)), reg="top-left; place at (0, 0) in the mixer, between bowl back and front")
add(M, "mixer_mixed.svg", MW, MH, "mixer frame 45: the finished mix, smooth pastel paint with sparkles",
    lambda: liquid(0, 64, True), reg="top-left; place at (0, 0) in the mixer, between bowl back and front")


def control(kind, on=False):
    s = 70
    c = s / 2
    if kind == "power":
        col = MINT if on else ROSE
        knob = (c + 9) if on else (c - 9)
        return svg(s, s, [disc(c, c, 27, light(col, 0.2) if on else col),
                          rect(c - 8, c - 19, 16, 38, 8, dark(col, 0.35), dark(col, 0.5), 2.5),
                          circle(c, knob, 9, WHITE, INK, 3)])
    if kind == "mix":
        pts = []
        for i in range(29):
            t = i / 28.0
            a = t * 4.4 * math.pi
            pts.append((c + 17 * t * math.cos(a), c + 17 * t * math.sin(a)))
        sw = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
        return svg(s, s, [disc(c, c, 27, PINK, dark(ROSE)), glyph([("line", sw)], 6, INK, WHITE, 3)])
    return svg(s, s, [disc(c, c, 27, SUN), star(c, c + 1, 15, WHITE, INK, 3)])


CTRL_REG = "centre: place at (-35, -35) on the control's socket in the mixer"
picture(M, "ctrl_power_off.svg", 70, 70, "mixer hit1 (power switch), off: rose button, switch down; frames 1-2; hit1 is "
        "a 60 x 60 box on it", reg=CTRL_REG + " (90, 208)")(lambda: control("power"))
picture(M, "ctrl_power_on.svg", 70, 70, "mixer hit1, on: mint button, switch up; frames 3-45",
        reg=CTRL_REG + " (90, 208)")(lambda: control("power", True))
picture(M, "ctrl_mix.svg", 70, 70, "mixer hit2 (mix): pink button with a swirl; hit2 is a 60 x 60 box on it",
        reg=CTRL_REG + " (200, 208)")(lambda: control("mix"))
picture(M, "ctrl_go.svg", 70, 70, "mixer hit3 (finish): sunshine button with a star; hit3 is a 60 x 60 box on it",
        reg=CTRL_REG + " (310, 208)")(lambda: control("go"))


def glow_ring():
    return svg(100, 100, [circle(50, 50, 44, "none", WHITE, 8, opacity=0.9),
                          circle(50, 50, 44, "none", SUN, 4),
                          sparkle(88, 14, 9, WHITE), sparkle(12, 84, 7, WHITE)])


picture(M, "ctrl_armed.svg", 100, 100, "ring round an armed control: under hit1 at frame 2, hit2 at 16, hit3 at 33 "
        "(a clip may pulse its alpha)", reg="centre: place at (-50, -50) on the control")(glow_ring)


def part_bowl():
    inner = []
    for piece in (bowl_back(), bowl_front()):
        inner.append(piece[piece.index(">") + 1:piece.rindex("</svg>")])
    return svg(280, 170, [g(inner, "translate(-60 -14)")])


picture(M, "part_bowl.svg", 280, 170, "part 4, the glass bowl alone: item4 of the parts tray and frame 4 of obj",
        reg=centre_reg(280, 170) + "; the bowl's centre")(part_bowl)


# ------------------------------------------------------------ sparkle, hand, result

def burst(k):
    out = []
    rays = [(0, 70), (45, 52), (90, 70), (135, 52), (180, 70), (225, 52), (270, 70), (315, 52)]
    grow = [0.45, 0.85, 1.0][k]
    for i, (a, r) in enumerate(rays):
        rr = r * grow
        x, y = 100 + rr * math.cos(math.radians(a + k * 12)), 100 + rr * math.sin(math.radians(a + k * 12))
        col = [SUN, WHITE, PINK, SKY][i % 4]
        out.append(sparkle(x, y, (16 if r == 70 else 11) * (1.15 - 0.25 * k), col, opacity=1 - 0.3 * k))
    out.append(star(100, 100, 22 * (1.2 - 0.35 * k), SUN, dark(SUN), 3))
    return svg(200, 200, out)


for k in range(3):
    add(M, "sparkle_%d.svg" % (k + 1), 200, 200, "the mixer's anim (Symbol365_539) frame 2: sparkle keyframe %d of 3 "
        "(frame 1 is still: nothing drawn)" % (k + 1), (lambda i=k: burst(i)),
        reg=centre_reg(200, 200) + "; anim sits over the bowl, (200, 60) in the mixer")


def hand(press=False):
    """A pointing hand, index finger up, fingertip at (30, 6)."""
    sk = "#F9D7C3"
    dy = 6 if press else 0
    out = []
    if press:
        out.append(circle(30, 8, 18, "none", WHITE, 5, opacity=0.9))
    out.append(g([
        path("M22 12Q22 2 30 2Q38 2 38 12L38 46Q46 40 52 46Q60 42 64 50Q72 46 76 56L76 80Q76 104 54 106"
             "L40 106Q26 106 20 92L8 68Q4 58 12 56Q18 54 22 62Z", sk, dark(sk, 0.35), OUTLINE),
        line_path("M52 48L52 62M64 52L64 64", dark(sk, 0.35), 3),
        rect(26, 8, 6, 26, 3, WHITE, opacity=0.55),
        rect(30, 90, 38, 14, 6, ROSE, dark(ROSE), 3)], "translate(0 %d)" % dy))
    return svg(90, 116, out)


picture(M, "hint_hand.svg", 90, 116, "hint hand (hand_mc of the popup, of the parts tray, of each tube; hand_mcs4 of "
        "the mixer), frame 1: pointing up", reg="fingertip (30, 6): place at (-30, -6) so the clip's origin is what "
        "it points at")(hand)
picture(M, "hint_hand_tap.svg", 90, 116, "hint hand, frame 2: pressing, with a tap ring at the fingertip",
        reg="fingertip (30, 6): place at (-30, -6)")(lambda: hand(True))


def final_plate():
    out = []
    rays = 16
    d = []
    for i in range(rays):
        a0 = math.radians(i * 360.0 / rays)
        a1 = math.radians((i + 0.5) * 360.0 / rays)
        d.append("M120 120L%s %sL%s %sZ" % (f(120 + 118 * math.cos(a0)), f(120 + 118 * math.sin(a0)),
                                            f(120 + 118 * math.cos(a1)), f(120 + 118 * math.sin(a1))))
    out.append(path("".join(d), light(SUN, 0.3), opacity=0.85))
    out.append(disc(120, 120, 88, CREAM, dark(SUN, 0.1), 4, highlight=False))
    out.append(circle(120, 120, 76, WHITE, light(LILAC, 0.2), 3))
    out += [sparkle(34, 40, 14, WHITE), sparkle(206, 56, 11, WHITE), sparkle(200, 200, 13, WHITE)]
    return svg(240, 240, out)


picture(M, "final_plate.svg", 240, 240, "final_mc's plate: sunburst rosette behind the result chip cc (the chip at "
        "scale 1.7 on the centre)", reg=centre_reg(240, 240) + "; final_mc suggested at (1090, 360) in the popup, it "
                                                              "grows from its centre")(final_plate)


# ------------------------------------------------------------ trays

def board(w, h, colour=LILAC, window=None):
    out = [panel(0, 0, w, h - SHADOW_DY, colour, r=28)]
    if window:
        x, y, ww, wh = window
        out.append(rect(x, y, ww, wh, 20, CREAM, dark(colour, 0.2), 3))
    return out


TRAY_W, TRAY_H = 300, 604


def tray_parts():
    out = board(TRAY_W, TRAY_H, LILAC, (16, 70, 268, 514))
    for cx, cy in ((85, 205), (215, 205), (85, 455), (215, 455)):
        out.append(ellipse(cx, cy + 100, 50, 12, dark(LILAC, 0.05), opacity=0.35))
        out.append(rect(cx - 60, cy - 118, 120, 236, 22, "none", light(LILAC, 0.1), 3, extra=DASH))
    out.append(g([glyph([("shape", "M-22 -4h44l-4 20h-36Z"), ("line", "M-14 -4Q-14 -20 0 -20Q14 -20 14 -4")],
                        5, INK, WHITE, 3)], "translate(150 36)"))
    return svg(TRAY_W, TRAY_H, out)


picture(M, "tray_parts.svg", TRAY_W, TRAY_H, "panel, the parts tray: lilac board with four dashed cradles; item1-item3 "
        "(tubes, scale 0.85) centred at (85, 205), (215, 205), (85, 455), item4 (bowl, scale 0.7) at (215, 455)",
        reg="top-left; place at (30, 90) in panel, so panel at x -400 hides it")(tray_parts)

SWATCHES = [(60, 150), (150, 150), (240, 150), (60, 246), (150, 246), (240, 246), (60, 342), (150, 342),
            (240, 342), (60, 438), (150, 438), (240, 438), (105, 534), (195, 534)]


def tray_colours():
    out = board(TRAY_W, TRAY_H, PINK, (16, 92, 268, 492))
    for cx, cy in SWATCHES:
        out.append(circle(cx, cy + 3, 40, dark(PINK, 0.05), opacity=0.25))
    return svg(TRAY_W, TRAY_H, out)


picture(M, "tray_colours.svg", TRAY_W, TRAY_H, "panel1, the colour tray's board (every frame): pink with a cream "
        "window; tabs s1-s3 at (14, 10), (110, 10), (206, 10); swatches c1-c14 (frame 1) and g1-g14 (frame 2) are "
        "decor chips at scale 0.9 centred at " + ", ".join("(%d, %d)" % p for p in SWATCHES),
        reg="top-left; place at (950, 116) in panel1, so x 298.35 leaves a peek and x 1500 hides it")(tray_colours)


def tray_tip():
    out = []
    for i, (_n, col, _c) in enumerate(TUBES):
        x = 62 + i * 88
        out.append(g([tube_art(col)], "translate(%s 110) scale(0.62)" % f(x - 37)))
        if i < 2:
            out.append(icon("coin_plus", x + 44, 190, 0.42, ow=3))
    out.append(icon("next", 150, 300, 0.8).replace("translate(150 300)", "translate(150 300) rotate(90)"))
    mixed = liquid(0, 64, True)
    front = bowl_front()
    out.append(g([mixed[mixed.index(">") + 1:-7], front[front.index(">") + 1:-7]], "translate(-10 350) scale(0.8)"))
    out.append(hand_small(196, 196))
    return svg(TRAY_W, TRAY_H, out, interior_clip("bw"))


def hand_small(x, y):
    h = hand()
    return g([h[h.index(">") + 1:-7]], "translate(%s %s) scale(0.5)" % (f(x), f(y)))


picture(M, "tray_colours_tip.svg", TRAY_W, TRAY_H, "panel1 frame 3 (tab 3 arms no swatches): a picture of the recipe "
        "idea, three tubes added into the bowl, over the board", reg="top-left; same place as tray_colours")(tray_tip)


def tab(kind):
    w, h = 80, 72
    col = [CREAM, CREAM, SUN][kind - 1]
    out = [rect(2, 2 + SHADOW_DY, w - 4, h - 8, 18, INK, opacity=SHADOW_OPACITY),
           rect(2, 2, w - 4, h - 8, 18, col, dark(PINK, 0.2) if kind < 3 else dark(SUN), OUTLINE)]
    if kind == 3:
        out.append(star(40, 34, 19, WHITE, INK, 3))
    else:
        cols = [ROSE, SUN, SKY] if kind == 1 else [light(PINK, 0.45), light(SUN, 0.45), light(SKY, 0.45)]
        for i, c in enumerate(cols):
            out.append(circle(20 + i * 20, 34, 10, c, dark(c, 0.25), 2.5))
    return svg(w, h, out)


for k, what in ((1, "bright colours (three bold dots)"), (2, "pastel colours (three soft dots)"),
                (3, "the tip page (a star)")):
    add(M, "tab_family_%d.svg" % k, 80, 72, "colour tray tab s%d: %s" % (k, what), (lambda i=k: tab(i)),
        reg="top-left; at (%d, 10) in the tray board" % (14 + 96 * (k - 1)))

PATTERN_SPOTS = [(90 + 120 * (i % 2), 130 + 98 * (i // 2)) for i in range(10)]


def tray_patterns():
    out = board(TRAY_W, TRAY_H, SKY, (16, 70, 268, 514))
    for cx, cy in PATTERN_SPOTS:
        out.append(circle(cx, cy + 3, 42, dark(SKY, 0.05), opacity=0.25))
    return svg(TRAY_W, TRAY_H, out)


picture(M, "tray_patterns.svg", TRAY_W, TRAY_H, "panel2, the pattern tray: sky board with a cream window; p1-p10 "
        "(decor chip_12 with pattern_kk over it, scale 0.95) centred at " + ", ".join(
            "(%d, %d)" % p for p in PATTERN_SPOTS) + "; its close_bt (decor drawer_arrow_open, a tab pointing the way the tray slides) at (288, 244)",
        reg="top-left; place at (30, 90) in panel2, so x -500 hides it")(tray_patterns)


def backdrop():
    W, H = 1280, 768
    out = [rect(0, 0, W, H, 0, light(LILAC, 0.55))]
    for i in range(0, 14):
        for j in range(0, 8):
            if (i + j) % 2 == 0:
                out.append(circle(50 + i * 96, 40 + j * 90, 9, WHITE, opacity=0.45))
    out.append(rect(0, 650, W, 118, 0, CREAM))
    out.append(rect(0, 646, W, 16, 8, light(PINK, 0.2), dark(PINK, 0.2), 3))
    out.append(rect(0, 700, W, 6, 0, light(PINK, 0.6)))
    out += [sparkle(345, 120, 16, WHITE), sparkle(940, 70, 12, WHITE), sparkle(1230, 610, 14, WHITE)]
    return svg(W, H, out)


picture(M, "machine_bg.svg", 1280, 768, "the popup Symbol310_518's backdrop: lilac lab wall with white dots and a "
        "cream counter the body stands on (plinth bottom at y 706)", reg="top-left; at (0, 0) in the popup")(backdrop)


# ------------------------------------------------------------ notes and names

note(M, "Suggested popup layout (stage px): machine_bg (0, 0); machine_mc (body) at (360, 70); panel, panel2 and "
        "panel1 at (0, 0) with their boards at (30, 90), (30, 90) and (950, 116); tw_mc / tw_mc1 / tw_mc5 land on "
        "the funnel mouth, (640, 440), at scale 0.7; final_mc at (1090, 360); done_bt (shell btn_done) at "
        "(950, 610); close_bt (shell btn_close) at (1184, 16).")
note(M, "Tube clips tubecopy4_531, tubecopy5_536, tubecopy6_537 (45 frames; origin = socket point): frame 1 "
        "tube_ghost + collar_open; frames 2-6 (to 8 for tubecopy6_537) tube_n slides down from y -150 to y -34 and "
        "waits there with collar_open (hit1 = the tube's box, 100 x 200 at (-50, -200)); the following frames to the "
        "insert sound slide it to y 0 and close the collar (collar_closed); to frame 30 a small squash bounce "
        "(scaleY 0.94 then 1); 32 the ready look (tube_n + collar_closed); 33-38 tube_n_squeeze_1, 39-45 "
        "tube_n_squeeze_2, flow_n over the pipe in 36-44. Colours: s1 rose, s2 sunshine, s3 sky.")
note(M, "Mixer Symbol7copy3_538 (45 frames; all its pictures are 400 x 270 at (0, 0), controls centred on their "
        "sockets hit1 (90, 208), hit2 (200, 208), hit3 (310, 208)): always mixer_stand and the three controls; 1-13 "
        "mixer_bowl_ghost; 1-2 ctrl_power_off (2 with ctrl_armed), 3-45 ctrl_power_on; 14-15 bowl back and front "
        "drop in from y -40; 16 ctrl_armed on hit2; 17-31 mixer_swirl_1 then _2 fade in between bowl back and "
        "front; 32 ready (bowl, power on, no paint); 33 ctrl_armed on hit3; 34-44 mixer_swirl_1-4 cycling two frames "
        "each; 45 mixer_mixed. anim (Symbol365_539) over the bowl at (200, 60): frame 1 empty, frame 2 a clip "
        "playing sparkle_1-3.")
note(M, "Reused pictures: colour swatches c1-c14 / g1-g14, previews tw_mc / tw_mc1 (frame k = chip k / chip 14 + k) "
        "and the result chip cc (元件57copy_438) are decor/chip_01..28.svg with decor/pattern_01..10.svg and "
        "decor/pattern_none.svg (chips.json has the colours); pattern swatches p1-p10 and tw_mc5 are decor/chip_12.svg "
        "(lilac) with decor/pattern_kk.svg over it; done_bt = shell/btn_done.svg, close_bt and panel2's close_bt = "
        "shell/btn_close.svg.")

for spec_name, files in [
        ("Symbol310_518 (the popup)", "machine_bg.svg (+ the children below)"),
        ("machine_mc = Symbol6copy3_530 (body)", "body.svg"),
        ("s1 / s2 / s3 = tubecopy4_531 / tubecopy5_536 / tubecopy6_537", "tube_ghost.svg, tube_1..3.svg, "
         "tube_1..3_squeeze_1/2.svg, collar_open.svg, collar_closed.svg, flow_1..3.svg"),
        ("tube hit1", "a 100 x 200 box over the tube (no picture)"),
        ("s4 = Symbol7copy3_538 (mixer)", "mixer_stand.svg, mixer_bowl_ghost.svg, mixer_bowl_back.svg, "
         "mixer_bowl_front.svg, mixer_swirl_1..4.svg, mixer_mixed.svg"),
        ("s4 hit1 / hit2 / hit3", "ctrl_power_off.svg / ctrl_power_on.svg, ctrl_mix.svg, ctrl_go.svg; ctrl_armed.svg"),
        ("anim = Symbol365_539", "sparkle_1..3.svg (frame 2)"),
        ("hand_mc, hand_mcs4", "hint_hand.svg, hint_hand_tap.svg"),
        ("panel (parts tray), item1-item4", "tray_parts.svg; items tube_1..3.svg, part_bowl.svg"),
        ("obj (frames 1-4)", "tube_1.svg, tube_2.svg, tube_3.svg, part_bowl.svg"),
        ("panel1 (colour tray), frames 1-3", "tray_colours.svg; frame 3 adds tray_colours_tip.svg"),
        ("panel1 s1 / s2 / s3", "tab_family_1.svg / tab_family_2.svg / tab_family_3.svg"),
        ("panel1 c1-c14, g1-g14", "decor/chip_01..14.svg, decor/chip_15..28.svg"),
        ("panel2 (pattern tray), p1-p10", "tray_patterns.svg; decor/chip_12.svg + decor/pattern_01..10.svg"),
        ("panel2 close_bt", "decor/drawer_arrow_open.svg"),
        ("close_bt", "shell/btn_close.svg"),
        ("tw_mc, tw_mc1 (frames 1-14)", "decor/chip_01..14.svg, decor/chip_15..28.svg"),
        ("tw_mc5 (frames 1-10)", "decor/chip_12.svg + decor/pattern_01..10.svg"),
        ("final_mc, its cc = 元件57copy_438", "final_plate.svg; decor/chip_kk.svg + decor/pattern_kk.svg"),
        ("done_bt", "shell/btn_done.svg")]:
    name(M, spec_name, files)
