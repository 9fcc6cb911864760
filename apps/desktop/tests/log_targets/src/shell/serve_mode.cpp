#include "logging/logging.hpp"
#include "shell/desktop/window_log.hpp"

namespace mirevast::shell {

void serve() {
  logging::info("mirevast::shell::serve_mode", "serving");
  logging::info(kWindowTarget, "serving without a window");
}

}  // namespace mirevast::shell
