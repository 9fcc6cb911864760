#pragma once
// A test with a private sound server of its own, skipped with the reason where the pulseaudio
// program is missing (scripts/setup installs it, so in CI these tests run).

#include <gtest/gtest.h>

#include <optional>

#include "support/test_sound_server.hpp"

namespace mirevast::testing {

class SoundServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestSoundServer::installed()) {
      GTEST_SKIP() << "pulseaudio is not installed (scripts/setup installs it)";
    }
    sound_.emplace();
  }

  const TestSoundServer& sound() const { return *sound_; }

 private:
  std::optional<TestSoundServer> sound_;
};

}  // namespace mirevast::testing
