#pragma once
// The memory requests of a turn's message, as a stage of the turn: carried out on the signed-in
// account's memories in the cloud, or on those kept on this device while nobody is signed in.
// A request that is answered ends the turn; otherwise the turn goes on with what the checks and
// the model need to know (turn/memory_slot.hpp).

#include <expected>

#include "turn/memory_slot.hpp"
#include "turn/stage_error.hpp"
#include "turn/turn_message.hpp"
#include "turn/turn_slots.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::memory {

// On this device the memory's writes, their audit and the answer share one commit; the cloud's
// answer is stored after the hosted service decided.
std::expected<turn::StageEnd, turn::StageError> memory_request_stage(
    const turn::StageView<turn::AnsweringMessage, turn::Reads<turn::SessionSlot>,
                          turn::Writes<turn::MemorySlot>>& turn);

}  // namespace mirevast::memory
