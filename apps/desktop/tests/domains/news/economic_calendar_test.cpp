// The economic calendar's client against a loopback stand-in: the request it sends, the
// reading of the reply into events (order, ids, times, impacts, absent numbers), and every
// failure's German text.

#include <gtest/gtest.h>

#include "domains/news/calendar_reply.hpp"
#include "domains/news/finnhub_calendar.hpp"
#include "support/local_http_server.hpp"
#include "support/one_route_double.hpp"

namespace mirevast::news {
namespace {

using namespace std::chrono;
using testing::OneRouteDouble;

constexpr std::string_view kPath = "/api/v1/calendar/economic";
constexpr year_month_day kFrom{year(2024), month(1), day(1)};
constexpr year_month_day kTo{year(2024), month(1), day(7)};
// Lies years after the dates in the replies, so an event that fell back to the current time cannot
// be mistaken for one whose own time was read.
const sys_time<nanoseconds> kNow = sys_days(year_month_day{year(2030), month(6), day(1)});

// Runs the two steps the client takes after a reply, the strict read and then the conversion to
// events, without any request. A refused reply comes back as the bare word "unreadable", which is
// not JSON and so cannot equal a converted list.
std::string events_json(std::string_view body) {
  auto raw = read_calendar_reply(body);
  if (!raw) {
    return "unreadable";
  }
  Json out = Json::array();
  for (const EconomicEvent& event : to_economic_events(std::move(*raw), kNow)) {
    out.push_back(economic_event_json(event));
  }
  return out.dump();
}

TEST(EconomicCalendar, SendsTheRangeAndTheKeyAndKeepsTheRepliesOrder) {
  OneRouteDouble service(
      std::string(kPath), 200,
      R"({"economicCalendar":[)"
      R"({"event":"CPI","country":"US","impact":"High","actual":3.1,)"
      R"("estimate":null,"prev":3,"time":"2024-01-05 13:30:00","unit":"%"},)"
      R"({"event":"CPI","country":"US","impact":"MID","time":"2024-01-05 13:30:00"}]})");
  auto events = fetch_economic_calendar("fh-key", kFrom, kTo, service.base_url());
  ASSERT_TRUE(events) << describe(events.error());
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].target, std::string(kPath) + "?from=2024-01-01&to=2024-01-07");
  EXPECT_EQ(service.requests()[0].header("X-Finnhub-Token"), "fh-key");
  ASSERT_EQ(events->size(), 2u);
  // The whole number 3 comes out as 3.0 because the figures are held as floating point. The
  // estimate stays null rather than 0, and the unit of the reply does not reach the event.
  EXPECT_EQ(economic_event_json((*events)[0]).dump(),
            R"({"id":"US-2024-01-05 13:30:00-CPI","headline":"CPI","country":"US",)"
            R"("occurredAt":"2024-01-05T13:30:00Z","impact":"high","actual":3.1,"estimate":null,)"
            R"("previous":3.0})");
  // An id is made of country, time and name, so two entries that differ only in impact share one.
  // Neither is dropped as a duplicate.
  EXPECT_EQ((*events)[1].id, (*events)[0].id);
  EXPECT_EQ((*events)[1].impact, EventImpact::medium);
}

TEST(EconomicCalendar, RepliesAreReadStrictly) {
  EXPECT_EQ(events_json("{}"), "[]");
  EXPECT_EQ(events_json("[]"), "[]");
  // An entry may also be an array read by position, with the estimate in the fifth place and the
  // time in the seventh. The id keeps the time text as it came, while a day without a clock time
  // makes the event occur at kNow.
  EXPECT_EQ(events_json(R"({"economicCalendar":[["GDP","DE",null,null,1.5,null,"2024-01-05"]]})"),
            R"([{"id":"DE-2024-01-05-GDP","headline":"GDP","country":"DE",)"
            R"("occurredAt":"2030-06-01T00:00:00Z","impact":"low","actual":null,"estimate":1.5,)"
            R"("previous":null}])");
  // A reply without the list counts as empty, yet a list that is null does not. One bad entry
  // refuses the whole reply: a null or absent country, a number given as text, or the same key
  // twice.
  for (std::string_view unreadable :
       {R"({"economicCalendar":null})",
        R"({"economicCalendar":[{"event":"x","country":null,"time":"t"}]})",
        R"({"economicCalendar":[{"event":"x","country":"US","time":"t","actual":"1.0"}]})",
        R"({"economicCalendar":[{"event":"x","event":"y","country":"US","time":"t"}]})",
        R"({"economicCalendar":[{"event":"x","time":"t"}]})", "kein json"}) {
    EXPECT_EQ(events_json(unreadable), "unreadable") << unreadable;
  }
}

TEST(EconomicCalendar, TimesAndImpactsFollowTheirRules) {
  // Only a full "YYYY-MM-DD hh:mm:ss" that names a real moment is read. A fraction, a T, a zone
  // letter, 30 February and hour 24 each leave the event in the list, with the current time in
  // place of its own.
  for (std::string_view time :
       {"2024-01-05", "2024-01-05T13:30:00", "2024-01-05 13:30:00.5", "2024-01-05 13:30:00Z",
        "2024-02-30 10:00:00", "2024-01-05 24:00:00"}) {
    std::vector<RawEvent> raw{{"E", "US", std::nullopt, {}, {}, {}, std::string(time)}};
    EXPECT_EQ(to_economic_events(raw, kNow)[0].occurred_at, kNow) << time;
  }
  // Upper and lower case count alike, MID is a second spelling of medium, and an empty, absent or
  // unknown word ranks as low instead of refusing the event.
  const std::pair<std::optional<std::string_view>, EventImpact> impacts[] = {
      {"High", EventImpact::high},      {"HIGH", EventImpact::high},  {"MID", EventImpact::medium},
      {"Medium", EventImpact::medium},  {"low", EventImpact::low},    {"", EventImpact::low},
      {std::nullopt, EventImpact::low}, {"urgent", EventImpact::low},
  };
  for (const auto& [text, impact] : impacts) {
    EXPECT_EQ(parse_event_impact(text), impact) << text.value_or("none");
  }
}

TEST(EconomicCalendar, FailuresCarryTheirGermanTexts) {
  OneRouteDouble service(std::string(kPath), 429, "{}");
  // Each call sends a new request, so it meets the answer set last. It takes the error without
  // looking first, so it may only be used where the fetch fails.
  const auto refused = [&] {
    return fetch_economic_calendar("k", kFrom, kTo, service.base_url()).error();
  };
  EXPECT_EQ(refused(), (NewsError{NewsError::Kind::provider,
                                  "Finnhub-Rate-Limit erreicht (60 Anfragen/Minute im Free-Tier) "
                                  "— bitte kurz warten."}));
  // Apart from the rate limit, a refusal is named by its status code and reason phrase.
  service.answer_with(403, "{}");
  EXPECT_EQ(refused().detail, "Wirtschaftskalender konnte nicht geladen werden (403 Forbidden)");
  service.answer_with(200, R"({"economicCalendar":null})");
  EXPECT_EQ(refused(), (NewsError{NewsError::Kind::network,
                                  "Antwort von Finnhub konnte nicht gelesen werden."}));
  // Nothing listens on this port, so the connection itself fails. That gives another text than an
  // unreadable reply, though both are of the network kind.
  const std::string nobody = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  EXPECT_EQ(fetch_economic_calendar("k", kFrom, kTo, nobody).error(),
            (NewsError{NewsError::Kind::network,
                       "Verbindung zu Finnhub fehlgeschlagen (keine Netzwerkverbindung?)."}));
}

}  // namespace
}  // namespace mirevast::news
