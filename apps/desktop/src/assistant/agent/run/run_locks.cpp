/*
 * Hands out at most one lease per run id from a mutex-guarded set and takes the id back when the
 * lease is destroyed or assigned over. A lease points to its RunLeases, which must therefore
 * outlive it.
 */
#include "assistant/agent/run/run_locks.hpp"

namespace mirevast::agent {

RunLease::RunLease(RunLease&& other) noexcept
    : leases_(other.leases_), run_id_(std::move(other.run_id_)) {
  // A moved-from optional still holds a value, so without this reset both leases would release the
  // id.
  other.run_id_.reset();
}

RunLease& RunLease::operator=(RunLease&& other) noexcept {
  if (this != &other) {
    release();
    leases_ = other.leases_;
    run_id_ = std::move(other.run_id_);
    other.run_id_.reset();
  }
  return *this;
}

RunLease::~RunLease() {
  release();
}

void RunLease::release() {
  if (run_id_) {
    leases_->release(*run_id_);
    run_id_.reset();
  }
}

std::optional<RunLease> RunLeases::lease(std::string run_id) {
  const std::lock_guard lock(mutex_);
  if (!held_.insert(run_id).second) {
    return std::nullopt;
  }
  return RunLease(*this, std::move(run_id));
}

bool RunLeases::held(std::string_view run_id) {
  const std::lock_guard lock(mutex_);
  return held_.contains(run_id);
}

void RunLeases::release(const std::string& run_id) {
  const std::lock_guard lock(mutex_);
  held_.erase(run_id);
}

}  // namespace mirevast::agent
