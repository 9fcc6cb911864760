// The hosted networking client against the loopback backend: the lead search's filter and the
// pages it is read in, the organisation's templates, and how a missing function is told apart.

#include "domains/networking/networking_cloud.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/hosted_rows.hpp"
#include "cloud/rest_query.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/networking_functions.hpp"

namespace mirevast::networking {
namespace {

TEST(NetworkingSearch, TheSearchTextIsQuotedForALiteralMatch) {
  // The text is escaped twice: first a backslash before each regex character, then each backslash
  // and quote again for the quoted value. So a.b becomes a\.b and then "a\\.b", and the single
  // backslash in C:\d ends up as four. Characters without a regex meaning, such as % or &, pass
  // through.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a.b", R"("a\\.b")"},
      {"(test)", R"x("\\(test\\)")x"},
      {R"(C:\d)", R"("C:\\\\d")"},
      {R"(sag "hi")", R"("sag \"hi\"")"},
      {"50%", R"("50%")"},
      {"Bäckerei", R"("Bäckerei")"},
      {"^$*+?[]{}|-#&~", R"("\\^\\$\\*\\+\\?\\[\\]\\{\\}\\|-#&~")"},
  };
  for (const auto& [text, quoted] : cases) {
    EXPECT_EQ(escape_search_pattern(text), quoted) << text;
  }
  // Encoding works on UTF-8 bytes, so the one letter ä becomes %C3%A4. The percent sign must
  // become %25, or the server would read it as the start of an escape.
  EXPECT_EQ(cloud::percent_encode(escape_search_pattern("Bäckerei")), "%22B%C3%A4ckerei%22");
  EXPECT_EQ(cloud::percent_encode(escape_search_pattern("50%")), "%2250%25%22");
  EXPECT_EQ(cloud::percent_encode(escape_search_pattern("a.b")), "%22a%5C%5C.b%22");
  // Decoded, this is or=(display_name.imatch."Studio",...) over four columns. One match in any of
  // them is enough, and imatch compares without regard to case.
  const std::string studio =
      "&or=%28display_name.imatch.%22Studio%22%2Cplatform_user_id.imatch.%22Studio%22%2C"
      "platform.imatch.%22Studio%22%2Cstatus.imatch.%22Studio%22%29";
  EXPECT_EQ(lead_search_filter("Studio"), studio);
  EXPECT_EQ(lead_search_filter(" Studio\t"), studio);
  // Blank and missing text both give an empty string, so the result can be appended to a request
  // target without a check.
  EXPECT_EQ(lead_search_filter("   "), "");
  EXPECT_EQ(lead_search_filter(std::nullopt), "");
}

TEST(NetworkingSearch, AMissingFunctionIsTheBackendsCode) {
  using Kind = cloud::CloudError::Kind;
  // When the detail is a JSON object, its "code" decides, and the same text inside "message" does
  // not count. Detail that is not JSON is searched for the code or the whole schema cache
  // sentence, with case respected. Error kinds other than an unexpected response are not counted,
  // even if their detail holds the code.
  const std::pair<cloud::CloudError, bool> cases[] = {
      {{Kind::unexpected_response, R"({"code":"PGRST202","message":"Could not find"})"}, true},
      {{Kind::unexpected_response, R"({"code":"P0001","message":"PGRST202 in a message"})"}, false},
      {{Kind::unexpected_response, R"(["PGRST202"])"}, false},
      {{Kind::unexpected_response, "Could not find the function x in the schema cache"}, true},
      {{Kind::unexpected_response, "proxy: PGRST202"}, true},
      {{Kind::unexpected_response, "Could not find the function x"}, false},
      {{Kind::unexpected_response, "pgrst202"}, false},
      {{Kind::unreachable, "PGRST202"}, false},
      {{Kind::not_configured, ""}, false},
      {{Kind::no_unique_organization, ""}, false},
  };
  for (const auto& [error, missing] : cases) {
    EXPECT_EQ(is_missing_rpc_error(error), missing) << error.detail;
  }
}

// A backend with two organisations and one signed-in user, who belongs to o1 only. Rows of o2 are
// there to be left out of the answers.
class NetworkingCloudTest : public ::testing::Test {
 protected:
  NetworkingCloudTest() {
    testing::serve_networking(backend);
    backend.add_organization("o1", "Erste GmbH");
    backend.add_organization("o2", "Zweite KG");
    backend.add_membership(backend.add_user({.email = "olga@example.test", .password = "p-olga"}),
                           "o1");
    token = backend.session_for("olga@example.test")["access_token"].get<std::string>();
  }

  // Not part of the constructor, because some tests need an empty table. l6 scores 99 and would
  // head the list if o2 leaked in, and l4 holds "axb", which an unescaped "a.b" would match.
  void add_leads() {
    backend.execute(R"sql(
      INSERT INTO networking_leads (id, organization_id, platform, platform_user_id,
                                    display_name, status, ai_score, created_at) VALUES
        ('l1', 'o1', 'tiktok', 'rabatt1', '50% Rabatt', 'new', 40, '2026-01-01'),
        ('l2', 'o1', 'tiktok', 'rabatt2', '500 Rabatt', 'new', 40, '2026-01-02'),
        ('l3', 'o1', 'instagram', 'c\d', 'Carl', 'replied', 90, '2026-01-01'),
        ('l4', 'o1', 'instagram', 'axb', 'Ax', 'new', 25, '2026-01-01'),
        ('l5', 'o1', 'instagram', 'a.b', 'A Punkt', 'new', 25, '2026-01-01'),
        ('l6', 'o2', 'tiktok', 'rabatt3', '50% Fremd', 'new', 99, '2026-01-01');
    )sql");
  }

  // A failed fetch is reported but does not end the test: the loop then runs over an empty list,
  // so the missing page is not read.
  std::vector<std::string> ids(std::optional<std::string_view> search) {
    auto page = fetch_cloud_lead_page(settings, token, search, 0, 50);
    EXPECT_TRUE(page) << cloud::describe(page.error());
    std::vector<std::string> out;
    for (const LeadRow& row : page ? page->rows : std::vector<LeadRow>{}) {
      out.push_back(row.id);
    }
    return out;
  }

  // Gives the Range header of each lead request in the order sent. Requests to other paths are
  // passed over, so they do not disturb the comparison.
  std::vector<std::string> lead_ranges() {
    std::vector<std::string> out;
    for (const auto& request : backend.requests()) {
      if (request.path() == "/rest/v1/networking_leads") {
        out.push_back(request.header("Range"));
      }
    }
    return out;
  }

  // Must stay above the settings, which read its addresses and key while they are being
  // initialised; members are built in the order they are declared.
  testing::HostedBackend backend;
  // The extra slashes at the end of the base address must not reach the requests: the targets
  // checked below begin with a single slash.
  cloud::CloudSettings settings{true, backend.url() + "//", backend.publishable_key(),
                                backend.functions_url()};
  std::string token;
};

TEST_F(NetworkingCloudTest, TheSearchMatchesItsTextLiterallyInTheOrganisationsLeads) {
  add_leads();
  // l3 leads with 90. l2 and l1 both have 40, so the newer l2 goes first, and l4 and l5 tie on
  // score and date, which leaves the id.
  EXPECT_EQ(ids(std::nullopt), (std::vector<std::string>{"l3", "l2", "l1", "l4", "l5"}));
  EXPECT_EQ(ids("  "), ids(std::nullopt));
  EXPECT_EQ(ids("50%"), (std::vector<std::string>{"l1"}));
  EXPECT_EQ(ids("\\"), (std::vector<std::string>{"l3"}));
  EXPECT_EQ(ids("a.b"), (std::vector<std::string>{"l5"}));
  EXPECT_EQ(ids("REPLIED"), (std::vector<std::string>{"l3"}));
  // The organisation filter is part of each lead request, with or without search text. The order
  // ends with the id so that tied rows keep one fixed place.
  for (const auto& request : backend.requests()) {
    if (request.path() == "/rest/v1/networking_leads") {
      EXPECT_TRUE(request.target.starts_with(
          "/rest/v1/networking_leads?select=id,platform,platform_user_id,display_name,status,"
          "ai_score,source_content_id,first_contact_at,last_contact_at,created_at&"
          "organization_id=eq.o1"))
          << request.target;
      EXPECT_TRUE(request.target.ends_with("&order=ai_score.desc,created_at.desc,id.asc"));
    }
  }
  // Offset 10 lies past the five leads. That is a success with no rows, not an error.
  auto beyond = fetch_cloud_lead_page(settings, token, std::nullopt, 10, 5);
  ASSERT_TRUE(beyond) << cloud::describe(beyond.error());
  EXPECT_TRUE(beyond->rows.empty());
}

TEST_F(NetworkingCloudTest, PagesAreCollectedUpToTheLimitOrTheTotal) {
  add_leads();
  // Drops the requests recorded so far, so that the checks below see only those made by the calls
  // of this test.
  backend.clear_requests();
  // A limit of zero is answered without asking the backend, which is why the total stays unknown
  // instead of being 0.
  auto none = collect_cloud_lead_pages(settings, token, std::nullopt, 0, 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->rows.empty());
  EXPECT_EQ(none->total, std::nullopt);
  EXPECT_TRUE(backend.requests().empty());

  // The service's row cap makes the client ask again for the rest, after the last row it sent.
  backend.set_max_rows(2);
  auto all = collect_cloud_lead_pages(settings, token, std::nullopt, 1, 50);
  ASSERT_TRUE(all) << cloud::describe(all.error());
  EXPECT_EQ(all->rows.size(), 4u);
  EXPECT_EQ(all->total, 5);
  // The first request asks for 50 rows from offset 1 and gets two, so 48 are left to fetch. The
  // second starts at 0 again, because a filter on the last row received, not an offset, marks
  // where to go on.
  EXPECT_EQ(lead_ranges(), (std::vector<std::string>{"1-50", "0-47"}));
  // No search text was given, so this filter can only be the one that continues after the last
  // row.
  EXPECT_NE(backend.requests().back().target.find("&or="), std::string::npos);

  // A backend that ignores the range still yields no more than the limit.
  backend.set_max_rows(0);
  // The body holds two rows whatever range is asked for. A limit of 3 therefore needs more than
  // one answer, and what goes beyond the third row has to be cut off.
  backend.add_fault({.path_prefix = "/rest/v1/networking_leads",
                     .body = R"([{"id":"x","platform":"p","platform_user_id":"u",)"
                             R"("display_name":"d","status":"s","ai_score":1,"created_at":"c"},)"
                             R"({"id":"y","platform":"p","platform_user_id":"u",)"
                             R"("display_name":"d","status":"s","ai_score":1,"created_at":"c"}])"});
  auto capped = collect_cloud_lead_pages(settings, token, std::nullopt, 0, 3);
  ASSERT_TRUE(capped) << cloud::describe(capped.error());
  EXPECT_EQ(capped->rows.size(), 3u);
}

TEST_F(NetworkingCloudTest, TheTemplatesAreTheOrganisationsOldestFirst) {
  auto empty = fetch_cloud_outreach_templates(settings, token);
  ASSERT_TRUE(empty) << cloud::describe(empty.error());
  EXPECT_TRUE(empty->empty());
  // The newer template is inserted first, so the expected order must come from the query. t3 is
  // the oldest of the three and would come first if templates of o2 were included.
  backend.execute(R"sql(
    INSERT INTO networking_outreach_templates (id, organization_id, name, body, created_at)
      VALUES ('t2', 'o1', 'Zwei', 'B2', '2026-02-01'), ('t1', 'o1', 'Eins', 'B1', '2026-01-01'),
             ('t3', 'o2', 'Fremd', 'B3', '2025-01-01');
  )sql");
  auto templates = fetch_cloud_outreach_templates(settings, token);
  ASSERT_TRUE(templates);
  ASSERT_EQ(templates->size(), 2u);
  EXPECT_EQ((*templates)[0].name, "Eins");
  EXPECT_EQ((*templates)[1].id, "t2");
  EXPECT_EQ(backend.requests().back().target,
            "/rest/v1/networking_outreach_templates?select=id,name,body,created_at,updated_at&"
            "organization_id=eq.o1&order=created_at.asc,id.asc");

  // The error keeps the backend's body for the log, while the text meant for the user stays
  // general and shows none of it.
  backend.add_fault({.path_prefix = "/rest/v1/networking_outreach_templates",
                     .status = 401,
                     .body = R"({"code":"PGRST301","message":"JWT expired"})"});
  auto refused = fetch_cloud_outreach_templates(settings, token);
  ASSERT_FALSE(refused);
  EXPECT_EQ(cloud::describe(refused.error()), "Unerwartete Antwort vom Cloud-Dienst.");
  EXPECT_EQ(cloud::log_text(refused.error()),
            R"(unexpected response: {"code":"PGRST301","message":"JWT expired"})");
}

TEST_F(NetworkingCloudTest, AFunctionTheBackendLacksIsAnAnswerLikeAnyOther) {
  auto answer = call_networking_rpc(settings, token, "create_networking_draft_message",
                                    Json{{"org_id", "o1"}});
  // The call succeeds even though the status is 404: it hands back the status and body, and
  // judging them is left to the next step.
  ASSERT_TRUE(answer) << cloud::describe(answer.error());
  EXPECT_EQ(answer->status, 404);
  EXPECT_EQ(backend.requests().back().target, "/rest/v1/rpc/create_networking_draft_message");
  EXPECT_EQ(backend.requests().back().body, R"({"org_id":"o1"})");
  // Parsing is what turns the 404 into an error, and that error is the form in which a missing
  // function can be recognised.
  auto row = cloud::parse_created_row(answer->status, answer->body, outreach_message_row_form());
  ASSERT_FALSE(row);
  EXPECT_TRUE(is_missing_rpc_error(row.error()));

  // The plain read likewise returns the body as text. No leads were added in this test, so it is
  // an empty array.
  auto read = fetch_networking_json(settings, token, "/rest/v1/networking_leads?select=id");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->status, 200);
  EXPECT_EQ(read->body, "[]");
}

}  // namespace
}  // namespace mirevast::networking
