#pragma once
// The process marker of a process that was killed with SIGKILL (and reaped) a moment ago: what a
// row written by a process that died in the middle of its work names as its holder.

#include <string>

namespace mirevast::testing {

std::string killed_process_marker();

}  // namespace mirevast::testing
