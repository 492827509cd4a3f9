#!/usr/bin/env python3
"""Composes every shell picture onto one SVG sheet to look at them together.

Each picture is inlined as a nested <svg> scaled into its cell over a light
checkerboard (so transparent margins show); caption areas are outlined with
a dashed line and registration points other than top-left are marked.

A second sheet (--mockups) lays the pieces out as the screens place them
(Play and toggles on the start screen, cards on the choice screens, the
preloader bar half full, the chooser and the pause panel over their screens),
to judge the screens as a player sees them.

Usage:
    python3 tools/art/contact_sheet.py [--mockups] [--out FILE.svg]
    rsvg-convert /tmp/vayrelle-shell-sheet.svg -o /tmp/vayrelle-shell-sheet.png

rsvg-convert comes with the Debian package librsvg2-bin (in scripts/setup).
Open the PNG in any image viewer; the SVG opens in a web browser too.
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_shell  # noqa: E402

CELL_W, CELL_H, LABEL = 330, 230, 22
COLS = 6


def inner(svg_text):
    m = re.search(r"<svg[^>]*>(.*)</svg>", svg_text, re.S)
    return m.group(1)


def caption_rects(cap):
    """Pulls '(x, y, w, h)' groups out of a caption note."""
    out = []
    for m in re.finditer(r"\((-?[\d.]+), (-?[\d.]+), ([\d.]+), ([\d.]+)\)", cap):
        out.append(tuple(float(v) for v in m.groups()))
    return out


def piece(name, x, y, sx=1.0, sy=None):
    """One picture placed at (x, y) with a scale, as a clip would place it."""
    for pname, w, h, _w, _c, _r, fn in make_shell.PICTURES:
        if pname == name:
            sy = sx if sy is None else sy
            return ('<g transform="translate(%.1f %.1f) scale(%.3f %.3f)"><svg width="%d" height="%d" '
                    'viewBox="0 0 %d %d" overflow="visible">%s</svg></g>' % (x, y, sx, sy, w, h, w, h, inner(fn())))
    raise KeyError(name)


def toggles(xe, ye, xm, ym):
    return piece("toggle_sfx_on.svg", xe, ye) + piece("toggle_music_on.svg", xm, ym)


def mockups():
    sw_, sh_ = make_shell.W, make_shell.H
    plate_x, plate_y = 290, 440
    screens = [
        ("preloader", piece("bg_preloader.svg", 0, 0) + piece("loadbar_plate.svg", plate_x, plate_y)
         + piece("loadbar_track.svg", plate_x + 90, plate_y + 88)
         + piece("loadbar_fill.svg", plate_x + 98, plate_y + 96, 0.5, 1.0)
         + piece("loadbar_icon.svg", plate_x - 30, plate_y + 40)),
        ("start", piece("bg_start.svg", 0, 0) + piece("btn_play.svg", 440, 520)
         + piece("btn_rateus.svg", 1120, 620) + piece("btn_more_games.svg", 30, 640, 0.8)
         + toggles(-12, 7, 62, 7)),
        ("mode choice", piece("bg_mode_choice.svg", 0, 0) + piece("btn_mode_nail.svg", 90, 190)
         + piece("btn_mode_spa.svg", 710, 190) + toggles(1058, 5, 1148, 5)),
        ("level screen", piece("bg_level_select.svg", 0, 0) + piece("btn_level1.svg", 150, 200)
         + piece("btn_level2.svg", 710, 200) + toggles(-12, 7, 62, 7)),
        ("chooser over the studio", piece("bg_toenail_studio.svg", 0, 0) + piece("chooser_panel.svg", 140, -14)
         + piece("chooser_btn_nail.svg", 140 + 500 - 250 - 170, 86 + 300 + 20 - 170)
         + piece("chooser_btn_spa.svg", 140 + 500 + 250 - 170, 86 + 300 + 20 - 170)
         + piece("btn_home.svg", 1170, 10)),
        ("exit panel over the spa", piece("bg_foot_spa.svg", 0, 0) + piece("dim_overlay.svg", 0, 0)
         + piece("dialog_panel_pause.svg", 32, 19.5, 1.52, 1.51875)
         + piece("btn_yes.svg", 32 + 110 * 1.52, 19.5 + 178 * 1.51875, 1.52)
         + piece("btn_no.svg", 32 + 410 * 1.52, 19.5 + 178 * 1.51875, 1.52)),
        ("no-network dialog", piece("bg_start.svg", 0, 0) + piece("dim_overlay.svg", 0, 0)
         + piece("nonet_panel.svg", 320, 164) + piece("btn_ok.svg", 500, 480)
         + piece("btn_close.svg", 894, 150)),
        ("loading cover", piece("loading_cover.svg", 0, 0)),
    ]
    s = 0.5
    cols = 2
    cw, ch = sw_ * s, sh_ * s + 24
    body = ['<rect width="%d" height="%d" fill="#FFFFFF"/>' % (cols * cw + 30, ((len(screens) + 1) // 2) * ch + 20)]
    for i, (label, art) in enumerate(screens):
        x, y = 10 + (i % cols) * (cw + 10), 10 + (i // cols) * ch
        body.append('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="0 0 %d %d">%s</svg>'
                    % (x, y, sw_ * s, sh_ * s, sw_, sh_, art))
        body.append('<text x="%.1f" y="%.1f" font-family="Noto Sans, DejaVu Sans, sans-serif" font-size="14" '
                    'fill="#5B3A55">%s</text>' % (x, y + sh_ * s + 17, label))
    w, h = cols * cw + 30, ((len(screens) + 1) // 2) * ch + 20
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
        w, h, w, h, "".join(body))


def main(argv):
    out_path = "/tmp/vayrelle-shell-mockups.svg" if "--mockups" in argv else "/tmp/vayrelle-shell-sheet.svg"
    if "--out" in argv:
        out_path = argv[argv.index("--out") + 1]
    if "--mockups" in argv:
        with open(out_path, "w", encoding="utf-8") as fh:
            fh.write(mockups())
        print(out_path)
        return 0
    pics = make_shell.PICTURES
    rows = (len(pics) + COLS - 1) // COLS
    sw, sh = COLS * CELL_W, rows * (CELL_H + LABEL) + 10
    body = [
        '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#EEE"/><rect width="8" height="8" fill="#DDD"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#DDD"/></pattern></defs>',
        '<rect width="%d" height="%d" fill="#FFFFFF"/>' % (sw, sh),
    ]
    for i, (name, w, h, _what, cap, reg, fn) in enumerate(pics):
        cx, cy = (i % COLS) * CELL_W + 5, (i // COLS) * (CELL_H + LABEL) + 5
        cw, ch = CELL_W - 10, CELL_H - 10
        s = min(cw / w, ch / h)
        ox, oy = cx + (cw - w * s) / 2, cy + (ch - h * s) / 2
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (cx, cy, cw, ch))
        body.append('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="0 0 %d %d" overflow="visible">%s</svg>'
                    % (ox, oy, w * s, h * s, w, h, inner(fn())))
        if "none (" not in cap:
            for x, y, rw, rh in caption_rects(cap):
                body.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#0077CC" '
                            'stroke-width="1.5" stroke-dasharray="5 3"/>' % (ox + x * s, oy + y * s, rw * s, rh * s))
        if reg.startswith("centre"):
            mx, my = ox + w * s / 2, oy + h * s / 2
            body.append('<path d="M%.1f %.1fh12M%.1f %.1fv12" stroke="#0077CC" stroke-width="2"/>'
                        % (mx - 6, my, mx, my - 6))
        body.append('<text x="%d" y="%d" font-family="Noto Sans, DejaVu Sans, sans-serif" font-size="13" '
                    'fill="#5B3A55">%s  %d×%d</text>' % (cx, cy + ch + 17, name, w, h))
    text = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
        sw, sh, sw, sh, "".join(body))
    with open(out_path, "w", encoding="utf-8") as fh:
        fh.write(text)
    print(out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
