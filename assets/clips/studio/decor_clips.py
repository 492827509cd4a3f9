#!/usr/bin/env python3
"""Writes the clip definitions of the decoration screen (item panel, stickers, slots, chips,
adjust bar, drawer) and of the result screen from the decoration art's tables.

    python3 assets/clips/studio/decor_clips.py

Reads assets/pictures/decor/stickers.json; writes decor.json and result.json next to this
script. Python 3 standard library only.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
ART = os.path.join(ROOT, "assets", "pictures", "decor")

INK = "#5B3A55"
CREAM = "#FFF4E6"
LILAC = "#B9A3E3"
ROSE = "#E75A9A"

# Where the decoration screen stands on the stage; children are laid out in stage units.
G3 = (645.95, 338.75)
# Where the result screen stands.
SS = (725.4, 658.05)

# Sticker pages: ids by page (themes follow the tabs: stars and gems, hearts and sweets,
# flowers and fruit, butterflies and animals), and each page's scroll range.
PAGES = [
    [1, 15, 26, 43, 91, 92, 95, 7, 19, 30, 36, 47, 56, 67, 76, 86, 13, 63],
    [2, 16, 31, 33, 44, 54, 65, 96, 11, 23, 32, 40, 51, 60, 97, 10, 22, 39, 50, 59, 70, 75, 88, 14],
    [4, 17, 34, 45, 55, 66, 87, 94, 25, 42, 53, 62, 71, 9, 21, 38, 49, 58],
    [6, 18, 28, 35, 46, 85, 93, 8, 20, 29, 37, 48, 57, 68, 73, 77, 78, 79, 80, 12, 24, 41, 52, 61,
     27, 84, 90, 98, 64, 72, 89, 69, 74],
]
BOTTOM = [-1712, -2432, -1712, -3976]
WINDOW_W, WINDOW_H = 296, 444
COLS_X = (84, 212)
MARGIN = 66
TAB_W = 58  # width of the tab pictures
BOARD_TOP = 95  # stage y of the item panel's board picture
DRAWER_ARROW_Y = 470  # stage y of the drawer arrows' top


def at(origin, x, y):
    return round(x - origin[0], 2), round(y - origin[1], 2)


def pic(file, x=0, y=0, **kw):
    d = {"picture": "decor/" + file, "x": x, "y": y}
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


def caption(text, x, y, w, h, size=32, color="#FFFFFF"):
    return {"name": "txt", "x": x, "y": y,
            "text": {"text": text, "width": w, "height": h, "font": "Noto Sans", "size": size, "bold": True,
                     "color": color, "align": "center", "mouseEnabled": False}}


def rounded(w, h, fill, line, alpha=1.0, r=None):
    r = r if r is not None else round(min(w, h) * 0.12)
    return [["lineStyle", 4, line, 1], ["beginFill", fill, alpha], ["drawRoundRect", 0, 0, w, h, r, r], ["endFill"],
            ["lineStyle"], ["beginFill", "#FFFFFF", 0.35], ["drawRoundRect", 12, 8, w - 24, 14, 14, 14],
            ["endFill"]]


def button(name, up, down=None, **kw):
    b = {"up": {"symbol": up}}
    if down:
        b["down"] = {"symbol": down}
    d = {"name": name, "button": b}
    d.update(kw)
    return d


def art_and_pressed(name, file):
    """An icon clip and its pressed look (a little darker)."""
    dark = {"redMultiplier": 0.86, "greenMultiplier": 0.86, "blueMultiplier": 0.86}
    return [item(name, 1, [pic(file)]), item(name + "Down", 1, [pic(file, colorTransform=dark)])]


def stickers():
    table = json.load(open(os.path.join(ART, "stickers.json"), encoding="utf-8"))
    out = []
    for s in table:
        half = s["size"] / 2
        out.append(item(s["clip"], 2, [
            pic(s["file"], -half, -half, frames=[1, 2]),
            pic("item_locked.svg", -55, -55, frames=1),
        ], stop=[1, 2]))
    return out, {s["id"] for s in table}


def chips():
    out = []
    pattern = [pic("pattern_%02d.svg" % k, -42, -42, frames=k) for k in range(1, 11)]
    pattern.append(pic("pattern_none.svg", -42, -42, frames=[11, 20]))
    out.append(item("StuffChipPattern", 20, pattern, stop=list(range(1, 21))))
    faces = [pic("chip_%02d.svg" % k, -42, -42, frames=k) for k in range(1, 29)]
    faces.append({"name": "pattern", "symbol": "StuffChipPattern", "start": 20})
    out.append(item("元件57copy_438", 28, faces, stop=list(range(1, 29))))
    out.append(item("ItemPanelSlot", 3, [
        pic("slot_add.svg", -55, -55, frames=1),
        pic("slot_empty.svg", -55, -55, frames=2),
        pic("slot_filled.svg", -55, -55, frames=3),
        {"name": "cc", "symbol": "元件57copy_438", "frames": 3},
    ], stop=[1, 2, 3]))
    return out


def slots(x0, y0, dx, dy, scale, cols=2):
    out = []
    for k in range(10):
        r, c = divmod(k, cols)
        out.append({"name": "ma%d" % (k + 1), "symbol": "ItemPanelSlot", "x": x0 + c * dx, "y": y0 + r * dy,
                    "scaleX": scale, "scaleY": scale})
    return out


def item_panel(ids):
    placed = set()
    c = []
    for page, (page_ids, bottom) in enumerate(zip(PAGES, BOTTOM), start=1):
        height = -bottom + WINDOW_H
        # The page's whole height takes presses, so a drag can start between the items.
        c.append({"shape": [["beginFill", CREAM, 0], ["drawRect", 0, 0, WINDOW_W, height], ["endFill"]],
                  "frames": page})
        pitch = (height - 2 * MARGIN) / (len(page_ids) - 1)
        for i, n in enumerate(page_ids):
            assert n in ids and n not in placed, n
            placed.add(n)
            x, y = COLS_X[i % 2], round(MARGIN + i * pitch, 2)
            c.append(pic("item_cell.svg", x - 55, y - 55, frames=page))
            c.append({"name": "btid%d" % n, "symbol": "Stuff%d" % n, "x": x, "y": y, "frames": page, "start": 2})
    assert placed == ids, ids - placed
    c.append({"shape": [["beginFill", CREAM, 0], ["drawRect", 0, 0, WINDOW_W, WINDOW_H], ["endFill"]], "frames": 5})
    for s in slots(84, 52, 128, 84, 0.8):
        s["frames"] = 5
        c.append(s)
    return item("Symbol1dd_499", 5, c)


def tabs():
    return [item("Game3Tab%d" % k, 2, [pic("tab_%d.svg" % k, frames=1), pic("tab_%d_on.svg" % k, frames=2)],
                 stop=[1, 2]) for k in range(1, 6)]


def decoration_items():
    items, ids = stickers()
    items += chips()
    items.append(item_panel(ids))
    items += tabs()
    items.append(item("Game3Backdrop", 1, [{"picture": "shell/bg_toenail_decoration.svg"}]))
    items += art_and_pressed("Game3ArrowUp", "arrow_up.svg")
    items += art_and_pressed("Game3ArrowDown", "arrow_down.svg")
    items += art_and_pressed("Game3DrawerOpen", "drawer_arrow_open.svg")
    items += art_and_pressed("Game3DrawerClose", "drawer_arrow_close.svg")
    items += art_and_pressed("Game3NextPage", "btn_next_page.svg")
    for k in range(1, 10):
        items += art_and_pressed("ToolBarIcon%d" % k, "bar_bt%d.svg" % k)

    # main_panel: the board, the masked item panel, the tabs and the scroll arrows.
    # Its origin is the window's top-left corner, where the item panel rests at (0, 0).
    wx, wy = 22, 100
    c = [pic("panel_board.svg", -wx, -wy),
         pic("panel_window_mask.svg", 0, 0, name="panelMask"),
         {"name": "panel", "symbol": "Symbol1dd_499", "mask": "panelMask"}]
    for k in range(1, 6):
        c.append({"name": "s%d" % k, "symbol": "Game3Tab%d" % k, "x": 22 + 60 * (k - 1) - wx, "y": 22 - wy})
    c.append(button("next_bt", "Game3ArrowUp", "Game3ArrowUpDown", x=92 - wx, y=558 - wy))
    c.append(button("prev_bt", "Game3ArrowDown", "Game3ArrowDownDown", x=176 - wx, y=558 - wy))
    items.append(item("Game3Panel", 1, c, stop=[1]))

    # The drawer: the second set of custom-colour slots, out beside the panel.
    tray = [{"shape": rounded(190, 420, CREAM, LILAC, 1)},
            pic("tab_5.svg", 95 - TAB_W / 2, 6, name="title"),
            {"name": "con", "symbol": "ItemPanelTraySlots", "x": 0, "y": 0}]
    items.append(item("ItemPanelTraySlots", 1, slots(55, 100, 80, 72, 0.62), stop=[1]))
    items.append(item("元件134_362", 4, tray, stop=[1, 4]))
    items.append(item("Game3Drawer", 2, [{"name": "tray", "symbol": "元件134_362", "frames": 2, "start": 4}],
                      stop=[1, 2]))

    # spBox: a title ribbon over the feet.
    ribbon = []
    # Pictures, not words: the ribbon shows the icon of the page's tab in every language.
    for f, tab in ((1, "tab_1.svg"), (2, "tab_5.svg"), (3, "tab_2.svg")):
        ribbon.append({"shape": rounded(300, 74, "#F7A8C4", ROSE, 1, 30), "frames": f})
        ribbon.append(pic(tab, 150 - TAB_W / 2, 2, name="label%d" % f, frames=f))
    items.append(item("Game3TabBox", 3, ribbon, stop=[1, 2, 3]))

    # The custom-colour cursor with its hit area at the drop's tip.
    items.append(item("Game3Cursor", 1, [
        pic("colour_cursor.svg", -40, -40),
        {"name": "hit", "shape": [["beginFill", "#FFFFFF", 0], ["drawRect", -12, 10, 24, 24], ["endFill"]]},
    ], stop=[1]))

    bar = [pic("bar_bg.svg", -350, -46)]
    places = {1: 17, 2: 87, 3: 171, 4: 241, 5: 619, 6: 535, 7: 325, 8: 395, 9: 465}
    for k in range(1, 10):
        bar.append(button("bt%d" % k, "ToolBarIcon%d" % k, "ToolBarIcon%dDown" % k, x=places[k] - 350, y=-36))
    items.append(item("ToolBar", 1, bar))

    c = []
    c.append(dict(zip(("x", "y"), at(G3, 0, 0)), name="bg", symbol="Game3Backdrop"))
    # The ribbon stands right of the root's sound toggles.
    x, y = at(G3, 160, 20)
    c.append({"name": "spBox", "symbol": "Game3TabBox", "x": x, "y": y, "start": 3})
    c.append({"name": "handBox"})
    x, y = at(G3, 735, 150)
    c.append({"name": "demc", "symbol": "Game3Drawer", "x": x, "y": y})
    # The drawer's arrows stand low beside the panel, below the toes (the feet at rest and
    # zoomed keep their toes higher up).
    x, y = at(G3, 872, DRAWER_ARROW_Y)
    c.append(button("arr_bt", "Game3DrawerOpen", "Game3DrawerOpenDown", x=x, y=y))
    x, y = at(G3, 682, DRAWER_ARROW_Y)
    c.append(button("arr_bt1", "Game3DrawerClose", "Game3DrawerCloseDown", x=x, y=y))
    # The board's top clears the root's home button (1170, 10, 100 x 100) above its right end.
    x, y = at(G3, 925 + 22, BOARD_TOP + 100)
    c.append({"name": "main_panel", "symbol": "Game3Panel", "x": x, "y": y})
    x, y = at(G3, 925 + 250, 639)
    c.append(button("leftBt", "Game3NextPage", "Game3NextPageDown", x=x, y=y))
    x, y = at(G3, 24, 392)
    c.append({"name": "loadBtn", "symbol": "StudioLoadButton", "x": x, "y": y})
    x, y = at(G3, 34, 518)
    c.append({"name": "btBack", "symbol": "StudioBackButton", "x": x, "y": y})
    x, y = at(G3, 34, 646)
    c.append({"name": "btNext", "symbol": "StudioNextButton", "x": x, "y": y})
    # The bar fits between the left column of buttons and the drawer's arrow.
    c.append({"name": "toolBar", "symbol": "ToolBar", "visible": False, "scaleX": 0.78, "scaleY": 0.78})
    # The colour machine popup covers the stage (machine.json).
    x, y = at(G3, 0, 0)
    c.append({"name": "machine_mc", "symbol": "Symbol310_518", "x": x, "y": y, "visible": False})
    c.append({"name": "obj", "symbol": "Game3Cursor", "visible": False})
    items.append(item("code.Game3", 1, c))
    return items


def result_items():
    items = []
    looks = [("saveBt", "save", "Save"), ("printBt", "print", "Print"), ("saveBtn", "slots", "Slots"),
             ("replayBt", "replay", "Replay"), ("btBack", "back", "Back")]
    for _name, look, text in looks:
        items.append(item("ShowSkinButton_" + look, 1, [pic("result_btn_%s.svg" % look),
                                                        caption(text, 96, 10, 168, 80, 32)], stop=[1]))
    con = [pic("result_backdrop.svg"), {"name": "handBox", "x": 594.5, "y": 214}]
    items.append(item("ShowSkinContent", 1, con, stop=[1]))
    cx, cy = at(SS, 0, 0)
    c = [{"name": "con", "symbol": "ShowSkinContent", "x": cx, "y": cy}]
    places = {"saveBt": (22, 150), "printBt": (22, 282), "saveBtn": (22, 414), "replayBt": (978, 150),
              "btBack": (978, 282)}
    for name, look, _text in looks:
        x, y = at(SS, *places[name])
        c.append({"name": name, "symbol": "ShowSkinButton_" + look, "x": x, "y": y})
    items.append(item("code.ShowSkin", 1, c))
    return items


def write(file, items):
    with open(os.path.join(HERE, file), "w", encoding="utf-8") as out:
        json.dump({"items": items}, out, ensure_ascii=False, indent=1)
        out.write("\n")


if __name__ == "__main__":
    write("decor.json", decoration_items())
    write("result.json", result_items())
