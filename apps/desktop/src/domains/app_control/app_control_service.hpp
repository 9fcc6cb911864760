#pragma once
// What app control keeps for the run: the platform's lookup of installed programs, the
// user's standard folders, the desktop the actions act on and the folder this program runs
// from (its modules beside it), which a released shell may not write; made once by the start-up.

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/desktop_control.hpp"
#include "platform/program_lookup.hpp"
#include "platform/user_folders.hpp"

namespace mirevast::app_control {

class AppControlService {
 public:
  AppControlService(std::shared_ptr<platform::ProgramLookup> programs,
                    std::shared_ptr<platform::UserFolders> folders,
                    std::shared_ptr<platform::DesktopControl> desktop,
                    std::filesystem::path program_folder)
      : programs_(std::move(programs)),
        folders_(std::move(folders)),
        desktop_(std::move(desktop)),
        program_folder_(std::move(program_folder)) {}

  platform::ProgramLookup* programs() const { return programs_.get(); }
  platform::UserFolders* folders() const { return folders_.get(); }
  platform::DesktopControl& desktop() const { return *desktop_; }
  const std::filesystem::path& program_folder() const { return program_folder_; }

 private:
  std::shared_ptr<platform::ProgramLookup> programs_;
  std::shared_ptr<platform::UserFolders> folders_;
  std::shared_ptr<platform::DesktopControl> desktop_;
  std::filesystem::path program_folder_;
};

}  // namespace mirevast::app_control
