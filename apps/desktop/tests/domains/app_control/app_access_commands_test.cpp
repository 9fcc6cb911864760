// The released-programs list and the user's decisions through the commands: a fresh profile,
// programs found through desktop entries and PATH, allowing and denying with the audit rows,
// resets, programs of the user's own, and the audit and browser lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "assistant/chat/context/turn_context.hpp"
#include "domains/app_control/app_access_fixture.hpp"
#include "domains/app_control/app_audit.hpp"
#include "domains/app_control/guard/guard.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "support/test_database.hpp"

namespace mirevast::app_control {
namespace {

using testing::message_of;

TEST_F(AppAccessTest, AFreshProfileListsTheElevenNotAskedAndNeedsOnboarding) {
  const Json programs = list();
  // Stops the test on a wrong size, because the checks further down read the first and last entry.
  ASSERT_EQ(programs.size(), 11u);
  for (const Json& entry : programs) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.items()) {
      keys.push_back(key);
    }
    // Comparing the keys as a list fixes their order as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"appKey", "displayName", "kind", "executablePath",
                                              "launchTarget", "status", "capabilities", "decidedAt",
                                              "lastUsedAt", "installed", "supportedCapabilities"}));
    EXPECT_EQ(entry["status"], "not_asked");
    EXPECT_EQ(entry["capabilities"], Json::array());
  }
  const Json tradingview = entry_of(programs, "tradingview");
  // This entry counts as installed without any executable, since it can be used as a web page.
  // That is also why it supports launch and open_path but not typing or clicking.
  EXPECT_EQ(tradingview["installed"], true);
  EXPECT_EQ(tradingview["executablePath"], nullptr);
  EXPECT_EQ(tradingview["supportedCapabilities"], Json::parse(R"(["launch","open_path"])"));
  EXPECT_EQ(entry_of(programs, "shell.cmd")["executablePath"], "/bin/sh");
  // The two shells are named for what runs here, not for another system's shells.
  EXPECT_EQ(entry_of(programs, "shell.cmd")["displayName"], "Shell (sh)");
  EXPECT_EQ(entry_of(programs, "shell.powershell")["displayName"], "Bash");
  EXPECT_EQ(programs.front()["kind"], "browser");
  EXPECT_EQ(programs.back()["appKey"], "file_manager");
  // Stays true as long as the user has decided nothing; a first decision turns it off, as a later
  // test shows.
  EXPECT_EQ(call("app_control_needs_onboarding"), true);
}

TEST_F(AppAccessTest, ADesktopEntryOfTheDisplayNameFindsTheProgramUntilItsFileGoes) {
  // The file name deliberately resembles no editor, so only the Name line of the desktop entry can
  // lead to it. The "%F" placeholder must not end up in the path.
  const auto program = script("apps/vs/launch-it");
  desktop_entry("my-editor.desktop", "Name=Visual Studio Code\nExec=" + program.string() + " %F\n");
  desktop_entry("terminal.desktop",
                "Name=TradingView\nExec=" + program.string() + "\nTerminal=true\n");
  Json vscode = entry_of(list(), "vscode");
  EXPECT_EQ(vscode["executablePath"], program.string());
  EXPECT_EQ(vscode["installed"], true);
  // A terminal entry never stands for a program of its own.
  EXPECT_EQ(entry_of(list(), "tradingview")["executablePath"], nullptr);

  // The decision is stored before the file disappears, to show that it outlives the program: path
  // and installed state follow the disk, while status and capabilities keep the user's answer.
  call("app_control_decide",
       {{"input", {{"appKey", "vscode"}, {"allow", true}, {"capabilities", {"launch"}}}}});
  std::filesystem::remove(program);
  vscode = entry_of(list(), "vscode");
  EXPECT_EQ(vscode["executablePath"], nullptr);
  EXPECT_EQ(vscode["installed"], false);
  EXPECT_EQ(vscode["status"], "allowed");
  EXPECT_EQ(vscode["capabilities"], Json::parse(R"(["launch"])"));
}

// Each program can be found in one way only: the editor by the file name in Exec, as "Editor X" is
// not its display name, Edge by a file in the PATH folder, and the journal by its install folder.
TEST_F(AppAccessTest, AnEntrysExecNameThePathAndAnInstallFolderFindCatalogPrograms) {
  const auto code = script("apps/editor/code");
  desktop_entry("editor.desktop", "Name=Editor X\nExec=" + code.string() + " --new-window %F\n");
  const auto on_path = script("bin/microsoft-edge");
  const auto journal = script("data/plomvek-journal/journal-2.4");
  script("data/plomvek-journal/Uninstall Journal");
  // Makes the journal the larger of the two files in its folder, where the uninstaller must not be
  // taken for the program. Appending keeps the script and its execute permission in place.
  std::ofstream(journal, std::ios::app) << std::string(4096, '#');
  const Json programs = list();
  EXPECT_EQ(entry_of(programs, "vscode")["executablePath"], code.string());
  EXPECT_EQ(entry_of(programs, "browser.edge")["executablePath"], on_path.string());
  EXPECT_EQ(entry_of(programs, "plomvek_journal")["executablePath"], journal.string());
}

// Four capabilities are asked for and two are stored: "shell" is not supported by this program and
// "bogus" does not exist. The audit row keeps "shell", as it records the request, and drops only
// the unknown name.
TEST_F(AppAccessTest, AllowingGrantsWhatIsSupportedAndAuditsWhatWasAsked) {
  const auto program = script("apps/code");
  desktop_entry("code.desktop", "Name=Visual Studio Code\nExec=" + program.string() + "\n");
  const Json after =
      call("app_control_decide", {{"input",
                                   {{"appKey", "vscode"},
                                    {"allow", true},
                                    {"capabilities", {"launch", "type_text", "shell", "bogus"}}}}});
  EXPECT_EQ(entry_of(after, "vscode")["capabilities"], Json::parse(R"(["launch","type_text"])"));
  EXPECT_EQ(live.text("SELECT action || '/' || risk_level || '/' || result FROM audit_logs "
                      "ORDER BY id DESC LIMIT 1"),
            "app_control_decide/medium/success");
  EXPECT_EQ(last_audit_details(),
            R"({"app":"vscode","status":"allowed","capabilities":["launch","type_text","shell"]})");
  EXPECT_EQ(call("app_control_needs_onboarding"), false);

  // The decision has to reach the assistant too, so a turn is built and its messages are searched
  // for the sentence listing the allowed programs.
  chat::TurnContextRequest request{.message = "Hallo!", .module = "chat"};
  const auto context = chat::build_turn_context(state, request);
  bool named = false;
  for (const auto& message : context.messages) {
    named =
        named || message.content.find("freigegeben sind: Visual Studio Code.") != std::string::npos;
  }
  EXPECT_TRUE(named);

  // The input may also come as an array in the order key, allow, capabilities. Denying stores no
  // capabilities, yet the audit row still names the ones sent along.
  const Json denied =
      call("app_control_decide", {{"input", Json::parse(R"(["vscode",false,["launch"]])")}});
  EXPECT_EQ(entry_of(denied, "vscode")["status"], "denied");
  EXPECT_EQ(entry_of(denied, "vscode")["capabilities"], Json::array());
  EXPECT_EQ(last_audit_details(),
            R"({"app":"vscode","status":"denied","capabilities":["launch"]})");

  // An unknown program is refused before anything is written, so the number of decision rows must
  // not move.
  const auto audits_before = audits("app_control_decide");
  EXPECT_EQ(
      call("app_control_decide",
           {{"input", {{"appKey", "nope"}, {"allow", true}, {"capabilities", Json::array()}}}}),
      message_of("„nope“ ist kein freigegebenes Programm."));
  EXPECT_EQ(audits("app_control_decide"), audits_before);
  // Two elements do not fill the three places, so the input is turned down for its shape before
  // any program is looked up.
  EXPECT_EQ(call("app_control_decide", {{"input", Json::parse(R"(["vscode",true])")}}),
            "„input“ hat nicht die erwartete Form.");
}

// "focus" falls away because a web page has no window of its own to bring forward. The repeated
// "launch" stays, so filtering keeps both order and duplicates.
TEST_F(AppAccessTest, TheWebSurfaceAloneGrantsLaunchAndOpenPath) {
  const Json after = call(
      "app_control_decide",
      {{"input", Json::parse(R"(["tradingview",true,["launch","focus","open_path","launch"]])")}});
  EXPECT_EQ(entry_of(after, "tradingview")["capabilities"],
            Json::parse(R"(["launch","open_path","launch"])"));
}

// A reset clears the answer, its capabilities and its date, but keeps when the program was last
// used, because that is a fact and not a decision. It is possible only for built-in entries; a
// program the user added has to be removed instead.
TEST_F(AppAccessTest, ResetsTakeBuiltInAnswersBackAndRefuseTheUsersOwn) {
  call("app_control_decide", {{"input", Json::parse(R"(["browser.chrome",true,["launch"]])")}});
  // Written directly to the table, as no program is launched here that would set the time.
  live.exec(
      "UPDATE app_access SET last_used_at = '2026-01-02 03:04:05' WHERE app_key = "
      "'browser.chrome'");
  const Json chrome =
      entry_of(call("app_control_reset", {{"appKey", "browser.chrome"}}), "browser.chrome");
  EXPECT_EQ(chrome["status"], "not_asked");
  EXPECT_EQ(chrome["capabilities"], Json::array());
  EXPECT_EQ(chrome["decidedAt"], nullptr);
  EXPECT_EQ(chrome["lastUsedAt"], "2026-01-02 03:04:05");
  EXPECT_EQ(last_audit_details(), R"({"app":"browser.chrome","status":"not_asked"})");

  // With a blank display name the entry is named after the file stem, here "My App", and the key
  // is folded from the same stem.
  const auto tool = script("tools/My App.sh");
  const Json added =
      call("app_control_add_custom", {{"displayName", "  "}, {"executablePath", tool.string()}});
  const Json mine = entry_of(added, "custom.my_app");
  EXPECT_EQ(mine["displayName"], "My App");
  EXPECT_EQ(mine["kind"], "custom");
  EXPECT_EQ(mine["status"], "not_asked");
  EXPECT_EQ(mine["supportedCapabilities"].size(), 6u);
  EXPECT_EQ(last_audit_details(), R"({"app":"custom.my_app"})");

  const std::string refusal =
      "„My App“ wurde selbst hinzugefügt — dafür gibt es kein „noch nicht gefragt“. Entferne es "
      "stattdessen.";
  EXPECT_EQ(call("app_control_reset", {{"appKey", "custom.my_app"}}), message_of(refusal));
  // Unlike an unknown key, this refusal leaves an audit row, with the result denied and the text
  // shown to the user in its details.
  EXPECT_EQ(live.text("SELECT result FROM audit_logs ORDER BY id DESC LIMIT 1"), "denied");
  // The refusal can be inserted as it stands, since its typographic quotes need no escaping in
  // JSON.
  EXPECT_EQ(last_audit_details(), R"({"app":"custom.my_app","refused":")" + refusal + "\"}");
  EXPECT_EQ(call("app_control_reset", {{"appKey", "nope"}}),
            message_of("„nope“ ist kein freigegebenes Programm."));
}

TEST_F(AppAccessTest, TheUsersOwnProgramsAreCheckedKeyedAndRemoved) {
  const std::string standard =
      "„browser.chrome“ gehört zur Standardliste und kann nur entzogen, nicht entfernt werden.";
  // Taken before the refusals that follow, to show that none of them writes an audit row: removing
  // a standard program, adding a file from a credential folder, and adding a folder instead of an
  // executable file.
  const auto audits_before = count("SELECT count(*) FROM audit_logs");
  EXPECT_EQ(call("app_control_remove", {{"appKey", "browser.chrome"}}), message_of(standard));
  const auto secret = script(".ssh/tool");
  EXPECT_EQ(
      call("app_control_add_custom", {{"displayName", "x"}, {"executablePath", secret.string()}}),
      message_of("„" + secret.string() +
                 "“ liegt in einem Bereich, in dem Zugangsdaten gespeichert werden. Mirevast "
                 "öffnet dort nichts."));
  EXPECT_EQ(
      call("app_control_add_custom", {{"displayName", "x"}, {"executablePath", home().string()}}),
      message_of("„" + home().string() + "“ ist keine ausführbare Datei auf diesem Gerät."));
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), audits_before);

  // Two files with the same stem never share an answer.
  const auto first = script("a/Notepad++");
  const auto second = script("b/notepad");
  call("app_control_add_custom", {{"displayName", "Eins"}, {"executablePath", first.string()}});
  call("app_control_decide", {{"input", Json::parse(R"(["custom.notepad",true,["launch"]])")}});
  Json programs = call("app_control_add_custom",
                       {{"displayName", "Zwei"}, {"executablePath", second.string()}});
  EXPECT_EQ(entry_of(programs, "custom.notepad")["status"], "allowed");
  EXPECT_EQ(entry_of(programs, "custom.notepad_2")["displayName"], "Zwei");
  EXPECT_EQ(entry_of(programs, "custom.notepad_2")["status"], "not_asked");
  // Adding the same path again finds the existing entry: the name changes, while key and
  // permission stay.
  programs = call("app_control_add_custom",
                  {{"displayName", "Eins neu"}, {"executablePath", first.string()}});
  EXPECT_EQ(entry_of(programs, "custom.notepad")["displayName"], "Eins neu");
  EXPECT_EQ(entry_of(programs, "custom.notepad")["status"], "allowed");

  programs = call("app_control_remove", {{"appKey", "custom.notepad_2"}});
  // A missing key comes back from entry_of as null, which is how the removal shows.
  EXPECT_EQ(entry_of(programs, "custom.notepad_2"), nullptr);
  EXPECT_EQ(last_audit_details(), R"({"app":"custom.notepad_2"})");
  // Once gone, the key is answered with the same refusal as a standard program.
  EXPECT_EQ(call("app_control_remove", {{"appKey", "custom.notepad_2"}}),
            message_of("„custom.notepad_2“ gehört zur Standardliste und kann nur entzogen, nicht "
                       "entfernt werden."));
}

// The extension goes first, so "app.beta.sh" becomes "app.beta" and then "app_beta". A leading dot
// is no extension, which leaves "tool" from ".tool". Letters outside ASCII do not survive, and a
// name made only of them leaves the bare prefix.
TEST_F(AppAccessTest, CustomKeysFoldTheFileStem) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/opt/My App.sh", "custom.my_app"},     {"/opt/Notepad++", "custom.notepad"},
      {"/opt/app.beta.sh", "custom.app_beta"}, {"/opt/Überblick", "custom.berblick"},
      {"/opt/.tool", "custom.tool"},           {"/opt/äöü", "custom."},
  };
  for (const auto& [path, key] : cases) {
    EXPECT_EQ(custom_app_key(path), key) << path;
  }
}

TEST_F(AppAccessTest, TheGuardRefusesInOrderAndAuditsListedPrograms) {
  // The UPDATE statements below change only rows that exist, so the list is loaded first.
  list();
  auto db = live.pool().acquire();
  ASSERT_TRUE(db);
  const auto unknown =
      check_app_grant(db->get(), "nope", AppCapability::launch, "app_control_launch");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(user_text(unknown.error()), "„nope“ ist kein freigegebenes Programm.");
  // Nothing is recorded for a key that is not on the list; the later refusals concern listed
  // programs and do leave rows.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);

  // Sets the capabilities but leaves the status at not_asked. A stored capability must count for
  // nothing until the program itself is allowed.
  live.exec(
      "UPDATE app_access SET capabilities_json = '[\"launch\",\"type_text\"]' WHERE app_key = "
      "'vscode'");
  const auto not_granted =
      check_app_grant(db->get(), "vscode", AppCapability::type_text, "app_control_type_text");
  EXPECT_EQ(not_granted.error().action->kind, ActionError::Kind::not_granted);
  EXPECT_EQ(last_audit_details(), R"({"app":"vscode","detail":"type_text"})");
  EXPECT_EQ(live.text("SELECT risk_level || '/' || result || '/' || entity_type FROM audit_logs "
                      "ORDER BY id DESC LIMIT 1"),
            "medium/denied/app_access");

  // Now the status fits, and the next gate shows: "mouse" is not among the stored capabilities.
  // The refusal names it, so the user knows what to add.
  live.exec("UPDATE app_access SET status = 'allowed' WHERE app_key = 'vscode'");
  const auto missing =
      check_app_grant(db->get(), "vscode", AppCapability::mouse, "app_control_click");
  EXPECT_EQ(user_text(missing.error()),
            "„vscode“ ist freigegeben, aber ohne die Berechtigung „mouse“.");
  // Status and capability both allow launching, so only the last gate is left: no file for this
  // program was set up in the test.
  const auto absent =
      check_app_grant(db->get(), "vscode", AppCapability::launch, "app_control_launch");
  EXPECT_EQ(absent.error().action->kind, ActionError::Kind::not_installed);
  EXPECT_EQ(live.text("SELECT result FROM audit_logs ORDER BY id DESC LIMIT 1"), "denied");

  // Passes without an executable, because this entry can open as a web page and the installed
  // check does not hold it back.
  live.exec(
      "UPDATE app_access SET status = 'allowed', capabilities_json = '[\"launch\"]' WHERE app_key "
      "= 'tradingview'");
  EXPECT_TRUE(
      check_app_grant(db->get(), "tradingview", AppCapability::launch, "app_control_launch"));
  // The audit details are JSON text, so a quote or backslash in a value has to be escaped or the
  // row could not be parsed again.
  EXPECT_EQ(json_string("a\"b\\c"), R"("a\"b\\c")");
}

TEST_F(AppAccessTest, TheBrowserUsedLastOpensPagesAndTheListsShowInstalledBrowsers) {
  for (const char* name : {"google-chrome", "firefox", "brave-browser"}) {
    script(std::string("bin/") + name);
  }
  list();
  // Allows every browser row at once, then takes one back. Edge is allowed as well but has no file
  // in the PATH folder, so permission and presence can be told apart below.
  live.exec(
      "UPDATE app_access SET status = 'allowed', capabilities_json = '[\"launch\"]' WHERE kind = "
      "'browser'");
  live.exec("UPDATE app_access SET status = 'denied' WHERE app_key = 'browser.brave'");
  auto db = live.pool().acquire();
  ASSERT_TRUE(db);
  auto chosen = choose_browser(db->get(), lookup());
  // Two things can be absent: the outer result on a database error, and the inner value when no
  // browser qualifies.
  ASSERT_TRUE(chosen && *chosen);
  EXPECT_EQ((*chosen)->app_key, "browser.firefox");  // never used: the last in list order
  // A single recorded use outranks the list order, so the choice moves from Firefox to Chrome.
  live.exec(
      "UPDATE app_access SET last_used_at = '2026-01-01 10:00:00' WHERE app_key = "
      "'browser.chrome'");
  chosen = choose_browser(db->get(), lookup());
  EXPECT_EQ((*chosen)->app_key, "browser.chrome");

  std::vector<std::string> keys;
  for (const Json& entry : call("app_control_browsers")) {
    keys.push_back(entry["appKey"]);
  }
  // The list shows what is installed, whatever the user decided: the denied Brave appears, and the
  // allowed but missing Edge does not.
  EXPECT_EQ(keys, (std::vector<std::string>{"browser.brave", "browser.chrome", "browser.firefox"}));
}

TEST_F(AppAccessTest, TheAuditListReadsTheNewestRowsAndKeepsAppControlOnes) {
  for (int i = 0; i < 3; ++i) {
    live.exec(
        "INSERT INTO audit_logs (organization_id, actor, action, entity_type, scope) VALUES "
        "(1, 'owner', 'x', 'app_access', 'device')");
  }
  // Goes in last and is therefore the newest row. It belongs to another entity type, so it takes
  // up a place in the limit and is then filtered out.
  live.exec(
      "INSERT INTO audit_logs (organization_id, actor, action, entity_type, scope) VALUES "
      "(1, 'owner', 'y', 'invoice', 'device')");
  EXPECT_EQ(call("app_control_audit").size(), 3u);
  EXPECT_EQ(call("app_control_audit", {{"limit", 0}}),
            Json::array());  // one row read: the invoice's
  // Negative limits end like 0: only the invoice row is read, and nothing is left after filtering.
  EXPECT_EQ(call("app_control_audit", {{"limit", -5}}).size(), 0u);
  // Two rows are read, the invoice and the newest app_access one, and one remains. The limit
  // counts rows read, not rows returned.
  EXPECT_EQ(call("app_control_audit", {{"limit", 2}}).size(), 1u);
  EXPECT_EQ(call("app_control_audit", {{"limit", 10000}}).size(), 3u);
  EXPECT_EQ(call("app_control_audit", {{"limit", 2}})[0]["entityType"], "app_access");
}

// No program files are set up, yet paths come back, so the templates are filled in without
// checking that anything exists. Keys are matched exactly: a user's own key or an upper-case
// spelling gives an empty list, not an error.
TEST_F(AppAccessTest, CatalogPathsExpandTheTemplatesWithoutLookingAtTheDisk) {
  EXPECT_EQ(call("app_control_catalog_paths", {{"appKey", "file_manager"}}).size(), 6u);
  EXPECT_EQ(call("app_control_catalog_paths", {{"appKey", "plomvek_journal"}})[0],
            (home("data") / "plomvek-journal/plomvek-journal").string());
  EXPECT_EQ(call("app_control_catalog_paths", {{"appKey", "custom.x"}}), Json::array());
  EXPECT_EQ(call("app_control_catalog_paths", {{"appKey", "VSCODE"}}), Json::array());
}

// Finds the Chrome entry's query at one path and nothing else.
class ChromeFoundAt : public platform::ProgramLookup {
 public:
  // An empty path stands for a machine without the browser.
  explicit ChromeFoundAt(std::optional<std::string> path) : path_(std::move(path)) {}
  std::vector<std::optional<std::string>> find_programs(
      std::span<const platform::ProgramQuery> queries) override {
    std::vector<std::optional<std::string>> found;
    for (const auto& query : queries) {
      // Pushes one result per query, also for the ones not found, so that results and queries
      // match by position.
      found.push_back(query.display_name == "Google Chrome" ? path_ : std::nullopt);
    }
    return found;
  }

 private:
  std::optional<std::string> path_;
};

// The browser is named for the build that runs, and the stored name follows when it changes.
TEST(CatalogNames, TheChromeEntryIsNamedForTheBuildFound) {
  // One database serves all passes, so each load finds the name stored by the one before. The
  // sequence switches back and forth, and the last pass shows that a browser that is no longer
  // found returns to "Google Chrome".
  testing::TestDatabase db(testing::migrated_template());
  const std::pair<std::optional<std::string>, std::string> found[] = {
      {"/usr/bin/chromium", "Chromium"},
      {"/opt/google/chrome/chrome", "Google Chrome"},
      {"/snap/bin/chromium-browser", "Chromium"},
      {std::nullopt, "Google Chrome"},
  };
  for (const auto& [path, name] : found) {
    ChromeFoundAt lookup(path);
    const auto entries = load_app_access(db.handle(), &lookup);
    ASSERT_TRUE(entries);
    const auto chrome = std::ranges::find(*entries, "browser.chrome", &AppAccessEntry::app_key);
    // Ends the test if the entry is missing, as the next line would otherwise dereference the end
    // iterator.
    ASSERT_NE(chrome, entries->end());
    EXPECT_EQ(chrome->display_name, name) << path.value_or("none");
  }
}

}  // namespace
}  // namespace mirevast::app_control
