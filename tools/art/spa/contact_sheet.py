#!/usr/bin/env python3
"""Composes the foot spa's pictures onto sheets to look at them together.

    python3 tools/art/spa/contact_sheet.py                 # every picture in a cell
    python3 tools/art/spa/contact_sheet.py --only '^tool_'  # just the pictures whose name matches
    python3 tools/art/spa/contact_sheet.py --mockup        # the scene at five moments, as the clips place it
    rsvg-convert /tmp/vayrelle-spa-sheet.svg -o /tmp/vayrelle-spa-sheet.png

Reads the generated files from assets/pictures/spa (run make_spa.py first) and places them
from tools/art/spa/spots.json and layout.py, so a misplaced spot shows here. rsvg-convert
comes with librsvg2-bin (scripts/setup).
"""

import json
import os
import re
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import layout as L  # noqa: E402
import make_spa  # noqa: E402

PICS = make_spa.OUT
SHELL = os.path.join(make_spa.ROOT, "assets", "pictures", "shell")
FONT = 'font-family="Noto Sans, DejaVu Sans, sans-serif"'
_uid = [0]


def load(name, folder=PICS):
    with open(os.path.join(folder, name), encoding="utf-8") as fh:
        return fh.read()


def size(text):
    m = re.search(r'width="(\d+)px" height="(\d+)px"', text)
    return int(m.group(1)), int(m.group(2))


def inner(text):
    """The picture's content with its ids made unique, so many pictures can share one sheet."""
    _uid[0] += 1
    p = "u%d" % _uid[0]
    body = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S).group(1)
    body = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), body)
    return re.sub(r"url\(#([^)]+)\)", lambda m: "url(#%s%s)" % (p, m.group(1)), body)


def put(name, x, y, s=1.0, opacity=None, folder=PICS, rotate=0.0, sx=None):
    """A picture with its top-left at (x, y), scaled by s (or sx, s)."""
    text = load(name, folder)
    w, h = size(text)
    o = ' opacity="%s"' % opacity if opacity is not None else ""
    r = " rotate(%.2f)" % rotate if rotate else ""
    return ('<g transform="translate(%.2f %.2f)%s scale(%.3f %.3f)"%s><svg width="%d" height="%d" viewBox="0 0 %d %d" '
            'overflow="visible">%s</svg></g>' % (x, y, r, sx or s, s, o, w, h, w, h, inner(text)))


def put_c(name, cx, cy, s=1.0, **kw):
    """A centre-registered picture at its registration point (cx, cy)."""
    w, h = size(load(name))
    return '<g transform="translate(%.2f %.2f) scale(%.3f)">%s</g>' % (cx, cy, s, put(name, -w / 2, -h / 2, **kw))


def put_at(name, px, py, x, y, s=1.0, rotate=0.0):
    """A picture whose registration point (px, py) goes to (x, y)."""
    return '<g transform="translate(%.2f %.2f) rotate(%.2f) scale(%.3f)">%s</g>' % (
        x, y, rotate, s, put(name, -px, -py))


def spot(name):
    return put(name, *L.spot_origin("L" if "_L" in name else "R"))


def sheet(pattern):
    pics = [p for p in make_spa.PICTURES if re.search(pattern, p[0])]
    cols, cw, ch, lab = 8, 200, 180, 20
    rows = (len(pics) + cols - 1) // cols
    W, H = cols * cw, rows * (ch + lab) + 10
    body = ['<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#EEE"/><rect width="8" height="8" fill="#DDD"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#DDD"/></pattern></defs>',
            '<rect width="%d" height="%d" fill="#FFF"/>' % (W, H)]
    for i, (file, w, h, _what, reg, _fn) in enumerate(pics):
        x, y = (i % cols) * cw + 5, (i // cols) * (ch + lab) + 5
        iw, ih = cw - 10, ch - 10
        s = min(iw / w, ih / h, 1.0)
        ox, oy = x + (iw - w * s) / 2, y + (ih - h * s) / 2
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (x, y, iw, ih))
        body.append(put(file, ox, oy, s))
        m = re.search(r"at \((\d+(?:\.\d+)?), (\d+(?:\.\d+)?)\)", reg)
        if reg.startswith("centre") or (m and not reg.startswith("top-left")):
            px, py = (w / 2, h / 2) if reg.startswith("centre") else (float(m.group(1)), float(m.group(2)))
            mx, my = ox + px * s, oy + py * s
            body.append('<path d="M%.1f %.1fh12M%.1f %.1fv12" stroke="#0077CC" stroke-width="2"/>'
                        % (mx - 6, my, mx, my - 6))
        body.append('<text x="%d" y="%d" %s font-size="12" fill="#5B3A55">%s %d×%d</text>'
                    % (x, y + ch + 7, FONT, file[:-4], w, h))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
        W, H, W, H, "".join(body))


def scene(moment, spots):
    """One moment of the scene as the clips place it."""
    out = [put("bg_foot_spa.svg", 0, 0, folder=SHELL), put("tub.svg", *L.TUB_AT), put("feet.svg", *L.FEET_AT)]
    tips = spots["toenails"]
    if moment == "start":
        out += [spot("dirt_L.svg"), spot("dirt_R.svg")]
        for key, t in tips.items():
            n = int(t["picture"].split("_")[2].split(".")[0])
            out.append(put_at(t["picture"], 35, 52, t["x"], t["y"]))
        out += [spot("foot_marks_L.svg"), spot("foot_marks_R.svg"), spot("sock_L_1.svg"), spot("sock_R_2.svg")]
    elif moment == "foam":
        out += [spot("dirt_L.svg"), put(*(("dirt_R.svg",) + L.spot_origin("R")), opacity=0.4),
                spot("foot_marks_L.svg"), spot("foot_marks_R.svg"), spot("foam_L_5.svg"), spot("foam_R_3.svg")]
    elif moment == "zoom":
        out += [spot("foot_marks_R.svg"), put("water_1.svg", *L.TUB_AT)]
        out.append(put("zoom_foot_L.svg", L.LENS_C[0] - L.LENS_R, L.LENS_C[1] - L.LENS_R))
        z = spots["zoomed"]["left_leg"]
        for key, sp in z.items():
            if key.startswith("place8"):
                out.append(put_at(sp["pictures"][0 if key != "place82" else 1], 48, 48, sp["x"], sp["y"],
                                  sp["scale"], sp["rotation"]))
            elif key.startswith("place9"):
                out.append(put_at(sp["pictures"][0], 30, 26, sp["x"], sp["y"], 1.0, sp["rotation"]))
            else:
                out.append(put_at(sp["pictures"][0], 45, 70, sp["x"], sp["y"]))
        out.append(put("zoom_lens.svg", L.LENS_C[0] - L.LENS_R - 40, L.LENS_C[1] - L.LENS_R - 40))
    elif moment == "mask":
        out += [spot("mask_L_4.svg"), spot("mask_R_2.svg"), spot("cream_film_L.svg"), spot("cream_film_R.svg"),
                put("water_5.svg", *L.TUB_AT)]
    elif moment == "cucumber":
        out += [spot("dirt_L.svg"), spot("dirt_R.svg"), spot("foot_marks_L.svg"), spot("foot_marks_R.svg"),
                spot("cucumber_L_3.svg"), spot("cucumber_R_1.svg")]
    elif moment == "cream":
        out += [spot("cream_film_L.svg"), spot("cream_rub_L_2.svg"), spot("cream_dollop_R_2.svg")]
    elif moment == "finish":
        out += [spot("glitter_L_3.svg"), spot("glitter_R_3.svg"), spot("towel_R_2.svg")]
    # The timers and their shelf.
    out.append(put("timer_shelf.svg", *L.TIMER_SHELF))
    hg = {"start": "hourglass_ghost.svg", "foam": "hourglass_ghost.svg", "zoom": "hourglass_ghost.svg",
          "mask": "hourglass_4.svg"}.get(moment, "hourglass_ghost.svg")
    out.append(put_c(hg, *L.INNER_TIMER))
    if moment == "cucumber":
        out.append(put_at("clock_08.svg", 75, 84, *L.CLOCK_AT))
        out.append(put_c("tool_02_idle.svg", 1010, 420))
    if moment == "cream":
        out.append(put_c("tool_19_use_2.svg", 700, 380))
        out.append(put_c("hint_ring.svg", L.foot_centre("R")[0], L.foot_centre("R")[1] - 60, 1.6))
    # The tray, the bar, the tool in use, the buttons.
    if moment in ("start", "mask"):
        page = 1 if moment == "start" else 5
        out.append(put("tray_panel.svg", 0, 14))
        out.append(put("tray_dots_%d.svg" % page, 96, 690))
        for j, (cx, cy) in enumerate(L.TRAY_ITEMS):
            out.append(put_c("item_%02d.svg" % (3 * page - 2 + j), cx, cy))
        hx, hy = L.TRAY_ITEMS[0 if moment == "start" else 1]
        out.append(put_at("hint_hand_left.svg", 6, 66, hx + 100, hy))
    if moment in ("foam", "zoom", "mask"):
        x, y = L.LOADER_AT
        frame = {"foam": 60, "zoom": 30, "mask": 80}[moment]
        fill = put("loader_fill.svg", 58 - 424 + 424 * (frame - 1) / 99.0, 16)
        out.append('<g transform="translate(%s %s)">%s<clipPath id="lm%s"><rect x="58" y="16" width="424" '
                   'height="28" rx="14"/></clipPath><g clip-path="url(#lm%s)">%s</g>%s</g>' % (
                       x, y, put("loader_track.svg", 0, 0), moment, moment, fill, put("loader_frame.svg", 0, 0)))
    if moment == "foam":
        out.append(put_c("tool_04_use_2.svg", 980, 330))
        out.append(put_c("star_pop_2.svg", 700, 300))
    if moment == "zoom":
        out.append(put_c("tool_08_use_1.svg", 720, 330))
    if moment == "mask":
        out.append(put_c("tool_15_use.svg", 760, 250))
    if moment == "start":
        out.append(put_c("tool_01_carry.svg", 540, 600))
        out.append(put_c("basket_2.svg", L.PLATE_X, 700 + 65 - 54))
        out.append(put_c("hint_ring.svg", L.PLATE_X, 720, 1.2))
    if moment == "finish":
        out.append(put_c("btn_spa_done.svg", *L.DONE_AT))
        out.append(put_c("star_pop_3.svg", 700, 300))
        out.append(put_at("hint_hand_down.svg", 62, 154, *L.HAND_STEP12))
    out.append(put("btn_spa_back.svg", *L.BACK_AT))
    out.append(put("dream_bubble.svg", *L.ANGLE_AT))
    out.append(put("angle_client.svg", L.ANGLE_AT[0], L.ANGLE_AT[1] + 130))
    if moment == "foam":
        out.append(put_at("hint_hand_down.svg", 62, 154, *L.HAND_STEP7["L"]))
        out.append(put_at("hint_hand_down.svg", 62, 154, *L.HAND_STEP7["R"]))
    return "".join(out)


def mockup():
    with open(os.path.join(HERE, "spots.json"), encoding="utf-8") as fh:
        spots = json.load(fh)
    moments = [("start: socks on, tray page 1, tool 1 carrying, clock of step 2", "start"),
               ("step 4 rubbing foam (hint hands of step 7 shown for position)", "foam"),
               ("step 8 pumice on the zoomed left foot", "zoom"),
               ("step 15 watering can over the mask, hourglass running", "mask"),
               ("step 2: cucumbers on, clock running", "cucumber"),
               ("step 11: cream dollop (right), massaging (left)", "cream"),
               ("finish: glitter, Done, hand of step 12 at the timer", "finish")]
    s, cols = 0.6, 2
    cw, ch = 1280 * s + 10, 768 * s + 26
    W, H = int(cols * cw + 10), int(((len(moments) + 1) // cols) * ch + 10)
    body = ['<rect width="%d" height="%d" fill="#FFF"/>' % (W, H)]
    for i, (label, m) in enumerate(moments):
        x, y = 10 + (i % cols) * cw, 10 + (i // cols) * ch
        body.append('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="0 0 1280 768">%s</svg>' % (
            x, y, 1280 * s, 768 * s, scene(m, spots)))
        body.append('<text x="%.1f" y="%.1f" %s font-size="14" fill="#5B3A55">%s</text>' % (
            x, y + 768 * s + 17, FONT, label))
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
        W, H, W, H, "".join(body))


def main(argv):
    if "--mockup" in argv:
        out, text = "/tmp/vayrelle-spa-mockup.svg", mockup()
    else:
        pattern = argv[argv.index("--only") + 1] if "--only" in argv else "."
        out, text = "/tmp/vayrelle-spa-sheet.svg", sheet(pattern)
    if "--out" in argv:
        out = argv[argv.index("--out") + 1]
    with open(out, "w", encoding="utf-8") as fh:
        fh.write(text)
    print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
