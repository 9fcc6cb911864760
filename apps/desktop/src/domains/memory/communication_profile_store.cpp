/*
 * Keeps the communication preferences of an account scope in the local SQLite table
 * communication_profile. Saving is a single upsert, so there is no separate look for an existing
 * row. Loading maps one row by column position, or gives an empty profile when the scope has none.
 * Database errors are returned, not thrown.
 */
#include "domains/memory/communication_profile_store.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::memory {

bool CommunicationProfile::has_any_preference() const {
  return preferred_language || response_length || formality || directness || technical_depth ||
         tone;
}

std::expected<void, db::DbError> save_local_communication_profile(
    sqlite3* db, std::string_view scope, const ProfilePreferences& preferences) {
  // The WHERE before DO UPDATE belongs to the conflict target: it selects a partial unique index
  // that leaves out the scope 'unattributed', so the update applies to other scopes only.
  // Confidence and source are literals in both branches, which keeps an insert and a replacement
  // alike.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO communication_profile (account_scope, preferred_language, "
                   "response_length, formality, directness, technical_depth, tone, confidence, "
                   "source, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, 1.0, 'explicit', "
                   "datetime('now')) ON CONFLICT(account_scope) WHERE account_scope <> "
                   "'unattributed' DO UPDATE SET preferred_language = excluded.preferred_language, "
                   "response_length = excluded.response_length, formality = excluded.formality, "
                   "directness = excluded.directness, technical_depth = excluded.technical_depth, "
                   "tone = excluded.tone, confidence = 1.0, source = 'explicit', "
                   "updated_at = datetime('now')"));
  // The views point into preferences, which outlives the statement, so no text is copied here.
  const auto view = [](const std::optional<std::string>& value) {
    return value ? std::optional<std::string_view>(*value) : std::nullopt;
  };
  // Parameters count from 1 in the order of the column list; columns read back in
  // load_communication_profile count from 0.
  stmt.bind_text(1, scope)
      .bind_optional_text(2, view(preferences.preferred_language))
      .bind_optional_text(3, view(preferences.response_length))
      .bind_optional_text(4, view(preferences.formality))
      .bind_optional_text(5, view(preferences.directness))
      .bind_optional_text(6, view(preferences.technical_depth))
      .bind_optional_text(7, view(preferences.tone));
  return stmt.run();
}

std::expected<CommunicationProfile, db::DbError> load_communication_profile(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT preferred_language, response_length, formality, "
                              "directness, technical_depth, tone, confidence, source, updated_at\n"
                              "         FROM communication_profile WHERE account_scope = ?"));
  stmt.bind_text(1, scope);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    // Not an error: confidence is 0 and source is absent, unlike a saved row with 1.0 and
    // "explicit".
    return CommunicationProfile{};
  }
  // The members are filled by position, so the SELECT list, these indexes and the member order of
  // CommunicationProfile must change together. A NULL confidence reads as 0.0.
  return CommunicationProfile{stmt.column_optional_text(0),
                              stmt.column_optional_text(1),
                              stmt.column_optional_text(2),
                              stmt.column_optional_text(3),
                              stmt.column_optional_text(4),
                              stmt.column_optional_text(5),
                              sqlite3_column_double(stmt.handle(), 6),
                              stmt.column_optional_text(7),
                              stmt.column_optional_text(8)};
}

}  // namespace mirevast::memory
