/*
 * Turns speech requests and answers into single JSON lines and back, with an encode and a parse
 * function for each direction. Both parsers start with tagged_line, which yields the object, its
 * type and its request id, and then look only at the members that type needs. Audio travels inside
 * an "ok" as Base64 text: parse_tts_response passes it on undecoded, and decode_tts_samples makes
 * floats of it in a separate step. The functions share no state.
 */
#include "platform/tts_protocol.hpp"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/base64.hpp"
#include "base/value_forms.hpp"
#include "platform/helper_line.hpp"

namespace mirevast::platform {

std::expected<std::string, VoiceError> encode_tts_request(const TtsRequest& request) {
  Json line;
  if (request.kind == TtsRequest::Kind::cancel) {
    line = Json{{"type", "cancel"}, {"requestId", request.request_id}};
  } else {
    // JSON has no spelling for NaN or infinity, so such a scale becomes null. The parser reads
    // null as NaN, so an infinite scale does not come back as infinity.
    const Json scale = std::isfinite(request.length_scale)
                           ? Json(base::float_json_value(request.length_scale))
                           : Json(nullptr);
    line = Json{{"type", "synthesize"},
                {"requestId", request.request_id},
                {"text", request.text},
                {"lengthScale", scale}};
  }
  try {
    // dump throws on text that is no UTF-8; the catch makes that a returned failure, so the
    // request is refused rather than altered.
    return line.dump();
  } catch (const Json::exception& e) {
    return std::unexpected(synthesis_failure(e.what()));
  }
}

std::optional<TtsRequest> parse_tts_request(std::string_view line) {
  const auto tagged = tagged_line(line);
  if (!tagged) {
    return std::nullopt;
  }
  const auto& [json, type, id] = *tagged;
  if (type == "cancel") {
    // Decided before the other members are looked up, because a cancel line carries neither text
    // nor scale.
    return TtsRequest{TtsRequest::Kind::cancel, id, {}, 1.0F};
  }
  const auto text = text_member(json, "text");
  const auto scale = json.find("lengthScale");
  // An explicit null scale passes, a missing one does not. An unknown type is turned away here
  // too.
  if (type != "synthesize" || !text || scale == json.end() ||
      !(scale->is_number() || scale->is_null())) {
    return std::nullopt;
  }
  // A request read from null holds NaN and therefore compares unequal even to itself.
  const float length_scale =
      scale->is_null() ? std::numeric_limits<float>::quiet_NaN() : scale->get<float>();
  return TtsRequest{TtsRequest::Kind::synthesize, id, *text, length_scale};
}

std::string encode_tts_response(const TtsResponse& response) {
  using Kind = TtsResponse::Kind;
  switch (response.kind) {
    case Kind::ok:
      return Json{{"type", "ok"},
                  {"requestId", response.request_id},
                  {"samples", response.samples},
                  {"sampleRate", response.sample_rate}}
          .dump();
    case Kind::err:
      // The replace handler swaps invalid UTF-8 for a replacement character instead of throwing,
      // so a garbled error text still gets its answer out; -1 keeps it on one line.
      return Json{{"type", "err"}, {"requestId", response.request_id}, {"error", response.error}}
          .dump(-1, ' ', false, Json::error_handler_t::replace);
    case Kind::cancelled:
      return Json{{"type", "cancelled"}, {"requestId", response.request_id}}.dump();
  }
  return {};
}

std::optional<TtsResponse> parse_tts_response(std::string_view line) {
  using Kind = TtsResponse::Kind;
  const auto tagged = tagged_line(line);
  if (!tagged) {
    return std::nullopt;
  }
  const auto& [json, type, id] = *tagged;
  if (type == "ok") {
    const auto samples = text_member(json, "samples");
    // The limit is the largest 32-bit value, so the cast further down loses nothing.
    const auto rate =
        unsigned_member(json, "sampleRate", std::numeric_limits<std::uint32_t>::max());
    if (!samples || !rate) {
      return std::nullopt;
    }
    return TtsResponse{Kind::ok, id, *samples, static_cast<std::uint32_t>(*rate), {}};
  }
  if (type == "err") {
    const auto error = text_member(json, "error");
    if (!error) {
      return std::nullopt;
    }
    return TtsResponse{Kind::err, id, {}, 0, *error};
  }
  if (type == "cancelled") {
    return TtsResponse{Kind::cancelled, id, {}, 0, {}};
  }
  return std::nullopt;
}

std::expected<SpeechAudio, VoiceError> decode_tts_samples(std::string_view base64,
                                                          std::uint32_t sample_rate) {
  auto bytes = base::base64_decode_described(base64);
  if (!bytes) {
    return std::unexpected(synthesis_failure("Ungültige Audiodaten: " + bytes.error()));
  }
  SpeechAudio audio;
  audio.sample_rate = sample_rate;
  // The division drops an incomplete last sample: 10 bytes give 2 samples, and the copy below
  // takes 8 bytes, counted from the samples. Copying raw bytes relies on a host whose float layout
  // is that of the wire.
  audio.samples.resize(bytes->size() / sizeof(float));
  std::memcpy(audio.samples.data(), bytes->data(), audio.samples.size() * sizeof(float));
  return audio;
}

std::string encode_tts_samples(const std::vector<float>& samples) {
  return float_samples_base64(samples);
}

}  // namespace mirevast::platform
