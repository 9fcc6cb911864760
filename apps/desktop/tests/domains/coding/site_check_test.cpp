// The checker and its safe fixes: the rules of the element and reference checks on small pages,
// and the fixes through coding_fix on a real project, line ends and inline closings included.

#include "domains/coding/site_check.hpp"
#include "domains/coding/coding_fixture.hpp"
#include "domains/coding/safe_fixes.hpp"
#include "support/live_database.hpp"

namespace mirevast::coding {
namespace {

// Tries the checker and the fixes first on listings and page texts held in memory, then as one
// chain through coding_check and coding_fix on files on disk. A finding carries a line, a file and
// a message; the fix is worked out from these together with the listing and the texts, and
// coding_fix picks its finding by file and message. The exact wording is thus part of how the
// pieces fit together. messages_at flattens findings to "line message" in the order reported, with
// 0 where a finding has no line.
std::vector<std::string> messages_at(const std::vector<std::string>& listing,
                                     const std::string& page) {
  std::vector<std::string> out;
  for (const Finding& finding : check_project(listing, {{"index.html", page}})) {
    out.push_back(std::to_string(finding.line.value_or(0)) + " " + finding.message);
  }
  return out;
}

TEST(SiteCheck, ElementAndReferenceRules) {
  struct Case {
    std::string page;
    std::vector<std::string> findings;
  };
  // Logo.PNG satisfies the reference to logo.png in the first case, so upper and lower case do not
  // matter when a file is looked up.
  const std::vector<std::string> listing = {"Logo.PNG", "index.html", "style.css"};
  const std::vector<Case> cases = {
      {"<DIV>\n<br><br/><img src=\"logo.png\"><!-- x -->\n<!doctype html></div>\n", {}},
      {"x\n\n\n<p><b>Text</p>\n", {"4 <b> wird nie geschlossen."}},
      {"</span>\n", {"1 </span> ohne passendes <span>."}},
      {"<main>\n<p>x</p>\n</span>\n",
       {"3 </span> ohne passendes <span>.", "1 <main> wird nie geschlossen."}},
      {"<a\nhref=\"fehlt.css\">x</a>\n",
       {"2 </a> ohne passendes <a>.", "2 Verweist auf „fehlt.css“, das es im Projekt nicht gibt."}},
      {"<script>\nif (a < b && c > d) {}\n</script>\n<style>p > a {}</style>\n", {}},
      {"<link href=\"style.css?v=2#top\"><link href=\"./style.css\">\n",
       {"1 Verweist auf „./style.css“, das es im Projekt nicht gibt."}},
      {"<a href=\"#top\"></a><a href=\"mailto:a@b.de\"></a><a href=\"https://x.de\"></a>"
       "<a href=\"\"></a><a href=\"tel:1\"></a>\n",
       {"1 Verweist auf „tel:1“, das es im Projekt nicht gibt."}},
      {"<a href=\"h.css\"><img src=\"s.png\"></a>\n",
       {"1 Verweist auf „s.png“, das es im Projekt nicht gibt.",
        "1 Verweist auf „h.css“, das es im Projekt nicht gibt."}},
      {"<p>\r\n<i>\r\n</p>\r\n", {"2 <i> wird nie geschlossen."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(messages_at(listing, c.page), c.findings) << c.page;
  }
}

TEST(SiteCheck, TheEntryPageMustLieAtTheTop) {
  // No texts are passed, so the listing alone decides. The finding concerns the whole project and
  // has no line.
  const auto only_entry = check_project({"site/index.html"}, {});
  ASSERT_EQ(only_entry.size(), 1U);
  EXPECT_EQ(only_entry[0].message, kNoEntryPage);
  EXPECT_FALSE(only_entry[0].line);
  // The name of the entry page is compared without regard to case.
  EXPECT_TRUE(check_project({"INDEX.HTML"}, {}).empty());
}

TEST(SafeFixes, ANearNameIsOfferedOnlyWhenItIsTheOneAndSafeToWrite) {
  // Built by hand: the name to replace is taken from the quotation marks in the message.
  const Finding missing{3, "index.html", "Verweist auf „logo.png“, das es im Projekt nicht gibt."};
  struct Case {
    std::vector<std::string> listing;
    bool proposed;
  };
  // Logo1.png is one character away from logo.png, ignoring case. Two equally near names give no
  // offer, since choosing would be a guess. A name in another folder or with another extension
  // does not count as near. The name with a double quote is near enough, but would end the
  // attribute it is written into.
  const std::vector<Case> cases = {
      {{"Logo1.png"}, true},      {{"logo1.png", "logo2.png"}, false},
      {{"img/logo1.png"}, false}, {{"logo.jpg"}, false},
      {{"logo\".png"}, false},
  };
  for (const Case& c : cases) {
    const FindingView view = describe_finding(missing, c.listing, {});
    // Exactly one of the two is set: a finding has either a fix or a hint for doing it by hand.
    EXPECT_EQ(view.fix.has_value(), c.proposed) << c.listing[0];
    EXPECT_EQ(view.manual.has_value(), !c.proposed) << c.listing[0];
  }
  EXPECT_EQ(describe_finding(missing, {"logo1.png", "logo2.png"}, {}).manual,
            "Was in „logo.png“ stehen soll, weiß Mirevast nicht, und keine vorhandene Datei heißt "
            "fast so — eine leere Datei würde den Fehler nur verdecken. Füge die Datei hinzu oder "
            "entferne den Verweis.");
}

TEST(SafeFixes, AClosingTagGoesBeforeTheLineThatClosesItsParent) {
  const std::vector<ProjectText> texts = {
      {"index.html", "<body>\n  <main>\n    <div>\n    x\n  </main>\n</body>\n"}};
  const Finding finding{3, "index.html", "<div> wird nie geschlossen."};
  const auto proposal = propose_fix(finding, {"index.html"}, texts);
  ASSERT_TRUE(proposal);
  EXPECT_EQ(fix_description(*proposal), "</div> in index.html vor Zeile 5 einfügen.");
  EXPECT_EQ(apply_fix(*proposal, texts)->content,
            "<body>\n  <main>\n    <div>\n    x\n    </div>\n  </main>\n</body>\n");

  // Nothing closes a parent here, so the tag goes to the end of the text. The last line lacks its
  // line break; one is added before the tag and none after it.
  const std::vector<ProjectText> open_end = {{"index.html", "<p>\nx"}};
  const auto at_end = propose_fix({1, "index.html", "<p> wird nie geschlossen."}, {}, open_end);
  EXPECT_EQ(apply_fix(*at_end, open_end)->content, "<p>\nx\n  </p>");
}

class CodingFixTest : public CodingCommandsTest {};

// Lines as the findings count them: div is on 4, b on 5, img on 6 and </body> on 7. The line ends
// are CRLF so that the test can see what a fix makes of them.
constexpr std::string_view kBrokenPage =
    "<!doctype html>\r\n<html lang=\"de\">\r\n<body>\r\n<div>\r\n<p><b>Text</p>\r\n"
    "<img src=\"logo.png\">\r\n</body>\r\n</html>\r\n";

// A finding that has a fix, as coding_check writes it; manual is present but null.
Json finding(std::string_view message, int line, std::string_view fix) {
  return {{"file", "index.html"},
          {"line", line},
          {"message", message},
          {"fix", fix},
          {"manual", nullptr}};
}

TEST_F(CodingFixTest, TheCheckOffersTheFixesAndEachRepairsItsFinding) {
  put("p", "index.html", kBrokenPage);
  // The content is no valid text, but for the offer the name is enough.
  put("p", "Logo1.png", "\x89PNG");
  const std::string reference = "Verweist auf „logo.png“, das es im Projekt nicht gibt.";
  EXPECT_EQ(
      call("coding_check", {{"project", "p"}}),
      (Json::array(
          {finding("<b> wird nie geschlossen.", 5, "</b> in index.html vor Zeile 5 einfügen."),
           finding("<div> wird nie geschlossen.", 4, "</div> in index.html vor Zeile 7 einfügen."),
           finding(reference, 6,
                   "Verweis in index.html Zeile 6 von „logo.png“ auf „Logo1.png“ "
                   "ändern — diese Datei gibt es.")})));

  // Only file and message are sent, and no line. The answer lists what is still wrong after the
  // fix.
  const Json fixed =
      call("coding_fix", {{"project", "p"}, {"file", "index.html"}, {"message", reference}});
  EXPECT_EQ(fixed["file"], "index.html");
  EXPECT_EQ(fixed["remaining"].size(), 2U);
  const std::string page = testing::file_bytes(project("p") / "index.html");
  // A fix writes the whole page back with plain line feeds, not just the line it changes.
  EXPECT_EQ(page.find('\r'), std::string::npos);
  EXPECT_NE(page.find("<img src=\"Logo1.png\">"), std::string::npos);

  const Json bold =
      call("coding_fix",
           {{"project", "p"}, {"file", "index.html"}, {"message", "<b> wird nie geschlossen."}});
  EXPECT_EQ(bold["applied"], "</b> in index.html vor Zeile 5 einfügen.");
  EXPECT_EQ(bold["remaining"],
            Json::array({finding("<div> wird nie geschlossen.", 4,
                                 "</div> in index.html vor Zeile 7 einfügen.")}));
  EXPECT_NE(testing::file_bytes(project("p") / "index.html").find("<p><b>Text</b></p>\n"),
            std::string::npos);
}

TEST_F(CodingFixTest, RefusedFixesChangeNothing) {
  // The comparison in the script must not count as a tag; the stray </span> is the only finding
  // wanted here, and it has no automatic fix.
  put("p", "index.html", "</span>\n<script>if (a < b && c > d) {}</script>\n");
  put("leer", "a.txt", "x");
  const auto fix = [&](std::string_view project_name, std::string_view file,
                       std::string_view message) {
    return call("coding_fix", {{"project", project_name}, {"file", file}, {"message", message}});
  };
  EXPECT_EQ(
      fix("p", "index.html", "</span> ohne passendes <span>."),
      message_of("Dafür gibt es keine sichere automatische Korrektur — bitte von Hand ändern."));
  // The message must match a finding of the files as they are now, so a fix asked for from an
  // outdated list is refused.
  EXPECT_EQ(fix("p", "index.html", "<b> wird nie geschlossen."),
            message_of("Dieses Problem gibt es in den Dateien nicht mehr — nichts geändert."));
  // The finding names index.html although that file does not exist; the project needs some other
  // file so that its folder is there.
  EXPECT_EQ(fix("leer", "index.html", std::string(kNoEntryPage)),
            message_of("Welche Seite der Einstieg sein soll, lässt sich nicht erraten — eine leere "
                       "index.html würde den Fehler nur verdecken. Lege sie an oder benenne die "
                       "Startseite um."));
  EXPECT_EQ(testing::file_bytes(project("p") / "index.html"),
            "</span>\n<script>if (a < b && c > d) {}</script>\n");
}

}  // namespace
}  // namespace mirevast::coding
