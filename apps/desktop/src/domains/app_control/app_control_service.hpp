#pragma once
// What app control keeps for the run: the platform's lookup of installed programs, the
// user's standard folders and the desktop the actions act on, made once by the start-up.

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
                    std::shared_ptr<platform::DesktopControl> desktop)
      : programs_(std::move(programs)),
        folders_(std::move(folders)),
        desktop_(std::move(desktop)) {}

  platform::ProgramLookup* programs() const { return programs_.get(); }
  platform::UserFolders* folders() const { return folders_.get(); }
  platform::DesktopControl& desktop() const { return *desktop_; }

 private:
  std::shared_ptr<platform::ProgramLookup> programs_;
  std::shared_ptr<platform::UserFolders> folders_;
  std::shared_ptr<platform::DesktopControl> desktop_;
};

}  // namespace mirevast::app_control
