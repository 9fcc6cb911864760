// The pages of the calendar, coding, commerce, networking and the ranking in the real window at the
// two common window sizes, on a fresh profile: each shows its empty state whole, nothing reaching
// past the window's edge. A module's entry splash before it, whole and still. The home page's
// module panes from the window's smallest size up: every text whole. Every page of the
// navigation as a person sees it in the window: its content high up, whole and uncovered.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "support/desktop_session.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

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

// A module page stands behind its entry splash until it is opened: whole in the window at both
// common sizes, still once the user is idle, and not again in the same run.
TEST(DesktopWindowModulePages, TheEntrySplashStandsWholeAndStillBeforeTheModule) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  session.open_window({});
  ASSERT_TRUE(pass_first_start(session, "#/chat"));
  // The reloaded document, not the one before it.
  ASSERT_TRUE(
      session.wait_for("return performance.getEntriesByType('navigation')[0]?.type === 'reload' && "
                       "!!document.querySelector('.mv-chat')",
                       true));
  session.execute(
      "sessionStorage.removeItem('mirevast.module-entry-seen.banking');"
      "window.location.hash = '#/banking'; return true;");
  ASSERT_TRUE(session.wait_for(
      "return document.querySelector('.mv-entry-splash')?.innerText.includes('MIREVAST · 003')",
      true));
  // Ten seconds without input stop the ring.
  std::this_thread::sleep_for(11s);
  const std::string faults = page_probe("entrySplashFaults.js");
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height))
        << session.execute("return [innerWidth, innerHeight]").dump();
    EXPECT_TRUE(session.wait_for(faults, Json::array(), 5s))
        << width << ": " << session.execute(faults).dump();
    std::this_thread::sleep_for(1s);
    session.save_screenshot(artifacts / fmt::format("window-entry-banking-{}.png", width));
  }
  session.execute(
      "[...document.querySelectorAll('.mv-entry-splash button')]"
      ".find(b => b.textContent === 'Banking & Scale öffnen').click(); return true;");
  ASSERT_TRUE(session.wait_for("return !!document.querySelector('.mv-workspace__title')", true));
  session.execute("window.location.hash = '#/chat'; return true;");
  session.execute("window.location.hash = '#/banking'; return true;");
  ASSERT_TRUE(session.wait_for("return !!document.querySelector('.mv-workspace__title')", true));
  EXPECT_EQ(session.execute("return !!document.querySelector('.mv-entry-splash')"), Json(false));
}

// The window's smallest size, its first size and the two common ones; a fresh profile's panes
// say what is not connected yet and how to start.
TEST(DesktopWindowModulePages, TheHomePanesShowTheirTextsWholeFromTheSmallestWindowUp) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  session.open_window({});
  ASSERT_TRUE(pass_first_start(session, "#/"));
  ASSERT_TRUE(session.wait_for(
      "return [...document.querySelectorAll('.mv-home-pane__detail')].map(d => d.textContent)",
      Json::array({"Shop verbinden, um Umsatz zu sehen", "ggü. Vormonat",
                   "Kontoauszug importieren, um Cashflow zu sehen",
                   "TradingView noch nicht verbunden", "Erste Rechnung erstellen"})))
      << session.execute("return document.querySelector('.mv-home-stage')?.innerText").dump();
  const std::string cut = page_probe("paneTextsCut.js");
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] :
       {std::pair{900, 600}, std::pair{1200, 800}, std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height))
        << session.execute("return [innerWidth, innerHeight]").dump();
    EXPECT_TRUE(session.wait_for(cut, Json::array(), 5s))
        << width << ": " << session.execute(cut).dump();
    EXPECT_EQ(session.execute(kOutOfWindowScript), Json::array()) << width;
    // The window paints a grown page a moment after the page has its new size.
    std::this_thread::sleep_for(1s);
    session.save_screenshot(artifacts / fmt::format("window-home-{}.png", width));
  }
}

// The pages of the navigation in the window's two common sizes, each asked by the probe the
// browser test asks too; with a screenshot of each to look at.
TEST(DesktopWindowModulePages, EveryNavigationPageUsesTheWindowsSpace) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  DesktopSession session;
  session.open_window({});
  ASSERT_TRUE(pass_first_start(session, "#/"));
  const std::string faults = page_probe("pageFit.js");
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    const auto at_size = [&] {
      ASSERT_TRUE(session.resize_page(width, height))
          << session.execute("return [innerWidth, innerHeight]").dump();
    };
    at_size();
    for (const char* route :
         {"/", "/chat", "/growth", "/ranking", "/commerce", "/payouts", "/banking", "/invoices",
          "/trading", "/networking", "/calendar", "/coding", "/settings"}) {
      session.run_through_a_crash(at_size, [&] {
        session.execute(fmt::format("window.location.hash = '#{}'; return true;", route));
        ASSERT_TRUE(session.wait_for("return !!document.querySelector('.mv-page > *')", true))
            << route;
        // The page's entrance, and its first data.
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(session.wait_for(faults, Json::array(), 5s))
            << route << " at " << width << ": " << session.execute(faults).dump();
        const std::string name = route[1] ? std::string(route + 1) : std::string("home");
        session.save_screenshot(artifacts / fmt::format("window-fit-{}-{}.png", name, width));
      });
    }
  }
}

}  // namespace
}  // namespace mirevast::testing
