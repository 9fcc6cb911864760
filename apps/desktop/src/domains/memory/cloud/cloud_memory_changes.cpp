/*
 * Sends a user's or agent's change to the cloud and then passes the accepted result to the local
 * mirror. Status changes share one helper that takes the cloud call as a function pointer, and
 * both kinds of edit share another that takes the fields to change. A correction creates a second
 * memory and therefore updates two local entries. Return values come from the cloud calls, so
 * nothing here reports how the mirror fared.
 */
#include "domains/memory/cloud/cloud_memory_changes.hpp"

#include "base/try.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"

namespace mirevast::memory {

namespace {

using StatusCall = std::expected<CloudMemory, CloudMemoryError> (*)(const cloud::CloudSettings&,
                                                                    std::string_view,
                                                                    std::string_view);

// `call` and `status` must belong together: the mirror is given `status` as passed in, not a
// status read from the cloud's answer.
std::expected<CloudMemory, CloudMemoryError> change_status(db::Pool& pool,
                                                           const account::SignedInAccount& account,
                                                           std::string_view memory_id,
                                                           StatusCall call,
                                                           std::string_view status) {
  // A cloud error returns from here, before the mirror is touched, so the copy does not take a
  // status the cloud refused.
  MIREVAST_TRY(CloudMemory memory,
               call(account.settings, account.session.access_token.view(), memory_id));
  mirror_cloud_memory_status(pool, account.scope, memory_id, status);
  return memory;
}

// The content replaced in place with `changes`; the copy follows the row as the cloud answers it.
std::expected<CloudMemoryRow, CloudMemoryError> edited_in_cloud(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id,
    const Json& changes) {
  auto row = update_cloud_memory(account.settings, account.session.access_token.view(), memory_id,
                                 changes);
  if (row) {
    // The last argument names a replaced memory; an edit keeps its row, so there is none.
    mirror_cloud_memory_write(pool, account.scope, row->id, row->type, row->content, row->source,
                              row->validation_status, std::nullopt);
  }
  // Runs after success and failure alike, which is why a failed update does not return early
  // above. The id is the caller's, since a failed update has no row to take one from.
  audit_memory_change(pool, account.scope, "memory_edit_cloud", memory_id, std::nullopt,
                      std::nullopt, audit::RiskLevel::medium,
                      row ? audit::AuditResult::success : audit::AuditResult::failed);
  return row;
}

}  // namespace

std::expected<CloudMemoryRow, CloudMemoryError> edit_cloud_memory(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id,
    std::string_view content) {
  return edited_in_cloud(pool, account, memory_id, Json{{"content", content}});
}

std::expected<CloudMemoryRow, CloudMemoryError> edit_cloud_memory_by_agent(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id,
    std::string_view content) {
  // Content, status and source travel in one update, so the new text is not left standing under
  // the old confirmed status between two calls.
  return edited_in_cloud(
      pool, account, memory_id,
      Json{{"content", content}, {"validation_status", "pending"}, {"source", "agent"}});
}

std::expected<CloudMemory, CloudMemoryError> confirm_memory_in_cloud(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id) {
  return change_status(pool, account, memory_id, confirm_cloud_memory, "confirmed");
}

std::expected<CloudMemory, CloudMemoryError> reject_memory_in_cloud(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id) {
  return change_status(pool, account, memory_id, reject_cloud_memory, "rejected");
}

std::expected<CloudMemory, CloudMemoryError> correct_cloud_memory(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view supersedes_id,
    std::string_view content, std::string_view source) {
  MIREVAST_TRY(CloudMemory memory,
               post_memory_correction(account.settings, account.session.access_token.view(),
                                      supersedes_id, content, source));
  // Type and content are taken from the cloud's answer, while source and status are set here.
  // Passing supersedes_id ties the copy to the memory it replaces.
  mirror_cloud_memory_write(pool, account.scope, memory.id, memory.type, memory.content, source,
                            "confirmed", supersedes_id);
  // Marks the predecessor in the local copy after its replacement has been handed over; both steps
  // are skipped when the cloud call failed.
  mirror_cloud_memory_status(pool, account.scope, supersedes_id, "rejected");
  return memory;
}

}  // namespace mirevast::memory
