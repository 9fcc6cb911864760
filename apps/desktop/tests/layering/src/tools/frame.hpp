// Allowed: a lower layer.
#include "runtime/events.hpp"
// Wrong: the tool frame sits below every domain.
#include "domains/notes/notes.hpp"
