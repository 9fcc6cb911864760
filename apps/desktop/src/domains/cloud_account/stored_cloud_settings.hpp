#pragma once
// The hosted backend's settings as every cloud account command begins: read afresh from the
// settings table, a database failure answered with the shared database text.

#include "cloud/hosted_settings.hpp"
#include "commands/args.hpp"

namespace mirevast::cloud_account {

commands::Arg<cloud::CloudSettings> stored_cloud_settings(const commands::Call& call);

}  // namespace mirevast::cloud_account
