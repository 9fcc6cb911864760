#pragma once
// The stage of a chat turn that no memory request answered: what the owner says about themselves
// goes to the learning store every time, and, while the memories are kept on this device
// (nobody is signed in), straight into them as well. Nothing here stops the turn: every failure
// is only logged.

#include <string_view>

#include "turn/turn_message.hpp"
#include "turn/turn_slots.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::learning {

void observe_profile_statements(runtime::AppState& state, std::string_view scope,
                                bool memories_on_device, std::string_view message);

turn::StageEnd profile_statement_stage(
    const turn::StageView<turn::AnsweringMessage, turn::Reads<turn::SessionSlot>, turn::Writes<>>&
        turn);

}  // namespace mirevast::learning
