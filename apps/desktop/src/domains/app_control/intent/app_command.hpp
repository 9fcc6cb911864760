#pragma once
// One command text (one clause of a chat message) read as a command for one released program,
// or as nothing: negated, no suitable program, an argument missing, or the program not
// granted what the command needs. The guard checks every request again before it runs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/app_control/intent/targets.hpp"
#include "domains/app_control/intent/vocabulary.hpp"

namespace mirevast::app_control {

// A word that names one of the user's standard folders, and where that folder is.
struct FolderWord {
  std::string_view word;
  std::string path;
};

struct CommandContext {
  ProgramEntries entries;  // the released-programs list in the store's order
  std::span<const FolderWord> folders = {};
};

struct AppCommand {
  enum class Kind {
    open,
    web_search,
    write_file,
    move_file,
    delete_file,
    type_text,
    send_keys,
    click
  };
  Kind kind = Kind::open;
  std::string app_key = {};
  std::string display_name = {};
  std::optional<std::string> target = {};  // open: a web address or path
  std::string text = {};    // the query, the path (write, delete), the source (move), the typed
                            // text, or the key combination
  std::string second = {};  // the contents (write) or the destination (move)
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool right_button = false;

  bool operator==(const AppCommand&) const = default;
};

struct ClickPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool right_button = false;
};

// A typing, key or click command: its detail (the text, the combination, the point) and the
// program it names; at least one of the two is present.
struct InputCommand {
  InputVerb verb = InputVerb::type;
  std::optional<std::string> text = {};         // type
  std::optional<std::string> combination = {};  // keys
  std::optional<ClickPoint> point = {};         // click
  const AppAccessEntry* program = nullptr;

  bool has_detail() const { return text || combination || point; }
};

std::optional<InputCommand> parse_input_command(std::string_view text, ProgramEntries entries);

std::optional<AppCommand> parse_app_request(std::string_view text, const CommandContext& context);

// The first entry of the kind that the user allowed.
const AppAccessEntry* first_allowed(ProgramEntries entries, AppKind kind);

}  // namespace mirevast::app_control
