#pragma once
// The machine-readable trail of a chat turn in the log: events that share the turn's trace id
// and turn id, so that the lines of one turn can be joined. Each is written at info level and
// costs only the filter check when info is not wanted.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ai_diru/chat.hpp"
#include "logging/logging.hpp"

namespace mirevast::turn {

// Made once per turn; the instant is the turn's start, from which its latency is measured.
struct TurnTraceIds {
  std::string trace_id;
  std::string turn_id;
  std::chrono::steady_clock::time_point started;
};

// Nanoseconds since 1970 in decimal (0 before), "-", and 8 random letters and digits.
std::string new_trace_id();

TurnTraceIds start_turn_trace();

// Whole milliseconds, rounded down.
std::int64_t whole_milliseconds(std::chrono::nanoseconds elapsed);

struct PromptSize {
  std::size_t estimated_tokens = 0;  // content bytes ÷ 4, without a tokenizer
  std::size_t messages = 0;
};
PromptSize measure_prompt(std::span<const ai::ChatMessage> messages);

// One event of the trail: trace_id, turn_id and event first, then the event's own fields.
void emit_turn_event(const TurnTraceIds& trace, std::string_view event,
                     std::initializer_list<logging::Field> own);

// A call to an outside provider ("shopify") finished or failed.
void emit_tool_call(const TurnTraceIds& trace, std::string_view provider, bool success,
                    std::chrono::nanoseconds elapsed);

// Right after the turn context was built.
void emit_context_built(const TurnTraceIds& trace, const PromptSize& prompt);

// The usage status forced a provider off ("exa").
void emit_budget_degraded(const TurnTraceIds& trace, std::string_view skipped_provider);

// What a turn's answer costs, as the router classes it.
enum class CostClass { Free, Cheap, Normal, Expensive };

// "Free", "Cheap", "Normal", "Expensive".
std::string_view cost_class_name(CostClass cost);

// The end of an answered turn; the cost class by its name.
void emit_turn_complete(const TurnTraceIds& trace, std::string_view cost_class, bool success);

}  // namespace mirevast::turn
