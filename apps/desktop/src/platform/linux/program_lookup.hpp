#pragma once
// Program lookup on Linux: file checks, then GIO's index of the freedesktop entries
// (XDG_DATA_HOME and XDG_DATA_DIRS) and its search of PATH, all in this process. The answers
// are kept: a chat turn asks for the same programs every time, and searching a dozen folders
// for each of them costs hundreds of failed file checks. They are searched again only for
// other queries or once PATH has changed.

#include <mutex>
#include <string>

#include "platform/program_lookup.hpp"

namespace mirevast::platform {

class GioProgramLookup : public ProgramLookup {
 public:
  std::vector<std::optional<std::string>> find_programs(
      std::span<const ProgramQuery> queries) override;

 private:
  std::mutex mutex_;
  std::string searched_path_;  // PATH when the kept answers were found
  std::vector<ProgramQuery> asked_;
  std::vector<std::optional<std::string>> found_;
};

}  // namespace mirevast::platform
