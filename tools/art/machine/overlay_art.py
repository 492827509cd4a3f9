"""The shell's remaining overlays (assets/pictures/overlay/): the pause
overlay's two panels, the rating prompt, the ad loading overlay, the
rewarded-unlock clip, the store dialog and the language picker with its
flags (overlay/flags/)."""

import math

import flags
from registry import add, name, note, picture
from svgkit import (
    CREAM, INK, LILAC, MINT, PINK, ROSE, SKY, SUN, WHITE, OUTLINE, SHADOW_DY, SHADOW_OPACITY,
    circle, dark, disc, ellipse, f, g, glyph, heart, icon, light, line_path, panel, path, pill,
    rect, sparkle, star, svg,
)
from make_decor import padlock  # noqa: E402
from make_shell import coin, shelf  # noqa: E402

O = "overlay"
W, H = 1280, 768
WELL = (200, 294, 398, 160)  # cross-promotion banner well (206, 300, 386, 148) with a margin


def pause_base(accent):
    x, y, w, h = WELL
    return [panel(4, 4, 792, 468, CREAM, INK, 4),
            rect(24, 22, 752, 150, 30, light(accent, 0.55), light(accent, 0.1), 3),
            rect(x, y, w, h, 20, light(PINK, 0.6), light(PINK, 0.2), 3),
            # What the well shows while no banner covers it: a little shelf of polish, not an empty box.
            shelf(x + 54, y + 122, w - 108, [ROSE, SKY, SUN, LILAC, MINT], 0.7),
            sparkle(x + 28, y + 30, 10, SUN), sparkle(x + w - 28, y + 30, 10, SUN)]


def tap_hand(cx, cy, s):
    sk = "#F9D7C3"
    return g([circle(0, -40, 22, "none", WHITE, 6, opacity=0.9), circle(0, -40, 34, "none", SUN, 4, opacity=0.8),
              path("M-8 -34Q-8 -44 0 -44Q8 -44 8 -34L8 -2Q16 -8 22 -2Q30 -6 34 2Q42 -2 46 8L46 32Q46 56 24 58"
                   "L10 58Q-4 58 -10 44L-22 20Q-26 10 -18 8Q-12 6 -8 14Z", sk, dark(sk, 0.35), OUTLINE)],
             "translate(%s %s) scale(%s)" % (f(cx), f(cy), f(s)))


def resume_panel():
    out = pause_base(SKY)
    out += [disc(130, 232, 50, MINT), icon("play", 136, 232, 0.95), tap_hand(668, 246, 0.9),
            sparkle(60, 440, 12, SUN), sparkle(740, 440, 12, SUN)]
    return svg(800, 480, out)


def exit_panel():
    out = pause_base(PINK)
    out += [heart(46, 440, 14, PINK, dark(PINK), 3), heart(754, 440, 14, LILAC, dark(LILAC), 3)]
    return svg(800, 480, out)


picture(O, "resume_panel.svg", 800, 480, "resume_ui (resume_gui_789), the resume panel: cream with a sky band for "
        "the caption, a play disc and a tapping hand either side of OK (leaveui_yes = ok_button_790 = shell btn_ok "
        "at (260, 178)), and the well for the cross-promotion banner (206, 300, 386, 148), a shelf of polish in it for when "
        "there is none; LeaveUi scales it to "
        "the stage", caption="resume (60, 40, 680, 116)", reg="top-left; at (0, 0) in LeaveUi")(resume_panel)
picture(O, "exit_panel.svg", 800, 480, "leave_ui (exit_container_792), the exit panel: cream with a pink band for "
        "the caption; leaveui_yes (exit_yes_793 = shell btn_yes) at (110, 178), leaveui_no (exit_no_794 = shell "
        "btn_no) at (410, 178); the same banner well", caption="exit (60, 40, 680, 116)",
        reg="top-left; at (0, 0) in LeaveUi")(exit_panel)


# ------------------------------------------------------------ rating prompt

STAR_XS = [200, 280, 360, 440, 520]


def rate_panel():
    out = [panel(4, 4, 712, 488, CREAM, INK, 4),
           rect(24, 22, 672, 88, 30, light(SUN, 0.5), light(SUN, 0.05), 3)]
    for i, x in enumerate(STAR_XS):
        out.append(star(x, 160, 34, SUN, dark(SUN), OUTLINE, 0.48))
        out.append(ellipse(x - 8, 146, 8, 5, WHITE, opacity=0.6))
    out += [sparkle(140, 150, 12, SUN), sparkle(580, 150, 12, SUN)]
    return svg(720, 500, out)


picture(O, "rate_panel.svg", 720, 500, "the rating prompt's panel: cream with a sunshine title band and five stars; "
        "its three buttons at (40, 380), (260, 380), (480, 380)",
        caption="title (50, 30, 620, 72); message (50, 212, 620, 150)",
        reg="top-left; suggested at (280, 134) on the stage")(rate_panel)


def rate_button(colour, glyph_name):
    return svg(200, 92, [pill(2, 2, 196, 84, colour),
                         disc(42, 44, 28, dark(colour, 0.12), shadow=False, highlight=False),
                         icon(glyph_name, 42, 44, 0.62) if glyph_name else ""])


ICON_CLOCK = [("shape", "M0 -22A22 22 0 1 1 -0.01 -22Z")]

picture(O, "rate_btn_rate.svg", 200, 92, "rate now (LabelRate): sunshine pill with a check badge",
        caption="label (76, 12, 112, 64)")(lambda: rate_button(SUN, "check"))
picture(O, "rate_btn_later.svg", 200, 92, "not now (AskMeLater): sky pill with a back arrow badge",
        caption="label (76, 12, 112, 64)")(lambda: rate_button(SKY, "back"))
picture(O, "rate_btn_never.svg", 200, 92, "don't ask again (NeverAskAgain): lilac pill with a cross badge",
        caption="label (76, 12, 112, 64)")(lambda: rate_button(LILAC, "cross"))
picture(O, "rate_star_on.svg", 72, 72, "a rating star, lit", reg="centre: place at (-36, -36)")(
    lambda: svg(72, 72, [star(36, 38, 32, SUN, dark(SUN), OUTLINE, 0.48), ellipse(28, 26, 7, 4, WHITE, opacity=0.6)]))
picture(O, "rate_star_off.svg", 72, 72, "a rating star, unlit", reg="centre: place at (-36, -36)")(
    lambda: svg(72, 72, [star(36, 38, 32, light(LILAC, 0.5), dark(LILAC, 0.2), OUTLINE, 0.48)]))


# ------------------------------------------------------------ ad loading overlay

def ad_loading():
    out = [rect(0, 0, W, H, 0, light(LILAC, 0.25)),
           panel(300, 190, 680, 390, CREAM, INK, 4, r=40)]
    for i in range(12):
        a = math.radians(i * 30)
        out.append(circle(640 + 330 * math.cos(a) * 1.2, 384 + 260 * math.sin(a), 10, WHITE, opacity=0.5))
    out += [sparkle(340, 230, 12, SUN), sparkle(940, 540, 12, SUN),
            rect(376, 426, 528, 60, 30, light(PINK, 0.6), opacity=0.8)]
    return svg(W, H, out)


picture(O, "ad_loading_bg.svg", W, H, "background of Loading, the pre-interstitial overlay (stays while the ad "
        "shows): lilac veil and a cream plate; progress_bar = shell loadbar_track at (380, 430) with its bar "
        "(shell loadbar_fill, scaled 0..1 from its left edge) at (388, 438)",
        caption="loading (340, 226, 600, 90); wait (340, 500, 600, 60)", reg="top-left; at (0, 0) in Loading")(ad_loading)


# ------------------------------------------------------------ rewarded unlock, store

def gift(open_):
    body = PINK
    out = [ellipse(120, 214, 90, 12, INK, opacity=0.18),
           rect(40, 110, 160, 100, 18, body, dark(body), OUTLINE),
           rect(108, 110, 24, 100, 0, SUN, dark(SUN), 3),
           rect(52, 118, 12, 70, 6, WHITE, opacity=0.35)]
    if open_:
        out += [g([rect(30, 70, 180, 40, 14, light(body, 0.2), dark(body), OUTLINE),
                   rect(108, 70, 24, 40, 0, SUN, dark(SUN), 3)], "rotate(-18 40 110)"),
                star(120, 70, 30, SUN, dark(SUN), OUTLINE), sparkle(60, 40, 16, SUN), sparkle(190, 50, 14, SKY),
                sparkle(170, 100, 10, PINK)]
    else:
        out += [rect(30, 76, 180, 40, 14, light(body, 0.2), dark(body), OUTLINE),
                rect(108, 76, 24, 40, 0, SUN, dark(SUN), 3),
                path("M120 78C96 40 72 56 86 72C94 80 110 80 120 78C130 80 146 80 154 72C168 56 144 40 120 78Z",
                     SUN, dark(SUN), 3),
                g([padlock(0, 0, 1.0)], "translate(178 180)")]
    return svg(240, 230, out)


picture(O, "unlock_locked.svg", 240, 230, "Symbol127_6 frame 1, the locked look: a wrapped gift with a padlock; its "
        "video_bt (btn_watch_video) at (70, 150)", reg="top-left")(lambda: gift(False))
picture(O, "unlock_open.svg", 240, 230, "Symbol127_6 frame 2, the unlocked look: the gift open with a star and "
        "sparkles", reg="top-left")(lambda: gift(True))


def watch_button():
    return svg(100, 72, [pill(2, 2, 96, 64, SUN),
                         rect(28, 16, 44, 32, 8, WHITE, INK, 3.5),
                         path("M45 24L57 32L45 40Z", ROSE, dark(ROSE), 2.5)])


picture(O, "btn_watch_video.svg", 100, 72, "video_bt of Symbol127_6: sunshine pill with a play screen (watch a video "
        "to unlock)")(watch_button)


def market_panel():
    out = [panel(4, 4, 792, 508, CREAM, INK, 4),
           rect(24, 22, 752, 150, 30, light(MINT, 0.5), light(MINT, 0.05), 3),
           rect(90, 326, 620, 18, 9, light(LILAC, 0.2), dark(LILAC), 3)]
    for cx, n in ((220, 2), (400, 4), (580, 6)):
        for k in range(n):
            out.append(coin(cx - 26 + (k % 3) * 26, 300 - (k // 3) * 34 - (k % 2) * 8, 24))
        out.append(sparkle(cx + 46, 230, 10, SUN))
    return svg(800, 520, out)


picture(O, "market_panel.svg", 800, 520, "McMarket (mcMarket), the store dialog: cream with a mint title band and "
        "three coin bundles on a shelf; its buttons restore (btnRestorecopy2_75 = shell pill_sky) at (110, 380) and "
        "continue (btnShowcopy_74 = shell pill_mint) at (410, 380)", caption="txt (60, 40, 680, 120)",
        reg="top-left")(market_panel)


# ------------------------------------------------------------ language picker

def combo_box(open_):
    col = light(PINK, 0.45) if open_ else CREAM
    chev = "M172 28L182 18L192 28" if open_ else "M172 20L182 30L192 20"
    return svg(204, 52, [rect(2, 2 + SHADOW_DY, 200, 44, 22, INK, opacity=SHADOW_OPACITY),
                         rect(2, 2, 200, 44, 22, col, dark(PINK, 0.2), 3),
                         rect(8, 6, 49, 35, 6, WHITE, dark(PINK, 0.2), 2),
                         line_path(chev, INK, 4)])


picture(O, "combo_box.svg", 204, 52, "LocComboBoxMc frame 1 (closed): cream pill with a flag well and a chevron; "
        "its flag at (10, 8) scale 0.75", caption="txt (62, 6, 104, 38)", reg="top-left")(lambda: combo_box(False))
picture(O, "combo_box_open.svg", 204, 52, "LocComboBoxMc frame 2 (open): pink pill, chevron up",
        caption="txt (62, 6, 104, 38)", reg="top-left")(lambda: combo_box(True))


def loc_btn(over):
    col = light(SUN, 0.35) if over else WHITE
    edge = dark(SUN) if over else dark(LILAC, 0.1)
    return svg(170, 44, [rect(2, 3 + 2, 166, 38, 12, INK, opacity=0.18),
                         rect(2, 2, 166, 38, 12, col, edge, 2),
                         rect(7, 6, 50, 32, 5, WHITE, dark(LILAC, 0.25), 1.5)])


picture(O, "loc_btn.svg", 170, 44, "LocBtnMc frame 1: a flag button of the picker's grid, a white row a finger "
        "tall (44); its flag at (8, 7) scale 0.8 in the well, msk = the whole 170 x 44",
        caption="txt (62, 5, 102, 32)", reg="top-left")(lambda: loc_btn(False))
picture(O, "loc_btn_over.svg", 170, 44, "LocBtnMc frame 2 (pointer over): pale sunshine",
        caption="txt (62, 5, 102, 32)", reg="top-left")(lambda: loc_btn(True))

for label, what, design in flags.FLAGS:
    add(O, "flags/flag_%s.svg" % label, flags.FW, flags.FH, "flag label \"%s\": %s" % (label, what),
        (lambda d=design: flags.flag_svg(d)))

note(O, "LeaveUi sizes both panels to 95 % of the stage width (1216 x 729 on 1280 x 768), so the 800 x 480 panels "
        "are drawn for that scale; their buttons are the shell's 280 x 104 caption pills.")
note(O, "The flag clip (`flag` of LocComboBoxMc and of LocBtnMc) has one frame per flag label, each frame "
        "flags/flag_<label>.svg at (0, 0), plus the fallback frame \"gg\" (flags/flag_gg.svg). The grid of 27 "
        "LocBtnMc in 2 columns of 170, rows 44 apart, is 340 x 616.")
for spec_name, files in [
        ("resume_ui = resume_gui_789", "resume_panel.svg; OK leaveui_yes (ok_button_790) = shell/btn_ok.svg"),
        ("leave_ui = exit_container_792", "exit_panel.svg; leaveui_yes (exit_yes_793) = shell/btn_yes.svg, "
         "leaveui_no (exit_no_794) = shell/btn_no.svg"),
        ("RateBoxExample's dialog (the service's own; our look)", "rate_panel.svg, rate_btn_rate.svg, "
         "rate_btn_later.svg, rate_btn_never.svg, rate_star_on.svg, rate_star_off.svg"),
        ("Loading (pre-interstitial overlay)", "ad_loading_bg.svg; progress_bar = shell/loadbar_track.svg, "
         "its bar = shell/loadbar_fill.svg"),
        ("Symbol127_6 frames 1 / 2", "unlock_locked.svg / unlock_open.svg"),
        ("video_bt", "btn_watch_video.svg"),
        ("McMarket (mcMarket)", "market_panel.svg"),
        ("btnRestorecopy2_75 / btnShowcopy_74", "shell/pill_sky.svg / shell/pill_mint.svg"),
        ("NNetworkDialogMc", "shell/nonet_panel.svg, okBtn shell/btn_ok.svg, closeBtn shell/btn_close.svg"),
        ("LocComboBoxMc frames 1 / 2", "combo_box.svg / combo_box_open.svg"),
        ("LocBtnMc frames 1 / 2", "loc_btn.svg / loc_btn_over.svg"),
        ("flag (frames labelled by flag label, and \"gg\")", "flags/flag_<label>.svg, flags/flag_gg.svg")]:
    name(O, spec_name, files)
