#pragma once
// What the memory requests of a turn leave for the stages that answer with a model: what the
// turn did to the user's memory, which the checks hold the answer to, and the hint the model
// gets when a statement was kept only as a proposal. Plain data, so that a stage reads it
// without knowing the memory domain.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::turn {

enum class MemoryOutcomeKind : std::uint64_t {
  none = 0,
  saved = 1,
  suggested = 2,
  refused = 3,
  deleted = 4,
  nothing_deleted = 5,
};

// What the turn did to the user's memory.
struct MemoryOutcome {
  MemoryOutcomeKind kind = MemoryOutcomeKind::none;
  std::uint64_t count = 0;  // deleted memories; the checks never read it
};

struct MemoryFacts {
  MemoryOutcome outcome;
  std::optional<std::string> candidate_hint;  // for the model, when a proposal was kept
};

struct MemorySlot {
  using Value = MemoryFacts;
  static constexpr std::string_view name = "memory";
};

}  // namespace mirevast::turn
