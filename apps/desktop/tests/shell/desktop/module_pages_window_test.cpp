// The pages of the calendar, coding, commerce, networking and the ranking in the real window at the
// two common window sizes, on a fresh profile: each shows its empty state whole, nothing reaching
// past the window's edge.

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "support/desktop_session.hpp"

namespace mirevast::testing {
namespace {

struct ModulePage {
  const char* hash;
  const char* shown;  // a text of the page's empty state, in the page's own area
};

constexpr ModulePage kModulePages[] = {
    {"#/calendar", "Nächste drei Monate"},
    {"#/coding", "Noch kein Projekt."},
    {"#/commerce", "Shopify nicht verbunden"},
    {"#/networking", "Keine Leads in dieser Ansicht."},
    {"#/ranking", "Rangliste"},
};

TEST(DesktopWindowModulePages, EachEmptyPageFitsTheWindowAtBothSizes) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  session.open_window({});
  ASSERT_TRUE(pass_first_start(session, "#/chat"));
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    session.set_window_rect(width, height);
    ASSERT_TRUE(session.wait_for("return [innerWidth, innerHeight]", Json::array({width, height})));
    for (const ModulePage& page : kModulePages) {
      session.execute(fmt::format("window.location.hash = '{}'; return true;", page.hash));
      ASSERT_TRUE(session.wait_for(fmt::format("const w = document.querySelector('.mv-main'); "
                                               "return !!w && w.innerText.includes('{}')",
                                               page.shown),
                                   true))
          << page.hash << " at " << width;
      EXPECT_EQ(session.execute(kOutOfWindowScript), Json::array()) << page.hash << " at " << width;
      const std::string name = std::string(page.hash).substr(2);
      session.save_screenshot(artifacts / fmt::format("window-{}-{}.png", name, width));
    }
  }
}

}  // namespace
}  // namespace mirevast::testing
