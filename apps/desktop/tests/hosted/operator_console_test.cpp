// The stand-alone backend's administration function: open to the seeded operators only, with
// generated members paged as asked and a detail for each.

#include <gtest/gtest.h>

#include "hosted/hosted_fixture.hpp"
#include "support/hosted/seed.hpp"

namespace mirevast::testing {
namespace {

// Seeds sixty generated members with kAlice as the operator, then goes through the administration
// function step by step: a page of members, a search, the detail of the hit, the overview. The
// calls go through admin(), which posts a JSON body under the given email. The overview that
// kAlice may read is asked for again by kBob, who is not seeded as an operator and must be
// refused.
class OperatorConsoleTest : public HostedFixture {
 protected:
  OperatorConsoleTest() {
    apply_seed(backend, Json{{"operators", {{"emails", {kAlice}}, {"members", 60}}}});
  }

  httplib::Result admin(const std::string& email, const std::string& action, const Json& body) {
    return send_as(email, "POST", "/functions/v1/mirevast-admin/" + action, body.dump());
  }
};

TEST_F(OperatorConsoleTest, AnOperatorPagesThroughTheMembersAndOthersAreRefused) {
  // An offset of 50 leaves 10 of the 60 members, so the limit of 25 is not filled; total still
  // counts the whole list.
  const auto last_page = admin(kAlice, "members", {{"limit", 25}, {"offset", 50}});
  ASSERT_TRUE(last_page);
  ASSERT_EQ(last_page->status, 200) << last_page->body;
  const Json page = body_of(last_page);
  EXPECT_EQ(page["total"], 60);
  ASSERT_EQ(page["members"].size(), 10u);
  EXPECT_EQ(page["members"][0]["email"], "member10@example.test");

  const Json found = body_of(admin(kAlice, "members", {{"search", "member07"}, {"limit", 25}}));
  EXPECT_EQ(found["total"], 1);
  // The search result supplies the generated id, and the detail must lead back to the email
  // searched for.
  const Json detail = body_of(admin(kAlice, "member", {{"userId", found["members"][0]["userId"]}}));
  EXPECT_EQ(detail["member"]["email"], "member07@example.test");
  EXPECT_EQ(body_of(admin(kAlice, "overview", Json::object()))["adminEmails"],
            Json::array({kAlice}));

  const auto refused = admin(kBob, "overview", Json::object());
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(body_of(refused)["reason"], "forbidden");
}

}  // namespace
}  // namespace mirevast::testing
