// The settings page's key commands: dispatched through the command table on an in-memory store,
// and end to end through the real program and keyring, where the key must show up nowhere but in
// the keyring.

#include "domains/settings/provider_key_commands.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "domains/settings/credentials.hpp"
#include "platform/credential_error_text.hpp"
#include "support/command_harness.hpp"
#include "support/memory_secret_store.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::settings {
namespace {

using testing::shell_output;

using platform::MemorySecretStore;
using platform::SecretText;

const std::string kKeyCredentialFailure =
    Json{{"message", platform::kCredentialUnreachableText}, {"code", "keyring_unusable"}}.dump();
constexpr std::string_view kTooLongFailure =
    R"({"message":"Zu lang für den Schlüsselbund: ein Geheimnis darf höchstens 1280 Zeichen )"
    R"(haben, sein Name höchstens 513."})";

std::string status_text(std::string_view provider, bool configured,
                        std::optional<std::string> last4,
                        std::optional<std::string_view> keyring_error = std::nullopt) {
  Json status = Json::object();
  status["provider"] = provider;
  status["configured"] = configured;
  status["last4"] = last4 ? Json(*last4) : Json(nullptr);
  status["keyringError"] = keyring_error ? Json(*keyring_error) : Json(nullptr);
  return status.dump();
}

// The answer's JSON text, or the failure's (a plain text stays unquoted).
std::string text_of(const commands::Outcome& outcome) {
  if (outcome) {
    return outcome->dump();
  }
  const Json& failure = outcome.error().value;
  return failure.is_string() ? failure.get<std::string>() : failure.dump();
}

class ProviderKeyCommandsTest : public ::testing::Test {
 protected:
  ProviderKeyCommandsTest() { state.secrets = store; }

  commands::Outcome call(std::string_view name, Json args) {
    return commands.outcome(name, std::move(args));
  }

  std::optional<std::string> stored(std::string_view entry) {
    auto value = store->get(entry);
    if (!value || !*value) {
      return std::nullopt;
    }
    return std::string((*value)->view());
  }

  std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(ProviderKeyCommandsTest, KeysNeverStoredShowAsNotConfigured) {
  for (std::string_view provider : kKeyProviders) {
    EXPECT_EQ(text_of(call("get_provider_status", {{"provider", provider}})),
              status_text(provider, false, std::nullopt));
  }
}

TEST_F(ProviderKeyCommandsTest, SaveStoresTheKeyAsGivenAndAnswersItsHint) {
  const std::string key = "sk-ant-0123456789abcWXYZ";  // 24 characters
  EXPECT_EQ(text_of(call("save_provider_api_key", {{"provider", "anthropic"}, {"apiKey", key}})),
            status_text("anthropic", true, "WXYZ"));
  EXPECT_EQ(text_of(call("get_provider_status", {{"provider", "anthropic"}})),
            status_text("anthropic", true, "WXYZ"));
  EXPECT_EQ(stored("anthropic_api_key"), key);

  EXPECT_EQ(
      text_of(call("save_provider_api_key", {{"provider", "anthropic"}, {"apiKey", " x y "}})),
      status_text("anthropic", true, "x y "));
  EXPECT_EQ(stored("anthropic_api_key"), " x y ");  // no trimming, the old key replaced
}

TEST_F(ProviderKeyCommandsTest, ShortKeysAreConfiguredWithoutAHint) {
  struct Case {
    std::string key;
    std::optional<std::string> last4;
  };
  const Case cases[] = {{"abc", std::nullopt}, {"abcd", std::nullopt}, {"abcde", "bcde"}};
  for (const Case& c : cases) {
    EXPECT_EQ(text_of(call("save_provider_api_key", {{"provider", "resend"}, {"apiKey", c.key}})),
              status_text("resend", true, c.last4))
        << c.key;
  }
}

TEST_F(ProviderKeyCommandsTest, AnEmptyOrTooLongKeyIsRefusedAndTheEarlierOneStays) {
  ASSERT_TRUE(call("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-kept-1234"}}));
  for (std::string_view provider : {"openai", "resend"}) {
    EXPECT_EQ(text_of(call("save_provider_api_key", {{"provider", provider}, {"apiKey", ""}})),
              "„apiKey“ darf nicht leer sein.");
  }
  EXPECT_EQ(text_of(call("save_provider_api_key",
                         {{"provider", "openai"}, {"apiKey", std::string(1281, 'k')}})),
            kTooLongFailure);
  EXPECT_EQ(stored("openai_api_key"), "sk-kept-1234");
  EXPECT_EQ(store->entry_count(), 1u);  // no entry for resend
}

TEST_F(ProviderKeyCommandsTest, DeleteRemovesTheKeyAndSucceedsWithoutOne) {
  EXPECT_EQ(text_of(call("delete_provider_api_key", {{"provider", "vercel"}})),
            status_text("vercel", false, std::nullopt));
  ASSERT_TRUE(call("save_provider_api_key", {{"provider", "vercel"}, {"apiKey", "tok-12345678"}}));
  EXPECT_EQ(text_of(call("delete_provider_api_key", {{"provider", "vercel"}})),
            status_text("vercel", false, std::nullopt));
  EXPECT_EQ(stored("vercel_api_key"), std::nullopt);
}

TEST_F(ProviderKeyCommandsTest, OtherSecretNamesAreRefusedAndTouchNothing) {
  const std::string_view others[] = {"conn|shopify|local|shop.example",
                                     "shopify_client_secret",
                                     "news_finnhub",
                                     "OpenAI",
                                     "openai ",
                                     ""};
  for (std::string_view name : others) {
    ASSERT_TRUE(store->set(settings::provider_key_entry(name), SecretText("theirs")).has_value());
  }
  const std::size_t entries = store->entry_count();

  for (std::string_view name : others) {
    for (const auto& [command, args] :
         {std::pair{"get_provider_status", Json{{"provider", name}}},
          std::pair{"save_provider_api_key", Json{{"provider", name}, {"apiKey", "mine-12345"}}},
          std::pair{"delete_provider_api_key", Json{{"provider", name}}}}) {
      auto answer = call(command, args);
      ASSERT_FALSE(answer.has_value()) << command << " " << name;
      EXPECT_TRUE(answer.error().value.is_string());
      EXPECT_EQ(text_of(answer), "„provider“ hat keinen der erlaubten Werte.");
    }
    EXPECT_EQ(stored(settings::provider_key_entry(name)), "theirs") << name;
  }
  EXPECT_EQ(store->entry_count(), entries);
  EXPECT_EQ(text_of(call("get_provider_status", {{"provider", "shopify_client_secret"}})),
            "„provider“ hat keinen der erlaubten Werte.");
}

TEST_F(ProviderKeyCommandsTest, MissingOrMistypedArgumentsAreRefusedInOrder) {
  struct Case {
    std::string_view command;
    Json args;
    std::string refusal;
  };
  const Case cases[] = {
      {"save_provider_api_key", Json::object(), "„provider“ fehlt."},
      {"save_provider_api_key", {{"provider", "openai"}}, "„apiKey“ fehlt."},
      {"save_provider_api_key",
       {{"provider", "openai"}, {"apiKey", 42}},
       "„apiKey“ muss ein Text sein."},
      {"get_provider_status", {{"provider", true}}, "„provider“ muss ein Text sein."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_of(call(c.command, c.args)), c.refusal);
  }
  EXPECT_EQ(store->entry_count(), 0u);
}

TEST_F(ProviderKeyCommandsTest, AFailingStoreGivesTheCredentialErrorButStatusStillAnswers) {
  ASSERT_TRUE(call("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-kept-1234"}}));
  store->set_available(false);
  EXPECT_EQ(text_of(call("save_provider_api_key", {{"provider", "openai"}, {"apiKey", "sk-new"}})),
            kKeyCredentialFailure);
  EXPECT_EQ(text_of(call("delete_provider_api_key", {{"provider", "openai"}})),
            kKeyCredentialFailure);
  EXPECT_EQ(text_of(call("get_provider_status", {{"provider", "openai"}})),
            status_text("openai", false, std::nullopt, platform::kCredentialUnreachableText));
  store->set_available(true);
  EXPECT_EQ(stored("openai_api_key"), "sk-kept-1234");
}

TEST_F(ProviderKeyCommandsTest, TheKeyIsWipedFromTheCallOnEveryPath) {
  const commands::CommandSpec* save = commands.registry().find("save_provider_api_key");
  ASSERT_NE(save, nullptr);
  for (std::string_view provider : {"openai", "not-a-provider"}) {
    commands::Call c{
        save->name, {{"provider", provider}, {"apiKey", "sk-wipe-me-0123456789"}}, &state, nullptr};
    save->handler(c);
    EXPECT_EQ(c.args["apiKey"], "") << provider;
  }
}

// ---- the real program, the real keyring ----

// Sets an environment variable for the programs a test starts; puts the old value back after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool folder_holds(const std::filesystem::path& folder, std::string_view needle) {
  std::error_code ec;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (!item.is_regular_file()) {
      continue;
    }
    std::ifstream file(item.path(), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    if (bytes.find(needle) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string unique_suffix() {
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::to_string(getpid()) + "-" + std::to_string(now);
}

TEST(ProviderKeysEndToEnd, TheKeyGoesToTheKeyringAndNowhereElse) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS unset); scripts/test runs "
                    "this test against a private gnome-keyring-daemon";
  }
  const std::string suffix = "e2e-" + unique_suffix();
  const std::string scope = "com.kelmaro.app." + suffix;
  const std::string key = "sk-e2e-" + unique_suffix() + "-WXYZ";
  ScopedVariable scoped("MIREVAST_CREDENTIAL_SCOPE", suffix);
  testing::TempProfile profile;

  auto saved = testing::run_program(
      profile,
      {"call", "save_provider_api_key", Json{{"provider", "openai"}, {"apiKey", key}}.dump()});
  EXPECT_EQ(saved.exit_code, 0);
  EXPECT_EQ(saved.out, status_text("openai", true, "WXYZ") + "\n");
  auto status =
      testing::run_program(profile, {"call", "get_provider_status", R"({"provider":"openai"})"});
  EXPECT_EQ(status.out, status_text("openai", true, "WXYZ") + "\n");

  EXPECT_EQ(shell_output("secret-tool lookup service " + scope + " entry openai_api_key"), key);

  auto too_long = testing::run_program(
      profile, {"call", "save_provider_api_key",
                Json{{"provider", "openai"}, {"apiKey", std::string(1281, 'k')}}.dump()});
  EXPECT_EQ(too_long.exit_code, 1);
  EXPECT_EQ(too_long.out, std::string(kTooLongFailure) + "\n");
  EXPECT_EQ(shell_output("secret-tool lookup service " + scope + " entry openai_api_key"), key);

  ASSERT_FALSE(std::filesystem::is_empty(profile.log_dir()));
  EXPECT_FALSE(folder_holds(profile.log_dir(), key));
  EXPECT_FALSE(folder_holds(profile.data_dir(), key));
  EXPECT_FALSE(folder_holds(profile.log_dir(), key.substr(0, 16)));

  auto deleted = testing::run_program(
      profile, {"call", "delete_provider_api_key", R"({"provider":"openai"})"});
  EXPECT_EQ(deleted.out, status_text("openai", false, std::nullopt) + "\n");
  EXPECT_EQ(shell_output("secret-tool lookup service " + scope + " entry openai_api_key"), "");
  shell_output("secret-tool clear service " + scope);
}

// Without a keyring the database key cannot be had, so the program stops at start-up before
// any command runs, and writes no database it could never open again.
TEST(ProviderKeysEndToEnd, AnUnreachableKeyringStopsTheStart) {
  ScopedVariable dead_bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/mirevast-bus");
  testing::TempProfile profile;
  auto saved = testing::run_program(
      profile, {"call", "save_provider_api_key", R"({"provider":"openai","apiKey":"sk-12345"})"});
  EXPECT_EQ(saved.exit_code, 1);
  EXPECT_EQ(saved.out, "");
  EXPECT_FALSE(std::filesystem::exists(profile.data_dir() / "kelmaro.db"));
}

}  // namespace
}  // namespace mirevast::settings
