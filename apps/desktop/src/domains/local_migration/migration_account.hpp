#pragma once
// The cloud side of a move: the settings loaded for it and the session of each hosted call.
// A run may take many minutes, longer than an access token lives, so every call takes the
// current session afresh (renewed when it expires within 30 seconds) instead of one token
// taken at the start.

#include <type_traits>
#include <utility>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/local_migration/local_migration_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::local_migration {

class MigrationAccount {
 public:
  MigrationAccount(cloud::CloudSettings settings, platform::SecretStore& sessions)
      : settings_(std::move(settings)), sessions_(sessions) {}

  const cloud::CloudSettings& settings() const { return settings_; }

  // Nobody signed in any more is `signed_out`.
  MigrationResult<cloud::CloudSession> current_session() const;

  // Runs one hosted call with the settings and the current session; its failure in the
  // domain's terms.
  template <typename Send>
  auto call(Send send) const
      -> MigrationResult<typename std::invoke_result_t<Send, const cloud::CloudSettings&,
                                                       const cloud::CloudSession&>::value_type> {
    auto session = current_session();
    if (!session) {
      return std::unexpected(std::move(session).error());
    }
    auto answer = send(settings_, *session);
    if (!answer) {
      return std::unexpected(local_migration_error(answer.error()));
    }
    return std::move(*answer);
  }

 private:
  cloud::CloudSettings settings_;
  platform::SecretStore& sessions_;
};

}  // namespace mirevast::local_migration
