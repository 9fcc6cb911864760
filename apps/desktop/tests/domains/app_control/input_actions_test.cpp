// Typing, keys and clicks in a released program's window on a private display: a GTK window
// with a text field, a password field and a button, under openbox and without any window
// manager. What the field holds is read from the file the window writes on every change.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>
#include <thread>

#include "domains/app_control/app_control_service.hpp"
#include "domains/app_control/released_program_fixture.hpp"
#include "support/x_desktop.hpp"

namespace mirevast::app_control {
namespace {

using testing::message_of;
using testing::WindowManager;
using testing::XDesktop;

const std::vector<std::string> kInputCapabilities = {"launch", "focus", "type_text", "send_keys",
                                                     "mouse"};

class InputActionsTest : public ReleasedProgramTest {
 protected:
  void SetUp() override {
    if (auto why = testing::x_desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
    ReleasedProgramTest::SetUp();
  }

  void TearDown() override {
    if (desktop_) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      desktop_->save_screenshot(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) /
                                "../../../test-artifacts" /
                                (std::string("input-") + info->name() + ".xwd"));
    }
    ReleasedProgramTest::TearDown();
  }

  // The window program started, brought to the front (a window manager may keep a new window
  // behind) and known to the accessibility bus.
  std::filesystem::path start_window(WindowManager manager, const std::string& name,
                                     const std::string& options = "--focus text") {
    desktop_.emplace(manager);
    const auto program = window_program(name, options);
    add_program(name, program);
    release("custom." + name, kInputCapabilities);
    EXPECT_EQ(call("app_control_launch", {{"appKey", "custom." + name}}), program.string());
    auto& control = state.service<AppControlService>().desktop();
    EXPECT_EQ(call("app_control_focus", {{"appKey", "custom." + name}}), name);
    for (int i = 0; i < 100 && !control.focused_control(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(control.focused_control().has_value()) << "the window never told of its field";
    return program;
  }

  Json type(const std::string& key, const std::string& text) {
    return call("app_control_type_text", {{"appKey", key}, {"text", text}});
  }

  std::optional<XDesktop> desktop_;
};

TEST_F(InputActionsTest, TextArrivesExactlyAndAPasswordFieldIsNeverTypedInto) {
  const auto program = start_window(WindowManager::openbox, "win");
  EXPECT_EQ(type("custom.win", "Grüße € 𝄞"), "9 Zeichen");
  EXPECT_EQ(file_text(program.string() + ".text"), "Grüße € 𝄞");
  EXPECT_EQ(last_audit()["action"], "app_control_type_text");

  EXPECT_EQ(call("app_control_send_keys", {{"appKey", "custom.win"}, {"combination", "Tab"}}),
            "Tab");
  EXPECT_EQ(type("custom.win", "geheim"),
            message_of("In „custom.win“ ist gerade ein Passwortfeld aktiv. Dort tippe ich nichts "
                       "ein."));
  EXPECT_EQ(call("app_control_send_keys", {{"appKey", "custom.win"}, {"combination", "strg+s"}}),
            message_of("„strg+s“ ist keine Datei und keine Webadresse, sondern ein "
                       "Programmschalter."));
}

TEST_F(InputActionsTest, AStopEndsLongTypingBeforeTheNextChunk) {
  const auto program = start_window(WindowManager::openbox, "win");
  auto typing =
      std::async(std::launch::async, [&] { return type("custom.win", std::string(4000, 'a')); });
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  call("cancel_generation", {{"generationId", "gen-none"}});
  const std::string message = typing.get()["message"].get<std::string>();
  std::smatch sent;
  ASSERT_TRUE(std::regex_search(message, sent,
                                std::regex("^Abgebrochen: ([0-9]+) Zeichen waren "
                                           "an „custom.win“ gesendet")))
      << message;
  const int count = std::stoi(sent[1]);
  EXPECT_GT(count, 0);
  EXPECT_LT(count, 4000);
  EXPECT_EQ(last_audit()["result"], "failed");
}

TEST_F(InputActionsTest, WithoutAWindowManagerAClickStaysInsideTheWindowAndAButtonTakesNoText) {
  start_window(WindowManager::none, "knopf", "--focus button --x 100 --y 100");
  EXPECT_EQ(call("app_control_click",
                 {{"appKey", "custom.knopf"}, {"x", -20}, {"y", 5000}, {"rightButton", false}}),
            "100,699");
  // A point with a fraction is no point: refused before any request, unaudited.
  const auto clicks = audits("app_control_click");
  EXPECT_NE(call("app_control_click",
                 {{"appKey", "custom.knopf"}, {"x", 10.5}, {"y", 1}, {"rightButton", false}}),
            "110,101");
  EXPECT_EQ(audits("app_control_click"), clicks);
  call("app_control_focus", {{"appKey", "custom.knopf"}});
  // The click went to the window's last row, which holds no control: the button keeps the keys.
  EXPECT_EQ(type("custom.knopf", "x"),
            message_of("In „custom.knopf“ hat gerade ein Knopf die Tastatur, kein Eingabefeld. "
                       "Ich habe nichts eingetippt — klick zuerst in das Feld."));
}

// The web program has no file of its own: the released browser opens its address, and the
// browser's new window, titled after the page, confirms it.
TEST_F(InputActionsTest, ABrowserOpensAWebProgramAndItsWindowTitleConfirmsThePage) {
  desktop_.emplace(WindowManager::none);
  const auto browser = home("bin/firefox");
  std::filesystem::create_directories(browser.parent_path());
  std::ofstream(browser) << "#!/bin/bash\nprintf '%s' \"$*\" > \"$0.argv\"\nexec -a firefox "
                         << MIREVAST_TEST_WINDOW_BINARY << " --title \"TradingView — $1\"\n";
  ::chmod(browser.c_str(), 0755);
  release("browser.firefox", {"launch", "open_path"});
  release("tradingview", {"launch"});
  const std::string name = entry_of(list(), "browser.firefox")["displayName"];
  EXPECT_EQ(call("app_control_launch", {{"appKey", "tradingview"}}),
            name + " ← https://www.tradingview.com/chart/ (Seite im Fenstertitel bestätigt)");
  EXPECT_EQ(arguments_of(browser), "https://www.tradingview.com/chart/");
}

TEST_F(InputActionsTest, AProgramWhoseWindowIsNotOpenTakesNoInput) {
  desktop_.emplace(WindowManager::openbox);
  add_program("win", window_program("win"));
  release("custom.win", kInputCapabilities);
  EXPECT_EQ(type("custom.win", "x"),
            message_of("„custom.win“ ist auf diesem Gerät nicht installiert."));
}

}  // namespace
}  // namespace mirevast::app_control
