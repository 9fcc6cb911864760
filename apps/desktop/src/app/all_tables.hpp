#pragma once
// The one place that knows every part's tables: each declares its own beside its SQL, one line
// per part here, and the export, account deletion and the count of rows without owner walk the
// joined list. A test holds it to the schema.

#include <vector>

#include "db/table_ownership.hpp"

namespace mirevast::app {

std::vector<db::TableDeclaration> all_tables();

}  // namespace mirevast::app
