#include "cloud/page_places.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

namespace mirevast::cloud {

namespace {

using PlaceClock = std::chrono::steady_clock;

constexpr auto kForgottenAfter = std::chrono::minutes(10);
constexpr std::size_t kMostLists = 16;
constexpr std::size_t kMostPages = 256;

struct KnownList {
  std::map<std::uint64_t, Json> starts;  // offset → keys of the row before it
  std::deque<std::uint64_t> arrived;     // the offsets in the order they were learnt
  std::optional<std::uint64_t> total;
  PlaceClock::time_point used;
};

struct Places {
  std::mutex mutex;
  std::unordered_map<std::string, KnownList> lists;
};

Places& places() {
  static Places known;
  return known;
}

// Drops the lists not read for a while, and the least recently read beyond the most kept.
void forget_old(std::unordered_map<std::string, KnownList>& lists, PlaceClock::time_point now) {
  std::erase_if(lists,
                [now](const auto& entry) { return now - entry.second.used > kForgottenAfter; });
  while (lists.size() > kMostLists) {
    lists.erase(
        std::ranges::min_element(lists, {}, [](const auto& entry) { return entry.second.used; }));
  }
}

}  // namespace

ListPlace known_place(const std::string& list, std::uint64_t offset) {
  Places& known = places();
  std::lock_guard lock(known.mutex);
  const auto now = PlaceClock::now();
  forget_old(known.lists, now);
  const auto found = known.lists.find(list);
  if (found == known.lists.end()) {
    return {};
  }
  found->second.used = now;
  ListPlace place{std::nullopt, found->second.total};
  if (const auto start = found->second.starts.find(offset); start != found->second.starts.end()) {
    place.after = start->second;
  }
  return place;
}

void remember_place(const std::string& list, std::uint64_t offset, std::optional<Json> keys,
                    std::optional<std::uint64_t> total) {
  Places& known = places();
  std::lock_guard lock(known.mutex);
  const auto now = PlaceClock::now();
  KnownList& entry = known.lists[list];
  entry.used = now;
  if (total) {
    entry.total = total;
  }
  if (keys) {
    if (entry.starts.insert_or_assign(offset, std::move(*keys)).second) {
      entry.arrived.push_back(offset);
    }
    if (entry.arrived.size() > kMostPages) {
      entry.starts.erase(entry.arrived.front());
      entry.arrived.pop_front();
    }
  }
  forget_old(known.lists, now);
}

}  // namespace mirevast::cloud
