#pragma once
// The one process-wide stop for typing in progress. The chat's stop command counts it up;
// app control's typing reads it when it starts and stops before the next chunk once it has
// moved. It lives below both, since neither may include the other.

#include <atomic>
#include <cstdint>

namespace mirevast::runtime {

std::atomic<std::uint64_t>& typing_stop_counter();

}  // namespace mirevast::runtime
