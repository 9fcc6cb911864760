// The agent's news tool through the executor against the economic-calendar double: the week
// from today when the call names no days, the provider's events cut for the model with their
// full count, and the news command's refusals as failed outcomes.

#include "domains/news/news_tools.hpp"

#include <gtest/gtest.h>

#include "app/domain_services.hpp"
#include "base/calendar_date.hpp"
#include "db/pool.hpp"
#include "db/settings_store.hpp"
#include "domains/settings/credentials.hpp"
#include "support/memory_secret_store.hpp"
#include "support/one_route_double.hpp"
#include "support/test_database.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::news {
namespace {

using agent::testing::execute_tool;
using tools::OutcomeStatus;

// Builds a reply with the given number of events. They share country and time, so the number in
// the name is what keeps their ids apart. Zero gives an empty list, which is a valid reply.
std::string calendar_of(int events) {
  Json listed = Json::array();
  for (int i = 0; i < events; ++i) {
    listed.push_back(Json{{"event", "Event " + std::to_string(i)},
                          {"country", "DE"},
                          {"impact", "high"},
                          {"time", "2024-03-04 09:30:00"}});
  }
  return Json{{"economicCalendar", std::move(listed)}}.dump();
}

// Holds a state wired as the executor needs it: pool, secret store and the domain services, with
// the calendar pointed at the loopback service. No provider is connected at first, so a test can
// see the refusal before it calls connect().
class NewsToolsTest : public ::testing::Test {
 protected:
  NewsToolsTest() {
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    state.pool = opened.value_or(nullptr);
    state.secrets = store;
    // Reads the service's address, which exists by now because members are constructed before this
    // body runs.
    app::provide_domain_services(state, {.news_calendar_base = service.base_url()});
  }

  // Writes the setting and the key straight into their stores, so these tests do not depend on the
  // settings commands. A failed ASSERT here leaves only this helper, and the test itself goes on.
  void connect() {
    auto connection = state.pool->acquire();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(db::put_setting(connection->get(), "news_provider_id", "finnhub"));
    ASSERT_TRUE(
        settings::store_provider_api_key(*store, "news_finnhub", platform::SecretText("fh-key")));
  }

  testing::TestDatabase db{testing::migrated_template()};
  std::shared_ptr<platform::MemorySecretStore> store =
      std::make_shared<platform::MemorySecretStore>();
  testing::OneRouteDouble service{"/api/v1/calendar/economic", 200, calendar_of(0)};
  runtime::AppState state;
};

TEST_F(NewsToolsTest, WithoutDaysTheWeekFromTodayIsAskedAndTheEventsAreCutForTheModel) {
  connect();
  // Chosen to exceed the number of events the model is given, so that the full count and the cut
  // list differ.
  service.answer_with(200, calendar_of(45));
  // The expected days are computed from the local date, not from UTC. The last day is today plus
  // 7, so 2024-02-26 would give 2024-03-04, across the leap day.
  const std::string today = base::local_today();
  const std::string week_on =
      base::calendar_date_text(*base::add_days(*base::parse_calendar_date(today), 7));

  const tools::ToolOutcome outcome = execute_tool(state, "news_events", Json::object());
  ASSERT_EQ(outcome.status, OutcomeStatus::ok) << outcome.message;
  EXPECT_EQ(outcome.message, "45 Ereignisse zwischen " + today + " und " + week_on + ".");
  // The count is taken before the list is cut: it stays 45 while the list holds kMostListedEvents
  // entries.
  EXPECT_EQ(outcome.evidence["count"], 45);
  EXPECT_EQ(outcome.evidence["from"], today);
  EXPECT_EQ(outcome.evidence["to"], week_on);
  ASSERT_EQ(outcome.evidence["events"].size(), kMostListedEvents);
  // The model gets four fields of each event. Impact and figures are left out, the key is spelled
  // occurred_at, and UTC is written as +00:00 where the calendar command writes Z.
  EXPECT_EQ(outcome.evidence["events"][0], (Json{{"id", "DE-2024-03-04 09:30:00-Event 0"},
                                                 {"headline", "Event 0"},
                                                 {"country", "DE"},
                                                 {"occurred_at", "2024-03-04T09:30:00+00:00"}}));
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].target,
            "/api/v1/calendar/economic?from=" + today + "&to=" + week_on);
  EXPECT_EQ(service.requests()[0].header("X-Finnhub-Token"), "fh-key");
}

TEST_F(NewsToolsTest, AGivenFirstDayKeepsTheWeekFromTodayAndBlankDaysCountAsNone) {
  connect();
  const std::string today = base::local_today();
  const std::string week_on =
      base::calendar_date_text(*base::add_days(*base::parse_calendar_date(today), 7));

  // The default end is counted from today, not from the given first day, so the range may run
  // backwards. A "to" made of blanks counts as not given and is not refused as a malformed day.
  const tools::ToolOutcome outcome =
      execute_tool(state, "news_events", Json{{"from", "2030-01-15"}, {"to", "  "}});
  ASSERT_EQ(outcome.status, OutcomeStatus::ok) << outcome.message;
  EXPECT_EQ(outcome.message, "0 Ereignisse zwischen 2030-01-15 und " + week_on + ".");
  EXPECT_EQ(outcome.evidence["events"], Json::array());
}

TEST_F(NewsToolsTest, TheNewsCommandsRefusalsAreFailedOutcomes) {
  // Nothing is connected yet. The refusal comes back as an ordinary outcome with the command's own
  // text, which the model can read.
  EXPECT_EQ(execute_tool(state, "news_events", Json::object()),
            tools::failed_outcome("Kein Nachrichtenanbieter verbunden."));
  connect();
  EXPECT_EQ(execute_tool(state, "news_events", Json{{"from", "01.03.2025"}}),
            tools::failed_outcome("Ungültiges Datumsformat (erwartet YYYY-MM-DD)."));
  // The provider is reached this time and refuses the key itself. The outcome is failed and its
  // evidence is an empty object.
  service.answer_with(401, R"({"error":"Invalid API key"})");
  const tools::ToolOutcome refused = execute_tool(state, "news_events", Json::object());
  EXPECT_EQ(refused.status, OutcomeStatus::failed);
  EXPECT_EQ(refused.evidence, Json::object());
  // Only the call with the refused key got this far, so the unconnected call and the one with the
  // malformed day sent nothing.
  EXPECT_TRUE(service.requests().size() == 1u);
}

}  // namespace
}  // namespace mirevast::news
