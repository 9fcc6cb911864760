#pragma once
// Keeps two calls of this process off one run: a continuation holds its run's lease from before
// the run is read until the answer is built, and a second continuation of the same run is
// turned away meanwhile instead of waiting. Processes sharing the database are kept apart by
// the claim on the run's row as well (claim_agent_run).

#include <optional>
#include <string>

namespace mirevast::agent {

class RunLease {
 public:
  RunLease(RunLease&& other) noexcept;
  RunLease& operator=(RunLease&& other) noexcept;
  RunLease(const RunLease&) = delete;
  ~RunLease();

 private:
  void release();
  friend std::optional<RunLease> lease_run(std::string run_id);
  explicit RunLease(std::string run_id) : run_id_(std::move(run_id)) {}

  std::optional<std::string> run_id_;  // none once moved from
};

// The run's lease, or none while another call of this process holds it.
std::optional<RunLease> lease_run(std::string run_id);

}  // namespace mirevast::agent
