#include "domains/answer_checks/trading_note.hpp"

#include "base/json.hpp"
#include "base/try.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/routing/market_request.hpp"
#include "logging/logging.hpp"

namespace mirevast::answer_checks {

namespace {

constexpr std::string_view kTradingTarget = "mirevast::answer_checks";

std::expected<void, db::DbError> audit_flagged_answer(const turn::TradingFacts& facts,
                                                      const std::vector<std::string_view>& found) {
  Json phrases = Json::array();
  for (std::string_view phrase : found) {
    phrases.push_back(phrase);
  }
  const std::string details = Json{{"matched_phrases", std::move(phrases)}}.dump();
  auto connection = facts.pool.acquire();
  if (!connection) {
    return std::unexpected(connection.error());
  }
  MIREVAST_TRY(const std::string scope, facts.owner(connection->get()));
  return audit::insert_risk_audit_log(
      connection->get(), scope, "trading_response_flagged", "chat_message", facts.conversation_id,
      details, audit::RiskLevel::high, audit::AuditResult::denied, std::nullopt);
}

}  // namespace

std::string_view trading_note(const turn::TradingFacts& facts) {
  if (!facts.rule_added) {
    return {};
  }
  const auto found = routing::find_trade_directives(facts.answer);
  if (!found) {
    return kTradingFooter;
  }
  if (auto audited = audit_flagged_answer(facts, *found); !audited) {
    logging::error(kTradingTarget, "flagged trading answer could not be audited",
                   {{"error", audited.error().message},
                    {"conversation_id", std::to_string(facts.conversation_id)}});
  }
  return kTradingAdviceNote;
}

}  // namespace mirevast::answer_checks
