#pragma once
// The schema every migration together makes, as one script: tables with the rows the
// migrations put into them, then indexes, views and triggers. Generated at build time by
// replaying the migrations (tools/final_schema.cpp), so it cannot drift from them; a new
// database runs it instead of replaying every migration.

#include <string_view>

namespace mirevast::db {

std::string_view final_schema_script();

}  // namespace mirevast::db
