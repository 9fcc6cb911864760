// The answers a turn gives without a model once the router has named the message: opening a
// screen, the usage of the hosted budget from the loopback usage service, the trading hint and
// the flags handed on to the model, and the "router.plan" line in the program's real log.

#include "domains/routing/routed_answer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "logging/log_file_sink.hpp"
#include "logging/logging.hpp"
#include "support/temp_profile.hpp"
#include "support/usage_service.hpp"

namespace mirevast::routing {
namespace {

using namespace std::chrono_literals;
using testing::UsageServiceDouble;

// The values sit on a rounding edge: 99.5 is shown as 100, and the remaining 0.5 must then appear
// as 0, not 1, so that the two figures add up.
constexpr const char* kUsedUp =
    R"({"usagePercent":99.5,"remainingPercent":0.5,"state":"CRITICAL","windowId":"w-7"})";

// One turn against a given usage service, signed in and in the chat module unless a test says
// otherwise; a null token means signed out. The struct is filled by position, so token and module
// have to keep their places right after service. It holds the service by reference, which must
// outlive it.
struct Turn {
  const UsageServiceDouble& service;
  std::optional<std::string_view> token = "token-of-anna";
  std::string_view module = "chat";

  // Each call starts a trace of its own and makes a new HttpClient, so turns in one test share
  // nothing but the service and its list of requests.
  RoutedOutcome route(std::string_view content) const {
    const turn::TurnTraceIds trace = turn::start_turn_trace();
    return route_turn(trace, {content, module, token, base, net::HttpClient({2s, 5s, {}})});
  }
  std::string base = service.base_url();
};

TEST(RoutedAnswer, OpeningAScreenNavigatesThenSaysSoWithoutAskingAnyService) {
  // The service would report a used-up budget. Opening a screen must neither ask for that nor be
  // held back by it.
  const UsageServiceDouble service({{200, kUsedUp}});
  const RoutedOutcome outcome = (Turn{service}.route("Öffne bitte die Einstellungen"));
  ASSERT_TRUE(outcome.answer.has_value());
  ASSERT_TRUE(outcome.answer->navigate.has_value());
  EXPECT_EQ(outcome.answer->navigate->route, "/settings");
  EXPECT_EQ(outcome.answer->navigate->label, "Einstellungen");
  EXPECT_EQ(outcome.answer->text, "Einstellungen — ich bin schon dabei, es zu öffnen.");
  EXPECT_EQ(outcome.answer->cost_class, "Free");
  EXPECT_TRUE(service.requests().empty());
}

TEST(RoutedAnswer, AUsageQuestionIsAnsweredFromTheSignedInUsersStatus) {
  const UsageServiceDouble critical({{200, kUsedUp}});
  const RoutedOutcome outcome = (Turn{critical}.route("Wie viel Budget ist noch übrig?"));
  ASSERT_TRUE(outcome.answer.has_value());
  EXPECT_FALSE(outcome.answer->navigate.has_value());
  EXPECT_EQ(outcome.answer->text,
            "Du hast bisher 100% deines Kontingents für diesen Zeitraum verbraucht — noch 0% "
            "verfügbar. Dein Kontingent für diesen Zeitraum ist praktisch aufgebraucht.");
  // The status is read once per question, with the user's own token as the bearer.
  ASSERT_EQ(critical.requests().size(), 1u);
  EXPECT_EQ(critical.requests()[0].authorization, "Bearer token-of-anna");

  // A refused token gets its own advice, and the single request shows that a 401 isn't tried
  // again.
  const UsageServiceDouble refused({{401, ""}});
  EXPECT_EQ((Turn{refused}.route("api usage?")).answer->text,
            "Deine Nutzung konnte ich nicht abrufen — die Anmeldung wurde abgelehnt. Melde dich "
            "einmal neu an, dann klappt es wieder.");
  EXPECT_EQ(refused.requests().size(), 1u);

  // Without a token the answer is given before any request, although this service would have
  // replied with a status.
  const UsageServiceDouble unasked({{200, kUsedUp}});
  EXPECT_EQ((Turn{unasked, std::nullopt}.route("api usage?")).answer->text,
            "Bitte melde dich an, um Mirevast zu nutzen.");
  EXPECT_TRUE(unasked.requests().empty());
}

TEST(RoutedAnswer, UsageTextsRoundThePercentAndNoteOnlyTheExactStates) {
  using Read = std::expected<UsageStatusPayload, UsageReadError>;
  // The remaining share is worked out as 100 minus the rounded usage, never below 0, and not taken
  // from the payload: the NaN row holds 0 remaining but reads 100%. NaN counts as no usage, and
  // 120 is shown as it is with 0% left. The note about the limit needs the exact state "HIGH";
  // "high" adds nothing.
  const struct {
    Read status;
    const char* text;
  } cases[] = {
      {UsageStatusPayload{12.4, 87.6, "high", "w"},
       "Du hast bisher 12% deines Kontingents für diesen Zeitraum verbraucht — noch 88% "
       "verfügbar."},
      {UsageStatusPayload{120, 0, "HIGH", "w"},
       "Du hast bisher 120% deines Kontingents für diesen Zeitraum verbraucht — noch 0% "
       "verfügbar. Du näherst dich deinem Limit für diesen Zeitraum."},
      {UsageStatusPayload{std::nan(""), 0, "", "w"},
       "Du hast bisher 0% deines Kontingents für diesen Zeitraum verbraucht — noch 100% "
       "verfügbar."},
      {std::unexpected(UsageReadError{UsageReadError::Kind::not_configured, ""}),
       "Deine Nutzung konnte ich nicht abrufen — es ist kein Backend konfiguriert."},
      {std::unexpected(UsageReadError{UsageReadError::Kind::malformed, ""}),
       "Deine Nutzung konnte ich gerade nicht abrufen — der Dienst hat nicht geantwortet. "
       "Versuch es gleich noch einmal."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(usage_answer_text(c.status), c.text);
  }
}

TEST(RoutedAnswer, ModelRoutesGetTheTradingHintOrTheirFlags) {
  const UsageServiceDouble critical({{200, kUsedUp}});
  // Outside the trading module a market question ends with a fixed hint and no cost class, as no
  // model is asked. The same question from the trading module has no ready answer and goes on to
  // the model.
  const RoutedOutcome gold = (Turn{critical}.route("Wie steht Gold?"));
  ASSERT_TRUE(gold.answer.has_value());
  EXPECT_EQ(gold.answer->text,
            "Diese Anfrage wird momentan im Trading-Modul bearbeitet. Öffne das Trading-Modul, um "
            "aktuelle Marktdaten und eine Analyse zu sehen.");
  EXPECT_FALSE(gold.answer->cost_class.has_value());
  EXPECT_FALSE((Turn{critical, "t", "trading"}.route("Wie steht Gold?")).answer.has_value());
  // Without a reader of the shop the model answers and says the figures are missing.
  const RoutedOutcome shop = (Turn{critical}.route("Wie läuft mein Shop?"));
  EXPECT_FALSE(shop.answer.has_value());
  EXPECT_TRUE(shop.shop_unavailable);
  // None of the three turns so far read the usage, so the one request counted further down belongs
  // to the news turn alone.
  EXPECT_TRUE(critical.requests().empty());

  // The combined market and news route is the expensive one, so the turn reads the budget first,
  // and the CRITICAL state switches research off. If the status can't be read, as with a 404 or
  // without a token, research stays on.
  const RoutedOutcome news = (Turn{critical, "t", "trading"}.route("Aktuelle News zu Bitcoin"));
  EXPECT_TRUE(news.research_off);
  EXPECT_EQ(critical.requests().size(), 1u);
  const UsageServiceDouble down({{404, ""}});
  EXPECT_FALSE((Turn{down, "t", "trading"}.route("Aktuelle News zu Bitcoin")).research_off);
  EXPECT_FALSE(
      (Turn{critical, std::nullopt, "trading"}.route("Aktuelle News zu Bitcoin")).research_off);
}

// A file that can't be opened gives an empty string. The search for the log line then finds
// nothing, and the run counts as failed.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The child's whole run: install the real log, route, write the log out and look in the file.
bool router_plan_logged(const testing::TempProfile& profile, const UsageServiceDouble& service) {
  // The directory is made before the log is installed in it.
  std::filesystem::create_directories(profile.log_dir());
  {
    // The guard has to end with this block, before the file is read, because that is when the log
    // is written out. Reading inside the block could miss the lines just logged.
    auto guard = logging::init_logging(profile.log_dir());
    (Turn{service, std::nullopt}.route("Öffne bitte die Einstellungen"));
  }
  const std::string log =
      read_file(profile.log_dir() / logging::log_file_name(std::chrono::system_clock::now()));
  // The parent matches its pattern against the child's stderr, so the log is copied there. It also
  // shows the whole log when the check fails.
  std::fprintf(stderr, "%s", log.c_str());
  // The plan's fields must appear in exactly this order and form. The turn was routed without a
  // token, hence Unauthenticated and false. The tool line shows that opening the screen was also
  // logged as a tool run.
  return log.find("router.plan") != std::string::npos &&
         log.find(
             "intent=LocalUiAction cost_class=Free needs_claude=false needs_market=false "
             "needs_exa=false needs_shopify=false reason_codes=[\"NAV_VERB\", "
             "\"KNOWN_MODULE\"] identity_source=Unauthenticated authenticated=false") !=
             std::string::npos &&
         log.find("tool execution started") != std::string::npos;
}

// In a child of its own: the real log may be installed once per process.
TEST(RoutedAnswerDeathTest, TheRouterPlanLineNamesTheRouteAndItsReasons) {
  // The verdict is the exit code: 0 only if the helper found each expected text in the file. The
  // pattern "router.plan" merely confirms that the log reached stderr. GoogleTest runs suites
  // whose names end in DeathTest before the others, so the name should keep that ending.
  const testing::TempProfile profile;
  const UsageServiceDouble service({{200, kUsedUp}});
  EXPECT_EXIT(std::exit(router_plan_logged(profile, service) ? 0 : 1), ::testing::ExitedWithCode(0),
              "router.plan");
}

}  // namespace
}  // namespace mirevast::routing
