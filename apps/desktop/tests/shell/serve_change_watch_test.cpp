// The real start-up starts the change watcher: a server whose profile is signed in against the
// loopback backend sends the first poll's domains on its event stream a couple of seconds later.

#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "support/hosted/domain_revisions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/serve_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

constexpr const char* kEmail = "alice@example.test";
constexpr const char* kPassword = "passwort-alice";

// Points the profile at the backend and signs in, through the program's own commands.
void sign_in(const TempProfile& profile, const HostedBackend& backend) {
  const Json settings = {{"enabled", true},
                         {"supabaseUrl", backend.url()},
                         {"supabaseAnonKey", backend.publishable_key()},
                         {"functionsBaseUrl", backend.functions_url()}};
  const auto script = profile.root() / "sign-in.txt";
  std::ofstream(script) << "save_cloud_settings " << Json{{"cloudSettings", settings}}.dump()
                        << "\ncloud_login "
                        << Json{{"email", kEmail}, {"password", kPassword}}.dump() << "\n";
  const auto result = run_program(profile, {"call", "--script", script.string()});
  ASSERT_EQ(result.exit_code, 0) << result.out;
}

TEST(ServeChangeWatch, TheFirstPollReachesTheEventStream) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  HostedBackend backend;
  DomainRevisions revisions(backend);
  backend.add_user({.email = kEmail, .password = kPassword});
  revisions.set_rows(Json::array({{{"domain", "invoices"}, {"item_count", 3}}}));
  TempProfile profile;
  sign_in(profile, backend);
  ASSERT_EQ(revisions.calls(), 0) << "a single call starts no watcher";

  const ServeProcess server(profile);
  httplib::Client client = loopback_client(server.port());
  std::string stream;
  std::optional<Json> changed;
  // The client gives up after seconds without a byte, well before the keep-alive comment.
  client.Get("/events", {{"Authorization", "Bearer " + server.token()}},
             [&](const char* data, std::size_t length) {
               stream.append(data, length);
               for (auto end = stream.find("\n\n"); end != std::string::npos && !changed;
                    end = stream.find("\n\n")) {
                 const Json event = Json::parse(stream.substr(6, end - 6), nullptr, false);
                 if (event.is_object() && event.value("name", "") == "mirevast://domain-changed") {
                   changed = event["payload"];
                 }
                 stream.erase(0, end + 2);
               }
               return !changed;
             });
  ASSERT_TRUE(changed) << "no domain-changed event; left over: " << stream;
  EXPECT_EQ(*changed, (Json{{"domain", "invoices"}}));
  EXPECT_EQ(revisions.calls(), 1);
}

}  // namespace
}  // namespace mirevast::testing
