/*
 * Moves the confirmed memories and the communication profile. Both steps read locally first and
 * return early when there is nothing to send, so an empty kind costs no hosted call. The memories
 * are compared with a listing of the cloud's before they are posted singly; the profile is one
 * upsert. Only a failed local read is returned as an error, while a hosted failure goes into the
 * report and the step still succeeds, so that the later steps run.
 */
#include "domains/local_migration/memories_and_profile.hpp"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/try.hpp"
#include "domains/local_migration/local_reads.hpp"
#include "domains/local_migration/write_outcome.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "domains/memory/communication_profile_cloud.hpp"
#include "domains/memory/memory_function.hpp"

namespace mirevast::local_migration {

namespace {

constexpr std::string_view kMemoryWarning =
    "local→cloud memory migration failed for one row, continuing: ";
constexpr std::string_view kMemoryListingWarning =
    "local→cloud memory migration failed, the cloud's memories could not be listed: ";
constexpr std::string_view kProfileWarning = "local→cloud communication profile migration failed: ";
constexpr std::string_view kMigrationSource = "local_migration";

using MemoryKey = std::pair<std::string, std::string>;  // type, content

// Type and content together make the key: the same text under another type is a different memory
// and is sent.
std::set<MemoryKey> memory_keys(const std::vector<memory::CloudMemoryRow>& rows) {
  std::set<MemoryKey> keys;
  for (const memory::CloudMemoryRow& row : rows) {
    keys.emplace(row.type, row.content);
  }
  return keys;
}

// The values are placed by position, so their order has to follow the members of
// ProfilePreferences; two of the same type swapped here would still compile.
memory::ProfilePreferences preferences_of(const memory::CommunicationProfile& profile) {
  return {profile.preferred_language, profile.response_length, profile.formality,
          profile.directness,         profile.technical_depth, profile.tone};
}

}  // namespace

MigrationResult<void> migrate_memories(db::Pool& pool, const MigrationAccount& account,
                                       MigrationReport& report) {
  MIREVAST_TRY(const auto memories, local_confirmed_memories(pool));
  if (memories.empty()) {
    return {};
  }
  const auto listed = account.call([](const auto& settings, const auto& session) {
    return memory::list_cloud_memories(settings, session.access_token.view());
  });
  if (!listed) {
    // Without the listing no row can be told from one the cloud already holds, so nothing is sent
    // and the whole kind counts as failed: with 5 confirmed memories, 5 failures. Returning
    // success lets the profile step go on.
    fail_unlisted_kind(kMemoryListingWarning, listed.error(), memories.size(),
                       report.memories_failed);
    return {};
  }
  // Built once before the loop, so the test is against what the cloud held when it was listed;
  // rows posted below are not added.
  const std::set<MemoryKey> held = memory_keys(*listed);
  for (const memory::MemoryRecord& row : memories) {
    if (held.contains({row.type, row.content})) {
      // With 5 confirmed rows, 2 of them held and 1 failed post, the report says 4 migrated and 1
      // failed, which together are again the rows read.
      ++report.memories_migrated;
      continue;
    }
    // The session is taken anew for each row, so a token that expires during a long loop does not
    // fail the rest.
    const auto created = account.call([&](const auto& settings, const auto& session) {
      return memory::post_memory_create(settings, session.access_token.view(), row.type,
                                        row.content, kMigrationSource, true);
    });
    count_write(created, kMemoryWarning, report.memories_migrated, report.memories_failed);
  }
  return {};
}

MigrationResult<void> migrate_communication_profile(db::Pool& pool, const MigrationAccount& account,
                                                    MigrationReport& report) {
  MIREVAST_TRY(const auto profile, local_communication_profile(pool));
  if (!profile.has_any_preference()) {
    return {};
  }
  const auto stored = account.call([&](const auto& settings, const auto& session) {
    return memory::upsert_cloud_communication_profile(settings, session.access_token.view(),
                                                      session.user_id, preferences_of(profile),
                                                      std::nullopt, std::nullopt);
  });
  // The flag stays false both when no preference was stored and when the upsert failed; only the
  // logged warning tells the two apart.
  report.communication_profile_migrated = write_succeeded(stored, kProfileWarning);
  return {};
}

}  // namespace mirevast::local_migration
