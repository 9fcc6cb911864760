#include "domains/documents/word_forms.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "base/german_stem.hpp"
#include "base/german_words.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "db/search_words.hpp"
#include "domains/documents/query_terms.hpp"
#include "logging/logging.hpp"

namespace mirevast::documents {

namespace {

// A compound needs a word of this many letters, so that "ein" or "tag" does not open every
// word that happens to begin or end with them.
constexpr std::size_t kLeastCompoundPart = 4;
// The other part of a compound has at least this many letters; fewer are an ending.
constexpr std::size_t kLeastOtherPart = 3;
// A word typed solid is looked for as two hyphenated ones from this many letters on.
constexpr std::size_t kLeastSolidCompound = 6;
// Hyphenated readings kept per term.
constexpr std::size_t kMostPhrases = 2;
// The letters an inflection adds to a stem at most ("-ten", "-est", "-ern").
constexpr std::size_t kLongestEnding = 4;
// Readings of a word with umlauts or ß spelt out, the word itself among them.
constexpr std::size_t kMostReadings = 8;

// The letters that join two parts of a compound ("Rechnung-s-nummer", "Rose-n-strauß").
constexpr std::array<std::string_view, 7> kLinkingLetters = {"ens", "es", "en", "er",
                                                             "s",   "n",  "e"};

// Verb particles and prefixes: before a word they make a derivation, not a compound
// ("Aufgabe", "Standardausgabe", "Zustand", "versuchen"). Most are words of their own, or turn
// up in a text as the first half of a word cut at a line's end.
constexpr std::array<std::string_view, 29> kParticles = {
    "ab",   "an",  "auf", "aus",   "bei",    "dar",  "durch",  "ein",    "ent", "emp",
    "fort", "her", "hin", "miss",  "mit",    "nach", "nieder", "über",   "um",  "unter",
    "ver",  "vor", "weg", "wider", "wieder", "zer",  "zu",     "zurück", "rück"};
// Endings: after a word they make a derivation ("standhaft").
constexpr std::array<std::string_view, 15> kEndings = {"bar",  "haft", "schaft", "sam", "tum",
                                                       "heit", "keit", "lich",   "los", "chen",
                                                       "lein", "ung",  "ling",   "nis", "isch"};

bool same_word(std::string_view word, std::string_view other);

bool is_noun_form(std::string_view form) {
  const std::string_view first = form.substr(0, base::next_char_boundary(form, 0));
  return base::to_lower(first) != first;
}

bool share_a_base_form(const std::vector<std::string>& forms,
                       const std::vector<std::string>& others) {
  for (const std::string& form : forms) {
    const std::string lowered = base::to_lower(form);
    for (const std::string& other : others) {
      const std::string other_lowered = base::to_lower(other);
      if (lowered == other_lowered) {
        return true;
      }
      // A noun's plural with umlaut that the list keeps as a word of its own ("Mütter").
      if (is_noun_form(form) && is_noun_form(other) &&
          base::without_diacritics(lowered) == base::without_diacritics(other_lowered)) {
        return true;
      }
    }
  }
  return false;
}

// Whether the word list derives both words from one base form; a noun's from its noun only, so
// that "rolle" takes "rollen" but not the verb's "rollt".
bool listed_as_one_word(std::string_view word, std::string_view other) {
  const base::GermanWord listed = base::german_word(word);
  const base::GermanWord other_listed = base::german_word(other);
  std::vector<std::string> forms;
  const bool noun = std::ranges::any_of(listed.base_forms, is_noun_form);
  std::ranges::copy_if(listed.base_forms, std::back_inserter(forms),
                       [&](const std::string& form) { return !noun || is_noun_form(form); });
  return !forms.empty() && !other_listed.base_forms.empty() &&
         share_a_base_form(forms, other_listed.base_forms);
}

// Whether the word can be a noun, and so the last part of a compound: not "suchst" or
// "erstelle". A word the list does not know may be.
bool could_be_noun(std::string_view word) {
  const base::GermanWord known = base::german_word(word);
  return known.base_forms.empty() || known.noun_only ||
         std::ranges::any_of(known.base_forms, is_noun_form);
}

// How a token spelt like the typed word but for its umlauts, ß or their spelt-out forms stands
// to it: another spelling of it, one of its forms, or another word.
enum class Spelling { same, form, other };

Spelling spelt_alike(std::string_view typed, std::string_view token) {
  if (base::umlauts_spelt_out(typed) == base::umlauts_spelt_out(token)) {
    return Spelling::same;  // "groesse" and "größe", "strasse" and "straße"
  }
  if (base::without_diacritics(typed) == base::without_diacritics(token)) {
    // Only the marks of a letter differ: two words where both are ("andere", "ändere").
    return base::is_german_word(typed) && base::is_german_word(token) ? Spelling::other
                                                                      : Spelling::same;
  }
  // ue read as ü where it is none: "neue" and "neu" are forms of one word.
  return same_word(typed, token) ? Spelling::form : Spelling::other;
}

// A part of a compound other than the term: a word of the documents or of the question, or one
// of the word list where the list knows the compound too; at least three letters, and not one
// that makes a derivation.
class CompoundParts {
 public:
  CompoundParts(db::FormLookup& lookup, std::string_view scope,
                const std::vector<std::string>& question_terms)
      : lookup_(lookup), scope_(scope), question_terms_(question_terms) {}

  // The part before the term in the compound, perhaps with a linking letter at its end; none
  // that ends in a particle ("standardaus" in "Standardausgabe"), a short one only after a word
  // ("plan" in "Zeitplanänderung" is none).
  std::expected<bool, db::DbError> before(std::string_view part, std::string_view compound) {
    for (std::string_view particle : kParticles) {
      if (!part.ends_with(particle) || part.size() == particle.size()) {
        continue;
      }
      if (base::utf8_length(particle) >= kLeastOtherPart) {
        return false;
      }
      MIREVAST_TRY(const bool derived,
                   is_word(part.substr(0, part.size() - particle.size()), compound, false));
      if (derived) {
        return false;
      }
    }
    return is_part(part, compound, [](std::string_view text, std::string_view linking) {
      return text.ends_with(linking) ? std::optional(text.substr(0, text.size() - linking.size()))
                                     : std::nullopt;
    });
  }

  // The part after the term, perhaps with a linking letter at its start.
  std::expected<bool, db::DbError> after(std::string_view part, std::string_view compound) {
    if (std::ranges::find(kEndings, part) != kEndings.end()) {
      return false;
    }
    return is_part(part, compound, [](std::string_view text, std::string_view linking) {
      return text.starts_with(linking) ? std::optional(text.substr(linking.size())) : std::nullopt;
    });
  }

 private:
  template <typename Unlink>
  std::expected<bool, db::DbError> is_part(std::string_view part, std::string_view compound,
                                           Unlink unlink) {
    MIREVAST_TRY(const bool whole, is_word(part, compound, false));
    if (whole) {
      return true;
    }
    for (std::string_view linking : kLinkingLetters) {
      if (const auto rest = unlink(part, linking)) {
        MIREVAST_TRY(const bool word, is_word(*rest, compound, true));
        if (word) {
          return true;
        }
      }
    }
    return false;
  }

  // A part the list accepts only as a compound of its own is no word once a linking letter was
  // taken off: "standardau" is "Standard" and "Au".
  std::expected<bool, db::DbError> is_word(std::string_view part, std::string_view compound,
                                           bool unlinked) {
    if (base::utf8_length(part) < kLeastOtherPart || !carries_meaning(part) ||
        std::ranges::find(kParticles, part) != kParticles.end()) {
      return false;
    }
    if (std::ranges::find(question_terms_, part) != question_terms_.end()) {
      return true;
    }
    MIREVAST_TRY(const bool held, lookup_.holds(scope_, part));
    if (held) {
      return true;
    }
    const base::GermanWord listed = base::german_word(part);
    return listed.known && (!unlinked || !listed.base_forms.empty()) &&
           base::is_german_word(compound);
  }

  db::FormLookup& lookup_;
  std::string_view scope_;
  const std::vector<std::string>& question_terms_;
};

// The bytes of the token's first characters whose letters, as the stemmer folds them (ß as
// ss), number `letters`; none where that count ends inside a ß.
std::optional<std::size_t> folded_prefix(std::string_view token, std::size_t letters) {
  std::size_t position = 0;
  std::size_t counted = 0;
  while (counted < letters && position < token.size()) {
    const std::size_t next = base::next_char_boundary(token, position);
    counted += token.substr(position, next - position) == "ß" ? 2 : 1;
    position = next;
  }
  if (counted != letters) {
    return std::nullopt;
  }
  return position;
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

// Gathers the forms of one term, each token once, up to the most kept.
class FormGatherer {
 public:
  FormGatherer(std::string token, db::FormLookup& lookup, std::string_view scope,
               const std::vector<std::string>& question_terms)
      : token_(std::move(token)),
        readings_(typed_readings(token_)),
        lookup_(lookup),
        scope_(scope),
        parts_(lookup, scope, question_terms) {}

  std::expected<TermForms, db::DbError> gather(bool compounds) {
    MIREVAST_TRY(add_spellings());
    MIREVAST_TRY(add_inflected());
    if (compounds) {
      MIREVAST_TRY(add_compounds());
    }
    if (compounds && base::utf8_length(token_) >= kLeastSolidCompound) {
      MIREVAST_TRY(add_hyphenated());
    }
    return std::move(forms_);
  }

 private:
  bool full() const { return forms_.tokens.size() == kMostTermForms; }

  bool known(std::string_view token) const {
    return token == token_ || std::ranges::find(forms_.tokens, token) != forms_.tokens.end();
  }

  void add(const db::FormRow& row) {
    if (!full() && !known(row.token)) {
      forms_.tokens.push_back(row.token);
      forms_.passages += row.passages;
    }
  }

  // The term, its spellings the documents hold and its readings with umlauts and ß: the words
  // whose stems and compounds are looked up.
  std::vector<std::string> spellings() const {
    std::vector<std::string> words{token_};
    for (const auto* more : {&spelt_, &readings_}) {
      std::ranges::copy_if(*more, std::back_inserter(words), [&](const std::string& word) {
        return std::ranges::find(words, word) == words.end();
      });
    }
    return words;
  }

  // The word inflected forms are judged against: the term, or where the word list does not
  // know it, the first of its other spellings that it knows ("größe" for "groesse").
  const std::string& reference() {
    if (!reference_) {
      reference_ = token_;
      const std::vector<std::string> words = spellings();
      if (words.size() > 1 && !base::is_german_word(token_)) {
        const auto word = std::ranges::find_if(
            words, [](const std::string& spelling) { return base::is_german_word(spelling); });
        if (word != words.end()) {
          reference_ = *word;
        }
      }
    }
    return *reference_;
  }

  std::expected<void, db::DbError> add_spellings() {
    MIREVAST_TRY(const auto rows, lookup_.of_spelling(scope_, base::spelling_key(token_)));
    for (const db::FormRow& row : rows) {
      if (known(row.token)) {
        continue;
      }
      const Spelling spelling = spelt_alike(token_, row.token);
      if (spelling == Spelling::same) {
        spelt_.push_back(row.token);
      }
      if (spelling != Spelling::other) {
        add(row);
      }
    }
    return {};
  }

  std::expected<void, db::DbError> add_inflected() {
    std::vector<std::string> stems;
    for (const std::string& word : spellings()) {
      std::string stem = base::german_stem(word);
      if (std::ranges::find(stems, stem) == stems.end()) {
        stems.push_back(std::move(stem));
      }
    }
    for (const std::string& stem : stems) {
      MIREVAST_TRY(const auto rows, lookup_.of_stem(scope_, stem));
      for (const db::FormRow& row : rows) {
        if (!known(row.token) && same_word(reference(), row.token)) {
          add(row);
        }
      }
    }
    return add_listed_endings();
  }

  // The forms the stemmer does not join but the word list derives from the term's base form:
  // the stem as it is spelt and a short ending ("verschlüssel" and "t" for "verschlüssele",
  // "erstell" and "t" for "erstelle").
  std::expected<void, db::DbError> add_listed_endings() {
    for (const std::string& word : spellings()) {
      const auto stem_end = folded_prefix(word, base::utf8_length(base::german_stem(word)));
      const std::string_view stem = std::string_view(word).substr(0, stem_end.value_or(0));
      if (base::utf8_length(stem) < kLeastCompoundPart) {
        continue;
      }
      MIREVAST_TRY(const auto rows, lookup_.beginning(scope_, stem));
      for (const db::FormRow& row : rows) {
        if (!known(row.token) &&
            base::utf8_length(row.token) <= base::utf8_length(stem) + kLongestEnding &&
            listed_as_one_word(reference(), row.token)) {
          add(row);
        }
      }
    }
    return {};
  }

  // Whether the end of a compound is the term in one of its forms.
  bool is_form(std::string_view tail) { return known(tail) || same_word(reference(), tail); }

  // The compounds of both kinds, the commonest first; a word that cannot be a noun ends none.
  std::expected<void, db::DbError> add_compounds() {
    std::vector<db::FormRow> found;
    const bool noun = could_be_noun(reference());
    for (const std::string& word : spellings()) {
      if (base::utf8_length(word) < kLeastCompoundPart) {
        continue;
      }
      MIREVAST_TRY(auto beginning, lookup_.beginning(scope_, word));
      for (db::FormRow& row : beginning) {
        MIREVAST_TRY(const bool part,
                     parts_.after(std::string_view(row.token).substr(word.size()), row.token));
        if (part) {
          found.push_back(std::move(row));
        }
      }
      if (!noun) {
        continue;
      }
      const std::string stem = base::german_stem(word);
      MIREVAST_TRY(auto ending, lookup_.of_stems_ending(scope_, stem));
      for (db::FormRow& row : ending) {
        MIREVAST_TRY(const bool compound, ends_with_the_term(row, stem));
        if (compound) {
          found.push_back(std::move(row));
        }
      }
    }
    std::ranges::stable_sort(found, std::ranges::greater{}, &db::FormRow::passages);
    for (const db::FormRow& row : found) {
      add(row);
    }
    return {};
  }

  // A token whose stem ends with the term's: a word before it, the term in one of its forms
  // after ("schnitt" and "rosen" in "schnittrosen", not "mak" and "ros" in "makros").
  std::expected<bool, db::DbError> ends_with_the_term(const db::FormRow& row,
                                                      std::string_view stem) {
    const std::size_t stem_letters = base::utf8_length(row.stem);
    const std::size_t term_letters = base::utf8_length(stem);
    if (stem_letters < term_letters + kLeastOtherPart) {
      return false;
    }
    const auto split = folded_prefix(row.token, stem_letters - term_letters);
    if (!split) {
      return false;
    }
    const std::string_view token(row.token);
    if (!is_form(token.substr(*split))) {
      return false;
    }
    return parts_.before(token.substr(0, *split), token);
  }

  // A word typed solid that the documents write only as two ("crontabdatei", "crontab-Datei").
  std::expected<void, db::DbError> add_hyphenated() {
    MIREVAST_TRY(const bool solid, lookup_.holds(scope_, token_));
    if (solid) {
      return {};
    }
    const std::string_view token(token_);
    for (std::size_t split = base::next_char_boundary(token, 0);
         split < token.size() && forms_.phrases.size() < kMostPhrases;
         split = base::next_char_boundary(token, split)) {
      const std::string_view first = token.substr(0, split);
      const std::string_view second = token.substr(split);
      if (base::utf8_length(first) < kLeastOtherPart ||
          base::utf8_length(second) < kLeastOtherPart) {
        continue;
      }
      MIREVAST_TRY(const bool first_held, lookup_.holds(scope_, first));
      if (!first_held) {
        continue;
      }
      MIREVAST_TRY(const bool second_held, lookup_.holds(scope_, second));
      if (second_held) {
        forms_.phrases.push_back(std::string(first) + " " + std::string(second));
      }
    }
    return {};
  }

  std::string token_;
  std::vector<std::string> readings_;
  db::FormLookup& lookup_;
  std::string_view scope_;
  CompoundParts parts_;
  std::vector<std::string> spelt_;
  std::optional<std::string> reference_;
  TermForms forms_;
};

// Whether two words the stemmer joins are forms of one word, as the German word list tells:
// "rose" and "rosen", "vertrag" and "verträge", "mutter" and "mütter" are; "bauer" and "bauen",
// "mutter" and "mutt", "andere" and "ändere" are not.
bool same_word(std::string_view word, std::string_view other) {
  if (base::umlauts_spelt_out(word) == base::umlauts_spelt_out(other)) {
    return true;
  }
  const base::GermanWord listed = base::german_word(word);
  const base::GermanWord other_listed = base::german_word(other);
  if (!listed.base_forms.empty() && !other_listed.base_forms.empty()) {
    return share_a_base_form(listed.base_forms, other_listed.base_forms);
  }
  const bool first_unlisted = listed.base_forms.empty();
  if (first_unlisted && other_listed.base_forms.empty()) {
    return true;  // names and compounds the list does not take apart: the stem decides
  }
  // The list knows one of them: the other is a form it lacks ("rechnungs"), never a word cut
  // short ("mutt" of "mutter").
  const std::string known = base::without_diacritics(first_unlisted ? other : word);
  const std::string unknown = base::without_diacritics(first_unlisted ? word : other);
  return unknown.size() > known.size() && unknown.starts_with(known);
}

}  // namespace

std::expected<TermForms, db::DbError> term_forms(sqlite3* db, db::FormLookup& lookup,
                                                 std::string_view scope, std::string_view term,
                                                 const std::vector<std::string>& question_terms) {
  if (base::count_word_characters(term).numbers > 0) {
    return TermForms{};
  }
  MIREVAST_TRY(auto token, db::single_search_token(db, term));
  if (!token) {
    return TermForms{};
  }
  static std::once_flag told;
  std::call_once(told, [] {
    if (!base::german_words_available()) {
      logging::warn("mirevast::documents",
                    "German word list not found; compound parts and stems are judged by the "
                    "documents' own words only");
    }
  });
  FormGatherer gatherer(std::move(*token), lookup, scope, question_terms);
  return gatherer.gather(carries_meaning(term));
}

}  // namespace mirevast::documents
