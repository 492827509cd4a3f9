#!/usr/bin/env python3
"""Writes the game's strings files into assets/strings/.

Each language entry has one text table in tools/strings/texts/<module>.py,
written as lines of KEY=text, where KEY is the key without its "IDS_TR_"
prefix. This script adds the prefix, puts the keys in a fixed order and
writes LocalizationGAMETITLE_<SUFFIX>.txt: UTF-8 with a byte-order mark,
CR LF line ends, comment lines starting with "//" and the closing line
"// end of document DO NOT REMOVE THAT LINE".

Usage:
    python3 tools/strings/make_strings.py          write all files, then check
    python3 tools/strings/make_strings.py --check  only check the files
"""

import importlib.util
import os
import sys

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT_DIR = os.path.join(ROOT, "assets", "strings")
TEXT_DIR = os.path.join(HERE, "texts")

PREFIX = "IDS_TR_"
END_LINE = "// end of document DO NOT REMOVE THAT LINE"
BOM = b"\xef\xbb\xbf"

# Keys the app looks up: present and translated in every file.
USED_KEYS = """
PLAY MORE_GAMES NEXT SHOW REPLAY SAVE BACK TRY_AGAIN DONE LOAD GREAT_JOB
OVERWRITE RESTORE CONTINUE BUY_COINS YES NO EXIT_THE_GAME RESUME_THE_GAME OK
LOADING PLEASE_WAIT CHOOSE_A_SLOT STORE RATE_US RATE_AND_COMMENT RATE_NOW
NOT_NOW DO_NOT_ASK_AGAIN
""".split()

# Further keys of the shared caption vocabulary (not looked up by the app).
OTHER_KEYS = """
NETWORK_CONNECTION_FAILED GAMENAME BONUS SKIP PLAY_MORE RESET PRINT
MORE_GIRL_GAMES HELP MENU START TIME SCORE HINT HINTS COOKING_GAMES
DRESS_UP_GAMES TIMES_UP WELL_DONE ON OFF PLAY_AGAIN HAPPINESS_BAR RANDOM
WALLPAPER_SUCCESS WALLPAPER_SAVED LEAVE_THE_GAME TAP_HERE_TO_RESUME TAP LEVEL
RATE_DO_YOU_LIKE_THIS_GAME RATE_SORRY_TEXT RATE_LEAVE_YOUR_MESSAGE CANCEL SEND
THANK_YOU RATE_US_IF_YOU_LIKE_THIS_GAME RATE_SEND_COMMENT
RATE_TYPE_YOUR_MESSAGE HISTORY WALLPAPER PHOTO_ALBUM CLOSE EASY HARD MEDIUM
MARKET CHOOSE_AN_IMAGE BACKGROUND FANTASTIC FABULOUS VERY_GOOD NICE AMAZING
AWESOME EXCELLENT GREAT_WORK VERY_NICE BEST_SCORE WORLD_RANKING RANK NEWBIE
ROCKY VETERAN MASTER GOD SUPER_GOD AVAILABLE_MINIGAMES CONGRATULATIONS
GAME_OVER TRASH PAUSE GOAL TARGET CHOOSE_MODE CHOOSE_LEVEL CHOOSE_RECIPE
TAP_TO_EAT ARCADE_MODE STEP BUY TOTAL_EARNINGS COINS SECONDS EARNINGS BUY_TIME
DAY NEW_ITEM ARE_YOU_SURE GOAL_OF_THE_DAY INSTRUCTIONS WRONG COMPLETED COOKING
FACTORY DECORATING SHOP FREE ARCADE STATS INSTALL PLAY_MODE PARTY_MODE
LEADERBOARD FAILED BEST_TIME CURRENT_TIME NEXT_LEVEL SAVED_SUCCESSFULLY
WALLPAPER_SUCESSFULLY_SET NOT_ENOUGH_FREE_SPACE_ON_DISK COMING_SOON NEW_RECORD
GIVE_UP MOVES BEST NEW WATCH_VIDEO YOUR_COINS COLLECT_COINS
ADDED_TO_YOUR_CLOSET YOU_DONT_HAVE_ENOUGH_COINS ADDED_TO_COINS
""".split()

ALL_KEYS = USED_KEYS + OTHER_KEYS

# Language entries in the order the game adds them:
# (file suffix, text module, name used in the file's heading).
LANGUAGES = [
    ("EN", "en_us", "English (US)"),
    ("UK", "en_uk", "English (UK)"),
    ("RU", "ru", "Russian"),
    ("FR", "fr", "French"),
    ("AR", "es_ar", "Spanish (Argentina)"),
    ("MX", "es_mx", "Spanish (Mexico)"),
    ("BR", "pt_br", "Portuguese (Brazil)"),
    ("PT", "pt_pt", "Portuguese (Portugal)"),
    ("NL", "nl", "Dutch"),
    ("ZH", "zh", "Chinese (Simplified)"),
    ("DE", "de", "German"),
    ("ES", "es_es", "Spanish (Spain)"),
    ("IT", "it", "Italian"),
    ("JA", "ja", "Japanese"),
    ("PL", "pl", "Polish"),
    ("SV", "sv", "Swedish"),
    ("TR", "tr", "Turkish"),
    ("KO", "ko", "Korean"),
    ("ARA", "ar", "Arabic"),
    ("MS", "ms", "Malay"),
    ("TH", "th", "Thai"),
    ("DA", "da", "Danish"),
    ("FI", "fi", "Finnish"),
    ("HU", "hu", "Hungarian"),
    ("NB", "nb", "Norwegian (Bokmal)"),
    ("HI", "hi", "Hindi"),
    ("CS", "cs", "Czech"),
]

# Files that must carry every key.
COMPLETE_SUFFIXES = ("EN", "UK")


def file_name(suffix):
    return "LocalizationGAMETITLE_%s.txt" % suffix


def load_table(module):
    """Reads a text module and returns its KEY=text lines as (key, text) pairs."""
    path = os.path.join(TEXT_DIR, module + ".py")
    spec = importlib.util.spec_from_file_location("texts_" + module, path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    pairs = []
    for number, raw in enumerate(mod.TEXTS.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if "=" not in line:
            raise SystemExit("%s.py line %d: no '=' in %r" % (module, number, raw))
        key, text = line.split("=", 1)
        pairs.append((key.strip(), text.strip()))
    return pairs


def table_problems(module, pairs, complete):
    problems = []
    seen = set()
    for key, text in pairs:
        if key in seen:
            problems.append("%s: key %s given twice" % (module, key))
        seen.add(key)
        if key not in ALL_KEYS:
            problems.append("%s: unknown key %s" % (module, key))
        if not text:
            problems.append("%s: empty text for %s" % (module, key))
        if text.startswith(" ") or "\r" in text or "\n" in text:
            problems.append("%s: bad characters in %s" % (module, key))
    wanted = ALL_KEYS if complete else USED_KEYS
    for key in wanted:
        if key not in seen:
            problems.append("%s: missing key %s" % (module, key))
    texts = dict(pairs)
    if texts.get("GAMENAME", "Vayrelle") != "Vayrelle":
        problems.append("%s: GAMENAME must be Vayrelle" % module)
    return problems


def render(heading, pairs):
    texts = dict(pairs)
    lines = ["// Vayrelle captions \u2014 %s" % heading]
    lines.append("// Captions the game shows")
    for key in USED_KEYS:
        lines.append("%s%s=%s" % (PREFIX, key, texts[key]))
    others = [key for key in OTHER_KEYS if key in texts]
    if others:
        lines.append("// Further captions of the shared vocabulary")
        for key in others:
            lines.append("%s%s=%s" % (PREFIX, key, texts[key]))
    lines.append(END_LINE)
    return BOM + "".join(line + "\r\n" for line in lines).encode("utf-8")


def check_file(suffix):
    """Checks one written file; returns (problems, number of keys)."""
    path = os.path.join(OUT_DIR, file_name(suffix))
    name = file_name(suffix)
    if not os.path.exists(path):
        return ["%s: file missing" % name], 0
    data = open(path, "rb").read()
    problems = []
    if not data.startswith(BOM):
        problems.append("%s: no byte-order mark" % name)
    body = data[len(BOM):]
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError as err:
        return ["%s: not UTF-8 (%s)" % (name, err)], 0
    if "\ufeff" in text:
        problems.append("%s: stray byte-order mark inside" % name)
    if not text.endswith("\r\n"):
        problems.append("%s: does not end with CR LF" % name)
    if text.replace("\r\n", "").count("\r") or text.replace("\r\n", "").count("\n"):
        problems.append("%s: a line end other than CR LF" % name)
    lines = text.split("\r\n")[:-1]
    if not lines or lines[-1] != END_LINE:
        problems.append("%s: last line is not the end line" % name)
    keys = {}
    for number, line in enumerate(lines, 1):
        if len(line) + 1 <= 4:
            problems.append("%s line %d: line of 4 characters or fewer" % (name, number))
            continue
        if line.startswith("/"):
            continue
        if line.startswith(" "):
            problems.append("%s line %d: starts with a space" % (name, number))
            continue
        if "=" not in line:
            problems.append("%s line %d: no '='" % (name, number))
            continue
        key, value = line.split("=", 1)
        if key in keys:
            problems.append("%s line %d: duplicate key %s" % (name, number, key))
        if key != key.strip() or not key.startswith(PREFIX):
            problems.append("%s line %d: bad key %r" % (name, number, key))
        if not value:
            problems.append("%s line %d: empty text for %s" % (name, number, key))
        keys[key] = value
    for key in USED_KEYS:
        if PREFIX + key not in keys:
            problems.append("%s: used key %s%s missing" % (name, PREFIX, key))
    if suffix in COMPLETE_SUFFIXES:
        for key in OTHER_KEYS:
            if PREFIX + key not in keys:
                problems.append("%s: key %s%s missing" % (name, PREFIX, key))
    if keys.get(PREFIX + "GAMENAME", "Vayrelle") != "Vayrelle":
        problems.append("%s: game name is not Vayrelle" % name)
    return problems, len(keys)


def check_all():
    problems = []
    english = None
    for suffix, _module, _heading in LANGUAGES:
        found, count = check_file(suffix)
        problems += found
        print("%-36s %3d keys" % (file_name(suffix), count))
    # Texts left equal to the US English ones (besides the game name).
    en = dict(load_table("en_us"))
    for suffix, module, _heading in LANGUAGES[2:]:
        same = [k for k, v in load_table(module) if en.get(k) == v and k not in ("GAMENAME",)]
        if same:
            print("  %s: same as English: %s" % (suffix, ", ".join(same)))
    return problems


def main(argv):
    if "--check" not in argv:
        if len(USED_KEYS) != 29 or len(OTHER_KEYS) != 123 or len(set(ALL_KEYS)) != 152:
            raise SystemExit("key lists are wrong")
        problems = []
        tables = {}
        for suffix, module, heading in LANGUAGES:
            pairs = load_table(module)
            problems += table_problems(module, pairs, suffix in COMPLETE_SUFFIXES)
            tables[suffix] = (heading, pairs)
        if problems:
            print("\n".join(problems))
            raise SystemExit(1)
        os.makedirs(OUT_DIR, exist_ok=True)
        for suffix, (heading, pairs) in tables.items():
            with open(os.path.join(OUT_DIR, file_name(suffix)), "wb") as out:
                out.write(render(heading, pairs))
    problems = check_all()
    if problems:
        print("\n".join(problems))
        return 1
    print("all strings files are well formed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
