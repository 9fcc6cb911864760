#pragma once
// What every stage of a chat turn carries to talk to the front end: the turn's generation id,
// the channel the page passed, and the stop flag the stop command sets.

#include <memory>
#include <string>

#include "assistant/chat/chat_event.hpp"
#include "assistant/chat/generation_registry.hpp"
#include "runtime/channel.hpp"

namespace mirevast::chat {

struct ChatEventSink {
  std::string generation_id;
  std::shared_ptr<runtime::Channel> channel;
  StopFlag stop_flag;

  bool stop_requested() const;
};

// Sends the event as one JSON message under the sink's generation id. Fire and forget: a page
// that went away (reload, closed window) or a message that cannot be written is dropped, and
// the turn goes on as if it had been delivered.
void send_chat_event(const ChatEventSink& sink, const ChatStreamEvent& event);

}  // namespace mirevast::chat
