#!/usr/bin/python3
"""Synthetic speech for the wake word "Mirevast", after recipe.json: espeak-ng voices with varied
speed, pitch, loudness and word gaps, a speaker's vocal tract (formants scaled), a room (sox reverb
or a synthesised impulse response), a microphone's band and colouring or a telephone line, and
noise (white, pink, brown, babble of other speech, music, tones). Every clip is 16 kHz 16-bit mono
and made from its own seed, so a run gives the same audio again.

  make_audio.py train DIR              clips for training and validation and their list,
                                       DIR/clips.jsonl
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


def speak(text, voice, speed, pitch, delivery=()):
    """The text in the voice ("de+m3"), as 16 kHz floats; delivery holds further espeak-ng
    options (loudness, word gap)."""
    wav = run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), *delivery, "--stdout",
               text])
    raw = run(["sox", "-R", "-t", "wav", "-", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b",
               "16", "-c", "1", "-"], wav)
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
    raw = run(["sox", "-R"] + fmt + ["-"] + fmt + ["-"] + effects + ["channels", "1"], pcm)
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
    """One voice with its pace, pitch, microphone, room and noise, drawn from the recipe's
    "held_out" part: the audio the benchmark measures on."""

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


# Training: voices, rooms, microphones and noises drawn from the recipe's "train" part, never
# from its "held_out" part. Validation takes use voices training never hears; the threshold and
# early stopping are chosen on them.
TRAIN = RECIPE["train"]
VALIDATION = TRAIN["validation"]
TRAINING_VARIANTS = [v for v in TRAIN["variants"] if v not in VALIDATION["variants"]]
NEGATIVE_SECONDS = 9  # slow voices make long sentences; the features cost by the second

# More German than german_sentence alone: everyday talk, numbers, names and places.
NAMES = ["Anna", "Thomas", "Sabine", "Jürgen", "Petra", "Stefan", "Katrin", "Markus", "Julia",
         "Andreas", "Monika", "Frank", "Lena", "Tobias", "Claudia", "Uwe", "Sophie", "Lukas",
         "Helga", "Dieter", "Frau Wagner", "Herr Hoffmann", "Frau Schulz", "Herr Fischer",
         "Frau Meyer", "Herr Weber", "Oma", "Papa", "der Chef", "die Nachbarin"]
PLACES = ["Berlin", "Hamburg", "München", "Köln", "Frankfurt", "Stuttgart", "Leipzig", "Dresden",
          "Hannover", "Bremen", "Nürnberg", "Wien", "Zürich", "Düsseldorf", "Freiburg", "Kassel"]
THINGS = ["der Bericht", "die Rechnung", "das Angebot", "der Vertrag", "die Lieferung",
          "das Paket", "die Bestellung", "der Kostenvoranschlag", "die Mahnung", "das Protokoll",
          "die Steuererklärung", "der Urlaubsantrag", "die Präsentation", "das Konzept"]
ITEMS = ["Milch", "Brot", "Kaffee", "Butter", "Äpfel", "Tomaten", "Käse", "Nudeln", "Reis",
         "Druckerpapier", "Briefmarken", "Toner", "Batterien", "Wasser"]
ROOMS = ["Wohnzimmer", "Büro", "Flur", "Keller", "Lager", "Besprechungsraum", "Laden"]
WEEKDAYS = ["Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"]
INFINITIVES = ["bezahlen", "verschicken", "prüfen", "unterschreiben", "fertig machen", "ablegen",
               "ausdrucken", "besprechen", "korrigieren", "abholen"]
TEMPLATES = [
    "{name} kommt {time} ins Büro.", "Wir treffen uns am {weekday} in {place}.",
    "Kannst du {name} sagen, dass {thing} fertig ist?", "Die Rechnung über {number} Euro ist noch offen.",
    "Ich habe heute {small} Kunden angeschrieben.", "Hast du schon mit {name} gesprochen?",
    "In {place} regnet es {time}.", "Ich möchte {thing_acc} {time} {infinitive}.",
    "Das kostet {number} Euro und {small} Cent.", "Wo liegt eigentlich {thing}?",
    "{name} hat {thing_acc} {time} bekommen.", "Der Zug nach {place} fährt um {hour} Uhr.",
    "Wie lange dauert {thing} noch?", "Kein Problem, das mache ich {time}.",
    "Wir müssen {thing_acc} bis {weekday} {infinitive}.", "Ruf bitte {name} zurück.",
    "Mach das Licht im {room} an.", "Stell einen Wecker auf {hour} Uhr.",
    "Wie ist das Wetter in {place}?", "Schreib {item} auf die Einkaufsliste.",
    "Was gibt es heute zum Mittagessen?", "Ich bin in {small} Minuten da.",
    "Die Heizung im {room} ist schon wieder kalt.", "Hat {name} die Nummer {number} angerufen?",
    "Am {weekday} ist das Geschäft geschlossen.", "Ich glaube, {thing} ist im {room}.",
    "Wir brauchen noch {item} und {item2}.", "Das war ein langer Tag, ich gehe jetzt nach Hause.",
    "Hörst du das auch? Da klingelt jemand.", "Nein, das stimmt so nicht, {name} hat recht.",
    "Der Termin mit {name} ist um {hour} Uhr {minute}.", "Ich fahre am {weekday} nach {place}.",
]


def training_sentence(rng):
    if rng.random() < 0.3:
        return german_sentence(rng)
    thing = rng.choice(THINGS)
    thing_acc = thing.replace("der ", "den ", 1) if thing.startswith("der ") else thing
    items = rng.sample(ITEMS, 2)
    return rng.choice(TEMPLATES).format(
        name=rng.choice(NAMES), place=rng.choice(PLACES), thing=thing, thing_acc=thing_acc,
        item=items[0], item2=items[1], room=rng.choice(ROOMS), weekday=rng.choice(WEEKDAYS),
        infinitive=rng.choice(INFINITIVES), time=rng.choice(TIMES), number=rng.randint(2, 9999),
        small=rng.randint(2, 60), hour=rng.randint(1, 23), minute=rng.randint(5, 55))


def drawn(rng, shares):
    """A key of shares, drawn in proportion to its value."""
    roll = rng.random() * sum(shares.values())
    for key, share in shares.items():
        roll -= share
        if roll < 0:
            return key
    return key


class Take:
    """One training voice with its delivery: a base voice per language, a variant, pace, pitch,
    loudness and gaps between words."""

    def __init__(self, rng, validation, language=None):
        self.rng = rng
        self.language = language or drawn(rng, TRAIN["language_share"])
        self.voices = (VALIDATION if validation else TRAIN)["voices"]
        self.variant = rng.choice(VALIDATION["variants"] if validation else TRAINING_VARIANTS)
        self.base = {}
        self.speed = rng.randint(*TRAIN["speed"])
        self.pitch = rng.randint(*TRAIN["pitch"])
        self.delivery = ["-a", str(rng.randint(*TRAIN["amplitude"])),
                         "-g", str(rng.randint(*TRAIN["word_gap"]))]

    def say(self, text, language=None):
        language = language or self.language
        if language not in self.base:
            self.base[language] = self.rng.choice(self.voices[language])
        voice = self.base[language] + ("+" + self.variant if self.variant else "")
        return trimmed(speak(text, voice, self.speed, self.pitch, self.delivery))

    def keyword(self):
        before = self.rng.choice(TRAIN["before_keyword"][self.language])
        word = self.rng.choice(TRAIN["pronunciations"][self.language])
        return self.say(f"{before} {word}".strip())

    def sentence(self):
        """Speech of the take's language, German where it has none of its own."""
        if self.language == "en":
            return self.say(self.rng.choice(ENGLISH))
        return self.say(training_sentence(self.rng), "de")


def fft_size(n):
    return 1 << (n - 1).bit_length()  # odd lengths make numpy's FFT slow


def filtered(x, gain_of_frequency):
    size = fft_size(len(x))
    spectrum = np.fft.rfft(x, size)
    return np.fft.irfft(spectrum * gain_of_frequency(np.fft.rfftfreq(size, 1 / RATE)), size)[:len(x)]


def band(f, low, high, order):
    f = np.maximum(f, 1.0)
    return 1 / np.sqrt(1 + (low / f) ** (2 * order)) / np.sqrt(1 + (f / high) ** (2 * order))


def stretched(x, factor):
    """The signal played factor times faster: its formants, as of a smaller or larger vocal
    tract, move by that factor."""
    if factor > 1:
        x = filtered(x, lambda f: band(f, 1, 7900 / factor, 6))
    at = np.arange(0, len(x) - 1, factor)
    return np.interp(at, np.arange(len(x)), x).astype(np.float32)


def sox(x, effects):
    fmt = ["-t", "raw", "-r", str(RATE), "-e", "floating-point", "-b", "32", "-c", "1"]
    out = run(["sox", "-R"] + fmt + ["-"] + fmt + ["-"] + effects,
              np.ascontiguousarray(x, dtype=np.float32).tobytes())
    return np.frombuffer(out, dtype=np.float32).copy()


def reverb_room(rng):
    """sox reverb settings, kept clear of every held-out room."""
    rooms = TRAIN["rooms"]
    while True:
        room = {k: rng.uniform(*rooms[k]) for k in ("reverberance", "damping", "scale")}
        if all(max(abs(room[k] - held[k]) for k in room) > rooms["clear_of_held_out"]
               for held in RECIPE["held_out"]["rooms"]):
            return [f"{room['reverberance']:.0f}", f"{room['damping']:.0f}", f"{room['scale']:.0f}",
                    "100", f"{rng.uniform(*rooms['pre_delay_ms']):.0f}",
                    f"{rng.uniform(*rooms['wet_gain_db']):.1f}"]


def impulse_response(rng):
    """A room of our own: the direct sound, a few early reflections and a decaying tail whose
    highs die sooner the more the walls damp."""
    rooms = TRAIN["rooms"]
    g = np.random.default_rng(rng.randrange(1 << 30))
    rt60 = rng.uniform(*rooms["rt60_s"])
    t = np.arange(int(RATE * rt60 * 1.1)) / RATE
    tail = g.standard_normal(len(t)) * np.exp(-6.9 * t / rt60) * (t >= rng.uniform(0.003, 0.03))
    damping = rng.random()
    tail = (1 - damping) * tail + damping * filtered(tail, lambda f: band(f, 1, rng.uniform(1500, 5000), 2))
    early = np.zeros(len(t))
    early[0] = 1.0
    for _ in range(rng.randint(2, 8)):
        early[int(rng.uniform(0.002, 0.04) * RATE)] += rng.uniform(-0.6, 0.6)
    ratio = 10 ** (-rng.uniform(*rooms["direct_to_reverb_db"]) / 20)
    return early + tail * ratio * np.sqrt(np.sum(early ** 2) / np.sum(tail ** 2))


def convolved(x, response):
    n = len(x) + len(response) - 1
    size = fft_size(n)
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(response, size), size)[:n].astype(np.float32)


def in_training_room(x, rng):
    """The signal in a room, with the room's tail."""
    kind = drawn(rng, TRAIN["rooms"]["share"])
    if kind == "dry":
        return x
    if kind == "reverb":
        return sox(np.concatenate([x, silence(0.5)]), ["reverb", *reverb_room(rng), "channels", "1"])
    return convolved(x, impulse_response(rng))


def colouring(f, centres):
    """A microphone's uneven response: broad peaks and dips, each (depth, octave from 1 kHz,
    width in octaves)."""
    octave = np.log2(np.maximum(f, 20) / 1000)
    db = sum(depth * TRAIN["microphone"]["colouring_db"] * np.exp(-0.5 * ((octave - at) / width) ** 2)
             for depth, at, width in centres)
    return 10 ** (db / 20)


def through_microphone(x, rng):
    mic = TRAIN["microphone"]
    if rng.random() < mic["telephone"]:  # narrow band, 8-bit µ-law
        y = filtered(x, lambda f: band(f, rng.uniform(250, 350), rng.uniform(3200, 3600), 4))
        peak = float(np.max(np.abs(y))) + 1e-9
        mu = np.sign(y / peak) * np.log1p(255 * np.abs(y / peak)) / np.log1p(255)
        mu = np.round(mu * 127) / 127
        return (np.sign(mu) * np.expm1(np.abs(mu) * np.log1p(255)) / 255 * peak).astype(np.float32)
    low, high, order = rng.uniform(*mic["highpass_hz"]), rng.uniform(*mic["lowpass_hz"]), rng.randint(1, 4)
    colour = rng.random() < mic["colouring"]
    centres = [(rng.uniform(-1, 1), rng.uniform(-3, 3), rng.uniform(0.3, 1.2)) for _ in range(3)]
    shape = (lambda f: colouring(f, centres)) if colour else (lambda f: 1)
    return filtered(x, lambda f: band(f, low, high, order) * shape(f)).astype(np.float32)


def babble(n, rng):
    """Others talking in the room: a few training voices, looped to length."""
    out = np.zeros(n, dtype=np.float32)
    for _ in range(rng.randint(1, 4)):
        talker = Take(rng, False, "de" if rng.random() < 0.8 else "en")
        talk = talker.sentence()
        if len(talk):
            out += np.roll(np.resize(talk, n), rng.randrange(n)) * 10 ** (rng.uniform(-8, 0) / 20)
    return convolved(out, impulse_response(rng))[:n] if rng.random() < 0.5 else out


def music(n, rng):
    """Tunes of a few harmonics, now and then with chords and a beat."""
    g = np.random.default_rng(rng.randrange(1 << 30))
    out = np.zeros(n, dtype=np.float32)
    root = rng.uniform(110, 330)
    beat = int(rng.uniform(0.15, 0.6) * RATE)
    drums = rng.random() < 0.5
    at = 0
    while at < n:
        length = min(beat * rng.choice([1, 1, 2, 3]), n - at)
        t = np.arange(length) / RATE
        envelope = np.exp(-t * rng.uniform(1, 8)) * (1 - np.exp(-t * 300))
        for _ in range(rng.choice([1, 1, 2, 3])):
            f0 = root * 2 ** (rng.choice([0, 2, 4, 7, 9, 12, 14, 16, 19]) / 12)
            out[at:at + length] += envelope * sum(np.sin(2 * math.pi * f0 * k * t) / k ** 1.5
                                                  for k in range(1, 6) if f0 * k < 7500)
        if drums:
            hit = min(length, 1600)
            out[at:at + hit] += 0.5 * g.standard_normal(hit) * np.exp(-np.arange(hit) / 300)
        at += length
    return out


def tones(n, rng):
    """Beeps and rings: a tone switched on and off."""
    t = np.arange(n) / RATE
    period, duty = rng.uniform(0.2, 2.0), rng.uniform(0.1, 0.7)
    f = rng.uniform(300, 3000)
    x = np.sin(2 * math.pi * f * t) * ((t % period) < duty * period)
    if rng.random() < 0.5:
        x += 0.5 * np.sin(2 * math.pi * f * rng.uniform(1.2, 1.6) * t) * ((t % period) < duty * period)
    return x.astype(np.float32)


def training_noise(kind, n, rng):
    if kind == "babble":
        return babble(n, rng)
    if kind == "music":
        return music(n, rng)
    if kind == "tones":
        return tones(n, rng)
    return noise(kind, fft_size(n), rng)[:n]


def rendered(x, rng):
    """The dry take as heard by a microphone in a room, among noise, at some level; and the
    factor its time was scaled by."""
    factor = rng.uniform(*TRAIN["tract"])
    x = through_microphone(in_training_room(stretched(x, factor), rng), rng)
    kind = drawn(rng, TRAIN["noises"])
    if kind != "none":
        extra = training_noise(kind, len(x), rng)
        x = x + extra * (rms(x) / rms(extra)) * 10 ** (-rng.uniform(*TRAIN["snr_db"]) / 20)
    level = 10 ** (rng.uniform(*TRAIN["level_db"]) / 20)
    x = x * (level / (float(np.max(np.abs(x))) + 1e-9))
    if rng.random() < 0.03:  # an overdriven input
        x = np.clip(x * rng.uniform(2, 6), -level, level)
    return x.astype(np.float32), factor


def utterance_clips(index):
    """One take of the keyword, rendered several times: (audio, where the keyword ends, split)."""
    rng = random.Random(f"{RECIPE['seed']}-utterance-{index}")
    validation = rng.random() < VALIDATION["share"]
    take = Take(rng, validation)
    lead = [silence(rng.uniform(1.3, 2.2))]
    if rng.random() < 0.25:  # talk just before the keyword
        lead += [take.sentence(), silence(rng.uniform(0.15, 0.8))]
    word = take.keyword()
    after = []
    if rng.random() < 0.5:  # "Mirevast, wie spät ist es"
        after = [silence(rng.uniform(0.05, 0.5)), take.say(rng.choice(TRAIN["after_keyword"][take.language]))]
    dry = np.concatenate(lead + [word] + after + [silence(rng.uniform(0.3, 1.0))])
    word_end = (sum(len(p) for p in lead) + len(word)) / RATE
    clips = []
    for render in range(TRAIN["renders"]):
        x, factor = rendered(dry, random.Random(f"{RECIPE['seed']}-render-{index}-{render}"))
        clips.append((x, word_end / factor, validation))
    return clips


def negative_clips(index):
    rng = random.Random(f"{RECIPE['seed']}-negative-{index}")
    validation = rng.random() < VALIDATION["share"]
    take = Take(rng, validation, "de" if rng.random() < 0.75 else drawn(rng, TRAIN["language_share"]))
    pieces = [silence(rng.uniform(1.3, 2.2))]
    for _ in range(rng.randint(1, 2)):
        roll = rng.random()
        if roll < 0.35:
            near = rng.choice(RECIPE["near_words"])
            if rng.random() < 0.3:
                near = f"{rng.choice(TRAIN['before_keyword']['de'])} {near}".strip()
            text = near if rng.random() < 0.5 else f"{training_sentence(rng)[:-1]}, {near}."
            pieces.append(take.say(text, "de" if rng.random() < 0.7 else "en"))
        elif roll < 0.5:
            pieces.append(take.say(rng.choice(ENGLISH), "en"))
        else:
            pieces.append(take.say(training_sentence(rng), "de"))
        pieces.append(silence(rng.uniform(0.1, 0.8)))
    x, _ = rendered(np.concatenate(pieces)[:int(NEGATIVE_SECONDS * RATE)], rng)
    return [(x, None, validation)]


def noise_clips(index):
    rng = random.Random(f"{RECIPE['seed']}-noise-{index}")
    validation = rng.random() < VALIDATION["share"]
    n = int(rng.uniform(3, 6) * RATE)
    x = training_noise(drawn(rng, {k: v for k, v in TRAIN["noises"].items() if k != "none"}), n, rng)
    x = in_training_room(x, rng)[:n]
    return [((x * 10 ** (rng.uniform(-45, -10) / 20) / rms(x)).astype(np.float32), None, validation)]


def write_clips(job):
    kind, index, folder = job
    make = {"positive": utterance_clips, "negative": negative_clips, "noise": noise_clips}[kind]
    entries = []
    for render, (x, word_end, validation) in enumerate(make(index)):
        path = os.path.join(folder, f"{kind}-{index:05d}-{render}.wav")
        write_wav(path, x)
        entries.append({"file": path, "kind": kind, "word_end": word_end,
                        "split": "validation" if validation else "train"})
    return entries


def make_training_clips(folder):
    os.makedirs(folder, exist_ok=True)
    jobs = ([("positive", i, folder) for i in range(TRAIN["utterances"])] +
            [("negative", i, folder) for i in range(TRAIN["negatives"])] +
            [("noise", i, folder) for i in range(TRAIN["noise_clips"])])
    with Pool(WORKERS) as pool, open(os.path.join(folder, "clips.jsonl"), "w", encoding="utf-8") as out:
        for entries in pool.imap(write_clips, jobs, chunksize=8):
            for entry in entries:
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
