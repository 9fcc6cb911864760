#pragma once
// A statement sent to the hosted backend in pages, so that no request carries more than a few
// thousand bookings however long the file is. The import function gets the statement with its
// first page and makes the import; each later page goes into the import's bookings table, where
// a booking the organisation holds already is left as it is. The import's row count becomes the
// statement's only once every page is in, so an import cut off by a failure or a kill shows
// fewer rows than its statement (and the caller, told before the later pages go, notes it as
// unfinished), and importing the statement again, which the backend knows by its fingerprint,
// sends the later pages again and so finishes it. A statement of one page goes in the one call
// as ever.

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/import_summary.hpp"
#include "domains/banking/statement/statement_reader.hpp"

namespace mirevast::banking {

inline constexpr std::size_t kImportPageRows = 2'000;

struct StatementToSend {
  const StatementFile& file;
  std::string_view storage_path;
  const std::vector<TransactionCategoryRow>& categories;
  // Told the import's id just before its later pages go.
  std::function<void(std::string_view import_id)> before_later_pages = {};
};

// The outcome over every page: the function's for the first, each later page's bookings counted
// in as written or as duplicates (proven by a bank entry reference, inferred by position).
std::expected<ImportOutcomeRow, cloud::CloudError> send_statement_in_pages(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const StatementToSend& statement, ImportProgress& progress);

}  // namespace mirevast::banking
