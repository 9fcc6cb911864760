// The local copies of cloud memories over an encrypted live database: found by their cloud
// identity, so that importing twice writes nothing, linked to their predecessors in whatever
// order they arrive, and changed by the cloud's status changes and deletions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/memory/memory_store.hpp"
#include "domains/memory/mirror/memory_cloud_link.hpp"
#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

// Feeds cloud memories into the local store one at a time and reads the rows and versions back
// with SQL. Two paths are covered: upsert() takes a complete copy as an import does, and apply()
// takes a single mirrored change. Both find their row by account scope and cloud id together, so
// several tests place the same cloud id in a second scope to show that it is left alone. A
// reference to a predecessor is kept as a cloud id and turned into a local link once both rows
// exist in the same scope.
constexpr std::string_view kScope = "cloud:o1";

// Kind, source and confidence are fixed, so a test names only what it varies. The copy is built
// from the views given, and the tests pass literals, whose text outlives it.
CloudMemoryCopy cloud_memory(std::string_view id, std::string_view content,
                             std::string_view status = "confirmed",
                             std::optional<std::string_view> supersedes = std::nullopt) {
  return {id, "fact", content, "chat:explicit", status, supersedes, 0.8};
}

class MemoryCloudLinkTest : public ::testing::Test {
 protected:
  sqlite3* db() { return connection.get(); }

  CloudUpsertOutcome upsert(const CloudMemoryCopy& memory, std::string_view scope = kScope) {
    auto outcome = upsert_cloud_memory(db(), scope, memory);
    EXPECT_TRUE(outcome) << outcome.error().message;
    // A failed upsert is reported above and then counts as unchanged, so the test goes on without
    // reading a value that is not there.
    return outcome.value_or(CloudUpsertOutcome::unchanged);
  }

  void apply(std::string_view cloud_id, MirrorChange change) {
    auto applied = apply_cloud_memory_change(db(), kScope, cloud_id, change);
    EXPECT_TRUE(applied) << applied.error().message;
  }

  // Confirmed alone is not enough to be listed: a memory that another one replaces is left out as
  // well.
  std::vector<std::string> live_contents() {
    const auto rows = list_confirmed_memories(db(), kScope);
    EXPECT_TRUE(rows) << rows.error().message;
    std::vector<std::string> out;
    for (const MemoryRecord& memory : rows.value_or(std::vector<MemoryRecord>{})) {
      out.push_back(memory.content);
    }
    return out;
  }

  // Every row and version, to show that a call wrote nothing.
  std::string everything() {
    // Includes updated_at, so a write that stores the same values but renews the time is noticed
    // too.
    return live.text(
               "SELECT group_concat(id || '|' || type || '|' || content || '|' || "
               "validation_status || '|' || sensitivity || '|' || ifnull(supersedes_id, '-') || "
               "'|' || updated_at, ';') FROM memories") +
           live.text(
               "SELECT group_concat(memory_id || change_type || content, ';') FROM "
               "memory_versions");
  }

  // Selects by cloud id without the scope, so with the same id in two accounts the versions of
  // both come back.
  std::string versions(const std::string& cloud_id) {
    return live.text(
        "SELECT group_concat(change_type || ':' || v.content, ';') FROM memory_versions v JOIN "
        "memories m ON m.id = v.memory_id WHERE m.cloud_id = '" +
        cloud_id + "'");
  }

  testing::LiveDatabase live;
  // Declared after the database, so it is destroyed first and goes back to the pool while the pool
  // still exists.
  db::PooledConnection connection = live.pool().acquire().value();
};

TEST_F(MemoryCloudLinkTest, ACorrectionImportedBeforeItsPredecessorIsLinkedWhenItArrives) {
  // The predecessor is not there yet. The correction is stored anyway, with the cloud id c1 noted
  // and the local link empty, which reads as "c1-" below.
  EXPECT_EQ(upsert(cloud_memory("c2", "Ich wohne in Hamburg.", "confirmed", "c1")),
            CloudUpsertOutcome::added);
  EXPECT_EQ(live_contents(), (std::vector<std::string>{"Ich wohne in Hamburg."}));
  EXPECT_EQ(live.text("SELECT cloud_supersedes_id || ifnull(supersedes_id, '-') FROM memories"),
            "c1-");

  // Adding c1 also completes the waiting link in c2. Although c1 is confirmed, it is not in force,
  // because c2 already replaces it.
  EXPECT_EQ(upsert(cloud_memory("c1", "Ich wohne in Berlin.")), CloudUpsertOutcome::added);
  EXPECT_EQ(live_contents(), (std::vector<std::string>{"Ich wohne in Hamburg."}));
  EXPECT_EQ(live.text("SELECT supersedes_id FROM memories WHERE cloud_id = 'c2'"),
            live.text("SELECT id FROM memories WHERE cloud_id = 'c1'"));
  // Kind, source and confidence are taken over as given; the sensitivity is not part of the copy
  // and is decided on this device.
  EXPECT_EQ(live.text("SELECT type || source || confidence || sensitivity FROM memories WHERE "
                      "cloud_id = 'c1'"),
            "factchat:explicit0.8normal");
  EXPECT_EQ(versions("c1"), "created:Ich wohne in Berlin.");

  // A predecessor of the same cloud id in another account is never linked.
  EXPECT_EQ(upsert(cloud_memory("c4", "Anderswo.", "confirmed", "c3"), "cloud:o2"),
            CloudUpsertOutcome::added);
  // c4 waits for a c3 in cloud:o2, but this c3 arrives in cloud:o1, so the link stays empty.
  EXPECT_EQ(upsert(cloud_memory("c3", "Hier.")), CloudUpsertOutcome::added);
  EXPECT_EQ(live.text("SELECT ifnull(supersedes_id, '-') FROM memories WHERE cloud_id = 'c4'"),
            "-");
}

TEST_F(MemoryCloudLinkTest, ImportingThePageAgainWritesNothing) {
  // The correction comes before its predecessor, so c2's link is written while c1 is added. The
  // second pass must not take that for a difference.
  const std::vector<CloudMemoryCopy> page = {
      cloud_memory("c2", "Ich wohne in Hamburg.", "confirmed", "c1"),
      cloud_memory("c1", "Ich wohne in Berlin.", "rejected"),
      cloud_memory("c3", "Ich trinke Tee.", "pending"),
  };
  for (const auto& memory : page) {
    EXPECT_EQ(upsert(memory), CloudUpsertOutcome::added);
  }
  // A fixed time in the past makes a renewed updated_at visible even if the second pass runs
  // within the same second.
  live.exec("UPDATE memories SET updated_at = '2026-01-01 00:00:00'");
  const std::string before = everything();
  for (const auto& memory : page) {
    EXPECT_EQ(upsert(memory), CloudUpsertOutcome::unchanged) << memory.cloud_id;
  }
  // Without a reference, or with another kind and source, the copy is still the same.
  CloudMemoryCopy renamed = cloud_memory("c2", "Ich wohne in Hamburg.");
  // Neither field counts as a difference once the copy exists, and the missing reference does not
  // clear the stored one.
  renamed.kind = "preference";
  renamed.source = "manual";
  EXPECT_EQ(upsert(renamed), CloudUpsertOutcome::unchanged);
  EXPECT_EQ(everything(), before);
}

TEST_F(MemoryCloudLinkTest, ContentChangesLeaveOneVersionAndStatusChangesNone) {
  upsert(cloud_memory("c1", "Ich wohne in Köln", "pending"));

  // Updated means that the row changed; a version is written only when the content does.
  EXPECT_EQ(upsert(cloud_memory("c1", "Ich wohne in Köln", "confirmed")),
            CloudUpsertOutcome::updated);
  EXPECT_EQ(versions("c1"), "created:Ich wohne in Köln");

  // The new content is judged again, like an edit on this device.
  EXPECT_EQ(upsert(cloud_memory("c1", "Ich wohne in Köln, IBAN DE02120300000000202051")),
            CloudUpsertOutcome::updated);
  EXPECT_EQ(versions("c1"),
            "created:Ich wohne in Köln;corrected:Ich wohne in Köln, IBAN DE02120300000000202051");
  EXPECT_EQ(live.text("SELECT validation_status || sensitivity FROM memories"),
            "confirmedsensitive");

  // A reference that arrives later is kept; a copy without one keeps what it has.
  EXPECT_EQ(upsert(cloud_memory("c1", "Ich wohne in Köln, IBAN DE02120300000000202051", "confirmed",
                                "c0")),
            CloudUpsertOutcome::updated);
  // Without the account number the mark falls back to normal, while the reference c0 from the
  // previous copy remains although this one has none.
  EXPECT_EQ(upsert(cloud_memory("c1", "Ich wohne in Köln.")), CloudUpsertOutcome::updated);
  EXPECT_EQ(live.text("SELECT cloud_supersedes_id || sensitivity FROM memories"), "c0normal");
}

TEST_F(MemoryCloudLinkTest, MirroredChangesReachOnlyTheirCopy) {
  upsert(cloud_memory("c1", "Ich wohne in Berlin."));
  // A mirrored change carries no confidence, and the copy it creates gets 1.0. Its reference to c1
  // is linked at once, which takes Berlin out of force.
  apply("c2", MirrorChange{MirrorChange::Upsert{"fact", "Ich wohne in Hamburg.", "manual",
                                                "confirmed", "c1"}});
  EXPECT_EQ(live.text("SELECT confidence FROM memories WHERE cloud_id = 'c2'"), "1.0");
  EXPECT_EQ(live_contents(), (std::vector<std::string>{"Ich wohne in Hamburg."}));
  upsert(cloud_memory("c2", "Fremd."), "cloud:o2");

  // apply() works in cloud:o1 only, so the copy with the same id in cloud:o2 keeps its status.
  apply("c2", MirrorChange{MirrorChange::Status{"rejected"}});
  EXPECT_EQ(live.text("SELECT group_concat(account_scope || validation_status) FROM memories "
                      "WHERE cloud_id = 'c2'"),
            "cloud:o1rejected,cloud:o2confirmed");
  // Two created versions, one from each account; the rejection added none.
  EXPECT_EQ(versions("c2"), "created:Ich wohne in Hamburg.;created:Fremd.");

  // A copy that a newer one replaces goes as well; the newer one keeps the cloud's reference.
  apply("c1", MirrorChange{MirrorChange::Forget{}});
  // "cloud:o1c2-c1" reads as scope, cloud id, no local link, and the cloud's reference c1. The
  // local link has to go because the row it named no longer exists.
  EXPECT_EQ(live.text("SELECT group_concat(account_scope || cloud_id || ifnull(supersedes_id, '-') "
                      "|| ifnull(cloud_supersedes_id, '-')) FROM memories"),
            "cloud:o1c2-c1,cloud:o2c2--");
  apply("c2", MirrorChange{MirrorChange::Forget{}});
  EXPECT_EQ(live.text("SELECT group_concat(account_scope || cloud_id) FROM memories"),
            "cloud:o2c2");

  // For an unknown id both changes succeed without effect: no error, and no row made up from a
  // status alone.
  const std::string before = everything();
  apply("c9", MirrorChange{MirrorChange::Status{"confirmed"}});
  apply("c9", MirrorChange{MirrorChange::Forget{}});
  EXPECT_EQ(everything(), before);
}

}  // namespace
}  // namespace mirevast::memory
