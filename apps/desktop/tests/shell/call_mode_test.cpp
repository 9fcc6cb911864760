// `mirevast call` end to end: the real program on a throw-away profile.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/json.hpp"
#include "support/serve_upload.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

// Shared by the direct call and the script test, so both ways in are held to the same wording;
// both go far beyond 64 levels.
constexpr const char* kTooDeep = "Die Argumente sind zu tief verschachtelt (höchstens 64 Ebenen).";

// Arguments whose member "x" holds `levels` arrays, one inside the other.
std::string nested_arguments(std::size_t levels) {
  // With two levels this gives {"x":[[]],"y":1}: the brackets balance and a member follows them,
  // so the text is valid JSON and depth is the one reason to refuse it.
  return R"({"x":)" + std::string(levels, '[') + std::string(levels, ']') + R"(,"y":1})";
}

// Each case starts the program anew on the same profile and compares the whole output, so an extra
// line fails it too. The command name, args[1], labels a failure, so a case needs at least two
// arguments.
TEST(CallMode, AnswersAndRefusals) {
  TempProfile profile;
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  };
  // The last case is 5 + 2 * 60000 + 7 = 120012 bytes long, just under the 131072 bytes Linux
  // allows for a single argument.
  const Case cases[] = {
      {{"call", "get_runtime_mode"}, 0, "\"production_cloud\"\n"},
      {{"call", "web_searc"}, 1, "Command web_searc not found\n"},
      {{"call", "log_voice_diagnostic", R"({"stage":"x"})"}, 1, "„detail“ fehlt.\n"},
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
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the program starts.
  std::ofstream(script) << "get_runtime_mode {}\n"
                           "after 50 list_news_providers {}\n"
                           "web_searc {}\n";
  ProgramResult result = run_program(profile, {"call", "--script", script.string()});
  // One refused line makes the whole run exit with 1, though the other lines are answered.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.out.find("answer get_runtime_mode \"production_cloud\"\n"), std::string::npos);
  EXPECT_NE(result.out.find("error web_searc Command web_searc not found\n"), std::string::npos);
  // Only the start of the provider list is matched, so providers after the first can change
  // without breaking this.
  EXPECT_NE(result.out.find("answer list_news_providers [{\"id\":\"finnhub\""), std::string::npos);
}

TEST(CallMode, ScriptRefusesBadLinesAndRunsTheRest) {
  TempProfile profile;
  auto script = profile.root() / "script.txt";
  // The comment line is counted, which is why the bad wait after it is reported as Zeile 3. The
  // nested line is over 200000 bytes, more than a command line argument could carry, so only a
  // script can bring it in.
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
  // A line with a good form but bad arguments is reported under its command's name, whereas a bad
  // wait is reported under "after".
  EXPECT_NE(result.out.find("error get_runtime_mode " + std::string(kTooDeep) + "\n"),
            std::string::npos);
  const std::string answer = "answer get_runtime_mode \"production_cloud\"\n";
  const std::size_t first = result.out.find(answer);
  ASSERT_NE(first, std::string::npos) << result.out;
  // Both valid lines print the same text, so the second search starts one character past the first
  // hit; from the hit itself it would find the same answer again.
  EXPECT_NE(result.out.find(answer, first + 1), std::string::npos) << result.out;
}

// A script line carries a file as its numbers, read straight into bytes.
TEST(CallMode, AScriptLineCarriesAFileAsItsBytes) {
  TempProfile profile;
  std::string bytes;
  for (std::size_t i = 0; i < 300000; ++i) {
    // 31 is odd, so each run of 256 steps yields every byte value once (0, 31, 62, ...), zero,
    // line breaks and values above 127 included.
    bytes.push_back(static_cast<char>(i * 31 % 256));
  }
  auto script = profile.root() / "script.txt";
  // The second line is the smallest overshoot: 256 is one above the largest byte.
  std::ofstream(script) << "add_document " << upload_body("Daten.bin", bytes) << "\n"
                        << R"(add_document {"fileName":"x.bin","bytes":[1,256]})"
                        << "\n";
  ProgramResult result = run_program(profile, {"call", "--script", script.string()});
  EXPECT_NE(result.out.find("error add_document „bytes“ muss eine Folge von Bytes (ganze Zahlen "
                            "von 0 bis 255) sein.\n"),
            std::string::npos)
      << result.out;
  constexpr std::string_view kAnswer = "answer add_document ";
  const std::size_t at = result.out.find(kAnswer);
  ASSERT_NE(at, std::string::npos) << result.out;
  const std::size_t end = result.out.find('\n', at);
  // The answer is cut from behind its prefix to the line's end, so it has to be printed on a
  // single line.
  const Json answer =
      Json::parse(result.out.substr(at + kAnswer.size(), end - at - kAnswer.size()));
  EXPECT_EQ(answer["source"]["byteSize"], bytes.size());
  // The stored path is joined to the data folder, and binary mode keeps the comparison true to the
  // byte.
  std::ifstream stored(profile.data_dir() / answer["source"]["storedPath"].get<std::string>(),
                       std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), bytes);
}

TEST(CallMode, FirstRunCreatesDataAndLogFolders) {
  TempProfile profile;
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(profile.data_dir()));
  // is_empty throws for a missing folder, so this also fails when no log folder was made.
  EXPECT_FALSE(std::filesystem::is_empty(profile.log_dir()));
}

}  // namespace
}  // namespace mirevast::testing
