#include "assistant/chat/answer_view.hpp"

namespace mirevast::chat {

TurnPrograms turn_programs(
    const std::optional<std::vector<app_control::AppAccessEntry>>& programs) {
  if (!programs) {
    return std::span<const app_control::AppAccessEntry>{};
  }
  return std::span<const app_control::AppAccessEntry>(*programs);
}

}  // namespace mirevast::chat
