// `mirevast call` end to end: the real program on a throw-away profile.

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

TEST(CallMode, AnswersAndRefusals) {
  TempProfile profile;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "get_runtime_mode"}, 0, "\"production_cloud\"\n"},
      {{"call", "web_searc"}, 1, "Command web_searc not found\n"},
      {{"call", "log_voice_diagnostic", R"({"stage":"x"})"},
       1,
       "invalid args `detail` for command `log_voice_diagnostic`: command log_voice_diagnostic "
       "missing required key detail\n"},
      {{"call", "get_runtime_mode", "[1]"}, 1, "Die Argumente müssen ein JSON-Objekt sein.\n"},
  };
  for (const Case& c : cases) {
    ProgramResult result = run_program(profile, c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.args[1];
    EXPECT_EQ(result.out, c.out) << c.args[1];
  }
}

TEST(CallMode, ScriptRunsCommandsInOrderAndTagsAnswers) {
  TempProfile profile;
  auto script = profile.root() / "script.txt";
  std::ofstream(script) << "get_runtime_mode {}\n"
                           "after 50 list_news_providers {}\n"
                           "web_searc {}\n";
  ProgramResult result = run_program(profile, {"call", "--script", script.string()});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("answer get_runtime_mode \"production_cloud\"\n"), std::string::npos);
  EXPECT_NE(result.out.find("error web_searc Command web_searc not found\n"), std::string::npos);
  EXPECT_NE(result.out.find("answer list_news_providers [{\"id\":\"finnhub\""), std::string::npos);
}

TEST(CallMode, FirstRunCreatesDataAndLogFolders) {
  TempProfile profile;
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(profile.data_dir()));
  EXPECT_FALSE(std::filesystem::is_empty(profile.log_dir()));
}

}  // namespace
}  // namespace mirevast::testing
