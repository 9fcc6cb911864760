/*
 * Connects the front end's ranking commands to the hosted ranking calls. A handler reads its
 * arguments, obtains the settings and access token, makes one cloud call and turns the record or
 * error into the command's outcome. MIREVAST_TRY leaves the handler at the first step that fails,
 * so the request is reached only when all earlier steps succeeded.
 */
#include "domains/ranking/ranking_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "domains/ranking/ranking_cloud.hpp"
#include "domains/ranking/ranking_error_commands.hpp"

namespace mirevast::ranking {

namespace {

constexpr auto kOwner = commands::Subsystem::research;
constexpr std::string_view kSignInForRanking = "Bitte melde dich an, um die Rangliste zu sehen.";

using commands::Arg;

// Holds its own copy of the token, since the session it is viewed from ends with
// require_ranking_session.
struct RankingSession {
  cloud::CloudSettings settings;
  std::string access_token;
};

// The settings come first because the session lookup needs them. A lookup that succeeds but finds
// nobody signed in is a separate case, answered with the sign-in text.
Arg<RankingSession> require_ranking_session(const commands::Call& call) {
  MIREVAST_TRY(cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  MIREVAST_TRY(const auto session, commands::current_session(call, settings));
  if (!session) {
    return std::unexpected(commands::command_error(std::string(kSignInForRanking)));
  }
  return RankingSession{std::move(settings), std::string(session->access_token.view())};
}

// The form must be the one the answer was parsed with; T ties the two together, so a mismatch does
// not compile.
template <typename T>
commands::Outcome record_answer(const std::expected<T, RankingError>& answer,
                                const base::RecordForm<T>& form) {
  if (!answer) {
    return std::unexpected(to_failure(answer.error()));
  }
  return base::record_json(form, *answer);
}

commands::Outcome ranking_summary_command(commands::Call& call) {
  MIREVAST_TRY(const RankingSession session, require_ranking_session(call));
  return record_answer(fetch_ranking_summary(session.settings, session.access_token),
                       ranking_summary_form());
}

// Period, limit and offset must be given, country and search may be absent. The first argument
// that fails ends the reading, and no range is checked here: a limit of 0 or a negative offset
// goes on as it is.
Arg<BoardQuery> board_query(const commands::Call& call) {
  BoardQuery query;
  MIREVAST_TRY(query.period, commands::required_text(call, "period"));
  MIREVAST_TRY(query.country, commands::optional_text(call, "country"));
  MIREVAST_TRY(query.search, commands::optional_text(call, "search"));
  MIREVAST_TRY(query.limit, commands::required_int(call, "limit"));
  MIREVAST_TRY(query.offset, commands::required_int(call, "offset"));
  return query;
}

commands::Outcome ranking_board_command(commands::Call& call) {
  // Arguments are read before the session, so a malformed call is reported as such even when
  // nobody is signed in.
  MIREVAST_TRY(const BoardQuery query, board_query(call));
  MIREVAST_TRY(const RankingSession session, require_ranking_session(call));
  return record_answer(fetch_ranking_board(session.settings, session.access_token, query),
                       ranking_board_form());
}

commands::Outcome ranking_me_command(commands::Call& call) {
  MIREVAST_TRY(const std::string period, commands::required_text(call, "period"));
  MIREVAST_TRY(const RankingSession session, require_ranking_session(call));
  return record_answer(fetch_ranking_me(session.settings, session.access_token, period),
                       ranking_me_form());
}

// All three fields are optional, and a call that gives none of them still sends the request, with
// three nulls.
commands::Outcome ranking_save_profile_command(commands::Call& call) {
  ProfileChange change;
  MIREVAST_TRY(change.alias, commands::optional_text(call, "alias"));
  MIREVAST_TRY(change.country_code, commands::optional_text(call, "countryCode"));
  MIREVAST_TRY(change.visibility, commands::optional_text(call, "visibility"));
  MIREVAST_TRY(const RankingSession session, require_ranking_session(call));
  return record_answer(save_ranking_profile(session.settings, session.access_token, change),
                       ranking_me_form());
}

}  // namespace

void register_ranking_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  // The handlers wait for the HTTP reply before they return, which is why these commands are
  // registered as async. The names are what callers use to reach them, as the handlers themselves
  // are local to this unit.
  registry.add({"ranking_summary", Kind::async, kOwner, false, ranking_summary_command});
  registry.add({"ranking_board", Kind::async, kOwner, false, ranking_board_command});
  registry.add({"ranking_me", Kind::async, kOwner, false, ranking_me_command});
  registry.add({"ranking_save_profile", Kind::async, kOwner, false, ranking_save_profile_command});
}

}  // namespace mirevast::ranking
