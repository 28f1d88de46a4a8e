#!/usr/bin/env python3
"""Writes the sample sounds and music of content/Bundle/Audio: short generated tones, noise bursts and a
music loop, as 16-bit PCM WAV (one at 48 kHz) and one CAF, so every path of the sound-file readers is used.
Deterministic: the same bytes on every run. Usage: make_sounds.py [BUNDLE_FOLDER]"""
import math
import random
import struct
import sys
import wave
from pathlib import Path


def tone(seconds, rate, frequency, amplitude, decay=0.0, sweep=0.0):
    """Mono samples in [-1, 1]: a sine, optionally swept in pitch and fading out."""
    count = int(seconds * rate)
    phase = 0.0
    samples = []
    for i in range(count):
        t = i / rate
        phase += 2 * math.pi * (frequency + sweep * t) / rate
        envelope = math.exp(-decay * t) if decay else 1.0
        samples.append(amplitude * envelope * math.sin(phase))
    return samples


def noise_burst(seconds, rate, amplitude, seed):
    generator = random.Random(seed)
    count = int(seconds * rate)
    return [amplitude * (1 - i / count) * generator.uniform(-1, 1) for i in range(count)]


def to_pcm16(samples):
    return b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples)


def write_wav(path, rate, channels, frames):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def write_caf(path, rate, channels, frames):
    """Core Audio Format with little-endian 16-bit integer PCM."""
    path.parent.mkdir(parents=True, exist_ok=True)
    little_endian_flag = 2
    desc = struct.pack(">d4sIIIII", float(rate), b"lpcm", little_endian_flag, 2 * channels, 1, channels, 16)
    data = struct.pack(">I", 0) + frames
    with open(path, "wb") as out:
        out.write(b"caff" + struct.pack(">HH", 1, 0))
        out.write(b"desc" + struct.pack(">q", len(desc)) + desc)
        out.write(b"data" + struct.pack(">q", len(data)) + data)


def interleave(left, right):
    return [value for pair in zip(left, right) for value in pair]


def main():
    bundle = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content/Bundle"
    sounds = bundle / "Audio/Sounds"
    write_wav(sounds / "ui/click.wav", 44100, 1, to_pcm16(tone(0.06, 44100, 1200, 0.6, decay=60)))
    write_wav(sounds / "ui/cancel.wav", 48000, 1, to_pcm16(tone(0.15, 48000, 700, 0.5, decay=15, sweep=-1600)))
    # A rising chime for an ability unlocked.
    write_wav(sounds / "ui/unlock.wav", 44100, 1, to_pcm16(tone(0.35, 44100, 660, 0.5, decay=8, sweep=1800)))
    for index, seed in enumerate((11, 12, 13)):
        write_wav(sounds / f"ship/step_{index}.wav", 22050, 1, to_pcm16(noise_burst(0.08, 22050, 0.5, seed)))
    write_caf(sounds / "ship/move.caf", 22050, 1, to_pcm16(noise_burst(0.4, 22050, 0.4, 7)))
    # The alarm banner's siren: a tone that rises and falls twice.
    siren = tone(0.3, 22050, 600, 0.4, sweep=1200) + tone(0.3, 22050, 960, 0.4, sweep=-1200)
    write_wav(sounds / "ui/siren.wav", 22050, 1, to_pcm16(siren * 2))
    # The map pointers: a soft rising blip when one appears, a bright ping when one calls attention.
    write_wav(sounds / "ui/show_pointer.wav", 22050, 1, to_pcm16(tone(0.12, 22050, 520, 0.4, decay=20, sweep=900)))
    write_wav(sounds / "ui/pointer_ping.wav", 22050, 1, to_pcm16(tone(0.25, 22050, 1320, 0.4, decay=14)))
    # A node that refuses the ship: a short falling buzz.
    write_wav(sounds / "ui/interaction_fail.wav", 22050, 1,
              to_pcm16(tone(0.18, 22050, 220, 0.4, decay=12, sweep=-400)))
    # A steady tone of known level, for checking the mix end to end.
    write_wav(sounds / "test/tone.wav", 44100, 1, to_pcm16(tone(1.0, 44100, 441, 0.5)))

    # Four seconds of a slow chord that loops without a click: every partial fits whole periods.
    rate = 44100
    left = [a + b for a, b in zip(tone(4.0, rate, 220, 0.25), tone(4.0, rate, 330, 0.15))]
    right = [a + b for a, b in zip(tone(4.0, rate, 220, 0.25), tone(4.0, rate, 275, 0.15))]
    write_wav(bundle / "Audio/Music/menu_loop.wav", rate, 2, to_pcm16(interleave(left, right)))

    # The reactor's hum: two seconds of whole periods, so the loop is seamless.
    write_wav(sounds / "ship/reactor_loop.wav", 22050, 1, to_pcm16(tone(2.0, 22050, 110, 0.4)))
    # A ship's hull meeting the dock: a low falling thump under a short rattle.
    thump = tone(0.6, 22050, 70, 0.6, decay=6, sweep=-40)
    rattle = noise_burst(0.6, 22050, 0.25, 7)
    write_wav(sounds / "ship/docking_impact.wav", 22050, 1, to_pcm16([a + b for a, b in zip(thump, rattle)]))
    # The battle's track: two seconds of a tenser chord over a low pulse, looping like the menu's.
    rate = 22050
    pulse = [0.5 + 0.5 * math.sin(2 * math.pi * 2 * i / rate) for i in range(2 * rate)]
    low = [p * s for p, s in zip(pulse, tone(2.0, rate, 110, 0.3))]
    left = [a + b for a, b in zip(low, tone(2.0, rate, 233, 0.15))]
    right = [a + b for a, b in zip(low, tone(2.0, rate, 311, 0.15))]
    write_wav(bundle / "Audio/Music/battle_loop.wav", rate, 2, to_pcm16(interleave(left, right)))
    # The raid's tension under the battle's track: the same pulse, slower, over a hollow fifth.
    pulse = [0.5 + 0.5 * math.sin(2 * math.pi * i / rate) for i in range(2 * rate)]
    low = [p * s for p, s in zip(pulse, tone(2.0, rate, 98, 0.3))]
    left = [a + b for a, b in zip(low, tone(2.0, rate, 147, 0.12))]
    write_wav(bundle / "Audio/Music/raid_tension.wav", rate, 2, to_pcm16(interleave(left, left)))
    # The rim's own loop: a wide open chord, every partial in whole periods of its four seconds.
    left = [a + b for a, b in zip(tone(4.0, rate, 196, 0.2), tone(4.0, rate, 294, 0.12))]
    right = [a + b for a, b in zip(tone(4.0, rate, 196, 0.2), tone(4.0, rate, 247, 0.12))]
    write_wav(bundle / "Audio/Music/rim_loop.wav", rate, 2, to_pcm16(interleave(left, right)))
    # The credits' track, played once: three seconds of a major chord that fades out.
    rate = 22050
    notes = [sum(parts) for parts in zip(*(tone(3.0, rate, f, 0.12, decay=0.8) for f in (262, 330, 392)))]
    fade = [1.0 - i / len(notes) for i in range(len(notes))]
    melody = [n * f for n, f in zip(notes, fade)]
    write_wav(bundle / "Audio/Music/music_credits.wav", rate, 2, to_pcm16(interleave(melody, melody)))


if __name__ == "__main__":
    main()
