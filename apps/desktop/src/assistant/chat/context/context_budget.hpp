#pragma once
// How much context a turn may carry, chosen from the wording of the user's message alone: a
// greeting needs no remembered facts, a question across sales, bank and invoices needs many.

#include <cstddef>
#include <string_view>

namespace mirevast::chat {

enum class TurnComplexity {
  light_language,
  standard_reasoning,
  deep_reasoning,
  tool_execution,
  cross_domain_analysis,
};

// "light_language", …: the name the log and the verifier use.
std::string_view turn_complexity_name(TurnComplexity complexity);

struct ContextBudget {
  TurnComplexity complexity = TurnComplexity::standard_reasoning;
  std::size_t graph_terms = 0;       // search terms for the brain-graph lookup
  std::size_t nodes = 0;             // brain-graph nodes; 0: no lookup at all
  std::size_t walk_nodes = 0;        // leading nodes whose relationships are walked
  std::size_t memories = 0;          // remembered items; 0: no lookup at all
  std::size_t history_messages = 0;  // most recent conversation messages sent to the model

  bool operator==(const ContextBudget&) const = default;
};

// Two or more topic groups make a cross-domain analysis; otherwise a reasoning word makes deep
// reasoning, an action word a tool execution, and a bare greeting or thanks without "?" light
// language. Phrases are plain substrings of the lower-cased message, also inside words.
ContextBudget classify_turn_complexity(std::string_view message);

}  // namespace mirevast::chat
