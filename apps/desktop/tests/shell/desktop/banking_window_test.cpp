// The banking and growth pages in the real window at the two common window sizes: a signed-in
// user with a month of bookings and a statement import cut off between its pages sees each page
// whole, nothing reaching past the window's edge.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "support/desktop_session.hpp"
#include "support/hosted/banking_functions.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// Today in local time, as the banking page opens on its month.
std::tm local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return today;
}

// A statement of this month up to today: takings and the usual running costs, with a text that
// needs escaping.
std::filesystem::path write_month_statement(const std::filesystem::path& folder) {
  const auto path = folder / "auszug.csv";
  std::ofstream out(path);
  out << "Datum,Beschreibung,Betrag\n";
  const char* names[] = {"Kundenzahlung Müller", "Adobe Abo", "Bahn",
                         "Miete Werkstatt",      "Kaffee",    "Ton & Glasur GmbH"};
  const char* amounts[] = {"1234.00", "-12.50", "-39.90", "-650.00", "-4.50", "-210.35"};
  const std::tm today = local_today();
  for (int day = 1; day <= today.tm_mday; ++day) {
    for (int i = 0; i < 6; ++i) {
      if ((day + i) % 3 == 0 || day == 1) {
        out << fmt::format("{:04}-{:02}-{:02},{} {},{}\n", today.tm_year + 1900, today.tm_mon + 1,
                           day, names[i], day, amounts[i]);
      }
    }
  }
  return path;
}

// A long statement of an earlier year cut off between its pages, as by a kill: the list of
// imports names it as unfinished.
void cut_off_a_long_import(DesktopSession& session, HostedBackend& backend) {
  const auto path = session.profile().root() / "lang.csv";
  std::ofstream out(path);
  out << "Datum,Beschreibung,Betrag,Transaktions-ID\n";
  for (int i = 0; i < 4'500; ++i) {
    out << fmt::format("2023-05-{:02},Posten {},-1.00,L{}\n", 1 + i % 28, i, i);
  }
  out.close();
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/banking_transactions",
                     .action = FaultAction::serve_then_cut,
                     .times = 1});
  const Json imported = session.bridge(
      {{"cmd", "import_bank_statement_cloud"}, {"args", {{"sourcePath", path.string()}}}});
  ASSERT_EQ(imported["ok"], false) << imported.dump();
}

void sign_in_with_a_month(DesktopSession& session, HostedBackend& backend) {
  const Json cloud = {{"enabled", true},
                      {"supabaseUrl", backend.url()},
                      {"supabaseAnonKey", backend.publishable_key()},
                      {"functionsBaseUrl", backend.functions_url()}};
  Json saved =
      session.bridge({{"cmd", "save_cloud_settings"}, {"args", {{"cloudSettings", cloud}}}});
  ASSERT_EQ(saved["ok"], true) << saved.dump();
  Json login =
      session.bridge({{"cmd", "cloud_login"},
                      {"args", {{"email", "kim@example.test"}, {"password", "kim-keramik-1"}}}});
  ASSERT_EQ(login["ok"], true) << login.dump();
  const auto statement = write_month_statement(session.profile().root());
  Json imported = session.bridge(
      {{"cmd", "import_bank_statement_cloud"}, {"args", {{"sourcePath", statement.string()}}}});
  ASSERT_EQ(imported["ok"], true) << imported.dump();
  cut_off_a_long_import(session, backend);
  ASSERT_TRUE(pass_first_start(session, "#/banking"));
}

TEST(BankingWindow, TheMonthAndTheGrowthLevelFitTheWindowAtBothSizes) {
  if (auto why = desktop_unavailable()) {
    GTEST_SKIP() << *why;
  }
  HostedBackend backend;
  serve_banking(backend);
  backend.add_organization("o1", "Kim Keramik");
  const std::string kim =
      backend.add_user({.email = "kim@example.test", .password = "kim-keramik-1"});
  backend.add_membership(kim, "o1", "owner");

  DesktopSession session;
  session.open_window({});
  sign_in_with_a_month(session, backend);
  const auto artifacts =
      std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../../../test-artifacts";
  for (const auto& [width, height] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
    ASSERT_TRUE(session.resize_page(width, height))
        << session.execute("return [innerWidth, innerHeight]").dump();

    session.execute("location.hash = '#/banking'; return null");
    ASSERT_TRUE(
        session.wait_for("return document.querySelector('.mv-banking-monthgroup') !== null && "
                         "document.querySelector('.mv-workspace__title')?.textContent",
                         "Banking & Scale"));
    EXPECT_TRUE(session.wait_for(
        "return document.querySelector('.mv-banking-import__incomplete')?.textContent",
        " · unvollständig — bitte erneut importieren"));
    EXPECT_EQ(session.execute(kOutOfWindowScript), Json::array()) << "banking at " << width;
    session.save_screenshot(artifacts / fmt::format("window-banking-{}.png", width));

    session.execute("location.hash = '#/growth'; return null");
    ASSERT_TRUE(
        session.wait_for("return /^Level \\d+ · "
                         "/.test(document.querySelector('.mv-growth-hero__line')?.textContent)",
                         true));
    EXPECT_EQ(session.execute(kOutOfWindowScript), Json::array()) << "growth at " << width;
    session.save_screenshot(artifacts / fmt::format("window-growth-{}.png", width));
  }
}

}  // namespace
}  // namespace mirevast::testing
