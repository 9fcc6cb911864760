#pragma once
// The one question that settles a write whose answer was lost: is there a row whose operation id
// is this intent's id, where the write would have landed? Asked of the hosted backend for the
// signed-in account; it only reads, and a failure is never turned into "nothing found".

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/write_intents/reconcile.hpp"
#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::write_intents {

// The written row's id, or none. An intent that another account opened is refused before
// anything is asked.
std::expected<std::optional<std::string>, WriteIntentError> find_write_result(
    runtime::AppState& state, std::string_view kind, std::string_view operation_id);

// The same question for the reconciliation of a cloud account: asked per intent, by its kind
// and id.
WriteLookup hosted_write_lookup(runtime::AppState& state);

// The start-up job for the signed-in account: its intents an earlier run left open are asked of
// the hosted backend, where its writes land, and settled when their row is there. Nothing is
// asked (no session read, no network) while no intent outside this device's account is open.
// Never fails; an account that cannot be resolved counts nothing (its warning is logged).
ReconcileSummary sweep_signed_in_write_intents_at_start(runtime::AppState& state);

}  // namespace mirevast::write_intents
