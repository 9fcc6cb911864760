/*
 * Checks the diagnostics commands by name with JSON arguments, first inside the test process and
 * then through the program itself. Reports go in through record_client_error, are cleaned and
 * stored under the data folder, and come back newest first from list_client_errors. The ambiguity
 * command differs: it answers from a value held in memory, which its test has to put back.
 * Refusals are compared as the exact text the caller gets.
 */
#include "domains/diagnostics/diagnostics_commands.hpp"

#include <gtest/gtest.h>

#include "support/command_harness.hpp"

#include "domains/routing/ambiguity_state.hpp"
#include "runtime/app_state.hpp"
#include "runtime/build_info.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::diagnostics {
namespace {

class DiagnosticsCommands : public ::testing::Test {
 protected:
  // Must happen before the first command, so that the log is written inside the temporary profile.
  DiagnosticsCommands() { state_.data_dir = profile_.root() / "data"; }

  commands::Outcome call(std::string_view name, Json args = Json::object()) {
    return commands_.outcome(name, std::move(args));
  }

  // Uses EXPECT because ASSERT cannot return from a function with a result. After a failed call it
  // hands back a null value, so the caller's own checks fail instead of dereferencing an error.
  Json list() {
    auto answer = call("list_client_errors");
    EXPECT_TRUE(answer);
    return answer ? *answer : Json();
  }

  testing::TempProfile profile_;
  testing::CommandHarness commands_;
  // Refers to the state inside the harness and therefore has to be declared after commands_.
  runtime::AppState& state_ = commands_.state();
};

TEST_F(DiagnosticsCommands, RecordsCleanedReportsNewestFirst) {
  // This call leaves the label out and the third passes null; both must be listed as null. As the
  // newest comes first, this report ends up at index 2.
  ASSERT_TRUE(call("record_client_error", {{"message", "a@b.de fehlt"}, {"stack", "s1"}}));
  ASSERT_TRUE(
      call("record_client_error", {{"label", "Chat"}, {"message", "zweiter"}, {"stack", "s2"}}));
  ASSERT_TRUE(call("record_client_error", {{"label", nullptr}, {"message", "m"}, {"stack", "s"}}));

  Json records = list();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0]["label"].is_null());
  EXPECT_EQ(records[1]["label"], "Chat");
  EXPECT_EQ(records[2]["message"], "[redacted:email] fehlt");
  EXPECT_TRUE(records[2]["label"].is_null());
  for (const Json& record : records) {
    EXPECT_TRUE(record["occurredAt"].get<std::string>().ends_with("+00:00"));
    EXPECT_EQ(record["appVersion"], build_info::kVersion);
  }
  std::vector<std::string> keys;
  // Walks the keys in the order they are kept. Sorted keys would start with appVersion, so this
  // also fails if the JSON type stops keeping insertion order.
  for (const auto& [key, value] : records[0].items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"occurredAt", "label", "message", "stack", "appVersion"}));
}

// One case lacks a required field, the other has an optional field of the wrong type. Both must be
// refused before anything is written, which the empty list at the end shows.
TEST_F(DiagnosticsCommands, RefusedReportStoresNothing) {
  struct Case {
    Json args;
    std::string refusal;
  };
  const Case cases[] = {
      {{{"message", "m"}}, "„stack“ fehlt."},
      {{{"label", 5}, {"message", "m"}, {"stack", "s"}}, "„label“ muss ein Text sein."},
  };
  for (const auto& c : cases) {
    auto answer = call("record_client_error", c.args);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().value, c.refusal);
  }
  EXPECT_EQ(list(), Json::array());
}

TEST_F(DiagnosticsCommands, ClearWithoutFileThenListIsEmpty) {
  auto cleared = call("clear_client_errors");
  ASSERT_TRUE(cleared);
  EXPECT_TRUE(cleared->is_null());
  ASSERT_TRUE(call("record_client_error", {{"message", "m"}, {"stack", "s"}}));
  ASSERT_TRUE(call("clear_client_errors"));
  EXPECT_EQ(list(), Json::array());
}

TEST_F(DiagnosticsCommands, AnswersTheLastAmbiguityCheck) {
  // The last check is shared by the whole process. It is saved here and restored before the first
  // ASSERT, so a failing test cannot leave its value behind for others.
  routing::AmbiguityCheck before = routing::last_ambiguity_check();
  routing::record_ambiguity_check(
      {routing::AmbiguityState::needs_missing_input, "missing_period", true, false, true});
  auto answer = call("get_ambiguity_diagnostics");
  routing::record_ambiguity_check(before);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->dump(),
            R"({"state":"needs_missing_input","rule":"missing_period","contextInjected":true,)"
            R"("rawReplySurfaced":false,"enforcementApplied":true})");
}

// All runs use one profile, so what one run stores is there for the next. The refused first call
// leaves nothing, which is why exactly one record is listed at the end. The ambiguity answer shows
// the initial state, with no check recorded.
TEST(DiagnosticsCommandsEndToEnd, ThroughTheProgram) {
  testing::TempProfile profile;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  };
  // The first call lacks both message and stack; the refusal names message, so that field is
  // checked first.
  const Case cases[] = {
      {{"call", "record_client_error", R"({"label":null})"}, 1, "„message“ fehlt.\n"},
      {{"call", "get_ambiguity_diagnostics"},
       0,
       R"({"state":"clear","rule":"","contextInjected":false,"rawReplySurfaced":false,)"
       R"("enforcementApplied":false})"
       "\n"},
      {{"call", "record_client_error", R"({"message":"Tel 0171 2345678","stack":"s"})"},
       0,
       "null\n"},
  };
  for (const Case& c : cases) {
    testing::ProgramResult result = testing::run_program(profile, c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args[1];
    EXPECT_EQ(result.out, c.out) << c.args[1];
  }
  testing::ProgramResult listed = testing::run_program(profile, {"call", "list_client_errors"});
  EXPECT_EQ(listed.exit_code, 0);
  Json records = Json::parse(listed.out);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["message"], "Tel [redacted:number]");
  EXPECT_TRUE(std::filesystem::exists(profile.data_dir() / "diagnostics" / "client-errors.jsonl"));
}

}  // namespace
}  // namespace mirevast::diagnostics
