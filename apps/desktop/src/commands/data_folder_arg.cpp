#include "commands/data_folder_arg.hpp"

#include "runtime/app_state.hpp"

namespace mirevast::commands {

Arg<std::filesystem::path> app_data_folder(const Call& call) {
  auto state = require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  if ((*state)->data_dir.empty()) {
    return std::unexpected(Failure(new_command_error(std::string(kDataFolderUnknown))));
  }
  return (*state)->data_dir;
}

}  // namespace mirevast::commands
