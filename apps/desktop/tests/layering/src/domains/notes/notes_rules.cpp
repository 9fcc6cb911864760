// Wrong: domain code includes the command layer, the argument reader outside the edge, and the
// tool frame outside the tool edge.
#include "commands/registry.hpp"
#include "domains/notes/notes_argument.hpp"
#include "tools/frame.hpp"
