// The chat turn run straight on the state's engines, as a voice turn or a background job runs
// it: no command call and no command table, the answer on the channel it is given, a failure
// underneath as the chat's own error.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ai_diru/registry.hpp"
#include "app/domain_services.hpp"
#include "assistant/chat/chat_error_commands.hpp"
#include "assistant/chat/chat_turn.hpp"
#include "commands/to_failure.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/ollama_double.hpp"
#include "support/recording_channel.hpp"

namespace mirevast::chat {
namespace {

SentMessage typed(std::string content, std::optional<std::string> generation_id = std::nullopt) {
  SentMessage input;
  input.content = std::move(content);
  input.generation_id = std::move(generation_id);
  return input;
}

class TurnEntryTest : public ::testing::Test {
 protected:
  TurnEntryTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = secrets;
    state.data_dir = live.data_dir();
    state.providers = ai::build_provider_registry({}, ollama.base_url());
    app::provide_domain_services(state);
  }

  testing::LiveDatabase live;
  runtime::AppState state;
  std::shared_ptr<platform::MemorySecretStore> secrets =
      std::make_shared<platform::MemorySecretStore>();
  test::OllamaDouble ollama;
  std::shared_ptr<testing::RecordingChannel> channel =
      std::make_shared<testing::RecordingChannel>();
};

TEST_F(TurnEntryTest, AnswersOnTheGivenChannelAndStoresTheConversation) {
  ollama.answer_deltas({"Guten ", "Tag"});
  ASSERT_TRUE(run_chat_turn(state, channel, typed("Hallo", "g1")));

  const auto lines = channel->lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Json::parse(lines[2])["type"], "done");
  EXPECT_EQ(live.text("SELECT group_concat(role || ':' || content, ' ') FROM messages"),
            "user:Hallo assistant:Guten Tag");
}

// The account cannot be resolved while the credential store is away: the turn ends before it
// stores or sends anything, and the user is told that the keyring cannot be reached.
TEST_F(TurnEntryTest, AFailureUnderneathIsTheChatsErrorWithItsCause) {
  // A cloud address, so that the stored session is asked for.
  live.exec(
      "INSERT INTO settings (key, value) VALUES ('cloud_supabase_url', 'http://127.0.0.1:1'), "
      "('cloud_supabase_anon_key', 'sb_publishable_x')");
  secrets->set_available(false);
  auto turn = run_chat_turn(state, channel, typed("Hallo"));

  ASSERT_FALSE(turn);
  EXPECT_EQ(turn.error().kind, ChatError::Kind::account);
  EXPECT_TRUE(std::holds_alternative<tools::ToolError>(turn.error().cause));
  EXPECT_EQ(to_failure(turn.error()).message, platform::kCredentialUnreachableText);
  EXPECT_TRUE(channel->lines().empty());
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages"), 0);
  EXPECT_TRUE(ollama.requests().empty());
}

}  // namespace
}  // namespace mirevast::chat
