#pragma once
// A signed-in profile against the loopback backend with its revisions function, and a page that
// records the events it receives, so that a test can poll and see what the front end would see.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "runtime/events.hpp"
#include "support/hosted/domain_revisions.hpp"
#include "support/hosted_profile.hpp"

namespace mirevast::testing {

// The domain names of the events, in the order sent, and how often the cloud was told to answer
// again; every event must be the watcher's.
class ChangedDomains : public runtime::EventSink {
 public:
  void emit(std::string_view name, const Json& payload) override {
    const std::lock_guard lock(mutex_);
    if (name == "mirevast://cloud-reachable") {
      EXPECT_EQ(payload, Json::object());
      ++reachable_;
    } else {
      EXPECT_EQ(name, "mirevast://domain-changed");
      EXPECT_EQ(payload.size(), 1u) << payload;
      domains_.push_back(payload.at("domain").get<std::string>());
    }
    arrived_.notify_all();
  }

  int reachable() const {
    const std::lock_guard lock(mutex_);
    return reachable_;
  }

  bool wait_for_reachable(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return reachable_ > 0; });
  }

  // What arrived since the last take.
  std::vector<std::string> take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(domains_, {});
  }

  bool wait_for(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return domains_.size() >= count; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> domains_;
  int reachable_ = 0;
};

class ChangeWatchTest : public HostedProfileTest {
 protected:
  static constexpr const char* kAlice = "alice@example.test";
  static constexpr const char* kBob = "bob@example.test";

  void SetUp() override {
    HostedProfileTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.add_user({.email = kAlice, .password = "passwort-alice"});
    backend.add_user({.email = kBob, .password = "passwort-bob"});
    state.events = page;
  }

  static Json row(const std::string& domain, std::int64_t count, Json last_change = nullptr) {
    return Json{{"domain", domain}, {"item_count", count}, {"last_change", last_change}};
  }

  DomainRevisions revisions{backend};
  std::shared_ptr<ChangedDomains> page = std::make_shared<ChangedDomains>();
};

}  // namespace mirevast::testing
