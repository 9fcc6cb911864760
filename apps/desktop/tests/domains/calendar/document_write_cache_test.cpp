// The page cache of a document's write: raised for a large document only, never lowered, and put
// back when the write ends, in whichever unit the connection had its size.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "domains/calendar/calendar_store.hpp"
#include "support/test_database.hpp"

namespace mirevast::calendar {
namespace {

TEST(DocumentWriteCacheTest, RaisesTheCacheForALargeDocumentAndPutsItBack) {
  struct Case {
    const char* kept;  // the connection's cache_size before the write
    std::size_t rows;
    std::int64_t during;
  };
  // 300,000 rows take 75,000 KiB; 8,000 pages of 4 KiB are 32,000 KiB, 40,000 are 160,000.
  const Case cases[] = {
      {"-16384", 300'000, -75'000},
      {"-16384", 1'000, -16384},
      {"8000", 300'000, -75'000},
      {"40000", 300'000, 40000},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.kept) + " for " + std::to_string(each.rows));
    mirevast::testing::TestDatabase database;
    database.exec("PRAGMA page_size = 4096; PRAGMA cache_size = " + std::string(each.kept));
    {
      const DocumentWriteCache cache(database.handle(), each.rows);
      EXPECT_EQ(database.integer("PRAGMA cache_size"), each.during);
    }
    EXPECT_EQ(database.text("PRAGMA cache_size"), each.kept);
  }
}

}  // namespace
}  // namespace mirevast::calendar
