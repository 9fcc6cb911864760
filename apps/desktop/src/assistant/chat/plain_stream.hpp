#pragma once
// A cloud turn's answer streamed without tools: each text delta is shown as soon as the marker
// filter lets it through, and the turn keeps what it needs afterwards — whether text came, all
// of it, the budget's usage, whether the service cut the answer short and why. A proposed
// tool is ignored, since the turn offered none.

#include <optional>
#include <string>

#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "cloud/ai_chat_stream.hpp"

namespace mirevast::chat {

struct PlainStreamState {
  explicit PlainStreamState(const ChatEventSink& turn_sink) : sink(turn_sink), reply(turn_sink) {}

  const ChatEventSink& sink;
  StreamedReply reply;  // every delta, and what of it was shown
  bool text_received = false;
  std::optional<cloud::CloudUsageStatus> usage;
  bool interrupted = false;           // an incomplete "done" or an "error" event
  std::optional<std::string> detail;  // the service's error message
};

// False once the user asked to stop: the delta that arrives then is neither kept nor shown.
bool handle_plain_stream_event(const cloud::HostedChatEvent& event, PlainStreamState& state);

}  // namespace mirevast::chat
