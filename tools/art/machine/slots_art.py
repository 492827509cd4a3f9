"""The design slot page's pictures (assets/pictures/slots/).

The page (UISlotPage2, placed as slotMc2; the older slotMc has the same
layout) covers the stage; each slot button b1-b4 has its origin where the
thumbnail's centre falls, since the page adds the 320 x 210 thumbnail at
(-157, -108) in the button.
"""

from registry import name, note, picture
from svgkit import (
    CREAM, INK, LILAC, MINT, PINK, ROSE, SKY, SUN, WHITE, OUTLINE, SHADOW_DY, SHADOW_OPACITY,
    circle, dark, disc, foot, g, glyph, heart, light, line_path, panel, path, rect, sparkle, svg,
)

S = "slots"
W, H = 1280, 768
FRAME_W, FRAME_H = 360, 256
WIN = (20, 22, 320, 210)  # thumbnail window in the frame picture
FRAME_REG = "place at (-177, -130) in b1-b4, so the window (20, 22, 320, 210) lies under the thumbnail at (-157, -108)"
# The board leaves the top-left corner to the root's sound toggles, so it and all it holds
# stand right of them.
SLOT_CENTRES = [(435, 320), (955, 320), (435, 600), (955, 600)]
SLOT_COLOURS = [PINK, SKY, MINT, LILAC]

DIGITS = {
    1: "M-5 -9L3 -15L3 15",
    2: "M-9 -8Q-8 -15 0 -15Q9 -15 9 -7Q9 0 -9 15L10 15",
    3: "M-8 -12Q-4 -15 1 -15Q9 -15 9 -8Q9 -1 0 -1Q10 -1 10 7Q10 15 0 15Q-6 15 -9 11",
    4: "M5 15L5 -15L-10 6L11 6",
}


def page_bg():
    out = [rect(0, 0, W, H, 0, INK, opacity=0.55),
           panel(150, 34, 1090, 706, CREAM, INK, 4, r=40),
           rect(255, 50, 880, 110, 40, light(PINK, 0.35), dark(PINK, 0.15), 3)]
    for x, y, s, c in [(200, 96, 22, PINK), (1212, 96, 22, LILAC), (200, 690, 16, MINT), (1212, 690, 16, SKY)]:
        out.append(heart(x, y, s, c, dark(c), 3))
    out += [sparkle(695, 460, 14, light(SUN, 0.2)), sparkle(195, 470, 10, light(LILAC, 0.3)),
            sparkle(1165, 470, 10, light(PINK, 0.3))]
    return svg(W, H, out)


picture(S, "slot_page_bg.svg", W, H, "the slot page's background: ink veil over the screen, cream board with a pink "
        "title band; slots b1-b4 centred at " + ", ".join("(%d, %d)" % c for c in SLOT_CENTRES)
        + ", closeBtn (shell btn_close) at (1185, 40)", caption="txt (295, 56, 800, 98)",
        reg="top-left; at (0, 0) in the page")(page_bg)


def frame(used):
    x, y, w, h = WIN
    col = light(LILAC, 0.2)
    out = [rect(2, 2 + SHADOW_DY, FRAME_W - 4, FRAME_H - 8, 26, INK, opacity=SHADOW_OPACITY),
           rect(2, 2, FRAME_W - 4, FRAME_H - 8, 26, col, dark(LILAC), OUTLINE),
           rect(14, 8, FRAME_W - 28, 10, 5, WHITE, opacity=0.4)]
    if used:
        out.append(rect(x - 3, y - 3, w + 6, h + 6, 8, WHITE, dark(LILAC, 0.2), 3))
    else:
        out.append(rect(x, y, w, h, 14, light(CREAM, 0.3), dark(LILAC, 0.1), 3,
                        extra=' stroke-dasharray="12 9"'))
        out.append(g([foot(0, 0, 0.42, light(LILAC, 0.55), None)], "translate(%s %s)" % (x + w / 2 - 21, y + 62)))
        out.append(sparkle(x + w / 2 + 44, y + 70, 12, light(SUN, 0.1)))
    return svg(FRAME_W, FRAME_H, out)


picture(S, "slot_frame_empty.svg", FRAME_W, FRAME_H, "a free slot (no thumbnail): lilac frame with a dashed window "
        "and a pale foot", reg=FRAME_REG)(lambda: frame(False))
picture(S, "slot_frame_used.svg", FRAME_W, FRAME_H, "a used slot's frame: lilac frame with a white window that the "
        "thumbnail covers", reg=FRAME_REG)(lambda: frame(True))


def badge(k):
    c = SLOT_COLOURS[k - 1]
    d = DIGITS[k]
    return svg(60, 48, [rect(2, 2 + SHADOW_DY, 56, 40, 16, INK, opacity=SHADOW_OPACITY),
                        rect(2, 2, 56, 40, 16, c, dark(c), OUTLINE),
                        g([line_path(d, INK, 13), line_path(d, WHITE, 6)], "translate(30 22) scale(0.78)")])


for _k in range(1, 5):
    picture(S, "slot_badge_%d.svg" % _k, 60, 48, "slot number %d: a tab on the frame's top-left edge, outside the "
            "thumbnail window" % _k, reg="place at (-170, -152) in b%d (drawn after the frame)" % _k)(
        (lambda k=_k: badge(k)))


def overwrite_panel():
    return svg(640, 340, [panel(4, 4, 632, 328, CREAM, INK, 4),
                          sparkle(30, 30, 11, SUN), sparkle(610, 30, 11, SUN),
                          glyph([("line", "M-18 -8A20 20 0 0 1 16 -10"), ("shape", "M22 -18L22 -2L8 -8Z"),
                                 ("line", "M18 8A20 20 0 0 1 -16 10"), ("shape", "M-22 18L-22 2L-8 8Z")],
                                7, INK, ROSE, 3).join(['<g transform="translate(320 182) scale(0.9)">', "</g>"])])


picture(S, "overwrite_panel.svg", 640, 340, "overwriteMc, the overwrite prompt: cream panel with a small swap sign; "
        "its caption (元件438_30) shows IDS_TR_OVERWRITE; bsMc holds yesBtn (shell btn_yes) at (30, 214) and noBtn "
        "(shell btn_no) at (330, 214)", caption="txt (40, 30, 560, 140)",
        reg="top-left; suggested at (375, 214) in the page")(overwrite_panel)

note(S, "Slot buttons b1-b4 (origin = thumbnail centre): slot_frame_empty while free, slot_frame_used once a "
        "thumbnail is there, then slot_badge_k; the page adds the thumbnail (320 x 210, white ground) at (-157, -108) "
        "as the topmost child. The feet background bgMc for the thumbnails is studio/feet_bg.svg.")
for spec_name, files in [
        ("UISlotPage2 (slotMc2), and slotMc", "slot_page_bg.svg"),
        ("b1 / b2 / b3 / b4", "slot_frame_empty.svg or slot_frame_used.svg, slot_badge_1..4.svg"),
        ("txt (IDS_TR_CHOOSE_A_SLOT)", "caption area of slot_page_bg.svg"),
        ("closeBtn", "shell/btn_close.svg"),
        ("overwriteMc (caption 元件438_30, IDS_TR_OVERWRITE)", "overwrite_panel.svg"),
        ("bsMc yesBtn / noBtn (元件371_31 / 元件372_33)", "shell/btn_yes.svg / shell/btn_no.svg"),
        ("loadBtn of the polish and decoration screens (元件259copy3_684)", "shell/btn_load.svg"),
        ("saveBtn of the result screen", "decor/result_btn_slots.svg")]:
    name(S, spec_name, files)
