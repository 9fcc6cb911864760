#include "assistant/chat/trading_advice.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::chat {

namespace {

// The entry belongs to whoever owns the conversation.
std::expected<std::string, db::DbError> conversation_scope(sqlite3* db,
                                                           std::int64_t conversation_id) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT scope FROM conversations WHERE id = ?"));
  stmt.bind_int64(1, conversation_id);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::unexpected(db::row_not_found_error());
  }
  return stmt.column_text(0);
}

}  // namespace

std::string_view flag_trading_advice(const turn::TradingCheck& check, bool trading_rule_added,
                                     std::string& answer, const ChatEventSink& sink,
                                     std::int64_t conversation_id, db::Pool& pool) {
  const std::string_view note = check({.rule_added = trading_rule_added,
                                       .answer = answer,
                                       .pool = pool,
                                       .conversation_id = conversation_id,
                                       .owner = [conversation_id](sqlite3* db) {
                                         return conversation_scope(db, conversation_id);
                                       }});
  if (!note.empty()) {
    answer += note;
    send_chat_event(sink, event::Token{std::string(note)});
  }
  return note;
}

}  // namespace mirevast::chat
