#include "logging/logging.hpp"

namespace mirevast::platform {

void log_helper_errors(std::string_view target, std::string_view line) {
  logging::debug(target, "the helper wrote to its error output", {{"line", std::string(line)}});
}

}  // namespace mirevast::platform
