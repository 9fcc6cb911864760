// Allowed: the command edge includes the command layer and the argument reader.
#include "commands/registry.hpp"
#include "domains/notes/notes_argument.hpp"
