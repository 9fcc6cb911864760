#include "domains/documents/version_chain.hpp"

#include <string>
#include <unordered_set>

#include "base/try.hpp"
#include "domains/documents/source_store.hpp"

namespace mirevast::documents {

namespace {

// Followed to its end rather than for a fixed number of steps: a deletion that stopped short
// would leave the newest version listed. Each id is visited once, so a loop ends too.
std::expected<Source, db::DbError> newest_version(sqlite3* db, std::string_view scope,
                                                  Source current) {
  std::unordered_set<std::string> seen{current.id};
  for (;;) {
    MIREVAST_TRY(auto successor, find_successor(db, scope, current.id));
    if (!successor || !seen.insert(successor->id).second) {
      return current;
    }
    current = std::move(*successor);
  }
}

}  // namespace

std::expected<std::vector<Source>, db::DbError> version_chain(sqlite3* db, std::string_view scope,
                                                              std::string_view id) {
  MIREVAST_TRY(Source start, get_source(db, id, scope));
  MIREVAST_TRY(Source newest, newest_version(db, scope, std::move(start)));
  std::unordered_set<std::string> listed{newest.id};
  std::vector<Source> versions{std::move(newest)};
  // Back to the first version, for the same reason without a step limit.
  for (;;) {
    const std::string before = versions.back().supersedes_id.value_or("");
    if (before.empty() || listed.contains(before)) {
      return versions;
    }
    auto predecessor = get_source(db, before, scope);
    if (!predecessor) {
      return versions;
    }
    listed.insert(before);
    versions.push_back(std::move(*predecessor));
  }
}

}  // namespace mirevast::documents
