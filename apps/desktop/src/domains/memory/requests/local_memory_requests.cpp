/*
 * Carries out the same chat requests on the SQLite database of this device, within one account
 * scope. Each method passes its work to a memory function on the given connection and translates
 * the result: database errors become StageErrors or short texts, and deleted rows become report
 * entries. The connection is borrowed and no transaction is opened here, so the caller decides
 * what is committed together.
 */
#include "domains/memory/requests/local_memory_requests.hpp"

#include <charconv>
#include <cstdint>
#include <variant>

#include "domains/memory/forget/memory_forget.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_supersede.hpp"
#include "domains/memory/memory_writes.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

// Used both for an id that is no number and for a row that is not found, so the user reads the
// same reason in either case.
constexpr std::string_view kUnknownMemory = "unbekannte Erinnerung";
// Goes with each proposal; a statement stored by remember is confirmed and passes no such value.
constexpr double kCandidateConfidence = 0.6;

// The whole string has to be the number: "12" gives 12, while "12a" stops before the end and gives
// nullopt, as do an empty string and a value beyond 64 bits.
std::optional<std::int64_t> local_id(std::string_view id) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (error != std::errc{} || end != id.data() + id.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// The failed and unclear counts stay zero here, since a database error ends the request instead of
// being counted. If the outcome is neither ambiguous nor forgotten, the report stays empty.
std::expected<ForgetReport, turn::StageError> LocalMemoryRequests::forget(
    std::string_view subject) {
  auto outcome = forget_matching_memories(db_, scope_, subject);
  if (!outcome) {
    return std::unexpected(turn::stage_error(outcome.error()));
  }
  ForgetReport report;
  if (auto* several = std::get_if<ForgetAmbiguous>(&*outcome)) {
    report.ambiguous = std::move(several->contents);
  }
  if (const auto* forgotten = std::get_if<Forgotten>(&*outcome)) {
    // One audit entry is written for each deleted row, with that row's own type and sensitivity.
    for (const MemoryRecord& row : forgotten->memories) {
      audit_memory_change(db_, scope_, kForgetAudit, std::to_string(row.id), row.type,
                          row.sensitivity, audit::RiskLevel::high, audit::AuditResult::success);
      report.forgotten.push_back(row.content);
    }
  }
  return report;
}

std::expected<std::vector<MemoryText>, turn::StageError>
LocalMemoryRequests::correction_candidates() {
  auto candidates = list_live_memory_texts(db_, scope_);
  if (!candidates) {
    return std::unexpected(turn::stage_error(candidates.error()));
  }
  return std::move(*candidates);
}

std::expected<void, std::string> LocalMemoryRequests::store_correction(const Matched& found) {
  const auto id = local_id(found.id);
  if (!id) {
    return std::unexpected(std::string(kUnknownMemory));
  }
  // The correction is written as a new row that supersedes the one with this id.
  auto stored = supersede_memory_row(db_, scope_, found.new_content, "chat:correction", *id);
  if (!stored) {
    logging::warn(kRequestsTarget, "memory correction could not be stored",
                  {{"error", stored.error().message}});
    // Only a missing row is named to the user; other failures read "Datenbankfehler", with the
    // detail kept in the log.
    return std::unexpected(std::string(stored.error().kind == db::DbErrorKind::row_not_found
                                           ? kUnknownMemory
                                           : "Datenbankfehler"));
  }
  return {};
}

void LocalMemoryRequests::audit_correction(std::string_view target,
                                           std::optional<std::string_view> sensitivity,
                                           audit::AuditResult result) {
  audit_memory_change(db_, scope_, kCorrectAudit, target, "fact", sensitivity,
                      audit::RiskLevel::medium, result);
}

std::expected<void, turn::StageError> LocalMemoryRequests::remember(std::string_view statement) {
  auto stored = write_confirmed_memory(db_, scope_, "fact", statement, "chat:explicit");
  if (!stored) {
    return std::unexpected(turn::stage_error(stored.error()));
  }
  return {};
}

std::expected<void, std::string> LocalMemoryRequests::propose(std::string_view kind,
                                                              std::string_view text) {
  auto stored =
      insert_memory_candidate(db_, scope_, kind, text, "chat:candidate", kCandidateConfidence);
  if (!stored) {
    // This text is the raw database message, as it is meant for the log and not for the reply.
    return std::unexpected(stored.error().message);
  }
  return {};
}

}  // namespace mirevast::memory
