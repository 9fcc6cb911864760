#include "platform/linux/wav_file.hpp"

namespace mirevast::platform {

namespace {

void put_u16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

void put_u32(std::string& out, std::uint32_t value) {
  put_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  put_u16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::string pcm16_wav(std::span<const std::int16_t> mono, std::uint32_t sample_rate) {
  const auto data_bytes = static_cast<std::uint32_t>(mono.size() * 2);
  std::string out;
  out.reserve(44 + data_bytes);
  out += "RIFF";
  put_u32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put_u32(out, 16);
  put_u16(out, 1);  // PCM
  put_u16(out, 1);  // one channel
  put_u32(out, sample_rate);
  put_u32(out, sample_rate * 2);  // bytes per second
  put_u16(out, 2);                // bytes per frame
  put_u16(out, 16);
  out += "data";
  put_u32(out, data_bytes);
  for (const std::int16_t sample : mono) {
    put_u16(out, static_cast<std::uint16_t>(sample));
  }
  return out;
}

}  // namespace mirevast::platform
