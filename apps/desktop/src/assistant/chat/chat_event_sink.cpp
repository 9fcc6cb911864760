#include "assistant/chat/chat_event_sink.hpp"

#include <exception>

namespace mirevast::chat {

bool ChatEventSink::stop_requested() const {
  return stop_flag && stop_flag->load(std::memory_order_acquire);
}

void send_chat_event(const ChatEventSink& sink, const ChatStreamEvent& event) {
  if (!sink.channel) {
    return;
  }
  try {
    sink.channel->send(chat_event_json(sink.generation_id, event));
  } catch (const std::exception&) {
    // A text that is not UTF-8 makes the channel's JSON writer throw; the event is dropped.
  }
}

}  // namespace mirevast::chat
