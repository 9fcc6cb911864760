// The hosted backend's connection settings: built-in values for what is not stored, and no
// address of the retired project ever comes out of a load.

#include "cloud/hosted_settings.hpp"

#include <gtest/gtest.h>

#include "db/settings_store.hpp"
#include "support/test_cloud_config.hpp"
#include "support/test_database.hpp"

namespace mirevast::cloud {
namespace {

using mirevast::testing::migrated_template;
using mirevast::testing::TestDatabase;

const cloud::CloudConfig& kConfig = testing::kTestCloudConfig;
const std::string& kRetiredUrl = testing::kRetiredProjectUrl;
const std::string& kLiveUrl = testing::kLiveProjectUrl;

// What a load must give when nothing is stored, or when a stored address belongs to the retired
// project.
cloud::CloudSettings built_in() {
  return {true, kConfig.base_url, kConfig.publishable_key, kConfig.functions_url};
}

TEST(RetiredCloudProject, TellsTheRetiredProjectsAddressesApart) {
  struct Case {
    std::string_view url;
    bool retired;
  };
  const Case cases[] = {
      {"https://retiredprojectref001.supabase.co", true},
      {"http://retiredprojectref001.supabase.co/functions/v1", true},
      {"https://retiredprojectref001.eu.supabase.co", true},
      {"https://liveprojectref0000001.supabase.co", false},
      {"https://retiredprojectref001.example.com", false},
      {"https://retiredprojectref001.notsupabase.co", false},
      {"HTTPS://retiredprojectref001.supabase.co", false},
      {"retiredprojectref001.supabase.co", false},
      {" https://retiredprojectref001.supabase.co", false},
      {"https://retiredprojectref001", false},
      {"https://example.com/retiredprojectref001.supabase.co", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cloud::is_retired_cloud_project_url(c.url, kConfig), c.retired) << c.url;
  }
}

TEST(RetiredCloudProject, ABuildWithoutARetiredProjectReplacesNothing) {
  cloud::CloudConfig none = kConfig;
  none.retired_project_ref.clear();
  // With no project name set, a bare prefix and suffix comparison would match this host, so the
  // empty name has to be ruled out by itself.
  EXPECT_FALSE(cloud::is_retired_cloud_project_url("https://.supabase.co", none));
  EXPECT_FALSE(cloud::is_retired_cloud_project_url(kRetiredUrl, none));
}

class CloudSettingsTest : public ::testing::Test {
 protected:
  // A failed assertion in here leaves only this helper; the test records the failure and runs on.
  void put(std::string_view key, std::string_view value) {
    ASSERT_TRUE(db::put_setting(db.handle(), key, value));
  }
  cloud::CloudSettings load() {
    auto settings = cloud::load_cloud_settings(db.handle(), kConfig);
    // The message is put together only when the check fails, so the error is not touched on a good
    // load. After a failure the default settings are returned and the test can still go on to its
    // comparison.
    EXPECT_TRUE(settings) << settings.error().message;
    return settings.value_or(cloud::CloudSettings{});
  }

  // Googletest builds a new fixture object for each test, so what one test stores is not seen by
  // the next.
  TestDatabase db{migrated_template()};
};

TEST_F(CloudSettingsTest, NothingStoredGivesTheBuiltInValuesSwitchedOn) {
  EXPECT_EQ(load(), built_in());
}

TEST_F(CloudSettingsTest, AnAddressOfTheRetiredProjectReplacesAllThree) {
  put("cloud_supabase_url", kRetiredUrl);
  // This key is not retired by its own look; it has to go because the address stored beside it is.
  put("cloud_supabase_anon_key", "sb_publishable_of_the_old_project");
  EXPECT_EQ(load(), built_in());

  // The other way round: the main address is live and only the functions address is retired, and
  // still none of the stored values is used.
  put("cloud_supabase_url", kLiveUrl);
  put("cloud_functions_base_url", kRetiredUrl + "/functions/v1");
  EXPECT_EQ(load(), built_in());
  // The replacement happens in the loaded value only; the stored row keeps its text.
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'cloud_supabase_url'"), kLiveUrl);
}

TEST_F(CloudSettingsTest, StoredValuesAreTakenAsTheyAreAndMissingOnesAreBuiltIn) {
  // A stored "false" has no effect, as the load below still comes out switched on.
  put("cloud_enabled", "false");
  // The slash and the space at the end come back unchanged: a load does not trim.
  put("cloud_supabase_url", kLiveUrl + "/ ");
  EXPECT_EQ(load(), (cloud::CloudSettings{true, kLiveUrl + "/ ", kConfig.publishable_key,
                                          kConfig.functions_url}));
}

TEST_F(CloudSettingsTest, SavingAlwaysStoresTheConnectionSwitchedOn) {
  ASSERT_TRUE(
      cloud::store_cloud_settings(db.handle(), cloud::CloudSettings{false, "", "key", kLiveUrl}));
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'cloud_enabled'"), "true");
  // The stored empty address comes back empty. Only a missing row is filled with the built-in
  // value, not a blank one.
  EXPECT_EQ(load(), (cloud::CloudSettings{true, "", "key", kLiveUrl}));
}

}  // namespace
}  // namespace mirevast::cloud
