#pragma once
// The one road by which relay data enters: for the account's connection, ask the relay for the
// events after the highest number held for the current integration, store each event with its
// raw payload, read the payload into a footprint bar with its levels, mark the bar's stream and
// the connection live, and acknowledge every event the answer named. Each event is stored in a
// transaction of its own, in ascending order of the relay's numbers, so that an interrupted run
// leaves no half-handled event and the next run asks again from the first one not stored. A
// number far past the highest held is not stored, so it never becomes the number asked after.
// Runs only when asked; nothing pulls on a timer.

#include <cstdint>

#include "base/json.hpp"
#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::tradingview {

struct RelayPollResult {
  std::uint64_t events_fetched = 0;  // every element of the answer
  std::uint64_t events_parsed = 0;   // stored by this run, with their bar
  std::uint64_t events_failed = 0;   // stored as failed, or no event at all
  std::uint64_t events_invalid = 0;  // of the failed: unreadable, or numbered implausibly
};

// {"eventsFetched", "eventsParsed", "eventsFailed", "notice"}: the notice says in German how
// many events the relay sent invalid, null when none.
Json relay_poll_result_json(const RelayPollResult& result);

// A failed acknowledgement is logged, not answered: what the run stored stays stored.
TvResult<RelayPollResult> sync_relay_events(runtime::AppState& state);

}  // namespace mirevast::tradingview
