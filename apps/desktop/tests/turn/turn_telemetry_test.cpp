/*
 * Checks the turn's measurements: the estimated prompt size, the rounding of latency and the form
 * of the trace ids.
 */
#include "turn/turn_telemetry.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace mirevast::turn {
namespace {

TEST(TurnTelemetry, PromptSizeIsContentBytesOverFourAndLatencyIsRoundedDown) {
  const std::vector<ai::ChatMessage> prompt = {{ai::ChatRole::System, "0123456789"},
                                               {ai::ChatRole::User, "Grüße"}};  // 10 + 7 bytes
  const PromptSize size = measure_prompt(prompt);
  // The bytes are summed before dividing: 17 / 4 gives 4, while dividing each message first would
  // give 2 + 1 = 3.
  EXPECT_EQ(size.estimated_tokens, 4u);
  EXPECT_EQ(size.messages, 2u);
  EXPECT_EQ(measure_prompt({}).estimated_tokens, 0u);
  EXPECT_EQ(measure_prompt({}).messages, 0u);
  EXPECT_EQ(whole_milliseconds(std::chrono::nanoseconds(1'999'900'000)), 1999);
}

TEST(TurnTelemetry, TraceIdsAreTimeAndEightFreshCharacters) {
  const TurnTraceIds trace = start_turn_trace();
  const std::regex form("[0-9]+-[A-Za-z0-9]{8}");
  EXPECT_TRUE(std::regex_match(trace.trace_id, form)) << trace.trace_id;
  EXPECT_TRUE(std::regex_match(trace.turn_id, form)) << trace.turn_id;
  // Only the random endings are compared, since both ids may carry the same time.
  EXPECT_NE(trace.trace_id.substr(trace.trace_id.size() - 8),
            trace.turn_id.substr(trace.turn_id.size() - 8));
}

}  // namespace
}  // namespace mirevast::turn
