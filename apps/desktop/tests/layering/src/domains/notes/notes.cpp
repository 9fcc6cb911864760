// Allowed: a listed domain edge, a lower layer, the own domain.
#include "domains/notes/notes.hpp"
#include "base/text.hpp"
#include "domains/chat/title.hpp"
#include "runtime/events.hpp"
// Wrong: see runtime/notes_cache.hpp.
#include "runtime/notes_cache.hpp"
// Allowed: the error edge of a domain it may include.
#include "domains/chat/chat_error_commands.hpp"
// Wrong: another domain's command and tool edges, the assistant above it.
#include "domains/chat/chat_commands.hpp"
#include "domains/chat/chat_tools.hpp"
#include "assistant/talk/talk.hpp"
