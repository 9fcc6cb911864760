#pragma once
// What app control keeps for the run: the platform's lookup of installed programs and the
// user's standard folders, made once by the start-up.

#include <memory>
#include <utility>

#include "platform/program_lookup.hpp"
#include "platform/user_folders.hpp"

namespace mirevast::app_control {

class AppControlService {
 public:
  AppControlService(std::shared_ptr<platform::ProgramLookup> programs,
                    std::shared_ptr<platform::UserFolders> folders)
      : programs_(std::move(programs)), folders_(std::move(folders)) {}

  platform::ProgramLookup* programs() const { return programs_.get(); }
  platform::UserFolders* folders() const { return folders_.get(); }

 private:
  std::shared_ptr<platform::ProgramLookup> programs_;
  std::shared_ptr<platform::UserFolders> folders_;
};

}  // namespace mirevast::app_control
