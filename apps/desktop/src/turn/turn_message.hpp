#pragma once
// What a provider or a stage defined in a domain sees of its turn: the engines, the user's
// message and the account's cloud settings, lent by the part running the turn for the run; a
// stage that may answer also gets the storing of the turn's answer. A domain never sees the
// chat's own turn (its conversation, its channel), so its stage cannot send an answer itself,
// nor store one but in the commit of its own writes (answer_store.hpp).

#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "runtime/app_state.hpp"
#include "turn/answer_store.hpp"

namespace mirevast::turn {

struct TurnMessage {
  runtime::AppState& state;
  std::string_view content;     // as the user wrote it
  std::string_view input_mode;  // "text" or "voice"
  std::string_view module;      // the conversation's module ("chat", "trading", …)
  std::string_view scope;       // the account's, which the turn reads and writes under
  const cloud::CloudSettings& cloud;
};

// The message as a stage that may answer sees it: with the storing of its answer.
struct AnsweringMessage : TurnMessage {
  AnswerStore& answers;
};

}  // namespace mirevast::turn
