// The domains' service slots: one service per type, found by its type, gone in the reverse order
// of provision; a missing or doubled service ends the process instead of handing out another.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/service_slots.hpp"

namespace mirevast::runtime {
namespace {

// Notes its end in the log.
template <int N>
struct Marker {
  std::vector<int>* log;
  ~Marker() { log->push_back(N); }
};

TEST(ServiceSlots, EachTypeFindsItsOwnServiceAndTheLastProvidedGoesFirst) {
  std::vector<int> ended;
  {
    ServiceSlots slots;
    Marker<1>& first = slots.provide(std::make_unique<Marker<1>>(&ended));
    Marker<2>& second = slots.provide(std::make_unique<Marker<2>>(&ended));
    EXPECT_EQ(&slots.get<Marker<1>>(), &first);
    EXPECT_EQ(&slots.get<Marker<2>>(), &second);
  }
  EXPECT_EQ(ended, (std::vector<int>{2, 1}));
}

TEST(ServiceSlots, AMissingOrDoubledServiceEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<int> ended;
  EXPECT_DEATH(ServiceSlots{}.get<Marker<1>>(), "Marker.* was never provided");
  EXPECT_DEATH(
      {
        ServiceSlots slots;
        slots.provide(std::make_unique<Marker<1>>(&ended));
        slots.provide(std::make_unique<Marker<1>>(&ended));
      },
      "Marker.* was provided twice");
}

}  // namespace
}  // namespace mirevast::runtime
