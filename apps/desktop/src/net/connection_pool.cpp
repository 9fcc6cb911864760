/*
 * Lends out libcurl multi handles so that a later request can reuse connections an earlier one
 * left open. acquire takes an idle handle or makes a new one, and release keeps it for the next
 * caller or destroys it; in between, the pool holds no record of it. The share handle lives as
 * long as the pool and calls back into lock and unlock, which use one mutex per kind of shared
 * data.
 */
#include "net/connection_pool.hpp"

#include <cstdio>
#include <cstdlib>

namespace mirevast::net {

namespace {

// More idle handles than requests a client runs at once would only hold sockets open.
constexpr std::size_t kMaxIdle = 16;

[[noreturn]] void fail_setup(const char* what) {
  std::fprintf(stderr, "HTTP client setup failed: %s\n", what);
  std::abort();
}

// Pools may be built on several threads at once; call_once lets one do the global set-up while the
// others wait for it.
void ensure_curl_initialised() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      fail_setup("curl_global_init");
    }
  });
}

}  // namespace

ConnectionPool::ConnectionPool() {
  ensure_curl_initialised();
  share_ = curl_share_init();
  // libcurl keeps this object's address for the lock callbacks, so the pool must stay where it was
  // built.
  if (share_ == nullptr ||
      curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &ConnectionPool::lock) != CURLSHE_OK ||
      curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &ConnectionPool::unlock) != CURLSHE_OK ||
      curl_share_setopt(share_, CURLSHOPT_USERDATA, this) != CURLSHE_OK ||
      curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK ||
      curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
    fail_setup("curl_share_init");
  }
}

// Reaches only handles that were given back, so each borrower must release its own before the pool
// goes.
ConnectionPool::~ConnectionPool() {
  for (CURLM* multi : idle_) {
    curl_multi_cleanup(multi);
  }
  curl_share_cleanup(share_);
}

CURLM* ConnectionPool::acquire() {
  {
    const std::lock_guard lock(idle_mutex_);
    if (!idle_.empty()) {
      // The handle returned last comes first, as its connections are the likeliest to be still
      // open.
      CURLM* multi = idle_.back();
      idle_.pop_back();
      return multi;
    }
  }
  // Null when libcurl cannot make a handle.
  return curl_multi_init();
}

void ConnectionPool::release(CURLM* multi) {
  {
    const std::lock_guard lock(idle_mutex_);
    if (idle_.size() < kMaxIdle) {
      idle_.push_back(multi);
      return;
    }
  }
  // Closing connections happens outside the mutex, so other threads need not wait for it.
  curl_multi_cleanup(multi);
}

void ConnectionPool::lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
  static_cast<ConnectionPool*>(self)->locks_[static_cast<std::size_t>(data)].lock();
}

void ConnectionPool::unlock(CURL*, curl_lock_data data, void* self) {
  static_cast<ConnectionPool*>(self)->locks_[static_cast<std::size_t>(data)].unlock();
}

}  // namespace mirevast::net
