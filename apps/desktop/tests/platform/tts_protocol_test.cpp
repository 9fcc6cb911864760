// The speech-synthesis helper's line protocol: the requests as the helper reads them, which
// answer lines count, and the samples' strict Base64.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tts_protocol.hpp"

namespace mirevast::platform {
namespace {

// The text and the member order are compared exactly. The scale is written in few digits, yet must
// read back as the very same float, which the comparison with the parsed request checks.
TEST(TtsProtocol, RequestsAreCompactLinesInTheirMemberOrder) {
  auto line = encode_tts_request({TtsRequest::Kind::synthesize, 7, "Grüß dich", 1.0F / 1.45F});
  ASSERT_TRUE(line) << describe(line.error());
  EXPECT_EQ(*line,
            R"({"type":"synthesize","requestId":7,"text":"Grüß dich","lengthScale":0.6896551})");
  EXPECT_EQ(parse_tts_request(*line),
            (TtsRequest{TtsRequest::Kind::synthesize, 7, "Grüß dich", 1.0F / 1.45F}));

  // JSON has no number for infinity, so the scale goes out as null and is read as NaN. The check
  // needs isnan, because NaN is unequal even to itself.
  auto endless = encode_tts_request(
      {TtsRequest::Kind::synthesize, 1, "x", std::numeric_limits<float>::infinity()});
  EXPECT_EQ(*endless, R"({"type":"synthesize","requestId":1,"text":"x","lengthScale":null})");
  EXPECT_TRUE(std::isnan(parse_tts_request(*endless)->length_scale));

  // A cancel carries neither text nor scale, whatever the request holds.
  EXPECT_EQ(*encode_tts_request({TtsRequest::Kind::cancel, 2, {}, 1.0F}),
            R"({"type":"cancel","requestId":2})");
  EXPECT_FALSE(encode_tts_request({TtsRequest::Kind::synthesize, 3, "\xff", 1.0F}))
      << "text that is no UTF-8 is refused, not sent";
}

TEST(TtsProtocol, AnswersAreReadByTagWhereverItStands) {
  using MessageKind = TtsResponse::Kind;
  // No answer means the line does not count. Order and unknown members are no obstacle, but a
  // missing or repeated member, an unknown tag and a negative id are. The rate 4294967296 is 2^32,
  // one more than 32 unsigned bits hold.
  const struct {
    std::string line;
    std::optional<TtsResponse> answer;
  } cases[] = {
      {R"({"requestId":1,"samples":"AAAAAA==","sampleRate":22050,"type":"ok","extra":[1]})",
       TtsResponse{MessageKind::ok, 1, "AAAAAA==", 22'050, {}}},
      {R"({"type":"err","requestId":2,"error":"kaputt"})",
       TtsResponse{MessageKind::err, 2, {}, 0, "kaputt"}},
      {R"({"type":"cancelled","requestId":3})", TtsResponse{MessageKind::cancelled, 3, {}, 0, {}}},
      {R"({"type":"ok","requestId":1,"samples":""})", std::nullopt},  // no rate
      {R"({"type":"ok","requestId":1,"samples":"","sampleRate":4294967296})", std::nullopt},
      {R"({"type":"err","requestId":2})", std::nullopt},
      {R"({"type":"cancelled","requestId":3,"requestId":4})", std::nullopt},
      {R"({"type":"done","requestId":3})", std::nullopt},
      {R"({"type":"cancelled","requestId":-1})", std::nullopt},
      {R"(["cancelled",3])", std::nullopt},
      {"ready", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_tts_response(c.line), c.answer) << c.line;
  }
}

// Three floats are 12 bytes and so 16 characters without padding. "AAAAPwAA" holds 6 bytes, of
// which the first four, 00 00 00 3F, are 0.5 with the lowest byte first.
TEST(TtsProtocol, SamplesAreStrictBase64OfLittleEndianFloats) {
  const std::vector<float> samples{0.5F, -1.0F, 0.0F};
  auto audio = decode_tts_samples(encode_tts_samples(samples), 0);
  ASSERT_TRUE(audio) << describe(audio.error());
  EXPECT_EQ(audio->samples, samples);
  EXPECT_EQ(audio->sample_rate, 0u) << "a rate of 0 is passed on as it came";

  // Two bytes over a whole sample are dropped.
  EXPECT_EQ(decode_tts_samples("AAAAPwAA", 8000)->samples, std::vector<float>{0.5F});

  // In turn: padding left out, a character after the padding, a blank inside, and unused bits that
  // are not zero. The last differs from the valid "AAAAPw==" in nothing but those bits, which a
  // lenient decoder would ignore.
  for (const std::string bad : {"AAAAPw", "AAAAPw=A", "AAAAP x=", "AAAAPx=="}) {
    const auto refused = decode_tts_samples(bad, 8000);
    ASSERT_FALSE(refused) << bad;
    EXPECT_TRUE(refused.error().detail.starts_with("Ungültige Audiodaten: "))
        << describe(refused.error());
  }
}

}  // namespace
}  // namespace mirevast::platform
