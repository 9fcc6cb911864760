#pragma once
// The user's languages as the names of Tesseract's language data, read from the locale
// variables: the stand-in for a desktop profile's language list.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

// The data name of a language tag or locale ("de-DE", "de_AT.UTF-8", "en" → "deu", "deu",
// "eng"); none for "C", "POSIX" and languages without a known name.
std::optional<std::string> recognition_language_of(std::string_view tag);

// LANGUAGE (a colon-separated list), then LC_ALL, LC_MESSAGES and LANG, each language once, in
// that order. The lookup returns a variable's value, or none when it is unset.
std::vector<std::string> profile_recognition_languages(
    const std::function<std::optional<std::string>(const char*)>& variable);

}  // namespace mirevast::platform
