#include "domains/memory/communication_profile_store.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::memory {

bool CommunicationProfile::has_any_preference() const {
  return preferred_language || response_length || formality || directness || technical_depth ||
         tone;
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
    return CommunicationProfile{};
  }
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
