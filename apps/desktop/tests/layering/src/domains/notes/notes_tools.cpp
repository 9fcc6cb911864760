// Allowed: the tool edge includes the tool frame.
#include "domains/notes/notes_tools.hpp"
#include "tools/frame.hpp"
