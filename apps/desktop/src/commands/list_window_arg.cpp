/*
 * Turns the optional numbers "limit" and "offset" into one page and refuses the first that is out
 * of range.
 */
#include "commands/list_window_arg.hpp"

#include "base/try.hpp"

namespace mirevast::commands {

Arg<std::optional<base::ListWindow>> optional_list_window(const Arguments& arguments) {
  MIREVAST_TRY(const auto limit, optional_int(arguments, "limit"));
  MIREVAST_TRY(const auto offset, optional_int(arguments, "offset"));
  // An offset that cannot be read has already refused the call by now; a readable one, even -5, is
  // ignored without a limit.
  if (!limit) {
    return std::nullopt;
  }
  if (*limit < 1 || static_cast<std::uint64_t>(*limit) > base::kLongestListPage) {
    return std::unexpected(Failure::text(argument_refusal("limit", ArgFault::out_of_range)));
  }
  if (offset && *offset < 0) {
    return std::unexpected(Failure::text(argument_refusal("offset", ArgFault::out_of_range)));
  }
  return base::ListWindow{static_cast<std::uint64_t>(offset.value_or(0)),
                          static_cast<std::uint64_t>(*limit)};
}

}  // namespace mirevast::commands
