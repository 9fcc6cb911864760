// Logging: the line layout, spans, the level filter, the day's file and its retention, and the
// whole road from an event in the running program to a redacted line on disk.

#include "logging/logging.hpp"

#include <gtest/gtest.h>

#include <spdlog/details/log_msg.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "logging/log_file_sink.hpp"
#include "logging/log_line.hpp"
#include "logging/log_span.hpp"
#include "logging/safe_log_line.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::logging {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

system_clock::time_point utc(int y, unsigned m, unsigned d, int hh, int mm, int ss,
                             int micros = 0) {
  return sys_days(year(y) / m / d) + hours(hh) + minutes(mm) + seconds(ss) + microseconds(micros);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void touch(const fs::path& path) {
  std::ofstream(path) << "old\n";
}

TEST(LogLine, HasTimeLevelSpansTargetMessageAndFields) {
  const auto time = utc(2026, 12, 16, 21, 0, 0, 123456);
  EXPECT_EQ(
      format_log_line(time, Level::info, "flow{flow=chat_turn correlation_id=0123456789abcdef}",
                      "mirevast::lib", "mirevast starting",
                      {{"version", "0.1.61"}, {"reason", "two words"}, {"empty", ""}}),
      "2026-12-16T21:00:00.123456Z  INFO flow{flow=chat_turn "
      "correlation_id=0123456789abcdef}: mirevast::lib: mirevast starting version=0.1.61 "
      "reason=\"two words\" empty=");
  EXPECT_EQ(format_log_line(time, Level::error, "", "mirevast::error", "database error",
                            {{"body", R"({"a": "b c"})"}}),
            "2026-12-16T21:00:00.123456Z ERROR mirevast::error: database error "
            R"(body={"a": "b c"})");
}

TEST(LogSpan, EnteredSpansNestAndEndWithTheirScope) {
  const Span outer("flow", {{"flow", "chat_turn"}, {"correlation_id", "00ff"}});
  const Span inner("tool", {{"name", "search"}});
  EXPECT_EQ(entered_spans_text(), "");
  {
    SpanScope outer_scope(outer);
    {
      SpanScope inner_scope(inner);
      EXPECT_EQ(entered_spans_text(), "flow{flow=chat_turn correlation_id=00ff}:tool{name=search}");
    }
    EXPECT_EQ(entered_spans_text(), "flow{flow=chat_turn correlation_id=00ff}");
    // Another thread sees nothing until it enters the span itself.
    std::string elsewhere;
    std::string carried;
    std::thread([&, span = outer] {
      elsewhere = entered_spans_text();
      SpanScope scope(span);
      carried = entered_spans_text();
    }).join();
    EXPECT_EQ(elsewhere, "");
    EXPECT_EQ(carried, "flow{flow=chat_turn correlation_id=00ff}");
  }
  EXPECT_EQ(entered_spans_text(), "");
}

TEST(LogLevelFilter, ReadsSpdlogsFormAndFallsBackToInfo) {
  const std::vector<std::pair<std::optional<std::string_view>, std::optional<Level>>> cases = {
      {std::nullopt, Level::info},
      {"", Level::info},
      {"debug", Level::debug},
      {" WARN ", Level::warn},
      {"err", Level::error},
      {"nonsense", Level::info},
      {"trace,mirevast=warn", Level::warn},
      {"other=trace", Level::info},
      {"off", std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(parse_level_filter(value), expected) << value.value_or("(unset)");
  }
}

TEST(LogFile, IsNamedForTheUtcDay) {
  EXPECT_EQ(log_file_name(utc(2026, 12, 16, 0, 0, 0)), "mirevast.log.2026-12-16");
  EXPECT_EQ(log_file_name(utc(2026, 12, 16, 23, 59, 59, 999999)), "mirevast.log.2026-12-16");
  EXPECT_EQ(log_file_name(utc(2027, 1, 1, 0, 0, 0)), "mirevast.log.2027-01-01");
}

class LogFileSinkTest : public ::testing::Test {
 protected:
  mirevast::testing::TempProfile profile;
  fs::path dir = profile.root();

  std::vector<std::string> log_files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(LogFileSinkTest, StartsANewFileAfterMidnightAndKeepsFourteen) {
  for (int day = 1; day <= 15; ++day) {
    touch(dir / fmt::format("mirevast.log.2020-01-{:02}", day));
  }
  touch(dir / "mirevast.log.notes");
  touch(dir / "other.txt");

  auto sink = DailyLogFileSink::open(dir);
  ASSERT_TRUE(sink.has_value()) << sink.error();
  const auto now = system_clock::now();
  const std::string today = log_file_name(now);
  auto names = log_files();
  EXPECT_EQ(names.size(), 16u);  // 14 logs + the two unrelated files
  EXPECT_EQ(names.front(), "mirevast.log.2020-01-03");
  EXPECT_NE(std::find(names.begin(), names.end(), today), names.end());

  spdlog::details::log_msg msg(spdlog::source_loc{}, "mirevast", spdlog::level::info, "tomorrow");
  msg.time = now + days(1);
  (*sink)->log(msg);
  names = log_files();
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(names.front(), "mirevast.log.2020-01-04");
  EXPECT_EQ(read_file(dir / log_file_name(msg.time)), "tomorrow\n");
  EXPECT_TRUE(fs::exists(dir / "mirevast.log.notes"));
  EXPECT_TRUE(fs::exists(dir / "other.txt"));
}

TEST_F(LogFileSinkTest, AnUnusableFolderIsRefused) {
  touch(dir / "not-a-folder");
  auto guard = init_logging(dir / "not-a-folder");
  ASSERT_FALSE(guard.has_value());
  EXPECT_EQ(guard.error(), "log directory is writable");
}

TEST(LoggingInstall, InstallingTwiceIsFatal) {
  const mirevast::testing::TempProfile profile;
  EXPECT_DEATH(
      {
        auto first = init_logging(profile.root());
        auto second = init_logging(profile.root());
      },
      "logging is installed twice");
}

// The running program: its start-up line and a logged secret reach the day's file, redacted.
class ProgramLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ::unsetenv("SPDLOG_LEVEL"); }
  void TearDown() override { ::unsetenv("SPDLOG_LEVEL"); }

  std::string run_and_read_log() {
    auto result = mirevast::testing::run_program(
        profile, {"call", "log_voice_diagnostic",
                  R"({"stage":"connect","detail":"Authorization: Bearer abcdefghijklmnop"})"});
    EXPECT_EQ(result.exit_code, 0) << result.out;
    return read_file(profile.log_dir() / log_file_name(system_clock::now()));
  }

  mirevast::testing::TempProfile profile;
};

TEST_F(ProgramLogTest, WritesRedactedInfoLinesByDefault) {
  const std::string log = run_and_read_log();
  EXPECT_NE(log.find(" INFO mirevast::app::startup: mirevast starting version="), std::string::npos)
      << log;
  EXPECT_NE(log.find("live voice"), std::string::npos) << log;
  EXPECT_NE(log.find("Authorization: [redacted]"), std::string::npos) << log;
  EXPECT_EQ(log.find("abcdefghijklmnop"), std::string::npos) << log;
}

TEST_F(ProgramLogTest, TheFilterVariableDropsLowerLevels) {
  ::setenv("SPDLOG_LEVEL", "warn", 1);
  EXPECT_EQ(run_and_read_log(), "");
}

// A caller's text cannot forge a line of its own, nor make one line fill the disk.
TEST_F(ProgramLogTest, ControlCharactersAreEscapedAndLongLinesCut) {
  const fs::path script = profile.root() / "calls.txt";
  std::ofstream(script)
      << R"(log_voice_diagnostic {"stage":"forge","detail":"a\r\nFAKE LINE\u0000"})"
      << "\n"
      << R"(log_voice_diagnostic {"stage":"huge","detail":")" << std::string(16 * 1024 * 1024, 'x')
      << "\"}\n";
  auto result = mirevast::testing::run_program(profile, {"call", "--script", script.string()});
  ASSERT_EQ(result.exit_code, 0) << result.out;

  std::istringstream log(read_file(profile.log_dir() / log_file_name(system_clock::now())));
  std::vector<std::string> voice_lines;
  for (std::string line; std::getline(log, line);) {
    EXPECT_LE(line.size() + 1, 8u * 1024u) << line.substr(0, 200);
    EXPECT_FALSE(line.starts_with("FAKE LINE")) << line;
    if (line.find("live voice") != std::string::npos) {
      voice_lines.push_back(line);
    }
  }
  ASSERT_EQ(voice_lines.size(), 2u);
  EXPECT_TRUE(voice_lines[0].ends_with(R"(live voice stage=forge detail="a\r\nFAKE LINE\u0000")"))
      << voice_lines[0];
  EXPECT_NE(voice_lines[1].find("stage=huge detail=xxx"), std::string::npos);
  EXPECT_TRUE(voice_lines[1].ends_with(kLogLineCutMarker)) << voice_lines[1].substr(0, 200);
}

}  // namespace
}  // namespace mirevast::logging
