#include "http/multi_pool.hpp"

namespace mirevast::ai {

namespace {

// More idle handles than concurrent streams of one provider would only hold sockets open.
constexpr std::size_t kMaxIdle = 4;

std::once_flag curl_initialised;

}  // namespace

MultiPool::MultiPool() {
  std::call_once(curl_initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

MultiPool::~MultiPool() {
  for (CURLM* multi : idle_) {
    curl_multi_cleanup(multi);
  }
}

CURLM* MultiPool::acquire() {
  {
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      CURLM* multi = idle_.back();
      idle_.pop_back();
      return multi;
    }
  }
  return curl_multi_init();
}

void MultiPool::release(CURLM* multi) {
  {
    const std::lock_guard lock(mutex_);
    if (idle_.size() < kMaxIdle) {
      idle_.push_back(multi);
      return;
    }
  }
  curl_multi_cleanup(multi);
}

}  // namespace mirevast::ai
