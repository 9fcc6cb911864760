#pragma once
// The database function "mirevast_domain_revisions" on the loopback backend: it answers every
// signed-in caller with the rows the test has set (any JSON, so that a test can also send rows
// the client must refuse) or with a reply of the test's, and counts the calls, so that a test
// can wait for a watcher's ticks.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/json.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

class DomainRevisions {
 public:
  explicit DomainRevisions(HostedBackend& backend);

  void set_rows(const Json& rows);
  void set_reply(HostedReply reply);
  int calls() const;
  // Until `count` calls have been answered; false when the time ran out first.
  bool wait_for_calls(int count, std::chrono::milliseconds limit);

 private:
  HostedReply answer();

  mutable std::mutex mutex_;
  std::condition_variable answered_;
  HostedReply reply_{200, "[]"};
  int calls_ = 0;
};

}  // namespace mirevast::testing
