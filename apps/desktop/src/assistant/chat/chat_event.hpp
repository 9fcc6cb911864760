#pragma once
// What the front end sees of a running chat turn: the eight kinds of channel message and their
// JSON form. Every message starts with the turn's generation id and its type, then the kind's
// fields in a fixed order, each always written (an empty list or a null stays in place).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/json.hpp"

namespace mirevast::chat {

// One context module that fed an answer and what it read.
struct ContextModuleEntry {
  std::string module;
  std::vector<std::string> data_sources;
};

namespace event {

struct Token {
  std::string content;  // appended to what is shown
};
struct Navigate {
  std::string route;
  std::string label;
};
struct Done {
  std::int64_t message_id = 0;
  std::int64_t conversation_id = 0;
  std::vector<ContextModuleEntry> context_modules;  // empty for answers without a model
};
struct Error {
  std::string kind;     // "no_api_key", "local_unavailable", "cancelled", …
  std::string message;  // German, for the user
};
struct Corrected {
  std::string content;
  std::string note;
};
struct ToolStep {
  std::string tool;
  std::string status;
  std::string message;
  Json evidence;
  bool replayed = false;
};
struct NeedsConfirmation {
  std::string run_id;
  std::string call_id;
  std::string tool;
  std::string summary;
  Json arguments;
  std::string risk;
  Json details = nullptr;  // what else the call takes with it, or null
};
struct NotResumable {
  std::string message;
};

}  // namespace event

using ChatStreamEvent =
    std::variant<event::Token, event::Navigate, event::Done, event::Error, event::Corrected,
                 event::ToolStep, event::NeedsConfirmation, event::NotResumable>;

Json chat_event_json(std::string_view generation_id, const ChatStreamEvent& event);

}  // namespace mirevast::chat
