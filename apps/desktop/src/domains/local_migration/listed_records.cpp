/*
 * Reduces each listed record to its comparison fields, in member order, and keeps them as set
 * keys. A missing field counts as null, so it equals a null local value.
 */
#include "domains/local_migration/listed_records.hpp"

namespace mirevast::local_migration {

ListedRecords::ListedRecords(const std::vector<Json>& records, std::vector<std::string> members) {
  for (const Json& record : records) {
    std::vector<Json> key;
    key.reserve(members.size());
    for (const std::string& member : members) {
      key.push_back(record.is_object() ? record.value(member, Json(nullptr)) : Json(nullptr));
    }
    keys_.insert(std::move(key));
  }
}

}  // namespace mirevast::local_migration
