/*
 * Keeps two maps of handlers by name behind one mutex, so tests can register handlers while
 * requests look them up. Registering a name again replaces its handler for later lookups.
 */
#include "support/hosted/handler_table.hpp"

namespace mirevast::testing::hosted {

namespace {

// The maps' std::less<> lets find take the string_view without building a string.
template <class Map>
std::optional<typename Map::mapped_type> copy_of(const Map& map, std::string_view name) {
  const auto found = map.find(name);
  if (found == map.end()) {
    return std::nullopt;
  }
  return found->second;
}

}  // namespace

void HandlerTable::set_rpc(std::string name, HostedHandler handler) {
  std::lock_guard lock(mutex_);
  rpcs_.insert_or_assign(std::move(name), std::move(handler));
}

void HandlerTable::set_function(std::string name, RegisteredFunction function) {
  std::lock_guard lock(mutex_);
  functions_.insert_or_assign(std::move(name), std::move(function));
}

std::optional<HostedHandler> HandlerTable::rpc(std::string_view name) const {
  std::lock_guard lock(mutex_);
  // The copy is finished before the lock is released, so a replacement made meanwhile cannot
  // disturb the handler being run.
  return copy_of(rpcs_, name);
}

std::optional<RegisteredFunction> HandlerTable::function(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return copy_of(functions_, name);
}

}  // namespace mirevast::testing::hosted
