// Its own source does not count as another includer.
#include "runtime/notes_cache.hpp"
