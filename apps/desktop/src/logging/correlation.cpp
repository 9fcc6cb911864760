/*
 * Gives a flow a random 64-bit id and a span that carries it. start_correlation_flow draws the id,
 * renders it as hex into the span's fields and returns both; the caller must still enter the span
 * for log lines to show it.
 */
#include "logging/correlation.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace mirevast::logging {

namespace {

void fill_random(std::uint8_t* data, std::size_t size) {
  // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
  // advances by what came and retries on EINTR.
  while (size > 0) {
    const ssize_t got = getrandom(data, size, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Only on a kernel without getrandom; nothing sensible can go on without randomness.
      std::perror("getrandom");
      std::abort();
    }
    data += got;
    size -= static_cast<std::size_t>(got);
  }
}

}  // namespace

std::string_view correlation_flow_text(CorrelationFlow flow) {
  switch (flow) {
    case CorrelationFlow::chat_turn:
      return "chat_turn";
    case CorrelationFlow::provider_call:
      return "provider_call";
    case CorrelationFlow::tool_execution:
      return "tool_execution";
    case CorrelationFlow::app_control:
      return "app_control";
    case CorrelationFlow::banking_import:
      return "banking_import";
    case CorrelationFlow::invoice_operation:
      return "invoice_operation";
    case CorrelationFlow::admin_action:
      return "admin_action";
    case CorrelationFlow::calendar_sync:
      return "calendar_sync";
    case CorrelationFlow::trading_analysis:
      return "trading_analysis";
    case CorrelationFlow::speech_output:
      return "speech_output";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so compilers can
  // warn about a missing case.
  return "chat_turn";
}

CorrelationId CorrelationId::generate() {
  std::array<std::uint8_t, 8> bytes{};
  fill_random(bytes.data(), bytes.size());
  return CorrelationId(bytes);
}

std::string CorrelationId::to_string() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(16);
  for (std::uint8_t byte : bytes_) {
    // High half first and always two digits: 0x0A becomes "0a", so eight bytes give exactly 16
    // characters.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

CorrelationStart start_correlation_flow(CorrelationFlow flow) {
  const CorrelationId id = CorrelationId::generate();
  Span span("flow", {{"flow", std::string(correlation_flow_text(flow))},
                     {"correlation_id", id.to_string()}});
  return CorrelationStart{id, std::move(span)};
}

}  // namespace mirevast::logging
