#pragma once
// The write intent of a money write the agent carries out: opened under the call's operation
// id before the write is sent, settled with the record it wrote, refused when the write was
// refused before anything was sent. A write whose outcome is unknown leaves its intent pending
// on the record the owner's page shows (a new invoice or payout, an invoice's payments), so the
// owner sees it among that page's unresolved attempts. It holds the record for nobody: a call
// is never held back by an unrelated attempt, and its operation id already makes a repeat
// harmless at the backend.

#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::write_intents {

struct AgentIntent {
  std::string scope;
  std::string id;
};

// Of a kind ("invoice", "invoice_payment", "payout") on its record: "" for a new invoice or
// payout, the invoice's id for its payments. The German refusal when it cannot be opened.
std::expected<AgentIntent, std::string> open_agent_intent(
    runtime::AppState& state, std::string_view scope, std::string_view operation_id,
    std::string_view kind, std::string_view target, const Json& arguments);

// Failures are logged only: the write stands, and the sweep at start-up settles what stays open.
void settle_agent_intent(runtime::AppState& state, const AgentIntent& intent,
                         std::string_view result_id);
void refuse_agent_intent(runtime::AppState& state, const AgentIntent& intent);

}  // namespace mirevast::write_intents
