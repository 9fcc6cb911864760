/*
 * Collects the display names of programs that are both allowed and installed, in the order given;
 * without a match the list is empty.
 */
#include "assistant/chat/released_programs.hpp"

namespace mirevast::chat {

std::vector<std::string> filter_usable_apps(std::span<const app_control::AppAccessEntry> entries) {
  std::vector<std::string> names;
  for (const app_control::AppAccessEntry& entry : entries) {
    if (entry.status == app_control::AppStatus::allowed && entry.installed) {
      names.push_back(entry.display_name);
    }
  }
  return names;
}

}  // namespace mirevast::chat
