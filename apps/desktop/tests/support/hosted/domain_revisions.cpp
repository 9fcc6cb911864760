/*
 * Serves one stored reply to calls of a database function and lets a test block until enough calls
 * came in. One mutex guards both the reply and the count, since the backend answers on its own
 * thread while the test sets and waits.
 */
#include "support/hosted/domain_revisions.hpp"

namespace mirevast::testing {

DomainRevisions::DomainRevisions(HostedBackend& backend) {
  // The handler holds a bare pointer to this object, which therefore has to outlive the last call
  // the backend serves.
  backend.on_rpc("mirevast_domain_revisions", [this](const HostedCall&) { return answer(); });
}

void DomainRevisions::set_rows(const Json& rows) {
  set_reply({200, rows.dump()});
}

void DomainRevisions::set_reply(HostedReply reply) {
  const std::lock_guard lock(mutex_);
  reply_ = std::move(reply);
}

int DomainRevisions::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

bool DomainRevisions::wait_for_calls(int count, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return answered_.wait_for(lock, limit, [&] { return calls_ >= count; });
}

HostedReply DomainRevisions::answer() {
  const std::lock_guard lock(mutex_);
  ++calls_;
  answered_.notify_all();
  return reply_;
}

}  // namespace mirevast::testing
