#pragma once
// The memory requests of a turn's message, as a stage of the turn: carried out on the signed-in
// account's memories in the cloud, or on those kept on this device while nobody is signed in.
// A request that is answered ends the turn; otherwise the message's profile statements are
// noted for learning and the turn goes on with what the verifier and the model need to know.

#include <string_view>

#include "assistant/chat/memory_requests/memory_requests.hpp"
#include "assistant/chat/turn_stage_result.hpp"

namespace mirevast::chat {

// What the requests left for the verifier and the model: the memory in the turn, the hint.
struct MemorySlot {
  using Value = MemoryRequestOutcome;
  static constexpr std::string_view name = "memory";
};

StageResult memory_request_stage(
    const TurnView<turn::Reads<SessionSlot>, turn::Writes<MemorySlot>>& turn);

}  // namespace mirevast::chat
