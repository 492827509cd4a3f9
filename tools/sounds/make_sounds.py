#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/.

Every sound is made here from sine tones and filtered noise, so the set is ours
and can be regenerated at will (the output is the same on every run: all
randomness is seeded). Python's standard library only.

    python3 tools/sounds/make_sounds.py [--out DIR] [--wav] [--only NAME ...]

Writes OGG Vorbis through oggenc (Debian's vorbis-tools) unless --wav is given
or oggenc is missing, in which case 16-bit WAV files are written. Effects are
mono 22.05 kHz (the looping
ones 44.1 kHz); the background tune "BGM" is stereo 44.1 kHz and loops without a
seam (every note tail and echo that runs past its end is folded back onto its
start). The looping effects ("wat1", "PaoPaoSound", "timesound") are made the
same way.
"""

import argparse
import array
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

FX_RATE = 22050
BGM_RATE = 44100
# Loops are made at the mixer's own rate: resampling on load trims a few ms off
# the end, which would be heard as a hiccup at every repeat.
LOOP_RATE = 44100
LOOPS = ("wat1", "PaoPaoSound", "timesound")
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds, rate=FX_RATE):
    return [0.0] * int(round(seconds * rate))


def add(buf, src, at=0, gain=1.0, wrap=False):
    """Mixes src into buf from sample `at`; with wrap, what runs past the end continues at the start."""
    n = len(buf)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def tone(freq, seconds, rate=FX_RATE, decay=None, attack=0.003, partials=((1.0, 1.0),), glide_to=None,
         vibrato=0.0, vib_rate=5.0):
    """A sine voice with partials (ratio, gain), an attack, an exponential decay and an optional glide."""
    n = int(seconds * rate)
    out = [0.0] * n
    phases = [0.0] * len(partials)
    a_n = max(1, int(attack * rate))
    for i in range(n):
        t = i / rate
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * t)
        env = min(1.0, i / a_n)
        if decay:
            env *= math.exp(-t / decay)
        # a short fade at the very end so no voice ends with a click
        tail = n - i
        if tail < 64:
            env *= tail / 64.0
        s = 0.0
        for k, (ratio, g) in enumerate(partials):
            phases[k] += TAU * f * ratio / rate
            s += g * math.sin(phases[k])
        out[i] = s * env
    return out


def noise(seconds, rng, rate=FX_RATE):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * rate))]


class Biquad:
    """RBJ cookbook filters."""

    def __init__(self, kind, freq, q=0.707, rate=FX_RATE):
        w = TAU * freq / rate
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2 * q)
        if kind == "low":
            b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        elif kind == "high":
            b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        elif kind == "band":
            b = [alpha, 0.0, -alpha]
        else:
            raise ValueError(kind)
        a0 = 1 + alpha
        self.b = [x / a0 for x in b]
        self.a = [-2 * cw / a0, (1 - alpha) / a0]
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def run(self, xs):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1, x2, y1, y2 = self.x1, self.x2, self.y1, self.y2
        out = [0.0] * len(xs)
        for i, x in enumerate(xs):
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
        self.x1, self.x2, self.y1, self.y2 = x1, x2, y1, y2
        return out


def filtered(xs, kind, freq, q=0.707, rate=FX_RATE, loop=False):
    """Filters xs; with loop, the filter runs over the buffer twice so its end flows into its start."""
    f = Biquad(kind, freq, q, rate)
    if loop:
        f.run(xs)
    return f.run(xs)


def swept_band(xs, f0, f1, q=2.0, rate=FX_RATE, block=256):
    """Band-pass whose centre moves from f0 to f1 over the buffer (recomputed per block)."""
    out = []
    state = None
    n = len(xs)
    for start in range(0, n, block):
        f = f0 * (f1 / f0) ** (start / max(1, n))
        bq = Biquad("band", f, q, rate)
        if state:
            bq.x1, bq.x2, bq.y1, bq.y2 = state
        out.extend(bq.run(xs[start:start + block]))
        state = (bq.x1, bq.x2, bq.y1, bq.y2)
    return out


def envelope(xs, points, rate=FX_RATE):
    """Multiplies by a piecewise-linear envelope given as (seconds, level) points."""
    out = list(xs)
    for i in range(len(out)):
        t = i / rate
        level = points[-1][1]
        for (t0, l0), (t1, l1) in zip(points, points[1:]):
            if t0 <= t <= t1:
                level = l0 + (l1 - l0) * ((t - t0) / (t1 - t0) if t1 > t0 else 1.0)
                break
        out[i] *= level
    return out


def normalise(xs, peak):
    m = max((abs(v) for v in xs), default=0.0)
    if m == 0:
        return xs
    g = peak / m
    return [v * g for v in xs]


def fade_edges(xs, rate=FX_RATE, fade_in=0.002, fade_out=0.01):
    n = len(xs)
    a, b = int(fade_in * rate), int(fade_out * rate)
    for i in range(min(a, n)):
        xs[i] *= i / a
    for i in range(min(b, n)):
        xs[n - 1 - i] *= i / b
    return xs


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12.0)


# ---------------------------------------------------------------- the effects

def snd_click(rng):
    # A soft, rounded "tock" with a tiny bright edge: a button press.
    out = silence(0.09)
    add(out, tone(1400, 0.09, decay=0.012, glide_to=850, partials=((1, 1.0), (2.01, 0.15))))
    tick = filtered(noise(0.004, rng), "high", 3000)
    add(out, tick, gain=0.35)
    return fade_edges(normalise(out, 0.6))


def snd_click_sound(rng):
    # A bubbly pop for picking a colour or a sticker: pitch rises as it pops.
    out = silence(0.14)
    add(out, tone(520, 0.12, decay=0.035, glide_to=1250, partials=((1, 1.0), (2, 0.12))))
    add(out, tone(1900, 0.03, decay=0.006), gain=0.25)
    return fade_edges(normalise(out, 0.6))


def snd_clickso(rng):
    # A plastic cap clicking into place: two quick clicks.
    out = silence(0.16)
    for at, f in ((0, 2300), (0.045, 2700)):
        burst = filtered(noise(0.006, rng), "band", f, q=4)
        add(out, burst, int(at * FX_RATE), gain=1.5)
        add(out, tone(f * 0.5, 0.05, decay=0.008), int(at * FX_RATE), gain=0.4)
    return fade_edges(normalise(out, 0.55))


def snd_insertso(rng):
    # Something sliding into a slot, then a snug "thunk".
    out = silence(0.42)
    slide = swept_band(noise(0.28, rng), 900, 2600, q=3)
    slide = envelope(slide, [(0, 0), (0.05, 0.5), (0.24, 0.8), (0.28, 0)])
    add(out, slide)
    add(out, tone(190, 0.14, decay=0.04, partials=((1, 1.0), (2.0, 0.3))), int(0.27 * FX_RATE), gain=2.2)
    add(out, filtered(noise(0.006, rng), "band", 2500, q=3), int(0.27 * FX_RATE), gain=1.2)
    return fade_edges(normalise(out, 0.6))


def bell(freq, seconds, decay):
    return tone(freq, seconds, decay=decay, attack=0.002, partials=((1, 1.0), (2.0, 0.25), (2.76, 0.12), (5.4, 0.04)))


def snd_starmc(rng):
    # A sparkle: a quick rising run of small bells and a shimmer.
    out = silence(1.3)
    notes = [84, 88, 91, 93, 96, 100]  # C6 E6 G6 A6 C7 E7
    for k, n in enumerate(notes):
        add(out, bell(midi(n), 0.8, 0.22), int(k * 0.055 * FX_RATE), gain=0.5 + 0.08 * k)
    for _ in range(14):
        at = rng.uniform(0.15, 0.9)
        add(out, tone(rng.uniform(5000, 8000), 0.06, decay=0.015), int(at * FX_RATE), gain=0.12)
    return fade_edges(normalise(out, 0.5), fade_out=0.1)


def snd_good(rng):
    # "Ta-da!": a pickup note, then a bright major chord with a sparkle on top.
    out = silence(1.6)
    horn = ((1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12), (5, 0.06))
    add(out, tone(midi(79), 0.14, attack=0.01, decay=0.12, partials=horn), gain=0.7)  # G5
    at = int(0.16 * FX_RATE)
    for n in (72, 76, 79, 84):  # C5 E5 G5 C6
        voice = tone(midi(n), 1.3, attack=0.015, decay=0.55, partials=horn, vibrato=0.004, vib_rate=5.5)
        add(out, voice, at, gain=0.35)
    for k, n in enumerate((96, 100, 103)):
        add(out, bell(midi(n), 0.6, 0.18), at + int((0.05 + 0.06 * k) * FX_RATE), gain=0.25)
    return fade_edges(normalise(out, 0.6), fade_out=0.15)


def snd_game1(rng):
    # A nail file at work: soft back-and-forth strokes (played from 1 s in).
    total = 6.0
    out = silence(total)
    t = 0.0
    k = 0
    while t < total - 0.3:
        length = rng.uniform(0.22, 0.3)
        stroke = filtered(filtered(noise(length, rng), "band", 2600 if k % 2 else 3300, q=1.2), "high", 900)
        stroke = envelope(stroke, [(0, 0), (length * 0.35, 1.0), (length, 0)])
        add(out, stroke, int(t * FX_RATE), gain=0.9)
        t += length + rng.uniform(0.02, 0.06)
        k += 1
    return fade_edges(normalise(out, 0.35), fade_out=0.05)


def snd_sprays(rng):
    # A spray bottle: "psssht".
    length = 0.7
    hiss = filtered(filtered(noise(length, rng), "high", 3800), "low", 9500)
    hiss = envelope(hiss, [(0, 0), (0.03, 1.0), (0.45, 0.8), (0.7, 0)])
    out = silence(length)
    add(out, hiss)
    add(out, filtered(noise(0.02, rng), "band", 1500, q=2), gain=0.8)  # the trigger
    return fade_edges(normalise(out, 0.4))


def snd_scissors(rng):
    # Little nail scissors: snip-snip.
    out = silence(0.38)
    for at in (0.0, 0.17):
        i = int(at * FX_RATE)
        add(out, filtered(noise(0.018, rng), "band", 5200, q=3), i, gain=1.6)
        add(out, tone(3800, 0.07, decay=0.012, partials=((1, 1.0), (1.6, 0.5))), i, gain=0.35)
        add(out, tone(6100, 0.05, decay=0.008), i, gain=0.2)
    return fade_edges(normalise(out, 0.5))


def snd_cleanso(rng):
    # A soft brush scrubbing: three quick bristle strokes.
    out = silence(0.6)
    for k in range(3):
        length = 0.16
        s = swept_band(noise(length, rng), 1400 + 300 * k, 2900, q=1.5)
        s = envelope(s, [(0, 0), (0.05, 1.0), (length, 0)])
        add(out, s, int(k * 0.17 * FX_RATE))
    return fade_edges(normalise(out, 0.4))


def snd_dsound(rng):
    # A gentle wipe: a swelling swish with a faint squeak of a clean surface.
    length = 0.45
    out = silence(length)
    swish = swept_band(noise(length, rng), 600, 1300, q=1.2)
    swish = envelope(swish, [(0, 0), (0.2, 1.0), (length, 0)])
    add(out, swish)
    add(out, tone(1800, 0.2, attack=0.04, decay=0.12, glide_to=2300), int(0.15 * FX_RATE), gain=0.08)
    return fade_edges(normalise(out, 0.4))


def snd_wat1(rng):
    # Running water, for the foot bath: a loop of 4 s.
    length = 4.0
    n = int(length * LOOP_RATE)
    base = noise(length, rng, rate=LOOP_RATE)
    rush = filtered(filtered(base, "low", 1400, rate=LOOP_RATE, loop=True), "high", 200, rate=LOOP_RATE, loop=True)
    out = [v * 0.6 for v in rush]
    # ripple: slow, loop-periodic swell
    for i in range(n):
        out[i] *= 0.85 + 0.15 * math.sin(TAU * 2 * i / n) * math.sin(TAU * 3 * i / n + 1.0)
    for _ in range(38):  # droplets and trickles
        at = int(rng.uniform(0, length) * LOOP_RATE)
        f = rng.uniform(700, 1700)
        add(out, tone(f, 0.03, decay=0.008, glide_to=f * 1.7, rate=LOOP_RATE), at, gain=rng.uniform(0.15, 0.35), wrap=True)
    return normalise(out, 0.35)


def snd_paopao(rng):
    # Bubbles in the foot bath: a loop of 3 s.
    length = 3.0
    n = int(length * LOOP_RATE)
    out = [v * 0.15 for v in filtered(noise(length, rng, rate=LOOP_RATE), "low", 500, rate=LOOP_RATE, loop=True)]
    for _ in range(36):
        at = int(rng.uniform(0, length) * LOOP_RATE)
        f = rng.uniform(280, 750)
        d = rng.uniform(0.03, 0.07)
        add(out, tone(f, d * 1.5, decay=d / 2.5, glide_to=f * rng.uniform(1.8, 2.6), rate=LOOP_RATE), at,
            gain=rng.uniform(0.3, 0.7), wrap=True)
    assert len(out) == n
    return normalise(out, 0.45)


def snd_timesound(rng):
    # A friendly kitchen-timer tick-tock: a loop of 2 s, four beats.
    length = 2.0
    out = silence(length, rate=LOOP_RATE)
    for k in range(4):
        f = 1850 if k % 2 == 0 else 1450
        at = int(k * 0.5 * LOOP_RATE)
        add(out, tone(f, 0.06, decay=0.012, partials=((1, 1.0), (2.3, 0.2)), rate=LOOP_RATE), at)
        add(out, filtered(noise(0.004, rng, rate=LOOP_RATE), "band", 3000, q=2, rate=LOOP_RATE), at, gain=0.5)
    return normalise(out, 0.45)


# ---------------------------------------------------------------- the background tune

BPM = 80
BEAT = 60.0 / BPM
BAR = 4 * BEAT

# One chord a bar: (bass root, pad notes), MIDI numbers.
CHORDS = [
    (48, (60, 64, 67)),  # C
    (45, (57, 60, 64)),  # Am
    (41, (57, 60, 65)),  # F
    (43, (55, 59, 62)),  # G
    (48, (60, 64, 67)),  # C
    (45, (57, 60, 64)),  # Am
    (50, (57, 62, 65)),  # Dm
    (43, (55, 59, 62)),  # G
    (41, (57, 60, 65)),  # F
    (43, (55, 59, 62)),  # G
    (40, (55, 59, 64)),  # Em
    (45, (57, 60, 64)),  # Am
    (41, (57, 60, 65)),  # F
    (43, (55, 59, 62)),  # G
    (48, (60, 64, 67)),  # C
    (43, (55, 59, 62)),  # G, leading back to the start
]

# Melody per bar: (beat, length in beats, MIDI note).
MELODY = [
    [(0, 1, 76), (1, 1, 79), (2, 1.5, 84), (3.5, 0.5, 83)],
    [(0, 2, 81), (2, 1, 76), (3, 1, 72)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 84), (3, 1, 81)],
    [(0, 2, 79), (2, 1, 71), (3, 1, 74)],
    [(0, 1, 76), (1, 1, 79), (2, 1, 84), (3, 1, 88)],
    [(0, 1.5, 84), (1.5, 0.5, 83), (2, 2, 81)],
    [(0, 1, 77), (1, 1, 81), (2, 1, 86), (3, 1, 84)],
    [(0, 2, 83), (2, 2, 79)],
    [(0, 1.5, 81), (1.5, 0.5, 79), (2, 1, 77), (3, 1, 81)],
    [(0, 1.5, 79), (1.5, 0.5, 77), (2, 2, 74)],
    [(0, 1, 76), (1, 1, 79), (2, 1.5, 83), (3.5, 0.5, 81)],
    [(0, 3, 81)],
    [(0, 1, 77), (1, 1, 81), (2, 1.5, 84), (3.5, 0.5, 81)],
    [(0, 1, 83), (1, 1, 86), (2, 1, 83), (3, 1, 79)],
    [(0, 2, 84), (2, 1, 79), (3, 1, 76)],
    [(0, 2, 74), (2, 1, 67), (3, 1, 71)],
]


def render_bgm(rng):
    rate = BGM_RATE
    n = int(round(len(CHORDS) * BAR * rate))
    left = [0.0] * n
    right = [0.0] * n
    mel_l = [0.0] * n
    mel_r = [0.0] * n

    def at(seconds):
        return int(round(seconds * rate))

    for bar, (root, pad) in enumerate(CHORDS):
        t0 = bar * BAR
        # Pads: two slightly detuned voices per note, one each side, slow swell, long release.
        for k, note in enumerate(pad):
            for side, detune in ((left, 0.9985), (right, 1.0015)):
                v = tone(midi(note) * detune, BAR + 1.2, rate=rate, attack=0.9, decay=2.8,
                         partials=((1, 1.0), (2, 0.18), (3, 0.05)))
                add(side, v, at(t0), gain=0.045, wrap=True)
        # Bass: soft plucks on beats 1 and 3.
        for beat in (0, 2):
            v = tone(midi(root), 1.6, rate=rate, attack=0.01, decay=0.45, partials=((1, 1.0), (2, 0.25)))
            add(left, v, at(t0 + beat * BEAT), gain=0.16, wrap=True)
            add(right, v, at(t0 + beat * BEAT), gain=0.16, wrap=True)
        # A quiet celesta arpeggio in the second half for some movement.
        if bar >= 8:
            for step in range(8):
                note = pad[step % 3] + 12
                v = tone(midi(note), 0.6, rate=rate, attack=0.003, decay=0.18, partials=((1, 1.0), (4, 0.08)))
                side = left if step % 2 else right
                add(side, v, at(t0 + step * BEAT / 2), gain=0.035, wrap=True)
        # Melody: a music-box-like mallet, slightly right of centre.
        for beat, length, note in MELODY[bar]:
            dur = max(1.0, length * BEAT + 0.8)
            v = tone(midi(note), dur, rate=rate, attack=0.004, decay=0.55,
                     partials=((1, 1.0), (2, 0.28), (3, 0.07), (4.01, 0.04)))
            add(mel_l, v, at(t0 + beat * BEAT), gain=0.10, wrap=True)
            add(mel_r, v, at(t0 + beat * BEAT), gain=0.13, wrap=True)

    # Ping-pong echo of the melody (dotted eighth), folded around the loop.
    d = at(0.75 * BEAT)
    taps = [(1, 0.32), (2, 0.18), (3, 0.1), (4, 0.055)]
    for i in range(n):
        l, r = mel_l[i], mel_r[i]
        for k, g in taps:
            j = (i - k * d) % n
            if k % 2:
                l += g * mel_r[j]
            else:
                r += g * mel_l[j]
        left[i] += l
        right[i] += r

    m = max(max(abs(v) for v in left), max(abs(v) for v in right))
    g = 0.32 / m  # quiet: the effects sit on top of it
    return [v * g for v in left], [v * g for v in right]


# ---------------------------------------------------------------- output

def write_wav(path, channels, rate):
    frames = len(channels[0])
    data = array.array("h")
    for i in range(frames):
        for ch in channels:
            v = max(-1.0, min(1.0, ch[i]))
            data.append(int(round(v * 32767)))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


EFFECTS = {
    "click": snd_click,
    "ClickSound": snd_click_sound,
    "clickso": snd_clickso,
    "insertso": snd_insertso,
    "starmc": snd_starmc,
    "GoodSound": snd_good,
    "Game1Sound": snd_game1,
    "sprays": snd_sprays,
    "scissorsso": snd_scissors,
    "cleanso": snd_cleanso,
    "dsound": snd_dsound,
    "wat1": snd_wat1,
    "PaoPaoSound": snd_paopao,
    "timesound": snd_timesound,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "sounds"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out)
    ap.add_argument("--wav", action="store_true", help="write WAV even when oggenc is available")
    ap.add_argument("--only", nargs="*", help="names to make (default: all)")
    args = ap.parse_args()

    oggenc = None if args.wav else shutil.which("oggenc")
    os.makedirs(args.out, exist_ok=True)
    names = list(EFFECTS) + ["BGM"]
    if args.only:
        names = [n for n in names if n in args.only]

    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            rng = random.Random("vayrelle-" + name)  # per name, so --only makes the same sound
            if name == "BGM":
                channels, rate, quality = render_bgm(rng), BGM_RATE, "3"
            else:
                rate = LOOP_RATE if name in LOOPS else FX_RATE
                channels, quality = [EFFECTS[name](rng)], "4"
            wav = os.path.join(tmp if oggenc else args.out, name + ".wav")
            write_wav(wav, channels, rate)
            for stale in (".ogg", ".wav"):
                other = os.path.join(args.out, name + stale)
                if os.path.exists(other) and other != wav:
                    os.remove(other)
            if oggenc:
                ogg = os.path.join(args.out, name + ".ogg")
                subprocess.run([oggenc, "-Q", "-q", quality, "-o", ogg, wav], check=True)
                print(f"{name}.ogg  {len(channels[0]) / rate:.2f} s  {os.path.getsize(ogg)} bytes")
            else:
                print(f"{name}.wav  {len(channels[0]) / rate:.2f} s  {os.path.getsize(wav)} bytes")


if __name__ == "__main__":
    main()
