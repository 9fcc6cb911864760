// The goals card of the general settings in the real window, at a laptop's and a desktop's size:
// a stored goal is listed with its amount and standing, and the card lies wholly inside the
// window, with nothing to scroll sideways.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/desktop_session.hpp"

namespace mirevast::testing {
namespace {

constexpr const char* kGoalListed =
    "const item = document.querySelector('[data-testid=goal-item]');"
    "return !!item && item.textContent.replaceAll('\\u00a0', ' ').includes('1.234,50 €')";

// Where the card lies against the window, and whether the page is wider than the window.
constexpr const char* kCardPlacement =
    "const card = [...document.querySelectorAll('.mv-card')]"
    "  .find(c => c.textContent.includes('Unternehmensziele'));"
    "if (!card) return null;"
    "card.scrollIntoView({block: 'nearest'});"
    "const box = card.getBoundingClientRect();"
    "return { inside: box.left >= 0 && box.right <= innerWidth && box.width > 0,"
    "         sideways: document.documentElement.scrollWidth > innerWidth }";

TEST(DesktopWindowGoals, TheGoalsCardFitsTheWindowAtBothSizes) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  session.open_window({});
  const Json created = session.bridge({{"cmd", "create_business_goal"},
                                       {"args",
                                        {{"goalType", "monthly_revenue"},
                                         {"targetValueCents", 123450},
                                         {"currency", "EUR"},
                                         {"periodStart", "2025-01-01"},
                                         {"periodEnd", "2099-12-31"}}}});
  ASSERT_EQ(created["ok"], true) << created.dump();
  ASSERT_TRUE(pass_first_start(session, "#/settings"));
  ASSERT_TRUE(
      session.wait_for("const general = [...document.querySelectorAll('.mv-settings__category')]"
                       "  .find(b => b.textContent.includes('Allgemein'));"
                       "if (general) general.click(); return !!general",
                       true));
  ASSERT_TRUE(session.wait_for(kGoalListed, true));
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    session.set_window_rect(width, height);
    ASSERT_TRUE(session.wait_for("return innerWidth", width)) << width;
    EXPECT_EQ(session.execute(kCardPlacement), (Json{{"inside", true}, {"sideways", false}}))
        << width;
    session.save_screenshot(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) /
                            "../../../test-artifacts" /
                            ("goals-window-" + std::to_string(width) + ".png"));
  }
}

}  // namespace
}  // namespace mirevast::testing
