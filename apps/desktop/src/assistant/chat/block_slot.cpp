/*
 * Removes markers before escaping, since a marker whose brackets are already entities no longer
 * reads as one.
 */
#include "assistant/chat/block_slot.hpp"

#include "assistant/chat/context/context_markers.hpp"
#include "base/html_escape.hpp"

namespace mirevast::chat {

std::string block_slot_text(std::string_view outside) {
  return base::escape_html(without_context_markers(outside));
}

}  // namespace mirevast::chat
