// The WAV reader: what it accepts, how it walks the chunks, and the German message for each
// kind of file it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "domains/voice/capture/wav_decode.hpp"

namespace mirevast::voice {
namespace {

// Appends the low byte first, as WAV stores its numbers: 0x1234 becomes the bytes 34 12.
void put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Writes the low half first, which keeps the whole number little-endian: 8000 is 0x1F40 and
// becomes 40 1F 00 00.
void put32(std::string& out, std::uint32_t value) {
  put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put16(out, static_cast<std::uint16_t>(value >> 16));
}

// The declared size is separate from the body, so a test can claim more bytes than it supplies. No
// pad byte is added: a caller with an odd body that is followed by another chunk has to append it
// to the body.
std::string chunk(std::string_view id, std::string_view body, std::uint32_t declared) {
  std::string out(id);
  put32(out, declared);
  out += body;
  return out;
}

// Builds the 16-byte PCM layout, deriving the byte rate and the frame size from the other values.
// Two channels at 44100 Hz and 16 bits give 176400 bytes per second and 4 bytes per frame.
std::string fmt_chunk(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                      std::uint16_t format_code = 1) {
  std::string body;
  put16(body, format_code);
  put16(body, channels);
  put32(body, rate);
  put32(body, rate * channels * bits / 8);
  put16(body, static_cast<std::uint16_t>(channels * bits / 8));
  put16(body, bits);
  return chunk("fmt ", body, 16);
}

// The cast keeps the two's complement bits, so -16384 becomes 0xC000 and is stored as 00 C0.
std::string samples16(std::initializer_list<std::int16_t> values) {
  std::string out;
  for (const std::int16_t value : values) {
    put16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

// Declares the true size of the body; chunk is called directly where the size is meant to differ.
std::string data_chunk(const std::string& body) {
  return chunk("data", body, static_cast<std::uint32_t>(body.size()));
}

// The RIFF size counts what follows it: the four bytes of "WAVE" and the chunks, but not the eight
// bytes before.
std::string riff(const std::string& chunks) {
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
  return out + "WAVE" + chunks;
}

TEST(DecodeWav, RefusesWhatIsNoSixteenBitWav) {
  const std::string short_fmt = riff(chunk("fmt ", "\x01\x00\x01\x00", 4));
  // Literals with NUL bytes are given an explicit length, as the string would otherwise end at the
  // first NUL. The thirteen-byte case has a complete 12-byte header and one byte more, too little
  // for a chunk header. The float case is refused for its 32 bits, not for its format code.
  const struct {
    std::string name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"eleven bytes", std::string("RIFF\0\0\0\0WAV", 11), "Kein WAV-Datenstrom."},
      {"no RIFF", "RIFX" + riff(fmt_chunk(1, 8000, 16)).substr(4), "Kein WAV-Datenstrom."},
      {"no WAVE", std::string("RIFF\0\0\0\0WAVX", 12) + fmt_chunk(1, 8000, 16),
       "Kein WAV-Datenstrom."},
      {"thirteen bytes", std::string("RIFF\0\0\0\0WAVE\0", 13), "WAV ohne fmt-Chunk."},
      {"only data", riff(data_chunk(samples16({1, 2}))), "WAV ohne fmt-Chunk."},
      {"fmt cut short", short_fmt, "fmt-Chunk zu kurz."},
      {"no data", riff(fmt_chunk(1, 8000, 16)), "WAV ohne data-Chunk."},
      {"24 bit", riff(fmt_chunk(1, 8000, 24) + data_chunk("abc")),
       "Nur 16-Bit-PCM wird unterstützt, empfangen: 24 Bit."},
      {"32-bit float", riff(fmt_chunk(1, 8000, 32, 3) + data_chunk("abcd")),
       "Nur 16-Bit-PCM wird unterstützt, empfangen: 32 Bit."},
      {"rate 0", riff(fmt_chunk(1, 0, 16) + data_chunk(samples16({1}))), "WAV ohne Abtastrate."},
  };
  for (const auto& c : cases) {
    const auto decoded = decode_wav(c.bytes);
    ASSERT_FALSE(decoded) << c.name;
    EXPECT_EQ(user_text(decoded.error()), c.message) << c.name;
  }
}

TEST(DecodeWav, ReadsSamplesAndAveragesChannels) {
  // A data chunk with no bytes is a valid recording without samples, whereas a missing data chunk
  // is an error.
  const auto empty = decode_wav(riff(fmt_chunk(1, 22'050, 16) + data_chunk("")));
  ASSERT_TRUE(empty) << user_text(empty.error());
  EXPECT_TRUE(empty->samples.empty());
  EXPECT_EQ(empty->sample_rate, 22'050u);

  // A trailing half frame is left out.
  const auto stereo = decode_wav(
      riff(fmt_chunk(2, 44'100, 16) + data_chunk(samples16({16384, 0, 32767, -32768, 5}))));
  ASSERT_TRUE(stereo) << user_text(stereo.error());
  // Five 16-bit values are 10 bytes; at 4 bytes per stereo frame that makes two frames and 2 bytes
  // left over.
  ASSERT_EQ(stereo->samples.size(), 2u);
  // 16384 / 32768 is 0.5, and averaged with the silent right channel 0.25.
  EXPECT_FLOAT_EQ(stereo->samples[0], 0.25F);
  // The sum of 32767 and -32768 is -1, so the average is -0.5 / 32768, about -0.0000153. Adding in
  // 16 bits or rounding to an integer first would lose this value.
  EXPECT_NEAR(stereo->samples[1], -0.0000153F, 1e-7);

  // Channel count 0 reads as mono; any format code with 16 bits is read as PCM.
  const auto mono = decode_wav(riff(fmt_chunk(0, 8000, 16, 3) + data_chunk(samples16({-16384}))));
  ASSERT_TRUE(mono) << user_text(mono.error());
  EXPECT_EQ(mono->samples, std::vector<float>{-0.5F});
}

TEST(DecodeWav, WalksChunksByTheirPaddedSize) {
  // An odd chunk before "fmt " is skipped with its pad byte; a "data" chunk that declares more
  // than the file holds is cut to what is there; bytes too few for a header end the walk.
  const std::string odd = chunk("LIST", std::string("abc") + '\0', 3);
  const std::string data = samples16({8192, -8192});
  // Declares 1000 bytes but carries 4, which must still give both samples.
  const std::string overlong = chunk("data", data, 1000);
  const auto decoded = decode_wav(riff(odd + fmt_chunk(1, 16'000, 16) + overlong));
  ASSERT_TRUE(decoded) << user_text(decoded.error());
  EXPECT_EQ(decoded->samples, (std::vector<float>{0.25F, -0.25F}));

  // Three bytes cannot hold the 8-byte id and size of a chunk; the samples already found stay
  // valid.
  const auto tail = decode_wav(riff(fmt_chunk(1, 16'000, 16) + data_chunk(data) + "xyz"));
  ASSERT_TRUE(tail) << user_text(tail.error());
  EXPECT_EQ(tail->samples.size(), 2u);

  // A later chunk of a kind replaces the earlier one.
  const auto later = decode_wav(
      riff(fmt_chunk(1, 8000, 24) + data_chunk("zz") + fmt_chunk(1, 8000, 16) + data_chunk(data)));
  // Success shows that the bit depth is checked after the walk, since the first format says 24
  // bits. Two samples show that the second data chunk was used, as "zz" holds only one.
  ASSERT_TRUE(later) << user_text(later.error());
  EXPECT_EQ(later->samples.size(), 2u);
}

TEST(DecodeWav, NeverReadsPastAChunkThatClaimsFourGigabytes) {
  // The size is odd, so its pad byte brings it to 2^32, which wraps to 0 in 32 bits. The walk
  // would then land directly on the data chunk and decode it; the expected error shows that it did
  // not.
  const std::string huge = chunk("JUNK", "", 0xFFFFFFFFu);
  const auto decoded = decode_wav(riff(fmt_chunk(1, 8000, 16) + huge + data_chunk("ab")));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(user_text(decoded.error()), "WAV ohne data-Chunk.");
}

}  // namespace
}  // namespace mirevast::voice
