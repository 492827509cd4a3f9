#!/usr/bin/env python3
"""Writes spa.json: the foot-spa scene `cleanbg` (Symbol21_120) and every clip it places.

Positions come from the spa art's own layout (tools/art/spa/layout.py and spots.json), so the
spots always sit on the pictures drawn for them. The feet layer `leg` is at (0, 0) in the scene,
so positions in leg are stage positions.

Clips that show the same behaviour with different art (a spot on each foot, the ten toenails,
the tools' in-use looks) are one C++ class registered under several library names: the base
name for the first art, "<name>_<variant>" for the others (src/spa/RegisterSpa.cpp lists them).

Hints (`target1`, `target2`) are placed hidden; the scene shows them. A rub spot's hint lives
until the frame before its end, so a finished spot shows no hint; the water's and the drop
spots' hints live on every frame, and the scene hides them itself.

Run: python3 assets/clips/spa/make_spa_clips.py   (rewrites spa.json next to it)
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(REPO, "tools", "art", "spa"))

import layout  # noqa: E402

with open(os.path.join(REPO, "tools", "art", "spa", "spots.json"), encoding="utf-8") as f:
    SPOTS = json.load(f)

CANVAS = {s: tuple(SPOTS["spotCanvas"][s]) for s in "LR"}


def r2(v):
    return round(v, 2)


def pic(file, x=0, y=0, frames=None, name=None, **extra):
    p = {"picture": "spa/" + file, "x": r2(x), "y": r2(y)}
    if frames is not None:
        p["frames"] = frames
    if name:
        p["name"] = name
    p.update(extra)
    return p


def shell_pic(file, x=0, y=0, **extra):
    p = {"picture": "shell/" + file, "x": x, "y": y}
    p.update(extra)
    return p


def sym(name, symbol, x=0, y=0, frames=None, **extra):
    p = {"symbol": symbol, "x": r2(x), "y": r2(y)}
    if name:
        p["name"] = name
    if frames is not None:
        p["frames"] = frames
    p.update(extra)
    return p


def clip(name, frames, children, stop_all=False):
    item = {"name": name, "frames": frames, "children": children}
    if stop_all:
        item["stop"] = list(range(1, frames + 1))
    return item


def ring(cx, cy, scale, name="target1", frames=None):
    """A hidden hint ring centred on (cx, cy)."""
    half = 60 * scale
    return pic("hint_ring.svg", cx - half, cy - half, frames=frames, name=name, scaleX=scale, scaleY=scale,
               visible=False)


def star(cx, cy, frame, art=2, scale=1.0):
    half = 80 * scale
    return pic("star_pop_%d.svg" % art, cx - half, cy - half, frames=frame, scaleX=scale, scaleY=scale)


def spans(frames_to_pic):
    """[(first, last, picture)] for runs of equal pictures in a {frame: picture} map."""
    out = []
    for f in sorted(frames_to_pic):
        p = frames_to_pic[f]
        if out and out[-1][2] == p and out[-1][1] == f - 1:
            out[-1][1] = f
        else:
            out.append([f, f, p])
    return out


def foot_centre_local(side):
    cx, cy = layout.foot_centre(side)
    ox, oy = CANVAS[side]
    return cx - ox, cy - oy


items = []

# ---------------------------------------------------------------- per-foot spots (canvas art)
# Each sits at its foot's canvas origin in leg; its pictures fill the canvas at (0, 0).


def foot_spot(name, frames, runs, side, hint_frames=None, star_at=None, extra=()):
    cx, cy = foot_centre_local(side)
    children = [pic(p, frames=[a, b]) for a, b, p in runs]
    children += list(extra)
    if star_at:
        children.append(star(cx, cy, star_at))
    children.append(ring(cx, cy, 1.6, frames=hint_frames))
    items.append(clip(name, frames, children))


def area(side):
    return "spot_area_%s.svg" % side


for side, suffix in (("L", ""), ("R", "_R")):
    s = side
    # place11 / place12: socks off (1-20), cucumbers on (21-27).
    foot_spot("Symbol33_172" + suffix, 27,
              [(1, 7, "sock_%s_1.svg" % s), (8, 13, "sock_%s_2.svg" % s), (14, 19, "sock_%s_3.svg" % s),
               (20, 20, area(s)), (21, 22, "cucumber_%s_1.svg" % s), (23, 24, "cucumber_%s_2.svg" % s),
               (25, 27, "cucumber_%s_3.svg" % s)],
              s, extra=[star(*foot_centre_local(s), 27)], star_at=20)
    # place41 / place42: soap foam, worked up to 50 by step 4, put at 100 at its end.
    foot_spot("SpaFootFoam_" + s, 100,
              [(1, 1, area(s)), (2, 10, "foam_%s_1.svg" % s), (11, 20, "foam_%s_2.svg" % s),
               (21, 30, "foam_%s_3.svg" % s), (31, 40, "foam_%s_4.svg" % s), (41, 100, "foam_%s_5.svg" % s)],
              s, hint_frames=[1, 99], star_at=100)
    # place111 / place112: cream dollops (drop, 30 frames).
    foot_spot("Symbol54_169" + suffix, 30,
              [(1, 1, area(s)), (2, 12, "cream_dollop_%s_1.svg" % s), (13, 24, "cream_dollop_%s_2.svg" % s),
               (25, 30, "cream_film_%s.svg" % s)],
              s, star_at=30,
              extra=[pic("cream_dollop_%s_2.svg" % s, frames=f, alpha=r2(1 - (f - 24) / 6)) for f in range(25, 30)])
    # placem111 / placem112: the cream rubbed in (50 frames).
    foot_spot("Symbol57copy2_180" + suffix, 50,
              [(1, 1, area(s)), (2, 17, "cream_rub_%s_1.svg" % s), (18, 33, "cream_rub_%s_2.svg" % s),
               (34, 50, "cream_rub_%s_3.svg" % s)],
              s, hint_frames=[1, 49], star_at=50)
    # place141 / place142: the green mask (50 frames; step 15 rinses it back to 1).
    foot_spot("Symbol10copy_168" + suffix, 50,
              [(1, 1, area(s)), (2, 13, "mask_%s_1.svg" % s), (14, 25, "mask_%s_2.svg" % s),
               (26, 37, "mask_%s_3.svg" % s), (38, 50, "mask_%s_4.svg" % s)],
              s, hint_frames=[1, 49], star_at=50)
    # place181 / place182: sparkle powder (50 frames).
    foot_spot("Symbol10copy_168_G" + s, 50,
              [(1, 1, area(s)), (2, 17, "glitter_%s_1.svg" % s), (18, 33, "glitter_%s_2.svg" % s),
               (34, 50, "glitter_%s_3.svg" % s)],
              s, hint_frames=[1, 49], star_at=50)
    # place171 / place172: the towel falls on, pats, lifts off (75 frames).
    towel = [pic(area(s), frames=[1, 75])]
    for f in range(2, 11):
        towel.append(pic("towel_%s_1.svg" % s, 0, -120 * (10 - f) / 8, frames=f))
    for f in range(11, 61):
        towel.append(pic("towel_%s_%d.svg" % (s, 1 if ((f - 11) // 5) % 2 == 0 else 2), frames=f))
    for f in range(61, 75):
        t = (f - 60) / 14
        towel.append(pic("towel_%s_3.svg" % s, 0, -60 * t, frames=f, alpha=r2(1 - t)))
    foot_spot("Symbol57_177" + suffix, 75, [], s, star_at=75, extra=towel)

# ---------------------------------------------------------------- toenails (place31 .. place310)
# The clippers snip the overgrown tip: it drops 40 px and turns 30 degrees as it fades.
for i in range(10):
    cls = ("Symbol35_140" if i < 5 else "Symbol37_148") + "_%d" % i
    art = "nail_tip_%d.svg" % i
    ch = [pic(art, -35, -52, frames=[1, 2])]
    for f in range(3, 11):
        t = (f - 2) / 8
        ch.append(sym(None, "SpaNailTipArt_%d" % i, 0, 40 * t, frames=f, rotation=30 * t, alpha=r2(1 - t)))
    ch.append(star(0, -22, 18, art=1, scale=0.5))
    ch.append(ring(0, -22, 0.45))
    items.append(clip(cls, 18, ch))
    items.append(clip("SpaNailTipArt_%d" % i, 1, [pic(art, -35, -52)], stop_all=True))

# ---------------------------------------------------------------- the water (place51)
water = [pic("water_area.svg", frames=1)]
for a, b, n in ((2, 21, 1), (22, 41, 2), (42, 61, 3), (62, 81, 4), (82, 100, 5)):
    water.append(pic("water_%d.svg" % n, frames=[a, b]))
tub_x, tub_y = layout.TUB_AT
for name, side in (("target1", "L"), ("target2", "R")):
    cx, cy = layout.foot_centre(side)
    water.append(ring(cx - tub_x, cy - tub_y, 1.4, name=name))
items.append(clip("Symbol43_161", 100, water))

# ---------------------------------------------------------------- zoomed feet and their spots
callus = [pic("callus_%d.svg" % n, -48, -48, frames=[a, b]) for a, b, n in ((1, 11, 1), (12, 22, 2), (23, 32, 3))]
items.append(clip("Symbol44_184", 33, callus + [star(0, 0, 33, art=1, scale=0.6), ring(0, 0, 0.95, frames=[1, 32])]))

for t in range(5):
    g = [pic("grime_%d_1.svg" % t, -30, -26, frames=[1, 10]), pic("grime_%d_2.svg" % t, -30, -26, frames=[11, 19]),
         star(0, 0, 20, art=1, scale=0.5), ring(0, 0, 0.6, frames=[1, 19])]
    items.append(clip("Symbol34_183" + ("" if t == 0 else "_%d" % t), 20, g))

hair = [pic("hair_1.svg", -45, -70, frames=[1, 4]), pic("mist_2.svg", -60, -85, frames=[2, 4]),
        pic("hair_2.svg", -45, -70, frames=[5, 8]), pic("mist_1.svg", -60, -85, frames=[5, 8])]
for f in range(9, 13):
    hair.append(pic("mist_1.svg", -60, -85, frames=f, alpha=r2(1 - (f - 8) / 5)))
hair += [star(0, -25, 13, art=1, scale=0.6), ring(0, -25, 0.85)]
items.append(clip("Symbol48_187", 13, hair))

items.append(clip("SpaZoomLens", 1, [pic("zoom_lens.svg", 520, 70)], stop_all=True))


def zoomed_foot(name, side_key, side):
    mirror = -1 if side == "R" else 1
    ch = [pic("zoom_foot_%s.svg" % side, 560, 110)]
    spots = SPOTS["zoomed"][side_key]
    for n in ("place81", "place82", "place83"):
        s = spots[n]
        ch.append(sym(n, "Symbol44_184", s["x"], s["y"], rotation=s["rotation"], scaleX=mirror * s["scale"],
                      scaleY=s["scale"]))
    for n in ("place91", "place92", "place93", "place94", "place95"):
        s = spots[n]
        toe = int(s["pictures"][0].split("_")[1])
        cls = "Symbol34_183" + ("" if toe == 0 else "_%d" % toe)
        ch.append(sym(n, cls, s["x"], s["y"], rotation=s["rotation"], scaleX=mirror))
    for n in ("place101", "place102", "place103"):
        s = spots[n]
        ch.append(sym(n, "Symbol48_187", s["x"], s["y"], scaleX=mirror))
    ch.append(sym("zoomtool", "SpaZoomLens"))
    items.append(clip(name, 1, ch))


zoomed_foot("Symbol17copy3_205", "left_leg", "L")
zoomed_foot("Symbol17copy3_205_R", "right_leg", "R")

# ---------------------------------------------------------------- timers
clock = [pic("clock_%02d.svg" % k, -75, -84, frames=[a, b])
         for a, b, k in spans({f: 1 + (f - 2) * 12 // 79 for f in range(2, 81)})]
clock += [pic("clock_done.svg", -75, -84, frames=81), star(0, 0, 81)]
items.append(clip("Symbol58_206", 81, clock))

glass = [pic("hourglass_ghost.svg", -55, -75, frames=1)]
glass += [pic("hourglass_%d.svg" % k, -55, -75, frames=[a, b])
          for a, b, k in spans({f: (f - 2) * 9 // 79 for f in range(2, 81)})]
glass += [pic("hourglass_done.svg", -55, -75, frames=81), star(0, 0, 81)]
items.append(clip("cover_copy_127", 81, glass))

# ---------------------------------------------------------------- the feet layer (leg)
cl, cr = CANVAS["L"], CANVAS["R"]
nails = SPOTS["toenails"]
leg = [pic("tub.svg", *layout.TUB_AT), pic("feet.svg", *SPOTS["feet"]["at"]),
       pic("dirt_L.svg", *cl, name="dust1"), pic("dirt_R.svg", *cr, name="dust2")]
for i in range(10):
    n = "place3%d" % (i + 1) if i < 9 else "place310"
    s = nails[n]
    leg.append(sym(n, ("Symbol35_140" if i < 5 else "Symbol37_148") + "_%d" % i, s["x"], s["y"],
                   rotation=s["rotation"]))
leg += [pic("foot_marks_L.svg", *cl, name="left_leg_de"), pic("foot_marks_R.svg", *cr, name="right_leg_de"),
        sym("place11", "Symbol33_172", *cl), sym("place12", "Symbol33_172_R", *cr),
        sym("place41", "SpaFootFoam_L", *cl), sym("place42", "SpaFootFoam_R", *cr),
        sym("place141", "Symbol10copy_168", *cl), sym("place142", "Symbol10copy_168_R", *cr),
        sym("place111", "Symbol54_169", *cl), sym("place112", "Symbol54_169_R", *cr),
        sym("placem111", "Symbol57copy2_180", *cl), sym("placem112", "Symbol57copy2_180_R", *cr),
        sym("place171", "Symbol57_177", *cl), sym("place172", "Symbol57_177_R", *cr),
        sym("place181", "Symbol10copy_168_GL", *cl), sym("place182", "Symbol10copy_168_GR", *cr),
        sym("place51", "Symbol43_161", *layout.TUB_AT),
        pic("timer_shelf.svg", *layout.TIMER_SHELF),
        sym("leg", "cover_copy_127", *layout.INNER_TIMER),
        sym("place15", "Symbol58_206", *layout.CLOCK_AT),
        sym("left_leg", "Symbol17copy3_205"), sym("right_leg", "Symbol17copy3_205_R")]
items.append(clip("cover_nail_126", 1, leg))

# ---------------------------------------------------------------- the tray (panel)
for n in range(1, 19):
    items.append(clip("SpaItem_%02d" % n, 1, [pic("item_%02d.svg" % n, -75, -75)], stop_all=True))
# The hint hands nudge towards what they point at.
items.append(clip("SpaTrayHand", 20, [pic("hint_hand_left.svg", -6 + 8 * math.sin(math.pi * f / 10), -66, frames=f)
                                      for f in range(1, 21)]))
items.append(clip("SpaHintHand", 20, [pic("hint_hand_down.svg", -62, -154 + 8 * math.sin(math.pi * f / 10), frames=f)
                                      for f in range(1, 21)]))
panel = [pic("tray_panel.svg", 0, 14)]
for p in range(1, 7):
    panel.append(pic("tray_dots_%d.svg" % p, 96, 690, frames=p))
    for k in range(3):
        n = 3 * p - 2 + k
        x, y = SPOTS["trayItems"][k]
        panel.append(sym("item%d" % n, "SpaItem_%02d" % n, x, y, frames=p))
panel.append(sym("hand_mc", "SpaTrayHand", visible=False))
items.append(clip("SpaPanel", 6, panel, stop_all=True))

# ---------------------------------------------------------------- the tool in the finger (obj)
DROP = {1, 2, 3, 7, 10, 11, 12, 17}
CLEAN = {4, 8, 9, 13, 14}      # Symbol1copy22_231 ("cleanso", 15 frames)
DAB = {6, 16, 18, 19}          # sagedxg_261 ("dsound", 10 frames)
HELD = {5, 15}


def look_name(n):
    if n in CLEAN:
        return "Symbol1copy22_231" + ("" if n == 4 else "_%d" % n)
    if n in DAB:
        return "sagedxg_261" + ("" if n == 6 else "_%d" % n)
    return "SpaLook_%02d" % n


def tool(n, what):
    return pic("tool_%02d_%s.svg" % (n, what), -80, -80)


for n in range(1, 20):
    if n in DROP:
        active = "carry" if n == 1 else "active"
        ch = [dict(tool(n, "idle"), frames=1), dict(tool(n, active), frames=2)]
        items.append(clip(look_name(n), 2, ch, stop_all=True))
    elif n in HELD:
        items.append(clip(look_name(n), 2, [dict(tool(n, "idle"), frames=1), dict(tool(n, "use"), frames=2)],
                          stop_all=True))
    elif n in CLEAN:
        runs = [(1, 1, "idle"), (2, 5, "use_1"), (6, 9, "use_2"), (10, 13, "use_3"), (14, 14, "use_1"),
                (15, 15, "idle")]
        items.append(clip(look_name(n), 15, [dict(tool(n, w), frames=[a, b]) for a, b, w in runs]))
    else:
        runs = [(1, 1, "idle"), (2, 4, "use_1"), (5, 7, "use_2"), (8, 9, "use_3"), (10, 10, "idle")]
        items.append(clip(look_name(n), 10, [dict(tool(n, w), frames=[a, b]) for a, b, w in runs]))

# A clear disc under the pointer: the tool stays the pointer's target over its drawing's gaps.
obj = [{"name": "hit", "shape": [["beginFill", "#FFFFFF", 0], ["drawCircle", 0, 0, 48], ["endFill"]]}]
obj += [sym("ob", look_name(n), frames=n) for n in range(1, 20)]
items.append(clip("SpaTool", 19, obj, stop_all=True))

# ---------------------------------------------------------------- bar, plate, buttons, decorations
fill_w = 424
loader = [pic("loader_track.svg"), pic("loader_mask.svg", 58, 16, name="fillMask")]
for f in range(2, 101):
    loader.append(pic("loader_fill.svg", 58 - fill_w + fill_w * (f - 1) / 99, 16, frames=f, mask="fillMask"))
loader.append(pic("loader_frame.svg"))
items.append(clip("SpaLoader", 100, loader, stop_all=True))

plate = [pic("basket_%d.svg" % k, -85, -54, frames=k) for k in (1, 2, 3)]
plate.append(ring(0, 10, 1.2))
items.append(clip("SpaPlate", 3, plate, stop_all=True))

# Done carries its caption (the shell's captioned Done pill), right edge 100 past its centre so
# that the whole pill stays on the stage at its resting x.
items.append(clip("SpaDone", 1, [sym("caption", "元件260copy6_738", -180, -52)], stop_all=True))
items.append(clip("SpaBack", 1, [pic("btn_spa_back.svg")], stop_all=True))
items.append(clip("SpaDreamBubble", 1, [pic("dream_bubble.svg")], stop_all=True))
items.append(clip("SpaAngle", 1, [sym("dreenbubble", "SpaDreamBubble"), pic("angle_client.svg", 0, 130)],
                  stop_all=True))

# ---------------------------------------------------------------- the scene
done_x, done_y = layout.DONE_AT
scene = [shell_pic("bg_foot_spa.svg", name="bg"),
         sym("leg", "cover_nail_126"),
         sym("plate", "SpaPlate", layout.PLATE_X, 1800),
         sym("loader", "SpaLoader", *layout.LOADER_AT),
         sym("angle", "SpaAngle", *layout.ANGLE_AT),
         sym("dreenbubble", "SpaDreamBubble", 1040, 150),
         sym("panel", "SpaPanel", -400, 0),
         sym("done_bt", "SpaDone", 1480, done_y),
         sym("bt_mc", "SpaBack", *layout.BACK_AT),
         sym("hand_mc", "SpaHintHand", visible=False),
         sym("obj", "SpaTool", visible=False)]
items.append(clip("Symbol21_120", 1, scene))

out = os.path.join(HERE, "spa.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump({"items": items}, f, ensure_ascii=False, indent=1)
    f.write("\n")
print("wrote", out, len(items), "items")
