// The payouts page in the real window at the two common window sizes: the empty history with
// its rings and forms is seen whole, nothing reaching past the window's edge.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "support/desktop_session.hpp"

namespace mirevast::testing {
namespace {

// Whether the rings' canvas, sized to its box, has drawn anything since.
constexpr const char* kRingsDrawn =
    "const c = document.querySelector('.mv-payout-rings__canvas');"
    "if (!c || c.width === 0) return false;"
    "const pixels = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
    "for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 0) return true;"
    "return false;";

TEST(PayoutsWindow, TheEmptyPageFitsTheWindowAtBothSizes) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  session.open_window({});
  ASSERT_TRUE(pass_first_start(session, "#/payouts"));
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    session.set_window_rect(width, height);
    ASSERT_TRUE(session.wait_for("return [innerWidth, innerHeight]", Json::array({width, height})))
        << session.execute("return [innerWidth, innerHeight]").dump();
    ASSERT_TRUE(session.wait_for(
        "return document.body.innerText.includes('Noch keine Payouts erfasst.') && "
        "document.body.innerText.includes('noch keine Auszahlung erfasst')",
        true));
    EXPECT_TRUE(session.wait_for(kRingsDrawn, true)) << "no rings at " << width;
    EXPECT_EQ(session.execute(kOutOfWindowScript), Json::array()) << "payouts at " << width;
    session.save_screenshot(artifacts / fmt::format("window-payouts-{}.png", width));
  }
}

}  // namespace
}  // namespace mirevast::testing
