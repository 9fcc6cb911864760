// The vocabulary every action speaks: risk by exact name, the German texts of the errors with
// the result they are audited under, the check of targets to open and the credential places.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "domains/app_control/credential_path.hpp"
#include "domains/app_control/guard/action_risk.hpp"
#include "domains/app_control/open_target.hpp"
#include "domains/app_control/request.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::app_control {
namespace {

using audit::RiskLevel;
using Kind = ActionError::Kind;

// The lookup is exact: another letter case, a trailing space or an empty name yields no risk at
// all, not a default level. A caller therefore has to handle nullopt.
TEST(ActionRisk, OnlyTheElevenNamesExactlyAsWrittenHaveARisk) {
  const std::pair<std::string_view, std::optional<RiskLevel>> cases[] = {
      {"app_control_launch", RiskLevel::low_write},
      {"app_control_focus", RiskLevel::low_write},
      {"app_control_web_search", RiskLevel::low_write},
      {"app_control_move_file", RiskLevel::medium},
      {"app_control_write_file", RiskLevel::medium},
      {"app_control_delete_file", RiskLevel::high},
      {"app_control_run_shell", RiskLevel::high},
      {"app_control_list", std::nullopt},
      {"APP_CONTROL_FOCUS", std::nullopt},
      {"app_control_focus ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [name, risk] : cases) {
    EXPECT_EQ(action_risk(name), risk) << name;
  }
}

// Name, capability and risk are derived from the alternative held in the Request, so
// default-constructed requests without any values are enough here.
TEST(ActionRisk, EveryRequestHasItsNameCapabilityAndRisk) {
  EXPECT_EQ(action_name(Request(Click{})), "app_control_click");
  EXPECT_EQ(required_capability(Request(Click{})), AppCapability::mouse);
  EXPECT_EQ(required_capability(Request(RunShell{})), AppCapability::shell);
  EXPECT_EQ(request_risk(Request(DeleteFile{})), RiskLevel::high);
  EXPECT_EQ(request_risk(Request(OpenPath{})), RiskLevel::low_write);
}

TEST(ActionErrorText, CarriedValuesStandInTheirPlaces) {
  // The subject goes in through action_error, while the capability is set afterwards on the error
  // itself. The text needs both.
  ActionError missing = action_error(Kind::capability_missing, "vscode");
  missing.capability = AppCapability::mouse;
  EXPECT_EQ(describe_action_error(missing),
            "„vscode“ ist freigegeben, aber ohne die Berechtigung „mouse“.");
  EXPECT_EQ(describe_action_error(action_error(Kind::unknown_app, "nope")),
            "„nope“ ist kein freigegebenes Programm.");
  ActionError none_sent = action_error(Kind::interrupted, "vscode");
  // The copy differs only in its count. With no characters sent the text says that nothing
  // arrived, and with 12 it has to tell the user how much was already typed.
  ActionError some_sent = none_sent;
  some_sent.count = 12;
  EXPECT_EQ(describe_action_error(none_sent),
            "Abgebrochen, bevor etwas in „vscode“ ankam — das Fenster war nicht mehr vorne oder du "
            "hast gestoppt.");
  EXPECT_TRUE(
      describe_action_error(some_sent).starts_with("Abgebrochen: 12 Zeichen waren an „vscode“"));
  // For this kind the count holds seconds, not characters, and no subject is needed.
  ActionError timed_out{.kind = Kind::command_timed_out, .count = 30};
  EXPECT_EQ(describe_action_error(timed_out),
            "Der Befehl lief länger als 30 Sekunden und wurde abgebrochen.");
  const ActionError unconfined = action_error(Kind::shell_unconfined, "shell.cmd");
  EXPECT_EQ(describe_action_error(unconfined),
            "„shell.cmd“ wurde nicht gestartet: Mirevast kann die Shell auf diesem System nicht "
            "abschirmen (dazu braucht es Landlock im Kernel), und ohne Abschirmung führt es keine "
            "Befehle aus.");
  // The audit tells apart what could not be carried out, which is failed, from what the user had
  // not permitted, which is denied. A missing shield for the shell belongs to the first group.
  EXPECT_EQ(audit_result_of(unconfined), audit::AuditResult::failed);
  EXPECT_EQ(audit_result_of(action_error(Kind::not_installed, "x")), audit::AuditResult::failed);
  EXPECT_EQ(audit_result_of(action_error(Kind::not_granted, "x")), audit::AuditResult::denied);
}

// The home folder of the checks below is a throw-away one.
class CredentialPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid afterwards.
    if (const char* home = std::getenv("HOME")) {
      saved_home_ = home;
    }
    ::setenv("HOME", profile_.root().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (profile_.root() / "data").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (profile_.root() / "state").c_str(), 1);
  }
  void TearDown() override {
    // An empty optional means that HOME was not set before, so there is no value to put back.
    if (saved_home_) {
      ::setenv("HOME", saved_home_->c_str(), 1);
    }
  }
  // Only joins the path and creates nothing. The argument must be relative, since joining an
  // absolute path would drop the profile root.
  std::string home(const std::string& below) const { return (profile_.root() / below).string(); }

  testing::TempProfile profile_;
  std::optional<std::string> saved_home_;
};

// The decision rests on the text of the path, as this test creates none of these files. Windows
// spellings with either slash count too, and "Dokumente/../.config/x" shows that dot segments are
// resolved before the folder is judged.
TEST_F(CredentialPlaces, KeyFoldersProfilesAndPrivateFoldersBelowHomeAreCredentialPlaces) {
  const std::pair<std::string, bool> cases[] = {
      {"C:/Users/a/.ssh/config", true},
      {"D:\\projekt\\.env.local", true},
      {"C:\\Users\\a\\AppData\\Local\\Google\\Chrome\\User Data\\Default", true},
      {"C:\\Users\\a\\Dokumente\\vaultnotes.txt", false},
      {"", false},
      {"~/.ssh", true},
      {"~/.mozilla/firefox/abc.default/key4.db", true},
      {home(".config/google-chrome/Default"), true},
      {home(".local/share/keyrings/login.keyring"), true},
      {home(".password-store/bank.gpg"), true},
      {home(".git-credentials"), true},
      {home(".pgpass"), true},
      {home(".npmrc"), true},
      {home(".docker/config.json"), true},
      {home(".cache/thumbnails"), true},
      {home(".var/app/x"), true},
      {home("data/com.kelmaro.app/kelmaro.db"), true},
      {home("state/com.kelmaro.app/logs/today.log"), true},
      {home("Dokumente/bericht.pdf"), false},
      {home("Dokumente/../.config/x"), true},
      {"/usr/bin/chromium", false},  // a program named like a browser's profile folder
      {"/tmp/chromium/profile.txt", true},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(is_credential_path(path), expected) << path;
  }
}

// An empty result means the target may be opened. The scheme of a web address is matched in any
// letter case, and other schemes are refused. A dash or slash after a space is refused because it
// could reach the program as a switch, while the dash inside "a-b" is harmless to the address.
TEST_F(CredentialPlaces, OpenTargetsAreAddressesOrPathsOutsideCredentialPlaces) {
  const std::pair<std::string, std::optional<Kind>> cases[] = {
      {"", Kind::program_switch},
      {"   ", Kind::program_switch},
      {"HtTpS://example.com/a-b", std::nullopt},
      {"https://example.com/x /c", Kind::program_switch},
      {"https://example.com -x", Kind::program_switch},
      {"-new-window", Kind::program_switch},
      {"mailto:a@b.de", Kind::program_switch},
      {"file:///etc/passwd", Kind::program_switch},
      {"C:\\Daten\\plan.xlsx", Kind::program_switch},  // no drive letters here
      {"/home/a/Dokumente/plan.xlsx", std::nullopt},
      {"~/Bilder", std::nullopt},
      {"notizen.txt", std::nullopt},
      {home(".ssh/id_ed25519"), Kind::credential_area},
  };
  for (const auto& [target, kind] : cases) {
    const auto refused = classify_open_target(target);
    // Reduces the refusal to its kind, so that allowed and refused targets fit the same
    // comparison.
    EXPECT_EQ(refused ? std::optional(refused->kind) : std::nullopt, kind) << target;
    if (refused) {
      EXPECT_EQ(refused->subject, target);
    }
  }
  // Surrounding spaces do not hide a credential path, yet the error carries the target exactly as
  // given, spaces included.
  const std::string padded = "  " + home(".ssh/id_rsa") + " ";
  EXPECT_EQ(classify_open_target(padded), action_error(Kind::credential_area, padded));
}

// A browser may show the user's own website projects, which lie in the data folder; nothing
// else of that folder opens, and a name or a link that leads out of a project stays closed.
TEST_F(CredentialPlaces, TheWebsiteProjectsInTheDataFolderMayBeOpenedButNotChanged) {
  namespace fs = std::filesystem;
  // This is the folder that XDG_DATA_HOME from SetUp leads to, so it counts as the app's own data
  // folder.
  const fs::path data = profile_.root() / "data" / "com.kelmaro.app";
  const fs::path site = data / "projekte" / "lokal" / "seite";
  fs::create_directories(site);
  std::ofstream(site / "index.html") << "<p>Hallo</p>";
  std::ofstream(data / "kelmaro.db") << "x";
  // The link lies inside the project but points at the database outside it, so judging by its own
  // location alone would wrongly open it.
  fs::create_symlink(data / "kelmaro.db", site / "daten.html");
  // Three steps up from "seite" pass "lokal" and "projekte" and end in the data folder, so the
  // ".." row names the database itself. The ".env" row needs no file on disk, and the parent
  // folder "projekte" stays closed although a project below it opens.
  const std::pair<fs::path, std::optional<Kind>> cases[] = {
      {site / "index.html", std::nullopt},
      {site, std::nullopt},
      {site / ".env", Kind::credential_area},
      {site / "daten.html", Kind::credential_area},
      {site / ".." / ".." / ".." / "kelmaro.db", Kind::credential_area},
      {data / "projekte", Kind::credential_area},
      {data / "kelmaro.db", Kind::credential_area},
  };
  for (const auto& [target, kind] : cases) {
    const auto refused = classify_open_target(target.string());
    EXPECT_EQ(refused ? std::optional(refused->kind) : std::nullopt, kind) << target;
  }
  // The exception belongs to opening only. The general check still reports the page as a
  // credential place, and whatever relies on that check keeps refusing it.
  EXPECT_TRUE(is_credential_path((site / "index.html").string()));
}

}  // namespace
}  // namespace mirevast::app_control
