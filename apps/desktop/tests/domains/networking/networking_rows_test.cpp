// The hosted networking rows read strictly from the backend's answers and written camelCase
// for the front end.

#include "domains/networking/networking_rows.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cloud/hosted_rows.hpp"

namespace mirevast::networking {
namespace {

// Feeds JSON bodies to the shared parser, each time with a row form that says which columns the
// row has, then checks either the camelCase text written from the row or the logged complaint.
// Rows travel two ways: parse_created_row yields one row and complains without a position, while
// parse_row_list yields a vector and adds line and column to its complaint. The tests share no
// state beyond these string helpers, so they can run in any order. This lead fragment leaves out
// the braces and ai_score, so that a case can supply its own score.
constexpr std::string_view kLead =
    R"("id":"l1","platform":"tiktok","platform_user_id":"anna.k","display_name":"Anna",)"
    R"("status":"new","created_at":"2026-01-01T00:00:00Z")";

// The extra text must bring its own leading comma, because the fragment ends right after a value.
std::string lead_with(std::string_view more) {
  return "{" + std::string(kLead) + std::string(more) + "}";
}

// What the log says; the user reads only the fixed text.
std::string failure(const cloud::CloudError& error) {
  return cloud::log_text(error);
}

TEST(NetworkingRows, ALeadRowIsReadWholeOrRefused) {
  // The loop puts this in front of each complaint in the table, so the entries hold just the part
  // that differs.
  const std::string_view malformed = "unexpected response: malformed response: ";
  struct Case {
    std::string body;
    std::string complaint;  // empty: the row reads
  };
  // The table also fixes which complaint wins. The row with status 7 lacks display_name and
  // created_at too, yet the wrong type is reported; the row lacking both of those without a wrong
  // type names display_name. Column names are case-sensitive, so "Platform" leaves `platform`
  // missing, while unknown columns such as organization_id are skipped whatever they hold.
  // 9223372036854775808 is one more than a signed 64-bit integer can hold, and is called an
  // invalid value, not an invalid type.
  const Case cases[] = {
      {lead_with(R"(,"ai_score":40,"organization_id":"o1","updated_at":{"x":[1]})"), ""},
      {lead_with(R"(,"ai_score":40,"source_content_id":null)"), ""},
      {lead_with(R"(,"ai_score":1.5)"), "invalid type"},
      {lead_with(R"(,"ai_score":null)"), "invalid type"},
      {lead_with(R"(,"ai_score":"40")"), "invalid type"},
      {lead_with(R"(,"ai_score":9223372036854775808)"), "invalid value"},
      {lead_with(R"(,"ai_score":40,"status":"new")"), "duplicate field `status`"},
      {R"({"id":1,"platform":"p","platform_user_id":"u","display_name":"d","status":"s",)"
       R"("ai_score":1,"created_at":"c"})",
       "invalid type: integer `1`, expected a string"},
      {R"({"id":"l","Platform":"p","platform_user_id":"u","display_name":"d","status":"s",)"
       R"("ai_score":1,"created_at":"c"})",
       "missing field `platform`"},
      {R"({"id":"l","platform":"p","platform_user_id":"u","status":"s","ai_score":1})",
       "missing field `display_name`"},
      {R"({"id":"l","platform":"p","platform_user_id":"u","status":7,"ai_score":1})",
       "invalid type: integer `7`"},
      {R"("a lead")", "invalid type: string"},
  };
  for (const Case& c : cases) {
    auto row = cloud::parse_created_row(200, c.body, lead_row_form());
    if (c.complaint.empty()) {
      ASSERT_TRUE(row) << c.body << ": " << failure(row.error());
      EXPECT_EQ(row->ai_score, 40);
      // One text serves both accepted cases: source_content_id is absent in the first and null in
      // the second, and either way it is written as null. Optional columns are written out as
      // null, not dropped.
      EXPECT_EQ(cloud_lead_json(*row).dump(),
                R"({"id":"l1","platform":"tiktok","platformUserId":"anna.k",)"
                R"("displayName":"Anna","status":"new","aiScore":40,"sourceContentId":null,)"
                R"("firstContactAt":null,"lastContactAt":null,)"
                R"("createdAt":"2026-01-01T00:00:00Z"})");
      continue;
    }
    ASSERT_FALSE(row) << c.body;
    // Compares the beginning only, since entries such as "invalid type" stop before the detail
    // that names the value found.
    EXPECT_TRUE(failure(row.error()).starts_with(std::string(malformed) + c.complaint))
        << failure(row.error());
  }
}

TEST(NetworkingRows, TheOtherRowsReadTheirOwnColumns) {
  // account_name, account_avatar_url and last_synced_at are absent here while follower_count is
  // null; all four must come out as null.
  auto connection = cloud::parse_created_row(
      200,
      R"({"id":"s1","platform":"instagram","account_id":"a","follower_count":null,)"
      R"("status":"connected","scope":"basic","connected_at":"t","last_error":"token_expired"})",
      social_connection_row_form());
  ASSERT_TRUE(connection) << failure(connection.error());
  EXPECT_EQ(cloud_social_connection_json(*connection).dump(),
            R"({"id":"s1","platform":"instagram","accountId":"a","accountName":null,)"
            R"("accountAvatarUrl":null,"followerCount":null,"status":"connected",)"
            R"("scope":"basic","connectedAt":"t","lastSyncedAt":null,)"
            R"("lastError":"token_expired"})");
  // The same count one past the signed 64-bit maximum must refuse the whole row, not wrap or turn
  // into null.
  EXPECT_FALSE(cloud::parse_created_row(
      200,
      R"({"id":"s1","platform":"i","account_id":"a","follower_count":9223372036854775808,)"
      R"("status":"c","scope":"b","connected_at":"t"})",
      social_connection_row_form()));

  // Given an array, the parser takes the last element. The first one has nothing but an id and
  // would be refused if it were read. The made-up status shows that the reader takes any text
  // there.
  auto message = cloud::parse_created_row(
      200,
      R"([{"id":"m0"},{"id":"m1","lead_id":"l","template_id":"t","status":"whatever",)"
      R"("drafted_text":"Hi","approved_at":null,"created_at":"c","organization_id":"o"}])",
      outreach_message_row_form());
  ASSERT_TRUE(message) << failure(message.error());
  EXPECT_EQ(cloud_outreach_message_json(*message).dump(),
            R"({"id":"m1","leadId":"l","templateId":"t","status":"whatever",)"
            R"("draftedText":"Hi","approvedAt":null,"markedSentAt":null,"createdAt":"c"})");
  // One body for each way to fail: a required column absent, a required text given as a number,
  // and an optional text given as a boolean. Optional means absent or null, not any type.
  for (
      std::string_view body :
      {R"({"id":"m","template_id":"t","status":"s","drafted_text":"d"})",
       R"({"id":"m","lead_id":3,"template_id":"t","status":"s","drafted_text":"d","created_at":"c"})",
       R"({"id":"m","lead_id":"l","template_id":"t","status":"s","drafted_text":"d",)"
       R"("marked_sent_at":true,"created_at":"c"})"}) {
    EXPECT_FALSE(cloud::parse_created_row(200, body, outreach_message_row_form())) << body;
  }
  // This body lacks created_at as well, but lead_id is the one named. Matching the end of the text
  // also shows that no position follows it.
  auto missing = cloud::parse_created_row(
      200, R"({"id":"m","template_id":"t","status":"s","drafted_text":"d"})",
      outreach_message_row_form());
  EXPECT_TRUE(failure(missing.error()).ends_with("missing field `lead_id`"));
}

TEST(NetworkingRows, AListNamesTheLineAndColumnOfTheRowItRefuses) {
  const std::string first =
      R"({"id":"t1","name":"A","body":"B","created_at":"c","updated_at":"u"})";
  auto rows = cloud::parse_row_list(200, "[" + first + "]", outreach_template_row_form());
  ASSERT_TRUE(rows);
  EXPECT_EQ(cloud_outreach_template_json(rows->front()).dump(),
            R"({"id":"t1","name":"A","body":"B","createdAt":"c","updatedAt":"u"})");
  // Whitespace around and inside the brackets is accepted, and an empty list is a success with no
  // rows.
  EXPECT_TRUE(cloud::parse_row_list(200, " [ ] ", outreach_template_row_form())->empty());

  const std::string second = R"({"id":"t2","name":"A","body":"B","created_at":"c"})";
  auto refused = cloud::parse_row_list(200, "[\n" + first + ",\n  " + second + "\n]",
                                       outreach_template_row_form());
  ASSERT_FALSE(refused);
  EXPECT_EQ(failure(refused.error()),
            "unexpected response: malformed response: missing field "
            "`updated_at` at line 3 column " +
                std::to_string(2 + second.size()));

  // Lacks created_at and updated_at too, so the test shows that the repeated field is reported
  // ahead of the missing ones.
  const std::string repeated = R"({"id":"t2","body":"x","name":"A","body":"B"})";
  refused =
      cloud::parse_row_list(200, "[" + first + "," + repeated + "]", outreach_template_row_form());
  ASSERT_FALSE(refused);
  // The sum again lands on the closing brace, not on the second `body` key: one bracket, the first
  // row, a comma, then the full length of the repeated row, which is first.size() +
  // repeated.size() + 2.
  EXPECT_EQ(failure(refused.error()),
            "unexpected response: malformed response: duplicate field `body` at "
            "line 1 column " +
                std::to_string(2 + first.size() + 1 + repeated.size() - 1));
  // Value reading keeps no positions, and refuses a repeat as well.
  EXPECT_FALSE(cloud::parse_created_row(200, repeated, outreach_template_row_form()));
}

}  // namespace
}  // namespace mirevast::networking
