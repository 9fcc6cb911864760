// Allowed: the agent and a domain its line names.
#include "assistant/talk/talk.hpp"
#include "assistant/agent/run.hpp"
#include "domains/notes/notes.hpp"
// Wrong: a domain its line does not name, and another domain's tool edge.
#include "domains/chat/title.hpp"
#include "domains/notes/notes_tools.hpp"
