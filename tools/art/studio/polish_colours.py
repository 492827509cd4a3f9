"""The 55 polish colours, in swatch-number order (swatch n is entry n - 1).

kind: "plain" flat creme polish, "metal" a metallic look from a light band in a
vertical gradient, "pearl" a soft two-tone shimmer, "glitter" a base with dots.
Grouped by hue so each shelf page reads as a little rainbow.
"""

POLISH = [
    # pinks
    ("Bubblegum", "#F7A8C4", "plain"),
    ("Flamingo", "#E75A9A", "plain"),
    ("Candy Floss", "#FFC6DF", "plain"),
    ("Hot Pink", "#FF4FA3", "plain"),
    ("Rose Petal", "#F48FB1", "plain"),
    ("Peony", "#DB5C9C", "plain"),
    ("Blush", "#F9C9C9", "plain"),
    ("Fuchsia", "#D12A9E", "plain"),
    # reds
    ("Cherry", "#E0283C", "plain"),
    ("Strawberry", "#F2475C", "plain"),
    ("Ruby", "#B5173A", "plain"),
    ("Poppy", "#FF5A4E", "plain"),
    ("Berry", "#9C2150", "plain"),
    # corals and oranges
    ("Coral", "#FF7F6B", "plain"),
    ("Peach", "#FFB38A", "plain"),
    ("Tangerine", "#FF9A3C", "plain"),
    ("Apricot", "#FFC98F", "plain"),
    ("Salmon", "#F7877A", "plain"),
    # yellows
    ("Sunshine", "#FFD166", "plain"),
    ("Lemon", "#FFEE70", "plain"),
    ("Banana", "#FBE6A0", "plain"),
    ("Honey", "#F2B33D", "plain"),
    # greens
    ("Mint", "#9BE3C8", "plain"),
    ("Lime", "#B8E356", "plain"),
    ("Apple", "#6CCB5F", "plain"),
    ("Jade", "#2FB58A", "plain"),
    ("Pistachio", "#CDE8A9", "plain"),
    ("Emerald", "#14916A", "plain"),
    # blues
    ("Sky", "#8FD3F4", "plain"),
    ("Ocean", "#3C9BE0", "plain"),
    ("Denim", "#4A6FC9", "plain"),
    ("Navy", "#2E3F8F", "plain"),
    ("Ice", "#D3EEFB", "plain"),
    ("Turquoise", "#36CFCF", "plain"),
    ("Teal", "#1E9AA6", "plain"),
    # purples
    ("Lilac", "#B9A3E3", "plain"),
    ("Lavender", "#DACBF4", "plain"),
    ("Violet", "#8A5CD6", "plain"),
    ("Grape", "#6A3D9A", "plain"),
    ("Plum", "#8E3B7A", "plain"),
    ("Orchid", "#CF7FD9", "plain"),
    # nudes and neutrals
    ("Vanilla", "#FBEBD3", "plain"),
    ("Nude", "#E8C2A8", "plain"),
    ("Latte", "#C99E80", "plain"),
    ("Cocoa", "#8A5A44", "plain"),
    ("Snow", "#FFFFFF", "plain"),
    ("Stormy Grey", "#8D8C9A", "plain"),
    ("Licorice", "#2F2A36", "plain"),
    # metallics
    ("Gold", "#E2B23A", "metal"),
    ("Silver", "#B9BEC8", "metal"),
    ("Rose Gold", "#E9A08F", "metal"),
    ("Pearl", "#F4EAF2", "pearl"),
    # glitter
    ("Pink Glitter", "#F59AC0", "glitter"),
    ("Gold Glitter", "#F2C14E", "glitter"),
    ("Galaxy", "#262F73", "glitter"),
]

assert len(POLISH) == 55, len(POLISH)
assert len({c for _n, c, _k in POLISH}) == len({n for n, _c, _k in POLISH}) == 55
