/*
 * Starts the program once on a fresh profile, then looks up in the keyring the database key stored
 * under the profile's service name. That one name serves the key lookup, the credential store and
 * the final clearing, so it has to match the name the program derives for itself. Later calls open
 * the database with the key found then, or gather the logs.
 */
#include "support/started_profile.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "db/cipher/connection.hpp"
#include "platform/linux/libsecret_secret_store.hpp"

namespace mirevast::testing {

namespace {

constexpr std::string_view kApplication = "com.kelmaro.app";

// The service name the program takes for the profile: the scope of this environment when it
// names one, else the profile's own.
std::string service_of(const TempProfile& profile) {
  // With no scope named, a folder ending in "Ab12Cd" gives "com.kelmaro.app.test-Ab12Cd".
  const char* named = std::getenv("MIREVAST_CREDENTIAL_SCOPE");
  return std::string(kApplication) + "." +
         (named != nullptr ? std::string(named) : profile.credential_scope_suffix());
}

db::cipher::Key database_key(const std::string& service) {
  const std::string hex =
      shell_output("secret-tool lookup service " + service + " entry db_encryption_key");
  auto key = db::cipher::Key::parse("x'" + hex + "'");
  if (!key) {
    throw std::runtime_error("no database key under " + service);
  }
  return *key;
}

db::cipher::Key first_start(const TempProfile& profile, const std::string& service) {
  if (run_program(profile, {"call", "get_runtime_mode"}).exit_code != 0) {
    throw std::runtime_error("the program's first start failed");
  }
  return database_key(service);
}

}  // namespace

// The initializers rely on the members' declared order: folder, service name, first start with its
// key lookup, store.
StartedProfile::StartedProfile(Program program)
    : profile_(program),
      service_(service_of(profile_)),
      key_(first_start(profile_, service_)),
      keyring_(std::make_unique<platform::LibsecretSecretStore>(kApplication, service_)) {}

// Members are destroyed after this body, so the folder goes only once the keyring entries are
// cleared.
StartedProfile::~StartedProfile() {
  shell_output("secret-tool clear service " + service_);
}

std::string StartedProfile::logs() const {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(profile_.log_dir())) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all;
}

void StartedProfile::with_database(const std::function<void(sqlite3*)>& work) const {
  auto db = db::cipher::open(database(), key_);
  if (!db) {
    throw std::runtime_error("cannot open the profile's database");
  }
  work(db->get());
}

}  // namespace mirevast::testing
