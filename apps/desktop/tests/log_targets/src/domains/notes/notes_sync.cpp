#include "logging/logging.hpp"

namespace mirevast::notes {

namespace {

constexpr std::string_view kTarget = "mirevast::notes";
// The command edge it once was: logging::warn("mirevast::gone", …) in a comment is not read.
constexpr std::string_view kOldTarget = "mirevast::commands::notes_commands";

}  // namespace

void sync_notes() {
  logging::info(kTarget, "notes synced");
  logging::warn(kOldTarget, "notes sync skipped");
}

}  // namespace mirevast::notes
