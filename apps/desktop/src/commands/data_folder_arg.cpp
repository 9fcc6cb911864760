/*
 * Hands out a copy of the state's data folder path, once require_state has yielded a state and the
 * path is not empty.
 */
#include "commands/data_folder_arg.hpp"

#include "base/try.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::commands {

Arg<std::filesystem::path> app_data_folder(const Call& call, std::string_view unknown) {
  MIREVAST_TRY(runtime::AppState* const state, require_state(call));
  if (state->data_dir.empty()) {
    return std::unexpected(Failure(command_error(std::string(unknown))));
  }
  return state->data_dir;
}

}  // namespace mirevast::commands
