/*
 * Answers the agent's ranking tool with a German sentence about the account's placement and a JSON
 * object of the figures behind it. The registered entry leads to the arm, which unpacks the cloud
 * session and calls the reader; the reader fetches the placement, then the board's summary, and
 * combines them. No state is kept between calls.
 */
#include "domains/ranking/ranking_tools.hpp"

#include <fmt/core.h>

#include "domains/ranking/ranking_cloud.hpp"

namespace mirevast::ranking {

using namespace tools;

namespace {

// A rank decides first, so the listed flag matters only without one. Rank 12 of 340 for "monthly"
// at level 5 gives "Platz 12 von 340 im Zeitraum monthly. Level 5."
std::string placement_message(const ranking::RankingMe& me) {
  if (me.rank) {
    return fmt::format("Platz {} von {} im Zeitraum {}. Level {}.", *me.rank, me.total_ranked,
                       me.period, me.level);
  }
  if (me.listed) {
    return fmt::format("Noch keine Platzierung. Level {}.", me.level);
  }
  return "Dieses Konto ist nicht in der Rangliste gelistet.";
}

// Every key is present in each result; without a summary both board figures are null rather than
// zero, which would read as an empty board.
Json ranking_evidence(const ranking::RankingMe& me,
                      const std::optional<ranking::RankingSummary>& summary) {
  return Json{{"store", "cloud"},
              {"period", me.period},
              {"rank", or_null(me.rank)},
              {"total_ranked", me.total_ranked},
              {"percentile", or_null(me.percentile)},
              {"level", me.level},
              {"stage_progress", me.stage_progress},
              {"listed", me.listed},
              {"alias", or_null(me.alias)},
              {"country_code", or_null(me.country_code)},
              {"ranked_accounts", summary ? Json(summary->ranked_accounts) : Json(nullptr)},
              {"countries", summary ? Json(summary->countries) : Json(nullptr)}};
}

}  // namespace

ToolOutcome read_ranking_view(const cloud::CloudSettings& settings, std::string_view access_token,
                              const net::HttpClient& client) {
  // The period is fixed to the month, matching the tool's empty parameter list. A failure returns
  // before the second request is made.
  const auto me = ranking::fetch_ranking_me(settings, access_token, "monthly", client);
  if (!me) {
    return failed_outcome(ranking::describe(me.error()));
  }
  // The summary's error text is dropped, and the outcome stays ok with the placement alone.
  const auto summary = ranking::fetch_ranking_summary(settings, access_token, client);
  return ok_outcome(placement_message(*me),
                    ranking_evidence(*me, summary ? std::optional(*summary) : std::nullopt));
}

// The cloud pointer is dereferenced without a check, so the arm relies on the cloud access its
// tool entry declares as a need.
ArmResult ranking_view_arm(const ArmInput& input) {
  return read_ranking_view(input.cloud->settings, input.cloud->session.access_token.view());
}

namespace {

constexpr ToolSpec kRankingViewTool = catalogue_entry(
    {"ranking_view", RiskTier::read}, {"ranking_me", "", "ranking_board ranking_summary"},
    {"Zeigt die eigene Platzierung und die Rangliste.", "Ein Ranking-Profil.",
     "Platz und Kennzahlen."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");

constexpr Tool kRankingTools[] = {
    {kRankingViewTool, {.needs = Needs::cloud_access, .arm = ranking_view_arm}},
};

}  // namespace

void register_ranking_tools(ToolRegistry& registry) {
  registry.add("ranking", Place::hosted, kRankingTools);
}

}  // namespace mirevast::ranking
