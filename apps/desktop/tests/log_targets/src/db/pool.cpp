#include "logging/logging.hpp"

namespace mirevast::db {

void open_pool() {
  logging::log_event(logging::Level::info, "mirevast::db::pool", "pool opened");
  logging::log_event(logging::Level::warn, "mirevast::db::cipher", "pool opened without its codec");
}

}  // namespace mirevast::db
