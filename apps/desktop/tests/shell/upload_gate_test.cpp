// Two uploads at once: a third waits for a place and gets it when one is given back, or none
// when the wait runs out.

#include "shell/upload_gate.hpp"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace mirevast::shell {
namespace {

using std::chrono::milliseconds;

TEST(UploadGate, AThirdUploadWaitsForAPlaceOrIsTurnedAway) {
  UploadGate gate(milliseconds(200));
  auto first = gate.enter();
  auto second = gate.enter();
  ASSERT_TRUE(first && second);

  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(gate.enter());
  EXPECT_GE(std::chrono::steady_clock::now() - before, milliseconds(200));

  auto third = std::async(std::launch::async, [&] { return gate.enter().has_value(); });
  std::this_thread::sleep_for(milliseconds(20));
  first.reset();
  EXPECT_TRUE(third.get());
}

}  // namespace
}  // namespace mirevast::shell
