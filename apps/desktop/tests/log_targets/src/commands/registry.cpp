#include "logging/logging.hpp"

namespace mirevast::commands {

void register_all() {
  logging::info("mirevast::commands", "commands registered");
}

}  // namespace mirevast::commands
