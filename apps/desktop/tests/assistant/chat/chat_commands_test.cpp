// The conversation and stop commands through the dispatcher, on an encrypted live database in
// the local account; rows of other accounts sit beside it and must stay out of reach.

#include <gtest/gtest.h>

#include "assistant/chat/generation_registry.hpp"
#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::chat {
namespace {

constexpr std::string_view kMissing = "Diese Unterhaltung gibt es nicht (mehr).";

class ChatCommandsTest : public ::testing::Test {
 protected:
  ChatCommandsTest() {
    // live owns the pool, so the shared pointer gets a deleter that does nothing; the default one
    // would delete a pool that is not its own.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.data_dir = live.data_dir();
    // Conversations 1 and 4 belong to the local account, 2 to another account and 3 to none. The
    // last two carry the latest date, so a list that forgot the scope would show them first.
    live.exec(
        "INSERT INTO conversations (id, title, scope, updated_at) VALUES "
        "(1, 'älter', 'local', '2024-01-01 10:00:00'), (2, 'fremd', 'cloud:o2', "
        "'2024-01-03 10:00:00'), (3, 'alt', 'unattributed', '2024-01-03 10:00:00'), "
        "(4, 'neuer', 'local', '2024-01-02 10:00:00');"
        "INSERT INTO messages (conversation_id, role, content) VALUES (1, 'user', 'Frage'), "
        "(1, 'assistant', 'Antwort'), (1, 'system', 'Hinweis'), (2, 'user', 'geheim')");
  }

  // Without arguments an empty object is sent, not null.
  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }
  Json rename(std::int64_t id, std::string_view title) {
    return call("rename_conversation", {{"conversationId", id}, {"title", title}});
  }

  // The order of these members matters: live is declared first and so destroyed last, after the
  // commands whose state points to its pool.
  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(ChatCommandsTest, ListsOnlyTheAccountsConversationsNewestFirst) {
  const Json list = call("list_conversations");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["title"], "neuer");
  // The text is compared whole, with its member order. Provider and model were not inserted, so
  // they are the defaults; the creation time is set on insertion and has to be read back from the
  // row.
  EXPECT_EQ(list[1].dump(), R"({"id":1,"title":"älter","provider":"openai",)"
                            R"("model":"gpt-4o-mini","createdAt":")" +
                                live.text("SELECT created_at FROM conversations WHERE id = 1") +
                                R"(","updatedAt":"2024-01-01 10:00:00","module":"chat"})");
}

TEST_F(ChatCommandsTest, MessagesOfAnotherAccountOrOfNoConversationAreMissingNotEmpty) {
  const Json messages = call("get_conversation_messages", {{"conversationId", 1}});
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2]["role"], "system");
  EXPECT_EQ(messages[0]["conversationId"], 1);
  EXPECT_EQ(messages[0]["inputMode"], "text");
  // Foreign conversations (2 and 3) and ids that don't exist (99 and -1) get the same answer, so a
  // caller can't tell one from the other.
  for (std::int64_t id : {2, 3, 99, -1}) {
    EXPECT_EQ(call("get_conversation_messages", {{"conversationId", id}})["message"], kMissing)
        << id;
  }
  // 1.5 is no whole number and is refused with the arguments: that error is a bare string, while a
  // missing conversation answers with an object holding a message.
  EXPECT_TRUE(call("get_conversation_messages", {{"conversationId", 1.5}}).is_string());
}

TEST_F(ChatCommandsTest, RenameTrimsCutsAtEightyCharactersAndRefusesBlankTitles) {
  EXPECT_EQ(rename(1, "   ")["message"], "Der Titel darf nicht leer sein.");
  // Conversation 99 doesn't exist, yet the complaint is about the title: the title is checked
  // before the row is looked up.
  EXPECT_EQ(rename(99, "\t")["message"], "Der Titel darf nicht leer sein.");
  // A refused rename leaves no trace; the title still counts as automatic.
  EXPECT_EQ(live.text("SELECT title_source FROM conversations WHERE id = 1"), "auto");

  std::string umlauts;
  for (int i = 0; i < 80; ++i) {
    umlauts += "ä";  // 160 bytes, 80 characters: stored whole
  }
  // The limit counts characters, not bytes: 100 letters are cut to 80, while 80 umlauts stay
  // whole. Trimming also takes the no-break space at the end of the third title, not just plain
  // blanks.
  const struct {
    std::string typed;
    std::string stored;
  } cases[] = {
      {std::string(100, 'a'), std::string(80, 'a')},
      {umlauts, umlauts},
      {"  Steuer 2024 \u00A0", "Steuer 2024"},
  };
  for (const auto& c : cases) {
    const Json renamed = rename(4, c.typed);
    EXPECT_EQ(renamed["title"], c.stored);
    EXPECT_EQ(renamed["id"], 4);
  }
  // The two columns are joined without a separator: source "user" and flag 1 give "user1".
  EXPECT_EQ(live.text("SELECT title_source || title_backfilled FROM conversations WHERE id = 4"),
            "user1");
  // The refusal alone would not show that nothing was written, so the foreign title is read back
  // as well.
  EXPECT_EQ(rename(2, "Meins")["message"], kMissing);
  EXPECT_EQ(live.text("SELECT title FROM conversations WHERE id = 2"), "fremd");
}

TEST_F(ChatCommandsTest, DeleteRemovesTheConversationWithItsMessagesOnce) {
  // The answer says whether a row was removed: true once, then false for the same id, and false
  // for a foreign conversation.
  EXPECT_EQ(call("delete_conversation", {{"conversationId", 1}}), true);
  EXPECT_EQ(call("delete_conversation", {{"conversationId", 1}}), false);
  EXPECT_EQ(call("delete_conversation", {{"conversationId", 2}}), false);
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM messages WHERE conversation_id = 1"), 0);
  // Four conversations less the one deleted leave three, so the foreign one survived the attempt.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM conversations"), 3);
}

TEST_F(ChatCommandsTest, CancelAnswersWhetherARunningTurnWasToldToStop) {
  EXPECT_EQ(call("cancel_generation", {{"generationId", "cmd-g1"}}), false);
  {
    // The id is registered only while this object lives. Cancelling is therefore true inside the
    // block and false before and after it.
    GenerationRegistration turn = register_generation("cmd-g1");
    EXPECT_EQ(call("cancel_generation", {{"generationId", "cmd-g1"}}), true);
    // The turn reads the same flag that the command set; that is how the stop reaches it.
    EXPECT_TRUE(turn.stop_flag()->load());
  }
  EXPECT_EQ(call("cancel_generation", {{"generationId", "cmd-g1"}}), false);
  EXPECT_EQ(call("cancel_generation", {{"generationId", ""}}), false);
  EXPECT_TRUE(call("cancel_generation").is_string());  // the argument refusal
}

}  // namespace
}  // namespace mirevast::chat
