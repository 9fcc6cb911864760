// One poll of the change watcher against the loopback backend: what is sent, which domains are
// announced when, and that a failed or unreadable answer leaves the comparison base alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/change_watch/change_watch_cloud.hpp"
#include "domains/change_watch/change_watch_fixture.hpp"
#include "domains/change_watch/change_watch_service.hpp"
#include "domains/change_watch/change_watcher.hpp"

namespace mirevast::testing {
namespace {

using change_watch::poll_domain_revisions;
using Domains = std::vector<std::string>;

// Drives poll_domain_revisions directly, with no watcher thread, so each poll happens exactly
// where a test calls it. A test stores a session, sets the endpoint's answer, polls, and takes the
// domains that the page was told about. The keys in the service's seen_revisions outlive a poll,
// so within a test each answer is judged against the ones before it and the order of the polls
// matters. The requests recorded by the backend show what was sent, and fetch_domain_revisions is
// called on its own where the error text counts.
class RevisionPollTest : public ChangeWatchTest {
 protected:
  Domains poll_with(const Json& rows) {
    revisions.set_rows(rows);
    poll_domain_revisions(state);
    return page->take();
  }

  // Hands out a copy made under the lock, so a test can hold one snapshot and compare it with a
  // later one without touching the live map.
  std::unordered_map<std::string, std::string> seen_keys() {
    auto& seen = state.service<change_watch::ChangeWatchService>().seen_revisions;
    const std::lock_guard lock(seen.mutex);
    return seen.keys;
  }
};

TEST_F(RevisionPollTest, TheFirstAnswerIsAnnouncedOnceAndARepeatNotAtAll) {
  const auto session = store_session_of(kAlice);
  const Json rows = Json::array({row("invoices", 3)});
  EXPECT_EQ(poll_with(rows), Domains{"invoices"});
  EXPECT_EQ(poll_with(rows), Domains{});

  // Two requests for one announcement: the repeat was asked for as well, and the comparison with
  // the stored key kept it quiet.
  const auto sent = backend.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].target, "/rest/v1/rpc/mirevast_domain_revisions");
  EXPECT_EQ(sent[0].body, "{}");
  EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + std::string(session.access_token.view()));
  EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
}

// Each case begins from a domain of its own that the first answer has announced.
TEST_F(RevisionPollTest, AChangedRevisionIsAnnouncedOnce) {
  store_session_of(kAlice);
  struct Case {
    const char* name;
    Json first;
    Json second;
    bool announced;
  };
  // The pair "e" and "f" keeps a missing time apart from the text "-": if both gave the same key
  // for count 12, neither change would be announced. In "g" a member left out and an explicit null
  // have to give the same key.
  const std::vector<Case> cases = {
      {"last change set", row("a", 3), row("a", 3, "2024-05-01T10:00:00Z"), true},
      {"last change moved", row("b", 3, "2024-05-01T10:00:00Z"),
       row("b", 3, "2024-05-01T10:00:01Z"), true},
      {"count grew", row("c", 3, "T"), row("c", 4, "T"), true},
      {"negative count", row("d", 1), row("d", -1), true},
      {"null became \"-\"", row("e", 12), row("e", 12, "-"), true},
      {"\"-\" became null", row("f", 12, "-"), row("f", 12), true},
      {"absent is null", row("g", 5), Json::parse(R"({"domain":"g","item_count":5})"), false},
      {"other members ignored", row("h", 2, "T"),
       Json::parse(R"({"domain":"h","item_count":2,"last_change":"T","x":1})"), false},
  };
  for (const Case& c : cases) {
    const std::string domain = c.first["domain"];
    EXPECT_EQ(poll_with(Json::array({c.first})), Domains{domain}) << c.name;
    EXPECT_EQ(poll_with(Json::array({c.second})), c.announced ? Domains{domain} : Domains{})
        << c.name;
  }
}

TEST_F(RevisionPollTest, EventsFollowTheRowsOfTheAnswer) {
  store_session_of(kAlice);
  EXPECT_EQ(poll_with(Json::array({row("payouts", 1), row("appControl", 2), row("leads", 3)})),
            (Domains{"payouts", "appControl", "leads"}));
  // A domain left out keeps its key; it is not announced when it comes back unchanged.
  EXPECT_EQ(poll_with(Json::array({row("leads", 4)})), Domains{"leads"});
  // An empty array is a good answer with nothing to compare. It must not clear the keys, or
  // payouts at 1 and appControl at 2 would be announced again by the next poll.
  EXPECT_EQ(poll_with(Json::array()), Domains{});
  EXPECT_EQ(poll_with(Json::array({row("payouts", 1), row("appControl", 2)})), Domains{});
  // The same domain twice: the second row is compared with the first.
  EXPECT_EQ(poll_with(Json::array({row("payouts", 1), row("payouts", 9)})), Domains{"payouts"});
  // The stored key for payouts was 1, so the first row was silent, the second (9) was announced,
  // and 9 is what stays. With no last change the key is the bare count.
  EXPECT_EQ(seen_keys().at("payouts"), "9");
}

// The keys count for one account at a time. Bob's first poll announces rows that Alice has already
// seen, and Alice's return announces them once more, so her earlier keys were not kept beside his.
TEST_F(RevisionPollTest, AnotherAccountHasEveryDomainAnnouncedAgain) {
  store_session_of(kAlice);
  const Json rows = Json::array({row("invoices", 3), row("payouts", 0, "T")});
  EXPECT_EQ(poll_with(rows), (Domains{"invoices", "payouts"}));
  store_session_of(kBob);
  EXPECT_EQ(poll_with(rows), (Domains{"invoices", "payouts"}));
  EXPECT_EQ(poll_with(rows), Domains{});
  store_session_of(kAlice);
  EXPECT_EQ(poll_with(rows), (Domains{"invoices", "payouts"}));
}

TEST_F(RevisionPollTest, ARefusedOrUnreadableAnswerAnnouncesNothingAndKeepsTheKeys) {
  store_session_of(kAlice);
  EXPECT_EQ(poll_with(Json::array({row("invoices", 3), row("leads", 1)})),
            (Domains{"invoices", "leads"}));
  // The base holds invoices at 3 and leads at 1; every reply below has to leave both as they are.
  const auto before = seen_keys();
  // Each one would announce "invoices" if it were taken.
  const std::vector<HostedReply> replies = {
      {401, R"({"message":"JWT expired"})"},
      {200, R"([{"domain":"invoices","item_count":4},{"domain":"leads"}])"},
      {200, R"([{"domain":"invoices","item_count":4},{"item_count":2}])"},
      {200, R"([{"domain":"invoices","item_count":4},{"domain":"leads","item_count":"2"}])"},
      {200, R"([{"domain":"invoices","item_count":4},{"domain":"leads","item_count":2,)"
            R"("last_change":7}])"},
      {200, R"({"domain":"invoices","item_count":4})"},
      {200, R"([{"domain":"invoices","item_count":4}] [])"},
      {200, R"([{"domain":"invoices","item_count":4,"domain":"leads"}])"},
  };
  // Several replies put a good invoices row ahead of a broken leads row. A poll that stored keys
  // row by row would already have moved invoices to 4 before it met the broken one, so the whole
  // answer has to be read before anything is taken from it.
  for (const HostedReply& reply : replies) {
    revisions.set_reply(reply);
    poll_domain_revisions(state);
    EXPECT_EQ(page->take(), Domains{}) << reply.body;
    // Silence alone is not enough: a key moved to 4 without an event would swallow the real change
    // to 4 that the last poll of this test expects to see.
    EXPECT_EQ(seen_keys(), before) << reply.body;
  }
  // The base is still the last good answer.
  EXPECT_EQ(poll_with(Json::array({row("invoices", 4), row("leads", 1)})), Domains{"invoices"});
}

TEST_F(RevisionPollTest, FailuresCarryTheirDisplayTexts) {
  const auto session = store_session_of(kAlice);
  // The connection is local to the lambda, so it is given up before the first request; only the
  // loaded settings leave.
  const auto settings = [&] {
    auto connection = live.pool().acquire();
    return *cloud::load_cloud_settings(connection->get());
  }();
  revisions.set_reply({401, R"({"message":"JWT expired"})"});
  // Calling the fetch itself yields the error to describe; through a poll these tests see only
  // that nothing was announced.
  auto refused = change_watch::fetch_domain_revisions(settings, session);
  ASSERT_FALSE(refused);
  EXPECT_EQ(describe(refused.error()), R"(Unerwartete Antwort: {"message":"JWT expired"})");

  revisions.set_reply({200, R"([{"domain":"a"}])"});
  auto unreadable = change_watch::fetch_domain_revisions(settings, session);
  ASSERT_FALSE(unreadable);
  // Only the start is fixed, since the rest is the detail of what could not be read.
  EXPECT_TRUE(describe(unreadable.error()).starts_with("Unerwartete Antwort: malformed response: "))
      << describe(unreadable.error());

  auto closed = settings;
  // Nothing is expected to listen on port 1 of this machine, so the request fails without any HTTP
  // answer. The changed address sits in a copy, and the loaded settings stay usable.
  closed.supabase_url = "http://127.0.0.1:1";
  auto unreachable = change_watch::fetch_domain_revisions(closed, session);
  ASSERT_FALSE(unreachable);
  EXPECT_TRUE(describe(unreachable.error()).starts_with("Netzwerkfehler: "))
      << describe(unreachable.error());
}

TEST_F(RevisionPollTest, TrailingSlashesOfTheProjectAddressAreDropped) {
  // Simply joined, the target would begin with four slashes and miss the exact path compared
  // below.
  point_settings_at(backend.url() + "///", backend.publishable_key());
  store_session_of(kAlice);
  EXPECT_EQ(poll_with(Json::array({row("invoices", 3)})), Domains{"invoices"});
  ASSERT_EQ(backend.requests().size(), 1u);
  EXPECT_EQ(backend.requests()[0].target, "/rest/v1/rpc/mirevast_domain_revisions");
}

TEST_F(RevisionPollTest, NobodySignedInSendsNothing) {
  // The rows are set although nobody should ask for them: had a request gone out, invoices would
  // have been announced.
  EXPECT_EQ(poll_with(Json::array({row("invoices", 3)})), Domains{});
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::testing
