/*
 * Reads leads from the local table into records, filtered by organisation, scope and optionally
 * status, with the ordering done by the database.
 */
#include "domains/networking/leads_store.hpp"

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"

namespace mirevast::networking {

namespace {

LeadRecord read_lead(const db::NamedColumns& row) {
  // Columns are fetched by name, so their order in the table does not matter, but the values fill
  // LeadRecord by position and must follow the order of its fields.
  return LeadRecord{row.int64("id"),
                    row.int64("organization_id"),
                    row.text("scope"),
                    row.text("platform"),
                    row.text("platform_user_id"),
                    row.text("display_name"),
                    row.text("status"),
                    row.int64("ai_score"),
                    row.optional_text("source_content_id"),
                    row.optional_text("first_contact_at"),
                    row.optional_text("last_contact_at"),
                    row.text("created_at")};
}

}  // namespace

std::expected<std::vector<LeadRecord>, db::DbError> load_leads(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    std::optional<std::string_view> status) {
  // The id settles ties, so two leads with equal score and creation time keep the same order on
  // every load.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, status ? "SELECT * FROM leads WHERE organization_id = ? AND scope = ? AND "
                                "status = ? ORDER BY ai_score DESC, created_at DESC, id ASC"
                              : "SELECT * FROM leads WHERE organization_id = ? AND scope = ? "
                                "ORDER BY ai_score DESC, created_at DESC, id ASC"));
  stmt.bind_int64(1, organization_id).bind_text(2, scope);
  if (status) {
    // The third placeholder exists only in the query with a status, so this condition must match
    // the one that chose the text.
    stmt.bind_text(3, *status);
  }
  return db::read_named_rows(stmt, read_lead);
}

}  // namespace mirevast::networking
