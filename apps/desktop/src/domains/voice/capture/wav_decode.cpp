#include "domains/voice/capture/wav_decode.hpp"

#include <cstdint>
#include <optional>

#include "base/try.hpp"

namespace mirevast::voice {

namespace {

constexpr std::size_t kHeader = 8;  // a chunk's identifier and size

std::uint16_t u16_at(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  return u16_at(bytes, at) | static_cast<std::uint32_t>(u16_at(bytes, at + 2)) << 16;
}

struct Format {
  std::uint16_t channels;
  std::uint32_t sample_rate;
  std::uint16_t bits;
};

VoiceError unreadable(std::string detail) {
  return {VoiceError::Kind::synthesis, std::move(detail)};
}

// The fmt and data chunks of the RIFF file, as far as it has them.
struct Chunks {
  std::optional<Format> format;
  std::optional<std::string_view> data;
};

std::expected<Chunks, VoiceError> read_chunks(std::string_view bytes) {
  Chunks chunks;
  // Sizes are 64-bit here, so a chunk that declares 4 GiB cannot wrap the walk around.
  for (std::uint64_t at = 12; at + kHeader <= bytes.size();) {
    const std::string_view id = bytes.substr(static_cast<std::size_t>(at), 4);
    const std::uint64_t size = u32_at(bytes, static_cast<std::size_t>(at) + 4);
    if (id == "data") {
      const std::uint64_t body = at + kHeader;
      chunks.data = bytes.substr(
          static_cast<std::size_t>(body),
          static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes.size() - body)));
    } else if (id == "fmt ") {
      if (bytes.size() < at + 24) {
        return std::unexpected(unreadable("fmt-Chunk zu kurz."));
      }
      const auto start = static_cast<std::size_t>(at);
      chunks.format =
          Format{u16_at(bytes, start + 10), u32_at(bytes, start + 12), u16_at(bytes, start + 22)};
    }
    at += kHeader + size + (size & 1);
  }
  return chunks;
}

// 16-bit frames, their channels averaged into one.
platform::SpeechAudio mono_audio(const Format& format, std::string_view data) {
  const std::size_t channels = format.channels == 0 ? 1 : format.channels;
  platform::SpeechAudio audio;
  audio.sample_rate = format.sample_rate;
  const std::size_t frames = data.size() / (2 * channels);
  audio.samples.reserve(frames);
  for (std::size_t frame = 0; frame < frames; ++frame) {
    float sum = 0.0F;
    for (std::size_t c = 0; c < channels; ++c) {
      const auto sample = static_cast<std::int16_t>(u16_at(data, (frame * channels + c) * 2));
      sum += static_cast<float>(sample) * (1.0F / 32768.0F);
    }
    audio.samples.push_back(sum / static_cast<float>(channels));
  }
  return audio;
}

}  // namespace

std::expected<platform::SpeechAudio, VoiceError> decode_wav(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    return std::unexpected(unreadable("Kein WAV-Datenstrom."));
  }
  if (bytes.size() < 20) {
    return std::unexpected(unreadable("WAV ohne fmt-Chunk."));
  }
  MIREVAST_TRY(const Chunks chunks, read_chunks(bytes));
  if (!chunks.format) {
    return std::unexpected(unreadable("WAV ohne fmt-Chunk."));
  }
  if (!chunks.data) {
    return std::unexpected(unreadable("WAV ohne data-Chunk."));
  }
  if (chunks.format->bits != 16) {
    return std::unexpected(unreadable("Nur 16-Bit-PCM wird unterstützt, empfangen: " +
                                      std::to_string(chunks.format->bits) + " Bit."));
  }
  if (chunks.format->sample_rate == 0) {
    return std::unexpected(unreadable("WAV ohne Abtastrate."));
  }
  return mono_audio(*chunks.format, *chunks.data);
}

}  // namespace mirevast::voice
