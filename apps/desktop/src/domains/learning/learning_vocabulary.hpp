#pragma once
// The words the learning store files its rows under: what kind of thing was learned, how its
// evidence came about (ranked: what the owner said outweighs what was observed, which outweighs
// what was concluded or read elsewhere) and where a learning stands on its way to a fact.
// Stored by name; a stored name outside a list reads as that list's fallback.

#include <string_view>

namespace mirevast::learning {

enum class LearningKind {
  user_confirmed_fact,
  user_confirmed_preference,
  system_observed_pattern,
  ai_inferred_pattern,
  workflow_pattern,
  tool_performance_pattern,
  failure_lesson,
  success_lesson,
  project_relationship,
  domain_relationship,
  hypothesis,
  improvement_candidate,
};

// Weakest first: the rank is the enumerator's value.
enum class SourceClass { external_source, inference, observation, owner_statement };

enum class LearningStatus { candidate, active, confirmed, rejected, superseded, expired };

std::string_view kind_name(LearningKind kind);
std::string_view source_class_name(SourceClass source);
std::string_view status_name(LearningStatus status);

// Fallbacks: "ai_inferred_pattern", "external_source", "candidate".
LearningKind kind_named(std::string_view name);
SourceClass source_class_named(std::string_view name);
LearningStatus status_named(std::string_view name);

SourceClass stronger(SourceClass a, SourceClass b);

}  // namespace mirevast::learning
