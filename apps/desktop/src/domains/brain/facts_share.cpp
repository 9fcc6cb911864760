/*
 * Supplies the business facts of a model turn: domain_facts_source wraps domain_facts_share, which
 * resolves the account, has the brains gather for that account's scope and passes on the facts
 * with the names of the failed domains.
 */
#include "domains/brain/facts_share.hpp"

#include <chrono>

#include "domains/account/account_scope.hpp"
#include "domains/account/account_turn.hpp"
#include "domains/brain/domain_brains.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::brain {

namespace {

constexpr std::string_view kFactsShareTarget = "mirevast::brain";

turn::ContextShare domain_facts_share(const turn::ContextRequest& request) {
  runtime::AppState& state = request.state;
  if (!request.domain_brains || state.pool == nullptr ||
      (request.shares.nodes == 0 && request.shares.memories == 0)) {
    return {};
  }
  const auto lookup = account::share_account(request.account, kFactsShareTarget,
                                             "domain context skipped: account not resolvable");
  if (!lookup) {
    return {};
  }
  // Only the local scope counts as held on the device; any other scope is treated as hosted.
  const AccountRecords records =
      lookup->scope == account::kLocalScope ? AccountRecords::on_device : AccountRecords::hosted;
  GatheredFacts gathered = gather_domain_facts(*state.pool, lookup->scope, request.question,
                                               std::chrono::system_clock::now(), records);
  // Has to follow the gathering, since it covers the time the reads took. A change also drops the
  // names of the failed domains.
  if (turn::account_changed_mid_turn(state, lookup->user_id)) {
    logging::warn(kFactsShareTarget, "account changed mid-turn; domain context discarded");
    return {};
  }
  return {.facts = std::move(gathered.facts), .failed_domains = std::move(gathered.failed)};
}

}  // namespace

turn::ContextSource domain_facts_source() {
  return {
      .name = "domain_facts", .place = turn::ContextPlace::knowledge, .read = domain_facts_share};
}

}  // namespace mirevast::brain
