// The two steps at the end of a turn, on an encrypted live database: the trading note with its
// security-log entry, and the end of an answer the user stopped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/stopped_generation.hpp"
#include "assistant/chat/trading_advice.hpp"
#include "domains/answer_checks/trading_note.hpp"
#include "support/live_database.hpp"

namespace mirevast::chat {
namespace {

// Drives flag_trading_advice and finish_stopped_generation against a live database and records the
// events they send. The fixture opens the database, takes one connection and creates one
// conversation. The sink then passes events to the channel, which copies each into a list that the
// tests read. Messages pile up there until a test clears it, so the tests that make several calls
// empty it in between. Each outcome is checked both as events on the channel and as rows in the
// database, since the two can come apart when a write fails.
class TurnEndChannel : public runtime::Channel {
 public:
  void send(const Json& message) override { messages.push_back(message); }
  std::vector<Json> messages;
};

class TurnEndTest : public ::testing::Test {
 protected:
  TurnEndTest() : connection(*live.pool().acquire()) {
    conversation = create_conversation(db(), "ollama", "llama3.1", "trading", "local")->id;
  }

  sqlite3* db() const { return connection.get(); }

  // The order of these members matters: the connection is taken from this database's pool during
  // construction, and is destroyed before the database because members go in reverse order.
  testing::LiveDatabase live;
  db::PooledConnection connection;
  std::shared_ptr<TurnEndChannel> channel = std::make_shared<TurnEndChannel>();
  // Declared after the channel it is given. The id "g1" comes back as generationId in the events
  // compared below.
  ChatEventSink sink{"g1", channel, nullptr};
  std::int64_t conversation = 0;
};

TEST_F(TurnEndTest, ATradingAnswerGetsTheFooterOrTheAdviceNoteAndItsAuditEntry) {
  const struct {
    bool rule;
    const char* answer;
    std::string_view appended;
  } cases[] = {
      {false, "Kaufe jetzt!", ""},
      {true, "Bullishes Szenario: 62 %.", answer_checks::kTradingFooter},
      {true, "Du solltest jetzt kaufen.", answer_checks::kTradingAdviceNote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    channel->messages.clear();
    std::string answer = c.answer;
    // The answer is passed by reference and grows in place, while the return value is only the
    // part that was added. Both are checked, and the same part must reach the channel as one token
    // event.
    EXPECT_EQ(flag_trading_advice(answer_checks::trading_note, c.rule, answer, sink, conversation,
                                  live.pool()),
              c.appended);
    EXPECT_EQ(answer, std::string(c.answer) + std::string(c.appended));
    if (c.appended.empty()) {
      EXPECT_TRUE(channel->messages.empty());
    } else {
      ASSERT_EQ(channel->messages.size(), 1u);
      EXPECT_EQ(channel->messages[0]["type"], "token");
      EXPECT_EQ(channel->messages[0]["content"], c.appended);
    }
  }
  // The database is not emptied between the cases, so one row in total means that only the answer
  // with the advice note was logged; the footer alone leaves no entry.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs"), 1);
  // The entity id is the conversation's id, although the entity type reads chat_message. The
  // overlapping phrases "jetzt kaufen" and "solltest jetzt kaufen" are both listed.
  EXPECT_EQ(live.text("SELECT action || ' ' || entity_type || ' ' || entity_id || ' ' || "
                      "risk_level || ' ' || result || ' ' || details_json FROM audit_logs"),
            "trading_response_flagged chat_message " + std::to_string(conversation) +
                R"( high denied {"matched_phrases":["jetzt kaufen","solltest jetzt kaufen"]})");
}

TEST_F(TurnEndTest, AFailedAuditEntryStillSendsTheAdviceNote) {
  // The trigger makes SQLite abort each insert into audit_logs, so the log entry fails while the
  // rest of the database keeps working. The user must still get the note.
  live.exec(
      "CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'disk "
      "full'); END");
  std::string answer = "Go long!";
  EXPECT_EQ(flag_trading_advice(answer_checks::trading_note, true, answer, sink, conversation,
                                live.pool()),
            answer_checks::kTradingAdviceNote);
  EXPECT_EQ(answer, "Go long!" + std::string(answer_checks::kTradingAdviceNote));
  ASSERT_EQ(channel->messages.size(), 1u);
  EXPECT_EQ(channel->messages[0]["content"], answer_checks::kTradingAdviceNote);
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(TurnEndTest, AStopBeforeAnyTextStoresNothingAndSaysCancelled) {
  // Text of nothing but white space counts as no text. The call still succeeds, because an error
  // event of kind cancelled is the regular end here.
  for (const char* partial : {"", "  \n "}) {
    channel->messages.clear();
    ASSERT_TRUE(finish_stopped_generation(db(), sink, partial, conversation, "text"));
    ASSERT_EQ(channel->messages.size(), 1u);
    EXPECT_EQ(
        channel->messages[0].dump(),
        R"({"generationId":"g1","type":"error","kind":"cancelled","message":"Abgebrochen."})");
  }
  EXPECT_EQ(live.integer("SELECT count(*) FROM messages"), 0);
}

TEST_F(TurnEndTest, AStopAfterSomeTextStoresItWithoutMarkersAndEndsWithDone) {
  // An old time is set first, because the conversation was created only a moment ago and a fresh
  // time could equal the one it already has.
  live.exec("UPDATE conversations SET updated_at = '2024-01-01 00:00:00'");
  // The marker is cut out and the trailing space dropped, so "Hallo <memory_context>Welt " is
  // stored as "Hallo Welt".
  ASSERT_TRUE(
      finish_stopped_generation(db(), sink, "Hallo <memory_context>Welt ", conversation, "voice"));
  EXPECT_EQ(live.text("SELECT role || '|' || content || '|' || input_mode FROM messages"),
            "assistant|Hallo Welt|voice");
  EXPECT_NE(live.text("SELECT updated_at FROM conversations"), "2024-01-01 00:00:00");
  ASSERT_EQ(channel->messages.size(), 1u);
  // The whole text is compared, so the order of the members counts too. The messageId must be that
  // of the row just stored.
  EXPECT_EQ(channel->messages[0].dump(),
            R"({"generationId":"g1","type":"done","messageId":)" +
                std::to_string(live.integer("SELECT id FROM messages")) + R"(,"conversationId":)" +
                std::to_string(conversation) + R"(,"contextModules":[]})");

  // A conversation gone meanwhile: the error, and no event.
  channel->messages.clear();
  // The fixture made a single conversation, so the next id belongs to none. The text is not blank,
  // as blank text would end as cancelled without storing a message.
  auto gone = finish_stopped_generation(db(), sink, "Rest", conversation + 1, "text");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().kind, ChatError::Kind::conversation_missing);
  EXPECT_TRUE(channel->messages.empty());
}

}  // namespace
}  // namespace mirevast::chat
