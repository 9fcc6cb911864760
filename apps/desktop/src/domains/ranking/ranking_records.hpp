#pragma once
// The ranking service's records: the board's figures, one page of it, one account on it, and
// the signed-in account's own placement and profile. Each reads from a reply by its members
// (unknown ones skipped; a repeated, missing or mistyped one refuses the reply) and is written
// for the front end in the same member order, absent values and numbers that are not finite as
// null. Levels are signed 32-bit, counts and positions signed 64-bit whole numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/record_form.hpp"

namespace mirevast::ranking {

struct RankingSummary {
  std::int64_t ranked_accounts = 0;
  std::int64_t countries = 0;
  std::int32_t top_level = 0;
};

struct RankingEntry {
  std::int64_t rank = 0;
  std::optional<std::string> alias;
  bool is_anonymous = false;
  std::optional<std::string> country_code;
  std::int32_t level = 0;
  double progress_band = 0;
};

struct RankingBoard {
  std::string period;
  std::int64_t limit = 0;
  std::int64_t offset = 0;
  std::int64_t total = 0;
  std::vector<RankingEntry> entries;
};

struct RankingMe {
  std::string period;
  std::optional<std::int64_t> rank;
  std::int64_t total_ranked = 0;
  std::optional<double> percentile;
  std::int32_t level = 0;
  double stage_progress = 0;
  std::int64_t monthly_income_cents = 0;
  std::optional<std::string> alias;
  std::optional<std::string> country_code;
  std::string visibility;
  bool listed = false;
};

const base::RecordForm<RankingSummary>& ranking_summary_form();
const base::RecordForm<RankingEntry>& ranking_entry_form();
const base::RecordForm<RankingBoard>& ranking_board_form();
const base::RecordForm<RankingMe>& ranking_me_form();

}  // namespace mirevast::ranking
