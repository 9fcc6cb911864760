#pragma once
// Sums the hosted backend adds up itself: the total of one whole-number column over the rows of
// a read, per value of a column that groups them or over all of them, in one request whose
// answer is a row per group however many rows it adds. A backend that does not add up in reads
// ("aggregates" switched off) says so with a refusal of its own; the caller then reads the rows.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud {

struct ColumnSum {
  std::optional<std::string> group;  // the grouping column's value; none without a grouping
  std::int64_t sum = 0;              // 0 for no row
};

// A read of "/rest/v1/<table>?<filters>", each filter as the backend reads it.
struct SumRead {
  std::string_view table;
  std::string_view column;
  std::optional<std::string_view> grouped_by;
  std::string filters;
};

// The sums; a total past 64 bits is an answer that does not read.
std::expected<std::vector<ColumnSum>, CloudError> fetch_column_sums(const CloudSettings& settings,
                                                                    std::string_view access_token,
                                                                    const SumRead& read);

// Whether the backend refused the read because it does not add up in reads.
bool refuses_sums(const CloudError& error);

}  // namespace mirevast::cloud
