#include "assistant/chat/trading_advice.hpp"

#include "base/json.hpp"
#include "base/try.hpp"
#include "db/statement.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/routing/market_request.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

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

std::expected<void, db::DbError> audit_flagged_answer(db::Pool& pool, std::int64_t conversation_id,
                                                      const std::vector<std::string_view>& found) {
  Json phrases = Json::array();
  for (std::string_view phrase : found) {
    phrases.push_back(phrase);
  }
  const std::string details = Json{{"matched_phrases", std::move(phrases)}}.dump();
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(connection.error());
  }
  MIREVAST_TRY(const std::string scope, conversation_scope(connection->get(), conversation_id));
  return audit::insert_risk_audit_log(
      connection->get(), scope, "trading_response_flagged", "chat_message", conversation_id,
      details, audit::RiskLevel::high, audit::AuditResult::denied, std::nullopt);
}

void append_and_show(std::string& answer, const ChatEventSink& sink, std::string_view note) {
  answer += note;
  send_chat_event(sink, event::Token{std::string(note)});
}

}  // namespace

TradingNote flag_trading_advice(bool trading_rule_added, std::string& answer,
                                const ChatEventSink& sink, std::int64_t conversation_id,
                                db::Pool& pool) {
  if (!trading_rule_added) {
    return TradingNote::none;
  }
  const auto found = routing::find_trade_directives(answer);
  if (!found) {
    append_and_show(answer, sink, kTradingFooter);
    return TradingNote::footer;
  }
  if (auto audited = audit_flagged_answer(pool, conversation_id, *found); !audited) {
    logging::error(
        kTarget, "flagged trading answer could not be audited",
        {{"error", audited.error().message}, {"conversation_id", std::to_string(conversation_id)}});
  }
  append_and_show(answer, sink, kTradingAdviceNote);
  return TradingNote::advice_note;
}

}  // namespace mirevast::chat
