"""The picture lists of the machine, slots and overlay folders.

Each builder module registers its pictures here with their size, what they
are, the area left free for a caption and the registration point; the same
lists write every folder's README.md, so the notes never drift from the art.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, ".."))
ROOT = os.path.normpath(os.path.join(ART, "..", ".."))
PICTURES_DIR = os.path.join(ROOT, "assets", "pictures")
for p in (ART, os.path.join(ART, "decor")):
    if p not in sys.path:
        sys.path.insert(0, p)

from svgkit import f  # noqa: E402

FOLDERS = ("machine", "slots", "overlay")

# folder -> [(file, w, h, what, caption, registration, builder)]
PICTURES = {k: [] for k in FOLDERS}
# folder -> [(library name or instance, what it shows)]; written as the README's name table
NAMES = {k: [] for k in FOLDERS}
# folder -> free text paragraphs (clip notes) for the README
NOTES = {k: [] for k in FOLDERS}


def picture(folder, file, w, h, what, caption="none", reg="top-left"):
    def wrap(fn):
        PICTURES[folder].append((file, w, h, what, caption, reg, fn))
        return fn
    return wrap


def add(folder, file, w, h, what, fn, caption="none", reg="top-left"):
    PICTURES[folder].append((file, w, h, what, caption, reg, fn))


def centre_reg(w, h, extra=""):
    return "centre: place at (%s, %s)%s" % (f(-w / 2), f(-h / 2), extra)


def name(folder, spec_name, files):
    NAMES[folder].append((spec_name, files))


def note(folder, text):
    NOTES[folder].append(text)


def lookup(folder, file):
    for entry in PICTURES[folder]:
        if entry[0] == file:
            return entry
    raise KeyError("%s/%s" % (folder, file))
