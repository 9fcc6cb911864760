/*
 * Lists, creates and edits templates within the account's scope. Both writes run in a transaction
 * that ends by reading the row back, so the caller gets the record as stored rather than an echo
 * of its arguments.
 */
#include "domains/networking/outreach_templates.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "domains/networking/networking_access.hpp"
#include "domains/networking/networking_store.hpp"
#include "domains/networking/networking_transaction.hpp"

namespace mirevast::networking {

std::expected<std::vector<OutreachTemplateRecord>, NetworkingError> list_outreach_templates(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(account_templates(connection.get(), scope));
}

std::expected<OutreachTemplateRecord, NetworkingError> create_outreach_template(
    runtime::AppState& state, std::string_view name, std::string_view body) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  // Trimming serves this test alone: a body of spaces and line breaks is refused before a
  // connection is taken, while the insert below receives the untrimmed text.
  if (base::trim_white_space(body).empty()) {
    return std::unexpected(networking_error(NetworkingError::Kind::body_blank));
  }
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  return in_transaction(db, [&]() -> std::expected<OutreachTemplateRecord, NetworkingError> {
    // The insert supplies the id that the read below needs; if that read fails, the new row is
    // rolled back too.
    MIREVAST_TRY(const std::int64_t id,
                 from_result(insert_outreach_template(db, scope, name, body)));
    return from_result(get_outreach_template(db, id, scope));
  });
}

std::expected<OutreachTemplateRecord, NetworkingError> update_outreach_template(
    runtime::AppState& state, std::int64_t id, std::string_view name, std::string_view body) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  return in_transaction(db, [&]() -> std::expected<OutreachTemplateRecord, NetworkingError> {
    // A failed rewrite returns here, so the read below runs only after a successful one.
    MIREVAST_TRY(from_result(rewrite_outreach_template(db, id, scope, name, body)));
    return from_result(get_outreach_template(db, id, scope));
  });
}

}  // namespace mirevast::networking
