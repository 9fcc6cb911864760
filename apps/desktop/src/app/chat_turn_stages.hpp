#pragma once
// The stages of a chat turn in their order, declared once here: a paused agent run answered,
// the session, the memory requests, the trace, the profile statements, the program actions,
// the shop's answer, the router's answer, the hosted chat, the provider on this device. The first
// that answers ends the turn; each stage's view names what it reads and leaves, and a test holds
// every read to an earlier stage.

#include <vector>

#include "assistant/chat/turn_stage_result.hpp"

namespace mirevast::app {

std::vector<chat::TurnStage> chat_turn_stages();

}  // namespace mirevast::app
