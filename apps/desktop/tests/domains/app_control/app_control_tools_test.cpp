// The agent's openings on the device: which entry of the program list a name picks, the
// released program started through the guarded road, and a path that would run something.

#include <gtest/gtest.h>

#include "domains/app_control/app_control_tools.hpp"
#include "domains/app_control/released_program_fixture.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using app_control::describe_lookup_error;
using app_control::ProgramLookupError;
using app_control::resolve_browser;
using app_control::resolve_program;

using app_control::AppAccessEntry;
using app_control::AppKind;
using app_control::AppStatus;

// The defaults describe an installed, allowed program, so a row in a test's list states only what
// differs: the vscode row below passes false and not_asked.
AppAccessEntry entry(std::string key, std::string name, AppKind kind, bool installed = true,
                     AppStatus status = AppStatus::allowed) {
  AppAccessEntry made;
  made.app_key = std::move(key);
  made.display_name = std::move(name);
  made.kind = kind;
  made.installed = installed;
  made.status = status;
  return made;
}

TEST(ProgramLookup, TheLongestNameInTheTextWinsAndInstalledIsAskedBeforeReleased) {
  // The order of the rows matters: Opera and Brave are equally long, and the pick expected for
  // such a tie is the one standing first in this list, not in the text.
  const std::vector<AppAccessEntry> list = {
      entry("browser.brave", "Brave", AppKind::browser),
      entry("browser.edge", "Microsoft Edge", AppKind::browser),
      entry("browser.opera", "Opera", AppKind::browser),
      entry("vscode", "Visual Studio Code", AppKind::desktop_app, false, AppStatus::not_asked),
      entry("file_manager", "Datei-Explorer", AppKind::file_manager),
  };
  // "microsoft edge" with its 14 characters beats "opera" with 5 although opera comes first in the
  // sentence; "Edge" alone is enough to find "Microsoft Edge".
  const std::pair<std::string_view, std::string_view> picks[] = {
      {"Edge", "browser.edge"},
      {"öffne opera und microsoft edge", "browser.edge"},
      {"opera oder brave", "browser.brave"},
  };
  for (const auto& [name, key] : picks) {
    const auto chosen = resolve_program(list, name);
    ASSERT_TRUE(chosen.has_value()) << name;
    EXPECT_EQ(chosen->app_key, key) << name;
  }
  // This entry is neither installed nor released. The message has to name the installation, since
  // a release would not help while the program is absent.
  EXPECT_EQ(describe_lookup_error(resolve_program(list, "vscode").error()),
            "„Visual Studio Code“ ist auf diesem Gerät nicht installiert.");
  // "VS Code" is neither the key nor the display name here, so the message quotes the words as
  // they were given.
  EXPECT_EQ(describe_lookup_error(resolve_program(list, "VS Code").error()),
            "„VS Code“ steht nicht in der Programmliste dieses Geräts. Unter Einstellungen → "
            "Programmzugriff lässt es sich hinzufügen.");
  // "ed" occurs inside "Edge", but a fragment of a word picks no entry.
  EXPECT_EQ(resolve_program(list, "ed").error().kind, ProgramLookupError::Kind::not_listed);
  EXPECT_EQ(describe_lookup_error(resolve_browser(list, std::nullopt).error()),
            "Mehrere kommen in Frage (Brave, Microsoft Edge, Opera). Frage den Kunden, welches "
            "gemeint ist, und rufe das Werkzeug erneut mit dem Namen auf.");
  // The entry exists, but its kind is not browser, so for this lookup it counts as not listed.
  EXPECT_EQ(resolve_browser(list, "Datei-Explorer").error().kind,
            ProgramLookupError::Kind::not_listed);
}

class ProgramArmsTest : public app_control::ReleasedProgramTest {};

TEST_F(ProgramArmsTest, AReleasedProgramOpensAndAnExecutablePathIsNeverRun) {
  // On the search path before the first lookup: the machine is searched once per PATH.
  argv_writer("nautilus");
  const auto fake = argv_writer("fake");
  add_program("Fake", fake);
  release("custom.fake", {"launch"});
  const ToolOutcome opened =
      testing::execute_tool(state, "open_program", {{"program", "fake starten"}});
  EXPECT_EQ(opened.status, OutcomeStatus::ok) << opened.message;
  EXPECT_EQ(opened.message, "Fake ist offen.");
  EXPECT_EQ(opened.evidence["verified"], fake.string());
  // The word "starten" helped to find the program and is not handed to it as an argument.
  EXPECT_EQ(arguments_of(fake), "0:");

  // Released first, so that the refusal below comes from what the path is and not from a missing
  // release.
  release("file_manager", {"open_path"});
  // The writer puts its scripts in bin, so "../" places this one in the home folder, where
  // "~/run.sh" points. A run would leave the file "ran" there.
  argv_writer("../run.sh", "touch \"$HOME/ran\"");
  const ToolOutcome refused = testing::execute_tool(state, "open_path", {{"path", "~/run.sh"}});
  EXPECT_EQ(refused.status, OutcomeStatus::failed);
  EXPECT_EQ(refused.message,
            "„~/run.sh“ ist ein Programm oder Startskript. Das öffne ich nicht — starten kann ich "
            "nur Programme, die du unter Einstellungen → Programmzugriff freigegeben hast.");
  EXPECT_FALSE(std::filesystem::exists(home("ran")));
  EXPECT_EQ(arguments_of(home("bin/nautilus")), "(none)");
  // No browser was released in this test, so even an ordinary address ends as failed.
  const ToolOutcome website =
      testing::execute_tool(state, "open_website", {{"url", "https://example.org"}});
  EXPECT_EQ(website.status, OutcomeStatus::failed);
}

}  // namespace
}  // namespace mirevast::agent
