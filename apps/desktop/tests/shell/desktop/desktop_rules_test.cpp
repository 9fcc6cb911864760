#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/application_id.hpp"
#include "shell/desktop/app_origin.hpp"
#include "shell/desktop/builtin_permissions.hpp"
#include "shell/desktop/deep_link_registration.hpp"
#include "shell/desktop/launch_args.hpp"
#include "shell/desktop/tray_menu.hpp"

namespace mirevast::shell {
namespace {

TEST(AppOrigin, OnlyTheEmbeddedFrontEndsOwnOriginCounts) {
  EXPECT_TRUE(is_app_origin("mirevast-app://localhost"));
  EXPECT_TRUE(is_app_origin("mirevast-app://localhost/index.html#/chat"));
  EXPECT_TRUE(is_app_origin("mirevast-app://localhost?x=1"));
  // A prefix comparison would accept this host, so the origin has to end right after "localhost"
  // or go on with a path or query.
  EXPECT_FALSE(is_app_origin("mirevast-app://localhost.evil.example/"));
  EXPECT_FALSE(is_app_origin("mirevast-app://localhost:8080/"));
  EXPECT_FALSE(is_app_origin("http://localhost/"));
  // The scheme must open the address; finding the origin somewhere inside it is not enough.
  EXPECT_FALSE(is_app_origin("https://mirevast-app://localhost/"));
  EXPECT_FALSE(is_app_origin(""));
}

TEST(LaunchArgs, MinimizedIsExactAndCaseSensitive) {
  using Args = std::vector<std::string>;
  // The flag counts at any position, here behind an unrelated argument.
  EXPECT_TRUE(launched_minimized(Args{"/usr/bin/mirevast", "x", "--minimized"}));
  EXPECT_FALSE(launched_minimized(Args{"/usr/bin/mirevast", "--Minimized"}));
  EXPECT_FALSE(launched_minimized(Args{"--minimized=1", "--minimizedx", "-minimized"}));
  EXPECT_FALSE(launched_minimized(Args{}));
}

TEST(LaunchArgs, DeepLinksAreTheArgumentsOfTheSchemeInOrder) {
  std::vector<std::string> args{"/usr/bin/mirevast", "MIREVAST://auth/complete?ticket=a",
                                "--minimized",       "mirevast:x",
                                "mirevastx://y",     "https://a"};
  EXPECT_EQ(deep_links_in(args),
            (std::vector<std::string>{"MIREVAST://auth/complete?ticket=a", "mirevast:x"}));
}

TEST(BuiltInPermissions, TheTableDecidesForMainAtTheOwnOrigin) {
  for (const char* allowed : {"plugin:window|set_fullscreen", "plugin:process|restart",
                              "plugin:opener|open_path", "plugin:updater|download_and_install",
                              "plugin:window|internal_toggle_maximize", "plugin:event|listen"}) {
    // The same command is asked three times: changing only the window label or only the origin
    // flag turns the answer to false, so both conditions must hold.
    EXPECT_TRUE(built_in_allowed(allowed, "main", true)) << allowed;
    EXPECT_FALSE(built_in_allowed(allowed, "other", true)) << allowed;
    EXPECT_FALSE(built_in_allowed(allowed, "main", false)) << allowed;
  }
  // Near misses of the allowed names: "toggle_maximize" is refused although
  // "internal_toggle_maximize" is allowed, so whole names are compared. Names without a command,
  // with both parts empty or without the plugin prefix are refused too.
  for (const char* refused :
       {"plugin:process|exit", "plugin:window|set_size", "plugin:window|set_focus",
        "plugin:window|toggle_maximize", "plugin:window|minimize", "plugin:window|close",
        "plugin:window|hide", "plugin:window|show", "plugin:deep-link|get_current", "plugin:window",
        "plugin:|", "get_runtime_mode"}) {
    EXPECT_FALSE(built_in_allowed(refused, "main", true)) << refused;
  }
}

TEST(ApplicationId, ASeparateCredentialScopeOrProfileIsASeparateInstance) {
  EXPECT_EQ(application_id(std::nullopt), "com.kelmaro.app");
  // An empty scope gives the same id as none, so both count as one instance.
  EXPECT_EQ(application_id(""), "com.kelmaro.app");
  // The hyphen becomes an underscore: "9-test_a" ends up as "9_test_a".
  EXPECT_EQ(application_id("9-test_a"), "com.kelmaro.app.scope_9_test_a");
  const std::string profile(32, 'f');
  EXPECT_EQ(application_id(std::nullopt, profile), "com.kelmaro.app.profile_" + profile);
  EXPECT_EQ(application_id("a", profile), "com.kelmaro.app.scope_a.profile_" + profile);
}

TEST(LaunchArgs, TheProfileOfTheFirstLinkThatNamesOne) {
  const std::string profile = "0123456789abcdef0123456789abcdef";
  const std::string link = "mirevast://auth/complete?ticket=t&state=";
  using Args = std::vector<std::string>;
  // The first link's state "ab12" names no profile and is skipped, the second supplies the result,
  // and the valid third one no longer matters.
  EXPECT_EQ(profile_of_links(Args{"/usr/bin/mirevast", link + "ab12", link + profile + ".ab12",
                                  link + std::string(32, 'e') + ".cd"}),
            profile);
  // A state names a profile only as 32 lowercase hex digits, a dot and something after it. These
  // break one condition each: no profile part, no dot, nothing after the dot, capitals, a "g",
  // another path, another scheme.
  for (const std::string& unnamed :
       {link + "ab12", link + profile, link + profile + "ab12", link + profile + ".",
        link + "0123456789ABCDEF0123456789abcdef.ab", link + "0123456789abcdeg0123456789abcdef.ab",
        "mirevast://auth/other?state=" + profile + ".ab", "https://a/?state=" + profile + ".ab"}) {
    EXPECT_EQ(profile_of_links(Args{unnamed}), std::nullopt) << unnamed;
  }
}

TEST(DeepLinkRegistration, TheEntryHandlesTheSchemeWithTheProgramQuoted) {
  std::string entry = deep_link_desktop_entry("/opt/my app/mirevast");
  // The quotes keep a path with a space together as one argument; %u stays outside them, since
  // field codes are not expanded inside quotes.
  EXPECT_NE(entry.find("Exec=\"/opt/my app/mirevast\" %u\n"), std::string::npos);
  EXPECT_NE(entry.find("MimeType=x-scheme-handler/mirevast;\n"), std::string::npos);
  EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
}

class RecordingTray : public tray::TrayActions {
 public:
  bool visible = true;
  std::vector<std::string> calls;
  bool main_visible() override { return visible; }
  void show_main() override {
    visible = true;
    calls.emplace_back("show");
  }
  void hide_main() override {
    visible = false;
    calls.emplace_back("hide");
  }
  void quit() override { calls.emplace_back("quit"); }
  void end_conversation() override { calls.emplace_back("end_conversation"); }
  void toggle_wake_word() override { calls.emplace_back("toggle_wake_word"); }
};

TEST(TrayMenu, ToggleHidesAndShowsQuitEndsUnknownDoesNothing) {
  RecordingTray tray;
  tray::handle_tray_menu_event(tray, "toggle");
  tray::handle_tray_menu_event(tray, "toggle");
  // Ids are matched exactly: neither this one nor the empty one may leave a call in the record.
  tray::handle_tray_menu_event(tray, "Toggle");
  tray::handle_tray_menu_event(tray, "");
  tray::handle_tray_menu_event(tray, "end_conversation");
  tray::handle_tray_menu_event(tray, "toggle_wake_word");
  tray::handle_tray_menu_event(tray, "quit");
  EXPECT_EQ(tray.calls, (std::vector<std::string>{"hide", "show", "end_conversation",
                                                  "toggle_wake_word", "quit"}));
}

TEST(TrayMenu, EntriesInOrder) {
  std::vector<std::string> entries;
  for (const tray::MenuEntry& entry : tray::kMenu) {
    // An entry with empty id and label turns into a bare "=", which pins its place between the
    // others.
    entries.push_back(std::string(entry.id) + "=" + std::string(entry.label));
  }
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "toggle=Anzeigen/Verbergen", "=", "end_conversation=Gespräch beenden",
                         "toggle_wake_word=Wake Word ein/aus", "=", "quit=Beenden"}));
}

}  // namespace
}  // namespace mirevast::shell
