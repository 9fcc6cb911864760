#include "domains/agent/run_locks.hpp"

#include <mutex>
#include <set>

namespace mirevast::agent {

namespace {

struct LeasedRuns {
  std::mutex mutex;
  std::set<std::string, std::less<>> ids;
};

LeasedRuns& leased_runs() {
  static LeasedRuns runs;
  return runs;
}

}  // namespace

RunLease::RunLease(RunLease&& other) noexcept : run_id_(std::move(other.run_id_)) {
  other.run_id_.reset();
}

RunLease& RunLease::operator=(RunLease&& other) noexcept {
  if (this != &other) {
    release();
    run_id_ = std::move(other.run_id_);
    other.run_id_.reset();
  }
  return *this;
}

RunLease::~RunLease() {
  release();
}

void RunLease::release() {
  if (!run_id_) {
    return;
  }
  LeasedRuns& runs = leased_runs();
  const std::lock_guard lock(runs.mutex);
  runs.ids.erase(*run_id_);
  run_id_.reset();
}

std::optional<RunLease> lease_run(std::string run_id) {
  LeasedRuns& runs = leased_runs();
  const std::lock_guard lock(runs.mutex);
  if (!runs.ids.insert(run_id).second) {
    return std::nullopt;
  }
  return RunLease(std::move(run_id));
}

}  // namespace mirevast::agent
