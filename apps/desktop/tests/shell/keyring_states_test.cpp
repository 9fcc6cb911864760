// A keyring that cannot be used is told as what it is, with what to do, on a keyring daemon of
// the test's own: locked, or stopped, at a start and in a running program. The database key
// "fehlt" only where the keyring answers and holds none, and no road says "Unerwarteter Fehler".
// A locked keyring with the desktop's unlock prompt on a display of the test's own is asked to
// unlock: the wait is told within seconds, to the page's event stream and to a call, and the
// work goes on once the user unlocks, or at once when it is unlocked elsewhere. A keyring stopped
// and started again under a running program is used again at the next command.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <utility>

#include "base/json.hpp"
#include "platform/credential_error_text.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/live_database.hpp"
#include "support/private_keyring.hpp"
#include "support/serve_process.hpp"
#include "support/temp_profile.hpp"
#include "support/x_desktop.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;
using WaitClock = std::chrono::steady_clock;

// Commands as the page sends them to a serve-mode program.
class Page {
 public:
  explicit Page(const ServeProcess& server) : server_(server) {}

  std::pair<int, Json> post(const std::string& command, const Json& args) const {
    httplib::Client client = loopback_client(server_.port());
    client.set_read_timeout(std::chrono::minutes(3));
    const auto res = client.Post("/ipc/" + command, auth(), args.dump(), "application/json");
    return res ? std::pair(res->status, Json::parse(res->body, nullptr, false))
               : std::pair(0, Json());
  }

  // The first keyring-state event of `state` on the event stream, within `limit`.
  std::optional<Json> keyring_state(std::string_view state, std::chrono::seconds limit) const {
    httplib::Client client = loopback_client(server_.port());
    std::string stream;
    std::optional<Json> found;
    const auto until = WaitClock::now() + limit;
    while (!found && WaitClock::now() < until) {
      client.Get("/events", auth(), [&](const char* data, std::size_t length) {
        stream.append(data, length);
        for (auto end = stream.find("\n\n"); end != std::string::npos && !found;
             end = stream.find("\n\n")) {
          const Json event = Json::parse(stream.substr(6, end - 6), nullptr, false);
          if (event.is_object() && event.value("name", "") == "mirevast://keyring-state" &&
              event["payload"].value("state", "") == state) {
            found = event["payload"];
          }
          stream.erase(0, end + 2);
        }
        return !found && WaitClock::now() < until;
      });
    }
    return found;
  }

 private:
  httplib::Headers auth() const { return {{"Authorization", "Bearer " + server_.token()}}; }
  const ServeProcess& server_;
};

void expect_told_as(const std::string& shown, std::string_view text) {
  EXPECT_NE(shown.find(text), std::string::npos) << shown;
  EXPECT_EQ(shown.find("fehlt"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Unerwarteter Fehler"), std::string::npos) << shown;
}

TEST(KeyringStates, ALockedOrStoppedKeyringIsToldAtTheStartAndTheDatabaseStaysAsItWas) {
  PrivateKeyring keyring;
  TempProfile profile;
  keyring.serve(profile);
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  const auto database = profile.data_dir() / "kelmaro.db";
  const std::string before = file_bytes(database);

  keyring.lock();
  const ProgramResult locked = run_program_keeping_stderr(profile, {"call", "get_runtime_mode"});
  EXPECT_EQ(locked.exit_code, 1);
  expect_told_as(locked.err, platform::kCredentialLockedText);

  keyring.stop();
  const ProgramResult stopped = run_program_keeping_stderr(profile, {"--serve", "--port", "0"});
  EXPECT_EQ(stopped.exit_code, 1);
  expect_told_as(stopped.err, platform::kCredentialUnreachableText);
  EXPECT_EQ(file_bytes(database), before);
}

// The program runs while the keyring is locked, then stopped: its chat and its key commands say
// so, and a key is not reported removed while the locked keyring still holds it.
TEST(KeyringStates, ARunningProgramTellsALockedOrStoppedKeyring) {
  PrivateKeyring keyring;
  TempProfile profile;
  keyring.serve(profile);
  ServeProcess server(profile);
  wait_until_answering(server);
  httplib::Client client = loopback_client(server.port());
  const httplib::Headers auth{{"Authorization", "Bearer " + server.token()}};
  const auto post = [&](const std::string& command, const Json& args) {
    const auto res = client.Post("/ipc/" + command, auth, args.dump(), "application/json");
    return res ? std::pair(res->status, Json::parse(res->body, nullptr, false))
               : std::pair(0, Json());
  };
  const auto chat = [&] {
    return post("send_message", {{"content", "Hallo"}, {"generationId", "g1"}, {"channel", 1}});
  };
  // The chat answers with OpenAI, whose key it reads from the keyring at every turn.
  ASSERT_EQ(post("save_provider_settings",
                 {{"settings", {{"activeProvider", "openai"}, {"ollamaModel", "llama3.1"}}}})
                .first,
            200);
  ASSERT_EQ(
      post("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-test-1234"}}).first,
      200);

  keyring.lock();
  for (const auto& [status, error] :
       {chat(), post("delete_provider_api_key", {{"provider", "openai"}})}) {
    EXPECT_EQ(status, 400) << error.dump();
    EXPECT_EQ(error.value("code", ""), "keyring_unusable") << error.dump();
    expect_told_as(error.value("message", ""), platform::kCredentialLockedText);
  }

  keyring.stop();
  const auto [status, error] = chat();
  EXPECT_EQ(status, 400) << error.dump();
  EXPECT_EQ(error.value("code", ""), "keyring_unusable") << error.dump();
  expect_told_as(error.value("message", ""), platform::kCredentialUnreachableText);
}

TEST(KeyringStates, AKeyringStoppedAndStartedUnderARunningProgramIsUsedAgainAtTheNextCommand) {
  PrivateKeyring keyring;
  HostedBackend backend;
  TempProfile profile;
  keyring.serve(profile);
  ServeProcess server(profile);
  wait_until_answering(server);
  const Page page(server);
  // With the cloud set up, the account box reads who is signed in from the keyring.
  const Json cloud = {{"enabled", true},
                      {"supabaseUrl", backend.url()},
                      {"supabaseAnonKey", backend.publishable_key()},
                      {"functionsBaseUrl", backend.functions_url()}};
  ASSERT_EQ(page.post("save_cloud_settings", {{"cloudSettings", cloud}}).first, 200);
  ASSERT_EQ(page.post("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-test-1234"}})
                .first,
            200);

  keyring.stop();
  // The settings and the account box cannot say what is stored: they say why.
  const auto [away_status, away_key] = page.post("get_provider_status", {{"provider", "openai"}});
  EXPECT_EQ(away_status, 200);
  EXPECT_EQ(away_key.value("configured", true), false);
  EXPECT_EQ(away_key.value("keyringError", ""), platform::kCredentialUnreachableText)
      << away_key.dump();
  const auto [session_status, session_error] =
      page.post("get_cloud_session_status", Json::object());
  EXPECT_EQ(session_status, 400) << session_error.dump();
  EXPECT_EQ(session_error.value("code", ""), "keyring_unusable");
  expect_told_as(session_error.value("message", ""), platform::kCredentialUnreachableText);

  keyring.start();
  const auto [back_status, back_key] = page.post("get_provider_status", {{"provider", "openai"}});
  EXPECT_EQ(back_status, 200);
  EXPECT_EQ(back_key.value("configured", false), true) << back_key.dump();
  EXPECT_EQ(back_key.value("last4", ""), "1234");
  EXPECT_TRUE(back_key["keyringError"].is_null());
  EXPECT_EQ(page.post("get_cloud_session_status", Json::object()).first, 200);
}

// The keyring's unlock prompt shows on a display of the test's own, where the test answers it.
class LockedKeyring : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = x_desktop_unavailable()) {
      GTEST_SKIP() << *why;
    }
    desktop_.emplace(WindowManager::none);
    keyring_.emplace(desktop_->display());
    keyring_->serve(profile_);
  }

  // A key the page saved, in the keyring locked since.
  void lock_over_a_key(const Page& page) {
    ASSERT_EQ(
        page.post("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-test-1234"}})
            .first,
        200);
    keyring_->lock();
  }

  std::optional<XDesktop> desktop_;
  std::optional<PrivateKeyring> keyring_;
  TempProfile profile_;
};

TEST_F(LockedKeyring, ARunningProgramSaysItWaitsForTheUnlockAndGoesOnOnceUnlocked) {
  ServeProcess server(profile_);
  wait_until_answering(server);
  const Page page(server);
  lock_over_a_key(page);

  const auto asked = WaitClock::now();
  auto status = std::async(std::launch::async, [&] {
    return page.post("get_provider_status", {{"provider", "openai"}});
  });
  const auto waiting = page.keyring_state("waiting", 5s);
  ASSERT_TRUE(waiting.has_value()) << "the wait was not told";
  EXPECT_LT(WaitClock::now() - asked, 5s);
  EXPECT_EQ(waiting->value("message", ""), platform::kCredentialWaitingText);
  EXPECT_EQ(status.wait_for(0s), std::future_status::timeout) << "the command did not wait";

  ASSERT_TRUE(keyring_->unlock_in_prompt());
  ASSERT_EQ(status.wait_for(20s), std::future_status::ready);
  const auto [code, key] = status.get();
  EXPECT_EQ(code, 200);
  EXPECT_EQ(key.value("configured", false), true) << key.dump();

  // Declined: told at once, the key not reported removed.
  keyring_->lock();
  auto removal = std::async(std::launch::async, [&] {
    return page.post("delete_provider_api_key", {{"provider", "openai"}});
  });
  ASSERT_TRUE(keyring_->decline_prompt());
  ASSERT_EQ(removal.wait_for(10s), std::future_status::ready) << "a declined unlock hangs";
  const auto [refused, error] = removal.get();
  EXPECT_EQ(refused, 400);
  EXPECT_EQ(error.value("code", ""), "keyring_unusable");
  expect_told_as(error.value("message", ""), platform::kCredentialLockedText);
  ASSERT_TRUE(keyring_->prompt_gone(5));

  // The decline holds for the reads a page makes by itself: answered at once, without a prompt.
  const auto read_at = WaitClock::now();
  const auto [read_code, read_key] = page.post("get_provider_status", {{"provider", "openai"}});
  EXPECT_LT(WaitClock::now() - read_at, 1s);
  EXPECT_EQ(read_code, 200);
  EXPECT_EQ(read_key.value("keyringError", ""), platform::kCredentialLockedText) << read_key.dump();
  EXPECT_FALSE(keyring_->prompt_shown(3)) << "a read brought a prompt after the decline";
  // An action of the user's that needs a key asks again.
  auto saved = std::async(std::launch::async, [&] {
    return page.post("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-test-5678"}});
  });
  ASSERT_TRUE(keyring_->unlock_in_prompt()) << "the user's action brought no prompt";
  ASSERT_EQ(saved.wait_for(20s), std::future_status::ready);
  const auto [saved_code, saved_key] = saved.get();
  EXPECT_EQ(saved_code, 200) << saved_key.dump();
  EXPECT_EQ(saved_key.value("last4", ""), "5678");
}

// Unlocked through the Secret Service by another program while the program's own prompt shows.
TEST_F(LockedKeyring, AnUnlockElsewhereEndsAWaitingCommandAndThePagesWaitWithinASecond) {
  ServeProcess server(profile_);
  wait_until_answering(server);
  const Page page(server);
  lock_over_a_key(page);
  auto status = std::async(std::launch::async, [&] {
    return page.post("get_provider_status", {{"provider", "openai"}});
  });
  ASSERT_TRUE(page.keyring_state("waiting", 5s).has_value()) << "the wait was not told";
  ASSERT_TRUE(keyring_->prompt_shown(10));
  // The page listens for the end of the wait before the unlock.
  auto usable = std::async(std::launch::async, [&] {
    const auto heard = page.keyring_state("usable", 10s);
    return std::pair(heard.has_value(), WaitClock::now());
  });
  std::this_thread::sleep_for(500ms);

  const auto unlocked_at = WaitClock::now();
  keyring_->unlock_elsewhere();
  ASSERT_EQ(status.wait_for(1s), std::future_status::ready) << "the command still waits";
  const auto [code, key] = status.get();
  EXPECT_EQ(code, 200);
  EXPECT_EQ(key.value("configured", false), true) << key.dump();
  const auto [heard, at] = usable.get();
  ASSERT_TRUE(heard) << "the page was not told";
  EXPECT_LT(at - unlocked_at, 1s);
}

// A call at the start meets the database's key in the locked keyring.
TEST_F(LockedKeyring, ACallSaysItWaitsForTheUnlockAndAnswersOnceUnlocked) {
  ASSERT_EQ(run_program(profile_, {"call", "get_runtime_mode"}).exit_code, 0);
  keyring_->lock();
  const auto asked = WaitClock::now();
  SpawnedProgram call = spawn_program(profile_, {"call", "get_runtime_mode"});
  const std::string told = first_line(call.stdout_fd, asked + 10s);
  EXPECT_LT(WaitClock::now() - asked, 5s);
  EXPECT_TRUE(told.starts_with("event mirevast://keyring-state ")) << told;
  EXPECT_NE(told.find("\"state\":\"waiting\""), std::string::npos) << told;
  EXPECT_NE(told.find(std::string(platform::kCredentialWaitingText)), std::string::npos) << told;

  ASSERT_TRUE(keyring_->unlock_in_prompt());
  std::string rest;
  char buffer[4096];
  for (ssize_t n; (n = ::read(call.stdout_fd, buffer, sizeof buffer)) > 0;) {
    rest.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(call.stdout_fd);
  int exit_status = 0;
  ::waitpid(call.pid, &exit_status, 0);
  EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0) << rest;
  EXPECT_NE(rest.find("\"state\":\"usable\""), std::string::npos) << rest;
}

}  // namespace
}  // namespace mirevast::testing
