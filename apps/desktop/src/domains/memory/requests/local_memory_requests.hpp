#pragma once
// The memory requests of a chat message on the memories kept on this device, in one account
// scope: forgetting deletes the named chain at once, a correction supersedes the old row, which
// stays as history.

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "domains/memory/requests/memory_request_store.hpp"

namespace mirevast::memory {

class LocalMemoryRequests final : public MemoryRequestStore {
 public:
  LocalMemoryRequests(sqlite3* db, std::string_view scope) : db_(db), scope_(scope) {}

  std::expected<ForgetReport, turn::StageError> forget(std::string_view subject) override;
  std::expected<std::vector<MemoryText>, turn::StageError> correction_candidates() override;
  std::expected<void, std::string> store_correction(const Matched& found) override;
  void audit_correction(std::string_view target, std::optional<std::string_view> sensitivity,
                        audit::AuditResult result) override;
  std::expected<void, turn::StageError> remember(std::string_view statement) override;
  std::expected<void, std::string> propose(std::string_view kind, std::string_view text) override;

 private:
  sqlite3* db_;
  std::string scope_;
};

}  // namespace mirevast::memory
