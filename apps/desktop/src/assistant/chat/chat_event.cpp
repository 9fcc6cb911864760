/*
 * Writes a chat event as the JSON object the front end reads. chat_event_json puts in the
 * generation id, then std::visit picks the FieldWriter overload for the event's type, which adds
 * the tag and fields to the same object. A new event kind needs its own overload, or the visit
 * does not compile.
 */
#include "assistant/chat/chat_event.hpp"

namespace mirevast::chat {

namespace {

Json context_modules_json(const std::vector<ContextModuleEntry>& modules) {
  // Starts as an array, so an answer without modules is written as [] and not as null.
  Json list = Json::array();
  for (const ContextModuleEntry& entry : modules) {
    list.push_back(Json{{"module", entry.module}, {"dataSources", entry.data_sources}});
  }
  return list;
}

// The kind's tag and fields, in the order they are written.
struct FieldWriter {
  // A reference, so the const operators can still write to the caller's object.
  Json& out;

  void operator()(const event::Token& e) const {
    out["type"] = "token";
    out["content"] = e.content;
  }
  void operator()(const event::Navigate& e) const {
    out["type"] = "navigate";
    out["route"] = e.route;
    out["label"] = e.label;
  }
  void operator()(const event::Done& e) const {
    out["type"] = "done";
    out["messageId"] = e.message_id;
    out["conversationId"] = e.conversation_id;
    out["contextModules"] = context_modules_json(e.context_modules);
  }
  void operator()(const event::Error& e) const {
    out["type"] = "error";
    out["kind"] = e.kind;
    out["message"] = e.message;
  }
  void operator()(const event::Corrected& e) const {
    out["type"] = "corrected";
    out["content"] = e.content;
    out["note"] = e.note;
  }
  void operator()(const event::ToolStep& e) const {
    out["type"] = "tool_step";
    out["tool"] = e.tool;
    out["status"] = e.status;
    out["message"] = e.message;
    // Already a Json value, so it is nested as structure and not quoted as text.
    out["evidence"] = e.evidence;
    out["replayed"] = e.replayed;
  }
  void operator()(const event::NeedsConfirmation& e) const {
    out["type"] = "needs_confirmation";
    out["runId"] = e.run_id;
    out["callId"] = e.call_id;
    out["tool"] = e.tool;
    out["summary"] = e.summary;
    out["arguments"] = e.arguments;
    out["risk"] = e.risk;
    out["details"] = e.details;
  }
  void operator()(const event::NotResumable& e) const {
    out["type"] = "not_resumable";
    out["message"] = e.message;
  }
};

}  // namespace

// Builds the object without checking its text: a string that is not UTF-8 fails later, when
// send_chat_event passes it to the channel.
Json chat_event_json(std::string_view generation_id, const ChatStreamEvent& event) {
  Json out = Json::object();
  out["generationId"] = generation_id;
  // Runs after the generation id is set, which keeps the id ahead of the type.
  std::visit(FieldWriter{out}, event);
  return out;
}

}  // namespace mirevast::chat
