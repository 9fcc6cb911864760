#pragma once
// What the relay answers and what it is sent: the integration it issued (its id and secret),
// the waiting events, and the acknowledgement. Answers are read strictly: keys matched exactly,
// unknown keys skipped, a key given twice or a missing one refused, integers without fraction,
// nesting bounded. The events are read one element at a time, so that one bad element never
// holds back the others; a bad element still names its "id" when that can be read, so that it
// can be acknowledged and is not offered again and again.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::tradingview {

// The deepest nesting of arrays and objects an answer may have, the answer's own level counted.
inline constexpr std::size_t kAnswerDepth = 256;

struct ProvisionedIntegration {
  std::string integration_id;
  std::string secret;
};

struct RelayEvent {
  std::uint64_t id = 0;  // the relay's number of the event, at most 2^63 - 1 so that it is stored
  std::string event_id;
  std::string symbol;
  std::string timeframe;
  std::int64_t fired_at = 0;  // milliseconds since 1970, UTC
  std::string received_at;
  Json payload;
};

// One element of the events answer: the event, or why it is no event (English, for the log),
// with the "id" when that alone could be read.
struct RelayElement {
  std::optional<std::uint64_t> id;
  std::expected<RelayEvent, std::string> event;
};

// Letters, digits and "._~-", 1 to 128 of them: an id that goes into a path unescaped.
bool is_valid_integration_id(std::string_view id);

// Failures are the short German description the user reads after "Ungültige Antwort vom
// Relay: ".
std::expected<ProvisionedIntegration, std::string> read_provisioned_integration(
    std::string_view body);
std::expected<std::vector<RelayElement>, std::string> read_relay_events(std::string_view body);
// Its "deleted" count is read and not used.
std::expected<void, std::string> read_ack_response(std::string_view body);

// {"ids":[…]} in the order given.
std::string ack_request_body(std::span<const std::uint64_t> ids);

}  // namespace mirevast::tradingview
