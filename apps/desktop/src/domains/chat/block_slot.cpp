#include "domains/chat/block_slot.hpp"

#include "domains/chat/context/context_markers.hpp"

namespace mirevast::chat {

namespace {

std::string escape_entities(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string block_slot_text(std::string_view outside) {
  return escape_entities(without_context_markers(outside));
}

}  // namespace mirevast::chat
