// The text of a draft and of the editor's preview: the name marker first, then the placeholders
// with the platform's label.

#include "domains/networking/draft_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mirevast::networking {
namespace {

// A value without an entry comes back unchanged, blanks and capitals included. " tiktok "
// therefore gets no label, and an unknown platform such as youtube still shows its own name.
TEST(DraftText, ThePlatformLabelIsLookedUpExactly) {
  const std::pair<std::string_view, std::string_view> cases[] = {{"tiktok", "TikTok"},
                                                                 {"instagram", "Instagram"},
                                                                 {"TikTok", "TikTok"},
                                                                 {"INSTAGRAM", "INSTAGRAM"},
                                                                 {" tiktok ", " tiktok "},
                                                                 {"youtube", "youtube"},
                                                                 {"", ""}};
  for (const auto& [platform, label] : cases) {
    EXPECT_EQ(platform_label(platform), label) << platform;
  }
}

TEST(DraftText, TheMarkerTakesTheNameAsStoredThePlaceholdersTrimmed) {
  struct Case {
    std::string body, name, user, platform, draft;
  };
  // A name of three blanks shows the difference: the marker inserts the blanks as stored, but
  // trimmed for {name} it is empty, so that placeholder stays in the text. A changed capital,
  // inner blanks or doubled braces also stop a placeholder from being filled.
  const Case cases[] = {
      {"Hey [Name] ({username} auf {platform})", "Anna", "anna.k", "tiktok",
       "Hey Anna (anna.k auf TikTok)"},
      {"[Name]|{name}", "   ", "u", "p", "   |{name}"},
      {"[Name]|{name}", " Anna ", "u", "p", " Anna |Anna"},
      // A placeholder in the name is filled where the marker put it, not where {name} did.
      {"[Name]", "{platform}", "u", "instagram", "Instagram"},
      {"{name}", "{platform}", "u", "instagram", "{platform}"},
      {"{Name} { name } {{name}}", "Anna", "u", "p", "{Name} { name } {{name}}"},
      {"", "Anna", "u", "p", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compose_draft_text(c.body, c.name, c.user, c.platform), c.draft) << c.body;
  }
}

// The name decides everything: without it the body comes back untouched and only the name is
// reported, even if other values are known.
TEST(DraftText, ThePreviewFillsOnlyWithAName) {
  using Text = std::optional<std::string>;
  struct Case {
    std::string body;
    Text name, username, platform;
    std::string json;
  };
  // A value is reported as missing only if the body uses it, and the report puts platform before
  // username whatever their order in the text. " tiktok " ends as tiktok and not TikTok, because
  // the label lookup sees the blanks and finds nothing, and the trimming comes after it.
  const Case cases[] = {
      {"Hallo {name}, ich habe dich auf {platform} gesehen", "Anna", std::nullopt, "tiktok",
       R"({"text":"Hallo Anna, ich habe dich auf TikTok gesehen","missing":[]})"},
      {"Hi [Name], {name}", std::nullopt, "u", "tiktok",
       R"({"text":"Hi [Name], {name}","missing":["name"]})"},
      {"{{name}}", "Anna", std::nullopt, std::nullopt, R"({"text":"{{name}}","missing":[]})"},
      {"{name", "Anna", std::nullopt, std::nullopt, R"({"text":"{name","missing":[]})"},
      {"{platform}", "Anna", std::nullopt, " tiktok ", R"({"text":"tiktok","missing":[]})"},
      {"[Name]/{name}", "  Anna ", std::nullopt, std::nullopt,
       R"({"text":"  Anna /Anna","missing":[]})"},
      {"{username} {platform} {name}", "Anna", std::nullopt, std::nullopt,
       R"({"text":"{username} {platform} Anna","missing":["platform","username"]})"},
      {"Hey [Name]", "{platform}", std::nullopt, "instagram",
       R"({"text":"Hey Instagram","missing":[]})"},
  };
  for (const Case& c : cases) {
    // Comparing the dumped text also fixes the order of the keys, text before missing.
    EXPECT_EQ(
        rendered_template_json(preview_outreach_message(c.body, c.name, c.username, c.platform))
            .dump(),
        c.json)
        << c.body;
  }
}

}  // namespace
}  // namespace mirevast::networking
