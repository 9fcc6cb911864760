#pragma once
// The chat turn's actions on the device: every command of the message for a released program
// carried out on the guarded road, a declined or impossible one answered, all in one answer.
// A message without any passes on to the later stages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/programs/app_access_entry.hpp"
#include "runtime/app_state.hpp"
#include "turn/answer_slots.hpp"
#include "turn/turn_message.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::app_control {

// The program access list, brought up to date with what is on the machine; none, logged, when
// it cannot be read.
std::optional<std::vector<app_control::AppAccessEntry>> read_program_list(runtime::AppState& state);

// The answer when the message held PC actions. Without the program list (a storage failure)
// program control is off for the turn, never the turn failed.
std::optional<std::string> answer_pc_actions(
    runtime::AppState& state,
    const std::optional<std::vector<app_control::AppAccessEntry>>& programs,
    std::string_view content, std::string_view input_mode);

// The stage of the program actions: the released programs the list names, for the model's
// instructions, and a message that is one or more actions carried out and answered.
turn::StageEnd pc_action_stage(const turn::StageView<turn::AnsweringMessage, turn::Reads<>,
                                                     turn::Writes<turn::ProgramsSlot>>& turn);

}  // namespace mirevast::app_control
