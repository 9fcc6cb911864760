// The chat's storage on an encrypted, migrated database, as the turn uses it.

#include "assistant/chat/conversations/conversation_store.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/chat_context_sources.hpp"
#include "assistant/chat/context/turn_history.hpp"
#include "support/live_database.hpp"

namespace mirevast::chat {
namespace {

// Fixture with a live database of its own for each test and one connection held from that
// database's pool. The store functions get the raw handle through db(), while live runs SQL beside
// them to set up rows or to check what was really written.
class ConversationStoreTest : public ::testing::Test {
 protected:
  ConversationStoreTest() : connection(*live.pool().acquire()) {}

  sqlite3* db() const { return connection.get(); }

  // Must stay declared before connection. Members are built in declaration order and destroyed in
  // reverse, so the pool exists when the connection is acquired and outlives it.
  testing::LiveDatabase live;
  db::PooledConnection connection;
};

TEST_F(ConversationStoreTest, ANewConversationKeepsItsModuleAndThePlaceholderUntilTitled) {
  // The arguments are provider, model, module and scope. Later reads have to repeat the scope
  // "local", or the conversation counts as missing.
  auto created = create_conversation(db(), "ollama", "llama3.1", "trading", "local");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->title, "Neue Unterhaltung");
  EXPECT_EQ(created->module, "trading");
  EXPECT_EQ(created->provider, "ollama");
  EXPECT_EQ(created->model, "llama3.1");
  // The scope must not leak into the JSON, so the whole dump is searched for the word and not just
  // one key.
  EXPECT_EQ(conversation_json(*created).dump().find("scope"), std::string::npos);

  ASSERT_TRUE(set_auto_title(db(), "Meine Rechnungen", created->id));
  EXPECT_EQ(get_conversation(db(), created->id, "local")->title, "Meine Rechnungen");
  // Setting the automatic title also sets this flag. No WHERE is needed because the test creates a
  // single conversation.
  EXPECT_EQ(live.integer("SELECT title_backfilled FROM conversations"), 1);

  // A title the user typed stays; an unknown id is no failure.
  ASSERT_TRUE(rename_conversation(db(), created->id, "local", "Eigener Titel"));
  // Success here does not mean that the title was written: "Abgeleitet" is dropped without an
  // error, and only the read at the end shows that "Eigener Titel" survived.
  EXPECT_TRUE(set_auto_title(db(), "Abgeleitet", created->id));
  EXPECT_TRUE(set_auto_title(db(), "Abgeleitet", 999));
  EXPECT_TRUE(touch_conversation(db(), 999));
  EXPECT_EQ(get_conversation(db(), created->id, "local")->title, "Eigener Titel");
}

TEST_F(ConversationStoreTest, AnAnswerIsStoredWithTheConversationMarkedOrNotAtAll) {
  const auto created = create_conversation(db(), "ollama", "llama3.1", "chat", "local");
  ASSERT_TRUE(created);
  // Backdated so that the strict comparison below can show the change. The timestamps count whole
  // seconds, and creation and answer may well fall into the same one.
  live.exec("UPDATE conversations SET updated_at = '2000-01-01 00:00:00'");
  const auto stored = store_answer(db(), created->id, "Drei Rechnungen sind offen.", "voice");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->role, "assistant");
  EXPECT_EQ(stored->content, "Drei Rechnungen sind offen.");
  EXPECT_EQ(live.integer("SELECT updated_at > '2000-01-01 00:00:00' FROM conversations"), 1);

  // The table holds one conversation, so its id plus one belongs to none. The count of 1 below
  // then proves that the refused answer left no row behind.
  const auto missing = store_answer(db(), created->id + 1, "Verloren", "text");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ChatError::Kind::conversation_missing);
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages"), 1);
}

TEST_F(ConversationStoreTest, AnotherScopesConversationIsMissingLikeAnUnknownOne) {
  const auto mine = create_conversation(db(), "openai", "gpt-4o-mini", "chat", "local");
  ASSERT_TRUE(mine);
  // Two pairs give the right id under a foreign scope, the third an unknown id under the right
  // scope. All three must end in the same error kind, so a caller cannot tell that another scope's
  // conversation exists.
  for (const auto& [id, scope] : {std::pair<std::int64_t, const char*>{mine->id, "cloud:o1"},
                                  {mine->id, "unattributed"},
                                  {mine->id + 1, "local"}}) {
    auto found = get_conversation(db(), id, scope);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().kind, ChatError::Kind::conversation_missing);
    auto renamed = rename_conversation(db(), id, scope, "x");
    ASSERT_FALSE(renamed);
    EXPECT_EQ(renamed.error().kind, ChatError::Kind::conversation_missing);
    // Deleting nothing is a plain false and not an error, unlike the read and the rename above.
    EXPECT_EQ(delete_conversation(db(), id, scope), false);
  }
  // The placeholder is still there, so none of the three rounds renamed or deleted the row.
  EXPECT_EQ(live.text("SELECT title FROM conversations"), "Neue Unterhaltung");
}

TEST_F(ConversationStoreTest, MessagesComeBackInInsertOrderAndABadRoleIsADatabaseError) {
  const auto conversation = create_conversation(db(), "openai", "gpt-4o-mini", "chat", "local");
  ASSERT_TRUE(conversation);
  // A conversation without messages is a successful, empty list and not an error.
  auto empty = list_messages(db(), conversation->id);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  auto spoken = insert_message(db(), conversation->id, "user", "Hallo", "voice");
  ASSERT_TRUE(spoken);
  EXPECT_EQ(spoken->input_mode, "voice");
  // 19 characters is the length of a timestamp such as "2024-01-01 00:00:00".
  EXPECT_EQ(spoken->created_at.size(), 19u);  // filled by the database
  ASSERT_TRUE(insert_message(db(), conversation->id, "assistant", "Hallo Welt", "text"));
  // Equal timestamps: the id keeps the order.
  live.exec("UPDATE messages SET created_at = '2024-01-01 00:00:00'");
  auto messages = list_messages(db(), conversation->id);
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->size(), 2u);
  EXPECT_EQ((*messages)[0].content, "Hallo");
  // Compared as text, which fixes the key names and their order as well as the values.
  EXPECT_EQ(message_json((*messages)[1]).dump(),
            R"({"id":)" + std::to_string((*messages)[1].id) + R"(,"conversationId":)" +
                std::to_string(conversation->id) +
                R"(,"role":"assistant","content":"Hallo Welt","createdAt":"2024-01-01 00:00:00",)"
                R"("inputMode":"text"})");

  // The conversation exists, so the role alone causes the refusal and the kind is database, not
  // conversation_missing.
  auto refused = insert_message(db(), conversation->id, "tool", "x", "text");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ChatError::Kind::database);
  // A conversation deleted meanwhile: its message has nowhere to go.
  ASSERT_EQ(delete_conversation(db(), conversation->id, "local"), true);
  auto orphan = insert_message(db(), conversation->id, "assistant", "spät", "text");
  ASSERT_FALSE(orphan);
  EXPECT_EQ(orphan.error().kind, ChatError::Kind::conversation_missing);
  // Neither the late message nor the two stored earlier remain: deleting the conversation took its
  // messages along.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM messages"), 0);
}

// A turn reads as many of the newest messages as the model is shown, oldest first, and the
// whole conversation only when a statement of the assistant's is to be checked in it.
TEST_F(ConversationStoreTest, ATurnReadsTheTailItsBudgetShowsOrAllWhenAClaimIsChecked) {
  const auto conversation = create_conversation(db(), "ollama", "llama3.1", "chat", "local");
  ASSERT_TRUE(conversation);
  // Writes "Nachricht 1" to "Nachricht 30" in one statement; the recursion adds its last row at i
  // = 29. The number in the text lets the checks below tell which messages were read.
  live.exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) INSERT INTO "
      "messages (conversation_id, role, content) SELECT " +
      std::to_string(conversation->id) + ", 'user', 'Nachricht ' || i FROM n");
  const struct {
    std::string_view message;
    std::size_t read;
  } cases[] = {
      {"Hallo!", 2},                                    // light language
      {"Wie viele Kunden habe ich?", 8},                // standard reasoning
      {"Warum sinkt mein Umsatz?", 12},                 // deep reasoning
      {"Du hast gesagt, der Umsatz war 12.500 €", 30},  // a claim to check
      {"Zeig mir die offenen Posten", 4},               // an action
      {"Zeig mir, was ich dem Kunden schulde", 6},      // an action with a reference
  };
  const std::vector<turn::ContextSource> sources = app::chat_context_sources();
  for (const auto& c : cases) {
    const auto history = read_turn_history(db(), conversation->id, c.message, sources);
    ASSERT_TRUE(history) << c.message;
    ASSERT_EQ(history->size(), c.read) << c.message;
    // The tail ends at message 30, so reading 8 starts at 31 - 8 = 23, and reading all 30 starts
    // at 1.
    EXPECT_EQ(history->front().content, "Nachricht " + std::to_string(31 - c.read)) << c.message;
    EXPECT_EQ(history->back().content, "Nachricht 30") << c.message;
  }
}

TEST_F(ConversationStoreTest, AChangedSchemaIsADecodingErrorNotAnEmptyField) {
  const auto conversation = create_conversation(db(), "openai", "gpt-4o-mini", "chat", "local");
  ASSERT_TRUE(conversation);
  // X'41' is a blob of one byte. SQLite keeps a blob as it is even in a text column, so the read
  // meets a value of the wrong type and must report it instead of passing on an empty or converted
  // model.
  live.exec("UPDATE conversations SET model = X'41'");
  auto read = get_conversation(db(), conversation->id, "local");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().kind, ChatError::Kind::database);
  EXPECT_EQ(read.error().detail, "column model: value of another type");
}

}  // namespace
}  // namespace mirevast::chat
