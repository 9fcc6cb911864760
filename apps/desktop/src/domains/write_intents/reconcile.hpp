#pragma once
// Asks the store what became of every pending write intent of one account and settles those
// whose row it finds. It only ever confirms: a row not found leaves the intent pending and
// holding its record, since the write may still land. It never writes business data, repeats,
// refuses or releases anything. Run on request for the account in use (a cloud account's writes
// are asked of the hosted backend, where they land) and at start-up for the on-device account
// and, once the application state is set up, for the signed-in account.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "db/pool.hpp"
#include "domains/write_intents/write_intent_error.hpp"
#include "domains/write_intents/write_intent_store.hpp"

namespace mirevast::write_intents {

struct ReconcileSummary {
  std::uint64_t settled = 0;     // found and recorded as settled by this run
  std::uint64_t still_open = 0;  // no row, no owner, or resolved otherwise meanwhile
  std::uint64_t unanswered = 0;  // the store could not be asked, or the settle failed
};

// {"settled", "stillOpen", "unanswered"}.
Json reconcile_summary_json(const ReconcileSummary& summary);

// The decimal id of the intent's written row in its own scope, or none; an intent without an
// owner is never matched.
std::expected<std::optional<std::string>, WriteIntentError> lookup_write_result(
    db::Pool& pool, const WriteIntent& intent);

// Where one intent's write is looked for: its row's id, none, or why nobody could look.
using WriteLookup =
    std::function<std::expected<std::optional<std::string>, WriteIntentError>(const WriteIntent&)>;

// Fails only when the pending intents cannot be read (logged as a warning); every failure for
// one intent is logged and counted, and the run goes on. Without a lookup the local store is
// asked (lookup_write_result).
std::expected<ReconcileSummary, WriteIntentError> reconcile_pending_intents(
    db::Pool& pool, std::string_view scope, const WriteLookup& lookup = nullptr);

// The start-up job: the on-device account only, never the network. Never fails; a list that
// cannot be read counts nothing (its warning is logged).
ReconcileSummary sweep_write_intents_at_start(db::Pool& pool);

}  // namespace mirevast::write_intents
