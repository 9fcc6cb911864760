#include "db/pool.hpp"
#include "logging/log.hpp"
#include "domains/chat/title.hpp"
#include "runtime/events.hpp"
