#pragma once
// A chat turn's list, declared once here. First the providers of the values a stage asks for by
// type: the session, the trace, the shop's reader. Then the stages in their order: a paused agent
// run answered, the memory requests, the profile statements, the program actions, the router's
// answer, the hosted chat, the provider on this device. The first that answers ends the turn;
// each view names what it reads and leaves, and a test holds every read to a provider or an
// earlier stage.

#include "assistant/chat/turn_stage_result.hpp"

namespace mirevast::app {

chat::TurnStages chat_turn_stages();

}  // namespace mirevast::app
