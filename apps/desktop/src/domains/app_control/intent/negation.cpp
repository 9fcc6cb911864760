#include "domains/app_control/intent/negation.hpp"

#include <algorithm>
#include <array>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "domains/app_control/intent/text_forms.hpp"
#include "domains/app_control/intent/vocabulary.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::string_view, 13> kCancelPhrases = {
    "doch nicht",  "lieber nicht", "besser nicht", "auf keinen fall",
    "lass das",    "lass es",      "lass stecken", "vergiss den auftrag",
    "vergiss das", "brich ab",     "nicht mehr",   "never mind",
    "cancel"};

constexpr std::array<std::string_view, 4> kGeneralPhrases = {"ueberhaupt", "so etwas", "sowas",
                                                             "grundsaetzlich"};

constexpr std::array<std::string_view, 15> kNegationWords = {
    "nie",     "kein", "nicht", "keine", "nichts", "keinen",      "keinem",    "keiner",
    "niemals", "not",  "never", "no",    "dont",   "keinesfalls", "keineswegs"};

constexpr std::array<std::string_view, 11> kPrepositions = {
    "in", "im", "mit", "auf", "unter", "ueber", "über", "per", "via", "bei", "als"};

// "don't" splits into the runs "don" and "t"; the apostrophe may be typographic.
std::size_t dont_length(std::string_view text, std::size_t run_end) {
  for (const std::string_view tail : {std::string_view("'t"), std::string_view("\u2019t")}) {
    if (text.substr(run_end).starts_with(tail) &&
        !base::word_character_at(text, run_end + tail.size())) {
      return tail.size();
    }
  }
  return std::string_view::npos;
}

std::optional<std::pair<std::size_t, std::size_t>> first_negation_word(std::string_view text) {
  for (const std::string_view run : base::word_pieces(text)) {
    const std::size_t position = static_cast<std::size_t>(run.data() - text.data());
    const std::string lowered = base::to_lower(run);
    if (std::ranges::find(kNegationWords, lowered) != kNegationWords.end()) {
      return std::pair{position, run.size()};
    }
    if (lowered == "don") {
      if (const std::size_t tail = dont_length(text, position + run.size());
          tail != std::string_view::npos) {
        return std::pair{position, run.size() + tail};
      }
    }
  }
  return std::nullopt;
}

std::size_t skip_to_word(std::string_view text, std::size_t pos) {
  while (pos < text.size() && !base::word_character_at(text, pos)) {
    pos = base::next_char_boundary(text, pos);
  }
  return pos;
}

bool is_correction(std::string_view text, std::size_t position, std::size_t length) {
  const std::string_view before = base::trim_white_space_end(text.substr(0, position));
  if (!before.empty() && (before.back() == ',' || before.back() == ';')) {
    return true;
  }
  const std::string rest = base::to_lower(text.substr(skip_to_word(text, position + length)));
  return rest.starts_with("sondern") || rest.starts_with("aber");
}

bool is_general_question(std::string_view text) {
  const std::string expanded = expand_umlauts(text);
  return std::ranges::any_of(kGeneralPhrases,
                             [&](std::string_view phrase) { return contains(expanded, phrase); }) &&
         std::ranges::any_of(filler_words(),
                             [&](std::string_view word) { return has_word(text, word); });
}

}  // namespace

std::optional<Negation> find_negation(std::string_view text) {
  const auto word = first_negation_word(text);
  if (!word) {
    return std::nullopt;
  }
  const auto [position, length] = *word;
  return Negation{.position = position,
                  .length = length,
                  .kind = is_correction(text, position, length) ? Negation::Kind::correction
                                                                : Negation::Kind::plain};
}

bool negation_names_other_target(std::string_view text, const Negation& negation,
                                 ProgramEntries entries) {
  std::size_t pos = skip_to_word(text, negation.position + negation.length);
  if (text.substr(pos).starts_with("sondern")) {
    pos = skip_to_word(text, pos + 7);
  } else if (text.substr(pos).starts_with("aber")) {
    pos = skip_to_word(text, pos + 4);
  }
  const std::string_view remainder = text.substr(pos);
  if (remainder.empty()) {
    return false;
  }
  const std::string lowered = base::to_lower(remainder);
  const auto words = whitespace_words(lowered);
  if (!words.empty() && std::ranges::find(kPrepositions, words.front()) != kPrepositions.end()) {
    return false;
  }
  const auto after = named_targets(remainder, entries);
  const auto before = named_targets(text.substr(0, negation.position), entries);
  return after.size() == 1 && !before.empty() &&
         std::ranges::find(before, after.front()) == before.end();
}

bool is_negated(std::string_view text, ProgramEntries entries) {
  const std::string expanded = expand_umlauts(text);
  if (std::ranges::any_of(kCancelPhrases,
                          [&](std::string_view phrase) { return contains(expanded, phrase); })) {
    return true;
  }
  if (is_general_question(text)) {
    return true;
  }
  const auto negation = find_negation(text);
  if (!negation) {
    return false;
  }
  return negation->kind == Negation::Kind::plain ||
         !negation_names_other_target(text, *negation, entries);
}

}  // namespace mirevast::app_control
