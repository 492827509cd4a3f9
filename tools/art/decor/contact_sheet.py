#!/usr/bin/env python3
"""Composes the decoration pictures onto sheets to look at them together.

The main sheet shows every picture in a cell over a light checkerboard (so
transparent margins show), caption areas dashed and centre registrations
marked. --mockups lays the pieces out as the screens place them: the item
panel with a page of stickers (some locked), the custom-colour page, the
adjust bar, the result screen, and the stickers at phone size on skin.

Usage:
    python3 tools/art/decor/contact_sheet.py [--mockups] [--out FILE.svg]
    rsvg-convert /tmp/vayrelle-decor-sheet.svg -o /tmp/vayrelle-decor-sheet.png
"""

import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_decor as md  # noqa: E402

CELL_W, CELL_H, LABEL = 150, 120, 18
COLS = 12
FONT = 'font-family="Noto Sans, DejaVu Sans, sans-serif"'


def inner(svg_text):
    return re.search(r"<svg[^>]*>(.*)</svg>", svg_text, re.S).group(1)


_CACHE = {}


def art(name):
    if name not in _CACHE:
        for pname, w, h, _w, _c, _r, fn in md.PICTURES:
            if pname == name:
                _CACHE[name] = (w, h, fn())
    return _CACHE[name]


_UID = [0]


def piece(name, x, y, s=1.0, centred=False, opacity=None):
    """One picture placed at (x, y); centred pictures put their centre there."""
    w, h, text = art(name)
    if centred:
        x, y = x - w * s / 2, y - h * s / 2
    # Nested pictures may carry their own ids (clip paths): keep them apart.
    _UID[0] += 1
    body = inner(text).replace('id="c"', 'id="c%d"' % _UID[0]).replace("url(#c)", "url(#c%d)" % _UID[0])
    o = ' opacity="%s"' % opacity if opacity is not None else ""
    return ('<g transform="translate(%.1f %.1f) scale(%.3f)"%s><svg width="%d" height="%d" viewBox="0 0 %d %d" '
            'overflow="visible">%s</svg></g>' % (x, y, s, o, w, h, w, h, body))


def caption_rects(cap):
    return [tuple(float(v) for v in m.groups())
            for m in re.finditer(r"\((-?[\d.]+), (-?[\d.]+), ([\d.]+), ([\d.]+)\)", cap)]


def sheet():
    pics = md.PICTURES
    rows = (len(pics) + COLS - 1) // COLS
    sw, sh = COLS * CELL_W, rows * (CELL_H + LABEL) + 10
    body = ['<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#EEE"/><rect width="8" height="8" fill="#DDD"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#DDD"/></pattern></defs>',
            '<rect width="%d" height="%d" fill="#FFFFFF"/>' % (sw, sh)]
    for i, (name, w, h, _what, cap, reg, _fn) in enumerate(pics):
        cx, cy = (i % COLS) * CELL_W + 4, (i // COLS) * (CELL_H + LABEL) + 4
        cw, ch = CELL_W - 8, CELL_H - 8
        s = min(cw / w, ch / h, 1.4)
        ox, oy = cx + (cw - w * s) / 2, cy + (ch - h * s) / 2
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (cx, cy, cw, ch))
        body.append(piece(name, ox, oy, s))
        if cap != "none":
            for x, y, rw, rh in caption_rects(cap):
                body.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="none" stroke="#0077CC" '
                            'stroke-width="1.2" stroke-dasharray="4 3"/>' % (ox + x * s, oy + y * s, rw * s, rh * s))
        if reg.startswith("centre"):
            mx, my = ox + w * s / 2, oy + h * s / 2
            body.append('<path d="M%.1f %.1fh8M%.1f %.1fv8" stroke="#0077CC" stroke-width="1.5"/>'
                        % (mx - 4, my, mx, my - 4))
        body.append('<text x="%d" y="%d" %s font-size="10.5" fill="#5B3A55">%s</text>'
                    % (cx, cy + ch + 13, FONT, name.replace(".svg", "")))
    return sw, sh, body


def label(x, y, text, size=18):
    return '<text x="%d" y="%d" %s font-size="%d" font-weight="bold" fill="#5B3A55">%s</text>' % (x, y, FONT, size, text)


def decoration_mockup(ox, oy, page_ids, locked):
    """main_panel with tabs, a page of items in cells, arrows and leftBt."""
    out = [piece("panel_board.svg", ox, oy)]
    wx, wy = ox + md.WIN[0], oy + md.WIN[1]
    for k, n in enumerate(page_ids):
        col, row = k % 2, k // 2
        cx, cy = wx + 84 + col * 128, wy + 64 + row * 124
        if cy > wy + md.WIN[3] - 20:
            break
        out.append(piece("item_cell.svg", cx, cy, centred=True))
        out.append(piece("stuff_%02d.svg" % n, cx, cy, centred=True))
        if locked and n % 3 == 2:
            out.append(piece("item_locked.svg", cx, cy, centred=True))
    for i in range(5):
        out.append(piece("tab_%d%s.svg" % (i + 1, "_on" if i == 0 else ""), ox + 22 + 60 * i, oy + 22))
    out.append(piece("arrow_up.svg", ox + 92, oy + 614, opacity=0.2))
    out.append(piece("arrow_down.svg", ox + 176, oy + 614))
    out.append(piece("btn_next_page.svg", ox + 262, oy + 606, 0.8))
    return "".join(out)


def colour_page_mockup(ox, oy):
    out = [piece("panel_board.svg", ox, oy)]
    wx, wy = ox + md.WIN[0], oy + md.WIN[1]
    filled = [(1, 1), (6, 3), (12, 20), (17, 7), (24, 10), (9, 4)]
    for k in range(10):
        col, row = k % 2, k // 2
        cx, cy = wx + 84 + col * 128, wy + 56 + row * 96
        if k < len(filled):
            out.append(piece("slot_filled.svg", cx, cy, centred=True))
            c, p = filled[k]
            out.append(piece("chip_%02d.svg" % c, cx, cy, centred=True))
            out.append(piece("pattern_%02d.svg" % p if p != 20 else "pattern_none.svg", cx, cy, centred=True))
        elif k == len(filled):
            out.append(piece("slot_add.svg", cx, cy, centred=True))
        else:
            out.append(piece("slot_empty.svg", cx, cy, centred=True))
    for i in range(5):
        out.append(piece("tab_%d%s.svg" % (i + 1, "_on" if i == 4 else ""), ox + 22 + 60 * i, oy + 22))
    return "".join(out)


def bar_mockup(ox, oy):
    out = [piece("bar_bg.svg", ox, oy)]
    for i in range(1, 10):
        n = "bt%d" % i
        out.append(piece("bar_%s.svg" % n, ox + md.bar_slot_x(n), oy + 10))
    return "".join(out)


def result_mockup(ox, oy, s):
    out = [piece("result_backdrop.svg", ox, oy, s)]
    # Stand-in feet: two skin ovals with a few stickers, at the result screen's scale.
    for fx in (520, 760):
        out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#F9D7C3" stroke="#D9A88C" stroke-width="3"/>'
                   % (ox + fx * s, oy + 400 * s, 95 * s, 250 * s))
    for n, x, y in [(2, 500, 230), (30, 760, 300), (7, 540, 420), (19, 780, 500), (88, 640, 600)]:
        out.append(piece("stuff_%02d.svg" % n, ox + x * s, oy + y * s, s, centred=True))
    for i, key in enumerate(["save", "print", "slots"]):
        out.append(piece("result_btn_%s.svg" % key, ox + 40 * s, oy + (150 + i * 130) * s, s * 0.8))
    for i, key in enumerate(["replay", "back"]):
        out.append(piece("result_btn_%s.svg" % key, ox + 1010 * s, oy + (150 + i * 130) * s, s * 0.8))
    out.append(piece("result_icon_home.svg", ox + 1120 * s, oy + 560 * s, s * 0.8))
    return "".join(out)


def toes_mockup(ox, oy):
    """Every sticker at half size on a strip of skin: phone-size legibility."""
    out = ['<rect x="%d" y="%d" width="1220" height="300" rx="30" fill="#EDB892" stroke="#C98E62" stroke-width="3"/>'
           % (ox, oy)]
    for k, n in enumerate(md.STICKER_IDS):
        col, row = k % 31, k // 31
        out.append(piece("stuff_%02d.svg" % n, ox + 28 + col * 38.5, oy + 50 + row * 96, 0.5, centred=True))
    return "".join(out)


def mockups():
    w, h = 1880, 1460
    page1 = [n for n in md.STICKER_IDS if n <= 40]
    body = ['<rect width="%d" height="%d" fill="#FFFFFF"/>' % (w, h),
            label(20, 30, "sticker page (locks on), custom-colour page, adjust bar"),
            decoration_mockup(20, 40, page1, True),
            decoration_mockup(380, 40, [n for n in md.STICKER_IDS if n >= 60], False),
            colour_page_mockup(740, 40),
            bar_mockup(1100, 60),
            label(1100, 200, "result screen (half size)"),
            result_mockup(1100, 210, 0.58),
            label(20, 780, "all stickers at half size on skin"),
            toes_mockup(20, 800),
            label(20, 1140, "chips with patterns (family 1 top, family 2 below)")]
    for k in range(1, 29):
        x, y = 60 + ((k - 1) % 14) * 92, 1200 + ((k - 1) // 14) * 100
        p = (k - 1) % 11 + 1
        body.append(piece("chip_%02d.svg" % k, x, y, centred=True))
        body.append(piece("pattern_%02d.svg" % p if p <= 10 else "pattern_none.svg", x, y, centred=True))
    nails = ["#E75A9A", "#FFD166", "#8FD3F4", "#B9A3E3", "#9BE3C8", "#FCD3E1", "#FFFFFF", "#F0506E", "#4E9BEA", "#5B3A55"]
    for k in range(1, 11):
        x, y = 1340 + (k - 1) % 5 * 64, 1150 + (k - 1) // 5 * 120
        body.append('<rect x="%d" y="%d" width="50" height="100" rx="24" fill="%s" stroke="#5B3A55" stroke-width="2"/>'
                    % (x, y, nails[k - 1]))
        body.append('<g clip-path="url(#nail%d)">%s</g><clipPath id="nail%d"><rect x="%d" y="%d" width="50" '
                    'height="100" rx="24"/></clipPath>' % (k, piece("pattern_tile_%02d.svg" % k, x - 17, y + 8), k, x, y))
    return w, h, body


def main(argv):
    mock = "--mockups" in argv
    out_path = "/tmp/vayrelle-decor-mockups.svg" if mock else "/tmp/vayrelle-decor-sheet.svg"
    if "--out" in argv:
        out_path = argv[argv.index("--out") + 1]
    w, h, body = mockups() if mock else sheet()
    text = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n' % (
        w, h, w, h, "".join(body))
    with open(out_path, "w", encoding="utf-8") as fh:
        fh.write(text)
    print(out_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
