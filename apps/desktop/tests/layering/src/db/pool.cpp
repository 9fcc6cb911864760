// Wrong: the engine reaches up into a domain.
#include "domains/chat/title.hpp"
