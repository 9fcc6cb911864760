#pragma once
// The memory requests of a chat message on the memories of the signed-in cloud account. The
// cloud write decides each request; the local copy follows through the mirror. Deletions are
// tracked one by one, so the answer can say which ones failed or stayed unanswered.

#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/requests/memory_request_store.hpp"

namespace mirevast::memory {

class CloudMemoryRequests final : public MemoryRequestStore {
 public:
  CloudMemoryRequests(db::Pool& pool, account::SignedInAccount account)
      : pool_(pool), account_(std::move(account)) {}

  std::expected<ForgetReport, turn::StageError> forget(std::string_view subject) override;
  std::expected<std::vector<MemoryText>, turn::StageError> correction_candidates() override;
  std::expected<void, std::string> store_correction(const Matched& found) override;
  void audit_correction(std::string_view target, std::optional<std::string_view> sensitivity,
                        audit::AuditResult result) override;
  std::expected<void, turn::StageError> remember(std::string_view statement) override;
  std::expected<void, std::string> propose(std::string_view kind, std::string_view text) override;

 private:
  std::string_view token() const { return account_.session.access_token.view(); }

  db::Pool& pool_;
  account::SignedInAccount account_;
};

}  // namespace mirevast::memory
