#pragma once
// The social commands through the dispatcher in the development program's mode, signed out
// (the account is the device's, "local"), against the platforms' stand-in and a fake default
// browser, with short sign-in waits.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/linux/gio_url_opener.hpp"
#include "support/fake_browser_profile.hpp"
#include "support/live_commands_test.hpp"
#include "support/social_platforms_double.hpp"

namespace mirevast::social {

using mirevast::testing::message_of;

inline const Json kInstagramProfile = {{"id", "IG1"},
                                       {"username", "demo"},
                                       {"name", "Demo"},
                                       {"profile_picture_url", "https://x/a.jpg"},
                                       {"followers_count", 1234},
                                       {"media_count", 56}};

inline const Json kTikTokEnvelope = {{"data",
                                      {{"user",
                                        {{"open_id", "OPEN1"},
                                         {"union_id", "U1"},
                                         {"display_name", "Tik"},
                                         {"avatar_url", "https://x/t.jpg"},
                                         {"follower_count", 10},
                                         {"likes_count", 20}}}}},
                                     {"error", {{"code", "ok"}, {"message", ""}}}};

class SocialCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  SocialCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}

  void SetUp() override {
    LiveCommandsTest::SetUp();
    setenv("MIREVAST_TEST_PLATFORM_BASE", platforms.base_url().c_str(), 1);
    setenv("MIREVAST_TEST_OAUTH_TIMEOUT_S", "3", 1);
    state.platform.opener = std::make_shared<platform::GioUrlOpener>();
    // The first page has no linked account and the last two have one each, so a connect has to
    // skip P1 and choose between P2 and P3.
    platforms.set_pages({{"P1", std::nullopt}, {"P2", "IG1"}, {"P3", "IG9"}});
    platforms.set_instagram_profile("IG1", kInstagramProfile);
    platforms.set_tiktok_envelope(kTikTokEnvelope);
  }

  // The variables belong to the whole process and would otherwise reach later tests.
  void TearDown() override {
    unsetenv("MIREVAST_TEST_PLATFORM_BASE");
    unsetenv("MIREVAST_TEST_OAUTH_TIMEOUT_S");
  }

  // These values match the pairs given to platforms below, including the blanks around the
  // Instagram secret.
  void save_apps() {
    ASSERT_EQ(call("save_instagram_credentials", {{"appId", "123"}, {"clientSecret", " s3 "}}),
              Json(nullptr));
    ASSERT_EQ(call("save_tiktok_credentials", {{"clientKey", "ck"}, {"clientSecret", "cs"}}),
              Json(nullptr));
  }

  std::optional<std::string> stored_secret(const std::string& entry) {
    auto secret = state.secrets->get(entry);
    // The outer result is empty when the read failed, the inner one when no entry exists. Both
    // become nullopt, so a test cannot tell them apart.
    if (!secret || !*secret) {
      return std::nullopt;
    }
    return std::string((*secret)->view());
  }

  mirevast::testing::FakeBrowserProfile browser;
  mirevast::testing::SocialPlatformsDouble platforms{{"123", " s3 "}, {"ck", "cs"}};
};

}  // namespace mirevast::social
