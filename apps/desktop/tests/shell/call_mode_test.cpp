// `mirevast call` end to end: the real program on a throw-away profile.

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

constexpr const char* kTooDeep = "Die Argumente sind zu tief verschachtelt (höchstens 64 Ebenen).";

// Arguments whose member "x" holds `levels` arrays, one inside the other.
std::string nested_arguments(std::size_t levels) {
  return R"({"x":)" + std::string(levels, '[') + std::string(levels, ']') + R"(,"y":1})";
}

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
      // As deep as one argument of a command line may be long.
      {{"call", "get_runtime_mode", nested_arguments(60000)}, 1, std::string(kTooDeep) + "\n"},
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

TEST(CallMode, ScriptRefusesBadLinesAndRunsTheRest) {
  TempProfile profile;
  auto script = profile.root() / "script.txt";
  std::ofstream(script) << "after abc get_runtime_mode {}\n"
                           "# a comment counts as a line\n"
                           "after 99999999999 get_runtime_mode {}\n"
                           "after -1 get_runtime_mode {}\n"
                           "get_runtime_mode "
                        << nested_arguments(100000)
                        << "\n"
                           "after 10 get_runtime_mode {}\n"
                           "get_runtime_mode {}\n";
  ProgramResult result = run_program(profile, {"call", "--script", script.string()});
  EXPECT_EQ(result.exit_code, 1);
  for (const char* refusal :
       {"error after Zeile 1: Die Wartezeit „abc“ ist keine ganze Zahl von 0 bis 2147483647 "
        "Millisekunden.\n",
        "error after Zeile 3: Die Wartezeit „99999999999“ ist keine ganze Zahl von 0 bis "
        "2147483647 Millisekunden.\n",
        "error after Zeile 4: Die Wartezeit „-1“ ist keine ganze Zahl von 0 bis 2147483647 "
        "Millisekunden.\n"}) {
    EXPECT_NE(result.out.find(refusal), std::string::npos) << refusal;
  }
  EXPECT_NE(result.out.find("error get_runtime_mode " + std::string(kTooDeep) + "\n"),
            std::string::npos);
  const std::string answer = "answer get_runtime_mode \"production_cloud\"\n";
  const std::size_t first = result.out.find(answer);
  ASSERT_NE(first, std::string::npos) << result.out;
  EXPECT_NE(result.out.find(answer, first + 1), std::string::npos) << result.out;
}

TEST(CallMode, FirstRunCreatesDataAndLogFolders) {
  TempProfile profile;
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(profile.data_dir()));
  EXPECT_FALSE(std::filesystem::is_empty(profile.log_dir()));
}

}  // namespace
}  // namespace mirevast::testing
