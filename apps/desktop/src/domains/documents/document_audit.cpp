/*
 * Writes one audit entry for a document change: the details become JSON text, then a connection is
 * acquired and the row inserted. A failed acquire and a failed insert end in the same result type,
 * so one branch logs either as a warning and the caller never learns of it.
 */
#include "domains/documents/document_audit.hpp"

#include <string>

#include "base/json.hpp"
#include "domains/audit/audit_log.hpp"
#include "logging/logging.hpp"

namespace mirevast::documents {

void audit_document_change(db::Pool& pool, std::string_view scope, std::string_view action,
                           std::string_view source_id, std::string_view file_name,
                           std::int64_t bytes) {
  const Json details{{"source", source_id}, {"name", file_name}, {"bytes", bytes}};
  // Compact, and a broken byte in a name is replaced rather than failing the entry.
  const std::string text = details.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Stays in scope through the insert, which works on the handle taken from it. The text is built
  // beforehand, so no connection is held for that.
  auto connection = pool.acquire();
  auto written = connection
                     ? audit::insert_risk_audit_log(connection->get(), scope, action, "document",
                                                    std::nullopt, text, audit::RiskLevel::low_write,
                                                    audit::AuditResult::success, std::nullopt)
                     : std::expected<void, db::DbError>(std::unexpected(connection.error()));
  if (!written) {
    logging::warn("mirevast::documents", "could not write document audit entry",
                  {{"error", written.error().message}, {"action", std::string(action)}});
  }
}

}  // namespace mirevast::documents
