/*
 * Maps rows of the two chat tables to typed records, and those records to the JSON the front end
 * reads. A row reader stops at the first column it cannot read, so the caller gets either a whole
 * record or an error.
 */
#include "assistant/chat/conversations/conversation_record.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"

namespace mirevast::chat {

// A new field needs a line here and another in conversation_json; nothing ties the two together.
std::expected<ConversationRecord, db::DbError> read_conversation_row(const db::TypedColumns& row) {
  ConversationRecord record;
  MIREVAST_TRY(record.id, row.integer("id"));
  MIREVAST_TRY(record.title, row.text("title"));
  MIREVAST_TRY(record.provider, row.text("provider"));
  MIREVAST_TRY(record.model, row.text("model"));
  MIREVAST_TRY(record.created_at, row.text("created_at"));
  MIREVAST_TRY(record.updated_at, row.text("updated_at"));
  MIREVAST_TRY(record.module, row.text("module"));
  return record;
}

// The store reads a message back through this after writing it, so created_at, which the insert
// leaves to the table, reaches the caller too.
std::expected<MessageRecord, db::DbError> read_message_row(const db::TypedColumns& row) {
  MessageRecord record;
  MIREVAST_TRY(record.id, row.integer("id"));
  MIREVAST_TRY(record.conversation_id, row.integer("conversation_id"));
  MIREVAST_TRY(record.role, row.text("role"));
  MIREVAST_TRY(record.content, row.text("content"));
  MIREVAST_TRY(record.created_at, row.text("created_at"));
  MIREVAST_TRY(record.input_mode, row.text("input_mode"));
  return record;
}

// Keys are camelCase where the columns are snake_case: created_at goes out as createdAt.
Json conversation_json(const ConversationRecord& conversation) {
  return Json{{"id", conversation.id},
              {"title", conversation.title},
              {"provider", conversation.provider},
              {"model", conversation.model},
              {"createdAt", conversation.created_at},
              {"updatedAt", conversation.updated_at},
              {"module", conversation.module}};
}

Json message_json(const MessageRecord& message) {
  return Json{{"id", message.id},
              {"conversationId", message.conversation_id},
              {"role", message.role},
              {"content", message.content},
              {"createdAt", message.created_at},
              {"inputMode", message.input_mode}};
}

Json conversations_json(const std::vector<ConversationRecord>& conversations) {
  return json_list(conversations, conversation_json);
}

Json messages_json(const std::vector<MessageRecord>& messages) {
  return json_list(messages, message_json);
}

}  // namespace mirevast::chat
