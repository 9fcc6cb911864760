// Wrong: chat may not use notes (only notes -> chat is listed), and "old.hpp" is nowhere.
#include "domains/notes/notes.hpp"
#include "old.hpp"
