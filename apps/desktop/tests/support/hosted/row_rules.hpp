#pragma once
// Whose rows a request may see and write, as the real service's row rules decide it: a table
// with an organization_id column holds the rows of the user's organisations, a table with a
// user_id column (and no organization_id) the user's own rows. The service's own tables
// follow their own lines: organisations by their id, memberships by the member. A table with
// neither column is shared by every signed-in user.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/hosted_call.hpp"
#include "support/hosted/sql_fragment.hpp"
#include "support/hosted/table_schema.hpp"

namespace mirevast::testing::hosted {

struct OwnerRule {
  std::string column;
  std::vector<std::string> allowed;  // the values a row of the user holds there
};

// Nothing when the table's rows are shared.
std::optional<OwnerRule> owner_rule(const TableSchema& table, const AuthenticatedUser& user);

// The service's own tables, which only its setup writes.
bool is_read_only_table(std::string_view table);

// The condition on a row, for WHERE clauses; "1" without a rule.
SqlFragment owned_rows_sql(const std::optional<OwnerRule>& rule);

// Whether written values stay inside the user's rows: a new row must name one of the user's
// owners, a change may leave the owner out but not name another.
bool new_row_is_owned(const Json& row, const std::optional<OwnerRule>& rule);
bool change_keeps_owner(const Json& changes, const std::optional<OwnerRule>& rule);

}  // namespace mirevast::testing::hosted
