// A keyring that cannot be used is told as what it is, with what to do, on a keyring daemon of
// the test's own: locked, or stopped, at a start and in a running program. The database key
// "fehlt" only where the keyring answers and holds none, and no road says "Unerwarteter Fehler".

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "platform/credential_error_text.hpp"
#include "support/live_database.hpp"
#include "support/private_keyring.hpp"
#include "support/serve_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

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

}  // namespace
}  // namespace mirevast::testing
