/*
 * Works in two passes because a row may be superseded by one later in the list: the first collects
 * the ids named as superseded, the second keeps the confirmed rows not among them.
 */
#include "assistant/chat/memory_requests/memory_candidates.hpp"

#include <string_view>
#include <unordered_set>

namespace mirevast::chat {

// The result refers into `rows` in the same order, so `rows` must outlive it.
std::vector<std::reference_wrapper<const memory::CloudMemoryRow>>
collect_unsuperseded_cloud_memories(const std::vector<memory::CloudMemoryRow>& rows) {
  std::unordered_set<std::string_view> superseded;
  for (const memory::CloudMemoryRow& row : rows) {
    if (row.supersedes_id) {
      superseded.insert(*row.supersedes_id);
    }
  }
  std::vector<std::reference_wrapper<const memory::CloudMemoryRow>> in_force;
  for (const memory::CloudMemoryRow& row : rows) {
    if (row.validation_status == "confirmed" && !superseded.contains(row.id)) {
      in_force.emplace_back(row);
    }
  }
  return in_force;
}

}  // namespace mirevast::chat
