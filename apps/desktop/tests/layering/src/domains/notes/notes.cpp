// Allowed: a listed domain edge, a lower layer, the own domain.
#include "domains/notes/notes.hpp"
#include "base/text.hpp"
#include "domains/chat/title.hpp"
#include "runtime/events.hpp"
// Wrong: see runtime/notes_cache.hpp.
#include "runtime/notes_cache.hpp"
