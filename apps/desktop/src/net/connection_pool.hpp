#pragma once
// The connections of one client: idle libcurl multi handles, each keeping the live connections
// of the requests it ran, and one share handle for the DNS and TLS session caches of all of
// them. (libcurl's shared connection cache is not safe across threads; a multi handle here is
// used by one thread at a time.)

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <vector>

namespace mirevast::net {

class ConnectionPool {
 public:
  ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;
  ~ConnectionPool();

  CURLM* acquire();
  void release(CURLM* multi);
  CURLSH* share() const { return share_; }

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self);
  static void unlock(CURL*, curl_lock_data data, void* self);

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
  std::mutex idle_mutex_;
  std::vector<CURLM*> idle_;
};

}  // namespace mirevast::net
