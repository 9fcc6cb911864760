// The account's outreach message on both roads: on the device (the road the settings choose
// while the cloud is off) the default is found, promoted or made; in the cloud account the
// backend's functions keep it, and without them reading shows the oldest hosted template
// while saving waits for the update.

#include "domains/networking/default_template.hpp"

#include <gtest/gtest.h>

#include "domains/account/hosted_account_fixture.hpp"
#include "domains/networking/networking_error_commands.hpp"
#include "domains/networking/networking_fixture.hpp"
#include "support/hosted/networking_functions.hpp"

namespace mirevast::networking {
namespace {

// Without the backend's functions a save always gets this text, and a read gets it only while the
// organisation has no template to show.
constexpr std::string_view kPending =
    "OUTREACH_CLOUD_MIGRATION_PENDING: Das Bearbeiten der Outreach-Nachricht braucht ein "
    "ausstehendes Cloud-Update. Die Nachricht wird angezeigt, kann aber erst nach dem Update "
    "geändert werden.";
// Two refusals share this text: saving on the device in production_cloud mode, and reading or
// saving on the cloud road while signed out.
constexpr std::string_view kCloudRequired =
    "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
    "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
    "schreiben.";

// Calls the functions directly and hands them the settings, so the argument picks the device road
// and no sign-in is needed.
class LocalDefaultTemplateTest : public NetworkingCommandsTest {
 protected:
  const cloud::CloudSettings switched_off{false, "", "", ""};
};

TEST_F(LocalDefaultTemplateTest, TheFirstReadMakesItFromTheBuiltInText) {
  // The size counts bytes, not characters. It pins the built-in text, so any edit to it has to be
  // made here too.
  EXPECT_EQ(kDefaultTemplateBody.size(), 220u);
  auto made = get_default_outreach_template(state, switched_off);
  ASSERT_TRUE(made) << describe(made.error());
  EXPECT_EQ(made->name, "Outreach");
  EXPECT_EQ(made->body, kDefaultTemplateBody);
  EXPECT_TRUE(made->is_default);
  EXPECT_EQ(made->organization_id, 1);
  // The second read must find the row the first one made. A different id would mean that each read
  // adds another default.
  EXPECT_EQ(get_default_outreach_template(state, switched_off)->id, made->id);

  // An empty body is a valid message. It is stored as given and not replaced by the built-in text,
  // and the row keeps its id and name.
  auto saved = save_default_outreach_template(state, switched_off, "");
  ASSERT_TRUE(saved) << describe(saved.error());
  EXPECT_EQ(saved->id, made->id);
  EXPECT_EQ(saved->body, "");
  EXPECT_EQ(saved->name, "Outreach");
  // Two reads and a save leave a single template, and none of them writes an audit row.
  EXPECT_EQ(count("SELECT count(*) FROM outreach_templates WHERE scope = 'local'"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(LocalDefaultTemplateTest, ASaveBeforeAnyReadMakesItWithTheSavedText) {
  // Saving does not depend on an earlier read: with no default present it creates one that holds
  // the given text from the start.
  auto saved = save_default_outreach_template(state, switched_off, "Hallo {name}");
  ASSERT_TRUE(saved) << describe(saved.error());
  EXPECT_EQ(saved->body, "Hallo {name}");
  EXPECT_TRUE(saved->is_default);

  // The mode changes only after a template exists, so that the last line can show both halves of
  // the rule: the save is refused, while the stored text can still be read and is unchanged.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  auto refused = save_default_outreach_template(state, switched_off, "anders");
  ASSERT_FALSE(refused);
  EXPECT_EQ(to_failure(refused.error()).message, kCloudRequired);
  EXPECT_EQ(get_default_outreach_template(state, switched_off)->body, "Hallo {name}");
}

// Goes through the dispatcher, unlike the device tests. Each test decides itself how the backend's
// functions are served and whether to sign in, because the cases differ in exactly that.
class HostedDefaultTemplateTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    state.runtime_mode = runtime::RuntimeMode::development;
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // Returns the body of the first matching call as raw text, so key order and spacing count in a
  // comparison. An empty result means that the function was not called.
  std::string rpc_body(std::string_view function) {
    for (const auto& request : backend.requests()) {
      if (request.target == "/rest/v1/rpc/" + std::string(function)) {
        return request.body;
      }
    }
    return {};
  }
};

TEST_F(HostedDefaultTemplateTest, TheBackendKeepsTheDefault) {
  testing::serve_networking(backend);
  sign_in(account::kOlga);
  const Json read = call("get_default_outreach_template");
  // Hosted ids are strings such as o1, while these two fields are numbers on the device road. In
  // the cloud answer both are 0, so they identify no row.
  EXPECT_EQ(read["id"], 0);
  EXPECT_EQ(read["organizationId"], 0);
  EXPECT_EQ(read["name"], "Outreach");
  EXPECT_EQ(read["body"], kDefaultTemplateBody);
  EXPECT_EQ(read["isDefault"], true);
  // The built-in name and text travel with the read as a fallback, and the backend uses them only
  // when it has to make the default.
  EXPECT_EQ(rpc_body("get_or_create_default_outreach_template"),
            Json({{"org_id", "o1"},
                  {"p_fallback_name", "Outreach"},
                  {"p_fallback_body", kDefaultTemplateBody}})
                .dump());

  const Json saved = call("save_default_outreach_template", {{"body", "Hi {name}!"}});
  EXPECT_EQ(saved["body"], "Hi {name}!");
  EXPECT_EQ(saved["isDefault"], true);
  EXPECT_EQ(rpc_body("save_default_outreach_template"), R"({"org_id":"o1","p_body":"Hi {name}!"})");
  // The read made the row and the save changed that same row, so one template remains.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM networking_outreach_templates")[0]["n"], 1);
  EXPECT_EQ(live.integer("SELECT count(*) FROM outreach_templates WHERE scope != 'unattributed'"),
            0);
}

TEST_F(HostedDefaultTemplateTest, WithoutTheFunctionsTheOldestTemplateIsShownAndSavingWaits) {
  testing::serve_networking(backend, testing::DefaultTemplateFunctions::left_out);
  sign_in(account::kOlga);
  // With no template stored there is nothing to show. The built-in text is not offered in its
  // place.
  EXPECT_EQ(call("get_default_outreach_template"), message_of(kPending));
  // The newer t2 is inserted first, so the result below depends on created_at and not on the order
  // of insertion.
  backend.execute(R"sql(
    INSERT INTO networking_outreach_templates (id, organization_id, name, body, created_at,
                                               updated_at)
      VALUES ('t2', 'o1', 'Neuer', 'B2', '2026-02-01', '2026-02-02'),
             ('t1', 'o1', 'Älter', 'B1', '2026-01-01', '2026-01-02');
  )sql");
  // The template is only shown, not promoted: isDefault stays false although its text is the one
  // in use.
  EXPECT_EQ(call("get_default_outreach_template"), (Json{{"id", 0},
                                                         {"organizationId", 0},
                                                         {"name", "Älter"},
                                                         {"body", "B1"},
                                                         {"isDefault", false},
                                                         {"createdAt", "2026-01-01"},
                                                         {"updatedAt", "2026-01-02"}}));
  EXPECT_EQ(call("save_default_outreach_template", {{"body", "neu"}}), message_of(kPending));
  // The refused save must not write to the table by another way, so t1 still has its old body.
  EXPECT_EQ(
      backend.query("SELECT body FROM networking_outreach_templates WHERE id = 't1'")[0]["body"],
      "B1");
}

TEST_F(HostedDefaultTemplateTest, SignedOutTheCloudRoadRefusesWithoutAnAuditRow) {
  testing::serve_networking(backend);
  // The fixture runs in development mode, so this refusal is not tied to production_cloud: the
  // missing session is enough to cause it, for the read as well as the save.
  EXPECT_EQ(call("get_default_outreach_template"), message_of(kCloudRequired));
  EXPECT_EQ(call("save_default_outreach_template", {{"body", "x"}}), message_of(kCloudRequired));
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs"), 0);
  EXPECT_TRUE(rpc_body("get_or_create_default_outreach_template").empty());
}

}  // namespace
}  // namespace mirevast::networking
