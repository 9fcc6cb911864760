#pragma once
// The page a list command is asked for: "limit" rows (1 to base::kLongestListPage) from the
// "offset"-th on (0 and up, 0 when left out). Without a "limit" there is no page, and the
// command answers its whole list as it always has.

#include <optional>

#include "base/list_window.hpp"
#include "commands/args.hpp"

namespace mirevast::commands {

Arg<std::optional<base::ListWindow>> optional_list_window(const Arguments& arguments);

}  // namespace mirevast::commands
