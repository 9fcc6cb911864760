#pragma once
// Deleting a cloud memory so that every outcome leaves a record: the plan is written into the
// mirror backlog before the cloud is asked (and without it the cloud is never asked), the cloud
// is asked under a fresh operation id that the plan carries, and only an answer about that id
// settles the plan. When no readable answer comes, the plan stays unclear until the settling
// pass asks the operation register what became of that very request.
//
// A newer attempt for a memory whose earlier attempt is still unclear first asks about the
// earlier one, so an unclear plan is never dropped unasked.

#include <optional>
#include <string>
#include <string_view>

#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"

namespace mirevast::memory {

struct CloudDeletionOutcome {
  enum class Kind {
    deleted,                // in the cloud and here
    deleted_local_pending,  // in the cloud; this device's copy goes with the next replay
    unclear,                // no answer confirmed or refused it; the plan stays
    failed,                 // the cloud refused or could not be asked; text: its error
    not_started,            // the plan could not be written; the cloud was not asked
  };
  Kind kind;
  std::string text = {};
};

// "memory-delete-" and 32 lower-case hexadecimal digits from the operating system; none when
// its random source fails.
std::optional<std::string> new_deletion_operation_id();

std::string describe_cloud_deletion_outcome(const CloudDeletionOutcome& outcome);

// Never fails: every failure is one of the outcomes. Writes the memory audit entry (risk high)
// for every outcome, "success" for the two deleted ones.
CloudDeletionOutcome delete_cloud_memory_tracked(db::Pool& pool,
                                                 const account::SignedInAccount& account,
                                                 std::string_view cloud_id,
                                                 std::string_view audit_action,
                                                 std::optional<std::string_view> kind);

// Asks the register about every unclear deletion of the account, oldest first; "committed" for
// the memory turns the plan into owed work, "cancelled" removes it. Never fails; what cannot
// be settled stays unclear and is logged.
void settle_unclear_deletions(db::Pool& pool, const account::SignedInAccount& account);

}  // namespace mirevast::memory
