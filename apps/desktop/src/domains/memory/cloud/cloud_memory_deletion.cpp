/*
 * Deletes a cloud memory so that a lost answer can be cleared up later. An attempt records a plan
 * with a fresh operation id, sends the request under that id, and then confirms the plan, drops it
 * or leaves it in place. A plan left in place is settled by asking the cloud's operation register,
 * either before the next attempt on the same memory or in a sweep over the account's plans. The
 * local copy is told to forget the memory once the cloud deletion is certain.
 */
#include "domains/memory/cloud/cloud_memory_deletion.hpp"

#include "base/random_token.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_register.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kTarget = "mirevast::memory::cloud";

using Kind = CloudDeletionOutcome::Kind;

// What asking the register about one plan settled.
enum class PlanSettlement { committed, cancelled, open };

void warn(std::string_view message, std::string_view field, std::string value) {
  logging::warn(kTarget, message, {{std::string(field), std::move(value)}});
}

// Asks what became of an earlier request without repeating it. `open` covers a failed question, an
// answer that does not fit, a state other than the two handled, and a local plan that could not be
// updated.
PlanSettlement settle_plan(db::Pool& pool, const account::SignedInAccount& account,
                           std::string_view cloud_id, std::string_view operation_id) {
  const auto answer =
      ask_operation_register(account.settings, account.session.access_token.view(), operation_id);
  if (!answer) {
    warn("an unclear deletion could not be settled", "error", describe(answer.error()));
    return PlanSettlement::open;
  }
  if (answer->state == "committed") {
    // The answer must name the memory the plan was made for; otherwise it proves nothing about
    // this deletion, and the plan stays.
    if (answer->result_id != cloud_id) {
      warn("the register answered for a different operation; the deletion stays unclear", "memory",
           std::string(cloud_id));
      return PlanSettlement::open;
    }
    // If the local update fails, the result is open although the cloud has committed: the plan
    // still exists, and a later call can ask again.
    if (auto owed = confirm_plan(pool, account.scope, cloud_id, operation_id); !owed) {
      warn("a settled deletion stayed marked as unclear", "error", owed.error().message);
      return PlanSettlement::open;
    }
    return PlanSettlement::committed;
  }
  if (answer->state == "cancelled") {
    if (auto dropped = abandon_plan(pool, account.scope, cloud_id, operation_id); !dropped) {
      warn("a settled deletion stayed marked as unclear", "error", dropped.error().message);
      return PlanSettlement::open;
    }
    return PlanSettlement::cancelled;
  }
  return PlanSettlement::open;
}

CloudDeletionOutcome deleted_here_too(db::Pool& pool, const account::SignedInAccount& account,
                                      std::string_view cloud_id) {
  // The cloud row is already gone at this point, so a local failure changes the kind to
  // deleted_local_pending and not to a failure.
  const bool in_step =
      mirror_cloud_change(pool, account.scope, cloud_id, MirrorChange{MirrorChange::Forget{}});
  return {in_step ? Kind::deleted : Kind::deleted_local_pending};
}

CloudDeletionOutcome not_started(std::string_view cloud_id) {
  logging::error(kTarget, "a deletion was not started: its record could not be written",
                 {{"memory", std::string(cloud_id)}});
  return {Kind::not_started};
}

// With these two kinds the cloud may have carried out the request before the answer was lost.
// Other errors count as a definite no.
bool leaves_it_open(const CloudMemoryError& error) {
  return error.kind == CloudMemoryError::Kind::unreachable ||
         error.kind == CloudMemoryError::Kind::unexpected;
}

// One new attempt under a fresh operation id.
CloudDeletionOutcome new_attempt(db::Pool& pool, const account::SignedInAccount& account,
                                 std::string_view cloud_id) {
  const auto operation_id = new_deletion_operation_id();
  // The plan must be stored before the request goes out. If the app stopped after sending, an
  // unrecorded operation id could not be asked about. The test for the id comes first, so an empty
  // optional is not dereferenced.
  if (!operation_id || !plan_deletion(pool, account.scope, cloud_id, *operation_id)) {
    return not_started(cloud_id);
  }
  const auto deleted = request_memory_deletion(
      account.settings, account.session.access_token.view(), cloud_id, *operation_id);
  if (deleted) {
    // A failure here is logged but does not undo the result, since the cloud has answered that the
    // memory is deleted.
    if (auto owed = confirm_plan(pool, account.scope, cloud_id, *operation_id); !owed) {
      warn("a confirmed deletion stayed marked as unclear", "error", owed.error().message);
    }
    return deleted_here_too(pool, account, cloud_id);
  }
  // Returns with the plan still stored; its operation id is what settle_plan later needs.
  if (leaves_it_open(deleted.error())) {
    return {Kind::unclear};
  }
  if (auto dropped = abandon_plan(pool, account.scope, cloud_id, *operation_id); !dropped) {
    warn("an abandoned deletion is still marked as unclear", "error", dropped.error().message);
  }
  return {Kind::failed, describe(deleted.error())};
}

CloudDeletionOutcome attempt_deletion(db::Pool& pool, const account::SignedInAccount& account,
                                      std::string_view cloud_id) {
  const auto earlier = planned_deletion(pool, account.scope, cloud_id);
  // The outer result says whether the plans could be read, the inner optional whether one exists.
  // An unreadable record stops the deletion, because an open request might go unnoticed.
  if (!earlier) {
    return not_started(cloud_id);
  }
  // A plan without an operation id cannot be asked about; the new attempt replaces it.
  if (*earlier && (*earlier)->operation_id) {
    // Committed means the earlier request did the work, so no second one is sent. Open blocks a
    // new attempt while the first may still take effect. Cancelled leaves the switch and starts
    // afresh below.
    switch (settle_plan(pool, account, cloud_id, *(*earlier)->operation_id)) {
      case PlanSettlement::committed:
        return deleted_here_too(pool, account, cloud_id);
      case PlanSettlement::open:
        return {Kind::unclear};
      case PlanSettlement::cancelled:
        break;
    }
  }
  return new_attempt(pool, account, cloud_id);
}

}  // namespace

std::optional<std::string> new_deletion_operation_id() {
  auto digits = base::random_hex_token(16);
  if (!digits) {
    return std::nullopt;
  }
  return "memory-delete-" + *digits;
}

std::string describe_cloud_deletion_outcome(const CloudDeletionOutcome& outcome) {
  switch (outcome.kind) {
    case Kind::deleted:
      return "Gelöscht.";
    case Kind::deleted_local_pending:
      return "Gelöscht. Dieses Gerät übernimmt die Änderung gleich.";
    case Kind::unclear:
      return "Unklar: Die Anfrage wurde nicht beantwortet. Mirevast fragt nach und zeigt das "
             "Ergebnis unter Einstellungen → Gedächtnis.";
    case Kind::failed:
      return outcome.text;
    case Kind::not_started:
      return "Die Löschung wurde nicht ausgeführt: Dieses Gerät konnte sie nicht vormerken. "
             "Bitte später erneut versuchen.";
  }
  return outcome.text;
}

// Each call leaves one audit entry, whichever way the attempt ended. An unclear outcome is entered
// as failed, because the deletion is not proven.
CloudDeletionOutcome delete_cloud_memory_tracked(db::Pool& pool,
                                                 const account::SignedInAccount& account,
                                                 std::string_view cloud_id,
                                                 std::string_view audit_action,
                                                 std::optional<std::string_view> kind) {
  CloudDeletionOutcome outcome = attempt_deletion(pool, account, cloud_id);
  const bool deleted = outcome.kind == Kind::deleted || outcome.kind == Kind::deleted_local_pending;
  audit_memory_change(pool, account.scope, audit_action, cloud_id, kind, std::nullopt,
                      audit::RiskLevel::high,
                      deleted ? audit::AuditResult::success : audit::AuditResult::failed);
  return outcome;
}

void settle_unclear_deletions(db::Pool& pool, const account::SignedInAccount& account) {
  const auto plans = list_planned_deletions(pool, account.scope);
  // Unreadable plans end the sweep silently; it returns nothing to its caller.
  if (!plans) {
    return;
  }
  for (const PlannedDeletion& plan : *plans) {
    if (!plan.operation_id) {
      warn("an unclear deletion carries no request id and cannot be settled by asking", "memory",
           plan.cloud_id);
      continue;
    }
    // The settlement is not used: what matters here is the updated plan. The local copy is not
    // changed directly, and the lag command replays the mirror backlog right after this sweep.
    settle_plan(pool, account, plan.cloud_id, *plan.operation_id);
  }
}

}  // namespace mirevast::memory
