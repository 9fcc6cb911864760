/*
 * Decides which rows belong to a user, all from one OwnerRule: a column and the values allowed in
 * it. owner_rule derives it from the table, owned_rows_sql turns it into a condition on stored
 * rows, and new_row_is_owned and change_keeps_owner hold written JSON against it. Without a rule,
 * every row passes.
 */
#include "support/hosted/row_rules.hpp"

#include <algorithm>

#include "support/hosted/account_tables.hpp"

namespace mirevast::testing::hosted {

namespace {

// Null, numbers and other non-texts never match, so an owner cannot be set to null.
bool value_allowed(const Json& value, const OwnerRule& rule) {
  return value.is_string() &&
         std::ranges::find(rule.allowed, value.get<std::string>()) != rule.allowed.end();
}

}  // namespace

std::optional<OwnerRule> owner_rule(const TableSchema& table, const AuthenticatedUser& user) {
  if (table.name == kOrganizationsTable) {
    return OwnerRule{"id", user.organization_ids};
  }
  if (table.name == kMembershipsTable) {
    return OwnerRule{"user_id", {user.id}};
  }
  // Tested before user_id, so a table with both columns goes by the organisation.
  if (table.find("organization_id") != nullptr) {
    return OwnerRule{"organization_id", user.organization_ids};
  }
  if (table.find("user_id") != nullptr) {
    return OwnerRule{"user_id", {user.id}};
  }
  return std::nullopt;
}

bool is_read_only_table(std::string_view table) {
  return table == kOrganizationsTable || table == kMembershipsTable || table == kAccountStatesTable;
}

SqlFragment owned_rows_sql(const std::optional<OwnerRule>& rule) {
  if (!rule) {
    return {"1", {}};
  }
  return SqlFragment{quote_name(rule->column) + " IN ", {}}.bind_list(
      {rule->allowed.begin(), rule->allowed.end()});
}

bool new_row_is_owned(const Json& row, const std::optional<OwnerRule>& rule) {
  return !rule || (row.contains(rule->column) && value_allowed(row[rule->column], *rule));
}

bool change_keeps_owner(const Json& changes, const std::optional<OwnerRule>& rule) {
  // {"name": "x"} passes here because the stored owner stays, while new_row_is_owned refuses the
  // same object for lacking one.
  return !rule || !changes.contains(rule->column) || value_allowed(changes[rule->column], *rule);
}

}  // namespace mirevast::testing::hosted
