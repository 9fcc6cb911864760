#include "logging/logging.hpp"

namespace mirevast::notes {

void share_notes() {
  logging::info("mirevast::chat", "notes shared with the turn");
  logging::info("mirevast::notes::notes_share", "notes shared");
}

}  // namespace mirevast::notes
