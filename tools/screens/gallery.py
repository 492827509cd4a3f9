#!/usr/bin/env python3
"""Plays every screen and panel of both games headless and writes their screenshots with an
index page, one column per language, so layout and rendering can be compared side by side.

    tools/screens/gallery.py OUT [LOCALE ...]      (default locales: en_GB ar_EG ja_JP)

Each language is a fresh start (an empty data folder) whose device language picks the entry.
The game is driven through its input scripts (README, "Input scripts"); the walk is played in
stages, each one a whole run from the start, because later stages aim at what the earlier
ones found on the screen (the nails of the chosen shape, the decoration screen's tabs): each
stage ends with a dump of the display tree that the next stage reads. Runs are deterministic,
so every stage sees the same screens as the one before it. When the test suite is built, the
foot spa's screenshot test adds a picture of every step of a visit.
"""

import html
import json
import os
import shutil
import subprocess
import sys
import tempfile

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME = os.path.join(os.environ.get("BUILD_DIR", os.path.join(TOP, "build")), "src", "vayrelle")
LOCALES = ["en_GB", "ar_EG", "ja_JP"]


class Walk:
    """The script of one language, grown stage by stage, with the shots it takes."""

    def __init__(self, out, locale):
        self.out, self.locale = out, locale
        self.lines = []
        self.shots = []  # (file, title)

    def add(self, *lines):
        self.lines.extend(lines)

    def shot(self, name, title, settle="wait 300ms"):
        file = "%s-%s.png" % (name, self.locale)
        self.add(settle, "screenshot " + os.path.join(self.out, file))
        self.shots.append((name, title, file))

    def run(self, dump_name=None):
        """Plays the script so far (plus a dump) from a fresh start; returns the dump's objects."""
        data = tempfile.mkdtemp(prefix="vayrelle-gallery-")
        dump = os.path.join(data, "tree.json")
        script = os.path.join(data, "walk.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(self.lines + (["dump " + dump] if dump_name else []) + ["quit"]) + "\n")
        env = dict(os.environ, LANG=self.locale + ".UTF-8", VAYRELLE_DATA_DIR=data)
        env.pop("LC_ALL", None)
        env.pop("LC_MESSAGES", None)
        done = subprocess.run([GAME, "--headless", "--script", script], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
        try:
            if done.returncode != 0:
                tail = "\n".join(done.stdout.splitlines()[-5:])
                raise SystemExit("%s: the walk stopped (%s):\n%s" % (self.locale, dump_name or "end", tail))
            if not dump_name:
                return None
            with open(dump, encoding="utf-8") as f:
                return json.load(f)["objects"]
        finally:
            shutil.rmtree(data, ignore_errors=True)


def find(objects, suffix):
    for o in objects:
        if o["path"].endswith(suffix) and o["visible"]:
            return o
    return None


def centre(o):
    x, y, w, h = o["bounds"]
    return x + w / 2, y + h / 2


def strokes(walk, points, moves=16):
    """The held tool moved over each point, a few pixels back and forth."""
    for x, y in points:
        for k in range(moves):
            walk.add("move %d %d" % (x + (3 if k % 2 else -3), y), "wait 1f")
        walk.add("move 640 560", "wait 1f")


def nails(objects):
    out = []
    for i in range(10):
        o = find(objects, ".zjCon.mczj%d" % i)
        if o:
            out.append(centre(o))
    return out


def play_spa_level(walk, card, level):
    walk.add("click " + card, "wait 1500ms")
    walk.shot("spa%d-1-start" % level, "Foot spa, level %d: the tray slides in" % level, "wait 1500ms")
    walk.add("click cleanbg.panel.item1", "wait 1f", "move cleanbg.leg.place11", "wait 2f")
    walk.shot("spa%d-2-tool" % level, "Foot spa, level %d: a tool in the finger over its spot" % level, "wait 1f")
    walk.add("release cleanbg.leg.place11")
    walk.shot("spa%d-3-drop" % level, "Foot spa, level %d: the sock comes off, the basket waits" % level,
              "wait 1500ms")


def walk_language(out, locale):
    w = Walk(out, locale)
    w.shot("01-preloader", "Preloader", "wait 2s")
    w.shot("02-start", "Start screen", "wait 11s")
    w.add("click langBox.#0.flag", "move 1200 120")
    w.shot("03-picker", "Language picker, open")
    w.add("click langBox.#0.flag", "move 1200 120", "wait 300ms")
    w.add("focus lost", "wait 200ms")
    w.shot("04-resume", "Pause: the resume panel")
    w.add("focus gained", "wait 100ms", "click stage.leaveui.resume_ui", "wait 200ms")
    w.add("key back")
    w.shot("05-exit", "Back key: the exit panel")
    w.add("click stage.leaveui.leave_ui.leaveui_no", "wait 200ms")
    w.add("click play_btn")
    w.shot("06-mode", "Mode choice", "wait 1s")
    w.add("click game1_mc")
    w.shot("07-chooser", "Game chooser", "wait 3500ms")
    w.add("click transMc.ba2")
    w.shot("08-levels", "Foot spa: level screen", "wait 2500ms")
    play_spa_level(w, "play1", 1)
    w.add("click cleanbg.bt_mc")
    w.shot("09-chooser-again", "Back from the spa: the chooser again", "wait 3500ms")
    w.add("click transMc.ba2", "wait 2500ms")
    play_spa_level(w, "play2", 2)
    w.add("click cleanbg.bt_mc", "wait 3500ms", "click transMc.ba1")
    w.shot("10-care", "Nail studio: nail care", "wait 3s")
    w.add("click gameLayer.#0.btzj4")
    w.shot("11-care-shape", "Nail care: a shape chosen", "wait 1s")
    objects = w.run("care")

    w.add("click gameLayer.#0.tool", "wait 2f")
    strokes(w, nails(objects))
    w.shot("12-care-done", "Nail care: every nail cared for")
    w.add("click gameLayer.#0.nextBt")
    w.shot("13-polish", "Polish", "wait 2500ms")
    objects = w.run("polish")

    bottle = find(objects, ".colorBox.btid6")
    if bottle:
        w.add("click %d %d" % centre(bottle), "wait 2f")
        strokes(w, nails(objects)[:5], moves=2)
        w.shot("14-polish-done", "Polish: five nails painted")
    w.add("click gameLayer.#0.btnextGame")
    w.shot("15-decoration", "Decoration", "wait 2500ms")
    objects = w.run("decoration")

    for k in range(1, 7):
        tab = find(objects, ".s%d" % k)
        if tab:
            # Low on the tab's face: its top may lie under the home button.
            x, y, tw, th = tab["bounds"]
            w.add("click %d %d" % (x + tw / 2, y + th * 0.8))
            w.shot("16-tab-%d" % k, "Decoration: tab %d" % k, "wait 800ms")
    objects_after_tabs = w.run("colours")
    add = find(objects_after_tabs, ".ma1")
    if add:
        w.add("click %d %d" % centre(add))
        w.shot("16-machine", "Decoration: the colour machine", "wait 2s")
        objects_machine = w.run("machine")
        close = find(objects_machine, "machine_mc.close_bt")
        if close:
            w.add("click %d %d" % centre(close), "wait 1s")
    drawer = find(objects, ".arr_bt")
    if drawer:
        w.add("click %d %d" % centre(drawer))
        w.shot("17-drawer", "Decoration: the drawer", "wait 1s")
        w.add("click %d %d" % centre(drawer), "wait 1s")
    w.add("click gameLayer.#0.btNext")
    w.shot("18-result", "Result", "wait 2500ms")
    w.add("click gameLayer.#0.saveBtn")
    w.shot("19-slots", "Result: the slot page", "wait 1s")
    objects = w.run("slots")

    slot = find(objects, "slotMc2.b1")
    if slot:
        w.add("click %d %d" % centre(slot))
        w.shot("20-slot-saved", "Slot page: a design kept", "wait 1500ms")
        # The same slot again asks before it replaces the design.
        w.add("click %d %d" % centre(slot))
        w.shot("21-overwrite", "Slot page: the overwrite prompt", "wait 800ms")
    w.run()
    return w.shots


def spa_steps(out):
    """Every step of a foot-spa visit, from the spa's screenshot test when it is built (the spa
    shows no captions but Done, so one language does)."""
    binary = os.path.join(os.path.dirname(os.path.dirname(GAME)), "tests", "spa", "test_spa")
    if not os.access(binary, os.X_OK):
        return []
    folder = os.path.join(out, "spa-steps")
    os.makedirs(folder, exist_ok=True)
    done = subprocess.run([binary, "--gtest_filter=SpaShots.*"], env=dict(os.environ, VAY_SPA_SHOTS=folder),
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        print("spa steps: the screenshot test failed; left out")
        return []

    def order(name):
        parts = name.split("-")
        return (int(parts[1]) if len(parts) > 2 and parts[1].isdigit() else 99, name)

    return ["spa-steps/" + n for n in sorted(os.listdir(folder), key=order) if n.endswith(".png")]


def write_index(out, columns, steps=()):
    rows = []
    names = []
    for shots in columns.values():
        for name, title, _ in shots:
            if name not in [n for n, _ in names]:
                names.append((name, title))
    head = "".join("<th>%s</th>" % html.escape(loc) for loc in columns)
    for name, title in names:
        cells = []
        for shots in columns.values():
            file = next((f for n, _, f in shots if n == name), None)
            cells.append('<td><a href="%s"><img src="%s" loading="lazy"></a></td>' % (file, file) if file
                         else "<td>-</td>")
        rows.append("<tr><th>%s</th>%s</tr>" % (html.escape(title), "".join(cells)))
    page = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Vayrelle screens</title>
<style>body{font-family:sans-serif;background:#FFF4E6;color:#5B3A55}img{width:400px;border:1px solid #B9A3E3}
th{text-align:left;padding:4px}td{padding:4px}</style></head>
<body><h1>Vayrelle: every screen and panel</h1><table><tr><th></th>%s</tr>
%s
</table>%s</body></html>
""" % (head, "\n".join(rows), steps_html(steps))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


def steps_html(steps):
    if not steps:
        return ""
    cells = "".join('<figure style="display:inline-block;margin:4px"><a href="%s"><img src="%s" loading="lazy">'
                    '</a><figcaption>%s</figcaption></figure>' % (f, f, html.escape(os.path.basename(f)[:-4]))
                    for f in steps)
    return "<h2>Foot spa, every step of a visit (level 2)</h2>" + cells


def main(argv):
    if not argv:
        raise SystemExit(__doc__)
    out = os.path.abspath(argv[0])
    locales = argv[1:] or LOCALES
    if not os.access(GAME, os.X_OK):
        raise SystemExit("no game at %s: build it first (scripts/build)" % GAME)
    os.makedirs(out, exist_ok=True)
    columns = {}
    for locale in locales:
        columns[locale] = walk_language(out, locale)
        print("%s: %d screens" % (locale, len(columns[locale])))
    steps = spa_steps(out)
    print("spa: %d step pictures" % len(steps))
    write_index(out, columns, steps)
    print(os.path.join(out, "index.html"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
