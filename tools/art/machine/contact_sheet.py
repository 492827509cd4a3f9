#!/usr/bin/env python3
"""Composes the machine, slots and overlay pictures onto sheets to look at.

The plain sheet shows every picture of one folder in a cell over a light
checkerboard (transparent margins show), caption areas dashed and centre
registrations marked. --mockups lays the pieces out as the clips place them:
the colour machine mid-mix, its assembly, the slot page with a prompt, the
pause panels, the rating prompt, the ad overlay and the language picker open.

Usage (after python3 tools/art/machine/make_art.py):
    python3 tools/art/machine/contact_sheet.py [machine|slots|overlay|flags|--mockups] [--out FILE.svg]
    rsvg-convert /tmp/vayrelle-machine-sheet.svg -o /tmp/vayrelle-machine-sheet.png
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_art  # noqa: E402,F401  (registers every picture)
import registry  # noqa: E402
from registry import PICTURES, PICTURES_DIR  # noqa: E402

FONT = 'font-family="Noto Sans, DejaVu Sans, sans-serif"'
_UID = [0]
_CACHE = {}


def load(rel):
    if rel not in _CACHE:
        with open(os.path.join(PICTURES_DIR, rel), encoding="utf-8") as fh:
            text = fh.read()
        m = re.search(r'<svg[^>]*width="(\d+)px" height="(\d+)px"[^>]*>(.*)</svg>', text, re.S)
        _CACHE[rel] = (int(m.group(1)), int(m.group(2)), m.group(3))
    return _CACHE[rel]


def piece(rel, x, y, s=1.0, centred=False, opacity=None, reg=None):
    """One picture placed at (x, y); centred puts its centre there, reg a given point of it."""
    w, h, body = load(rel)
    if centred:
        x, y = x - w * s / 2, y - h * s / 2
    if reg:
        x, y = x - reg[0] * s, y - reg[1] * s
    _UID[0] += 1
    u = _UID[0]
    for idv in set(re.findall(r'id="([^"]+)"', body)):
        body = body.replace('id="%s"' % idv, 'id="%s_%d"' % (idv, u)).replace("url(#%s)" % idv, "url(#%s_%d)" % (idv, u))
    o = ' opacity="%s"' % opacity if opacity is not None else ""
    return ('<g transform="translate(%.1f %.1f) scale(%.3f)"%s><svg width="%d" height="%d" viewBox="0 0 %d %d" '
            'overflow="visible">%s</svg></g>' % (x, y, s, o, w, h, w, h, body))


def label(x, y, text, size=18):
    return '<text x="%d" y="%d" %s font-size="%d" font-weight="bold" fill="#5B3A55">%s</text>' % (x, y, FONT, size, text)


def caption_rects(cap):
    return [tuple(float(v) for v in m.groups())
            for m in re.finditer(r"\((-?[\d.]+), (-?[\d.]+), ([\d.]+), ([\d.]+)\)", cap)]


CHECKER = ('<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#EEE"/><rect width="8" height="8" fill="#DDD"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#DDD"/></pattern></defs>')


def sheet(folder, cols=8, cell_w=200, cell_h=170):
    pics = PICTURES.get(folder, [])
    if folder == "flags":
        pics = [p for p in PICTURES["overlay"] if p[0].startswith("flags/")]
    elif folder == "overlay":
        pics = [p for p in pics if not p[0].startswith("flags/")]
    rows = (len(pics) + cols - 1) // cols
    lab = 18
    sw, sh = cols * cell_w, rows * (cell_h + lab) + 10
    body = [CHECKER, '<rect width="%d" height="%d" fill="#FFFFFF"/>' % (sw, sh)]
    src = "overlay" if folder == "flags" else folder
    for i, (fname, w, h, _what, cap, reg, _fn) in enumerate(pics):
        cx, cy = (i % cols) * cell_w + 4, (i // cols) * (cell_h + lab) + 4
        cw, ch = cell_w - 8, cell_h - 8
        s = min(cw / w, ch / h, 2.0)
        ox, oy = cx + (cw - w * s) / 2, cy + (ch - h * s) / 2
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (cx, cy, cw, ch))
        body.append(piece("%s/%s" % (src, fname), ox, oy, s))
        if cap != "none":
            for x, y, rw, rh in caption_rects(cap):
                body.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#0077CC" '
                            'stroke-width="1.2" stroke-dasharray="4 3"/>' % (ox + x * s, oy + y * s, rw * s, rh * s))
        m = re.search(r"place at \((-?[\d.]+), (-?[\d.]+)\)", reg)
        if m and not reg.startswith("top-left"):
            mx, my = ox - float(m.group(1)) * s, oy - float(m.group(2)) * s
            body.append('<path d="M%.1f %.1fh10M%.1f %.1fv10" stroke="#0077CC" stroke-width="1.5"/>'
                        % (mx - 5, my, mx, my - 5))
        body.append('<text x="%d" y="%d" %s font-size="10.5" fill="#5B3A55">%s %dx%d</text>'
                    % (cx, cy + ch + 13, FONT, fname.replace(".svg", ""), w, h))
    return sw, sh, body


# ------------------------------------------------------------ mockups

def machine_popup(ox, oy, s, state):
    """The popup at scale s: state "mixing" (colour and pattern picked) or "assembly"."""
    _UID[0] += 1
    cid = "pop%d" % _UID[0]
    out = ['<clipPath id="%s"><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f"/></clipPath><g clip-path="url(#%s)">'
           % (cid, ox, oy, 1280 * s, 768 * s, cid), g_open(ox, oy, s), piece("machine/machine_bg.svg", 0, 0)]
    bx, by = 360, 70
    out.append(piece("machine/body.svg", bx, by))
    tube_reg = (60, 200)
    for n, sx in ((1, 130), (2, 280), (3, 430)):
        x, y = bx + sx, by + 200
        if state == "assembly" and n == 3:
            out.append(piece("machine/tube_ghost.svg", x, y, reg=tube_reg))
            out.append(piece("machine/collar_open.svg", x, y, reg=tube_reg))
        elif state == "assembly" and n == 2:
            out.append(piece("machine/tube_2.svg", x, y - 34, reg=tube_reg))
            out.append(piece("machine/collar_open.svg", x, y, reg=tube_reg))
            out.append(piece("machine/hint_hand.svg", x + 10, y - 90, reg=(30, 6)))
        else:
            squeezed = state == "mixing" and n == 1
            out.append(piece("machine/tube_%d%s.svg" % (n, "_squeeze_2" if squeezed else ""), x, y, reg=tube_reg))
            if squeezed:
                out.append(piece("machine/flow_1.svg", x - 14, y + 6))
            out.append(piece("machine/collar_closed.svg", x, y, reg=tube_reg))
            if state == "mixing" and n == 3:
                out.append(piece("machine/hint_hand.svg", x + 20, y - 70, reg=(30, 6)))
    mx, my = bx + 80, by + 360
    out.append(piece("machine/mixer_stand.svg", mx, my))
    if state == "assembly":
        out.append(piece("machine/mixer_bowl_ghost.svg", mx, my))
    else:
        out.append(piece("machine/mixer_bowl_back.svg", mx, my))
        out.append(piece("machine/mixer_swirl_2.svg", mx, my))
        out.append(piece("machine/mixer_bowl_front.svg", mx, my))
    ctrl = {"hit1": (90, 208), "hit2": (200, 208), "hit3": (310, 208)}
    names = {"hit1": "ctrl_power_%s" % ("off" if state == "assembly" else "on"), "hit2": "ctrl_mix", "hit3": "ctrl_go"}
    for k, (cx, cy) in ctrl.items():
        if state == "mixing" and k == "hit3":
            out.append(piece("machine/ctrl_armed.svg", mx + cx, my + cy, centred=True))
        out.append(piece("machine/%s.svg" % names[k], mx + cx, my + cy, centred=True))
    if state == "assembly":
        out.append(piece("machine/tray_parts.svg", 30, 90))
        cells = [(85, 205), (215, 205), (85, 455), (215, 455)]
        for i, (cx, cy) in enumerate(cells):
            if i == 1:
                continue
            rel = "machine/tube_%d.svg" % (i + 1) if i < 3 else "machine/part_bowl.svg"
            out.append(piece(rel, 30 + cx, 90 + cy, 0.85 if i < 3 else 0.7, centred=True,
                             opacity=0.35 if i == 0 else None))
        out.append(piece("machine/tray_colours.svg", 950 + 298.35, 90))
        out.append(piece("shell/btn_close.svg", 1184, 16))
    else:
        out.append(piece("machine/tray_patterns.svg", 30, 90))
        for k in range(10):
            cx, cy = 90 + 120 * (k % 2), 130 + 98 * (k // 2)
            out.append(piece("decor/chip_12.svg", 30 + cx, 90 + cy, 0.95, centred=True))
            out.append(piece("decor/pattern_%02d.svg" % (k + 1), 30 + cx, 90 + cy, 0.95, centred=True))
        out.append(piece("shell/btn_close.svg", 30 + 236, 90 - 16))
        out.append(piece("machine/tray_colours.svg", 950 + 298.35, 90))
        out.append(piece("decor/chip_04.svg", 640, 440, 0.7, centred=True))
        out.append(piece("machine/sparkle_2.svg", mx + 200, my + 60, 0.8, centred=True))
        out.append(piece("shell/btn_close.svg", 1184, 16))
    out.append("</g></g>")
    return "".join(out)


def g_open(ox, oy, s):
    return '<g transform="translate(%.1f %.1f) scale(%.3f)">' % (ox, oy, s)


def colour_tray(ox, oy, s, frame):
    out = [g_open(ox, oy, s), piece("machine/tray_colours.svg", 0, 0)]
    spots = [(60, 150), (150, 150), (240, 150), (60, 246), (150, 246), (240, 246), (60, 342), (150, 342),
             (240, 342), (60, 438), (150, 438), (240, 438), (105, 534), (195, 534)]
    if frame == 3:
        out.append(piece("machine/tray_colours_tip.svg", 0, 0))
    else:
        for k, (cx, cy) in enumerate(spots):
            out.append(piece("decor/chip_%02d.svg" % (k + 1 + (14 if frame == 2 else 0)), cx, cy, 0.9, centred=True))
    for k in range(3):
        out.append(piece("machine/tab_family_%d.svg" % (k + 1), 14 + 96 * k, 10 - (6 if k + 1 == frame else 0)))
    out.append("</g>")
    return "".join(out)


def result_popup(ox, oy, s):
    out = [g_open(ox, oy, s), piece("machine/final_plate.svg", 120, 120, centred=True),
           piece("decor/chip_08.svg", 120, 120, 1.7, centred=True),
           piece("decor/pattern_03.svg", 120, 120, 1.7, centred=True),
           piece("shell/btn_done.svg", -20, 260), "</g>"]
    return "".join(out)


def slot_page(ox, oy, s, prompt):
    out = [g_open(ox, oy, s), piece("slots/slot_page_bg.svg", 0, 0)]
    centres = [(380, 320), (900, 320), (380, 600), (900, 600)]
    for k, (cx, cy) in enumerate(centres):
        used = k in (0, 2)
        out.append(piece("slots/slot_frame_%s.svg" % ("used" if used else "empty"), cx, cy, reg=(177, 130)))
        if used:
            # Stand-in thumbnail: the feet background and feet scaled as the page draws them.
            out.append('<g transform="translate(%.1f %.1f)">' % (cx - 157, cy - 108))
            out.append('<rect width="320" height="210" fill="#FFFFFF"/>')
            sc = 170 / 768.0
            out.append(piece("studio/feet_bg.svg", (600 - 125) * sc, (230 + 215) * sc - 100, sc))
            out.append(piece("studio/feet_tone%d.svg" % (2 if k == 0 else 4), (600 - 85) * sc, (230 + 225) * sc - 100, sc))
            out.append("</g>")
        out.append(piece("slots/slot_badge_%d.svg" % (k + 1), cx - 170, cy - 152))
    out.append(piece("shell/btn_close.svg", 1130, 40))
    if prompt:
        out.append(piece("shell/dim_overlay.svg", 0, 0))
        out.append(piece("slots/overwrite_panel.svg", 320, 214))
        out.append(piece("shell/btn_yes.svg", 320 + 50, 214 + 224))
        out.append(piece("shell/btn_no.svg", 320 + 310, 214 + 224))
    out.append("</g>")
    return "".join(out)


def pause(ox, oy, s, kind):
    out = [g_open(ox, oy, s), piece("shell/bg_start.svg", 0, 0), piece("shell/dim_overlay.svg", 0, 0),
           '<g transform="translate(32 19.5) scale(1.52 1.51875)">']
    if kind == "resume":
        out += [piece("overlay/resume_panel.svg", 0, 0), piece("shell/btn_ok.svg", 260, 178)]
    else:
        out += [piece("overlay/exit_panel.svg", 0, 0), piece("shell/btn_yes.svg", 110, 178),
                piece("shell/btn_no.svg", 410, 178)]
    out += ["</g>", "</g>"]
    return "".join(out)


def rate(ox, oy, s):
    out = [g_open(ox, oy, s), piece("shell/dim_overlay.svg", 0, 0), piece("overlay/rate_panel.svg", 280, 134)]
    for i, b in enumerate(["rate", "later", "never"]):
        out.append(piece("overlay/rate_btn_%s.svg" % b, 280 + 40 + i * 230, 134 + 380))
    out += ["</g>"]
    return "".join(out)


def ad_overlay(ox, oy, s):
    out = [g_open(ox, oy, s), piece("overlay/ad_loading_bg.svg", 0, 0),
           piece("shell/loadbar_track.svg", 380, 430), '<g transform="translate(388 438) scale(0.6 1)">',
           piece("shell/loadbar_fill.svg", 0, 0), "</g>", "</g>"]
    return "".join(out)


def unlock(ox, oy, s):
    out = [g_open(ox, oy, s), piece("overlay/unlock_locked.svg", 0, 0),
           piece("overlay/btn_watch_video.svg", 70, 150),
           piece("overlay/unlock_open.svg", 300, 0), "</g>"]
    return "".join(out)


def market(ox, oy, s):
    out = [g_open(ox, oy, s), piece("overlay/market_panel.svg", 0, 0),
           piece("shell/pill_sky.svg", 110, 380), piece("shell/pill_mint.svg", 410, 380), "</g>"]
    return "".join(out)


def picker(ox, oy, s):
    labels = [p[0][len("flags/flag_"):-4] for p in PICTURES["overlay"] if p[0].startswith("flags/flag_")]
    labels = [l for l in labels if l != "gg"]
    out = [g_open(ox, oy, s)]
    for i, lab in enumerate(labels):
        row, col = i // 2, i % 2
        x, y = col * 150, -26 - row * 23
        hi = i == 5
        out.append(piece("overlay/loc_btn%s.svg" % ("_over" if hi else ""), x, y))
        out.append(piece("overlay/flags/flag_%s.svg" % lab, x + 4, y + 3, 0.45 * 60 / 60.0))
    out.append(piece("overlay/combo_box_open.svg", 0, 0))
    out.append(piece("overlay/flags/flag_en_uk.svg", 10, 8, 0.75))
    out.append("</g>")
    return "".join(out)


def mockups():
    w, h = 2000, 2280
    body = ['<rect width="%d" height="%d" fill="#FFFFFF"/>' % (w, h),
            label(20, 30, "colour machine: mixing (pattern tray open, tube 1 squeezed, hint on tube 3)"),
            machine_popup(20, 40, 0.6, "mixing"),
            label(820, 30, "assembly (tube 2 waiting for its tap, part 2 carried)"),
            machine_popup(820, 40, 0.6, "assembly"),
            label(1610, 30, "colour tray frames 1-3"),
            colour_tray(1610, 50, 0.42, 1), colour_tray(1750, 50, 0.42, 2), colour_tray(1610, 320, 0.42, 3),
            label(1750, 330, "result"), result_popup(1770, 350, 0.55),
            label(20, 530, "slot page (two used)"), slot_page(20, 540, 0.6, False),
            label(820, 530, "overwrite prompt"), slot_page(820, 540, 0.6, True),
            label(20, 1030, "pause overlay: resume, exit"), pause(20, 1040, 0.5, "resume"), pause(680, 1040, 0.5, "exit"),
            label(1340, 1030, "rating prompt"), rate(1340, 1040, 0.5),
            label(20, 1450, "ad loading overlay"), ad_overlay(20, 1460, 0.5),
            label(680, 1450, "rewarded unlock: locked, open"), unlock(680, 1470, 0.9),
            label(1340, 1450, "store dialog"), market(1340, 1470, 0.7),
            label(20, 1880, "language picker, open"), picker(40, 2240, 1.05),
            label(420, 1880, "flags at picker size (27 x 18) and at 2x")]
    labels = [p[0] for p in PICTURES["overlay"] if p[0].startswith("flags/flag_")]
    for i, rel in enumerate(labels):
        body.append(piece("overlay/" + rel, 420 + (i % 14) * 40, 1900 + (i // 14) * 26, 0.45))
        body.append(piece("overlay/" + rel, 420 + (i % 10) * 130, 1970 + (i // 10) * 90, 2.0))
    return w, h, body


def main(argv):
    mock = "--mockups" in argv
    folder = next((a for a in argv if a in ("machine", "slots", "overlay", "flags")), "machine")
    out_path = "/tmp/vayrelle-machine-mockups.svg" if mock else "/tmp/vayrelle-%s-sheet.svg" % folder
    if "--out" in argv:
        out_path = argv[argv.index("--out") + 1]
    w, h, body = mockups() if mock else sheet(folder)
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (w, h, w, h, "".join(body)))
    with open(out_path, "w", encoding="utf-8") as fh:
        fh.write(text)
    print(out_path)
    return 0


if __name__ == "__main__":
    registry  # keep the import visible to linters
    sys.exit(main(sys.argv[1:]))
