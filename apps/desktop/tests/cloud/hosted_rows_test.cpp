// The hosted backend's answers read as rows, and the values and ids that go into a query.

#include <gtest/gtest.h>

#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::cloud {
namespace {

// The id and the amount must stand in each row, the description may be missing: bodies below leave
// it out and still parse, while a row without amount_cents is refused.
struct PayoutRow {
  std::string id;
  std::int64_t amount_cents = 0;
  std::optional<std::string> description;
};

// The form is built once, on the first call, and handed out by reference after that. It ties each
// JSON key to its member and so decides which rows the parsers below accept.
const base::RecordForm<PayoutRow>& payout_form() {
  static const base::RecordForm<PayoutRow> form{
      "PayoutRow",
      {
          base::json_only_field("id", &PayoutRow::id, base::TextForm{}),
          base::json_only_field("amount_cents", &PayoutRow::amount_cents, base::Int64Form{}),
          base::json_only_field("description", &PayoutRow::description, base::OptionalTextForm{}),
      }};
  return form;
}

// What the log keeps; the user's text never holds the body (see below).
std::string failure_text(const CloudError& error) {
  return log_text(error);
}

TEST(HostedRows, ACreatedRowIsTheLastOfTheAnswer) {
  auto row = parse_created_row(201, R"([{"id":"a","amount_cents":1},{"id":"b","amount_cents":2}])",
                               payout_form());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, "b");
  // A bare object is taken as well as an array, and a key the form does not know ("extra") is
  // passed over.
  row = parse_created_row(200, R"({"id":"c","amount_cents":3,"extra":true})", payout_form());
  ASSERT_TRUE(row);
  EXPECT_EQ(row->id, "c");

  // A success status is not enough: an empty array, a plain null and an array whose last element
  // is null all count as no row.
  const std::pair<int, std::string_view> empty[] = {{201, "[]"}, {201, "null"}, {201, "[1, null]"}};
  for (const auto& [status, body] : empty) {
    auto missing = parse_created_row(status, body, payout_form());
    ASSERT_FALSE(missing) << body;
    EXPECT_EQ(failure_text(missing.error()), "unexpected response: empty response");
  }
}

TEST(HostedRows, StatusesFromFourHundredCarryTheBodyAsItCame) {
  // With the empty body the log line ends right after the prefix, so nothing is made up in its
  // place.
  for (std::string_view body : {R"({"code":"23505","message":"duplicate key"})", ""}) {
    auto row = parse_created_row(409, body, payout_form());
    ASSERT_FALSE(row);
    EXPECT_EQ(failure_text(row.error()), "unexpected response: " + std::string(body));
    // The user's text is the same for both bodies; only the log text carries what the backend
    // said.
    EXPECT_EQ(describe(row.error()), "Unerwartete Antwort vom Cloud-Dienst.");
  }
  // The border is exact: the same "[]" is an empty list at 399 and a failure at 400.
  EXPECT_TRUE(parse_row_list(399, "[]", payout_form()));
  EXPECT_FALSE(parse_row_list(400, "[]", payout_form()));
}

TEST(HostedRows, AListIsReadWholeOrNotAtAll) {
  // White space and line breaks around the array do no harm.
  auto rows = parse_row_list(
      200, " \n[{\"id\":\"a\",\"amount_cents\":1},{\"id\":\"b\",\"amount_cents\":2}]\r\n",
      payout_form());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[1].id, "b");
  // In turn: a second row without its amount, text after the array, an object instead of an array,
  // 7.0 where an integer is due, and a key given twice. In the first body row "a" is good, yet no
  // part of the list is returned.
  for (std::string_view body :
       {R"([{"id":"a","amount_cents":1},{"id":"b"}])", "[] x", "{}",
        R"([{"id":"a","amount_cents":7.0}])", R"([{"id":"a","id":"b","amount_cents":1}])"}) {
    auto refused = parse_row_list(200, body, payout_form());
    ASSERT_FALSE(refused) << body;
    EXPECT_TRUE(
        failure_text(refused.error()).starts_with("unexpected response: malformed response: "))
        << failure_text(refused.error());
  }
  // 204 is a success, but its empty body holds no row to read back.
  EXPECT_FALSE(parse_created_row(204, "", payout_form()));
}

TEST(RestQuery, ValuesAreEncodedAndIdsKeepTheirForm) {
  EXPECT_EQ(percent_encode("a&b c"), "a%26b%20c");
  // Letters outside ASCII are encoded byte by byte from UTF-8, so "ü" becomes %C3%BC. Of the
  // marks, -._~ stay as they are and the slash does not.
  EXPECT_EQ(percent_encode("Grüße-._~/"), "Gr%C3%BC%C3%9Fe-._~%2F");
  // Only the value is encoded. A bare & would end the filter and start another query parameter.
  EXPECT_EQ(eq_filter("agent_operation_id", "a&b"), "agent_operation_id=eq.a%26b");
  EXPECT_TRUE(checked_uuid("8e5a1fc2-1a56-4a2e-9d1b-0c2f3e4d5a6b"));
  EXPECT_TRUE(checked_integer_id("42"));
  // Neither check lets one of these through. The fifth is a UUID one digit short, and the last has
  // twenty digits, more than a signed 64-bit integer can hold.
  for (std::string_view id : {"1&or=(x)", "", "-1", "1.5", "8e5a1fc2-1a56-4a2e-9d1b-0c2f3e4d5a6",
                              "12345678901234567890"}) {
    EXPECT_FALSE(checked_integer_id(id)) << id;
    EXPECT_FALSE(checked_uuid(id)) << id;
  }
}

TEST(PagedRead, TheTotalIsTheNumberAfterTheLastSlash) {
  // Spaces around the number and a single plus sign are accepted. A star, a missing slash, nothing
  // after the slash, a trailing letter, a number too large for 64 bits and a double sign all give
  // no total.
  const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
      {"0-24/137", 137},
      {"0-24/ 137 ", 137},
      {"*/0", 0},
      {"0-24/+5", 5},
      {"0-24/*", std::nullopt},
      {"0-24", std::nullopt},
      {"0-24/", std::nullopt},
      {"0-24/1x", std::nullopt},
      {"0-24/99999999999999999999", std::nullopt},
      {"0-24/+-5", std::nullopt},
  };
  for (const auto& [header, total] : cases) {
    EXPECT_EQ(read_content_range_total(header), total) << header;
  }
}

TEST(Membership, ExactlyOneRowNamesTheOrganisation) {
  EXPECT_EQ(parse_unique_membership(200, R"([{"organization_id":"o1","role":"owner"}])"), "o1");
  // Rows are counted, not different names: two rows that both say o1 are still refused.
  for (std::string_view body : {"[]", R"([{"organization_id":"o1"},{"organization_id":"o1"}])"}) {
    auto none = parse_unique_membership(200, body);
    ASSERT_FALSE(none);
    EXPECT_EQ(describe(none.error()), "Keine eindeutige Organisation für dieses Konto gefunden.");
  }
  // One row with a null id is a broken answer, kept apart from the case of no unique organisation.
  auto malformed = parse_unique_membership(200, R"([{"organization_id":null}])");
  ASSERT_FALSE(malformed);
  EXPECT_EQ(malformed.error().kind, CloudError::Kind::unexpected_response);
}

TEST(OrganizationCache, AnEntryLivesUnderTwoMinutesAndIsForgottenAfterwards) {
  std::chrono::steady_clock::time_point now{};
  // The cache asks this lambda for the time, and the lambda reads the local variable by reference,
  // so moving the variable ages the entries without any waiting.
  OrganizationCache cache([&] { return now; });
  cache.store("token-a", "o1");
  // At 119.999 seconds the entry is still found; the millisecond added further down makes it
  // exactly 120, and it is gone.
  now += std::chrono::seconds(119) + std::chrono::milliseconds(999);
  EXPECT_EQ(cache.find("token-a"), "o1");
  EXPECT_EQ(cache.find("token-b"), std::nullopt);
  now += std::chrono::milliseconds(1);
  EXPECT_EQ(cache.find("token-a"), std::nullopt);
  cache.store("token-b", "o2");  // sweeps the stale entry
  EXPECT_EQ(cache.find("token-b"), "o2");
}

}  // namespace
}  // namespace mirevast::cloud
