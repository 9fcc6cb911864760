/*
 * Carries out forget, correct, remember and propose requests against the hosted memory service,
 * using the account's settings and access token. Forgetting and correcting first fetch the full
 * list of rows and choose among them here, while remembering and proposing post one new row and
 * then write it to the mirror. No mirror write happens unless the service has accepted the row.
 * Corrections are audited by a separate call from the request handler, whereas a deletion gets its
 * audit name passed along with it.
 */
#include "domains/memory/requests/cloud_memory_requests.hpp"

#include <unordered_set>
#include <variant>

#include "base/try.hpp"
#include "domains/memory/cloud/cloud_memory_changes.hpp"
#include "domains/memory/cloud/cloud_memory_deletion.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "domains/memory/forget/memory_forget_match.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_function.hpp"
#include "domains/memory/memory_words.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "domains/memory/requests/memory_candidates.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

// The service's refusal reaches the user in its own German words.
turn::StageError memory_service_error(const CloudMemoryError& error) {
  return {turn::StageError::Code::hosted_service, describe(error)};
}

// Keeps the order of the rows, which is the order a correction is matched in. The references point
// into the list the caller fetched, so that list must still be alive here.
std::vector<MemoryText> memory_texts(
    const std::vector<std::reference_wrapper<const CloudMemoryRow>>& rows) {
  std::vector<MemoryText> texts;
  for (const CloudMemoryRow& row : rows) {
    texts.push_back({row.id, row.content});
  }
  return texts;
}

// The rows the words name, newest first: of the memories in force only the one the subject
// names alone, and every other row that mentions the words, so the text does not linger in a
// proposal or an old version. Several memories in force delete nothing and are listed.
struct ForgetTargets {
  // At most one of the two vectors is filled: an ambiguous subject returns no rows, and so nothing
  // can be deleted for it.
  std::vector<CloudMemoryRow> rows;
  std::vector<std::string> ambiguous;
};

// Works in two passes. The first gathers the in-force rows that contain all the subject's stems
// and lets match_forget_subject settle which one is meant; the second collects what to delete. Say
// A is in force, B is its superseded version, C is a pending proposal, and all three mention the
// subject: if the match names A, then A, B and C are returned.
ForgetTargets forget_targets(const std::vector<CloudMemoryRow>& rows, std::string_view subject) {
  const WordMatcher stems(significant_words(subject));
  // Holds views of the ids inside the caller's rows, so the rows must not be changed or moved
  // while the set is in use.
  std::unordered_set<std::string_view> in_force;
  std::vector<MemoryText> mentioning;
  for (const CloudMemoryRow& row : collect_unsuperseded_cloud_memories(rows)) {
    // Every in-force row goes into the set, even one that does not mention the subject, because
    // the second pass uses it to tell current rows from proposals and old versions.
    in_force.insert(row.id);
    if (stems.all_in(row.content)) {
      mentioning.push_back({row.id, row.content});
    }
  }
  const ForgetMatch match = match_forget_subject(mentioning, subject);
  if (const auto* several = std::get_if<Ambiguous>(&match)) {
    return {{}, several->contents};
  }
  // Null when the match named no memory. Rows out of force that mention the words are still
  // collected then, while in-force rows are left alone.
  const auto* one = std::get_if<ForgetNamesOne>(&match);
  ForgetTargets targets;
  for (const CloudMemoryRow& row : rows) {
    const bool named = one != nullptr && row.id == one->memory.id;
    if (stems.all_in(row.content) && (named || !in_force.contains(row.id))) {
      targets.rows.push_back(row);
    }
  }
  return targets;
}

}  // namespace

std::expected<ForgetReport, turn::StageError> CloudMemoryRequests::forget(
    std::string_view subject) {
  // Failing to fetch the list is the one error that ends the request; from here on, each
  // deletion's result is only counted in the report.
  auto rows = list_cloud_memories(account_.settings, token());
  if (!rows) {
    return std::unexpected(memory_service_error(rows.error()));
  }
  ForgetTargets targets = forget_targets(*rows, subject);
  ForgetReport report;
  report.ambiguous = std::move(targets.ambiguous);
  // Rows are deleted one at a time and a failure does not stop the loop, so a report can hold
  // forgotten, failed and unclear rows together.
  for (const CloudMemoryRow& row : targets.rows) {
    const CloudDeletionOutcome outcome =
        delete_cloud_memory_tracked(pool_, account_, row.id, kForgetAudit, row.type);
    using Kind = CloudDeletionOutcome::Kind;
    switch (outcome.kind) {
      case Kind::deleted:
      case Kind::deleted_local_pending:
        report.forgotten.push_back(row.content);
        break;
      // An unanswered deletion may or may not have taken place, so it is counted apart from the
      // failed ones and the reply can say so.
      case Kind::unclear:
        logging::warn(kRequestsTarget, "a chat deletion was never answered",
                      {{"memory_id", row.id}});
        ++report.unclear;
        break;
      case Kind::failed:
      case Kind::not_started:
        logging::warn(kRequestsTarget, "cloud forget could not delete a memory",
                      {{"memory_id", row.id}, {"error", describe_cloud_deletion_outcome(outcome)}});
        ++report.failed;
        break;
    }
  }
  return report;
}

std::expected<std::vector<MemoryText>, turn::StageError>
CloudMemoryRequests::correction_candidates() {
  auto rows = list_cloud_memories(account_.settings, token());
  if (!rows) {
    return std::unexpected(memory_service_error(rows.error()));
  }
  return memory_texts(collect_unsuperseded_cloud_memories(*rows));
}

// The error is plain text and not a StageError, because the handler puts it into the reply it
// shows the user.
std::expected<void, std::string> CloudMemoryRequests::store_correction(const Matched& found) {
  auto corrected =
      correct_cloud_memory(pool_, account_, found.id, found.new_content, "chat:correction");
  if (!corrected) {
    return std::unexpected(describe(corrected.error()));
  }
  return {};
}

void CloudMemoryRequests::audit_correction(std::string_view target,
                                           std::optional<std::string_view> sensitivity,
                                           audit::AuditResult result) {
  audit_memory_change(pool_, account_.scope, kCorrectAudit, target, "fact", sensitivity,
                      audit::RiskLevel::medium, result);
}

// Posts with the last flag true and mirrors the row as "confirmed"; propose posts with false and
// mirrors it as "pending". The two have to agree, or the local copy would show another state than
// the service.
std::expected<void, turn::StageError> CloudMemoryRequests::remember(std::string_view statement) {
  constexpr std::string_view kSource = "chat:explicit";
  auto created = post_memory_create(account_.settings, token(), "fact", statement, kSource, true);
  if (!created) {
    return std::unexpected(memory_service_error(created.error()));
  }
  // Mirrors the id, type and content the service returned, not the statement as passed in, so the
  // copy matches the stored row.
  mirror_cloud_memory_write(pool_, account_.scope, created->id, created->type, created->content,
                            kSource, "confirmed", std::nullopt);
  return {};
}

std::expected<void, std::string> CloudMemoryRequests::propose(std::string_view kind,
                                                              std::string_view text) {
  constexpr std::string_view kSource = "chat:candidate";
  auto created = post_memory_create(account_.settings, token(), kind, text, kSource, false);
  if (!created) {
    return std::unexpected(describe(created.error()));
  }
  // Mirrored as the proposal it is, so that a later confirmation finds its copy.
  mirror_cloud_memory_write(pool_, account_.scope, created->id, created->type, created->content,
                            kSource, "pending", std::nullopt);
  return {};
}

}  // namespace mirevast::memory
