"""Where things sit in the foot spa, in stage pixels (the feet layer `leg` is at 0, 0).

The feet are the studio's own drawing (tools/art/studio: make_studio.left_foot and
geometry), same size and tone 1, spread a little wider so each stands in the tub on
its own; every per-foot picture is drawn in that foot's design units, so overlays can
never drift from the feet.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ART, "studio"))
sys.path.insert(0, ART)

import geometry as geo  # noqa: E402

K = geo.K

# Both feet with their legs: one picture at FEET_AT on the stage.
FEET_AT = (555.0, 56.0)
FEET_W, FEET_H = 590, 712
FOOT_TX = {"L": 8.4, "R": 581.6}   # design x = 0 of each foot inside the feet picture
FOOT_TY = 14.0

# A per-foot spot canvas (socks, foam, masks ...) covers one foot from the toes to the ankle.
SPOT_W, SPOT_H = 270, 612
SPOT_Y0_DESIGN = 30.0


def design_to_stage(side, dx, dy):
    x0, y0 = FEET_AT
    if side == "L":
        return x0 + FOOT_TX["L"] + K * dx, y0 + FOOT_TY + K * dy
    return x0 + FOOT_TX["R"] - K * dx, y0 + FOOT_TY + K * dy


def spot_transform(side):
    """SVG transform from foot design units into a per-foot spot canvas."""
    ty = 5 - SPOT_Y0_DESIGN * K
    if side == "L":
        return "matrix(%.4f 0 0 %.4f 5 %.3f)" % (K, K, ty)
    return "matrix(%.4f 0 0 %.4f %d %.3f)" % (-K, K, SPOT_W - 5, ty)


def spot_origin(side):
    """Stage position of a per-foot spot canvas's top-left."""
    sx, sy = design_to_stage(side, 0.0, 0.0)
    y = sy - 5 + SPOT_Y0_DESIGN * K
    x = sx - 5 if side == "L" else sx - (SPOT_W - 5)
    return round(x, 2), round(y, 2)


def foot_centre(side):
    return design_to_stage(side, 118.0, 300.0)


# The tub around both feet (top view, its near end runs off the bottom edge).
TUB_AT = (540, 64)
TUB_W, TUB_H = 620, 704
TUB_RIM = 26

# The zoomed foot: a magnifier lens over the tub, the foot at ZOOM times its size.
LENS_C = (850.0, 400.0)
LENS_R = 290.0
ZOOM = 2.0
ZOOM_X0 = {"L": 850.0 - 121.0 * ZOOM}   # stage x of design x = 0 (left foot)
ZOOM_Y0 = 66.0


def zoom_point(side, dx, dy):
    x = ZOOM_X0["L"] + ZOOM * dx
    if side == "R":
        x = 2 * LENS_C[0] - x
    return round(x, 1), round(ZOOM_Y0 + ZOOM * dy, 1)


# Spots of the zoomed foot, in foot design units (mirrored for the right foot).
CALLUSES = [(78.0, 232.0, 34.0, -12.0), (168.0, 214.0, 40.0, 8.0), (206.0, 250.0, 26.0, 70.0)]  # x, y, size, tilt
HAIR_TOES = [4, 2]          # big toe and middle toe knuckles carry hair, plus the instep
HAIR_INSTEP = (124.0, 282.0)


def toe_point(i, u, v):
    cx, ty, w, a = geo.TOES[i]
    return geo.rot(cx + u * w / 2, ty + v * w, cx, geo.TOE_BASE_Y, a)


def hair_spots():
    out = []
    for t in HAIR_TOES:
        out.append(toe_point(t, 0.0, 1.25 if t < 4 else 1.1))
    out.append(HAIR_INSTEP)
    return out


# Timers, plate, bar, buttons and decorations (stage positions of the clips' origins).
INNER_TIMER = (508.0, 372.0)      # the hourglass's centre; the hint hand's fingertip is at (508, 291)
TIMER_SHELF = (436.0, 430.0)      # top-left of the shelf picture
CLOCK_AT = (470.0, 168.0)         # place15's centre
PLATE_X = 462.0                    # the basket's centre x; y 700 in, 1800 out
LOADER_AT = (570.0, 6.0)           # top-left of the bar
DONE_AT = (1171.0, 700.0)          # done_bt's centre once it has slid in
BACK_AT = (1172.0, 8.0)            # bt_mc's top-left
ANGLE_AT = (1160.0, 150.0)         # angle's top-left
TRAY_ITEMS = [(170.0, 168.0), (170.0, 392.0), (170.0, 616.0)]   # item centres on every tray page
HAND_STEP7 = {"L": (657.0, 566.0), "R": (1014.0, 623.0)}
HAND_STEP12 = (508.0, 291.0)
