#pragma once
// Correlation of long flows: each flow draws a random id and opens the span "flow" with the
// flow's kind and that id, so every log line of one chat turn, import or analysis can be
// found together.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logging/log_span.hpp"

namespace mirevast::logging {

enum class CorrelationFlow {
  chat_turn = 0,
  provider_call = 1,
  tool_execution = 2,
  app_control = 3,
  banking_import = 4,
  invoice_operation = 5,
  admin_action = 6,
  calendar_sync = 7,
  trading_analysis = 8,
  speech_output = 9,
};

// "chat_turn", "provider_call", …
std::string_view correlation_flow_text(CorrelationFlow flow);

// Eight bytes from the operating system's random generator, kept in the order drawn.
class CorrelationId {
 public:
  static CorrelationId generate();
  explicit CorrelationId(const std::array<std::uint8_t, 8>& bytes) : bytes_(bytes) {}

  // 16 lowercase hexadecimal digits, first byte first.
  std::string to_string() const;

  bool operator==(const CorrelationId&) const = default;

 private:
  std::array<std::uint8_t, 8> bytes_;
};

struct CorrelationStart {
  CorrelationId id;
  Span span;  // not entered yet
};

// Draws a fresh id and builds the span flow{flow=<kind> correlation_id=<id>}.
CorrelationStart start_correlation_flow(CorrelationFlow flow);

}  // namespace mirevast::logging
