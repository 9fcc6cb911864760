// Paged reads against the hosted backend: the range headers as sent, the total from the
// answer's "Content-Range", a page past the end as the 416 answer, and filter values that stay
// one value on the wire.

#include <gtest/gtest.h>

#include <limits>

#include "cloud/hosted_client_fixture.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::cloud {
namespace {

constexpr std::string_view kLeadsPath = "/rest/v1/leads";
// The order by id is what lets the tests tell which row stands at which index: index 0 is id 1,
// index 50 is id 51.
const std::string kLeadsQuery =
    std::string(kLeadsPath) + "?select=id,name&organization_id=eq.org-a&order=id";

struct Lead {
  std::int64_t id = 0;
  std::string name;
};

const base::RecordForm<Lead>& lead_form() {
  static const base::RecordForm<Lead> form{
      "Lead",
      {base::json_only_field("id", &Lead::id, base::Int64Form{}),
       base::json_only_field("name", &Lead::name, base::TextForm{})}};
  return form;
}

class HostedPagedRead : public HostedClientTest {
 protected:
  void SetUp() override {
    HostedClientTest::SetUp();
    // A skip in the base set-up only ends that function. Without this check the code below would
    // go on to use a backend that may not be there.
    if (IsSkipped()) {
      return;
    }
    // The inserts give no id. The tests count on the rows being numbered from 1 in the order they
    // are inserted.
    backend.execute("CREATE TABLE leads (id INTEGER PRIMARY KEY, organization_id TEXT, name TEXT)");
    for (int i = 1; i <= 136; ++i) {
      backend.query("INSERT INTO leads (organization_id, name) VALUES ('org-a', ?)",
                    {"Lead " + std::to_string(i)});
    }
    // Row 137, the last one. Its name holds an & and a space, for the filter test.
    backend.query("INSERT INTO leads (organization_id, name) VALUES ('org-a', ?)", {"a&b c"});
    // Copied into a string because the session is a temporary: a view of its token would dangle
    // after this statement.
    token = std::string(store_session_of(kAlice).access_token.view());
  }

  std::expected<PostgrestPage, CloudError> page(std::string_view path, std::uint64_t from,
                                                std::uint64_t limit) {
    // The base address gets an extra slash on purpose; the targets checked below must still come
    // out with a single one.
    return fetch_postgrest_page(backend.url() + "/", backend.publishable_key(), token, path, from,
                                limit);
  }

  std::string token;
};

TEST_F(HostedPagedRead, APageCarriesTheRangeHeadersAndTheTotal) {
  auto first = page(kLeadsQuery, 0, 25);
  ASSERT_TRUE(first) << describe(first.error());
  // The total counts every row the filter matches, 136 + 1, and not the 25 of this page.
  EXPECT_EQ(first->total, 137);
  auto rows = parse_row_list(first->status, first->body, lead_form());
  ASSERT_TRUE(rows) << describe(rows.error());
  ASSERT_EQ(rows->size(), 25u);
  EXPECT_EQ(rows->front().id, 1);

  backend.clear_requests();
  // A limit of 0 is read as one row. Taken literally, the range would end before it starts
  // (50-49); what goes out is 50-50.
  auto one = page(kLeadsQuery, 50, 0);
  ASSERT_TRUE(one) << describe(one.error());
  EXPECT_EQ(one->total, 137);
  const auto sent = requests_to(kLeadsPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].target, kLeadsQuery);
  EXPECT_EQ(sent[0].header("Range"), "50-50");
  EXPECT_EQ(sent[0].header("Range-Unit"), "items");
  EXPECT_EQ(sent[0].header("Prefer"), "count=exact");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
  rows = parse_row_list(one->status, one->body, lead_form());
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_EQ(rows->front().id, 51);
}

TEST_F(HostedPagedRead, PastTheEndIsThe416AnswerAndNoError) {
  // Index 200 lies beyond the 137 rows. The read itself succeeds, so a caller learns of the end
  // from the status and still gets the total.
  auto past = page(kLeadsQuery, 200, 25);
  ASSERT_TRUE(past) << describe(past.error());
  EXPECT_EQ(past->status, 416);
  EXPECT_EQ(past->total, 137);
  // The row parser refuses any status from 400 on, so a caller has to look for 416 before handing
  // the page over.
  auto rows = parse_row_list(past->status, past->body, lead_form());
  ASSERT_FALSE(rows);
  EXPECT_EQ(rows.error().kind, CloudError::Kind::unexpected_response);
}

TEST_F(HostedPagedRead, TheLastIndexStopsAtTheEndOfTheRange) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  // The last index would be from + limit - 1, here the maximum plus 3, which wraps round to 2. It
  // is held at the maximum instead, so the range never runs backwards.
  ASSERT_TRUE(page(kLeadsQuery, kMax - 1, 5));
  const auto sent = requests_to(kLeadsPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("Range"), "18446744073709551614-18446744073709551615");
}

TEST_F(HostedPagedRead, AFilterValueIsSentEncodedAndMatchesAsOneValue) {
  auto found =
      page(std::string(kLeadsPath) + "?select=id,name&" + eq_filter("name", "a&b c"), 0, 25);
  ASSERT_TRUE(found) << describe(found.error());
  const auto sent = requests_to(kLeadsPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/v1/leads?select=id,name&name=eq.a%26b%20c");
  auto rows = parse_row_list(found->status, found->body, lead_form());
  ASSERT_TRUE(rows && rows->size() == 1u);
  EXPECT_EQ(rows->front().name, "a&b c");
  EXPECT_EQ(found->total, 1);
}

TEST_F(HostedPagedRead, AnIdOfTheWrongFormIsRefusedBeforeAnythingIsSent) {
  // The check comes before the path is built, so a bad id returns its error without a request.
  // Only the text the check hands back goes into the query.
  auto read_lead = [&](std::string_view id) -> std::expected<PostgrestPage, CloudError> {
    auto checked = checked_integer_id(id);
    if (!checked) {
      return std::unexpected(checked.error());
    }
    return page(std::string(kLeadsPath) + "?select=id,name&id=eq." + *checked, 0, 1);
  };
  // Pasted in as it is, this id would add a condition of its own to the query.
  auto refused = read_lead("1&or=(x)");
  ASSERT_FALSE(refused);
  // The message shows the id percent-encoded: & is %26, = is %3D and the brackets are %28 and %29.
  EXPECT_EQ(describe(refused.error()), "Ungültige Kennung für den Cloud-Dienst: 1%26or%3D%28x%29");
  EXPECT_TRUE(backend.requests().empty());
  auto found = read_lead("7");
  ASSERT_TRUE(found) << describe(found.error());
  EXPECT_EQ(found->total, 1);
}

TEST_F(HostedPagedRead, ABackendThatIsDownIsTheClientsDescription) {
  // Called directly, because the page helper always uses the running backend's address.
  auto failed =
      fetch_postgrest_page(kDownUrl, backend.publishable_key(), token, kLeadsQuery, 0, 25);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, CloudError::Kind::unreachable);
  // Only the presence of a detail is checked, not its wording.
  EXPECT_FALSE(failed.error().detail.empty());
}

}  // namespace
}  // namespace mirevast::cloud
