// unattributed_data_status over a migrated database: only the listed tables' quarantined rows
// are counted, in the list's order, whatever else the tables hold.

#include <gtest/gtest.h>

#include "db/pool.hpp"
#include "support/command_harness.hpp"
#include "support/test_database.hpp"

namespace mirevast::account {
namespace {

using testing::migrated_template;
using testing::TestDatabase;

// Opens a pool on the file of a migrated test database and puts it into the command harness, so
// that rows written through db are what the command counts. Tests insert rows of several scopes,
// call the command and compare its JSON, or the fixed error text.
class UnattributedStatusTest : public ::testing::Test {
 protected:
  UnattributedStatusTest() {
    // EXPECT rather than ASSERT, since a fatal assertion can't return from a constructor.
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    state.pool = opened.value_or(nullptr);
  }

  Json status() { return commands.call("unattributed_data_status"); }

  void add_invoice(std::string_view scope) {
    // The number is built from the current row count, giving R-0, R-1 and so on, so repeated calls
    // don't collide.
    db.exec(
        "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
        "subtotal_cents, tax_cents, total_cents, scope) VALUES (1, 'R-' || (SELECT COUNT(*) FROM "
        "invoices), '2024-01-01', 'Kunde', 100, 19, 119, '" +
        std::string(scope) + "')");
  }

  // Order matters: state refers into commands, and on teardown the harness goes before the
  // database file it uses.
  TestDatabase db{migrated_template()};
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

TEST_F(UnattributedStatusTest, NothingWithoutOwnerGivesAnEmptyList) {
  add_invoice("local");
  const Json answer = status();
  EXPECT_EQ(answer["total"], 0);
  EXPECT_EQ(answer["kinds"], Json::array());
  EXPECT_EQ(answer["canBeClaimed"], false);
  // The explanation has a run of 23 spaces between two sentences, and the search covers that run
  // too.
  const std::string gap(23, ' ');
  EXPECT_NE(answer["explanation"].get<std::string>().find("gehört." + gap + "Auf diesem Gerät"),
            std::string::npos);
  EXPECT_EQ(answer.begin().key(), "total");
}

TEST_F(UnattributedStatusTest, CountsPerKindInTheListsOrder) {
  for (int i = 0; i < 3; ++i) {
    add_invoice("unattributed");
  }
  // Owned by a cloud account, so it must not raise the invoice count.
  add_invoice("cloud:42");
  db.exec(
      "INSERT INTO conversations (id, scope) VALUES (7, 'unattributed'), (8, 'local');"
      "INSERT INTO messages (conversation_id, role, content) VALUES (7, 'user', 'Hallo');");
  const Json answer = status();
  // Three invoices and conversation 7. The message inside that conversation is not counted on its
  // own.
  EXPECT_EQ(answer["total"], 4);
  EXPECT_EQ(answer["kinds"], Json::parse(R"([{"label":"Rechnungen","count":3},
                                             {"label":"Gespräche","count":1}])"));
}

TEST_F(UnattributedStatusTest, ADatabaseFailureGivesTheFixedText) {
  // The two dependent tables go first; with invoices gone, the count itself fails in the database.
  db.exec("DROP TABLE invoice_payments; DROP TABLE invoice_items; DROP TABLE invoices");
  EXPECT_EQ(status(), Json::parse(R"({"message":"Datenbankfehler. Bitte versuche es erneut."})"));
}

}  // namespace
}  // namespace mirevast::account
