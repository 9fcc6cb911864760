#include "logging/logging.hpp"

namespace mirevast::notes {

namespace {

constexpr std::string_view kTarget = "notes";

std::string_view chosen_target() {
  return "mirevast::notes";
}

}  // namespace

void fill_cache() {
  logging::debug(kTarget, "cache filled");
  logging::debug(chosen_target(), "cache filled again");
  logging::debug(kNowhere, "cache emptied");
}

}  // namespace mirevast::notes
