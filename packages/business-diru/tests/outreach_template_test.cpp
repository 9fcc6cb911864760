// Filling outreach templates: the three placeholders with trimmed values, the keys left
// missing, what stays as written, and the name marker.

#include "business_diru/networking/outreach_template.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::business {
namespace {

using Missing = std::vector<std::string>;

TEST(OutreachTemplate, FillsTheThreePlaceholdersAndNamesTheUnfilled) {
  const TemplateValues anna{"  Anna\u3000", "anna.k", "TikTok"};
  const TemplateValues blank_user{std::nullopt, " ", std::nullopt};
  struct Case {
    std::string text;
    TemplateValues values;
    RenderedTemplate expected;
  };
  const Case cases[] = {
      {"", anna, {"", {}}},
      {"Hi {name} ({username} auf {platform})", anna, {"Hi Anna (anna.k auf TikTok)", {}}},
      {"{name} und {name}", {}, {"{name} und {name}", {"name"}}},
      {"{username} {platform}", blank_user, {"{username} {platform}", {"platform", "username"}}},
      {"{username} {platform} {name}",
       {},
       {"{username} {platform} {name}", {"name", "platform", "username"}}},
      // Keys that are not exactly one of the three stay and are not reported.
      {"{Name} { name } {} {date}", anna, {"{Name} { name } {} {date}", {}}},
      {"{{name}}", anna, {"{{name}}", {}}},
      {"Hallo {name", anna, {"Hallo {name", {}}},
      {"} {name} {", anna, {"} Anna {", {}}},
      // An inserted value is not scanned again.
      {"{name}", {"{platform}", std::nullopt, "x"}, {"{platform}", {}}},
      {"ü{name}ß", {"Ä", std::nullopt, std::nullopt}, {"üÄß", {}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_outreach_template(c.text, c.values), c.expected) << c.text;
  }
}

TEST(OutreachTemplate, TheNameMarkerTakesTheNameAsGiven) {
  EXPECT_EQ(fill_name_marker("Hallo [Name], [Name]!", "Ali"), "Hallo Ali, Ali!");
  EXPECT_EQ(fill_name_marker("Hallo [name] [Name]", "  Ali "), "Hallo [name]   Ali ");
  EXPECT_EQ(fill_name_marker("Hallo [Name]", ""), "Hallo ");
  EXPECT_EQ(fill_name_marker("[Name[Name]]", "X"), "[NameX]");
  EXPECT_EQ(fill_name_marker("ohne", "X"), "ohne");
}

}  // namespace
}  // namespace mirevast::business
