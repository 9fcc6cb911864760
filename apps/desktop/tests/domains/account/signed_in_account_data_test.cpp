// export_all_data and delete_local_account for a signed-in account, through the dispatcher: the
// account is a member of organisation o1 at the loopback hosted backend, and the device also
// holds rows and files of o2, of the local scope and from before accounts.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "domains/account/account_folder.hpp"
#include "domains/account/hosted_account_fixture.hpp"

namespace mirevast::account {
namespace {

namespace fs = std::filesystem;

// SHA-256 of "abc", the content of every original here.
constexpr std::string_view kAbcFileHash =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The part of an export's file name after the account's prefix, fixed so that the seeded exports
// can be found again.
constexpr std::string_view kOldExport = "20240101-000000.json";

// Seeds the same data for four owners and then runs the commands as whoever is signed in, so a
// test can tell the account's own rows and files from everyone else's. Every original has the same
// bytes and hash, which leaves scope and path as the only marks of ownership.
class SignedInAccountDataTest : public HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked again
    // before the members are used.
    if (IsSkipped()) {
      return;
    }
    // Scope paired with a short name that serves as conversation title, memory text and file name:
    // "cloud:o1" owns "sources/o1.txt".
    const std::pair<std::string_view, std::string_view> owners[] = {
        {"cloud:o1", "o1"}, {"cloud:o2", "o2"}, {"local", "lokal"}, {"unattributed", "alt"}};
    int id = 0;
    for (const auto& [scope, name] : owners) {
      ++id;
      live.exec(
          fmt::format("INSERT INTO conversations (title, scope) VALUES ('{}', '{}')", name, scope));
      live.exec(fmt::format(
          "INSERT INTO memories (id, type, content, source, account_scope) VALUES ({}, 'fact', "
          "'{}', 'chat', '{}')",
          id, name, scope));
      // The id is padded to 32 hex digits, for example 1 becomes 31 zeros and a 1, because the
      // export refuses a document id of another form.
      live.exec(fmt::format(
          "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
          "content_hash, stored_path) VALUES ('{:032x}', '{}', '{}.txt', 'text/plain', 3, '{}', "
          "'sources/{}.txt')",
          id, scope, name, kAbcFileHash, name));
      put("sources/" + std::string(name) + ".txt");
    }
    // Three older exports, none for the unattributed rows; the counts in the tests below build on
    // this.
    for (std::string_view scope : {"cloud:o1", "cloud:o2", "local"}) {
      put("exports/" + account_export_prefix(scope) + std::string(kOldExport));
    }
  }

  void put(const std::string& path) {
    fs::create_directories((live.data_dir() / path).parent_path());
    testing::write_bytes(live.data_dir() / path, "abc");
  }
  bool exists(const std::string& path) { return fs::exists(live.data_dir() / path); }
  bool old_export_exists(std::string_view scope) {
    return exists("exports/" + account_export_prefix(scope) + std::string(kOldExport));
  }

  // The owners of a table's rows, in order.
  std::string owners_of(std::string_view table, std::string_view column) {
    // The subquery sorts first, so the joined owners can be compared as one string. Table and
    // column are pasted in as plain SQL names.
    return live.text(fmt::format(
        "SELECT group_concat({0}, ',') FROM (SELECT {0} FROM {1} ORDER BY {0})", column, table));
  }
};

TEST_F(SignedInAccountDataTest, TheExportHoldsOnlyTheOrganisationsRowsAfterTheSessionIsRenewed) {
  // The access token is already due on arrival, so the command has to renew the session before it
  // can export.
  sign_in_due(kOlga);
  const Json answer = commands.call("export_all_data");
  // A refused command answers an object with "message" instead, which the dump then shows.
  ASSERT_TRUE(answer.contains("path")) << answer.dump();
  // Exactly one renewal serves the whole command.
  EXPECT_EQ(token_requests("refresh_token"), 1);

  const fs::path path = answer["path"].get<std::string>();
  EXPECT_EQ(path.parent_path(), live.data_dir() / "exports");
  EXPECT_TRUE(path.filename().string().starts_with(account_export_prefix("cloud:o1")));
  const Json document = Json::parse(testing::file_bytes(path));
  const Json& tables = document["tables"];
  ASSERT_EQ(tables["conversations"].size(), 1U);
  EXPECT_EQ(tables["conversations"][0]["scope"], "cloud:o1");
  ASSERT_EQ(tables["memories"].size(), 1U);
  EXPECT_EQ(tables["memories"][0]["content"], "o1");
  ASSERT_EQ(document["documents"].size(), 1U);
  EXPECT_EQ(document["documents"][0]["originalFilename"], "o1.txt");
  EXPECT_EQ(document["documents"][0]["status"], "exportiert");
  EXPECT_EQ(answer["documentsExported"], 1);
  EXPECT_EQ(answer["complete"], true);
}

TEST_F(SignedInAccountDataTest, TheDeletionRemovesOnlyTheOrganisationsRowsAndFiles) {
  sign_in(kOlga);
  const Json answer =
      commands.call("delete_local_account", {{"confirm", true}, {"keepBusinessRecords", false}});
  // The two files removed are the original "sources/o1.txt" and the organisation's older export.
  EXPECT_EQ(answer.dump(), R"({"complete":true,"keptBusinessRecords":false,"filesRemoved":2,)"
                           R"("filesOutstanding":[],"remaining":[]})");
  EXPECT_EQ(owners_of("conversations", "scope"), "cloud:o2,local,unattributed");
  EXPECT_EQ(owners_of("memories", "account_scope"), "cloud:o2,local,unattributed");
  EXPECT_EQ(owners_of("sources", "account_scope"), "cloud:o2,local,unattributed");
  EXPECT_FALSE(exists("sources/o1.txt"));
  EXPECT_FALSE(old_export_exists("cloud:o1"));
  // These originals have the same content as the deleted one and must survive all the same.
  for (std::string_view name : {"o2", "lokal", "alt"}) {
    EXPECT_TRUE(exists("sources/" + std::string(name) + ".txt")) << name;
  }
  EXPECT_TRUE(old_export_exists("cloud:o2"));
  EXPECT_TRUE(old_export_exists("local"));
  EXPECT_TRUE(entry_present()) << "the user stays signed in";
}

// With two memberships there is no single organisation to act for. Both commands must then stop
// before changing anything, rather than pick one or fall back to the local scope.
TEST_F(SignedInAccountDataTest, AnAccountWithoutOneOrganisationTouchesNothing) {
  sign_in(kMax);
  const std::string refusal =
      "Das Konto konnte nicht eindeutig bestimmt werden (Keine eindeutige Organisation für "
      "dieses Konto gefunden.).";
  EXPECT_EQ(commands.call("export_all_data")["message"], refusal);
  EXPECT_EQ(commands.call("delete_local_account",
                          {{"confirm", true}, {"keepBusinessRecords", false}})["message"],
            refusal);
  EXPECT_EQ(owners_of("conversations", "scope"), "cloud:o1,cloud:o2,local,unattributed");
  EXPECT_EQ(owners_of("sources", "account_scope"), "cloud:o1,cloud:o2,local,unattributed");
  EXPECT_TRUE(exists("sources/o1.txt"));
  // Three is the number seeded in SetUp; an export written despite the refusal would make it four.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(live.data_dir() / "exports"), fs::directory_iterator()),
      3);
  // A refused export must not be audited as if data had left the device.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM audit_logs WHERE action = 'data_exported'"), 0);
}

}  // namespace
}  // namespace mirevast::account
