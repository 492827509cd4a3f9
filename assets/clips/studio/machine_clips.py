#!/usr/bin/env python3
"""Writes the clip definitions of the colour machine popup (Symbol310_518) and its parts: the
body, the three tubes, the mixer, the sparkle, the trays, previews, result plate and buttons.

    python3 assets/clips/studio/machine_clips.py

Layout follows assets/pictures/machine/README.md; writes machine.json next to this script.
Python 3 standard library only.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

CLEAR = "#FFFFFF"

# Where the popup's parts stand (popup units = stage units: the popup covers the stage).
BODY = (360, 70)
SOCKETS = [(130, 200), (280, 200), (430, 200)]  # tubes in the body
MIXER = (80, 360)
FUNNEL = (640, 440)  # where the previews land
PREVIEW_SCALE = 0.7
FINAL = (1090, 360)
DONE = (950, 610)
CLOSE = (858, 6)  # well apart from the root's home button (1170, 10) and clear of the colour tray
PARTS_BOARD = (30, 90)
COLOURS_BOARD = (950, 116)  # its top clears the root's home button
PATTERNS_BOARD = (30, 90)

# Tubes: (clip, colour, "clickso" frame, arm frame, "insertso" frame).
TUBES = [("tubecopy4_531", 1, 2, 6, 12), ("tubecopy5_536", 2, 3, 6, 13), ("tubecopy6_537", 3, 3, 8, 16)]
TUBE_FRAMES = 45

COLOUR_SPOTS = [(60, 150), (150, 150), (240, 150), (60, 246), (150, 246), (240, 246), (60, 342), (150, 342),
                (240, 342), (60, 438), (150, 438), (240, 438), (105, 534), (195, 534)]
PATTERN_SPOTS = [(90, 130), (210, 130), (90, 228), (210, 228), (90, 326), (210, 326), (90, 424), (210, 424),
                 (90, 522), (210, 522)]
TRAY_ITEMS = [(85, 205, 0.85), (215, 205, 0.85), (85, 455, 0.85), (215, 455, 0.62)]


def pic(file, x=0, y=0, **kw):
    d = {"picture": file, "x": round(x, 2), "y": round(y, 2)}
    d.update(kw)
    return d


def m(file):
    return "machine/" + file


def box(x, y, w, h, name=None, **kw):
    d = {"shape": [["beginFill", CLEAR, 0], ["drawRect", x, y, w, h], ["endFill"]]}
    if name:
        d["name"] = name
    d.update(kw)
    return d


def item(name, frames=1, children=(), stop=None, labels=None):
    d = {"name": name, "frames": frames}
    if stop:
        d["stop"] = stop
    if labels:
        d["labels"] = labels
    d["children"] = list(children)
    return d


def lerp(a, b, t):
    return a + (b - a) * t


def hint_hand():
    """The hint hand: fingertip at the origin, pointing up, tapping."""
    return item("MachineHintHand", 16, [pic(m("hint_hand.svg"), -30, -6, frames=[1, 8]),
                                        pic(m("hint_hand_tap.svg"), -30, -6, frames=[9, 16])])


def tray_hand():
    """The parts tray's hint: stands 100 to the right of the part and points back at it."""
    return item("MachineTrayHand", 1, [{"symbol": "MachineHintHand", "x": -58, "y": 44, "rotation": -35}])


def tube(clip, n, click, arm, insert):
    tube_file = m("tube_%d.svg" % n)
    c = [pic(m("tube_ghost.svg"), -60, -200, frames=1)]
    # Frames 2 to the arm frame: the tube comes down from above and waits over the open collar.
    for f in range(2, arm + 1):
        t = (f - 2) / max(1, arm - 2)
        c.append(pic(tube_file, -60, -200 + lerp(-150, -34, t), frames=f))
    # Then it slides into the socket by the insert frame.
    for f in range(arm + 1, insert):
        t = (f - arm) / (insert - arm)
        c.append(pic(tube_file, -60, -200 + lerp(-34, 0, t), frames=f))
    # A little squash as it settles, then the ready look.
    squash = {24: 0.97, 25: 0.94, 26: 0.94, 27: 0.97}
    f = insert
    while f <= 32:
        s = squash.get(f)
        if s:
            c.append(pic(tube_file, -60, -200 * s, scaleY=s, frames=f))
            f += 1
        else:
            end = min([k for k in squash if k > f] + [33]) - 1
            c.append(pic(tube_file, -60, -200, frames=[f, end]))
            f = end + 1
    c.append(pic(m("tube_%d_squeeze_1.svg" % n), -60, -200, frames=[33, 38]))
    c.append(pic(m("tube_%d_squeeze_2.svg" % n), -60, -200, frames=[39, 45]))
    c.append(pic(m("flow_%d.svg" % n), -14, 6, frames=[36, 44]))
    c.append(pic(m("collar_open.svg"), -60, -200, frames=[1, insert - 1]))
    c.append(pic(m("collar_closed.svg"), -60, -200, frames=[insert, TUBE_FRAMES]))
    c.append({"name": "hit1", "symbol": "MachineTubeHit"})
    c.append({"name": "hand_mc", "symbol": "MachineHintHand", "x": 30, "y": -110, "rotation": -15})
    return item(clip, TUBE_FRAMES, c)


def mixer():
    c = [pic(m("mixer_stand.svg"))]
    c.append(pic(m("mixer_bowl_ghost.svg"), frames=[1, 13]))
    c.append(pic(m("mixer_bowl_back.svg"), 0, -20, frames=14))
    c.append(pic(m("mixer_bowl_back.svg"), frames=[15, 45]))
    # The paint rises while it mixes, then swirls on the way to the finished mix.
    for f in range(17, 24):
        c.append(pic(m("mixer_swirl_1.svg"), alpha=round(0.15 + 0.85 * (f - 17) / 6, 3), frames=f))
    c.append(pic(m("mixer_swirl_2.svg"), frames=[24, 31]))
    c.append(pic(m("mixer_swirl_2.svg"), frames=33))
    for i, f in enumerate(range(34, 45, 2)):
        c.append(pic(m("mixer_swirl_%d.svg" % (i % 4 + 1)), frames=[f, min(f + 1, 44)]))
    c.append(pic(m("mixer_mixed.svg"), frames=45))
    c.append(pic(m("mixer_bowl_front.svg"), 0, -20, frames=14))
    c.append(pic(m("mixer_bowl_front.svg"), frames=[15, 45]))
    controls = [(90, 208), (200, 208), (310, 208)]
    for (x, y), f in zip(controls, (2, 16, 33)):
        c.append(pic(m("ctrl_armed.svg"), x - 50, y - 50, frames=f))
    x, y = controls[0]
    c.append(pic(m("ctrl_power_off.svg"), x - 35, y - 35, frames=[1, 2]))
    c.append(pic(m("ctrl_power_on.svg"), x - 35, y - 35, frames=[3, 45]))
    x, y = controls[1]
    c.append(pic(m("ctrl_mix.svg"), x - 35, y - 35))
    x, y = controls[2]
    c.append(pic(m("ctrl_go.svg"), x - 35, y - 35))
    for k, (x, y) in enumerate(controls, start=1):
        c.append({"name": "hit%d" % k, "symbol": "MachineControlHit", "x": x, "y": y})
    c.append({"name": "anim", "symbol": "Symbol365_539", "x": 200, "y": 60})
    c.append({"name": "hand_mcs4", "symbol": "MachineHintHand", "x": 250, "y": 120, "rotation": -15})
    c.append({"name": "hand_mc", "symbol": "MachineHintHand", "x": 90, "y": 226, "visible": False})
    return item("Symbol7copy3_538", 45, c)


def sparkle():
    burst = [pic(m("sparkle_%d.svg" % k), -100, -100, frames=[4 * k - 3, 4 * k]) for k in (1, 2, 3)]
    return [item("MachineSparkleBurst", 13, burst, stop=[13]),
            item("Symbol365_539", 2, [{"symbol": "MachineSparkleBurst", "frames": 2}])]


def body():
    c = [pic(m("body.svg"))]
    c.append({"name": "s4", "symbol": "Symbol7copy3_538", "x": MIXER[0], "y": MIXER[1]})
    for k, ((clip, _n, _c, _a, _i), (x, y)) in enumerate(zip(TUBES, SOCKETS), start=1):
        c.append({"name": "s%d" % k, "symbol": clip, "x": x, "y": y})
    return item("Symbol6copy3_530", 1, c)


def swatch(name, chip, pattern=None):
    c = [pic("decor/chip_%02d.svg" % chip, -42, -42)]
    if pattern:
        c.append(pic("decor/pattern_%02d.svg" % pattern, -42, -42))
    c.append(box(-40, -40, 80, 80))
    return item(name, 1, c, stop=[1])


def trays():
    out = []
    # Parts tray.
    bx, by = PARTS_BOARD
    parts = []
    for k in range(1, 5):
        out.append(item("MachinePart%d" % k, 1, [part_picture(k), box(-60, -115, 120, 230) if k < 4
                                                 else box(-140, -85, 280, 170)], stop=[1]))
    parts.append(pic(m("tray_parts.svg"), bx, by))
    for k, (x, y, s) in enumerate(TRAY_ITEMS, start=1):
        parts.append({"name": "item%d" % k, "symbol": "MachinePart%d" % k, "x": bx + x, "y": by + y,
                      "scaleX": s, "scaleY": s})
    parts.append({"name": "hand_mc", "symbol": "MachineTrayHand", "visible": False})
    out.append(item("MachinePartsTray", 1, parts, stop=[1]))

    # Colour tray: the tabs on every frame, family 1 on frame 1, family 2 on frame 2, the tip on 3.
    bx, by = COLOURS_BOARD
    colours = [pic(m("tray_colours.svg"), bx, by), pic(m("tray_colours_tip.svg"), bx, by, frames=3)]
    for k, tx in enumerate((14, 110, 206), start=1):
        out.append(item("MachineTab%d" % k, 1, [pic(m("tab_family_%d.svg" % k))], stop=[1]))
        colours.append({"name": "s%d" % k, "symbol": "MachineTab%d" % k, "x": bx + tx, "y": by + 10})
    for k in range(1, 29):
        out.append(swatch("MachineSwatch%d" % k, k))
    for family, prefix in ((1, "c"), (2, "g")):
        for k, (x, y) in enumerate(COLOUR_SPOTS, start=1):
            colours.append({"name": "%s%d" % (prefix, k), "symbol": "MachineSwatch%d" % (14 * (family - 1) + k),
                            "x": bx + x, "y": by + y, "scaleX": 0.9, "scaleY": 0.9, "frames": family})
    out.append(item("MachineColourTray", 3, colours, stop=[1, 2, 3]))

    # Pattern tray.
    bx, by = PATTERNS_BOARD
    patterns = [pic(m("tray_patterns.svg"), bx, by)]
    for k in range(1, 11):
        out.append(swatch("MachinePatternSwatch%d" % k, 12, k))
    for k, (x, y) in enumerate(PATTERN_SPOTS, start=1):
        patterns.append({"name": "p%d" % k, "symbol": "MachinePatternSwatch%d" % k, "x": bx + x, "y": by + y,
                         "scaleX": 0.95, "scaleY": 0.95})
    # The tray's own close only puts the tray away: a tab on its edge pointing the way it slides,
    # unlike the popup's round close.
    patterns.append({"name": "close_bt", "symbol": "MachineTrayCloseButton", "x": bx + 288, "y": by + 244})
    out.append(item("MachinePatternTray", 1, patterns, stop=[1]))
    return out


def part_picture(k):
    if k < 4:
        return pic(m("tube_%d.svg" % k), -60, -115)
    return pic(m("part_bowl.svg"), -140, -85)


def carried():
    """obj: the part on the pointer, frame = part number, centred under the pointer."""
    c = []
    for k, (_x, _y, s) in enumerate(TRAY_ITEMS, start=1):
        p = part_picture(k)
        p.update({"x": p["x"] * s, "y": p["y"] * s, "scaleX": s, "scaleY": s, "frames": k})
        c.append(p)
        w, h = (120, 230) if k < 4 else (280, 170)
        c.append(box(-w * s / 2, -h * s / 2, w * s, h * s, frames=k))
    return item("MachineCarriedPart", 4, c, stop=[1, 2, 3, 4])


def previews():
    out = []
    for name, first in (("MachinePreviewColour1", 1), ("MachinePreviewColour2", 15)):
        out.append(item(name, 14, [pic("decor/chip_%02d.svg" % (first + k), -42, -42, frames=k + 1)
                                   for k in range(14)], stop=list(range(1, 15))))
    c = [pic("decor/chip_12.svg", -42, -42)]
    c += [pic("decor/pattern_%02d.svg" % k, -42, -42, frames=k) for k in range(1, 11)]
    out.append(item("MachinePreviewPattern", 10, c, stop=list(range(1, 11))))
    return out


def buttons():
    caption = {"name": "txt", "x": 96, "y": 14,
               "text": {"text": "Done", "width": 168, "height": 72, "font": "Noto Sans", "size": 34, "bold": True,
                        "color": "#FFFFFF", "align": "center", "mouseEnabled": False}}
    return [item("MachineDoneButton", 1, [pic("shell/btn_done.svg"), caption], stop=[1]),
            item("MachineCloseButton", 1, [pic("shell/btn_close.svg")], stop=[1]),
            item("MachineTrayCloseButton", 1, [pic("decor/drawer_arrow_open.svg")], stop=[1])]


def popup():
    c = [pic(m("machine_bg.svg"), frames=1)]
    c.append({"name": "machine_mc", "symbol": "Symbol6copy3_530", "x": BODY[0], "y": BODY[1], "frames": 1})
    c.append({"name": "panel", "symbol": "MachinePartsTray", "x": -400, "y": 0, "frames": 1})
    c.append({"name": "panel2", "symbol": "MachinePatternTray", "x": -500, "y": 0, "frames": 1})
    c.append({"name": "panel1", "symbol": "MachineColourTray", "x": 1500, "y": 0, "frames": 1})
    for name, symbol in (("tw_mc", "MachinePreviewColour1"), ("tw_mc1", "MachinePreviewColour2"),
                         ("tw_mc5", "MachinePreviewPattern")):
        c.append({"name": name, "symbol": symbol, "x": FUNNEL[0], "y": FUNNEL[1], "scaleX": PREVIEW_SCALE,
                  "scaleY": PREVIEW_SCALE, "frames": 1})
    final = [pic(m("final_plate.svg"), -120, -120),
             {"name": "cc", "symbol": "元件57copy_438", "scaleX": 1.7, "scaleY": 1.7}]
    c.append({"name": "final_mc", "symbol": "MachineResult", "x": FINAL[0], "y": FINAL[1], "frames": 1})
    c.append({"name": "done_bt", "symbol": "MachineDoneButton", "x": DONE[0], "y": DONE[1], "frames": 1})
    c.append({"name": "close_bt", "symbol": "MachineCloseButton", "x": CLOSE[0], "y": CLOSE[1], "frames": 1})
    c.append({"name": "obj", "symbol": "MachineCarriedPart", "visible": False, "frames": 1})
    c.append({"name": "hand_mc", "symbol": "MachineHintHand", "visible": False, "frames": 1})
    return [item("MachineResult", 1, final, stop=[1]),
            item("Symbol310_518", 2, c, labels={"refresh": 2})]


def machine_items():
    # Tap areas are clips of their own, so they can be the press's target and show a hand.
    items = [item("MachineTubeHit", 1, [box(-50, -200, 100, 200)], stop=[1]),
             item("MachineControlHit", 1, [box(-30, -30, 60, 60)], stop=[1])]
    items += [hint_hand(), tray_hand()]
    items += [tube(*t) for t in TUBES]
    items.append(mixer())
    items += sparkle()
    items.append(body())
    items += trays()
    items.append(carried())
    items += previews()
    items += buttons()
    items += popup()
    return items


if __name__ == "__main__":
    with open(os.path.join(HERE, "machine.json"), "w", encoding="utf-8") as out:
        json.dump({"items": machine_items()}, out, ensure_ascii=False, indent=1)
        out.write("\n")
