#pragma once
// The line protocol of the speech-synthesis helper, both directions: one compact JSON object per
// line. The application asks {"type":"synthesize","requestId","text","lengthScale"} and
// {"type":"cancel","requestId"}; the helper, after a first line "ready", answers every synthesis
// once with "ok" (Base64 of 32-bit little-endian float samples and the rate), "err" or
// "cancelled", in any order.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/speech_engine.hpp"
#include "platform/voice_error.hpp"

namespace mirevast::platform {

struct TtsResponse {
  enum class Kind { ok, err, cancelled };
  Kind kind;
  std::uint64_t request_id = 0;
  std::string samples;            // ok: Base64
  std::uint32_t sample_rate = 0;  // ok
  std::string error;              // err: the helper's text

  bool operator==(const TtsResponse&) const = default;
};

struct TtsRequest {
  enum class Kind { synthesize, cancel };
  Kind kind;
  std::uint64_t request_id = 0;
  std::string text;        // synthesize
  float length_scale = 1;  // synthesize; not finite goes out as null

  bool operator==(const TtsRequest&) const = default;
};

// The line without its line feed, or a synthesis failure with the JSON writer's complaint (text
// that is no UTF-8).
std::expected<std::string, VoiceError> encode_tts_request(const TtsRequest& request);
// What a helper reads: none for a line that is no such request.
std::optional<TtsRequest> parse_tts_request(std::string_view line);

std::string encode_tts_response(const TtsResponse& response);
// None for a line that is no such object, lacks a member of its kind, repeats a member or
// names another "type"; members the kind does not have are ignored.
std::optional<TtsResponse> parse_tts_response(std::string_view line);

// The samples of an "ok": strict Base64, 4 bytes a sample, 1 to 3 bytes left over dropped.
// The error is a synthesis failure, "Ungültige Audiodaten: " and the decoder's description.
std::expected<SpeechAudio, VoiceError> decode_tts_samples(std::string_view base64,
                                                          std::uint32_t sample_rate);
// The other way round, for the helper.
std::string encode_tts_samples(const std::vector<float>& samples);

}  // namespace mirevast::platform
