#pragma once
// The change watcher's last-seen revision key per data domain, kept in the domain's service so
// that it lives as long as the program. The keys belong to one account: a poll for another user
// starts from an empty map, so that account's pages all reload once.

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace mirevast::change_watch {

struct SeenRevisions {
  std::mutex mutex;
  std::optional<std::string> user_id;  // whose revisions the keys are; none before a poll
  std::unordered_map<std::string, std::string> keys;  // domain → revision key
};

}  // namespace mirevast::change_watch
