#include "synthesis_queue.hpp"

#include <cmath>

#include "platform/linux/espeak_speech.hpp"

namespace mirevast::helpers {

namespace {

using platform::TtsRequest;
using platform::TtsResponse;

TtsResponse cancelled(std::uint64_t id) {
  return {TtsResponse::Kind::cancelled, id, {}, 0, {}};
}

// A larger length scale is slower: the tempo is its inverse; one that is no number above 0
// keeps the voice's own pace.
double tempo_of(float length_scale) {
  return std::isfinite(length_scale) && length_scale > 0.0F ? 1.0 / length_scale : 1.0;
}

}  // namespace

SynthesisQueue::SynthesisQueue(std::string voice,
                               std::function<void(const platform::TtsResponse&)> answer)
    : voice_(std::move(voice)), answer_(std::move(answer)), worker_([this] { work(); }) {}

SynthesisQueue::~SynthesisQueue() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    waiting_.clear();
    cancel_speaking_ = true;
  }
  arrived_.notify_all();
  worker_.join();
}

void SynthesisQueue::handle(const TtsRequest& request) {
  if (request.kind == TtsRequest::Kind::synthesize) {
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(request);
    }
    arrived_.notify_one();
    return;
  }
  const std::lock_guard lock(mutex_);
  if (speaking_ == request.request_id) {
    cancel_speaking_ = true;
    return;
  }
  for (auto at = waiting_.begin(); at != waiting_.end(); ++at) {
    if (at->request_id == request.request_id) {
      waiting_.erase(at);
      answer_(cancelled(request.request_id));
      return;
    }
  }
}

void SynthesisQueue::work() {
  for (;;) {
    TtsRequest next;
    {
      std::unique_lock lock(mutex_);
      arrived_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
      if (ending_) {
        return;
      }
      next = std::move(waiting_.front());
      waiting_.pop_front();
      speaking_ = next.request_id;
      cancel_speaking_ = false;
    }
    speak(next);
    const std::lock_guard lock(mutex_);
    speaking_ = 0;
  }
}

void SynthesisQueue::speak(const TtsRequest& request) {
  const int pace = platform::espeak_words_per_minute(tempo_of(request.length_scale));
  auto speech = platform::espeak_speak(voice_, request.text, pace, &cancel_speaking_);
  if (!speech) {
    answer_({TtsResponse::Kind::err, request.request_id, {}, 0, speech.error().detail});
    return;
  }
  if (speech->cancelled) {
    answer_(cancelled(request.request_id));
    return;
  }
  std::vector<float> samples;
  samples.reserve(speech->samples.size());
  for (const std::int16_t sample : speech->samples) {
    samples.push_back(static_cast<float>(sample) / 32768.0F);
  }
  answer_({TtsResponse::Kind::ok,
           request.request_id,
           platform::encode_tts_samples(samples),
           speech->sample_rate,
           {}});
}

}  // namespace mirevast::helpers
