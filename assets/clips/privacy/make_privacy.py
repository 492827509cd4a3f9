#!/usr/bin/env python3
"""Writes the consent popups' art (assets/pictures/privacy/*.svg) and their library clips
(assets/clips/privacy/privacy.json). Run from anywhere; both files are checked in."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PICS = os.path.join(HERE, "..", "..", "pictures", "privacy")
INK = "#5B3A55"


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}px" height="{h}px" '
            f'viewBox="0 0 {w} {h}">{body}</svg>\n')


def panel(w, h, fill, top, outline, shadow=True, highlight=True):
    """A rounded panel with a 4 px ink shadow, an outline of its own hue and a top highlight."""
    r = round(min(w, h) * 0.12)
    gid = "g" + fill[1:] + top[1:]
    out = (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{fill}"/></linearGradient></defs>')
    ih = h - 6
    if shadow:
        out += f'<rect x="2" y="6" width="{w - 4}" height="{ih}" rx="{r}" fill="{INK}" fill-opacity="0.3"/>'
    out += (f'<rect x="2" y="2" width="{w - 4}" height="{ih}" rx="{r}" fill="url(#{gid})" '
            f'stroke="{outline}" stroke-width="4"/>')
    if highlight:
        hh = min(ih * 0.22, 26)
        out += (f'<rect x="{w * 0.1:.1f}" y="{min(ih * 0.07, 12) + 2:.1f}" width="{w * 0.8:.1f}" height="{hh:.1f}" '
                f'rx="{hh / 2:.1f}" fill="#FFFFFF" fill-opacity="0.35"/>')
    return out


def write(name, text):
    os.makedirs(PICS, exist_ok=True)
    with open(os.path.join(PICS, name), "w", encoding="utf-8") as f:
        f.write(text)


def pictures():
    # Popup grounds: cream with a honey edge, and a friendly blue.
    write("vec_bg_honey.svg", svg(860, 600, panel(860, 600, "#FFF4E6", "#FFFBF4", "#E9B04F")
          + '<g fill="#FFD166" fill-opacity="0.55"><circle cx="70" cy="70" r="14"/><circle cx="800" cy="530" r="18"/>'
            '<circle cx="785" cy="80" r="9"/><circle cx="90" cy="520" r="10"/></g>'))
    write("vec_bg_blue.svg", svg(860, 600, panel(860, 600, "#3C8DD6", "#62B2EC", "#23689F")
          + '<g fill="#FFFFFF" fill-opacity="0.25"><circle cx="70" cy="70" r="14"/><circle cx="800" cy="530" r="18"/>'
            '<circle cx="785" cy="80" r="9"/><circle cx="90" cy="520" r="10"/></g>'))
    write("bg_honey.svg", svg(400, 300, panel(400, 300, "#FFE7A8", "#FFF4D6", "#E9B04F")))
    write("bg_dark.svg", svg(64, 64, f'<rect x="0" y="0" width="64" height="64" rx="8" fill="{INK}" fill-opacity="0.85"/>'))
    # Button ground: a light honey pill, so tints by the description stay bright.
    write("btn_honey.svg", svg(220, 84,
          f'<rect x="2" y="6" width="216" height="76" rx="38" fill="{INK}" fill-opacity="0.3"/>'
          '<defs><linearGradient id="bh" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF1B8"/>'
          '<stop offset="1" stop-color="#FFD874"/></linearGradient></defs>'
          '<rect x="2" y="2" width="216" height="76" rx="38" fill="url(#bh)" stroke="#D9A02E" stroke-width="4"/>'
          '<rect x="26" y="9" width="168" height="20" rx="10" fill="#FFFFFF" fill-opacity="0.45"/>'))
    flag = ('<rect x="18" y="10" width="10" height="{pole}" rx="5" fill="#C98E62" stroke="#8A5A36" stroke-width="3"/>'
            '<circle cx="23" cy="10" r="8" fill="#FFD166" stroke="#C99A2E" stroke-width="3"/>'
            '<path d="M28 {fy} L104 {fy2} L28 {fy3} Z" fill="#9BE3C8" stroke="#3FAE85" stroke-width="4" '
            'stroke-linejoin="round"/>'
            '<path d="M50 {sy} l5 10 l11 1 l-8 7 l3 11 l-11 -6 l-10 6 l3 -11 l-8 -7 l11 -1 z" fill="#FFFFFF"/>')
    write("flag_up.svg", svg(120, 130, flag.format(pole=112, fy=22, fy2=47, fy3=72, sy=33)))
    write("flag_down.svg", svg(120, 130, flag.format(pole=112, fy=62, fy2=87, fy3=112, sy=73)))
    # Keys of the age inputs and answer buttons.
    write("key_mint.svg", svg(80, 84, panel(80, 84, "#9BE3C8", "#C9F3E3", "#3FAE85")))
    write("key_small.svg", svg(64, 84, panel(64, 84, "#9BE3C8", "#C9F3E3", "#3FAE85")))
    write("key_wide.svg", svg(172, 84, panel(172, 84, "#B9A3E3", "#DCCFF5", "#7C62B8")))
    write("key_answer.svg", svg(100, 94, panel(100, 94, "#F7A8C4", "#FCD3E2", "#E75A9A")))
    write("arrow_up.svg", svg(84, 64, panel(84, 64, "#8FD3F4", "#C4E9FA", "#3E9CCB")
          + f'<path d="M24 40 L42 20 L60 40" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round" '
            'stroke-linejoin="round"/>'))
    write("arrow_down.svg", svg(84, 64, panel(84, 64, "#8FD3F4", "#C4E9FA", "#3E9CCB")
          + f'<path d="M24 22 L42 42 L60 22" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round" '
            'stroke-linejoin="round"/>'))
    write("entry_box.svg", svg(240, 76, f'<rect x="2" y="2" width="236" height="72" rx="16" fill="#3E2A3B" '
          f'stroke="{INK}" stroke-width="4"/>'
          '<rect x="14" y="8" width="212" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.12"/>'))
    write("task_card.svg", svg(740, 190, panel(740, 190, "#FFF4E6", "#FFFFFF", "#E9B04F", highlight=False)))
    write("scroll_window.svg", svg(260, 200, panel(260, 200, "#FFFFFF", "#FFFFFF", "#E9B04F", highlight=False)
          + '<rect x="12" y="68" width="236" height="60" rx="14" fill="#FFD166" fill-opacity="0.55"/>'))
    # The privacy and consent buttons of the settings corner.
    def badge(fill, top, edge):
        return panel(96, 100, fill, top, edge)

    write("btn_privacy.svg", svg(96, 100, badge("#9BE3C8", "#C9F3E3", "#3FAE85")
          + f'<path d="M48 22 L70 30 L70 50 C70 64 60 74 48 80 C36 74 26 64 26 50 L26 30 Z" fill="#FFFFFF" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M38 50 L46 58 L60 42" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" '
            'stroke-linejoin="round"/>'))
    gear = "".join(f'<rect x="44" y="18" width="8" height="16" rx="3" fill="#FFFFFF" stroke="{INK}" stroke-width="3" '
                   f'transform="rotate({a} 48 48)"/>' for a in range(0, 360, 45))
    write("btn_consent.svg", svg(96, 100, badge("#B9A3E3", "#DCCFF5", "#7C62B8") + gear
          + f'<circle cx="48" cy="48" r="18" fill="#FFFFFF" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="48" cy="48" r="7" fill="#B9A3E3" stroke="{INK}" stroke-width="3"/>'))


def text(w, h, size, color, align="center", bold=True, multiline=False):
    return {"text": "", "width": w, "height": h, "font": "Noto Sans", "size": size, "color": color, "bold": bold,
            "align": align, "selectable": False, "mouseEnabled": False, "multiline": multiline,
            "wordWrap": multiline}


def key(name, picture, w, h, size, color=INK):
    # The label sits a little above the middle: the art's shadow takes the bottom 4 px.
    return {"name": name, "frames": 1, "stop": [1], "children": [
        {"name": "art", "picture": picture},
        {"name": "txt", "x": 0, "y": (h - 4 - size * 1.4) / 2, "text": text(w, size * 1.4 + 4, size, color)}]}


def place(name, symbol, x, y):
    return {"name": name, "symbol": symbol, "x": x, "y": y}


def clips():
    items = []
    items.append({"name": "BmpBgDark", "frames": 1, "stop": [1], "children": [{"picture": "privacy/bg_dark.svg"}]})
    items.append({"name": "BmpBgHoney", "frames": 1, "stop": [1], "children": [{"picture": "privacy/bg_honey.svg"}]})
    items.append({"name": "BmpBtnHoney", "frames": 1, "stop": [1], "children": [{"picture": "privacy/btn_honey.svg"}]})
    items.append({"name": "BmpFlagUp", "frames": 1, "stop": [1], "children": [{"picture": "privacy/flag_up.svg"}]})
    items.append({"name": "BmpFlagDown", "frames": 1, "stop": [1], "children": [{"picture": "privacy/flag_down.svg"}]})
    items.append({"name": "VecBgHoney", "frames": 1, "stop": [1],
                  "children": [{"name": "art", "picture": "privacy/vec_bg_honey.svg"}]})
    items.append({"name": "VecBgBlue", "frames": 1, "stop": [1],
                  "children": [{"name": "art", "picture": "privacy/vec_bg_blue.svg"}]})
    items.append({"name": "BtnMainPrivacy", "frames": 1, "stop": [1],
                  "children": [{"name": "art", "picture": "privacy/btn_privacy.svg"}]})
    items.append({"name": "BtnMainConsent", "frames": 1, "stop": [1],
                  "children": [{"name": "art", "picture": "privacy/btn_consent.svg"}]})
    # The veil is drawn around its origin: the controller sits at the stage's centre.
    items.append({"name": "McBgCover", "frames": 1, "stop": [1], "children": [
        {"name": "veil", "shape": [["beginFill", INK, 0.62], ["drawRect", -800, -500, 1600, 1000], ["endFill"]]}]})

    items.append(key("McAgeKey", "privacy/key_mint.svg", 80, 84, 40))
    items.append(key("McAgeKeyWide", "privacy/key_wide.svg", 172, 84, 40))
    items.append(key("McAgeKeySmall", "privacy/key_small.svg", 64, 84, 30))
    items.append(key("McAnswerKey", "privacy/key_answer.svg", 100, 94, 40))
    items.append({"name": "McArrowUp", "frames": 1, "stop": [1], "children": [{"picture": "privacy/arrow_up.svg"}]})
    items.append({"name": "McArrowDown", "frames": 1, "stop": [1],
                  "children": [{"picture": "privacy/arrow_down.svg"}]})

    def entry(y):
        return [{"name": "entry", "picture": "privacy/entry_box.svg", "x": -120, "y": y},
                {"name": "txt_age", "x": -120, "y": y + 6, "text": text(240, 64, 46, "#CBCBCB")}]

    # Keypad: the entry, then 1-6 and 7 8 9 0 with a wide back key, centred on the origin.
    kids = entry(-120)
    order = [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]
    for i, d in enumerate(order):
        col, row = i % 6, i // 6
        kids.append(place(f"b{d}", "McAgeKey", -272 + col * 92, -28 + row * 94))
    kids.append(place("bb", "McAgeKeyWide", -272 + 4 * 92, -28 + 94))
    items.append({"name": "McAge9", "frames": 1, "stop": [1], "children": kids})

    # Grid: ages 0-9 on the first row, 10-17, 18+ and 19 on the second; button n shows 19 - n.
    kids = entry(-130)
    for n in range(20):
        age = 19 - n
        col, row = age % 10, age // 10
        kids.append(place(f"b{n}", "McAgeKeySmall", -356 + col * 72, -36 + row * 92))
    kids.append(place("bb", "McAgeKeyWide", 140, -134))
    items.append({"name": "McAge20", "frames": 1, "stop": [1], "children": kids})

    # Scroller: a window of three years with the arrows beside it.
    items.append({"name": "McScroll", "frames": 1, "stop": [1], "children": [
        {"name": "window", "picture": "privacy/scroll_window.svg", "x": -170, "y": -100},
        {"name": "txt", "x": -170, "y": -86, "text": dict(text(260, 180, 40, INK, multiline=True), leading=2)},
        place("btnUp", "McArrowUp", 110, -100),
        place("btnDown", "McArrowDown", 110, 32)]})

    # Parents' task: the sum, the X line, the warning and six answers in a row.
    kids = [{"name": "card", "picture": "privacy/task_card.svg", "x": -370, "y": -200},
            {"name": "txt_wrong", "x": -350, "y": -190,
             "text": dict(text(700, 44, 28, "#E75A9A"), text="Not quite - here is a new one!")},
            {"name": "txt_X", "x": -350, "y": -66, "text": text(700, 56, 40, INK)},
            {"name": "txt_task", "x": -350, "y": -105, "text": text(700, 76, 58, INK)}]
    for i in range(6):
        kids.append(place(f"b{i}", "McAnswerKey", -350 + i * 120, 20))
    items.append({"name": "McParentsTask", "frames": 1, "stop": [1], "children": kids})

    with open(os.path.join(HERE, "privacy.json"), "w", encoding="utf-8") as f:
        json.dump({"items": items}, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    pictures()
    clips()
