/*
 * Sorts each event of a hosted answer into the turn's state, which the caller keeps across calls:
 * text goes through the reply, the other events leave usage, interruption and its reason.
 */
#include "assistant/chat/plain_stream.hpp"

#include <variant>

#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

}  // namespace

bool handle_plain_stream_event(const cloud::HostedChatEvent& event, PlainStreamState& state) {
  if (const auto* delta = std::get_if<cloud::hosted_event::Delta>(&event)) {
    // Only a delta asks for the stop; a done or error event that comes after it is still recorded.
    if (state.sink.stop_requested()) {
      return false;
    }
    state.text_received = true;
    state.reply.receive(delta->text);
  } else if (const auto* done = std::get_if<cloud::hosted_event::Done>(&event)) {
    state.usage = done->usage;
    // Sticky: a complete done after an error does not clear the interruption.
    state.interrupted = state.interrupted || !done->complete;
  } else if (const auto* call = std::get_if<cloud::hosted_event::ToolUse>(&event)) {
    logging::warn(kTarget, "the backend proposed a tool on a turn that offered none; ignoring",
                  {{"tool", call->name}});
  } else {
    state.detail = std::get<cloud::hosted_event::Error>(event).message;
    state.interrupted = true;
  }
  return true;
}

}  // namespace mirevast::chat
