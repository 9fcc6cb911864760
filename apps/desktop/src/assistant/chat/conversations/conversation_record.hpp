#pragma once
// A stored conversation and a stored message as the chat reads them, and the JSON forms in
// which the front end receives them. The owner scope and the title bookkeeping of a
// conversation stay in the table: they never reach the front end.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::chat {

struct ConversationRecord {
  std::int64_t id = 0;
  std::string title;
  std::string provider;
  std::string model;
  std::string created_at;  // SQLite's datetime('now') text, UTC
  std::string updated_at;
  std::string module;
};

struct MessageRecord {
  std::int64_t id = 0;
  std::int64_t conversation_id = 0;
  std::string role;  // "system", "user" or "assistant"
  std::string content;
  std::string created_at;
  std::string input_mode;  // "text" or "voice"
};

// The current row of a "SELECT *", each field from the column of its name (db/typed_columns.hpp).
std::expected<ConversationRecord, db::DbError> read_conversation_row(const db::TypedColumns& row);
std::expected<MessageRecord, db::DbError> read_message_row(const db::TypedColumns& row);

// {"id", "title", "provider", "model", "createdAt", "updatedAt", "module"}
Json conversation_json(const ConversationRecord& conversation);
// {"id", "conversationId", "role", "content", "createdAt", "inputMode"}
Json message_json(const MessageRecord& message);

Json conversations_json(const std::vector<ConversationRecord>& conversations);
Json messages_json(const std::vector<MessageRecord>& messages);

}  // namespace mirevast::chat
