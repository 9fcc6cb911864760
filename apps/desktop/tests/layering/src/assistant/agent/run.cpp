// Allowed: its own part and the tool frame.
#include "assistant/agent/run.hpp"
#include "tools/frame.hpp"
// Wrong: the agent names no domain and no other part.
#include "domains/notes/notes.hpp"
#include "assistant/talk/talk.hpp"
