/*
 * Runs the local lead commands against the device's database, turning typed input into a cleaned
 * identity before it is stored or compared. A command first asks for the account scope, through
 * the write check if it changes anything, then validates, and then takes a pooled connection.
 * Creating, editing and moving a lead group their statements in a transaction through the helpers
 * at the top. The scope goes into the store calls, which ties each command to one account's leads.
 * Edits, moves and deletions add their audit entry once the write has succeeded.
 */
#include "domains/networking/lead_operations.hpp"

#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/table_ownership.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/networking/lead_status.hpp"
#include "domains/networking/networking_access.hpp"
#include "domains/networking/networking_transaction.hpp"

namespace mirevast::networking {

namespace {

constexpr std::string_view kLeadEntity = "lead";

// The account's lead of the platform user, or a new one scored as new.
std::expected<LeadRecord, NetworkingError> find_or_insert_lead(sqlite3* db, std::string_view scope,
                                                               const NewLead& lead) {
  // Looking first makes creation repeatable: a lead already held by this scope comes back with its
  // stage and score untouched, and the display name just given is not applied.
  MIREVAST_TRY(auto found, from_result(find_lead(db, scope, lead.platform, lead.platform_user_id)));
  if (found) {
    return std::move(*found);
  }
  auto id = insert_lead(db, scope, lead);
  // A refused insert has two possible meanings, so the scope is searched once more. A hit is
  // answered like the first lookup; no hit means the key belongs to a lead outside this scope,
  // reported as taken. Other database errors skip this block and leave through the next check.
  if (!id && db::is_unique_violation(id.error())) {
    // The key is unique on the device: a platform user another account holds.
    MIREVAST_TRY(auto again,
                 from_result(find_lead(db, scope, lead.platform, lead.platform_user_id)));
    if (again) {
      return std::move(*again);
    }
    return std::unexpected(networking_error(NetworkingError::Kind::lead_taken));
  }
  MIREVAST_TRY(const std::int64_t made, from_result(std::move(id)));
  // The score is written before the read below, so the answered record carries it along with the
  // values the database filled in.
  MIREVAST_TRY(from_result(set_lead_score(db, made, scope, new_lead_score())));
  return from_result(get_lead(db, made, scope));
}

// The edited lead as read back; the unique key's refusal in the user's words.
std::expected<LeadRecord, NetworkingError> edit_lead(sqlite3* db, std::int64_t id,
                                                     std::string_view scope,
                                                     const NewLead& identity) {
  auto edited = set_lead_identity(db, id, scope, identity.platform, identity.platform_user_id,
                                  identity.display_name);
  // Only the unique key's refusal gets its own error; it arises when the new platform and user id
  // already belong to another lead. The check must come before the result is moved from.
  if (!edited && db::is_unique_violation(edited.error())) {
    return std::unexpected(networking_error(NetworkingError::Kind::lead_taken));
  }
  MIREVAST_TRY(from_result(std::move(edited)));
  return from_result(get_lead(db, id, scope));
}

std::expected<bool, NetworkingError> move_lead(sqlite3* db, std::int64_t id, std::string_view scope,
                                               std::string_view status) {
  // The read has to come before the status write, because the score may depend on the stage being
  // left. Going from "replied" to "archived" scores by "replied"; read afterwards, the old stage
  // would be lost.
  MIREVAST_TRY(const LeadRecord lead, from_result(get_lead(db, id, scope)));
  MIREVAST_TRY(from_result(set_lead_status(db, id, scope, status)));
  MIREVAST_TRY(
      from_result(set_lead_score(db, id, scope, status_change_score(status, lead.status))));
  return true;
}

// A name as it is kept and shown again: nothing that breaks a line, moves a terminal's cursor or
// turns the text around, and no white space at either end.
std::string cleaned_name(std::string_view name) {
  // Control characters go first, since removing one can expose a space at the end that the trim
  // then has to take.
  return std::string(base::trim_white_space(base::without_control_characters(name)));
}

// A platform's user name as it is kept: the "@" it is often typed with is the page's to show,
// once, so a lead is found again however it was typed.
std::string cleaned_handle(std::string_view handle) {
  const std::string name = cleaned_name(handle);
  // Drops the whole run of leading "@" signs and cleans again, as white space may follow them:
  // "@@anna" and "@ anna" both become "anna". An "@" further in stays. Input of nothing but "@"
  // becomes empty, which the callers refuse as blank.
  const std::size_t at_end = name.find_first_not_of('@');
  return at_end == std::string::npos ? std::string()
                                     : cleaned_name(std::string_view(name).substr(at_end));
}

}  // namespace

std::expected<NewLead, NetworkingError> trimmed_new_lead(NewLead lead) {
  lead.platform = std::string(base::trim_white_space(lead.platform));
  lead.platform_user_id = cleaned_handle(lead.platform_user_id);
  lead.display_name = cleaned_name(lead.display_name);
  // Checked after cleaning, so a user id of spaces or a lone "@" counts as blank. An empty display
  // name is let through here, unlike in an edit.
  if (lead.platform.empty() || lead.platform_user_id.empty()) {
    return std::unexpected(networking_error(NetworkingError::Kind::identity_blank));
  }
  return lead;
}

std::expected<LeadRecord, NetworkingError> create_lead(runtime::AppState& state, NewLead given) {
  // The write check precedes validation, so a blocked write is answered as blocked even when its
  // fields are blank too. Invalid fields in turn return before a connection is taken from the
  // pool.
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(const NewLead lead, trimmed_new_lead(std::move(given)));
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  return in_transaction(db, [&] { return find_or_insert_lead(db, scope, lead); });
}

std::expected<std::string, NetworkingError> list_leads(runtime::AppState& state,
                                                       const std::optional<std::string>& status) {
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(
      leads_json_text(connection.get(), db::kDefaultOrganizationId, scope,
                      status ? std::optional<std::string_view>(*status) : std::nullopt));
}

std::expected<std::string, NetworkingError> search_leads(runtime::AppState& state,
                                                         std::string_view query) {
  const std::string_view text = base::trim_white_space(query);
  if (text.empty()) {
    // Handed over before the scope is read, as the listing reads it itself. No status is passed,
    // so leads of every stage come back.
    return list_leads(state, std::nullopt);
  }
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(matching_leads_json_text(connection.get(), scope, text));
}

std::expected<base::ListPageText, NetworkingError> list_leads_page(
    runtime::AppState& state, const std::optional<std::string>& status,
    const base::ListWindow& window) {
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(
      leads_page_text(connection.get(), scope,
                      status ? std::optional<std::string_view>(*status) : std::nullopt, window));
}

std::expected<base::ListPageText, NetworkingError> search_leads_page(
    runtime::AppState& state, std::string_view query, const base::ListWindow& window) {
  const std::string_view text = base::trim_white_space(query);
  if (text.empty()) {
    // The same window applies to the unfiltered list, so paging works alike with and without a
    // query.
    return list_leads_page(state, std::nullopt, window);
  }
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(matching_leads_page_text(connection.get(), scope, text, window));
}

std::expected<void, NetworkingError> delete_lead(runtime::AppState& state, std::int64_t id) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  // A failed deletion returns here, so the audit entry below stands for a deletion that went
  // through.
  MIREVAST_TRY(from_result(delete_lead_row(connection.get(), id, scope)));
  audit::audit_committed_write(connection.get(), scope, "lead_deleted", kLeadEntity, id,
                               std::nullopt);
  return {};
}

std::expected<LeadRecord, NetworkingError> update_lead(runtime::AppState& state, std::int64_t id,
                                                       std::string_view platform,
                                                       std::string_view platform_user_id,
                                                       std::string_view display_name) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  // Cleaned here rather than through trimmed_new_lead, because an edit also requires a display
  // name and answers with a different error. The last member stays empty: edit_lead passes on just
  // the three identity fields, so the stored source content is not changed by it.
  const NewLead identity{std::string(base::trim_white_space(platform)),
                         cleaned_handle(platform_user_id),
                         cleaned_name(display_name),
                         {}};
  if (identity.platform.empty() || identity.platform_user_id.empty() ||
      identity.display_name.empty()) {
    return std::unexpected(networking_error(NetworkingError::Kind::lead_fields_blank));
  }
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  // The audit call stays outside the lambda, after the transaction has returned without error; a
  // refused edit leaves no "lead_edited" entry.
  MIREVAST_TRY(LeadRecord lead,
               in_transaction(db, [&] { return edit_lead(db, id, scope, identity); }));
  audit::audit_committed_write(db, scope, "lead_edited", kLeadEntity, id, std::nullopt);
  return lead;
}

std::expected<void, NetworkingError> update_lead_status(runtime::AppState& state, std::int64_t id,
                                                        std::string_view status) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  // An unknown stage is refused before a connection is taken. The comparison is exact, so
  // "Archived" is rejected.
  if (!is_lead_status(status)) {
    return std::unexpected(networking_error(NetworkingError::Kind::unknown_status));
  }
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  MIREVAST_TRY(in_transaction(db, [&] { return move_lead(db, id, scope, status); }));
  audit::audit_committed_write(db, scope, "lead_status_changed", kLeadEntity, id, std::nullopt);
  return {};
}

}  // namespace mirevast::networking
