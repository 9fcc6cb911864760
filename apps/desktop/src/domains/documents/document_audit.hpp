#pragma once
// The security log's record of a document added to or deleted from the archive. The document
// operation has already happened, so a failed entry is logged and never reported.

#include <cstdint>
#include <string_view>

#include "db/pool.hpp"

namespace mirevast::documents {

inline constexpr std::string_view kDocumentAddAction = "document_add";
inline constexpr std::string_view kDocumentDeleteAction = "document_delete";

// Details {"source":…,"name":…,"bytes":…}; entity "document", risk low_write, result success.
void audit_document_change(db::Pool& pool, std::string_view scope, std::string_view action,
                           std::string_view source_id, std::string_view file_name,
                           std::int64_t bytes);

}  // namespace mirevast::documents
