#include "logging/logging.hpp"
#include "shell/desktop/window_log.hpp"

namespace mirevast::shell {

void open_window() {
  logging::info(kWindowTarget, "window opened");
}

}  // namespace mirevast::shell
