/*
 * Translates between the enums and their stored names by position: the enumerator's value is the
 * index into the name array, in both directions. Each array must therefore keep the order of its
 * enum. Reordering one alone would silently give stored rows another meaning.
 */
#include "domains/learning/learning_vocabulary.hpp"

#include <array>

namespace mirevast::learning {

namespace {

constexpr std::array<std::string_view, 12> kKindNames = {
    "user_confirmed_fact",
    "user_confirmed_preference",
    "system_observed_pattern",
    "ai_inferred_pattern",
    "workflow_pattern",
    "tool_performance_pattern",
    "failure_lesson",
    "success_lesson",
    "project_relationship",
    "domain_relationship",
    "hypothesis",
    "improvement_candidate",
};
constexpr std::array<std::string_view, 4> kSourceNames = {"external_source", "inference",
                                                          "observation", "owner_statement"};
constexpr std::array<std::string_view, 6> kStatusNames = {"candidate", "active",     "confirmed",
                                                          "rejected",  "superseded", "expired"};

// Compares exactly, case included: "confirmed" sits at index 2 and becomes
// LearningStatus::confirmed, while "Confirmed" gets the fallback.
template <typename Enum, std::size_t N>
Enum named(const std::array<std::string_view, N>& names, std::string_view name, Enum fallback) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) {
      return static_cast<Enum>(i);
    }
  }
  return fallback;
}

}  // namespace

// The index is not checked, so the value must be a declared enumerator; the same holds for the two
// functions below.
std::string_view kind_name(LearningKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

std::string_view source_class_name(SourceClass source) {
  return kSourceNames[static_cast<std::size_t>(source)];
}

std::string_view status_name(LearningStatus status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

LearningKind kind_named(std::string_view name) {
  return named(kKindNames, name, LearningKind::ai_inferred_pattern);
}

// The fallback is the lowest rank, so an unknown name cannot outweigh a known source.
SourceClass source_class_named(std::string_view name) {
  return named(kSourceNames, name, SourceClass::external_source);
}

LearningStatus status_named(std::string_view name) {
  return named(kStatusNames, name, LearningStatus::candidate);
}

// Observation (2) against inference (1) gives observation; on a tie both are the same value.
SourceClass stronger(SourceClass a, SourceClass b) {
  return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

}  // namespace mirevast::learning
