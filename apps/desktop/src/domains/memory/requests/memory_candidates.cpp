/*
 * Picks the rows in force by first collecting every superseded id and then filtering.
 */
#include "domains/memory/requests/memory_candidates.hpp"

#include <string_view>
#include <unordered_set>

namespace mirevast::memory {

std::vector<std::reference_wrapper<const CloudMemoryRow>> collect_unsuperseded_cloud_memories(
    const std::vector<CloudMemoryRow>& rows) {
  // Needs its own pass, since a superseding row may stand before or after the row it replaces. The
  // views and the returned references point into rows.
  std::unordered_set<std::string_view> superseded;
  for (const CloudMemoryRow& row : rows) {
    if (row.supersedes_id) {
      superseded.insert(*row.supersedes_id);
    }
  }
  std::vector<std::reference_wrapper<const CloudMemoryRow>> in_force;
  for (const CloudMemoryRow& row : rows) {
    if (row.validation_status == "confirmed" && !superseded.contains(row.id)) {
      in_force.emplace_back(row);
    }
  }
  return in_force;
}

}  // namespace mirevast::memory
