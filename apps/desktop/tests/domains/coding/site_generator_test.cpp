// The site generator: the requirement's rules, the escaping and identifiers of the page, and a
// generated project that checks without findings.

#include "domains/coding/site_generator.hpp"
#include "domains/coding/coding_fixture.hpp"
#include "support/live_database.hpp"

namespace mirevast::coding {
namespace {

// Tests the rules, the identifiers and the page text by direct calls, then the whole path through
// coding_create_from_requirement, which reads the JSON, applies the rules and only then writes the
// project. On success the command answers with the findings of a check, an empty array for a
// generated page. sections_of supplies JSON sections with empty texts for the command tests, as
// requirement_with supplies the C++ form for the direct ones.
Json sections_of(std::initializer_list<const char*> headings) {
  Json sections = Json::array();
  for (const char* heading : headings) {
    sections.push_back({{"heading", heading}, {"text", ""}});
  }
  return sections;
}

// Title and sections are the only parts that must be filled; the empty tagline and the two absent
// options break no rule. A test changes one member, so a refusal can only come from that one.
SiteRequirement requirement_with(std::vector<SectionRequirement> sections) {
  return {"Titel", "", std::move(sections), std::nullopt, std::nullopt};
}

TEST(SiteGenerator, TheFirstBrokenRuleIsReported) {
  struct Case {
    SiteRequirement requirement;
    std::string refusal;  // empty: accepted
  };
  // Each variant differs from an accepted requirement in a single member. The last two carry
  // control characters to show that a refusal quotes the value without them.
  SiteRequirement blank_title = requirement_with({{"A", ""}});
  blank_title.title = "   ";
  SiteRequirement colour = requirement_with({{"A", ""}});
  colour.accent_color = "1f6feb";
  SiteRequirement upper = requirement_with({{"A", ""}});
  upper.accent_color = "#1F6FEB";
  SiteRequirement mail = requirement_with({{"A", ""}});
  mail.contact_email = "a@b";
  SiteRequirement spaced = requirement_with({{"A", ""}});
  spaced.contact_email = "a b@c.de";
  SiteRequirement escaped = requirement_with({{"A", ""}});
  escaped.accent_color = "\x1b[31m#zzz\r\n";
  SiteRequirement broken = requirement_with({{"A", ""}});
  broken.contact_email = "a\r\nBcc: b@c.de";
  // The limits are tried on both sides: 21 sections are refused and 20 pass. Upper-case hex digits
  // pass, a missing # does not. Dropping the line break joins "a" and "Bcc" to "aBcc" in the
  // quoted address.
  const std::vector<Case> cases = {
      {blank_title, "Ohne Titel gibt es keine Seite — bitte einen Titel angeben."},
      {requirement_with({}), "Mindestens ein Abschnitt mit Überschrift, und keiner ohne."},
      {requirement_with({{"A", ""}, {" ", ""}}),
       "Mindestens ein Abschnitt mit Überschrift, und keiner ohne."},
      {requirement_with(std::vector<SectionRequirement>(21, {"A", ""})),
       "Höchstens 20 Abschnitte."},
      {requirement_with(std::vector<SectionRequirement>(20, {"A", ""})), ""},
      {colour, "„1f6feb“ ist keine Farbe der Form #1f6feb."},
      {upper, ""},
      {mail, "„a@b“ ist keine E-Mail-Adresse."},
      {spaced, "„a b@c.de“ ist keine E-Mail-Adresse."},
      {escaped, "„[31m#zzz“ ist keine Farbe der Form #1f6feb."},
      {broken, "„aBcc: b@c.de“ ist keine E-Mail-Adresse."},
  };
  for (const Case& c : cases) {
    // An accepted requirement gives an empty string, which matches the empty refusal in the table.
    const auto valid = validate_site_requirement(c.requirement);
    EXPECT_EQ(valid ? std::string() : valid.error(), c.refusal) << c.refusal;
  }
}

TEST(SiteGenerator, SlugsAreReadableAndUnique) {
  // The list is carried from call to call: section_slug adds each result to it and looks there for
  // names already taken, so one page needs one list.
  std::vector<std::string> used;
  std::vector<std::string> slugs;
  for (const char* heading : {"Über uns", "Preise & Leistungen", "???", "Kontakt", "Kontakt"}) {
    slugs.push_back(section_slug(heading, used));
  }
  EXPECT_EQ(slugs, (std::vector<std::string>{"ueber-uns", "preise-leistungen", "abschnitt",
                                             "kontakt", "kontakt-2"}));
  EXPECT_EQ(used, slugs);
}

TEST(SiteGenerator, TextsAreTrimmedEscapedAndCutIntoParagraphs) {
  // Three texts for three rules: extra blank lines at the end give no empty paragraphs, only a
  // pair of line feeds separates paragraphs, and a text of mere white space gives none at all.
  SiteRequirement requirement = requirement_with(
      {{"<b>", "Eins\n\nZwei\n\n\n\n"}, {"A & B", "x\r\n\r\ny"}, {"Leer", " \n "}});
  requirement.contact_email = "info@firma.de";
  const auto files = generate_site(requirement);
  // The page comes first and the stylesheet second; the checks below rely on that order.
  ASSERT_EQ(files.size(), 2U);
  const std::string& page = files[0].content;
  EXPECT_NE(page.find("        <h2>&lt;b&gt;</h2>\n        <p>Eins</p>\n        <p>Zwei</p>\n"
                      "      </section>\n"),
            std::string::npos);
  // Between the two carriage returns there are never two line feeds in a row, so x and y stay in
  // one paragraph.
  EXPECT_NE(page.find("<h2>A &amp; B</h2>\n        <p>x\r\n\r\ny</p>\n"), std::string::npos);
  EXPECT_NE(page.find("<section id=\"leer\">\n        <h2>Leer</h2>\n      </section>"),
            std::string::npos);
  EXPECT_NE(page.find("      <a href=\"mailto:info@firma.de\">info@firma.de</a>\n"),
            std::string::npos);
  // An empty tagline leaves out the whole element, not just its text.
  EXPECT_EQ(page.find("tagline"), std::string::npos);
  // No colour was given, so the default accent is written.
  EXPECT_TRUE(files[1].content.starts_with(":root { --accent: #1f6feb; }\n"));
}

class GeneratedProjectTest : public CodingCommandsTest {};

TEST_F(GeneratedProjectTest, AGeneratedProjectChecksClean) {
  // The title needs escaping and two headings are equal, the two things most likely to make a
  // generated page fail its own check.
  const Json requirement = {{"title", "Mein <Shop>"},
                            {"tagline", "Alles da"},
                            {"sections", sections_of({"Über uns", "Kontakt", "Kontakt"})},
                            {"contactEmail", "info@shop.de"},
                            {"accentColor", nullptr}};
  EXPECT_EQ(
      call("coding_create_from_requirement", {{"name", "shop"}, {"requirement", requirement}}),
      Json::array());
  const std::string page = testing::file_bytes(project("shop") / "index.html");
  EXPECT_NE(page.find("<title>Mein &lt;Shop&gt;</title>"), std::string::npos);
  // The closing quote after #kontakt keeps that search from being satisfied by #kontakt-2.
  for (const char* anchor : {"#ueber-uns", "#kontakt\"", "#kontakt-2"}) {
    EXPECT_NE(page.find(anchor), std::string::npos) << anchor;
  }
  // An existing project is not generated over, even with the same requirement.
  EXPECT_EQ(
      call("coding_create_from_requirement", {{"name", "shop"}, {"requirement", requirement}}),
      message_of("„shop“ gibt es hier schon."));
}

TEST_F(GeneratedProjectTest, ARefusedRequirementWritesNothing) {
  Json sections = Json::array();
  for (int i = 0; i < 21; ++i) {
    sections.push_back({{"heading", "A"}, {"text", ""}});
  }
  EXPECT_EQ(call("coding_create_from_requirement",
                 {{"name", "neu"}, {"requirement", {{"title", "T"}, {"sections", sections}}}}),
            message_of("Höchstens 20 Abschnitte."));
  // The requirement may also come as an array, read by position: title, tagline, sections,
  // address, colour.
  EXPECT_EQ(call("coding_create_from_requirement",
                 {{"name", "neu"},
                  {"requirement", Json::array({"T", "", sections_of({"A"}), nullptr, "1f6feb"})}}),
            message_of("„1f6feb“ ist keine Farbe der Form #1f6feb."));
  // The rules are checked before the project folder is made, so a refusal leaves no empty project
  // behind.
  EXPECT_FALSE(std::filesystem::exists(project("neu")));
  // The tagline may be absent, as the first call shows by getting as far as the section limit, but
  // it may not be null. The address and the colour may be null, as the tests above show.
  const Json refused = call(
      "coding_create_from_requirement",
      {{"name", "neu"},
       {"requirement", {{"title", "T"}, {"tagline", nullptr}, {"sections", sections_of({"A"})}}}});
  EXPECT_TRUE(refused.is_string()) << refused.dump();
}

}  // namespace
}  // namespace mirevast::coding
