/*
 * Answers the function calls from scripted replies first and generated data otherwise. The
 * registered handlers share one object, whose saved profile and scripts carry over from call to
 * call. A call's path, cut of its prefix, picks the script or the branch, and ranking paths go on
 * to a second choice by action. The board is computed anew from the ranks for each request, so the
 * same request gives the same page.
 */
#include "support/hosted/research_functions.hpp"

#include <algorithm>
#include <vector>

#include "base/unicode_case.hpp"

namespace mirevast::testing {

namespace {

constexpr std::string_view kFunctionsPrefix = "/functions/v1/";
constexpr const char* kCountries[] = {"DE", "AT", "CH", "NL", "FR"};

HostedReply json_reply(int status, const Json& body) {
  return {status, body.dump()};
}

// A missing field and one of another type both give nothing, while an empty text counts as given.
// The contains check must come first, as reading an absent key of a const object is not allowed.
std::optional<std::string> body_text(const Json& body, const char* name) {
  if (body.is_object() && body.contains(name) && body[name].is_string()) {
    return body[name].get<std::string>();
  }
  return std::nullopt;
}

Json entry(std::int64_t rank, std::int64_t accounts) {
  // Every seventh rank is anonymous and has no alias, which gives the board both kinds of row.
  const bool anonymous = rank % 7 == 0;
  // Levels fall with the rank in whole-number steps: of 60 accounts, rank 1 gets 11 - 0 = 11, rank
  // 6 gets 11 - 1 = 10 and rank 60 gets 11 - 10 = 1. The division needs accounts above 0, which
  // holds because ranks run from 1 to accounts.
  const auto level =
      static_cast<std::int32_t>(std::max<std::int64_t>(1, 11 - rank * 10 / accounts));
  return Json{{"rank", rank},
              {"alias", anonymous ? Json(nullptr) : Json("Konto " + std::to_string(rank))},
              {"isAnonymous", anonymous},
              {"countryCode", kCountries[rank % 5]},
              {"level", level},
              {"progressBand", static_cast<double>((rank * 37) % 100) / 100.0}};
}

bool board_row_matches(const Json& row, const Json& body) {
  const auto country = body_text(body, "country");
  if (country && row["countryCode"] != *country) {
    return false;
  }
  const auto search = body_text(body, "search");
  if (!search) {
    return true;
  }
  // An anonymous row has no alias to search, so any search text, even an empty one, leaves it out.
  if (!row["alias"].is_string()) {
    return false;
  }
  return base::to_lower(row["alias"].get<std::string>()).find(base::to_lower(*search)) !=
         std::string::npos;
}

}  // namespace

std::shared_ptr<ResearchFunctions> ResearchFunctions::serve(HostedBackend& backend,
                                                            RankingStandIn ranking) {
  auto functions = std::make_shared<ResearchFunctions>(ranking);
  for (const char* name : {"research", "send-email", "mirevast-ranking"}) {
    // The captured shared pointer keeps the object alive as long as the handler exists, even if
    // the test drops its own. The path is cut to the form that script() uses as key, such as
    // "mirevast-ranking/me".
    backend.on_function(name, [functions](const HostedCall& call) {
      return functions->answer(call, call.request.path.substr(kFunctionsPrefix.size()));
    });
  }
  return functions;
}

void ResearchFunctions::script(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  scripts_[path] = {status, std::move(body)};
}

void ResearchFunctions::clear_scripts() {
  std::lock_guard lock(mutex_);
  scripts_.clear();
}

HostedReply ResearchFunctions::answer(const HostedCall& call, const std::string& path) {
  // Held for the whole answer, as profile and scripts are shared between threads. The private
  // methods called from here must not lock again, since the mutex is not recursive.
  std::lock_guard lock(mutex_);
  // A script matches the exact path and wins before the body is looked at, so a scripted
  // "save-profile" saves nothing.
  if (const auto scripted = scripts_.find(path); scripted != scripts_.end()) {
    return scripted->second;
  }
  if (path == "research") {
    const std::string query = body_text(call.body, "query").value_or("");
    Json results = Json::array();
    for (int i = 1; i <= 3; ++i) {
      results.push_back(
          {{"url", "https://example.test/" + std::to_string(i)},
           {"title", "Treffer " + std::to_string(i) + " zu " + query},
           {"publishedDate", i == 1 ? Json("2026-01-0" + std::to_string(i)) : Json(nullptr)},
           {"snippet", "Ein Auszug über " + query + "."}});
    }
    return json_reply(200, {{"results", results}});
  }
  if (path == "send-email") {
    // Only the type is checked: empty texts for both are accepted.
    if (!body_text(call.body, "from") || !body_text(call.body, "to")) {
      return json_reply(400, {{"ok", false}, {"error", "from and to are required"}});
    }
    return json_reply(200, {{"ok", true}, {"id", "mail-1"}});
  }
  constexpr std::string_view kRanking = "mirevast-ranking/";
  if (path.starts_with(kRanking)) {
    return ranking_answer(path.substr(kRanking.size()), call.body);
  }
  return json_reply(404, {{"error", "unknown function"}});
}

HostedReply ResearchFunctions::ranking_answer(const std::string& action, const Json& body) {
  if (action == "summary") {
    return json_reply(200, {{"rankedAccounts", ranking_.accounts},
                            {"countries", std::min<std::int64_t>(5, ranking_.accounts)},
                            {"topLevel", ranking_.accounts > 0 ? 11 : 0}});
  }
  if (action == "board") {
    return json_reply(200, board_page(body));
  }
  if (action == "me") {
    return json_reply(200, me());
  }
  if (action == "save-profile") {
    // A missing alias or country clears the saved one, whereas a missing visibility keeps the last
    // value.
    alias_ = body_text(body, "alias");
    country_ = body_text(body, "countryCode");
    visibility_ = body_text(body, "visibility").value_or(visibility_);
    return json_reply(200, me());
  }
  return json_reply(404, {{"error", "unknown action"}});
}

Json ResearchFunctions::board_page(const Json& body) const {
  const std::int64_t limit = body.value("limit", std::int64_t{25});
  // A negative offset is treated as 0, and the answer reports the corrected value.
  const std::int64_t offset = std::max<std::int64_t>(0, body.value("offset", std::int64_t{0}));
  std::vector<Json> rows;
  for (std::int64_t rank = 1; rank <= ranking_.accounts; ++rank) {
    Json row = entry(rank, ranking_.accounts);
    if (board_row_matches(row, body)) {
      rows.push_back(std::move(row));
    }
  }
  Json entries = Json::array();
  // The page is cut after filtering, so "total" below counts all matching rows: with 60 matches,
  // offset 50 and limit 25, the page has 10 entries and the total is 60.
  for (std::int64_t i = offset; i < static_cast<std::int64_t>(rows.size()) && i < offset + limit;
       ++i) {
    entries.push_back(rows[static_cast<std::size_t>(i)]);
  }
  return {{"period", body.value("period", std::string("current"))},
          {"limit", limit},
          {"offset", offset},
          {"total", static_cast<std::int64_t>(rows.size())},
          {"entries", entries}};
}

Json ResearchFunctions::me() const {
  // The user is listed only with a saved alias and a visibility other than "private". A listed
  // user comes last, behind the generated accounts: with 60 of them, rank 61 of 61. Until a
  // profile is saved there is no alias, so the rank is null and the total stays 60.
  const bool listed = visibility_ != "private" && alias_.has_value();
  return {{"period", "current"},
          {"rank", listed ? Json(ranking_.accounts + 1) : Json(nullptr)},
          {"totalRanked", ranking_.accounts + (listed ? 1 : 0)},
          {"percentile", nullptr},
          {"level", ranking_.own_level},
          {"stageProgress", ranking_.own_progress},
          {"monthlyIncomeCents", 0},
          {"alias", or_null(alias_)},
          {"countryCode", or_null(country_)},
          {"visibility", visibility_},
          {"listed", listed}};
}

}  // namespace mirevast::testing
