#pragma once
// The helper's work: synthesis requests in arrival order on one worker thread, and cancels,
// which stop the request being spoken or take a waiting one out of the line. Every request is
// answered exactly once; a cancel for a request that is done or unknown changes nothing.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/tts_protocol.hpp"

namespace mirevast::helpers {

class SynthesisQueue {
 public:
  // `answer` writes one response line; called from the worker and the caller's thread.
  SynthesisQueue(std::string voice, std::function<void(const platform::TtsResponse&)> answer);
  // Abandons what waits, stops what is spoken, and waits for the worker.
  ~SynthesisQueue();
  SynthesisQueue(const SynthesisQueue&) = delete;
  SynthesisQueue& operator=(const SynthesisQueue&) = delete;

  void handle(const platform::TtsRequest& request);

 private:
  void work();
  void speak(const platform::TtsRequest& request);

  const std::string voice_;
  const std::function<void(const platform::TtsResponse&)> answer_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<platform::TtsRequest> waiting_;
  std::uint64_t speaking_ = 0;  // the id being spoken, 0 for none
  std::atomic<bool> cancel_speaking_ = false;
  bool ending_ = false;
  std::thread worker_;
};

}  // namespace mirevast::helpers
