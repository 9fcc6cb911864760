#pragma once
// A deployment with a built-in project and a retired one, so that the tests do not depend on
// the values this build was configured with.

#include <string>

#include "cloud/hosted_settings.hpp"

namespace mirevast::testing {

inline const cloud::CloudConfig kTestCloudConfig{
    "https://builtinprojectref0001.supabase.co", "sb_publishable_built_in",
    "https://builtinprojectref0001.supabase.co/functions/v1", "supabase", "retiredprojectref001"};
inline const std::string kRetiredProjectUrl = "https://retiredprojectref001.supabase.co";
inline const std::string kLiveProjectUrl = "https://liveprojectref0000001.supabase.co";

}  // namespace mirevast::testing
