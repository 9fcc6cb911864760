/*
 * Reads and writes the wake-word helper's lines: events from the helper as a variant, commands to
 * it as an enum. Events are parsed strictly, and a refused line yields a helper failure that says
 * what was wrong, while a refused command line yields just none. wake_text_member does the member
 * checks for both parsers. An error event can then go through wake_problem, which turns its reason
 * into a VoiceError kind.
 */
#include "platform/wake_protocol.hpp"

#include "base/json.hpp"
#include "base/json_parse.hpp"
#include "base/try.hpp"

namespace mirevast::platform {

namespace {

// Tells a missing member from one of the wrong type, e.g. a numeric "keyword" gives "invalid type
// for `keyword`: number, expected a string". An empty string is accepted.
std::expected<std::string, VoiceError> wake_text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) {
    return std::unexpected(helper_failure(std::string("missing field `") + name + "`"));
  }
  if (!found->is_string()) {
    return std::unexpected(helper_failure(std::string("invalid type for `") + name +
                                          "`: " + found->type_name() + ", expected a string"));
  }
  return found->get<std::string>();
}

}  // namespace

std::expected<WakeStdoutEvent, VoiceError> parse_wake_event(std::string_view line) {
  auto json = base::parse_json(line);
  if (!json) {
    return std::unexpected(helper_failure(base::describe(json.error())));
  }
  // Valid JSON need not be an object: a bare 5 or a list parses, and is refused here before
  // members are looked up.
  if (!json->is_object()) {
    return std::unexpected(
        helper_failure(std::string("invalid type: ") + json->type_name() + ", expected an object"));
  }
  MIREVAST_TRY(const std::string type, wake_text_member(*json, "type"));
  if (type == "ready") {
    return wake_lines::Ready{};
  }
  if (type == "wake_detected") {
    MIREVAST_TRY(std::string keyword, wake_text_member(*json, "keyword"));
    return wake_lines::WakeDetected{std::move(keyword)};
  }
  if (type == "error") {
    MIREVAST_TRY(std::string message, wake_text_member(*json, "message"));
    const auto reason = json->find("reason");
    // Unlike the message, the reason is optional: one that is missing or no string reads as empty
    // and does not cost the event.
    return wake_lines::Error{std::move(message), reason != json->end() && reason->is_string()
                                                     ? reason->get<std::string>()
                                                     : std::string()};
  }
  return std::unexpected(helper_failure("unknown variant `" + type +
                                        "`, expected one of `ready`, `wake_detected`, `error`"));
}

std::string encode_wake_event(const WakeStdoutEvent& event) {
  Json line;
  if (const auto* detected = std::get_if<wake_lines::WakeDetected>(&event)) {
    line = Json{{"type", "wake_detected"}, {"keyword", detected->keyword}};
  } else if (const auto* error = std::get_if<wake_lines::Error>(&event)) {
    line = Json{{"type", "error"}, {"message", error->message}};
    // An empty reason is left out of the line, which the parser reads back as empty.
    if (!error->reason.empty()) {
      line["reason"] = error->reason;
    }
  } else {
    // Ready is the only alternative left once the two above are ruled out.
    line = Json{{"type", "ready"}};
  }
  // Invalid UTF-8 in a keyword or message is replaced, where the default handler would throw.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

VoiceError wake_problem(const wake_lines::Error& error, std::string detail) {
  using Kind = VoiceError::Kind;
  // Stays helper for an empty or unknown reason. So "audio_device" gives audio_device, while
  // "busy" gives helper. The event's message is not used: the caller's detail becomes the text.
  Kind kind = Kind::helper;
  if (error.reason == "no_microphone") {
    kind = Kind::no_microphone;
  } else if (error.reason == "no_audio_service") {
    kind = Kind::no_audio_service;
  } else if (error.reason == "audio_device") {
    kind = Kind::audio_device;
  }
  return {kind, std::move(detail)};
}

std::string render_wake_event(const WakeStdoutEvent& event) {
  // Writing the text as a JSON string adds the quotes and escapes quotes and line feeds within it,
  // so the rendering stays on one line.
  const auto quoted = [](const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  if (const auto* detected = std::get_if<wake_lines::WakeDetected>(&event)) {
    return "WakeDetected { keyword: " + quoted(detected->keyword) + " }";
  }
  if (const auto* error = std::get_if<wake_lines::Error>(&event)) {
    return "Error { message: " + quoted(error->message) + " }";
  }
  return "Ready";
}

std::string wake_command_line(WakeCommand command) {
  switch (command) {
    case WakeCommand::pause:
      return "{\"type\":\"pause\"}\n";
    case WakeCommand::resume:
      return "{\"type\":\"resume\"}\n";
    // Shares the final return, which also gives a value outside the enum a complete line.
    case WakeCommand::shutdown:
      break;
  }
  return "{\"type\":\"shutdown\"}\n";
}

std::optional<WakeCommand> parse_wake_command(std::string_view line) {
  auto json = base::parse_json(line);
  if (!json || !json->is_object()) {
    return std::nullopt;
  }
  auto type = wake_text_member(*json, "type");
  // The failure's wording is dropped, since a reader of commands learns only that the line was
  // none.
  if (!type) {
    return std::nullopt;
  }
  if (*type == "pause") {
    return WakeCommand::pause;
  }
  if (*type == "resume") {
    return WakeCommand::resume;
  }
  if (*type == "shutdown") {
    return WakeCommand::shutdown;
  }
  return std::nullopt;
}

}  // namespace mirevast::platform
