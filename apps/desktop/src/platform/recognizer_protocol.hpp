#pragma once
// The line protocol of the speech recognizer beside the program (helpers/speech): one compact
// JSON object a line. Its first line is {"type":"ready"} once the model is loaded, or
// {"type":"error","message"}. The program then asks
// {"type":"transcribe","requestId","language","threads","samples"} and the recognizer answers
// each request once, with {"type":"text","requestId","segments"} (a segment's text, or null for
// one that is no UTF-8) or {"type":"error","requestId","message"}.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::platform {

struct RecognizerRequest {
  std::uint64_t request_id = 0;
  std::string_view language;
  int threads = 1;
  std::span<const float> samples;  // 16 kHz mono
};

// The line without its line feed.
std::string encode_recognizer_request(const RecognizerRequest& request);

struct RecognizerAnswer {
  enum class Kind { text, error };
  Kind kind;
  std::uint64_t request_id = 0;
  std::vector<std::optional<std::string>> segments;  // text
  std::string message;                               // error: the engine's text

  bool operator==(const RecognizerAnswer&) const = default;
};

// None for a line that is no such answer.
std::optional<RecognizerAnswer> parse_recognizer_answer(std::string_view line);

// The first line: nothing when it is "ready"; else the recognizer's message, or the line itself
// when it is no error line.
std::expected<void, std::string> parse_recognizer_start(std::string_view line);

// The readable segments one after the other as they are, white space trimmed at both ends.
std::string transcript_of(const std::vector<std::optional<std::string>>& segments);

}  // namespace mirevast::platform
