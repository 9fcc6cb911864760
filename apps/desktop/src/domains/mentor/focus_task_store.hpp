#pragma once
// The user's decisions on focus entries about invoices (table mentor_focus_tasks), apart from
// the goals' tasks so that a decision about an invoice outlives any goal. A decline records the
// amount it was made on and hides the entry only while that amount stands; an accepted task is
// closed by the user ("done", with their own words) or by the data ("resolved"). At most one
// accepted task per account, invoice and rule, which the schema's partial unique index keeps.
// A new decision is always a new row; one statement per pooled connection, no transaction.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::mentor {

struct MentorFocusTask {
  std::int64_t id = 0;
  std::string scope;
  std::string subject_kind;
  std::string subject_id;
  std::string rule_id;
  std::string step;
  std::string because;  // the stored JSON text
  std::int64_t at_stake_cents = 0;
  std::string status;  // accepted, declined, done, resolved
  std::optional<std::string> outcome_note;
  std::optional<std::string> resolved_reason;
  std::string decided_at;
  std::optional<std::string> completed_at;
};

struct NewFocusTask {
  std::string subject_id;
  std::string rule_id;
  std::string step;
  std::vector<std::string> because;
  std::int64_t at_stake_cents = 0;
};

struct FocusTaskError {
  enum class Kind { database, already_accepted, not_open };
  Kind kind;
  std::string detail = {};  // the storage error's text
};

std::string display_text(const FocusTaskError& error);

std::expected<MentorFocusTask, db::DbError> read_focus_task_row(const db::TypedColumns& row);
Json serialize_focus_task(const MentorFocusTask& task);

std::expected<MentorFocusTask, FocusTaskError> accept_focus_task(sqlite3* db,
                                                                 std::string_view scope,
                                                                 const NewFocusTask& task);
std::expected<MentorFocusTask, FocusTaskError> decline_focus_task(sqlite3* db,
                                                                  std::string_view scope,
                                                                  const NewFocusTask& task);
std::expected<MentorFocusTask, FocusTaskError> complete_focus_task(
    sqlite3* db, std::string_view scope, std::int64_t id, const std::optional<std::string>& note);

// The open invoice tasks of the scope, in no particular order.
std::expected<std::vector<MentorFocusTask>, db::DbError> list_accepted_invoice_tasks(
    sqlite3* db, std::string_view scope);
// Closes a task that is still accepted; none when it no longer is.
std::expected<std::optional<MentorFocusTask>, db::DbError> resolve_focus_task(
    sqlite3* db, std::string_view reason, std::int64_t id, std::string_view scope);

struct FocusDecision {
  std::string status;
  std::int64_t at_stake_cents = 0;
};
// The newest accepted or declined row of each invoice and rule of the scope (newest by
// decided_at, then id), read in one statement: keyed by subject id and rule id.
using FocusDecisions = std::map<std::pair<std::string, std::string>, FocusDecision>;
std::expected<FocusDecisions, db::DbError> latest_focus_decisions(sqlite3* db,
                                                                  std::string_view scope);

// Newest decision first.
std::expected<std::vector<MentorFocusTask>, db::DbError> list_focus_tasks(sqlite3* db,
                                                                          std::string_view scope);

}  // namespace mirevast::mentor
