"""Where the feet, the toes and the nails are.

One drawing of the left foot in design units; the picture scales it by K and
mirrors it about the picture's centre line for the right foot. Every nail is
placed from the toe it belongs to, so the nail table and the feet picture can
never drift apart: both are computed here.

Nail index order is the screen's reading order, left to right: 0..4 are the
left foot from the little toe to the big toe, 5..9 the right foot from the big
toe to the little toe.
"""

import math

FEET_W, FEET_H = 540, 740
# Where the feet picture (and the nail container) sits inside the feet clip, so
# the feet land centred on the 1280 x 768 stage at the nail-care and polish
# screens' placement, toes about 140 px below the top edge.
FEET_OFFSET = (-85.0, 225.0)

K = 1.073          # design units -> picture px
OX, OY = 14.0, 14.0  # left foot's design origin in the picture

# Toes of the left foot, from the little toe (outer side) to the big toe
# (inner side): centre x, top y, width, tilt in degrees (negative = tip outwards).
TOES = [
    (38.0, 120.0, 36.0, -15.0),
    (75.0, 93.0, 40.0, -8.0),
    (115.0, 75.0, 42.0, -4.0),
    (156.0, 62.0, 44.0, -1.5),
    (200.0, 47.0, 60.0, 1.0),
]
TOE_BASE_Y = 178.0  # toes run down into the foot body to here

SHAPES = ["round", "square", "almond", "pointed"]
# The shape frame of the nail holder that shows each shape.
SHAPE_FRAME = {"round": 2, "square": 3, "almond": 4, "pointed": 5}


def to_picture(x, y):
    return OX + K * x, OY + K * y


def rot(px, py, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = px - cx, py - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


def nail_size(toe_index):
    """Width and height (round shape) of a toe's nail in picture px."""
    _cx, _ty, w, _a = TOES[toe_index]
    wn = w * (0.66 if toe_index == 4 else 0.64) * K
    hn = wn * (0.9 if toe_index == 4 else 0.94)
    return wn, hn


def nail_anchor_design(toe_index):
    """Nail centre on the toe's axis, in design units, before mirroring."""
    cx, ty, w, a = TOES[toe_index]
    wn, hn = nail_size(toe_index)
    local_y = ty + 0.085 * w + (hn / K) / 2
    return rot(cx, local_y, cx, TOE_BASE_Y, a), a


def nails():
    """The ten nails: index, foot, toe (0 little .. 4 big), centre (px), rotation, width, height."""
    out = []
    for i in range(10):
        if i < 5:
            toe, mirror = i, False
        else:
            toe, mirror = 9 - i, True
        (dx, dy), a = nail_anchor_design(toe)
        x, y = to_picture(dx, dy)
        if mirror:
            x, a = FEET_W - x, -a
        wn, hn = nail_size(toe)
        out.append({"index": i, "foot": "right" if mirror else "left", "toe": toe,
                    "x": x, "y": y, "rotation": a, "width": wn, "height": hn})
    return out


# ---------------------------------------------------------------- nail shapes
# In nail-local px: origin at the nail centre, y grows towards the cuticle.
# Every shape shares the sides and the cuticle curve; only the free edge
# differs, so the nail beds drawn on the bare toes fit under all four.

def _fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def shape_top(shape, w, h):
    """Topmost y of a shape (the free edge's tip)."""
    t = -h / 2
    return {"round": t, "square": t, "almond": t - 0.28 * h, "pointed": t - 0.5 * h}[shape]


def shape_segments(shape, w, h):
    """The outline as a list of cubic segments ((x0,y0),(x1,y1),(x2,y2),(x3,y3))."""
    a, t, b = w / 2, -h / 2, h / 2
    k = 0.5523
    cb = 0.36 * h             # depth of the cuticle curve
    yb = b - cb               # where the straight sides meet the cuticle curve
    segs = []
    # cuticle: right side bottom -> base centre -> left side bottom
    segs.append(((a, yb), (a, yb + k * cb), (k * a, b), (0, b)))
    segs.append(((0, b), (-k * a, b), (-a, yb + k * cb), (-a, yb)))
    if shape == "round":
        ry = 0.62 * a
        ys = t + ry
        segs.append(((-a, yb), (-a, yb), (-a, ys), (-a, ys)))
        segs.append(((-a, ys), (-a, ys - k * ry), (-k * a, t), (0, t)))
        segs.append(((0, t), (k * a, t), (a, ys - k * ry), (a, ys)))
        segs.append(((a, ys), (a, ys), (a, yb), (a, yb)))
    elif shape == "square":
        r = 0.26 * a
        segs.append(((-a, yb), (-a, yb), (-a, t + r), (-a, t + r)))
        segs.append(((-a, t + r), (-a, t + r - k * r), (-a + r - k * r, t), (-a + r, t)))
        segs.append(((-a + r, t), (-a + r, t), (a - r, t), (a - r, t)))
        segs.append(((a - r, t), (a - r + k * r, t), (a, t + r - k * r), (a, t + r)))
        segs.append(((a, t + r), (a, t + r), (a, yb), (a, yb)))
    elif shape == "almond":
        tip = shape_top("almond", w, h)
        ys = t + 0.3 * h
        d = ys - tip
        segs.append(((-a, yb), (-a, yb), (-a, ys), (-a, ys)))
        segs.append(((-a, ys), (-a, ys - 0.55 * d), (-0.42 * a, tip), (0, tip)))
        segs.append(((0, tip), (0.42 * a, tip), (a, ys - 0.55 * d), (a, ys)))
        segs.append(((a, ys), (a, ys), (a, yb), (a, yb)))
    elif shape == "pointed":
        tip = shape_top("pointed", w, h)
        ys = t + 0.3 * h
        d = ys - tip
        segs.append(((-a, yb), (-a, yb), (-a, ys), (-a, ys)))
        segs.append(((-a, ys), (-a, ys - 0.42 * d), (-0.16 * a, tip + 0.1 * d), (0, tip)))
        segs.append(((0, tip), (0.16 * a, tip + 0.1 * d), (a, ys - 0.42 * d), (a, ys)))
        segs.append(((a, ys), (a, ys), (a, yb), (a, yb)))
    else:
        raise KeyError(shape)
    return segs


def shape_path(shape, w, h, dx=0.0, dy=0.0, scale=1.0):
    segs = shape_segments(shape, w, h)

    def p(pt):
        return "%s %s" % (_fmt(dx + pt[0] * scale), _fmt(dy + pt[1] * scale))

    d = "M" + p(segs[0][0])
    for s in segs:
        if s[0] == s[1] and s[2] == s[3]:
            d += "L" + p(s[3])
        else:
            d += "C" + p(s[1]) + " " + p(s[2]) + " " + p(s[3])
    return d + "Z"


def shape_polygon(shape, w, h, n=16):
    pts = []
    for p0, p1, p2, p3 in shape_segments(shape, w, h):
        for i in range(n):
            t = i / n
            u = 1 - t
            pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                        u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def inside(poly, x, y):
    c = False
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            c = not c
    return c


def bed(w, h):
    """The nail bed drawn on the bare toe: an ellipse (cx, cy, rx, ry) under every shape."""
    return 0.0, 0.0, 0.34 * w, 0.36 * h


def check_beds():
    """Every nail bed lies inside all four shapes (with the outline's width to spare)."""
    for toe in range(5):
        w, h = nail_size(toe)
        cx, cy, rx, ry = bed(w, h)
        for shape in SHAPES:
            poly = shape_polygon(shape, w, h)
            for i in range(36):
                a = math.radians(i * 10)
                x, y = cx + (rx + 1.5) * math.cos(a), cy + (ry + 1.5) * math.sin(a)
                if not inside(poly, x, y):
                    raise AssertionError("bed of toe %d pokes out of %s at %.1f %.1f" % (toe, shape, x, y))


def bounds(shape, w, h):
    pts = shape_polygon(shape, w, h)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)
