#pragma once
// Where the memory requests of a chat message are carried out: the memories kept on this device,
// or those of the signed-in cloud account together with their local copy. What the requests
// are, their order and their answers are the same for both; only the storing differs.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/audit/audit_log.hpp"
#include "domains/memory/memory_reference.hpp"
#include "turn/stage_error.hpp"

namespace mirevast::memory {

inline constexpr std::string_view kRequestsTarget = "mirevast::memory::requests";
inline constexpr std::string_view kForgetAudit = "memory_forget_from_chat";
inline constexpr std::string_view kCorrectAudit = "memory_correct_from_chat";

struct ForgetReport {
  std::vector<std::string> forgotten;  // the contents deleted, as they were
  std::vector<std::string> ambiguous;  // several live memories fit: listed, nothing deleted
  std::size_t failed = 0;              // deletions refused or never started
  std::size_t unclear = 0;             // deletions whose answer never came
};

class MemoryRequestStore {
 public:
  virtual ~MemoryRequestStore() = default;

  // Deletes what the subject names and audits each deletion.
  virtual std::expected<ForgetReport, turn::StageError> forget(std::string_view subject) = 0;

  // The memories a correction may mean, in the order they are matched.
  virtual std::expected<std::vector<MemoryText>, turn::StageError> correction_candidates() = 0;

  // The failure is the German reason the user reads.
  virtual std::expected<void, std::string> store_correction(const Matched& found) = 0;
  virtual void audit_correction(std::string_view target,
                                std::optional<std::string_view> sensitivity,
                                audit::AuditResult result) = 0;

  // A statement the user asked to remember, confirmed at once.
  virtual std::expected<void, turn::StageError> remember(std::string_view statement) = 0;

  // A proposal the user confirms later; the failure is English, for the log.
  virtual std::expected<void, std::string> propose(std::string_view kind,
                                                   std::string_view text) = 0;
};

}  // namespace mirevast::memory
