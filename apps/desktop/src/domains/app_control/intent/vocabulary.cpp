#include "domains/app_control/intent/vocabulary.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/word_character.hpp"
#include "domains/app_control/intent/text_forms.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::string_view, 4> kTypeVerbs = {"tippe", "tipp", "tippen", "type"};
constexpr std::array<std::string_view, 7> kKeyVerbs = {
    "drücke", "drück", "druecke", "drueck", "drücken", "tastenkombination", "press"};
constexpr std::array<std::string_view, 6> kClickVerbs = {"klicke",      "klick",        "klicken",
                                                         "rechtsklick", "rechtsklicke", "click"};

constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kKeyNames = {{
    {"strg", "ctrl"},
    {"ctrl", "ctrl"},
    {"control", "ctrl"},
    {"shift", "shift"},
    {"umschalt", "shift"},
    {"umschalttaste", "shift"},
    {"hochstelltaste", "shift"},
    {"alt", "alt"},
    {"enter", "enter"},
    {"return", "enter"},
    {"eingabe", "enter"},
    {"eingabetaste", "enter"},
    {"tab", "tab"},
    {"tabulator", "tab"},
    {"esc", "esc"},
    {"escape", "esc"},
    {"space", "space"},
    {"leertaste", "space"},
    {"entf", "delete"},
    {"del", "delete"},
    {"delete", "delete"},
    {"entfernen", "delete"},
    {"backspace", "backspace"},
    {"rücktaste", "backspace"},
    {"pos1", "home"},
    {"home", "home"},
    {"ende", "end"},
}};

constexpr std::array<std::string_view, 12> kFunctionKeys = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                            "f7", "f8", "f9", "f10", "f11", "f12"};

constexpr std::array<std::string_view, 3> kMoveVerbs = {"verschiebe", "verschieb", "move file"};
constexpr std::array<std::string_view, 5> kDeleteVerbs = {"lösche", "loesche", "lösch",
                                                          "delete file", "entferne"};
constexpr std::array<std::string_view, 8> kWriteVerbs = {"erstelle",    "erstell",    "lege an",
                                                         "leg an",      "neue datei", "create file",
                                                         "schreibe in", "schreib in"};

constexpr std::array<std::string_view, 10> kQuestionWords = {
    "wo", "wie", "wann", "wozu", "warum", "wieso", "welche", "weshalb", "welcher", "welches"};

constexpr std::array<std::string_view, 17> kOpenPhrases = {
    "öffne",     "oeffne",   "offne",     "starte",     "start ",   "open ",
    "launch",    "zeig mir", "zeige mir", "ruf auf",    "rufe auf", "mach auf",
    "fahr hoch", "geh in",   "geh zu",    "wechsle zu", "bring mir"};

constexpr std::array<std::string_view, 11> kOpenWords = {
    "aufmachen", "anmachen", "öffnen",   "oeffnen", "aufrufen", "hochfahren",
    "hochholen", "starten",  "aufrufst", "öffnest", "aufmachst"};

constexpr std::array<std::string_view, 19> kFillerWords = {
    "kannst",   "kannste", "könntest", "koenntest", "würdest", "wuerdest", "willst",
    "magst",    "bitte",   "du",       "mal",       "mir",     "st",       "hey",
    "mirevast", "ok",      "okay",     "sag",       "könntst"};

// Skipped before the deciding word of a separable verb; one more decides nothing.
constexpr std::size_t kMostLeadingFillers = 5;

template <std::size_t N>
bool any_word(std::string_view text, const std::array<std::string_view, N>& words) {
  return std::ranges::any_of(words, [&](std::string_view word) { return has_word(text, word); });
}

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::ranges::find(words, word) != words.end();
}

bool phrase_at_word_start(std::string_view text, std::string_view phrase) {
  for (std::size_t pos = text.find(phrase); pos != std::string_view::npos;
       pos = text.find(phrase, pos + 1)) {
    if (!base::word_character_before(text, pos)) {
      return true;
    }
  }
  return false;
}

bool separable_verb_opens(std::string_view text, std::string_view word) {
  if (word == "ruf" || word == "rufe") {
    return has_word(text, "auf");
  }
  if (word == "hol" || word == "hole" || word == "fahr" || word == "fahre") {
    return has_word(text, "hoch");
  }
  if (word == "mach" || word == "machs" || word == "mache") {
    return has_word(text, "auf") || has_word(text, "an");
  }
  return word == "starte";
}

bool opens_by_separable_verb(std::string_view text) {
  std::size_t fillers = 0;
  for (const std::string_view raw : whitespace_words(text)) {
    const std::string_view word = base::trim_non_alphanumeric(raw);
    if (!is_filler_word(word)) {
      return separable_verb_opens(text, word);
    }
    if (++fillers > kMostLeadingFillers) {
      return false;
    }
  }
  return false;
}

}  // namespace

AppCapability verb_capability(InputVerb verb) {
  return static_cast<AppCapability>(static_cast<int>(verb) + 3);
}

std::optional<InputVerb> action_verb(std::string_view text) {
  if (any_word(text, kTypeVerbs)) {
    return InputVerb::type;
  }
  if (any_word(text, kKeyVerbs)) {
    return InputVerb::keys;
  }
  if (any_word(text, kClickVerbs)) {
    return InputVerb::click;
  }
  return std::nullopt;
}

std::optional<std::string_view> canonical_key_name(std::string_view word) {
  if (word == "end") {
    return "end";
  }
  for (const auto& [name, canonical] : kKeyNames) {
    if (name == word) {
      return canonical;
    }
  }
  if (const auto* key = std::ranges::find(kFunctionKeys, word); key != kFunctionKeys.end()) {
    return *key;
  }
  return std::nullopt;
}

AppCapability file_verb_capability(FileVerb verb) {
  return static_cast<AppCapability>(static_cast<int>(AppCapability::file_write) +
                                    static_cast<int>(verb));
}

bool has_file_verb(std::string_view text, FileVerb verb) {
  const auto holds = [&](const auto& phrases) {
    return std::ranges::any_of(phrases,
                               [&](std::string_view phrase) { return contains(text, phrase); });
  };
  switch (verb) {
    case FileVerb::move:
      return holds(kMoveVerbs);
    case FileVerb::remove:
      return holds(kDeleteVerbs);
    case FileVerb::write:
      return holds(kWriteVerbs);
  }
  return false;
}

std::optional<FileVerb> file_verb_in(std::string_view text) {
  for (const FileVerb verb : {FileVerb::move, FileVerb::remove, FileVerb::write}) {
    if (has_file_verb(text, verb)) {
      return verb;
    }
  }
  return std::nullopt;
}

bool is_modifier_key(std::string_view canonical) {
  return canonical == "ctrl" || canonical == "shift" || canonical == "alt";
}

bool is_open_phrase(std::string_view text) {
  const auto words = whitespace_words(text);
  if (!words.empty() && is_one_of(base::trim_non_alphanumeric(words.front()), kQuestionWords)) {
    return false;
  }
  if (std::ranges::any_of(kOpenPhrases, [&](std::string_view phrase) {
        return phrase_at_word_start(text, phrase);
      })) {
    return true;
  }
  return any_word(text, kOpenWords) || opens_by_separable_verb(text);
}

std::span<const std::string_view> filler_words() {
  return kFillerWords;
}

bool is_filler_word(std::string_view word) {
  return is_one_of(word, kFillerWords);
}

}  // namespace mirevast::app_control
