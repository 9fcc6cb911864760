#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "runtime/app_dirs.hpp"
#include "support/desktop_session.hpp"
#include "support/previous_release_profile.hpp"
#include "support/screen_picture.hpp"
#include "support/x11_windows.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
  }
};

TEST_F(DesktopWindow, ShowsTheFrontEndAndAnswersOnlyItsOwnOrigin) {
  DesktopSession session;
  session.open_window({});
  EXPECT_EQ(session.execute("return [window.innerWidth, window.innerHeight]"),
            Json::array({1200, 800}));
  Json mode = session.bridge({{"cmd", "get_runtime_mode"}, {"args", Json::object()}});
  EXPECT_EQ(mode["ok"], true);
  EXPECT_EQ(mode["value"], "production_cloud");
  Json unknown = session.bridge({{"cmd", "no_such_command"}, {"args", Json::object()}});
  EXPECT_EQ(unknown["ok"], false);
  EXPECT_EQ(unknown["error"], "Command no_such_command not found");
  Json deep = Json::array();
  for (int level = 0; level < 100; ++level) {
    deep = Json::array({deep});
  }
  Json too_deep = session.bridge({{"cmd", "get_runtime_mode"}, {"args", {{"x", deep}}}});
  EXPECT_EQ(too_deep["error"], "Die Argumente sind zu tief verschachtelt (höchstens 64 Ebenen).");
  for (const char* refused : {"plugin:process|exit", "plugin:window|set_size"}) {
    Json answer = session.bridge({{"cmd", refused}, {"args", Json::object()}});
    EXPECT_EQ(answer.value("ok", true), false) << refused;
  }
  // The dialogs are wired to the bridge; options they cannot read open nothing.
  Json dialog = session.bridge(
      {{"cmd", "plugin:dialog|save"}, {"args", {{"options", {{"filters", "mrvs"}}}}}});
  EXPECT_EQ(dialog["error"], "Die Dialog-Option filters muss eine Liste sein.");
  Json fullscreen = session.bridge({{"cmd", "plugin:window|is_fullscreen"}});
  EXPECT_EQ(fullscreen["value"], false);
  std::this_thread::sleep_for(500ms);  // let the front end draw its first frame
  session.save_screenshot(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) /
                          "../../../test-artifacts" / "desktop_window.png");

  // Another origin never gets the page of window "main", so it reaches no command.
  session.execute("location.href = 'http://127.0.0.1:9/'; return null");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(session.execute("return location.origin"), "mirevast-app://localhost");
}

TEST_F(DesktopWindow, OnlyTheExactMinimizedFlagHidesMain) {
  DesktopSession session;
  session.open_window({"--Minimized"});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(session.execute("return document.visibilityState"), "visible");
}

// Generous: under a full test run the window takes seconds to appear.
constexpr auto kWindowLimit = 30s;

// The exit status, or nothing while the program still runs after the limit.
std::optional<int> exit_status_within(int pid, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < until);
  return std::nullopt;
}

bool wait_for_mapped(const std::string& display, std::optional<bool> expected) {
  auto until = std::chrono::steady_clock::now() + kWindowLimit;
  while (main_window_mapped(display) != expected) {
    if (std::chrono::steady_clock::now() >= until) {
      return false;
    }
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

void end_program(int pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// How many lines of the program's log files hold the text.
int logged(const TempProfile& profile, std::string_view text) {
  int lines = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(profile.log_dir(), ec)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      lines += line.find(text) != std::string::npos ? 1 : 0;
    }
  }
  return lines;
}

bool wait_for_logged(const TempProfile& profile, std::string_view text, int expected) {
  auto until = std::chrono::steady_clock::now() + kWindowLimit;
  while (logged(profile, text) < expected) {
    if (std::chrono::steady_clock::now() >= until) {
      return false;
    }
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// How often the program has logged that window "main" is ready.
int window_starts(const TempProfile& profile) {
  return logged(profile, "window main is ready");
}

bool wait_for_starts(const TempProfile& profile, int expected) {
  return wait_for_logged(profile, "window main is ready", expected);
}

TEST_F(DesktopWindow, MinimizedHidesMainAndASecondStartBringsItForward) {
  DesktopSession session;
  int pid = session.spawn_program({"--minimized"});
  // A hidden window is no sign of a started program: the second start must find the first.
  ASSERT_TRUE(wait_for_starts(session.profile(), 1));
  EXPECT_TRUE(wait_for_mapped(session.display(), false));
  EXPECT_EQ(session.run_program({}), 0);
  EXPECT_TRUE(wait_for_mapped(session.display(), true));

  // A served start on the window's profile is handed to it too, instead of a second program.
  ASSERT_TRUE(request_close(session.display()));
  EXPECT_TRUE(wait_for_mapped(session.display(), false));
  EXPECT_EQ(session.run_program({"--serve"}), 0);
  EXPECT_TRUE(wait_for_mapped(session.display(), true));
  EXPECT_EQ(window_starts(session.profile()), 1);
  end_program(pid);
}

TEST_F(DesktopWindow, ClosingMainHidesItWhileMinimizeToTrayIsAbsent) {
  DesktopSession session;
  int pid = session.spawn_program({});
  ASSERT_TRUE(wait_for_mapped(session.display(), true));
  ASSERT_TRUE(request_close(session.display()));
  EXPECT_TRUE(wait_for_mapped(session.display(), false));
  EXPECT_EQ(exit_status_within(pid, 500ms), std::nullopt);
  end_program(pid);
}

TEST_F(DesktopWindow, ClosingMainEndsTheProgramOnceMinimizeToTrayIsSavedOff) {
  DesktopSession session;
  session.open_window({});
  Json settings = {{"startWithWindows", false}, {"minimizeToTray", false}, {"language", "de"}};
  Json saved =
      session.bridge({{"cmd", "save_general_settings"}, {"args", {{"settings", settings}}}});
  ASSERT_EQ(saved["ok"], true) << saved.dump();
  // Close "main" itself rather than leave it to the driver, which does not always end the
  // program it started; with the setting saved off, the close ends it.
  ASSERT_TRUE(request_close(session.display()));
  ASSERT_TRUE(session.close_window());

  int pid = session.spawn_program({});
  ASSERT_TRUE(wait_for_mapped(session.display(), true));
  ASSERT_TRUE(request_close(session.display()));
  EXPECT_EQ(exit_status_within(pid, kWindowLimit), 0);
}

TEST_F(DesktopWindow, UpdaterCommandsAnswerFromTheirThreadAndRestartStartsTheProgramAgain) {
  DesktopSession session;
  session.open_window({});
  const struct {
    const char* command;
    const char* error;
  } cases[] = {
      {"plugin:updater|check", "Updates sind in dieser Ausgabe nicht eingerichtet."},
      {"plugin:updater|install", "Es liegt kein geprüftes Update zur Installation bereit."},
      {"plugin:updater|download", "Es wurde kein Update gefunden, das geladen werden kann."},
  };
  for (const auto& c : cases) {
    Json answer = session.bridge({{"cmd", c.command}});
    EXPECT_EQ(answer.value("ok", true), false) << c.command;
    EXPECT_EQ(answer["error"], c.error) << c.command;
  }
  ASSERT_TRUE(wait_for_starts(session.profile(), 1));
  try {
    session.bridge({{"cmd", "plugin:process|restart"}});
  } catch (const std::runtime_error&) {
    // the program may be gone before the driver has the answer
  }
  EXPECT_TRUE(wait_for_starts(session.profile(), 2));
  EXPECT_TRUE(wait_for_mapped(session.display(), true));
}

TEST_F(DesktopWindow, OpenerRefusesOutOfScopeItemsAndAutostartFollowsThePage) {
  DesktopSession session;
  session.open_window({});
  auto data = session.profile().root() / "data" / "com.kelmaro.app";
  const struct {
    const char* command;
    Json args;
    const char* error;
  } refusals[] = {
      {"plugin:opener|open_path",
       {{"path", (data / "mirevast.db").string()}},
       "Diese Datei darf nicht geöffnet werden."},
      {"plugin:opener|open_path",
       {{"path", (data / "invoices/../x.pdf").string()}},
       "Diese Datei darf nicht geöffnet werden."},
      {"plugin:opener|reveal_item_in_dir",
       {{"path", "/etc/passwd"}},
       "Diese Datei darf nicht geöffnet werden."},
      {"plugin:opener|open_url",
       {{"url", "file:///etc/passwd"}},
       "Dieser Link darf nicht geöffnet werden."},
  };
  for (const auto& c : refusals) {
    Json answer = session.bridge({{"cmd", c.command}, {"args", c.args}});
    EXPECT_EQ(answer.value("ok", true), false) << c.args;
    EXPECT_EQ(answer["error"], c.error) << c.args;
  }
  auto entry = session.profile().root() / "config" / "autostart" / "com.kelmaro.app.desktop";
  for (bool on : {true, false}) {
    Json set =
        session.bridge({{"cmd", on ? "plugin:autostart|enable" : "plugin:autostart|disable"}});
    EXPECT_EQ(set["ok"], true) << set;
    Json state = session.bridge({{"cmd", "plugin:autostart|is_enabled"}});
    EXPECT_EQ(state["value"], on);
    EXPECT_EQ(std::filesystem::exists(entry), on);
  }
}

TEST_F(DesktopWindow, TheLargestDocumentTravelsThroughTheBridge) {
  DesktopSession session;
  session.open_window({});
  // Sent a second after the script has returned, so its answer is on its way to the driver
  // before the page is busy, and awaited by polling: handing 64 Mi numbers over takes longer
  // than one script may.
  session.execute(
      "window.uploaded = null;"
      "setTimeout(() => {"
      "  const bytes = '[' + '255,'.repeat(64 * 1024 * 1024 - 1) + '255]';"
      "  window.webkit.messageHandlers.mirevast"
      "    .postMessage('{\"cmd\":\"add_document\",\"args\":{\"fileName\":\"Archiv.bin\",'"
      "                 + '\"bytes\":' + bytes + '}}')"
      "    .then(r => { window.uploaded = r.ok ? r.value.source.byteSize : r.error; },"
      "          e => { window.uploaded = String(e); });"
      "}, 1000);"
      "return null");
  EXPECT_TRUE(session.wait_for("return window.uploaded", 64 * 1024 * 1024, 5min))
      << session.execute("return window.uploaded").dump();
}

// A crashed web process leaves no blank window: the program loads the page again in a new one.
// The driver's session ends with the old process, and the test's session follows to a new window.
TEST_F(DesktopWindow, APageWhoseWebProcessCrashedIsLoadedAgain) {
  DesktopSession session;
  session.open_window({});
  ASSERT_TRUE(pass_first_start(session, "#/calendar"));
  int runs = 0;
  session.run_through_a_crash(
      [] {},
      [&] {
        if (++runs == 1) {
          const std::vector<int> crashed = session.descendants_running("WebKitWebProcess");
          ASSERT_FALSE(crashed.empty());
          for (const int pid : crashed) {
            kill(pid, SIGKILL);
          }
          const auto replaced = [&] {
            const std::vector<int> now = session.descendants_running("WebKitWebProcess");
            return session.web_process_crashes() == 1 && !now.empty() &&
                   std::ranges::find_first_of(now, crashed) == now.end();
          };
          const auto until = std::chrono::steady_clock::now() + 30s;
          while (!replaced() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(100ms);
          }
          EXPECT_TRUE(replaced());
        }
        ASSERT_TRUE(session.wait_for("return !!document.querySelector('.mv-page > *')", true));
      });
  EXPECT_EQ(runs, 2);
}

constexpr const char* kRefusalTitle = "Mirevast konnte nicht starten";

// The refusal's window as the display shows it once it holds each word; where its button stands.
std::optional<ScreenRect> refusal_showing(const std::string& display,
                                          const std::vector<std::string>& words) {
  std::optional<ScreenRect> button;
  const auto picture = wait_for_window_picture(
      display, kRefusalTitle,
      [&](const ScreenPicture& shown) {
        button = shown.find_word("Schließen");
        return button && std::ranges::all_of(words, [&](const std::string& word) {
                 return shown.find_word(word).has_value();
               });
      },
      kWindowLimit);
  if (picture) {
    picture->save_png(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts" /
                      "refusal_window.png");
  }
  return picture ? button : std::nullopt;
}

TEST_F(DesktopWindow, ARefusedStartShowsWhyInAWindowUntilItIsClosed) {
  DesktopSession session;
  const auto database = session.profile().data_dir() / "kelmaro.db";
  std::filesystem::create_directories(database.parent_path());
  std::ofstream{database};
  const int pid = session.spawn_program({});
  const auto button = refusal_showing(session.display(), {"Byte", "Sicherung"});
  ASSERT_TRUE(button) << "no window with the refusal";
  EXPECT_EQ(exit_status_within(pid, 500ms), std::nullopt) << "the window stays until closed";
  click_at(session.display(), button->centre_x(), button->centre_y());
  EXPECT_EQ(exit_status_within(pid, kWindowLimit), 1);
  EXPECT_EQ(std::filesystem::file_size(database), 0u);
}

// The keyring answers without the database's key: the window says where the newest backup is and
// how to begin afresh, not only that the key is missing.
TEST_F(DesktopWindow, ARefusedStartWithoutTheDatabaseKeyNamesTheNewestBackup) {
  DesktopSession session;
  const auto backup = session.profile().root() / "Sicherung.mrvsbak";
  ASSERT_EQ(session.run_program(
                {"call", "create_backup",
                 Json{{"passphrase", "lang-genug"}, {"destPath", backup.string()}}.dump()}),
            0);
  ASSERT_EQ(std::system(("secret-tool clear service '" + session.credential_service() +
                         "' entry db_encryption_key")
                            .c_str()),
            0);
  const int pid = session.spawn_program({});
  const auto button = refusal_showing(session.display(), {"fehlt", "neueste", "verschiebe"});
  ASSERT_TRUE(button) << "no window with the newest backup";
  click_at(session.display(), button->centre_x(), button->centre_y());
  EXPECT_EQ(exit_status_within(pid, kWindowLimit), 1);
}

// A profile of the previous release with many passages, started plainly: the window and its
// splash are on the display within two seconds, the splash says what the upgrade does and how far
// it is, a second start meanwhile brings the window forward at once, and afterwards every
// document, lead and bank row is there and the search finds what it found before.
TEST_F(DesktopWindow, AnUpgradeShowsItsSplashAndItsProgressAndLosesNothing) {
  DesktopSession session;
  const auto before = make_previous_release_profile(session.profile().data_dir(),
                                                    session.credential_service(), 20'000);
  const auto started = std::chrono::steady_clock::now();
  const int pid = session.spawn_program({});
  const auto splash = wait_for_picture(
      session.display(),
      [](const ScreenPicture& shown) { return shown.find_word("Mirevast").has_value(); }, 2s);
  EXPECT_TRUE(splash) << "no splash within two seconds";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  const auto progress = wait_for_picture(
      session.display(),
      [](const ScreenPicture& shown) {
        return shown.find_word("Datenbank").has_value() || shown.find_word("Suchindex").has_value();
      },
      60s);
  ASSERT_TRUE(progress) << "the upgrade's progress was not on the screen";
  progress->save_png(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts" /
                     "window-upgrade-progress.png");
  const bool migrating = progress->find_word("Schritt").has_value();
  const bool counting = progress->find_word("Abschnitten").has_value();
  EXPECT_TRUE(migrating || counting) << "no word of how far it is";

  const int second = session.spawn_program({});
  EXPECT_EQ(exit_status_within(second, 5s), 0) << "a second start waited for the upgrade";

  // The page follows once the start is done: the welcome of a view that has not seen it.
  const auto page = wait_for_picture(
      session.display(),
      [](const ScreenPicture& shown) { return shown.find_word("Business").has_value(); }, 120s);
  EXPECT_TRUE(page) << "the page did not follow the upgrade";
  end_program(pid);
  const auto after = read_back_profile(session.profile().data_dir(), session.credential_service(),
                                       before.rare_word);
  EXPECT_EQ(after.documents, before.documents);
  EXPECT_EQ(after.passages, before.passages);
  EXPECT_EQ(after.leads, before.leads);
  EXPECT_EQ(after.bank_rows, before.bank_rows);
  EXPECT_EQ(after.rare_word_passages, before.rare_word_passages);
}

TEST_F(DesktopWindow, AStoppedWindowIsToldOfWithinTheWait) {
  DesktopSession session;
  session.add_environment("MIREVAST_HAND_OVER_WAIT_S=3");
  const int stopped = session.spawn_program({});
  ASSERT_TRUE(wait_for_starts(session.profile(), 1));
  kill(stopped, SIGSTOP);
  const int pid = session.spawn_program({});
  const auto button = refusal_showing(session.display(), {std::to_string(stopped), "angehalten"});
  kill(stopped, SIGCONT);
  ASSERT_TRUE(button) << "no window telling of the stopped program";
  click_at(session.display(), button->centre_x(), button->centre_y());
  EXPECT_EQ(exit_status_within(pid, kWindowLimit), 1);
  end_program(stopped);
}

TEST_F(DesktopWindow, ASecondProfileRunsItsOwnWindowAndItsLinksReachIt) {
  constexpr std::string_view kLinkRefused = "refused a sign-in return link";
  DesktopSession session;
  const int first = session.spawn_program({});
  ASSERT_TRUE(wait_for_starts(session.profile(), 1));
  TempProfile other;
  const int second = session.spawn_program_on(other, {});
  EXPECT_TRUE(wait_for_starts(other, 1)) << "no window of the second profile's own";
  EXPECT_EQ(exit_status_within(second, 0ms), std::nullopt);

  // The return link of a sign-in the second profile started, opened with the first profile's
  // environment as the desktop opens it: it reaches the second program, which has no such
  // sign-in pending.
  const std::string link = "mirevast://auth/complete?ticket=t&state=";
  const std::string random(64, '0');
  EXPECT_EQ(session.run_program({link + runtime::profile_hash(other.data_dir()) + "." + random}),
            0);
  EXPECT_TRUE(wait_for_logged(other, kLinkRefused, 1));
  // One of no running profile ends in a refusal of its own.
  const int unknown = session.spawn_program({link + std::string(32, 'a') + "." + random});
  const auto until = std::chrono::steady_clock::now() + kWindowLimit;
  while (!window_area(session.display(), kRefusalTitle) &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(window_area(session.display(), kRefusalTitle)) << "the link's start said nothing";
  end_program(unknown);
  EXPECT_EQ(logged(session.profile(), kLinkRefused), 0);
  EXPECT_EQ(window_starts(session.profile()), 1);
  end_program(second);
  end_program(first);
}

}  // namespace
}  // namespace mirevast::testing
