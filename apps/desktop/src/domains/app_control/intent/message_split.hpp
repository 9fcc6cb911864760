#pragma once
// The parser's entry points for a whole chat message: its command texts, what a negated
// command would have done, why a command cannot run, and whether the message asked to open
// something. All are pure and work on an empty program list too.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/intent/app_command.hpp"

namespace mirevast::app_control {

struct CancelledCommand {
  enum class Kind { input, open, file };
  Kind kind = Kind::open;
  InputVerb verb = InputVerb::type;  // input
  std::string path = {};             // file
  FileVerb file_verb = FileVerb::write;

  bool operator==(const CancelledCommand&) const = default;
};

struct CommandRefusal {
  enum class Kind {
    program_not_released,     // names: the program
    program_not_installed,    // names: the program
    which_browser,            // names: the released browsers, in list order
    file_capability_missing,  // file_verb; names: the file manager
    which_program,            // verb
    input_unsupported,        // verb; names: the program
    input_not_released,       // verb; names: the program
    input_detail_missing,     // verb; names: the program
  };
  Kind kind;
  std::vector<std::string> names = {};
  InputVerb verb = InputVerb::type;
  FileVerb file_verb = FileVerb::write;

  bool operator==(const CommandRefusal&) const = default;
};

// The clauses between "," and ";" outside quotes (not between digits), a negated clause that
// names nothing of its own kept with the one before it, and a clause split once at "und" or
// "and" when both halves are commands. Never empty.
std::vector<std::string> parse_app_requests(std::string_view message,
                                            const CommandContext& context);

std::optional<CancelledCommand> detect_cancelled_request(std::string_view text,
                                                         ProgramEntries entries);

std::optional<CommandRefusal> detect_ungranted_request(std::string_view text,
                                                       ProgramEntries entries);

bool is_open_app_phrase(std::string_view text);

}  // namespace mirevast::app_control
