/*
 * Runs the domain brains for one chat turn and collects what they say. The brains are created
 * afresh, asked in a fixed order, and their answers sorted into facts and failures; a brain the
 * message does not concern appears in neither list. The keyword test the brains use to decide that
 * is here too.
 */
#include "domains/brain/domain_brains.hpp"

#include <algorithm>

#include "base/unicode_case.hpp"
#include "domains/brain/domain_brains_business.hpp"
#include "domains/brain/domain_brains_trading.hpp"
#include "logging/logging.hpp"

namespace mirevast::brain {

namespace {

constexpr std::string_view kOrchestratorTarget = "mirevast::brain::domain_brains";

// What the turn's log says of a failed brain; the engine's words go to the log alone.
constexpr std::string_view kDatabaseFailureText = "Datenbankfehler. Bitte versuche es erneut.";

// This order is the order of the facts and of the failed domains.
std::vector<std::unique_ptr<DomainBrain>> turn_brains() {
  std::vector<std::unique_ptr<DomainBrain>> brains;
  brains.push_back(std::make_unique<PayoutBrain>());
  brains.push_back(std::make_unique<FinanceBrain>());
  brains.push_back(std::make_unique<TradingBrain>());
  brains.push_back(std::make_unique<NetworkingBrain>());
  brains.push_back(std::make_unique<GoalBrain>());
  return brains;
}

void log_failed_brain(std::string_view domain, const db::DbError& error) {
  logging::error(kOrchestratorTarget, "database error", {{"error", error.message}});
  logging::warn(kOrchestratorTarget, "domain brain failed",
                {{"brain", std::string(domain)}, {"error", std::string(kDatabaseFailureText)}});
}

}  // namespace

// Only the message is lower-cased, so the keywords must be lower case already: "Umsatz im Juni"
// matches "umsatz", but a keyword "Umsatz" would match nothing.
bool mentions_any(std::string_view message, std::span<const std::string_view> keywords) {
  const std::string lowered = base::to_lower(message);
  return std::ranges::any_of(keywords, [&](std::string_view keyword) {
    return lowered.find(keyword) != std::string::npos;
  });
}

GatheredFacts gather_domain_facts(db::Pool& pool, std::string_view scope, std::string_view message,
                                  BrainNow now, AccountRecords records) {
  GatheredFacts gathered;
  for (const auto& brain : turn_brains()) {
    auto outcome = records == AccountRecords::on_device
                       ? brain->gather(pool, scope, message, now)
                       : brain->gather_held_here(pool, scope, message, now);
    if (!outcome) {
      log_failed_brain(brain->domain(), outcome.error());
      gathered.failed.emplace_back(brain->domain());
    } else if (*outcome) {
      // The outer layer holds success or failure, the inner one whether the brain had anything to
      // say; an empty inner value is skipped.
      gathered.facts.push_back(std::move(**outcome));
    }
  }
  return gathered;
}

}  // namespace mirevast::brain
