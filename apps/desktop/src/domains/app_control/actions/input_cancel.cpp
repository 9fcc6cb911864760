#include "domains/app_control/actions/input_cancel.hpp"

namespace mirevast::app_control {

std::atomic<std::uint64_t>& input_cancel_counter() {
  static std::atomic<std::uint64_t> counter = 0;
  return counter;
}

}  // namespace mirevast::app_control
