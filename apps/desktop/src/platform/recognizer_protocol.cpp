/*
 * Turns requests into JSON lines and the recognizer's lines back into values. A line that fits no
 * expected shape gives an empty result from the answer parser, while the start parser hands it
 * back, trimmed, as the error text.
 */
#include "platform/recognizer_protocol.hpp"

#include "base/json_parse.hpp"
#include "base/unicode_space.hpp"
#include "platform/helper_line.hpp"

namespace mirevast::platform {

std::string encode_recognizer_request(const RecognizerRequest& request) {
  // An indent of -1 keeps the object on one line, as the protocol needs, and the replace handler
  // writes U+FFFD for invalid UTF-8, where dump would otherwise throw.
  return Json{{"type", "transcribe"},
              {"requestId", request.request_id},
              {"language", request.language},
              {"threads", request.threads},
              {"samples", float_samples_base64(request.samples)}}
      .dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RecognizerAnswer> parse_recognizer_answer(std::string_view line) {
  const auto tagged = tagged_line(line);
  if (!tagged) {
    return std::nullopt;
  }
  const auto& [json, type, id] = *tagged;
  if (type == "error") {
    auto message = text_member(json, "message");
    if (!message) {
      return std::nullopt;
    }
    return RecognizerAnswer{RecognizerAnswer::Kind::error, id, {}, std::move(*message)};
  }
  const auto segments = json.find("segments");
  if (type != "text" || segments == json.end() || !segments->is_array()) {
    return std::nullopt;
  }
  RecognizerAnswer answer{RecognizerAnswer::Kind::text, id, {}, {}};
  for (const Json& segment : *segments) {
    // An element that is not a string keeps its place as none, so one unreadable segment does not
    // discard the rest of the answer.
    answer.segments.push_back(segment.is_string() ? std::optional(segment.get<std::string>())
                                                  : std::nullopt);
  }
  return answer;
}

std::expected<void, std::string> parse_recognizer_start(std::string_view line) {
  const std::string_view trimmed = base::trim_white_space(line);
  auto json = base::parse_json(trimmed);
  if (json && json->is_object()) {
    const auto type = text_member(*json, "type");
    if (type == "ready") {
      return {};
    }
    if (auto message = text_member(*json, "message"); type == "error" && message) {
      return std::unexpected(std::move(*message));
    }
  }
  return std::unexpected(std::string(trimmed));
}

std::string transcript_of(const std::vector<std::optional<std::string>>& segments) {
  std::string text;
  for (const auto& segment : segments) {
    if (segment) {
      // Nothing is put between segments, and none adds nothing: "Guten", none, " Tag" gives "Guten
      // Tag".
      text += *segment;
    }
  }
  return std::string(base::trim_white_space(text));
}

}  // namespace mirevast::platform
