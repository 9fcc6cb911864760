#include "domains/voice/capture/chunk_processor.hpp"

#include "domains/voice/capture/chunk_level.hpp"
#include "domains/voice/capture/linear_resample.hpp"
#include "domains/voice/capture/mono_downmix.hpp"

namespace mirevast::voice {

ChunkProcessor::ChunkProcessor(platform::StreamFormat format, float sensitivity,
                               std::shared_ptr<SampleBuffer> buffer, CaptureEvents events)
    : format_(format),
      threshold_(speech_threshold(sensitivity)),
      buffer_(std::move(buffer)),
      events_(std::move(events)) {}

void ChunkProcessor::process(std::span<const float> interleaved) {
  const std::vector<float> chunk =
      resample_to_16k(downmix_to_mono(interleaved, format_.channels), format_.sample_rate);
  if (chunk.empty()) {
    return;
  }
  const float rms = chunk_rms(chunk);
  detect_speech(rms, chunk);
  // Counted once the chunk is in the buffer: a listener that ends the turn at the length limit
  // on this level takes the chunk with it.
  buffer_->count_produced(chunk.size());
  events_.send(capture_events::Level{level_of(rms)});
}

void ChunkProcessor::detect_speech(float rms, std::span<const float> chunk) {
  if (rms >= threshold_) {
    quiet_chunks_ = 0;
    if (!speaking_) {
      speaking_ = true;
      buffer_->restart_with(chunk);
      events_.send(capture_events::SpeechStarted{});
      return;
    }
    buffer_->append(chunk);
    return;
  }
  // Below the threshold, or not comparable (NaN).
  if (speaking_ && ++quiet_chunks_ == kHangoverChunks) {
    speaking_ = false;
    quiet_chunks_ = 0;
    events_.send(capture_events::SpeechEnded{});
    return;
  }
  buffer_->append(chunk);
}

}  // namespace mirevast::voice
