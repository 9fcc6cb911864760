#pragma once
// The one process-wide stop for typing in progress. The chat's stop command counts it up;
// typing reads it when it starts and stops before the next chunk once it has moved.

#include <atomic>
#include <cstdint>

namespace mirevast::app_control {

std::atomic<std::uint64_t>& input_cancel_counter();

}  // namespace mirevast::app_control
