// The audit export against the loopback backend's generated trail: the pages it asks for, the
// file it writes (members in byte order at every level, two-space indent, non-ASCII as it is),
// and that a failed page, a taken name or a signed-out user never costs a file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/file_stamp.hpp"
#include "domains/admin/admin_fixture.hpp"

namespace mirevast::admin {
namespace {

namespace fs = std::filesystem;

// The helpers look at the export from two sides, the files on disk and the requests the backend
// received. The base fixture has already signed the operator in.
class AuditExportTest : public AdminCommandsTest {
 protected:
  fs::path exports() const { return state.data_dir / "exports"; }

  // A missing folder gives an empty list, so a test can expect no file without the folder ever
  // having been created. The list is sorted because a directory is iterated in no specified order.
  std::vector<fs::path> export_files() const {
    std::vector<fs::path> files;
    if (fs::exists(exports())) {
      for (const auto& entry : fs::directory_iterator(exports())) {
        files.push_back(entry.path());
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // Gives the offsets in the order the requests arrived, counted from the start of the test and
  // not from the last export. It also checks the page size of 500, so each test that calls it
  // checks that as well.
  std::vector<std::int64_t> audit_offsets() const {
    std::vector<std::int64_t> offsets;
    for (const auto& request : admin.received("audit")) {
      EXPECT_EQ(request.parameters["limit"], 500);
      offsets.push_back(request.parameters["offset"].get<std::int64_t>());
    }
    return offsets;
  }
};

// With 1234 entries the pages bring 500, 500 and 234, which explains the offsets 0, 500 and 1000
// expected below.
TEST_F(AuditExportTest, WritesTheWholeFilteredTrailSortedAndIndented) {
  admin.set_audit_trail(1234);
  const Json answer = commands.call("admin_export_audit_log",
                                    {{"actorEmail", "chef@example.test"}, {"result", "ok"}});
  ASSERT_TRUE(answer.is_string()) << answer;
  const fs::path path = answer.get<std::string>();
  EXPECT_EQ(path.parent_path(), exports());
  EXPECT_TRUE(std::regex_match(path.filename().string(),
                               std::regex(R"(mirevast-admin-audit-\d{8}-\d{6}\.json)")))
      << path;
  // The answered path must be the only entry in the folder, so no partial or temporary file may
  // stay beside it.
  EXPECT_EQ(export_files(), std::vector<fs::path>{path});

  EXPECT_EQ(audit_offsets(), (std::vector<std::int64_t>{0, 500, 1000}));
  // The filters have to be repeated on every page, or later pages would come from a different
  // selection. Only the offset may change, so it is taken from the request itself.
  for (const auto& request : admin.received("audit")) {
    EXPECT_EQ(request.body,
              R"({"action":null,"actorEmail":"chef@example.test","limit":500,"offset":)" +
                  request.parameters["offset"].dump() +
                  R"(,"result":"ok","since":null,"targetEmail":null,"until":null})");
  }

  const std::string text = read_file(path);
  // nlohmann::json keeps members in a std::map: an independent writer of the expected form.
  EXPECT_EQ(text, nlohmann::json::parse(text).dump(2));
  // The umlaut must stand in the file as UTF-8 and not as an escape sequence. The next two checks
  // fix the indent down to an entry's first member and the end of the file without a line break.
  EXPECT_NE(text.find("\"note\": \"Prüfung Nr. 17\""), std::string::npos);
  EXPECT_NE(text.find("\n  \"entries\": [\n    {\n      \"actorEmail\""), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n}"));
  const Json document = Json::parse(text);
  EXPECT_EQ(document["exportedEntries"], 1234);
  EXPECT_EQ(document["matchingEntries"], 1234);
  EXPECT_EQ(document["truncated"], false);
  EXPECT_EQ(document["source"], "mirevast-admin/audit");
  // The recorded filters leave out limit and offset, which belong to the paging, and keep unused
  // filters as null.
  EXPECT_EQ(document["filters"],
            Json::parse(R"({"action":null,"actorEmail":"chef@example.test","result":"ok",
                            "since":null,"targetEmail":null,"until":null})"));
  // The fraction of a second may be absent or have three, six or nine digits, but the offset must
  // be written as +00:00 and not as Z.
  EXPECT_TRUE(std::regex_match(
      document["exportedAt"].get<std::string>(),
      std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)")))
      << document["exportedAt"];
}

// What a page brings moves the offset on: with pages longer or shorter than asked for, every
// entry arrives once, in order.
TEST_F(AuditExportTest, PagesUntilTheTrailTheCapOrAShortPageEnds) {
  struct Case {
    std::int64_t trail;
    std::optional<std::int64_t> page_length;  // the function's; none: as asked
    std::vector<std::int64_t> offsets;
    std::int64_t exported;
    bool truncated;
  };
  // Forty pages of 500 make the cap of 20,000 entries, so the last offset asked for is 19,500.
  std::vector<std::int64_t> forty;
  for (std::int64_t page = 0; page < 40; ++page) {
    forty.push_back(page * 500);
  }
  // A trail of exactly 500 ends by its total, without a second, empty page. Pages of 600 move the
  // offset by 600 and not by 500: 600 + 600 + 34 = 1234. A page of 200 is shorter than the 500
  // asked for and ends the export, which is then marked truncated because 200 of 1234 arrived.
  const Case cases[] = {
      {25'000, std::nullopt, forty, 20'000, true},
      {500, std::nullopt, {0}, 500, false},
      {0, std::nullopt, {0}, 0, false},
      {1234, 600, {0, 600, 1200}, 1234, false},
      {1234, 200, {0}, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trail) + " by " + std::to_string(c.page_length.value_or(500)));
    // Each row starts without files, so the names of earlier exports in the same second play no
    // part.
    for (const auto& file : export_files()) {
      fs::remove(file);
    }
    admin.set_audit_trail(c.trail);
    admin.set_audit_page_length(c.page_length);
    const std::size_t before = admin.received("audit").size();
    const Json answer = commands.call("admin_export_audit_log");
    ASSERT_TRUE(answer.is_string()) << answer;
    auto offsets = audit_offsets();
    // Drops the offsets that earlier rows caused, as the backend's list covers the whole test.
    offsets.erase(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(offsets, c.offsets);
    const Json document = Json::parse(read_file(answer.get<std::string>()));
    EXPECT_EQ(document["exportedEntries"], c.exported);
    EXPECT_EQ(document["matchingEntries"], c.trail);
    EXPECT_EQ(document["truncated"], c.truncated);
    // The size must hold before the loop indexes the entries. Each id equals its position, which
    // rules out gaps, duplicates and a changed order.
    ASSERT_EQ(document["entries"].size(), static_cast<std::size_t>(c.exported));
    for (std::int64_t i = 0; i < c.exported; ++i) {
      ASSERT_EQ(document["entries"][static_cast<std::size_t>(i)]["id"], i);
    }
  }
}

TEST_F(AuditExportTest, AnAnswerWithoutAUsableTotalOrEntriesEndsAfterOnePage) {
  // A full page of 500 is needed here: a shorter one would end the paging by itself and hide the
  // effect of the total.
  Json full_page = Json::array();
  for (int i = 0; i < 500; ++i) {
    full_page.push_back(Json{{"id", i}});
  }
  struct Case {
    Json answer;
    std::int64_t exported;
  };
  // A total that is absent, a text, a fraction or above the signed 64-bit range is unusable and
  // counts as 0. Entries that are no array export nothing, yet the usable total of 1000 beside
  // them is kept and marks the file truncated.
  const Case cases[] = {
      {Json{{"entries", full_page}}, 500},
      {Json{{"entries", full_page}, {"total", "1000"}}, 500},
      {Json{{"entries", full_page}, {"total", 1000.5}}, 500},
      {Json{{"entries", full_page}, {"total", 18446744073709551615u}}, 500},
      {Json{{"entries", "none"}, {"total", 1000}}, 0},
      {Json::array(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.dump().substr(0, 80));
    admin.set_reply("audit", 200, c.answer.dump());
    const std::size_t before = admin.received("audit").size();
    const Json path = commands.call("admin_export_audit_log");
    ASSERT_TRUE(path.is_string()) << path;
    // The set reply would answer every further request with the same page, so an export that did
    // not stop would show up here as extra requests.
    EXPECT_EQ(admin.received("audit").size(), before + 1);
    const Json document = Json::parse(read_file(path.get<std::string>()));
    EXPECT_EQ(document["exportedEntries"], c.exported);
    // Only the row with "none" as entries meets this; the text "1000" does not equal the number
    // 1000.
    const bool total_usable =
        c.answer.is_object() && c.answer.contains("total") && c.answer.at("total") == 1000;
    EXPECT_EQ(document["matchingEntries"], total_usable ? 1000 : 0);
    EXPECT_EQ(document["truncated"], total_usable);
  }
}

// Two good pages, 1000 entries, have arrived when the third fails, and still nothing may be on
// disk. The three offsets also show that the failed page is not asked for again.
TEST_F(AuditExportTest, AFailedThirdPageLeavesNoFile) {
  admin.set_audit_trail(1234);
  admin.fail_audit_request(3, 503, R"({"reason":"boom"})");
  const Json failure = commands.call("admin_export_audit_log");
  EXPECT_TRUE(std::regex_match(
      failure.value("message", ""),
      std::regex(
          R"(^Cloud nicht erreichbar\. Bitte versuche es später erneut\. \(MV-[0-9a-f]{16}\)$)")))
      << failure;
  EXPECT_EQ(audit_offsets(), (std::vector<std::int64_t>{0, 500, 1000}));
  EXPECT_TRUE(export_files().empty());
}

// Files named for the coming seconds are already there: the exports take the next free names
// and the earlier files stay as they were.
TEST_F(AuditExportTest, ExportsInTheSameSecondNeverReplaceAFile) {
  admin.set_audit_trail(3);
  fs::create_directories(exports());
  const auto now = std::chrono::system_clock::now();
  std::vector<fs::path> taken;
  // Names for three successive seconds are taken, so the exports still meet a taken name if the
  // clock moves on meanwhile.
  for (int second = 0; second < 3; ++second) {
    const std::string stamp = base::utc_file_stamp(now + std::chrono::seconds(second));
    taken.push_back(exports() / ("mirevast-admin-audit-" + stamp + ".json"));
    // The temporary stream closes at the end of this statement, so the content is written before
    // an export runs.
    std::ofstream(taken.back()) << "earlier";
  }
  std::vector<std::string> written;
  for (int i = 0; i < 2; ++i) {
    const Json path = commands.call("admin_export_audit_log");
    ASSERT_TRUE(path.is_string()) << path;
    written.push_back(path.get<std::string>());
    // Within one second the exports get -2 and then -3. If the second changes between them, both
    // end in -2 under different stamps, so the pattern allows either digit.
    EXPECT_TRUE(std::regex_search(written.back(), std::regex(R"(-\d{6}-[23]\.json$)")))
        << written.back();
    EXPECT_EQ(Json::parse(read_file(written.back()))["exportedEntries"], 3);
  }
  EXPECT_NE(written[0], written[1]);
  for (const auto& earlier : taken) {
    EXPECT_EQ(read_file(earlier), "earlier");
  }
  EXPECT_EQ(export_files().size(), 5u);
}

// The folder is looked up only after the trail has been fetched, so the one page that three
// entries need is still requested. This failure carries no reference.
TEST_F(AuditExportTest, NoDataFolderIsReportedAfterThePages) {
  admin.set_audit_trail(3);
  state.data_dir.clear();
  EXPECT_EQ(commands.call("admin_export_audit_log"),
            failure_of("Konnte das App-Datenverzeichnis nicht bestimmen."));
  EXPECT_EQ(admin.received("audit").size(), 1u);
}

}  // namespace
}  // namespace mirevast::admin
