#include "assistant/chat/streamed_reply.hpp"

#include "assistant/chat/context/context_markers.hpp"

namespace mirevast::chat {

void StreamedReply::receive(std::string_view piece) {
  text_.append(piece);
  show(push_stream_chunk(held_, piece));
}

void StreamedReply::finish() {
  show(flush_stream(held_));
}

void StreamedReply::show(const std::string& visible) {
  if (!visible.empty()) {
    shown_.append(visible);
    send_chat_event(sink_, event::Token{visible});
  }
}

}  // namespace mirevast::chat
