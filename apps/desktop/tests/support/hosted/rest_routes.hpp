#pragma once
// "/rest/v1/<table>" for a signed-in user: GET reads, POST inserts or upserts, PATCH updates,
// DELETE deletes, all under the user's row rule. The table and every column are looked up in
// the database's schema before they reach SQL; an unknown table answers 404.

#include <httplib.h>

#include <cstdint>

#include "support/hosted/hosted_call.hpp"
#include "support/hosted/memory_database.hpp"

namespace mirevast::testing::hosted {

inline constexpr std::string_view kRestPrefix = "/rest/v1/";

// What the service allows a read: at most `max_rows` rows when that is above 0, and sums.
struct TableService {
  std::int64_t max_rows = 0;
  bool sums_allowed = true;
};

void serve_table(MemoryDatabase& db, const AuthenticatedUser& user, const httplib::Request& request,
                 httplib::Response& response, const TableService& service = {});

}  // namespace mirevast::testing::hosted
