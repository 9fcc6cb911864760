#include "domains/cloud_account/stored_cloud_settings.hpp"

#include "commands/with_connection.hpp"

namespace mirevast::cloud_account {

commands::Arg<cloud::CloudSettings> stored_cloud_settings(const commands::Call& call) {
  return commands::with_connection(call,
                                   [](sqlite3* db) { return cloud::load_cloud_settings(db); });
}

}  // namespace mirevast::cloud_account
