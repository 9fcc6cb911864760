#include "domains/chat/title.hpp"
#include "db/pool.hpp"
#include "logging/log.hpp"
#include "runtime/events.hpp"
