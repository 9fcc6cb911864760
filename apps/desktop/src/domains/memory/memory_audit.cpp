/*
 * Builds the details text of a memory's audit entry, writes the entry, and turns memory records
 * into JSON for the front end. The pool overload only fetches a connection and passes everything
 * on to the overload that takes one, so both write the same entry. Failures to get a connection or
 * to write end in a warning and do not reach the caller.
 */
#include "domains/memory/memory_audit.hpp"

#include <string>

#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kTarget = "mirevast::memory";

// Only an absent value becomes null; an empty text stays an empty text, so the two can be told
// apart in the entry.
Json optional_text(std::optional<std::string_view> value) {
  return value ? Json(std::string(*value)) : Json(nullptr);
}

}  // namespace

std::string memory_audit_details(std::string_view memory, std::optional<std::string_view> kind,
                                 std::optional<std::string_view> sensitivity) {
  Json details = Json::object();
  details["memory"] = std::string(memory);
  details["kind"] = optional_text(kind);
  details["sensitivity"] = optional_text(sensitivity);
  return details.dump();
}

void audit_memory_change(sqlite3* db, std::string_view scope, std::string_view action,
                         std::string_view memory, std::optional<std::string_view> kind,
                         std::optional<std::string_view> sensitivity, audit::RiskLevel risk,
                         audit::AuditResult result) {
  const std::string details = memory_audit_details(memory, kind, sensitivity);
  // Runs on the caller's connection, so if a transaction is open there, the entry is committed or
  // rolled back with it.
  auto written = audit::insert_risk_audit_log(db, scope, action, "memory", std::nullopt, details,
                                              risk, result, std::nullopt);
  if (!written) {
    logging::warn(kTarget, "could not write memory audit entry",
                  {{"error", written.error().message}, {"action", std::string(action)}});
  }
}

// Meant for callers without a connection: one that already holds a pooled connection would take a
// second one here.
void audit_memory_change(db::Pool& pool, std::string_view scope, std::string_view action,
                         std::string_view memory, std::optional<std::string_view> kind,
                         std::optional<std::string_view> sensitivity, audit::RiskLevel risk,
                         audit::AuditResult result) {
  auto connection = pool.acquire();
  if (!connection) {
    logging::warn(kTarget, "could not write memory audit entry",
                  {{"error", connection.error().message}, {"action", std::string(action)}});
    return;
  }
  // `connection` stays in scope until this call returns, so the raw handle remains valid
  // throughout.
  audit_memory_change(connection->get(), scope, action, memory, kind, sensitivity, risk, result);
}

// The record's `type` goes out under the key "kind". The two optional ids are written as null when
// absent, so every item has the same keys.
Json serialize_memory_item(const MemoryRecord& memory) {
  Json item = Json::object();
  item["id"] = memory.id;
  item["kind"] = memory.type;
  item["cloudId"] = or_null(memory.cloud_id);
  item["content"] = memory.content;
  item["source"] = memory.source;
  item["confidence"] = memory.confidence;
  item["validationStatus"] = memory.validation_status;
  item["sensitivity"] = memory.sensitivity;
  item["supersedesId"] = or_null(memory.supersedes_id);
  item["createdAt"] = memory.created_at;
  item["updatedAt"] = memory.updated_at;
  return item;
}

Json serialize_memory_items(const std::vector<MemoryRecord>& memories) {
  // Starting from an array makes an empty list come out as [] and not as null.
  Json items = Json::array();
  for (const MemoryRecord& memory : memories) {
    items.push_back(serialize_memory_item(memory));
  }
  return items;
}

}  // namespace mirevast::memory
