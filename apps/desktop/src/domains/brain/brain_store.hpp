#pragma once
// The brain's SQL on the local database: the few figures of the business tables that the domain
// brains summarise for a chat turn. Only reads. Every statement binds the one local
// organisation and compares the account's scope; day dates are "YYYY-MM-DD" texts compared as
// texts, both ends included. Money stays in integer cents and is summed per currency, since
// the tables hold amounts of several.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::brain {

struct CurrencySum {
  std::string currency;
  std::int64_t cents = 0;
};

// The payouts of the days from `from` to `to`, one sum per currency in byte order of the
// currency; none for no row.
std::expected<std::vector<CurrencySum>, db::DbError> sum_payouts_by_currency(sqlite3* db,
                                                                             std::string_view scope,
                                                                             std::string_view from,
                                                                             std::string_view to);

// The same for the bank transactions of one direction, "income" or "expense".
std::expected<std::vector<CurrencySum>, db::DbError> sum_bank_transactions_by_currency(
    sqlite3* db, std::string_view scope, std::string_view direction, std::string_view from,
    std::string_view to);

struct StatusCount {
  std::string status;
  std::int64_t leads = 0;
};

// The account's leads counted per status, statuses in byte order.
std::expected<std::vector<StatusCount>, db::DbError> count_leads_by_status(sqlite3* db,
                                                                           std::string_view scope);

// A goal whose period holds the day, as the goal brain words it.
struct ActiveGoal {
  std::string goal_type;
  std::optional<std::string> target_metric;  // none: money, in `currency`
  std::int64_t target_value_cents = 0;       // hundredths of the unit
  std::string currency;
  std::string period_end;
};

// The goals whose period holds `day`, latest start first.
std::expected<std::vector<ActiveGoal>, db::DbError> load_active_goals(sqlite3* db,
                                                                      std::string_view scope,
                                                                      std::string_view day);

struct AnalysisReading {
  double long_pressure_pct = 0;
  double short_pressure_pct = 0;
  double confidence_pct = 0;
  std::string momentum;
  std::string data_source_label;
};

// The newest analysis of the instrument in the account; a row that does not read fails.
std::expected<std::optional<AnalysisReading>, db::DbError> latest_analysis_reading(
    sqlite3* db, std::string_view scope, std::string_view instrument);

}  // namespace mirevast::brain
