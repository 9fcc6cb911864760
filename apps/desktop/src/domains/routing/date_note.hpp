#pragma once
// The computed day arithmetic of a message as one of a model turn's instructions: the model
// states the date the note gives instead of counting days itself.

#include "turn/context_source.hpp"

namespace mirevast::routing {

turn::ContextSource date_note_source();

}  // namespace mirevast::routing
