/*
 * Supplies the turn's style message by choosing between two profile sources and passing the chosen
 * profile through the same sentence builder. The account handed in with the turn decides the
 * source, and the two are not combined. Failures on either path end as nullopt, so callers see no
 * difference between an unreadable profile and one without a style.
 */
#include "domains/memory/answer_style_share.hpp"

#include "cloud/cloud_error.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/answer_style.hpp"
#include "domains/memory/communication_profile_cloud.hpp"
#include "domains/memory/communication_profile_store.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kAnswerStyleTarget = "mirevast::memory";

// The signed-in user's own row; the log names what failed, never the token that asked.
std::optional<std::string> hosted_answer_style(const cloud::CloudSettings& settings,
                                               const cloud::CloudSession& session) {
  // Two levels of result: a failed call is logged, while a successful call with an empty optional
  // means there is no row and passes without a warning.
  auto row = fetch_communication_profile(settings, session.access_token.view(), session.user_id);
  if (!row) {
    logging::warn(kAnswerStyleTarget,
                  "cloud communication profile fetch failed, continuing without it: " +
                      cloud::log_text(row.error()));
    return std::nullopt;
  }
  if (!*row) {
    return std::nullopt;
  }
  return answer_style_instructions(answer_style_of(**row));
}

// The local profile of the account the turn was started for; none, silently, when the account
// or the profile cannot be read.
std::optional<std::string> local_answer_style(runtime::AppState& state,
                                              const turn::TurnAccount& account) {
  if (state.pool == nullptr) {
    return std::nullopt;
  }
  auto lookup = account::lookup_account_scope(account.settings, account.session);
  if (!lookup) {
    return std::nullopt;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::nullopt;
  }
  auto profile = load_communication_profile(connection->get(), lookup->scope);
  if (!profile) {
    return std::nullopt;
  }
  // AnswerStyle holds references into the profile, so the sentences are built while the local
  // profile is still alive.
  return answer_style_instructions(answer_style_of(*profile));
}

}  // namespace

std::optional<std::string> turn_answer_style(runtime::AppState& state,
                                             const turn::TurnAccount& account) {
  // The choice is final: when the hosted read fails, the local profile is not used in its place.
  if (account.settings.enabled && account.session != nullptr) {
    return hosted_answer_style(account.settings, *account.session);
  }
  return local_answer_style(state, account);
}

turn::ContextSource answer_style_source() {
  // The reader captures nothing; state and account come with the request, so one source can serve
  // different turns.
  return {.name = "answer_style",
          .place = turn::ContextPlace::instruction,
          .read = [](const turn::ContextRequest& request) {
            return turn::ContextShare{.text = turn_answer_style(request.state, request.account)};
          }};
}

}  // namespace mirevast::memory
