#pragma once
// A throw-away profile whose program has started once, so that its encrypted database exists
// under the key the keyring holds for it. A test or benchmark writes rows and a cloud session
// there for the program's next start to find; the profile's keyring entries go with it.

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "db/cipher/key.hpp"
#include "platform/secret_store.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

class StartedProfile {
 public:
  // Throws std::runtime_error when the first start or the key's lookup fails.
  explicit StartedProfile(Program program = Program::shipped);
  ~StartedProfile();
  StartedProfile(const StartedProfile&) = delete;
  StartedProfile& operator=(const StartedProfile&) = delete;

  const TempProfile& profile() const { return profile_; }
  TempProfile& profile() { return profile_; }
  std::filesystem::path database() const { return profile_.data_dir() / "kelmaro.db"; }

  // Runs the work on a connection of its own; throws std::runtime_error when it cannot open.
  void with_database(const std::function<void(sqlite3*)>& work) const;

  // Every log file of the profile, one after another.
  std::string logs() const;

  // The program's credential store: the service name it uses for this profile.
  platform::SecretStore& keyring() { return *keyring_; }

 private:
  TempProfile profile_;
  std::string service_;
  db::cipher::Key key_;
  std::unique_ptr<platform::SecretStore> keyring_;
};

}  // namespace mirevast::testing
