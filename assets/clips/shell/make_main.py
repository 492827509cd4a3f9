#!/usr/bin/env python3
"""Writes main.json: the root clip "main" (the shell's screens) and the clips its screens place.

Frame layout of the root (labels in quotes):
  1  preloader ............ bg_preloader, bar_content
  2  "start" .............. start screen: play_btn, rateus_btn, totscoremc, buyCoinBtn, moreGamesBtn,
                           the settings button's holder privacyTxtMc_21; mcMarket (hidden) on 2-3
  3  "levelselect" ........ mode choice: game1_mc (opens the chooser), game2_mc (to "game2")
  4  "game2_level1" ....... foot spa, level 1: cleanbg
  5  "levelselectpage" .... the mode-choice backdrop the chooser (transMc) opens over
  6  "game2" .............. foot-spa level screen: play1, play2
  7  "game2_level2" ....... foot spa, level 2: cleanbg
  8  "game1" .............. host of the toenail chain: gameLayer, slotMc2, home button bt_mc
The toggles (musicBt, sfxbtn) and the chooser (transMc) span frames 2-8, so a toggle keeps its
state and the chooser its slide across screen changes; loadingMc spans every frame, hidden.

Run: python3 assets/clips/shell/make_main.py   (rewrites main.json next to it)
"""

import json
import os

INK = "#5B3A55"
WHITE = "#FFFFFF"


def text(name, x, y, w, h, size, color, frames=None, align="center"):
    p = {"name": name, "x": x, "y": y,
         "text": {"text": "", "width": w, "height": h, "font": "Noto Sans", "size": size, "color": color,
                  "bold": True, "align": align, "selectable": False, "mouseEnabled": False}}
    if frames is not None:
        p["frames"] = frames
    return p


def pic(file, x=0, y=0, frames=None, name=None):
    p = {"picture": "shell/" + file, "x": x, "y": y}
    if frames is not None:
        p["frames"] = frames
    if name:
        p["name"] = name
    return p


def sym(name, symbol, x=0, y=0, frames=None, **extra):
    p = {"name": name, "symbol": symbol, "x": x, "y": y}
    if frames is not None:
        p["frames"] = frames
    p.update(extra)
    return p


def art_clip(name, *children, frames=1):
    return {"name": name, "frames": frames, "stop": list(range(1, frames + 1)), "children": list(children)}


root = {
    "name": "main",
    "frames": 8,
    "labels": {"start": 2, "levelselect": 3, "game2_level1": 4, "levelselectpage": 5, "game2": 6,
               "game2_level2": 7, "game1": 8},
    "children": [
        # backdrops
        pic("bg_preloader.svg", frames=1, name="bg"),
        pic("bg_start.svg", frames=2, name="bg"),
        pic("bg_mode_choice.svg", frames=3, name="bg"),
        pic("bg_mode_choice.svg", frames=5, name="bg"),
        pic("bg_level_select.svg", frames=6, name="bg"),
        pic("bg_toenail_studio.svg", frames=8, name="bg"),
        # preloader
        sym("bar_content", "PreloaderBar", 290, 440, frames=1),
        # start screen
        sym("play_btn", "base_background_button_807", 440, 520, frames=2),
        sym("rateus_btn", "RateUsBtn", 1120, 620, frames=2),
        sym("totscoremc", "ScorePlate", 1010, 16, frames=[2, 3]),
        sym("buyCoinBtn", "Symbol510copy_60", 980, 660, frames=[2, 3]),
        sym("langBox", "LanguagesComboBox_20", 24, 706, frames=2),  # language picker's holder (its open list clears the toggles)
        # The more-games link (hidden by the start screen's script in a build without a game key).
        sym("moreGamesBtn", "copiebase_background_button22_504", 870, 452, frames=2),
        # The store dialog: nothing opens it, so it waits hidden on the screens that hide the
        # coin plate and the coin button, covering no control.
        sym("mcMarket", "McMarket", 240, 144, frames=[2, 3], visible=False),
        # The settings button's holder, in the free top-right corner (the toggles take the left).
        sym("privacyTxtMc_21", "privacyTxtMc_21", 1200, 40, frames=2),
        # mode choice
        sym("game1_mc", "ModeCardNail", 90, 190, frames=3),
        sym("game2_mc", "ModeCardSpa", 710, 190, frames=3),
        # level screen
        sym("play1", "LevelCard1", 150, 200, frames=6),
        sym("play2", "LevelCard2", 710, 200, frames=6),
        # foot spa (its scene clip; one placement per level frame)
        sym("cleanbg", "Symbol21_120", 0, 0, frames=4),
        sym("cleanbg", "Symbol21_120", 0, 0, frames=7),
        # host of the toenail chain
        {"name": "gameLayer", "frames": 8},
        sym("slotMc2", "UISlotPage2", 0, 0, frames=8, visible=False),
        sym("bt_mc", "HomeButton", 1170, 10, frames=8),
        # over every screen
        sym("sfxbtn", "元件6copy_56", -12, 7, frames=[2, 8]),
        sym("musicBt", "元件6_55", 62, 7, frames=[2, 8]),
        sym("transMc", "UITransitionPage", 640, -598, frames=[2, 8]),
        sym("loadingMc", "元件234_35", 0, 0, frames=[1, 8], visible=False),
    ],
}

items = [
    root,
    # bar_content: frame 1 the counting bar, frame 2 the captions alone (while consent runs)
    {"name": "PreloaderBar", "frames": 2, "stop": [1, 2], "children": [
        pic("loadbar_plate.svg", name="plate"),
        pic("loadbar_icon.svg", -30, 40, name="icon"),
        {"name": "loadbar", "symbol": "PreloaderLoadbar", "x": 90, "y": 88, "frames": 1},
        text("Loader_txt", 90, 88, 520, 52, 30, INK, frames=1),
        text("loading", 40, 16, 620, 60, 40, INK),
        text("wait", 40, 150, 620, 54, 30, INK),
    ]},
    art_clip("PreloaderLoadbar", pic("loadbar_track.svg", name="track"), pic("loadbar_fill.svg", 8, 8, name="bar")),
    # Play: the caption clip of the Play button (its class fills txt with IDS_TR_PLAY)
    art_clip("base_background_button_807", pic("btn_play.svg", name="art"), text("txt", 140, 24, 236, 96, 56, WHITE)),
    art_clip("RateUsBtn", pic("btn_rateus.svg", name="art")),
    art_clip("ScorePlate", pic("score_plate.svg", name="art"), text("totscore", 80, 12, 146, 52, 30, INK)),
    art_clip("Symbol510copy_60", pic("btn_buy_coins.svg", name="art"), text("totscore", 104, 14, 160, 72, 30, WHITE)),
    art_clip("ModeCardNail", pic("btn_mode_nail.svg", name="art")),
    art_clip("ModeCardSpa", pic("btn_mode_spa.svg", name="art")),
    art_clip("LevelCard1", pic("btn_level1.svg", name="art")),
    art_clip("LevelCard2", pic("btn_level2.svg", name="art")),
    art_clip("HomeButton", pic("btn_home.svg", name="art")),
    # Stand-ins until their screens exist: the foot-spa scene shows its backdrop, the slot page
    # is empty. Their own definitions (later in path order) replace these.
    art_clip("Symbol21_120", pic("bg_foot_spa.svg", name="bg")),
    {"name": "UISlotPage2", "frames": 1, "stop": [1], "children": []},
    # loadingMc: the loading cover, placed hidden
    art_clip("元件234_35", pic("loading_cover.svg", name="cover")),
]

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "main.json")
with open(out, "w", encoding="utf-8") as f:
    json.dump({"items": items}, f, ensure_ascii=False, indent=1)
    f.write("\n")
