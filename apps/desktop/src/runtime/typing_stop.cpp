/*
 * Holds one atomic counter, created at 0 on first use, for all callers.
 */
#include "runtime/typing_stop.hpp"

namespace mirevast::runtime {

std::atomic<std::uint64_t>& typing_stop_counter() {
  static std::atomic<std::uint64_t> counter = 0;
  return counter;
}

}  // namespace mirevast::runtime
