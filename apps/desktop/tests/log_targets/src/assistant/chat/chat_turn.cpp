#include "logging/logging.hpp"

namespace mirevast::chat {

void answer_turn() {
  logging::info("mirevast::chat", "turn answered");
}

}  // namespace mirevast::chat
