#pragma once
// The cloud memories a request to correct something in the chat is matched against.

#include <functional>
#include <vector>

#include "domains/memory/cloud/memory_cloud.hpp"

namespace mirevast::memory {

// The cloud rows still in force: confirmed (exactly, case-sensitively) and not named as
// superseded by any row, whatever that row's own state.
std::vector<std::reference_wrapper<const CloudMemoryRow>> collect_unsuperseded_cloud_memories(
    const std::vector<CloudMemoryRow>& rows);

}  // namespace mirevast::memory
