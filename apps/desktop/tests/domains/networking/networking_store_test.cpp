// The local networking store over an encrypted live database: leads of one scope in rating
// order, the search through the index of the searched columns, the schema's keys and cascades,
// records read whole, and the account's default template found, promoted or made.

#include "domains/networking/networking_store.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/json.hpp"
#include "base/json_list.hpp"
#include "db/statement.hpp"
#include "db/typed_columns.hpp"
#include "support/live_database.hpp"

namespace mirevast::networking {
namespace {

std::vector<std::string> display_names(const std::vector<LeadRecord>& rows) {
  std::vector<std::string> out;
  for (const LeadRecord& row : rows) {
    out.push_back(row.display_name);
  }
  return out;
}

class NetworkingStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto acquired = live.pool().acquire();
    ASSERT_TRUE(acquired);
    connection.emplace(std::move(*acquired));
    db = connection->get();
  }

  // The engine's answer to a statement that should be refused.
  bool refused(const std::string& sql) { return !db::execute_script(db, sql); }

  testing::LiveDatabase live;
  std::optional<db::PooledConnection> connection;
  sqlite3* db = nullptr;
};

TEST_F(NetworkingStoreTest, LoadsOneOrganisationAndScopeInRatingOrder) {
  live.exec(R"sql(
    INSERT INTO organizations (id, name) VALUES (2, 'Andere');
    INSERT INTO leads (id, organization_id, scope, platform, platform_user_id, display_name,
                       status, ai_score, source_content_id, created_at)
      VALUES (1, 1, 'local', 'instagram', 'a', 'Alt', 'new', 40, NULL, '2026-01-01 00:00:00'),
             (2, 1, 'local', 'tiktok', 'b', 'Neu', 'converted', 40, 'v-1', '2026-02-01 00:00:00'),
             (3, 1, 'local', 'tiktok', 'c', 'Gleich', 'new', 40, NULL, '2026-01-01 00:00:00'),
             (4, 1, 'local', 'instagram', 'd', 'Top', 'new', 90, NULL, '2025-01-01 00:00:00'),
             (5, 1, 'unattributed', 'instagram', 'e', 'Fremd', 'new', 99, NULL, '2026-01-01'),
             (6, 1, 'cloud:o1', 'instagram', 'f', 'Wolke', 'new', 99, NULL, '2026-01-01'),
             (7, 2, 'local', 'instagram', 'g', 'Andere', 'new', 99, NULL, '2026-01-01');
  )sql");
  auto rows = load_leads(db, 1, "local");
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(display_names(*rows), (std::vector<std::string>{"Top", "Neu", "Alt", "Gleich"}));
  EXPECT_EQ((*rows)[1].platform_user_id, "b");
  EXPECT_EQ((*rows)[1].source_content_id, "v-1");
  EXPECT_EQ((*rows)[2].source_content_id, std::nullopt);
  EXPECT_EQ(lead_json((*rows)[2]).dump(),
            R"({"id":1,"organizationId":1,"platform":"instagram","platformUserId":"a",)"
            R"("displayName":"Alt","status":"new","aiScore":40,"sourceContentId":null,)"
            R"("firstContactAt":null,"lastContactAt":null,"createdAt":"2026-01-01 00:00:00"})");

  auto converted = load_leads(db, 1, "local", "converted");
  ASSERT_TRUE(converted);
  EXPECT_EQ(display_names(*converted), (std::vector<std::string>{"Neu"}));
  for (std::string_view status : {"", "Converted", "unknown"}) {
    EXPECT_TRUE(load_leads(db, 1, "local", status)->empty()) << status;
  }
  EXPECT_TRUE(load_leads(db, 1, "cloud:o2")->empty());

  EXPECT_EQ(get_lead(db, 6, "local").error().kind, db::DbErrorKind::row_not_found);
  EXPECT_EQ(set_lead_score(db, 6, "local", 1).error().kind, db::DbErrorKind::row_not_found);
  EXPECT_EQ(live.integer("SELECT ai_score FROM leads WHERE id = 6"), 99);
}

// The lists are written straight from the rows and sorted apart from SQLite: they must hold
// what the records' own JSON forms write in the order of load_leads, byte for byte, ties and
// every kind of value included, and refuse what the record's reader refuses.
TEST_F(NetworkingStoreTest, TheWrittenListsAreTheRecordsJsonInTheirOrder) {
  live.exec(R"sql(
    INSERT INTO leads (id, organization_id, scope, platform, platform_user_id, display_name,
                       status, ai_score, source_content_id, first_contact_at, last_contact_at,
                       created_at)
      VALUES (1, 1, 'local', 'tiktok', 'a', 'Ä "Zitat" \ Tab' || char(9) || char(1) || ' 😀',
              'contacted', 25, 'v-1', '2026-01-02 10:00:00', '2026-01-03 10:00:00',
              '2026-01-01 00:00:00'),
             (2, 1, 'local', 'instagram', 'b', 'Zeile' || char(10) || 'zwei', 'new', 40, NULL,
              NULL, NULL, '2026-01-01 00:00:00'),
             (3, 1, 'local', 'tiktok', 'c', 'Gleich', 'new', 40, NULL, NULL, NULL,
              '2026-01-01 00:00:00'),
             (4, 1, 'local', 'tiktok', 'd', 'Später', 'new', 40, NULL, NULL, NULL,
              '2026-01-01 00:00:01'),
             (5, 1, 'local', 'tiktok', 'e', 'Oben', 'replied', 90, NULL, NULL, NULL, '2025-01-01'),
             (6, 1, 'cloud:o1', 'tiktok', 'f', 'Wolke', 'new', 99, NULL, NULL, NULL, '2026-01-01');
  )sql");
  const auto records = load_leads(db, 1, "local").value();
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(leads_json_text(db, 1, "local").value(), json_list(records, lead_json).dump());
  EXPECT_EQ(leads_json_text(db, 1, "local", "new").value(),
            json_list(load_leads(db, 1, "local", "new").value(), lead_json).dump());
  EXPECT_EQ(leads_json_text(db, 1, "cloud:o2").value(), "[]");

  EXPECT_EQ(matching_leads_json_text(db, "local", "niemand").value(), "[]");
  EXPECT_EQ(
      matching_leads_json_text(db, "local", "TOK").value(),
      json_list(std::vector{records[0], records[1], records[3], records[4]}, lead_json).dump());

  live.exec("UPDATE leads SET ai_score = 40.5 WHERE id = 3");
  const auto refused = leads_json_text(db, 1, "local");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, load_leads(db, 1, "local").error().message);
}

// The ids of a written list of leads.
std::vector<std::int64_t> lead_ids(const std::string& text) {
  std::vector<std::int64_t> ids;
  for (const Json& lead : Json::parse(text)) {
    ids.push_back(lead["id"].get<std::int64_t>());
  }
  return ids;
}

// A query of three characters or more is looked up in the index of the searched columns, which
// folds more letters than LIKE: what LIKE does not match stays out, and every write of a lead,
// by any statement, reaches the index.
TEST_F(NetworkingStoreTest, TheSearchIndexFindsWhatLikeFindsAfterEveryWrite) {
  live.exec(R"sql(
    INSERT INTO leads (id, organization_id, scope, platform, platform_user_id, display_name,
                       status, ai_score)
      VALUES (1, 1, 'local', 'tiktok', 'anna.k', 'Änne Müller', 'new', 10),
             (2, 1, 'local', 'instagram', 'ben"b', 'änne', 'new', 20),
             (3, 1, 'cloud:o1', 'tiktok', 'x', 'Änne Fremd', 'new', 30);
  )sql");
  const auto found = [&](std::string_view query) {
    return lead_ids(matching_leads_json_text(db, "local", query).value());
  };
  using Ids = std::vector<std::int64_t>;
  const struct {
    std::string_view query;
    Ids ids;
  } cases[] = {
      {"Änn", {1}}, {"ÄNNE m", {1}}, {"nne", {2, 1}}, {"n\"b", {2}}, {"tok", {1}}, {"änne f", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(found(c.query), c.ids) << c.query;
  }
  const auto page = matching_leads_page_text(db, "local", "nne", {1, 1}).value();
  EXPECT_EQ(page.total, 2);
  EXPECT_EQ(lead_ids(page.items), Ids{1});

  live.exec("UPDATE leads SET display_name = 'Clara' WHERE id = 1");
  ASSERT_TRUE(set_lead_status(db, 2, "local", "replied"));
  EXPECT_EQ(found("Änn"), Ids{});
  EXPECT_EQ(found("CLAR"), Ids{1});
  EXPECT_EQ(found("repl"), Ids{2});
  ASSERT_TRUE(delete_lead_row(db, 2, "local"));
  EXPECT_EQ(found("nne"), Ids{});
  EXPECT_EQ(live.integer("SELECT count(*) FROM lead_search"), 2);
}

TEST_F(NetworkingStoreTest, TheSchemaKeepsLeadsTemplatesAndMessagesTogether) {
  live.exec(R"sql(
    INSERT INTO leads (id, organization_id, scope, platform, platform_user_id, display_name)
      VALUES (1, 1, 'cloud:o1', 'tiktok', 'anna', 'Anna');
    INSERT INTO outreach_templates (id, organization_id, scope, name, body, is_default)
      VALUES (10, 1, 'cloud:o1', 'T', 'B', 2), (11, 1, 'local', 'T', 'B', 1);
    INSERT INTO outreach_messages (organization_id, lead_id, template_id, drafted_text, scope)
      VALUES (1, 1, 10, 'x', 'cloud:o1');
  )sql");
  // One lead per platform user on the device, whichever account holds it; case counts.
  EXPECT_TRUE(
      refused("INSERT INTO leads (organization_id, scope, platform, platform_user_id, "
              "display_name) VALUES (1, 'local', 'tiktok', 'anna', 'A')"));
  EXPECT_FALSE(
      refused("INSERT INTO leads (organization_id, scope, platform, platform_user_id, "
              "display_name) VALUES (1, 'local', 'tiktok', 'Anna', 'A')"));
  // One default per account.
  EXPECT_TRUE(
      refused("INSERT INTO outreach_templates (organization_id, scope, name, body, "
              "is_default) VALUES (1, 'local', 'T', 'B', 1)"));
  EXPECT_TRUE(refused("DELETE FROM outreach_templates WHERE id = 10"));

  auto marked = get_outreach_template(db, 10, "cloud:o1");
  ASSERT_TRUE(marked) << marked.error().message;
  EXPECT_EQ(outreach_template_json(*marked)["isDefault"], true);

  ASSERT_TRUE(delete_lead_row(db, 1, "cloud:o1"));
  EXPECT_EQ(live.integer("SELECT count(*) FROM outreach_messages"), 0);
  EXPECT_EQ(delete_lead_row(db, 1, "cloud:o1").error().kind, db::DbErrorKind::row_not_found);

  // A record is read whole: a NULL where it holds a text fails the read.
  auto stmt = db::Statement::prepare(db, "SELECT NULL AS id, 1 AS organization_id");
  ASSERT_TRUE(stmt);
  ASSERT_TRUE(stmt->step());
  EXPECT_FALSE(read_lead_row(db::TypedColumns(*stmt)));
}

TEST_F(NetworkingStoreTest, TheDefaultTemplateIsFoundPromotedOrMade) {
  // The template the schema seeds belongs to nobody and is never promoted.
  ASSERT_EQ(live.integer("SELECT count(*) FROM outreach_templates WHERE scope = 'unattributed'"),
            1);
  auto made = get_or_create_default_template(db, "local", "Outreach", "Hallo {name}");
  ASSERT_TRUE(made) << made.error().message;
  EXPECT_EQ(made->name, "Outreach");
  EXPECT_EQ(made->body, "Hallo {name}");
  EXPECT_TRUE(made->is_default);
  EXPECT_EQ(made->organization_id, 1);
  EXPECT_EQ(
      live.text("SELECT scope FROM outreach_templates WHERE id = " + std::to_string(made->id)),
      "local");
  EXPECT_EQ(get_or_create_default_template(db, "local", "Anders", "Anders")->id, made->id);

  // Without a default, the oldest is promoted with its own name and body; on a tie, the lower id.
  live.exec(R"sql(
    INSERT INTO outreach_templates (id, organization_id, scope, name, body, created_at)
      VALUES (30, 1, 'cloud:o1', 'Später', 'B3', '2026-01-02 00:00:00'),
             (21, 1, 'cloud:o1', 'Zweite', 'B2', '2026-01-01 00:00:00'),
             (20, 1, 'cloud:o1', 'Erste', 'B1', '2026-01-01 00:00:00');
  )sql");
  auto promoted = get_or_create_default_template(db, "cloud:o1", "Outreach", "neu");
  ASSERT_TRUE(promoted);
  EXPECT_EQ(promoted->id, 20);
  EXPECT_EQ(promoted->name, "Erste");
  EXPECT_EQ(promoted->body, "B1");
  EXPECT_EQ(get_or_create_default_template(db, "cloud:o1", "x", "y")->id, 20);
  EXPECT_EQ(live.integer("SELECT count(*) FROM outreach_templates WHERE is_default = 1"), 2);
}

}  // namespace
}  // namespace mirevast::networking
