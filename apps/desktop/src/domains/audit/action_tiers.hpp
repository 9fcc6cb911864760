#pragma once
// The risk tier of each action of the front end that is no agent tool, by its name: what the
// audit writes for it, and whether the action asks the customer first wherever it runs. The
// domains that carry out such an action confirm it by this table; the agent's tier rule reads
// it after app control's own.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/audit/audit_log.hpp"

namespace mirevast::audit {

// None for a name the table does not hold.
std::optional<RiskLevel> fixed_action_risk(std::string_view action);

// The tier's text when the action needs a confirmation that was not given (a tier above
// low_write; a name the table does not hold is high); none otherwise.
std::optional<std::string> missing_confirmation(std::string_view action, bool confirmed);

// A deletion that asks first: the action its tier is read under, and the audit entry's action,
// entity type and entity.
struct Deletion {
  std::string_view action;
  std::string_view audited_as;
  std::string_view entity_type;
  std::int64_t entity_id = 0;
};

// Unconfirmed while its tier asks for a confirmation: the denied entry, in the device's scope
// since no account is resolved for a refusal, and the tier's text. None when it may go ahead.
std::expected<std::optional<std::string>, db::DbError> refuse_unconfirmed_deletion(
    sqlite3* db, const Deletion& deletion, bool confirmed);

// After the row is gone: the entry of its success in the account's scope, only logged when it
// cannot be written.
void audit_deletion(sqlite3* db, std::string_view scope, const Deletion& deletion);

}  // namespace mirevast::audit
