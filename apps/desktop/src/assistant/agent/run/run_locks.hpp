#pragma once
// Keeps two calls of this process off one run: a continuation holds its run's lease from before
// the run is read until the answer is built, and a second continuation of the same run is
// turned away meanwhile instead of waiting. A new run holds one as well, so that this process's
// marker in a run's row always means a leg of it is on the run. Processes sharing the database
// are kept apart by that marker (claim_agent_run).

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace mirevast::agent {

class RunLeases;

class RunLease {
 public:
  RunLease(RunLease&& other) noexcept;
  RunLease& operator=(RunLease&& other) noexcept;
  RunLease(const RunLease&) = delete;
  ~RunLease();

 private:
  friend class RunLeases;
  RunLease(RunLeases& leases, std::string run_id) : leases_(&leases), run_id_(std::move(run_id)) {}
  void release();

  RunLeases* leases_;
  std::optional<std::string> run_id_;  // none once moved from
};

class RunLeases {
 public:
  // The run's lease, or none while another call holds it.
  std::optional<RunLease> lease(std::string run_id);

  // Whether a call of this process is on the run now.
  bool held(std::string_view run_id);

 private:
  friend class RunLease;
  void release(const std::string& run_id);

  std::mutex mutex_;
  std::set<std::string, std::less<>> held_;
};

}  // namespace mirevast::agent
