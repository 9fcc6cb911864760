/*
 * Builds the tables that read the ranking service's JSON into records and write those records back
 * as JSON. Each table pairs a JSON key with a struct member and a form that converts the value;
 * the local forms narrow levels to 32 bits and turn non-finite numbers into null. The tables are
 * function-local statics, built on first call and shared by later callers through a const
 * reference. The board's table takes its entries' table by address, so that one is built first.
 */
#include "domains/ranking/ranking_records.hpp"

#include <cmath>
#include <limits>

#include "base/json.hpp"
#include "base/outside_record_forms.hpp"
#include "base/real_forms.hpp"

namespace mirevast::ranking {

namespace {

using base::json_only_field;

// Reads the number as 64-bit first and narrows it only after the range check, so an oversized
// level becomes an error and does not wrap to another value.
struct Int32Form : base::detail::NoStoredForm {
  static constexpr bool kOptionalInJson = false;
  Json json(std::int32_t member) const { return member; }
  base::JsonRead<std::int32_t> read_json(const Json& value) const {
    MIREVAST_TRY(const std::int64_t whole, base::read_json_int64(value));
    // Both limits are themselves accepted: 2147483647 passes, 2147483648 is refused with a message
    // naming i32.
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
      return std::unexpected(base::invalid_value_description(value, "i32"));
    }
    return static_cast<std::int32_t>(whole);
  }
};

// A real number; one that is not finite is written as null.
struct FiniteRealForm : base::RealForm {
  // JSON has no notation for NaN or infinity, so the null is chosen here explicitly. Only writing
  // changes; reading stays with the base form.
  Json json(double member) const { return std::isfinite(member) ? Json(member) : Json(nullptr); }
};

// An absent value and a non-finite one both come out as null, so the written JSON does not tell
// them apart. The presence test has to stay first, since the value is dereferenced after it.
struct OptionalFiniteRealForm : base::OptionalRealForm {
  Json json(const Value& member) const {
    return member && std::isfinite(*member) ? Json(*member) : Json(nullptr);
  }
};

// The page's entries: required, unlike the list form's default.
struct EntryListForm : base::RecordListForm<RankingEntry> {
  static constexpr bool kOptionalInJson = false;
};

}  // namespace

// The keys are the reply's camelCase names; a renamed struct member needs no change to its key,
// but a changed key breaks both reading and writing.
const base::RecordForm<RankingSummary>& ranking_summary_form() {
  static const base::RecordForm<RankingSummary> form{
      "RankingSummary",
      {json_only_field("rankedAccounts", &RankingSummary::ranked_accounts, base::Int64Form{}),
       json_only_field("countries", &RankingSummary::countries, base::Int64Form{}),
       json_only_field("topLevel", &RankingSummary::top_level, Int32Form{})}};
  return form;
}

const base::RecordForm<RankingEntry>& ranking_entry_form() {
  static const base::RecordForm<RankingEntry> form{
      "RankingEntry",
      {json_only_field("rank", &RankingEntry::rank, base::Int64Form{}),
       json_only_field("alias", &RankingEntry::alias, base::OptionalTextForm{}),
       json_only_field("isAnonymous", &RankingEntry::is_anonymous, base::BoolForm{}),
       json_only_field("countryCode", &RankingEntry::country_code, base::OptionalTextForm{}),
       json_only_field("level", &RankingEntry::level, Int32Form{}),
       json_only_field("progressBand", &RankingEntry::progress_band, FiniteRealForm{})}};
  return form;
}

// The pointer to the entry table stays usable because that table is a static returned by
// reference, not a temporary.
const base::RecordForm<RankingBoard>& ranking_board_form() {
  static const base::RecordForm<RankingBoard> form{
      "RankingBoard",
      {json_only_field("period", &RankingBoard::period, base::TextForm{}),
       json_only_field("limit", &RankingBoard::limit, base::Int64Form{}),
       json_only_field("offset", &RankingBoard::offset, base::Int64Form{}),
       json_only_field("total", &RankingBoard::total, base::Int64Form{}),
       json_only_field("entries", &RankingBoard::entries,
                       EntryListForm{{{}, &ranking_entry_form()}})}};
  return form;
}

// Rank, percentile, alias and country code use optional forms, so an account without a placement
// still reads as a full record with its level and listing state.
const base::RecordForm<RankingMe>& ranking_me_form() {
  static const base::RecordForm<RankingMe> form{
      "RankingMe",
      {json_only_field("period", &RankingMe::period, base::TextForm{}),
       json_only_field("rank", &RankingMe::rank, base::OptionalInt64Form{}),
       json_only_field("totalRanked", &RankingMe::total_ranked, base::Int64Form{}),
       json_only_field("percentile", &RankingMe::percentile, OptionalFiniteRealForm{}),
       json_only_field("level", &RankingMe::level, Int32Form{}),
       json_only_field("stageProgress", &RankingMe::stage_progress, FiniteRealForm{}),
       json_only_field("monthlyIncomeCents", &RankingMe::monthly_income_cents, base::Int64Form{}),
       json_only_field("alias", &RankingMe::alias, base::OptionalTextForm{}),
       json_only_field("countryCode", &RankingMe::country_code, base::OptionalTextForm{}),
       json_only_field("visibility", &RankingMe::visibility, base::TextForm{}),
       json_only_field("listed", &RankingMe::listed, base::BoolForm{})}};
  return form;
}

}  // namespace mirevast::ranking
