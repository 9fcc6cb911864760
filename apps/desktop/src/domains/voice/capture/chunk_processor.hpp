#pragma once
// What the capture does with each chunk the device delivers, on the audio thread: down to mono,
// to 16 kHz, a level for the page, and the start and end of speech by energy. The buffer holds
// the samples since the latest start of speech (or since the capture began), without the one
// quiet chunk that ended the speech.

#include <cstdint>
#include <memory>
#include <span>

#include "domains/voice/capture/sample_buffer.hpp"
#include "domains/voice/capture_event.hpp"
#include "platform/audio.hpp"

namespace mirevast::voice {

// Quiet chunks in a row that end speech: a count, not a time, so it depends on the chunk size.
inline constexpr std::uint32_t kHangoverChunks = 15;

class ChunkProcessor {
 public:
  ChunkProcessor(platform::StreamFormat format, float sensitivity,
                 std::shared_ptr<SampleBuffer> buffer, CaptureEvents events);

  void process(std::span<const float> interleaved);

 private:
  void detect_speech(float rms, std::span<const float> chunk);

  const platform::StreamFormat format_;
  const float threshold_;
  std::shared_ptr<SampleBuffer> buffer_;
  CaptureEvents events_;
  std::uint32_t quiet_chunks_ = 0;
  bool speaking_ = false;
};

}  // namespace mirevast::voice
