#include "assistant/chat/streamed_reply.hpp"

#include "assistant/chat/context/context_markers.hpp"

namespace mirevast::chat {

bool is_cut_off_answer(std::string_view content) {
  return content.find(kInterruptedNote.substr(kInterruptedNote.find_first_not_of('\n'))) !=
         std::string_view::npos;
}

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
