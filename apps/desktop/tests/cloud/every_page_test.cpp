// A long hosted list read whole under the service's row cap: page after page by the keys of its
// order, the id breaking ties, nulls where the backend orders them, the count asked for once;
// the filter that says where the next page starts; and a pager's pages read by those keys or
// from the list's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cloud/every_page.hpp"
#include "cloud/hosted_client_fixture.hpp"
#include "cloud/page_keys.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::cloud {
namespace {

struct Visit {
  std::int64_t id = 0;
  std::optional<std::string> day;
  std::int64_t score = 0;
};

const base::RecordForm<Visit>& visit_form() {
  static const base::RecordForm<Visit> form{
      "Visit",
      {base::json_only_field("id", &Visit::id, base::Int64Form{}),
       base::json_only_field("day", &Visit::day, base::OptionalTextForm{}),
       base::json_only_field("score", &Visit::score, base::Int64Form{})}};
  return form;
}

TEST(PageKeys, TheOrderEndsInTheIdAndItsColumnsAreSelected) {
  const struct {
    std::string_view path;
    std::string_view keyed;
  } cases[] = {
      {"/rest/v1/t?select=a,b&x=eq.1&order=day.desc",
       "/rest/v1/t?select=a,b,day,id&x=eq.1&order=day.desc,id.asc"},
      {"/rest/v1/t?select=*&order=name.asc,id.desc", "/rest/v1/t?select=*&order=name.asc,id.desc"},
      {"/rest/v1/t?select=id,n(a,b)&x=eq.1", "/rest/v1/t?select=id,n(a,b)&x=eq.1&order=id.asc"},
      {"/rest/v1/t?select=day&order=day.asc.nullsfirst",
       "/rest/v1/t?select=day,id&order=day.asc.nullsfirst,id.asc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyed_list(c.path).path, c.keyed) << c.path;
  }
}

TEST(PageKeys, TheNextPageStartsAfterTheLastRowInEveryKey) {
  const std::vector<OrderKey> order = keyed_list("/rest/v1/t?order=score.desc,day.asc").order;
  const struct {
    Json last;
    std::string after;  // decoded
  } cases[] = {
      {{{"score", 5}, {"day", "2024-03-01"}, {"id", 9}},
       R"((score.lt.5,and(score.eq.5,or(day.gt."2024-03-01",day.is.null)),)"
       R"(and(score.eq.5,day.eq."2024-03-01",id.gt.9)))"},
      // Ascending nulls come last: after a null day only the ids of null days follow.
      {{{"score", 5}, {"day", nullptr}, {"id", 9}},
       R"((score.lt.5,and(score.eq.5,day.is.null,id.gt.9)))"},
      // A quote or a comma in a value cannot end the condition.
      {{{"score", 1}, {"day", "a\",b)"}, {"id", 2}},
       R"x((score.lt.1,and(score.eq.1,or(day.gt."a\",b)",day.is.null)),)x"
       R"x(and(score.eq.1,day.eq."a\",b)",id.gt.2)))x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rows_after(order, c.last), "or=" + percent_encode(c.after)) << c.last;
  }
  // Descending nulls come first: every day that is not null follows one that is.
  EXPECT_EQ(
      rows_after(keyed_list("/rest/v1/t?order=day.desc").order, {{"day", nullptr}, {"id", 3}}),
      "or=" + percent_encode("(day.not.is.null,and(day.is.null,id.gt.3))"));
}

std::vector<testing::LoggedRequest> visit_reads(const testing::HostedBackend& backend) {
  std::vector<testing::LoggedRequest> seen;
  for (const auto& request : backend.requests()) {
    if (request.path() == "/rest/v1/visits") {
      seen.push_back(request);
    }
  }
  return seen;
}

class EveryPage : public HostedClientTest {
 protected:
  void SetUp() override {
    HostedClientTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.execute(
        "CREATE TABLE visits (id INTEGER PRIMARY KEY, organization_id TEXT, day TEXT, "
        "score INTEGER)");
    // Ties on both sort keys and null days, which sort last ascending.
    for (const auto& [day, score] : std::vector<std::pair<Json, int>>{{"2024-03-02", 1},
                                                                      {nullptr, 1},
                                                                      {"2024-03-01", 2},
                                                                      {"2024-03-01", 1},
                                                                      {"2024-03-01", 1},
                                                                      {nullptr, 2},
                                                                      {"2024-03-02", 1}}) {
      backend.query("INSERT INTO visits (organization_id, day, score) VALUES ('org-a', ?, ?)",
                    {day, score});
    }
    token = std::string(store_session_of(kAlice).access_token.view());
  }

  std::vector<testing::LoggedRequest> reads() const { return visit_reads(backend); }

  std::string token;
};

TEST_F(EveryPage, EveryRowComesOnceInOrderUnderARowCapOfTwo) {
  backend.set_max_rows(2);
  auto read = fetch_counted_pages(settings(), token,
                                  "/rest/v1/visits?select=id,day,score&order=day.asc,score.desc",
                                  visit_form());
  ASSERT_TRUE(read) << describe(read.error());
  EXPECT_TRUE(read->complete);
  std::vector<std::int64_t> ids;
  for (const Visit& visit : read->rows) {
    ids.push_back(visit.id);
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{3, 4, 5, 1, 7, 6, 2}));
  const auto sent = reads();
  ASSERT_EQ(sent.size(), 4u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // Counted once; every page from the start of what is left, never by an offset.
    EXPECT_EQ(sent[i].header("Prefer"), i == 0 ? "count=exact" : "") << i;
    EXPECT_EQ(sent[i].header("Range"), "0-999") << i;
    EXPECT_EQ(sent[i].target.find("offset"), std::string::npos) << sent[i].target;
  }
}

TEST_F(EveryPage, AListCutToItsFirstRowsAndOneThatShrankAreToldApart) {
  backend.set_max_rows(2);
  auto first = fetch_every_page(settings(), token, "/rest/v1/visits?select=id,day,score",
                                visit_form(), {.most = 3});
  ASSERT_TRUE(first) << describe(first.error());
  EXPECT_EQ(first->size(), 3u);
  EXPECT_EQ(reads().back().header("Range"), "0-0");  // only the one row still wanted
  // Rows that go while the list is read leave it incomplete, not failed.
  backend.clear_requests();
  std::size_t pages = 0;
  auto shrinking = read_every_page(
      settings(), token, "/rest/v1/visits?select=id,day,score", {},
      [&](int status, std::string_view body) -> std::expected<PageRows, CloudError> {
        if (++pages == 1) {
          backend.execute("DELETE FROM visits WHERE id > 3");
        }
        MIREVAST_TRY(Json rows, read_row_array(status, body));
        return PageRows{rows.size(), rows.empty() ? Json() : rows.back(), Json()};
      });
  ASSERT_TRUE(shrinking);
  EXPECT_EQ(shrinking->counted, 7u);
  EXPECT_EQ(shrinking->read, 3u);
  EXPECT_FALSE(shrinking->whole());
}

// A pager's pages of a list of 45 visits, newest day first, ten and three days alike.
class WindowPages : public HostedClientTest {
 protected:
  static constexpr std::string_view kPath =
      "/rest/v1/visits?select=id,day,score&organization_id=eq.org-a&order=day.desc";

  void SetUp() override {
    HostedClientTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.execute(
        "CREATE TABLE visits (id INTEGER PRIMARY KEY, organization_id TEXT, day TEXT, "
        "score INTEGER)");
    backend.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45) INSERT INTO "
        "visits (organization_id, day, score) SELECT 'org-a', date('2024-03-01', '+' || (i % 15) "
        "|| ' days'), i FROM n");
    token = std::string(store_session_of(kAlice).access_token.view());
    auto every = fetch_every_page(settings(), token, kPath, visit_form());
    ASSERT_TRUE(every) << describe(every.error());
    for (const Visit& visit : *every) {
      listed.push_back(visit.id);
    }
  }

  // The ids of the page, checked against the whole list and its count.
  std::vector<std::int64_t> page(std::uint64_t offset, std::uint64_t limit = 10,
                                 std::int64_t total = 45) {
    backend.clear_requests();
    auto window = fetch_row_window(settings(), token, kPath, visit_form(), offset, limit);
    EXPECT_TRUE(window) << describe(window.error());
    std::vector<std::int64_t> ids;
    if (window) {
      EXPECT_EQ(window->total, total) << offset;
      for (const Visit& visit : window->rows) {
        ids.push_back(visit.id);
      }
    }
    return ids;
  }

  std::vector<std::int64_t> listed_from(std::size_t offset, std::size_t count = 10) const {
    const auto end = std::min(listed.size(), offset + count);
    return {listed.begin() + static_cast<long>(offset), listed.begin() + static_cast<long>(end)};
  }

  std::vector<testing::LoggedRequest> reads() const { return visit_reads(backend); }

  std::string token;
  std::vector<std::int64_t> listed;
};

TEST_F(WindowPages, APageAfterOneReadBeforeStartsAfterItsLastRow) {
  EXPECT_EQ(page(0), listed_from(0));
  for (std::uint64_t offset : {10, 20, 30, 40}) {
    EXPECT_EQ(page(offset), listed_from(offset)) << offset;
    const auto sent = reads();
    ASSERT_EQ(sent.size(), 1u) << offset;
    // No offset for the backend to walk: the rows after the keys of the page before.
    EXPECT_EQ(sent[0].header("Range"), "0-9");
    EXPECT_NE(sent[0].target.find("&or="), std::string::npos) << sent[0].target;
    EXPECT_NE(sent[0].target.find("order=day.desc,id.asc"), std::string::npos) << sent[0].target;
  }
  // Back to a page read before: again after the page in front of it.
  EXPECT_EQ(page(20), listed_from(20));
  EXPECT_EQ(reads().at(0).header("Range"), "0-9");
}

TEST_F(WindowPages, APageNearTheEndIsCountedBackFromIt) {
  EXPECT_EQ(page(0), listed_from(0));
  EXPECT_EQ(page(40), listed_from(40));
  auto sent = reads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("Range"), "0-4");
  EXPECT_NE(sent[0].target.find("order=day.asc,id.desc"), std::string::npos) << sent[0].target;
  EXPECT_EQ(page(30), listed_from(30));
  EXPECT_EQ(reads().at(0).header("Range"), "5-14");
  // In the front half, or before anything was counted, a page is asked for by its offset.
  EXPECT_EQ(page(12, 5), listed_from(12, 5));
  EXPECT_EQ(reads().at(0).header("Range"), "12-16");
}

TEST_F(WindowPages, AListThatChangesBetweenPagesNeitherRepeatsNorLosesRows) {
  EXPECT_EQ(page(0), listed_from(0));
  // A visit that sorts first arrives: the next page still follows the rows shown.
  backend.execute(
      "INSERT INTO visits (organization_id, day, score) VALUES ('org-a', '2024-12-31', 0)");
  EXPECT_EQ(page(10, 10, 45), listed_from(10));
  // Visits at the end go: the count read before no longer holds, so the end is found by offset.
  backend.execute(
      "DELETE FROM visits WHERE id IN (SELECT id FROM visits ORDER BY day, id DESC "
      "LIMIT 4)");
  EXPECT_EQ(page(40, 10, 42), std::vector<std::int64_t>({listed[39], listed[40]}));
}

TEST_F(WindowPages, UnderARowCapAPageIsFilledByTheKeysOfItsLastRows) {
  EXPECT_EQ(page(0), listed_from(0));
  backend.set_max_rows(3);
  EXPECT_EQ(page(10), listed_from(10));
  const auto sent = reads();
  ASSERT_EQ(sent.size(), 4u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.target.find("offset"), std::string::npos) << request.target;
    EXPECT_NE(request.target.find("&or="), std::string::npos) << request.target;
  }
  EXPECT_EQ(sent[0].header("Prefer"), "count=exact");
  EXPECT_EQ(sent[3].header("Range"), "0-0");
}

}  // namespace
}  // namespace mirevast::cloud
