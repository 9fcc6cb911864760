#include "base/german_forms.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "base/german_stem.hpp"
#include "base/german_verbs.hpp"
#include "base/german_words.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// A part key has this many letters: shorter ones ("tag", "ein") begin and end too many words.
constexpr std::size_t kLeastPartKey = 4;
// A key has this many letters, as few as the trigram index of bare letters answers.
constexpr std::size_t kLeastKey = 3;
// The other parts of a compound have at least this many letters; fewer are an ending.
constexpr std::size_t kLeastOtherPart = 3;
// A part of three letters must be a word of the German list; from four on one of the caller's.
constexpr std::size_t kLeastOwnPart = 4;
// A typed word this long that begins a compound whose rest no list knows ("Puderzucker" in
// "Puderzuckerstreuer") is taken for its first part: so long a word is no chance beginning.
constexpr std::size_t kLongFirstPart = 7;
// Parts a compound is taken apart into at most.
constexpr int kMostParts = 4;
// Readings of a word with umlauts or ß spelt out, the word itself among them.
constexpr std::size_t kMostReadings = 8;

// The letters that join two parts of a compound ("Rechnung-s-nummer", "Rose-n-strauß").
constexpr std::array<std::string_view, 7> kLinkingLetters = {"ens", "es", "en", "er",
                                                             "s",   "n",  "e"};

// Verb particles and prefixes: before a word they make a derivation, not a compound
// ("Aufgabe", "Standardausgabe", "Zustand", "versuchen").
constexpr std::array<std::string_view, 29> kParticles = {
    "ab",   "an",  "auf", "aus",   "bei",    "dar",  "durch",  "ein",    "ent", "emp",
    "fort", "her", "hin", "miss",  "mit",    "nach", "nieder", "über",   "um",  "unter",
    "ver",  "vor", "weg", "wider", "wieder", "zer",  "zu",     "zurück", "rück"};
// Endings: after a word they make a derivation ("standhaft", "programmierung").
constexpr std::array<std::string_view, 18> kEndings = {
    "bar",  "haft", "schaft", "sam",  "tum", "heit", "keit", "lich", "los",
    "chen", "lein", "ung",    "ling", "nis", "isch", "ier",  "ig",   "erei"};

// The endings a noun is typed with beyond its stem.
constexpr std::array<std::string_view, 8> kInflections = {"e",  "en", "n",   "s",
                                                          "es", "er", "ern", "ens"};

// Words that carry no meaning of their own, lower case, with and without umlauts where both are
// typed: none is a part of a compound either.
constexpr std::array<std::string_view, 159> kFunctionWords = {
    // articles and pronouns
    "der", "die", "das", "dem", "den", "des", "ein", "eine", "einer", "eines", "einem", "einen",
    "er", "sie", "es", "wir", "ihr", "ihm", "ihn", "ihnen", "uns", "euch", "man", "mein", "meine",
    "meiner", "meines", "meinem", "meinen", "dein", "deine", "deinen", "deiner", "sein", "seine",
    "seinen", "seiner", "ihre", "ihrer", "unser", "unsere", "dies", "diese", "dieser", "dieses",
    "diesem", "diesen", "etwas", "jemand", "nichts", "ich", "du", "mir", "mich", "dir", "dich",
    // prepositions
    "an", "am", "auf", "aus", "bei", "beim", "bis", "durch", "für", "fuer", "gegen", "in", "im",
    "ins", "mit", "nach", "ohne", "seit", "über", "ueber", "um", "unter", "vom", "von", "vor", "zu",
    "zum", "zur", "zwischen", "wegen", "während", "waehrend", "je", "pro", "laut",
    // conjunctions and particles
    "und", "oder", "aber", "auch", "als", "ob", "dass", "wenn", "weil", "noch", "schon", "nur",
    "so", "da", "dort", "hier", "ja", "nein", "nicht", "kein", "keine", "keinen", "sehr", "viel",
    "viele", "mehr", "genau", "gerade", "jetzt", "doch", "dann", "eher", "ganz", "denn", "mal",
    "eigentlich", "nochmal", "bitte",
    // auxiliary and modal verbs
    "ist", "sind", "war", "waren", "bin", "bist", "seid", "hat", "haben", "hatte", "hatten", "habe",
    "hast", "wird", "werden", "wurde", "wurden", "kann", "kannst", "können", "koennen", "könntest",
    "koenntest", "muss", "müssen", "muessen", "soll", "sollen", "will", "darf"};

// Words that frame a question or greet, lower case: they say nothing of what is sought, but
// "groß" and "hoch" still begin compounds ("Großküche", "Hochdruck").
constexpr std::array<std::string_view, 60> kFramingWords = {
    // question words and the verbs and adjectives a question is framed with
    "was", "wer", "wen", "wem", "wessen", "wie", "wo", "wann", "warum", "wieso", "weshalb",
    "welche", "welcher", "welches", "welchen", "welchem", "wieviel", "wieviele", "sag", "sage",
    "zeig", "zeige", "kostet", "kosten", "gibt", "steht", "stehen", "heißt", "lautet", "beträgt",
    "betraegt", "gilt", "liegt", "geht", "hoch", "teuer", "lange", "lang", "oft", "groß", "gross",
    "weit", "alt", "spät", "spaet", "früh", "frueh", "herausfinden", "rausfinden", "feststellen",
    "erfahren",
    // greetings and courtesies
    "hallo", "hi", "hey", "moin", "servus", "guten", "morgen", "abend", "danke"};

bool contains(std::span<const std::string_view> list, std::string_view text) {
  return std::ranges::find(list, text) != list.end();
}

bool is_noun_form(std::string_view form) {
  const std::string_view first = form.substr(0, next_char_boundary(form, 0));
  return to_lower(first) != first;
}

std::size_t umlauts_in(std::string_view word) {
  std::size_t count = 0;
  for (std::string_view umlaut : {"ä", "ö", "ü"}) {
    for (std::size_t at = word.find(umlaut); at != std::string_view::npos;
         at = word.find(umlaut, at + umlaut.size())) {
      ++count;
    }
  }
  return count;
}

bool share_a_base_form(const std::vector<std::string>& forms,
                       const std::vector<std::string>& others) {
  for (const std::string& form : forms) {
    const std::string lowered = to_lower(form);
    for (const std::string& other : others) {
      const std::string other_lowered = to_lower(other);
      if (lowered == other_lowered) {
        return true;
      }
      // A noun's plural with umlaut that the list keeps as a word of its own ("Mütter").
      if (is_noun_form(form) && is_noun_form(other) &&
          without_diacritics(lowered) == without_diacritics(other_lowered)) {
        return true;
      }
    }
  }
  return false;
}

// Whether two words the stemmer joins without an umlaut between them are forms of one word, as
// the German word list tells: "rose" and "rosen", "vertrag" and "vertrags" are; "bauer" and
// "bauen", "mutter" and "mutt" are not.
bool same_word(std::string_view word, std::string_view other) {
  if (umlauts_spelt_out(word) == umlauts_spelt_out(other)) {
    return true;
  }
  const GermanWord listed = german_word(word);
  const GermanWord other_listed = german_word(other);
  if (!listed.base_forms.empty() && !other_listed.base_forms.empty()) {
    return share_a_base_form(listed.base_forms, other_listed.base_forms);
  }
  const bool first_unlisted = listed.base_forms.empty();
  if (first_unlisted && other_listed.base_forms.empty()) {
    return true;  // names and compounds the list does not take apart: the stem decides
  }
  // The list knows one of them: the other is a form it lacks ("rechnungs"), never a word cut
  // short ("mutt" of "mutter").
  const std::string known = without_diacritics(first_unlisted ? other : word);
  const std::string unknown = without_diacritics(first_unlisted ? word : other);
  return unknown.size() > known.size() && unknown.starts_with(known);
}

// The ways a word that spells umlauts and ß out may be meant: "groesse" also as "grösse",
// "groeße" and "größe". The word itself first; overlapping pairs are read once.
std::vector<std::string> typed_readings(std::string_view word) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSpeltOut = {
      {{"ae", "ä"}, {"oe", "ö"}, {"ue", "ü"}, {"ss", "ß"}}};
  std::vector<std::string> readings{std::string(word)};
  for (std::size_t i = 0; i + 1 < word.size(); ++i) {
    const auto pair = std::ranges::find(kSpeltOut, word.substr(i, 2),
                                        &std::pair<std::string_view, std::string_view>::first);
    if (pair == kSpeltOut.end()) {
      continue;
    }
    // Earlier readings changed only what stands before i, so i lies as far from their end.
    const std::size_t from_end = word.size() - i;
    for (std::size_t count = readings.size(), r = 0; r < count && readings.size() < kMostReadings;
         ++r) {
      const std::string reading = readings[r];
      const std::size_t at = reading.size() - from_end;
      readings.push_back(reading.substr(0, at) + std::string(pair->second) +
                         reading.substr(at + 2));
    }
    ++i;
  }
  return readings;
}

template <typename T>
void add_once(std::vector<T>& list, T value) {
  if (std::ranges::find(list, value) == list.end()) {
    list.push_back(std::move(value));
  }
}

// How a word spelt like the reading but for its umlauts, ß or their spelt-out forms stands
// to it: another spelling, a form (a noun's plural with umlaut the list keeps apart: "Mütter"),
// or another word that only looks alike ("ändere", "andere").
WordForm spelt_alike(std::string_view typed, std::string_view reading, std::string_view word) {
  if (umlauts_spelt_out(typed) == umlauts_spelt_out(word)) {
    return WordForm::spelling;  // "groesse" and "größe", "strasse" and "straße"
  }
  if (without_diacritics(reading) == without_diacritics(word)) {
    if (!is_german_word(reading) || !is_german_word(word)) {
      return WordForm::spelling;
    }
    return same_word(reading, word) ? WordForm::form : WordForm::umlaut_apart;
  }
  // ue read as ü where it is none: "neue" and "neu" are forms of one word.
  return same_word(typed, word) ? WordForm::form : WordForm::other;
}

// Whether the word can be a noun: not "suchst" or "erstelle"; a word the list does not know or
// cannot take apart may be.
bool could_be_noun(std::string_view word) {
  const GermanWord known = german_word(word);
  return known.base_forms.empty() || known.noun_only || has_noun_reading(known);
}

// A word of the same stem: a form, also where an umlaut comes with another ending on a noun
// ("Töpfe", "Bücher"; a verb's umlauts come from its table); elsewhere the list judges ("bauen" is
// none of "Bauer", "anderen" none of "ändere", "groß" none of "Größe").
WordForm of_one_stem(std::string_view reading, std::string_view word) {
  if (umlauts_in(reading) != umlauts_in(word)) {
    if (without_diacritics(reading) == without_diacritics(word)) {
      return WordForm::umlaut_apart;
    }
    if (could_be_noun(reading) && could_be_noun(word)) {
      return WordForm::form;
    }
    return same_word(reading, word) ? WordForm::form : WordForm::other;
  }
  return same_word(reading, word) ? WordForm::form : WordForm::other;
}

// The closest the word comes to the typed one as a whole word: its spelling, a form by stem or
// as a verb, another word alike but for its umlauts.
WordForm whole_word_form(const TypedWord& typed, std::string_view word) {
  if (word == typed.text()) {
    return WordForm::same;
  }
  if (std::ranges::find(typed.readings(), word) != typed.readings().end()) {
    return WordForm::spelling;
  }
  WordForm best = WordForm::other;
  if (spelling_key(word) == typed.spelling()) {
    for (const std::string& reading : typed.readings()) {
      best = std::max(best, spelt_alike(typed.text(), reading, word));
    }
  }
  if (std::ranges::find(typed.verb_forms(), word) != typed.verb_forms().end()) {
    return std::max(best, WordForm::form);
  }
  const std::string stem = german_stem(word);
  for (std::size_t i = 0; i < typed.readings().size(); ++i) {
    if (german_stem(typed.readings()[i]) == stem) {
      best = std::max(best, of_one_stem(typed.readings()[i], word));
    }
  }
  return best;
}

// The byte where the word's first characters, without their diacritics, reach `letters`
// letters (ß counts two); none where that lands inside a character's letters.
std::optional<std::size_t> bare_prefix_end(std::string_view word, std::size_t letters) {
  std::size_t position = 0;
  std::size_t counted = 0;
  while (counted < letters && position < word.size()) {
    const std::size_t next = next_char_boundary(word, position);
    counted += utf8_length(without_diacritics(word.substr(position, next - position)));
    position = next;
  }
  if (counted != letters) {
    return std::nullopt;
  }
  return position;
}

// Judges whether a word is a compound that holds the typed word: the other parts words of their
// own, a first part that ends in a particle a derivation ("Standardausgabe" holds no "Gabe").
class CompoundJudge {
 public:
  CompoundJudge(const TypedWord& typed, const KnownWord& known) : typed_(typed), known_(known) {}

  bool holds_typed(std::string_view word) {
    const std::string bare = without_diacritics(word);
    for (const std::string& key : typed_.part_keys()) {
      for (std::size_t at = bare.find(key); at != std::string::npos; at = bare.find(key, at + 1)) {
        if (holds_at(word, bare, at, key)) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  bool holds_at(std::string_view word, std::string_view bare, std::size_t at,
                std::string_view key) {
    const auto start = bare_prefix_end(word, utf8_length(bare.substr(0, at)));
    const auto key_end = bare_prefix_end(word, utf8_length(bare.substr(0, at + key.size())));
    if (!start || !key_end) {
      return false;
    }
    const std::string_view before = word.substr(0, *start);
    if (!before.empty() && !earlier_parts(before)) {
      return false;
    }
    if (!before.empty() && ends_compounds() &&
        whole_word_form(typed_, word.substr(*start)) >= WordForm::form) {
      return true;  // its last part: "stromrechnung", "mietverträge"
    }
    return later_parts(word.substr(*start), *key_end - *start, key);
  }

  // A word that cannot be a noun ends no compound ("suchst", "erstelle"); judged by the
  // first reading the list knows, or the word as typed.
  bool ends_compounds() {
    if (!ends_compounds_) {
      const auto known = std::ranges::find_if(
          typed_.readings(), [](const std::string& reading) { return is_german_word(reading); });
      ends_compounds_ = could_be_noun(known == typed_.readings().end() ? typed_.text() : *known);
    }
    return *ends_compounds_;
  }

  // The typed word as a first or middle part: after it, or after it without its final e
  // ("Miet-vertrag") or without an inflection it was typed with ("Rechnungen": "Rechnungs-
  // nummer"), and perhaps a linking letter, come more parts of the compound ("vanille-pudding-
  // pulver"). The key alone is no part: "Zahlkarte" holds no "Zahlung".
  bool later_parts(std::string_view from_key, std::size_t key_bytes, std::string_view key) {
    const std::string_view after = from_key.substr(key_bytes);
    if (after.empty()) {
      return false;
    }
    for (const std::string& reading : typed_.readings()) {
      const std::string bare = without_diacritics(reading);
      if (!bare.starts_with(key)) {
        continue;
      }
      const std::string rest_of_word = bare.substr(key.size());
      for (std::string_view left : first_part_endings(rest_of_word)) {
        const auto rest_start = bare_prefix_end(after, utf8_length(left));
        if (!rest_start || without_diacritics(after.substr(0, *rest_start)) != left) {
          continue;
        }
        // Cut short, the part must be no other word: "Größe" is not the "groß" of
        // "Großbuchstaben"; nor one alike but for an umlaut: "ändere" is not the "andere" of
        // "anderenfalls".
        const std::string_view part = from_key.substr(0, key_bytes + *rest_start);
        if ((left != rest_of_word && is_german_word(part)) || !agrees(part, reading)) {
          continue;
        }
        const std::string_view rest = after.substr(*rest_start);
        if (starts_other_parts(rest) ||
            (left == rest_of_word && ends_compounds() && utf8_length(reading) >= kLongFirstPart &&
             unknown_rest(rest))) {
          return true;
        }
      }
    }
    return false;
  }

  // Whether the part as the compound spells it is the typed word's beginning: the same letters,
  // or an umlaut apart where that makes no other word ("Topf-deckel" for "Töpfe").
  static bool agrees(std::string_view part, std::string_view reading) {
    const auto end = bare_prefix_end(reading, utf8_length(without_diacritics(part)));
    const std::string_view typed = reading.substr(0, end.value_or(reading.size()));
    if (umlauts_spelt_out(part) == umlauts_spelt_out(typed)) {
      return true;
    }
    return !(is_german_word(part) && is_german_word(reading) && !same_word(part, reading));
  }

  // What of the typed word may stand in a compound after its key: all of it; for a noun also
  // all but a final e ("Miet-vertrag"), or nothing where the rest is an inflection's ending.
  std::vector<std::string> first_part_endings(const std::string& rest_of_word) {
    std::vector<std::string> endings{rest_of_word};
    if (!ends_compounds()) {
      return endings;  // a verb's form opens no compound: "erstelle" none of "Erstellerwert"
    }
    if (rest_of_word.ends_with('e')) {
      endings.push_back(rest_of_word.substr(0, rest_of_word.size() - 1));
    }
    if (contains(kInflections, rest_of_word)) {
      add_once(endings, std::string());
    }
    return endings;
  }

  bool starts_other_parts(std::string_view rest) {
    if (rest.empty() || contains(kEndings, rest)) {
      return false;
    }
    if (utf8_length(rest) == 2 && german_word(rest).noun_only) {
      return true;  // a noun of two letters ends it: "Oliven-öl"
    }
    if (parts(rest, 1)) {
      return true;
    }
    for (std::string_view linking : kLinkingLetters) {
      if (rest.starts_with(linking) && rest.size() > linking.size() &&
          parts(rest.substr(linking.size()), 1)) {
        return true;
      }
    }
    return false;
  }

  // A rest no list knows after a long typed word: at least a word's letters, and no ending
  // that makes a derivation ("Programmierung").
  static bool unknown_rest(std::string_view rest) {
    return utf8_length(rest) >= kLeastOwnPart &&
           std::ranges::none_of(kEndings, [&](std::string_view e) { return rest.starts_with(e); });
  }

  // The part before the typed word: words, the last perhaps with a linking letter; none that
  // ends in a particle ("standardaus" in "Standardausgabe"), a short one only after a word
  // ("plan" in "Zeitplanänderung" is none).
  bool earlier_parts(std::string_view before) {
    for (std::string_view particle : kParticles) {
      if (!before.ends_with(particle) || before.size() == particle.size()) {
        continue;
      }
      if (utf8_length(particle) >= kLeastOtherPart ||
          parts(before.substr(0, before.size() - particle.size()), 1)) {
        return false;
      }
    }
    return parts(before, 1);
  }

  // Whether the text is one word or several in a row, each perhaps with a linking letter.
  bool parts(std::string_view text, int depth) {
    const std::string key = std::string(text) + '/' + std::to_string(depth);
    if (const auto kept = judged_.find(key); kept != judged_.end()) {
      return kept->second;
    }
    const bool found = [&] {
      if (one_part(text)) {
        return true;
      }
      if (depth >= kMostParts) {
        return false;
      }
      for (std::size_t split = next_char_boundary(text, 0); split < text.size();
           split = next_char_boundary(text, split)) {
        if (utf8_length(text.substr(0, split)) >= kLeastOtherPart &&
            utf8_length(text.substr(split)) >= kLeastOtherPart && one_part(text.substr(0, split)) &&
            parts(text.substr(split), depth + 1)) {
          return true;
        }
      }
      return false;
    }();
    judged_.emplace(key, found);
    return found;
  }

  // One word, perhaps with a linking letter at its end, a noun without its final e ("Miet-"
  // of "Miete") or the stem of a verb ("Registrier-" of "registrieren", not "Kont-" of
  // "Konten").
  bool one_part(std::string_view text) {
    if (is_word(text)) {
      return true;
    }
    if (std::ranges::any_of(kLinkingLetters, [&](std::string_view linking) {
          return text.ends_with(linking) && text.size() > linking.size() &&
                 is_word(text.substr(0, text.size() - linking.size()));
        })) {
      return true;
    }
    if (utf8_length(text) < kLeastOwnPart || contains(kParticles, text)) {
      return false;
    }
    const GermanWord noun = german_word(std::string(text) + "e");
    return (noun.known && has_noun_reading(noun)) || is_verb_stem(text);
  }

  // A word of the caller's texts, or one the list takes from a stem of its own: one it accepts
  // only as a compound of words it knows is taken apart instead ("Rohmasse", but not
  // "Standardau", "Zwischenab").
  bool is_word(std::string_view part) {
    const std::size_t letters = utf8_length(part);
    if (letters < kLeastOtherPart || contains(kFunctionWords, part) || contains(kParticles, part)) {
      return false;
    }
    if (letters >= kLeastOwnPart && known_ && known_(part)) {
      return true;
    }
    const GermanWord listed = german_word(part);
    return listed.known && listed.stemmed;
  }

  const TypedWord& typed_;
  const KnownWord& known_;
  std::optional<bool> ends_compounds_;
  std::unordered_map<std::string, bool> judged_;
};

}  // namespace

TypedWord::TypedWord(std::string_view word)
    : text_(word), readings_(typed_readings(word)), spelling_(spelling_key(word)) {
  for (const std::string& reading : readings_) {
    std::string stem = german_stem(reading);
    const std::string bare_stem = without_diacritics(stem);
    const std::string bare = without_diacritics(reading);
    std::string key = utf8_length(bare_stem) >= kLeastPartKey ? bare_stem : bare;
    if (utf8_length(key) >= kLeastPartKey) {
      add_once(part_keys_, std::move(key));
    }
    add_once(keys_, utf8_length(bare_stem) >= kLeastKey ? bare_stem : bare);
    add_once(stems_, std::move(stem));
    for (std::string& form : base::verb_forms(reading)) {
      add_once(verb_forms_, std::move(form));
    }
  }
  add_verb_keys();
}

// The verb forms that hold no key yet, by what they begin with alike ("briet", "brietst" and
// "brieten" by "briet"), and of all keys only those that hold no other.
void TypedWord::add_verb_keys() {
  std::vector<std::string> uncovered;
  for (const std::string& form : verb_forms_) {
    std::string bare = without_diacritics(form);
    if (std::ranges::none_of(keys_, [&](const std::string& key) { return bare.contains(key); })) {
      uncovered.push_back(std::move(bare));
    }
  }
  std::ranges::sort(uncovered);
  std::optional<std::string> shared;
  for (const std::string& bare : uncovered) {
    if (shared) {
      const auto [mismatch, unused] = std::ranges::mismatch(*shared, bare);
      const auto common = static_cast<std::size_t>(mismatch - shared->begin());
      if (common >= kLeastPartKey && is_char_boundary(*shared, common)) {
        shared->resize(common);
        continue;
      }
      add_once(keys_, std::move(*shared));
    }
    shared = bare;
  }
  if (shared) {
    add_once(keys_, std::move(*shared));
  }
  const std::vector<std::string> all = keys_;
  std::erase_if(keys_, [&](const std::string& key) {
    return std::ranges::any_of(all, [&](const std::string& other) {
      return other.size() < key.size() && key.contains(other);
    });
  });
}

WordForm word_form(const TypedWord& typed, std::string_view word, const KnownWord& known) {
  const WordForm whole = whole_word_form(typed, word);
  if (whole >= WordForm::part) {
    return whole;
  }
  if (CompoundJudge(typed, known).holds_typed(word)) {
    return WordForm::part;
  }
  return whole;
}

std::optional<std::string> compound_head(std::string_view word) {
  const auto listed_part = [](std::string_view part, std::size_t least) {
    return utf8_length(part) >= least && carries_meaning(part) && !contains(kParticles, part) &&
           is_german_word(part);
  };
  for (std::size_t split = next_char_boundary(word, 0); split < word.size();
       split = next_char_boundary(word, split)) {
    const std::string_view head = word.substr(0, split);
    if (!listed_part(head, kLeastPartKey)) {
      continue;
    }
    const std::string_view rest = word.substr(split);
    if (listed_part(rest, kLeastOtherPart) ||
        std::ranges::any_of(kLinkingLetters, [&](std::string_view linking) {
          return rest.starts_with(linking) &&
                 listed_part(rest.substr(linking.size()), kLeastOtherPart);
        })) {
      return std::string(head);
    }
  }
  return std::nullopt;
}

bool carries_meaning(std::string_view word) {
  return !contains(kFunctionWords, word) && !contains(kFramingWords, word);
}

}  // namespace mirevast::base
