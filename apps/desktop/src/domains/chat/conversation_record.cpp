#include "domains/chat/conversation_record.hpp"

#include <sqlite3.h>

#include <string_view>

#include "base/try.hpp"

namespace mirevast::chat {

namespace {

db::DbError decoding_error(std::string_view column, std::string_view what) {
  return {db::DbErrorKind::engine, SQLITE_MISMATCH,
          "column " + std::string(column) + ": " + std::string(what)};
}

// The position of the named column in the row, and whether it holds the expected type.
std::expected<int, db::DbError> typed_column(const db::Statement& row, std::string_view name,
                                             int type) {
  sqlite3_stmt* stmt = row.handle();
  for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
    if (name == sqlite3_column_name(stmt, column)) {
      if (sqlite3_column_type(stmt, column) != type) {
        return std::unexpected(decoding_error(name, "value of another type"));
      }
      return column;
    }
  }
  return std::unexpected(decoding_error(name, "missing"));
}

std::expected<std::string, db::DbError> text_column(const db::Statement& row,
                                                    std::string_view name) {
  MIREVAST_TRY(const int column, typed_column(row, name, SQLITE_TEXT));
  return row.column_text(column);
}

std::expected<std::int64_t, db::DbError> integer_column(const db::Statement& row,
                                                        std::string_view name) {
  MIREVAST_TRY(const int column, typed_column(row, name, SQLITE_INTEGER));
  return row.column_int64(column);
}

template <typename Record, typename Write>
Json list_json(const std::vector<Record>& records, Write write) {
  Json list = Json::array();
  for (const Record& record : records) {
    list.push_back(write(record));
  }
  return list;
}

}  // namespace

std::expected<ConversationRecord, db::DbError> read_conversation_row(const db::Statement& row) {
  ConversationRecord record;
  MIREVAST_TRY(record.id, integer_column(row, "id"));
  MIREVAST_TRY(record.title, text_column(row, "title"));
  MIREVAST_TRY(record.provider, text_column(row, "provider"));
  MIREVAST_TRY(record.model, text_column(row, "model"));
  MIREVAST_TRY(record.created_at, text_column(row, "created_at"));
  MIREVAST_TRY(record.updated_at, text_column(row, "updated_at"));
  MIREVAST_TRY(record.module, text_column(row, "module"));
  return record;
}

std::expected<MessageRecord, db::DbError> read_message_row(const db::Statement& row) {
  MessageRecord record;
  MIREVAST_TRY(record.id, integer_column(row, "id"));
  MIREVAST_TRY(record.conversation_id, integer_column(row, "conversation_id"));
  MIREVAST_TRY(record.role, text_column(row, "role"));
  MIREVAST_TRY(record.content, text_column(row, "content"));
  MIREVAST_TRY(record.created_at, text_column(row, "created_at"));
  MIREVAST_TRY(record.input_mode, text_column(row, "input_mode"));
  return record;
}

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
  return list_json(conversations, conversation_json);
}

Json messages_json(const std::vector<MessageRecord>& messages) {
  return list_json(messages, message_json);
}

}  // namespace mirevast::chat
