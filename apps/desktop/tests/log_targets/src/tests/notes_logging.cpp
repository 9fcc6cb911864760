#include "logging/logging.hpp"

void log_from_a_test() {
  logging::info("mirevast::gone", "a test's line");
}
