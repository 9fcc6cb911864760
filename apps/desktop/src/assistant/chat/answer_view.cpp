#include "assistant/chat/answer_view.hpp"

#include "domains/app_control/programs/released_programs.hpp"

namespace mirevast::chat {

TurnPrograms turn_programs(
    const std::optional<std::vector<app_control::AppAccessEntry>>& programs) {
  if (!programs) {
    return std::vector<std::string>{};
  }
  return app_control::filter_usable_apps(*programs);
}

}  // namespace mirevast::chat
