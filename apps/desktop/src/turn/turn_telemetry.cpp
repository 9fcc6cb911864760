/*
 * Builds the log events of a turn and the ids that join them. A turn starts with start_turn_trace,
 * whose result is passed to each emitter; these turn their values into text fields and hand them
 * to emit_turn_event, which puts the shared ids in front and logs at info level. Nothing is kept
 * between calls except the random generator of each thread.
 */
#include "turn/turn_telemetry.hpp"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "logging/logging.hpp"

namespace mirevast::turn {

namespace {

constexpr std::string_view kTarget = "mirevast::turn::turn_telemetry";
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string text_of(bool value) {
  return value ? "true" : "false";
}

}  // namespace

// trace_id, turn_id and event first, then the event's own fields.
void emit_turn_event(const TurnTraceIds& trace, std::string_view event,
                     std::initializer_list<logging::Field> own) {
  // Leaves before the field list is assembled when info is filtered out.
  if (!logging::enabled(logging::Level::info)) {
    return;
  }
  std::vector<logging::Field> fields = {
      {"trace_id", trace.trace_id}, {"turn_id", trace.turn_id}, {"event", std::string(event)}};
  fields.insert(fields.end(), own.begin(), own.end());
  logging::log_event(logging::Level::info, kTarget, event, fields);
}

std::string new_trace_id() {
  // One generator per thread, seeded on its first use, so concurrent turns need no lock.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // Both bounds are inclusive, hence size minus one: indexes 0 to 61 for the 62 characters.
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  using namespace std::chrono;
  const auto since_1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
  // A clock set before 1970 gives a negative count, which is clamped to 0 so the id never starts
  // with a minus sign.
  std::string id = std::to_string(std::max<std::int64_t>(since_1970.count(), 0)) + "-";
  for (int i = 0; i < 8; ++i) {
    id += kAlphabet[pick(generator)];
  }
  return id;
}

TurnTraceIds start_turn_trace() {
  std::string trace_id = new_trace_id();
  std::string turn_id = new_trace_id();
  return {std::move(trace_id), std::move(turn_id), std::chrono::steady_clock::now()};
}

std::int64_t whole_milliseconds(std::chrono::nanoseconds elapsed) {
  // The cast truncates: 1,999,999 ns becomes 1 ms.
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

PromptSize measure_prompt(std::span<const ai::ChatMessage> messages) {
  std::size_t bytes = 0;
  for (const ai::ChatMessage& message : messages) {
    bytes += message.content.size();
  }
  // Integer division, so 10 bytes count as 2 tokens and 3 bytes as 0. Bytes are summed, not
  // characters, so an umlaut in UTF-8 weighs two.
  return {bytes / 4, messages.size()};
}

void emit_tool_call(const TurnTraceIds& trace, std::string_view provider, bool success,
                    std::chrono::nanoseconds elapsed) {
  emit_turn_event(trace, "tool.call",
                  {{"provider", std::string(provider)},
                   {"success", text_of(success)},
                   {"latency_ms", std::to_string(whole_milliseconds(elapsed))}});
}

void emit_context_built(const TurnTraceIds& trace, const PromptSize& prompt) {
  emit_turn_event(trace, "context.built",
                  {{"estimated_tokens", std::to_string(prompt.estimated_tokens)},
                   {"turns_included", std::to_string(prompt.messages)}});
}

void emit_budget_degraded(const TurnTraceIds& trace, std::string_view skipped_provider) {
  emit_turn_event(trace, "cost.budget_degraded",
                  {{"skipped_provider", std::string(skipped_provider)}});
}

void emit_turn_complete(const TurnTraceIds& trace, std::string_view cost_class, bool success) {
  // Both instants come from the steady clock, so a change of the system time during the turn
  // cannot distort the latency.
  const auto elapsed = std::chrono::steady_clock::now() - trace.started;
  emit_turn_event(trace, "turn.complete",
                  {{"cost_class", std::string(cost_class)},
                   {"total_latency_ms", std::to_string(whole_milliseconds(elapsed))},
                   {"success", text_of(success)}});
}

std::string_view cost_class_name(CostClass cost) {
  constexpr std::array<std::string_view, 4> kNames = {"Free", "Cheap", "Normal", "Expensive"};
  // The enumerator's value is the index, so the names must stay in the order of CostClass: Normal
  // is 2 and picks the third entry.
  return kNames[static_cast<std::size_t>(cost)];
}

}  // namespace mirevast::turn
