// get_cloud_settings and save_cloud_settings through the dispatcher: tokens never follow the
// settings to another project, and never travel in clear beyond this machine.

#include <gtest/gtest.h>

#include "cloud/session_store.hpp"
#include "db/pool.hpp"
#include "support/command_harness.hpp"
#include "support/memory_secret_store.hpp"
#include "support/test_database.hpp"

namespace mirevast::cloud_account {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Saves and loads cloud settings through the dispatcher, with a migrated test database and a
// secret store in memory behind the commands. The tests compare the answered JSON with what was
// sent, read the settings again after a refusal to show that nothing was written, and look into
// the secret store to see whether a save ended the stored session.
Json settings_json(std::string_view url, std::string_view functions = "https://f.example/") {
  return Json{{"enabled", true},
              {"supabaseUrl", url},
              {"supabaseAnonKey", "sb_publishable_abc"},
              {"functionsBaseUrl", functions}};
}

class CloudSettingsCommandsTest : public ::testing::Test {
 protected:
  // ASSERT cannot be used in a constructor, so a failed open is reported by EXPECT and leaves a
  // null pool. The secret store is shared with the commands, which lets a test see what a save
  // removed.
  CloudSettingsCommandsTest() {
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    commands.state().pool = opened.value_or(nullptr);
    commands.state().secrets = secrets;
  }

  bool signed_in() { return secrets->get(cloud::kCloudSessionEntry).value().has_value(); }

  // signed_in asks only whether the entry exists, so an empty object is enough of a session here.
  void sign_in() {
    ASSERT_TRUE(secrets->set(cloud::kCloudSessionEntry, platform::SecretText("{}")));
  }

  // Members are destroyed in reverse order, so the harness and its hold on the pool go before the
  // database.
  TestDatabase db{migrated_template()};
  std::shared_ptr<platform::MemorySecretStore> secrets =
      std::make_shared<platform::MemorySecretStore>();
  testing::CommandHarness commands;
};

TEST_F(CloudSettingsCommandsTest, SavedSettingsAreAnsweredAsLoaded) {
  Json saved = commands.call("save_cloud_settings",
                             {{"cloudSettings", settings_json("https://p.example//")}});
  // Both trailing slashes come back: the address is stored as typed, not tidied on the way in.
  EXPECT_EQ(saved, settings_json("https://p.example//"));
  EXPECT_EQ(commands.call("get_cloud_settings"), saved);
  Json off = settings_json("https://p.example//");
  off["enabled"] = false;
  // The flag cannot be switched off through this command; false is sent and true is answered.
  EXPECT_EQ(commands.call("save_cloud_settings", {{"cloudSettings", off}})["enabled"], true);
}

TEST_F(CloudSettingsCommandsTest, PlainHttpIsOnlyForThisMachine) {
  const std::string before = commands.text("get_cloud_settings");
  for (const Json& refused : {settings_json("http://example.org"),
                              settings_json("https://p.example", "http://127.0.0.1:1@example.org/"),
                              settings_json("http://localhost.example.org:54321")}) {
    Json answer = commands.call("save_cloud_settings", {{"cloudSettings", refused}});
    EXPECT_TRUE(
        answer["message"].get<std::string>().starts_with("Die Cloud-Adresse muss mit https://"))
        << refused.dump();
  }
  EXPECT_EQ(commands.text("get_cloud_settings"), before);
  // Plain http passes for the IPv4 and IPv6 loopback addresses and for localhost, in either
  // setting. Two empty addresses are accepted as well.
  for (const Json& accepted :
       {settings_json("http://127.0.0.1:54321"),
        settings_json("http://localhost:54321/", "http://[::1]:9/f"), settings_json("", "")}) {
    EXPECT_EQ(commands.call("save_cloud_settings", {{"cloudSettings", accepted}}), accepted);
  }
}

TEST_F(CloudSettingsCommandsTest, AnotherAddressEndsTheStoredSession) {
  // Saved before signing in, so that the next save repeats the same addresses and changes nothing.
  commands.call("save_cloud_settings", {{"cloudSettings", settings_json("https://a.example")}});
  sign_in();
  commands.call("save_cloud_settings", {{"cloudSettings", settings_json("https://a.example")}});
  EXPECT_TRUE(signed_in()) << "the same addresses keep it";
  commands.call("save_cloud_settings", {{"cloudSettings", settings_json("https://b.example")}});
  EXPECT_FALSE(signed_in());
  // The save before this removed the entry, so it has to be put back for the second case.
  sign_in();
  // The project address stays at b.example; only the functions address moves, from the default
  // f.example to g.example.
  commands.call("save_cloud_settings",
                {{"cloudSettings", settings_json("https://b.example", "https://g.example")}});
  EXPECT_FALSE(signed_in()) << "a new functions address too";
}

TEST_F(CloudSettingsCommandsTest, AMissingMemberWritesNothing) {
  const std::string before = commands.text("get_cloud_settings");
  // The project address is new as well, so a save that took the members it found would show up in
  // the comparison at the end.
  Json partial = settings_json("https://x.example");
  partial.erase("functionsBaseUrl");
  EXPECT_EQ(commands.text("save_cloud_settings", {{"cloudSettings", partial}}),
            "„cloudSettings“ hat nicht die erwartete Form.");
  EXPECT_EQ(commands.text("get_cloud_settings"), before);
}

}  // namespace
}  // namespace mirevast::cloud_account
