#pragma once
// The background task that keeps the front end's pages current with the cloud account: a while
// after start and then at a steady beat it asks the hosted backend for each data domain's
// revision and sends "mirevast://domain-changed" {"domain": name} for every domain whose revision
// differs from the one seen last. Nobody signed in: no request at all. While the backend cannot
// be reached it asks at a short beat, and the first answer after that sends
// "mirevast://cloud-reachable", so that pages waiting on the cloud load again at once.
//
// It runs on a thread of its own, not on the task pool, so that a slow poll holds no worker; the
// thread stops when the watcher is destroyed (a poll under way is finished first).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>

#include "runtime/app_state.hpp"

namespace mirevast::change_watch {

inline constexpr std::string_view kCloudReachableEvent = "mirevast://cloud-reachable";

struct ChangeWatcherOptions {
  std::chrono::milliseconds start_delay{2'000};
  std::chrono::milliseconds period{30'000};
  std::chrono::milliseconds away_period{3'000};  // while the backend cannot be reached
};

enum class PollOutcome {
  not_signed_in,  // no request was sent
  answered,       // the backend answered, whatever it said
  unreachable,    // the request found no backend
};

// One tick: the settings and the session read afresh, the revisions fetched and compared, the
// changed domains announced in the answer's order. Every failure ends the tick quietly.
PollOutcome poll_domain_revisions(runtime::AppState& state);

class ChangeWatcher {
 public:
  // Starts the thread at once; the state must outlive the watcher.
  explicit ChangeWatcher(runtime::AppState& state, ChangeWatcherOptions options = {});
  ChangeWatcher(const ChangeWatcher&) = delete;
  ChangeWatcher& operator=(const ChangeWatcher&) = delete;

 private:
  void run(std::stop_token stop);
  // False when the watcher is being stopped.
  bool wait_until(std::stop_token stop, std::chrono::steady_clock::time_point due);

  runtime::AppState& state_;
  ChangeWatcherOptions options_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: it runs on the members above and is joined before they go
};

}  // namespace mirevast::change_watch
