// The cloud memories a correction in the chat is matched against.

#include "domains/memory/requests/memory_candidates.hpp"

#include <gtest/gtest.h>

namespace mirevast::memory {
namespace {

TEST(MemoryCandidates, CloudRowsInForceAreConfirmedAndSupersededByNone) {
  EXPECT_TRUE(collect_unsuperseded_cloud_memories({}).empty());
  auto row = [](const char* id, const char* status, std::optional<std::string> supersedes = {}) {
    CloudMemoryRow r;
    r.id = id;
    r.content = "gleich";
    r.validation_status = status;
    r.supersedes_id = std::move(supersedes);
    return r;
  };
  const std::vector<CloudMemoryRow> rows = {
      row("a", "confirmed"),
      row("b", "confirmed"),  // replaced by a pending row: still not
                              // offered
      row("c", "pending", "b"),
      row("d", "Confirmed"),
      row("e", "rejected"),
      row("f", "confirmed", "gone"),
      row("g", "confirmed"),
  };
  std::vector<std::string> kept;
  for (const CloudMemoryRow& r : collect_unsuperseded_cloud_memories(rows)) {
    kept.push_back(r.id);
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "f", "g"}));
}

}  // namespace
}  // namespace mirevast::memory
