#!/usr/bin/env python3
"""Writes the focus timer's two chimes, resources/sounds/Glass.wav and Hero.wav.

Both are synthesised here (decaying sine partials), so they carry no third-party licence.
Deterministic: running it again gives the same bytes. Usage: scripts/make-sounds.py
"""
import math
import os
import struct
import wave

RATE = 16000
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")


def bell(freq, start, length, decay, partials=((1.0, 1.0), (2.76, 0.35), (5.4, 0.12))):
    """A struck-glass tone: inharmonic partials with exponential decay and a 5 ms attack."""
    def sample(t):
        if t < start or t > start + length:
            return 0.0
        u = t - start
        attack = min(1.0, u / 0.005)
        return attack * sum(a * math.exp(-u * decay * (1 + k)) * math.sin(2 * math.pi * freq * r * u)
                            for k, (r, a) in enumerate(partials))
    return sample


def render(name, voices, seconds):
    n = int(RATE * seconds)
    data = [sum(v(i / RATE) for v in voices) for i in range(n)]
    peak = max(abs(x) for x in data) or 1.0
    frames = b"".join(struct.pack("<h", int(round(x / peak * 0.7 * 32767))) for x in data)
    with wave.open(os.path.join(ROOT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


os.makedirs(ROOT, exist_ok=True)
# "Glass": one bright ping (a focus session ended).
render("Glass", [bell(1568.0, 0.0, 0.7, 7.0)], 0.7)
# "Hero": a rising C-E-G-C arpeggio (a break ended).
render("Hero", [bell(f, 0.11 * i, 0.9 - 0.11 * i, 5.0) for i, f in enumerate((523.25, 659.25, 783.99, 1046.5))], 0.9)
