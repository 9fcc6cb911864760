// Wrong: domain code includes the command layer, and the argument reader outside the edge.
#include "commands/registry.hpp"
#include "domains/notes/notes_argument.hpp"
