#pragma once
// The memories a request to correct or forget something in the chat is matched against, each
// an id and its text, in the order of the rows they come from.

#include <functional>
#include <string>
#include <vector>

#include "domains/memory/memory_cloud.hpp"
#include "domains/memory/memory_store.hpp"

namespace mirevast::chat {

struct MemoryCandidate {
  std::string id;  // a local id in plain decimal, or the cloud memory's id
  std::string content;

  bool operator==(const MemoryCandidate&) const = default;
};

// One candidate per row; the caller has kept only the confirmed ones.
std::vector<MemoryCandidate> collect_memory_candidates(std::vector<memory::MemoryRecord> rows);

// The cloud rows still in force: confirmed (exactly, case-sensitively) and not named as
// superseded by any row, whatever that row's own state.
std::vector<std::reference_wrapper<const memory::CloudMemoryRow>>
collect_unsuperseded_cloud_memories(const std::vector<memory::CloudMemoryRow>& rows);

}  // namespace mirevast::chat
