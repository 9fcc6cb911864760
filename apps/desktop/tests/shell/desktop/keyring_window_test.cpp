// A locked keyring in the real window: the page says within seconds that the program waits for
// the keyring's unlock, the keyring's own prompt on the same display is answered as a user does,
// and the settings the page asked for come once it is unlocked. A declined unlock is the user's
// answer: signed in, with the page and its background reads going on, no second prompt follows
// until the user asks at the notice. A keyring that is gone leaves the account unknown, which the
// account box says whole, until the keyring is back: then every page shows the account at once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "platform/credential_error_text.hpp"
#include "support/desktop_session.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/private_keyring.hpp"
#include "support/screen_picture.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kOpenAssistant =
    "[...document.querySelectorAll('.mv-settings__category')]"
    "  .find(e => e.textContent.includes('KI-Assistent'))?.click(); return null";
constexpr const char* kWaitShown =
    "return document.querySelector('.mv-keyring-wait')?.textContent ?? null";
constexpr const char* kWaitInWindow =
    "const r = document.querySelector('.mv-keyring-wait')?.getBoundingClientRect();"
    "return !!r && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight";
constexpr const char* kAccountShown =
    "return document.querySelector('.mv-account')?.textContent ?? null";
// The box inside the sidebar and the window, and none of its lines cut short.
constexpr const char* kAccountWhole =
    "const box = document.querySelector('.mv-account'); if (!box) return false;"
    "const r = box.getBoundingClientRect();"
    "const side = box.closest('.mv-sidebar').getBoundingClientRect();"
    "return r.left >= side.left && r.right <= side.right && r.bottom <= innerHeight &&"
    "  [...box.children].every(e => e.scrollWidth <= e.clientWidth &&"
    "    e.getBoundingClientRect().right <= r.right)";
constexpr const char* kDeclinedShown =
    "return document.querySelector('.mv-keyring-wait--declined')?.textContent ?? null";
constexpr const char* kAskAgain =
    "document.querySelector('.mv-keyring-wait--declined button')?.click(); return null";
constexpr const char* kKeyStored =
    "return [...document.querySelectorAll('.mv-badge')]"
    "  .some(e => e.textContent === 'Konfiguriert (••••1234)')";

// The program started in the window reaches the keyring through this process's session bus.
class SessionBus {
 public:
  explicit SessionBus(const std::string& address) {
    if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
      before_ = before;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBus() {
    if (before_) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", before_->c_str(), 1);
    } else {
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

 private:
  std::optional<std::string> before_;
};

std::filesystem::path artifacts() {
  return std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
}

TEST(DesktopWindowKeyring, TheWaitForTheUnlockIsShownAndTheSettingsComeOnceUnlocked) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  PrivateKeyring keyring(session.display());
  const SessionBus bus(keyring.address());
  session.open_window({});
  const Json saved = session.bridge({{"cmd", "save_provider_api_key"},
                                     {"args", {{"provider", "openai"}, {"apiKey", "sk-1234"}}}});
  ASSERT_EQ(saved["ok"], true) << saved.dump();
  ASSERT_TRUE(pass_first_start(session, "#/settings"));
  ASSERT_TRUE(
      session.wait_for("return document.querySelector('.mv-settings__category') !== null", true));

  keyring.lock();
  session.execute(kOpenAssistant);
  ASSERT_TRUE(session.wait_for(kWaitShown, std::string(platform::kCredentialWaitingText), 5s))
      << session.execute(kWaitShown).dump();
  // At both common sizes the notice stands whole inside the window.
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height));
    EXPECT_EQ(session.execute(kWaitInWindow), true) << width;
    session.save_screenshot(artifacts() / fmt::format("window-keyring-wait-{}.png", width));
  }
  // What the display shows, as the user reads it.
  const auto shown = wait_for_picture(
      session.display(),
      [](const ScreenPicture& picture) {
        return picture.find_word("Schlüsselbund").has_value() &&
               picture.find_word("entsperren").has_value();
      },
      20s);
  EXPECT_TRUE(shown.has_value()) << "the wait is not on the screen";

  ASSERT_TRUE(keyring.unlock_in_prompt()) << "the keyring showed no unlock prompt";
  EXPECT_TRUE(session.wait_for(kKeyStored, true, 20s));
  EXPECT_TRUE(session.wait_for(kWaitShown, nullptr, 15s));
}

// The window on a keyring of the test's own, the cloud set up on the loopback backend and Kim
// signed in: the account box reads who is signed in from the keyring, and the change watcher reads
// the session in the background.
struct SignedInWindow {
  SignedInWindow() {
    session.open_window({});
    backend.add_user({.email = "kim@example.test", .password = "kim-keramik-1"});
    const Json cloud = {{"enabled", true},
                        {"supabaseUrl", backend.url()},
                        {"supabaseAnonKey", backend.publishable_key()},
                        {"functionsBaseUrl", backend.functions_url()}};
    saved_cloud =
        session.bridge({{"cmd", "save_cloud_settings"}, {"args", {{"cloudSettings", cloud}}}});
    login =
        session.bridge({{"cmd", "cloud_login"},
                        {"args", {{"email", "kim@example.test"}, {"password", "kim-keramik-1"}}}});
  }
  bool signed_in() const {
    return saved_cloud.value("ok", false) == true && login.value("ok", false) == true;
  }

  DesktopSession session;
  PrivateKeyring keyring{session.display()};
  HostedBackend backend;
  const SessionBus bus{keyring.address()};
  Json saved_cloud;
  Json login;
};

TEST(DesktopWindowKeyring, ADeclinedUnlockBringsNoSecondPromptUntilTheUserAsksAgain) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  SignedInWindow window;
  ASSERT_TRUE(window.signed_in()) << window.login.dump();
  DesktopSession& session = window.session;
  const PrivateKeyring& keyring = window.keyring;
  const Json saved = session.bridge({{"cmd", "save_provider_api_key"},
                                     {"args", {{"provider", "openai"}, {"apiKey", "sk-1234"}}}});
  ASSERT_EQ(saved["ok"], true) << saved.dump();
  ASSERT_TRUE(pass_first_start(session, "#/settings"));
  ASSERT_TRUE(session.wait_for(kAccountShown, "kimkim@example.test"))
      << session.execute(kAccountShown).dump();
  ASSERT_TRUE(
      session.wait_for("return document.querySelector('.mv-settings__category') !== null", true));

  keyring.lock();
  session.execute(kOpenAssistant);
  ASSERT_TRUE(keyring.decline_prompt()) << "the keyring showed no unlock prompt";
  ASSERT_TRUE(keyring.prompt_gone(5));
  ASSERT_TRUE(session.wait_for(kDeclinedShown,
                               std::string(platform::kCredentialDeclinedText) + "Entsperren", 5s))
      << session.execute(kDeclinedShown).dump();
  // Signed in, the page open and its reads tried again: no prompt for half a minute. The notice
  // stands whole inside the window at both common sizes meanwhile.
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height));
    EXPECT_EQ(session.execute(kWaitInWindow), true) << width;
    session.save_screenshot(artifacts() / fmt::format("window-keyring-declined-{}.png", width));
  }
  EXPECT_FALSE(keyring.prompt_shown(30)) << "a prompt followed the decline";
  const auto shown = wait_for_picture(
      session.display(),
      [](const ScreenPicture& picture) { return picture.find_word("gesperrt").has_value(); }, 10s);
  EXPECT_TRUE(shown.has_value()) << "the notice is not on the screen";

  // The user asks again at the notice.
  session.execute(kAskAgain);
  ASSERT_TRUE(keyring.unlock_in_prompt()) << "no prompt came at the notice's button";
  EXPECT_TRUE(session.wait_for(kKeyStored, true, 20s));
  EXPECT_TRUE(session.wait_for(kDeclinedShown, nullptr, 10s));
}

TEST(DesktopWindowKeyring, TheAccountBoxSaysTheAccountIsUnknownWhileTheKeyringIsGone) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  SignedInWindow window;
  ASSERT_TRUE(window.signed_in()) << window.login.dump();
  DesktopSession& session = window.session;
  PrivateKeyring& keyring = window.keyring;

  keyring.stop();
  ASSERT_TRUE(pass_first_start(session, "#/settings"));
  ASSERT_TRUE(session.wait_for(kAccountShown, "Konto unbekanntSchlüsselbund nicht erreichbar"))
      << session.execute(kAccountShown).dump();
  // The settings open meanwhile.
  ASSERT_TRUE(
      session.wait_for("return document.querySelector('.mv-settings__category') !== null", true));
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height));
    EXPECT_EQ(session.execute(kAccountWhole), true) << width;
    session.save_screenshot(artifacts() / fmt::format("window-account-keyring-gone-{}.png", width));
  }

  // The page stays open a while, its reads given up for now; back, the keyring is told to it,
  // and it shows who is signed in within two seconds, without a click.
  std::this_thread::sleep_for(25s);
  keyring.start();
  EXPECT_TRUE(session.wait_for(kAccountShown, "kimkim@example.test", 2s))
      << session.execute(kAccountShown).dump();
}

}  // namespace
}  // namespace mirevast::testing
