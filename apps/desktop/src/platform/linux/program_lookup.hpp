#pragma once
// Program lookup on Linux: file checks, then GIO's index of the freedesktop entries
// (XDG_DATA_HOME and XDG_DATA_DIRS) and its search of PATH, all in this process.

#include "platform/program_lookup.hpp"

namespace mirevast::platform {

class GioProgramLookup : public ProgramLookup {
 public:
  std::vector<std::optional<std::string>> find_programs(
      std::span<const ProgramQuery> queries) override;
};

}  // namespace mirevast::platform
