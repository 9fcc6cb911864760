#pragma once
// Finding where a known program's executable lies on this machine: its usual paths first,
// then the folders it is installed into, then the desktop's own program entries and the
// search path. Nothing is started.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirevast::platform {

struct ProgramQuery {
  std::vector<std::string> candidates;        // full paths, tried in order
  std::vector<std::string> install_folders;   // the largest program file directly inside counts
  std::vector<std::string> executable_names;  // file names the program is started by
  std::string display_name;                   // the name a desktop entry shows for it
  std::string handles_type;                   // a content type whose default handler it is
  bool may_be_terminal = false;               // a shell may be found as a terminal program

  bool operator==(const ProgramQuery&) const = default;
};

class ProgramLookup {
 public:
  virtual ~ProgramLookup() = default;
  // One answer per query, in order: an existing regular file, or none.
  virtual std::vector<std::optional<std::string>> find_programs(
      std::span<const ProgramQuery> queries) = 0;
};

}  // namespace mirevast::platform
