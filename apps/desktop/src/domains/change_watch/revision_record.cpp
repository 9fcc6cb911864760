#include "domains/change_watch/revision_record.hpp"

#include <mutex>

namespace mirevast::change_watch {

void claim_seen_revisions(SeenRevisions& seen, std::string_view user_id) {
  const std::lock_guard lock(seen.mutex);
  if (seen.user_id == user_id) {
    return;
  }
  seen.keys.clear();
  seen.user_id = std::string(user_id);
}

bool record_revision(SeenRevisions& seen, const std::string& domain, std::string key) {
  const std::lock_guard lock(seen.mutex);
  auto [entry, added] = seen.keys.try_emplace(domain, key);
  if (added) {
    return true;
  }
  if (entry->second == key) {
    return false;
  }
  entry->second = std::move(key);
  return true;
}

}  // namespace mirevast::change_watch
