#pragma once
// Idle libcurl multi handles of one HTTP client. Each keeps its own connection cache, so a
// handle taken from here reuses the connections of earlier requests. (libcurl's shared
// connection cache is not safe across threads; a handle here is used by one thread at a time.)

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace mirevast::ai {

class MultiPool {
 public:
  MultiPool();
  MultiPool(const MultiPool&) = delete;
  MultiPool& operator=(const MultiPool&) = delete;
  ~MultiPool();

  CURLM* acquire();
  void release(CURLM* multi);

 private:
  std::mutex mutex_;
  std::vector<CURLM*> idle_;
};

}  // namespace mirevast::ai
