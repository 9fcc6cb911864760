/*
 * Builds an ordered list of recognition languages from locale variables. A part of LANGUAGE and
 * the whole value of another variable take the same path: cut to the leading code, looked up in a
 * fixed table, appended if new. Values without a match are dropped silently, so the result can be
 * empty.
 */
#include "platform/linux/locale_languages.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace mirevast::platform {

namespace {

// Two-letter codes and the three-letter names Tesseract's data files carry.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kDataNames = {{
    {"cs", "ces"}, {"da", "dan"}, {"de", "deu"}, {"el", "ell"}, {"en", "eng"}, {"es", "spa"},
    {"fi", "fin"}, {"fr", "fra"}, {"hr", "hrv"}, {"hu", "hun"}, {"it", "ita"}, {"nb", "nor"},
    {"nl", "nld"}, {"nn", "nor"}, {"no", "nor"}, {"pl", "pol"}, {"pt", "por"}, {"ro", "ron"},
    {"ru", "rus"}, {"sk", "slk"}, {"sl", "slv"}, {"sv", "swe"}, {"tr", "tur"}, {"uk", "ukr"},
}};

std::string primary_subtag(std::string_view tag) {
  const std::size_t end = tag.find_first_of("-_.@");
  std::string code(tag.substr(0, end));
  // The unsigned parameter matters: std::tolower is undefined for negative char values, which
  // bytes outside ASCII can be.
  std::ranges::transform(code, code.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code;
}

// Repeats are judged by data name, not by tag, so "nb:nn:no" adds "nor" just once.
void add_once(std::vector<std::string>& languages, std::string_view tag) {
  auto name = recognition_language_of(tag);
  if (name && std::ranges::find(languages, *name) == languages.end()) {
    languages.push_back(std::move(*name));
  }
}

}  // namespace

std::optional<std::string> recognition_language_of(std::string_view tag) {
  const std::string code = primary_subtag(tag);
  const auto* found =
      std::ranges::find(kDataNames, code, &std::pair<std::string_view, std::string_view>::first);
  if (found == kDataNames.end()) {
    return std::nullopt;
  }
  return std::string(found->second);
}

std::vector<std::string> profile_recognition_languages(
    const std::function<std::optional<std::string>(const char*)>& variable) {
  std::vector<std::string> languages;
  if (const auto list = variable("LANGUAGE")) {
    std::string_view rest = *list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      add_once(languages, rest.substr(0, colon));
      // For "de::fr" the parts are "de", "" and "fr"; the empty one matches nothing. After the
      // last part the rest becomes empty, which ends the loop.
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const auto value = variable(name)) {
      add_once(languages, *value);
    }
  }
  return languages;
}

}  // namespace mirevast::platform
