// The user's recognition languages from the locale variables, in their order of precedence.

#include "platform/linux/locale_languages.hpp"

#include <gtest/gtest.h>

#include <map>

namespace mirevast::platform {
namespace {

// Checks the mapping from one locale name to a language code, then the ordered list built from
// several variables, which are passed in as a function so that the real environment plays no part.
TEST(LocaleLanguages, NamesTheDataOfEachLanguageOnce) {
  EXPECT_EQ(recognition_language_of("de-DE"), "deu");
  EXPECT_EQ(recognition_language_of("de_AT.UTF-8"), "deu");
  EXPECT_EQ(recognition_language_of("EN"), "eng");
  EXPECT_EQ(recognition_language_of("C.UTF-8"), std::nullopt);
  EXPECT_EQ(recognition_language_of("POSIX"), std::nullopt);
  EXPECT_EQ(recognition_language_of("../deu"), std::nullopt);

  // The empty element between the two colons is skipped, leaving fr_FR, en and de as fra, eng and
  // deu; en_GB in LANG adds no second eng.
  const std::map<std::string, std::string> variables = {
      {"LANGUAGE", "fr_FR:en::de"}, {"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}};
  const auto lookup = [&](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional(found->second);
  };
  EXPECT_EQ(profile_recognition_languages(lookup), (std::vector<std::string>{"fra", "eng", "deu"}));
  EXPECT_TRUE(profile_recognition_languages([](const char*) {
                return std::optional<std::string>();
              }).empty());
}

}  // namespace
}  // namespace mirevast::platform
