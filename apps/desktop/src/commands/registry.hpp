#pragma once
// The command table: name → kind, owning subsystem, whether it streams, and its handler.
// Each domain fills it through its register_<domain>_commands function.

#include <array>
#include <string_view>
#include <vector>

#include "commands/command.hpp"
#include "commands/subsystem.hpp"

namespace mirevast::runtime {
class TaskPool;
}

namespace mirevast::commands {

enum class Kind {
  async,          // reads the request in a task of its own
  async_no_data,  // a task that takes nothing from the request
  sync,           // answers during the dispatch
};

struct CommandSpec {
  std::string_view name;
  Kind kind = Kind::async;
  Subsystem owner = Subsystem::core;  // whose domain the command belongs to
  bool streams = false;
  Handler handler;
  // An action of the user's that needs a key: it asks for the keyring's unlock again, even after
  // the user declined one (SecretStore::user_asks_for_unlock). Reads the pages make by
  // themselves do not.
  bool asks_for_keyring = false;
};

inline constexpr std::size_t kShortestName = 10;
inline constexpr std::size_t kLongestName = 38;

class CommandRegistry {
 public:
  // Names must be unique, snake_case and 10 to 38 bytes long; a violation is a programming
  // error and aborts.
  void add(CommandSpec spec);

  // Exact, case-sensitive match; allocates nothing.
  const CommandSpec* find(std::string_view name) const;

  // Marks a registered command as asking for the keyring (CommandSpec::asks_for_keyring); an
  // unknown name is a programming error and aborts.
  void ask_for_keyring_in(std::string_view name);

  std::vector<const CommandSpec*> all() const;

 private:
  // Bucketed by length, so a lookup compares only names of the same length.
  std::array<std::vector<CommandSpec>, kLongestName + 1> by_length_;
};

// The text the front end's call is rejected with for a name nobody handles.
std::string not_found_text(std::string_view name);

// Hands the call to its handler. Synchronous commands answer before this returns, the others
// from a task on the pool. Answers false (and never calls respond) for an unknown name.
// A handler that throws still answers, with a CommandError.
bool dispatch_command(const CommandRegistry& registry, runtime::TaskPool& pool, Call call,
                      Responder respond);

}  // namespace mirevast::commands
