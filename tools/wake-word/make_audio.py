#!/usr/bin/python3
"""Synthetic speech for the wake word "Mirevast", after recipe.json: espeak-ng voices with varied
speed and pitch, a microphone's band, a room (sox reverb) and noise. Every clip is 16 kHz 16-bit
mono and made from its own seed, so a run gives the same audio again.

  make_audio.py train DIR              clips for training and their list, DIR/clips.jsonl
  make_audio.py held-out-keyword WAV   the keyword spoken by voices and in rooms training never
                                       used, one utterance every few seconds; WAV.json lists
                                       where each utterance ends
  make_audio.py held-out-speech WAV S  S seconds of German speech without the keyword by those
                                       voices in those rooms
"""

import json
import math
import os
import random
import subprocess
import sys
import wave
from multiprocessing import Pool

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 16000
WORKERS = int(os.environ.get("WAKE_WORKERS", "6"))

with open(os.path.join(HERE, "recipe.json"), encoding="utf-8") as f:
    RECIPE = json.load(f)

# Training sentences are built from these parts; the held-out sentences of the recipe are not.
SUBJECTS = ["Der Kunde", "Die Kundin", "Mein Kollege", "Das Team", "Frau Schneider",
            "Herr Becker", "Unser Lieferant", "Die Bank", "Der Steuerberater", "Meine Chefin"]
# First and third person of each verb.
VERBS = [("brauche", "braucht"), ("schicke", "schickt"), ("prüfe", "prüft"), ("bezahle", "bezahlt"),
         ("plane", "plant"), ("suche", "sucht"), ("öffne", "öffnet"), ("lese", "liest"),
         ("notiere", "notiert"), ("bestelle", "bestellt"), ("verschiebe", "verschiebt"),
         ("schreibe", "schreibt"), ("unterschreibe", "unterschreibt"), ("kontrolliere", "kontrolliert")]
OBJECTS = ["die Rechnung", "den Termin", "das Angebot", "die Bestellung", "den Vertrag",
           "die Überweisung", "den Bericht", "die Liste", "das Paket", "die Nachricht",
           "den Kontoauszug", "die Lieferung", "das Protokoll", "die Präsentation", "den Plan"]
TIMES = ["heute", "morgen früh", "am Montag", "nächste Woche", "um zehn Uhr", "bis Freitag",
         "nach der Mittagspause", "im Januar", "sofort", "später", "am Wochenende", "gleich"]
QUESTIONS = ["Wie viel Umsatz haben wir {t} gemacht?", "Wann kommt {o} an?",
             "Hast du {o} schon gesehen?", "Wer kümmert sich um {o}?",
             "Kannst du {o} {t} erledigen?", "Was steht {t} im Kalender?",
             "Wie hoch ist die Summe für {o}?", "Soll ich {o} {t} schicken?"]
FILLERS = ["Also", "Ja", "Nein", "Genau", "Okay", "Moment", "Gut", "Danke", "Bitte", "Naja"]
ENGLISH = ["Could you send me the report by Friday?", "The meeting starts at ten.",
           "I think the numbers look good this month.", "Please call me back later.",
           "Where did you put the invoice?", "Let's talk about the budget tomorrow.",
           "The delivery is late again.", "Thank you, that was very helpful.",
           "How much do we still owe the supplier?", "My review of the contract is done."]


def german_sentence(rng):
    kind = rng.random()
    if kind < 0.45:
        first, third = rng.choice(VERBS)
        subject, verb = ("Ich", first) if rng.random() < 0.4 else (rng.choice(SUBJECTS), third)
        return f"{subject} {verb} {rng.choice(TIMES)} {rng.choice(OBJECTS)}."
    if kind < 0.8:
        return rng.choice(QUESTIONS).format(o=rng.choice(OBJECTS), t=rng.choice(TIMES))
    return f"{rng.choice(FILLERS)}, {rng.choice(OBJECTS)} {rng.choice(TIMES)}."


def run(argv, data=None):
    return subprocess.run(argv, input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=True).stdout


def speak(text, voice, speed, pitch):
    """The text in the voice ("de+m3"), as 16 kHz floats."""
    wav = run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "--stdout", text])
    raw = run(["sox", "-t", "wav", "-", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16",
               "-c", "1", "-"], wav)
    return np.frombuffer(raw, dtype=np.int16).astype(np.float32) / 32768.0


def trimmed(x):
    loud = np.nonzero(np.abs(x) > 0.02 * max(1e-6, float(np.max(np.abs(x)))))[0]
    return x[loud[0]:loud[-1] + 1] if len(loud) else x


def in_room(x, room, highpass, lowpass):
    """The signal as a microphone in the room hears it; the room's tail is kept."""
    pcm = (np.clip(x, -1, 1) * 32767).astype(np.int16).tobytes()
    fmt = ["-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "1"]
    effects = ["highpass", str(highpass), "lowpass", str(lowpass)]
    if room["reverberance"] > 0:
        effects += ["pad", "0", "0.4", "reverb", str(room["reverberance"]), str(room["damping"]),
                    str(room["scale"]), "0"]
    raw = run(["sox"] + fmt + ["-"] + fmt + ["-"] + effects + ["channels", "1"], pcm)
    return np.frombuffer(raw, dtype=np.int16).astype(np.float32) / 32768.0


def noise(kind, n, rng, held_out_voices=None):
    g = np.random.default_rng(rng.randrange(1 << 30))
    if kind == "white":
        return g.standard_normal(n).astype(np.float32)
    if kind in ("pink", "brown"):
        spectrum = np.fft.rfft(g.standard_normal(n))
        f = np.maximum(np.arange(len(spectrum)), 1)
        spectrum /= np.sqrt(f) if kind == "pink" else f
        return np.fft.irfft(spectrum, n).astype(np.float32)
    if kind == "hum":
        t = np.arange(n) / RATE
        hum = sum(np.sin(2 * math.pi * 50 * k * t + rng.random() * 6) / k for k in (1, 2, 3, 5))
        return (hum + 0.3 * g.standard_normal(n)).astype(np.float32)
    if kind == "babble":  # far-off talk of others
        out = np.zeros(n, dtype=np.float32)
        for _ in range(3):
            talk = np.concatenate([speak(german_sentence(rng), pick_voice(rng, "de", held_out_voices),
                                         160, 50) for _ in range(4)])
            talk = np.resize(talk, n)
            out += np.roll(talk, rng.randrange(n))
        return out
    raise ValueError(kind)


def rms(x):
    return float(np.sqrt(np.mean(np.square(x)))) + 1e-9


def with_noise(x, kind, snr_db, rng, voices):
    n = noise(kind, len(x), rng, voices)
    return x + n * (rms(x) / rms(n)) * 10 ** (-snr_db / 20)


def pick_voice(rng, language, voices):
    return rng.choice(voices["voices"][language]) + ("+" + v if (v := rng.choice(voices["variants"])) else "")


def silence(seconds):
    return np.zeros(int(seconds * RATE), dtype=np.float32)


def write_wav(path, x):
    peak = float(np.max(np.abs(x))) if len(x) else 0.0
    if peak > 0.99:
        x = x * (0.99 / peak)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((x * 32767).astype(np.int16).tobytes())


class Speaker:
    """One voice with its pace, pitch, microphone, room and noise, drawn from a part of the
    recipe ("train" or "held_out")."""

    def __init__(self, rng, part, language=None):
        self.rng = rng
        self.part = part
        self.language = language or rng.choice(["de", "de", "en"])
        self.voice = pick_voice(rng, self.language, part)
        self.speed = rng.randint(*part["speed"])
        self.pitch = rng.randint(*part["pitch"])
        self.room = rng.choice(part["rooms"])
        self.highpass = rng.randint(*part["highpass_hz"])
        self.lowpass = rng.randint(*part["lowpass_hz"])
        self.noise = rng.choice(part["noises"])
        self.snr = rng.uniform(*part["snr_db"])
        self.gain = 10 ** (rng.uniform(-20, -2) / 20)

    def say(self, text, language=None):
        voice = self.voice if language in (None, self.language) else pick_voice(self.rng, language, self.part)
        return trimmed(speak(text, voice, self.speed, self.pitch))

    def keyword(self):
        spelling = self.rng.choice(RECIPE["spellings"][self.language])
        before = self.rng.choice(RECIPE["before_keyword"]) if self.language == "de" else self.rng.choice(["", "", "Hey", "Okay"])
        return self.say(f"{before} {spelling}".strip())

    def hears(self, x):
        """The dry signal as it reaches the microphone, with the room's noise."""
        wet = in_room(x, self.room, self.highpass, self.lowpass)
        return with_noise(wet, self.noise, self.snr, self.rng, self.part) * self.gain


def positive_clip(index):
    rng = random.Random(f"{RECIPE['seed']}-positive-{index}")
    s = Speaker(rng, RECIPE["train"])
    lead = silence(rng.uniform(1.4, 2.2))
    word = s.keyword()
    tail = [silence(rng.uniform(0.3, 0.9))]
    if rng.random() < 0.5:
        tail += [s.say(german_sentence(rng), "de"), silence(0.3)]
    x = s.hears(np.concatenate([lead, word] + tail))
    return x, (len(lead) + len(word)) / RATE


def negative_clip(index):
    rng = random.Random(f"{RECIPE['seed']}-negative-{index}")
    s = Speaker(rng, RECIPE["train"], "de" if rng.random() < 0.8 else "en")
    pieces = [silence(rng.uniform(1.4, 2.2))]
    for _ in range(rng.randint(1, 3)):
        roll = rng.random()
        if roll < 0.35:
            near = rng.choice(RECIPE["near_words"])
            text = near if rng.random() < 0.5 else f"{german_sentence(rng)[:-1]}, {near}."
            pieces.append(s.say(text, "de" if s.language == "de" or rng.random() < 0.5 else "en"))
        elif roll < 0.5:
            pieces.append(s.say(rng.choice(ENGLISH), "en"))
        else:
            pieces.append(s.say(german_sentence(rng), "de"))
        pieces.append(silence(rng.uniform(0.2, 0.8)))
    return s.hears(np.concatenate(pieces)), None


def noise_clip(index):
    rng = random.Random(f"{RECIPE['seed']}-noise-{index}")
    part = RECIPE["train"]
    n = int(rng.uniform(3, 6) * RATE)
    x = noise(rng.choice(part["noises"]), n, rng) * 10 ** (rng.uniform(-45, -15) / 20)
    if rng.random() < 0.3:  # a tone or a beep among it
        t = np.arange(n) / RATE
        x += 0.05 * np.sin(2 * math.pi * rng.uniform(200, 2000) * t) * (t % 1.0 < 0.2)
    return x.astype(np.float32), None


def write_clip(job):
    kind, index, folder = job
    make = {"positive": positive_clip, "negative": negative_clip, "noise": noise_clip}[kind]
    x, word_end = make(index)
    path = os.path.join(folder, f"{kind}-{index:05d}.wav")
    write_wav(path, x)
    return {"file": path, "kind": kind, "word_end": word_end}


def make_training_clips(folder):
    os.makedirs(folder, exist_ok=True)
    part = RECIPE["train"]
    jobs = ([("positive", i, folder) for i in range(part["positives"])] +
            [("negative", i, folder) for i in range(part["negatives"])] +
            [("noise", i, folder) for i in range(part["noise_clips"])])
    with Pool(WORKERS) as pool, open(os.path.join(folder, "clips.jsonl"), "w", encoding="utf-8") as out:
        for entry in pool.imap(write_clip, jobs, chunksize=16):
            out.write(json.dumps(entry) + "\n")


def held_out_keyword_segment(index):
    rng = random.Random(f"{RECIPE['seed']}-held-out-keyword-{index}")
    s = Speaker(rng, RECIPE["held_out"])
    lead = silence(1.5)
    word = s.keyword()
    after = [silence(1.0), s.say(rng.choice(RECIPE["held_out"]["sentences"]), "de"), silence(1.2)]
    return s.hears(np.concatenate([lead, word] + after)), (len(lead) + len(word)) / RATE


def held_out_speech_segment(index):
    rng = random.Random(f"{RECIPE['seed']}-held-out-speech-{index}")
    s = Speaker(rng, RECIPE["held_out"], "de")
    sentence = RECIPE["held_out"]["sentences"][index % len(RECIPE["held_out"]["sentences"])]
    return s.hears(np.concatenate([s.say(sentence), silence(rng.uniform(0.3, 1.0))])), None


def write_long_file(path, segment, count):
    with Pool(WORKERS) as pool:
        segments = pool.map(segment, range(count))
    pieces, ends, at = [], [], 0
    for x, word_end in segments:
        if word_end is not None:
            ends.append((at + word_end * RATE) / RATE)
        pieces.append(x)
        at += len(x)
    write_wav(path, np.concatenate(pieces))
    return ends, at / RATE


def main(argv):
    if len(argv) == 3 and argv[1] == "train":
        make_training_clips(argv[2])
    elif len(argv) == 3 and argv[1] == "held-out-keyword":
        ends, seconds = write_long_file(argv[2], held_out_keyword_segment,
                                        RECIPE["held_out"]["positives"])
        with open(argv[2] + ".json", "w", encoding="utf-8") as out:
            json.dump({"keyword_ends": ends, "seconds": seconds}, out)
    elif len(argv) == 4 and argv[1] == "held-out-speech":
        # About 3.5 s a segment; a few more than needed, then cut to length.
        want = float(argv[3])
        with Pool(WORKERS) as pool:
            segments = pool.map(held_out_speech_segment, range(int(want / 3.0) + 10))
        x = np.concatenate([s for s, _ in segments])[:int(want * RATE)]
        write_wav(argv[2], x)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
