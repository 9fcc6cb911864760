#pragma once
// A command's arguments as they come from outside (a bridge request's body, a command line, a
// script line): a JSON object of bounded nesting in which no object names a member twice, or
// the German text that says why not ("„x“ ist doppelt angegeben." for a repeated member). One
// reader for every way in, so each refuses the same input with the same words.

#include <expected>
#include <string>
#include <string_view>

#include "base/json_parse.hpp"

namespace mirevast::shell {

std::expected<Json, std::string> read_command_arguments(std::string_view text);

// The refusal of a text nested deeper than the reader allows.
std::string too_deep_text();

}  // namespace mirevast::shell
